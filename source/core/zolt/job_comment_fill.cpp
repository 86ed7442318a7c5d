/*
 * Translates raw little-endian job, layout, page and fax records into settings on an IJList, which
 * yields the comment text. The list carries the state between calls: it is created once, gets an
 * entry per output page, then the job-wide values, and is finally drained chunk by chunk. The
 * bounds-checked readers return 0 for a missing or short record, so absent data takes the same
 * path as a zero field.
 */
#include "core/zolt/job_comment_fill.h"

#include "core/util/user_paper.h"

#include <cstdio>

namespace {

struct TrayMap {
  SHORT tray;
  DWORD word;
};
// Several trays share a word, such as 2 and 261, which both give 3. Tray numbers are unique, so
// the lookup can run to the end without a break.
constexpr TrayMap kInTrays[] = {{7, 0},   {1, 1},   {3, 2},   {2, 3},     {261, 3},   {257, 4},   {262, 4},
                                {4, 5},   {260, 5}, {265, 201}, {266, 202}, {267, 203}};
constexpr DWORD kUnknownTray = 32768;

// Assembles the bytes by hand, so alignment and host byte order do not matter: 03 09 01 01 gives
// 0x01010903. A field that would cross the end of the record reads as 0.
DWORD JobCommentFillU32(const BYTE* p, DWORD size, DWORD at) {
  if (p == nullptr || at + 4 > size) return 0;
  return DWORD{p[at]} | DWORD{p[at + 1]} << 8 | DWORD{p[at + 2]} << 16 | DWORD{p[at + 3]} << 24;
}
WORD FillU16(const BYTE* p, DWORD size, DWORD at) {
  if (p == nullptr || at + 2 > size) return 0;
  return static_cast<WORD>(p[at] | p[at + 1] << 8);
}

DWORD Job32(const ZoltCommentRecords& r, DWORD at) { return JobCommentFillU32(r.jobInfo, r.jobInfoSize, at); }
DWORD Fax32(const ZoltCommentRecords& r, DWORD at) { return JobCommentFillU32(r.faxInfo, r.faxInfoSize, at); }
DWORD Page32(const ZoltCommentRecords& r, DWORD at) { return JobCommentFillU32(r.pageCtrl, r.pageCtrlSize, at); }

// A non-zero job field 124 wins over the fax test, so type 3 is reported even when a fax record is
// present.
DWORD JobType(const ZoltCommentRecords& r) {
  if (Job32(r, 124) != 0) return 3;
  if (Fax32(r, 4) != 0 && Fax32(r, 8) != 1) return 1;
  return 0;
}

}  // namespace

IJList* zoltcmnt_createList() {
  IJList* list = IJ_lInit(10, 10);
  if (list != nullptr) IJ_lSetCRPut(list, FALSE);
  return list;
}

INT zoltcmnt_setPageInfo(IJList* list, const ZoltCommentRecords& r) {
  if (list == nullptr) return -1;
  // A registered form is one page however often it is drawn.
  if (JobType(r) == 3 && IJ_lGetIndex(list) >= 1) return 0;
  if (!IJ_lAppendPage(list)) return -1;
  const auto a = static_cast<SHORT>(FillU16(r.layoutInfo, r.layoutInfoSize, 38));
  const auto b = static_cast<SHORT>(FillU16(r.layoutInfo, r.layoutInfoSize, 40));
  // The shorter side goes first and values print in tenths: 2970 by 2100 becomes 210.0X297.0.
  const int small = a < b ? a : b;
  const int large = a < b ? b : a;
  char size[32];  // the list keeps 15 characters
  std::snprintf(size, sizeof size, "%s%d.%dX%d.%d", qvLib_IsUsrDefPaper(FillU16(r.layoutInfo, r.layoutInfoSize, 36)) ? "*" : "",
                small / 10, small % 10 < 0 ? -(small % 10) : small % 10, large / 10,
                large % 10 < 0 ? -(large % 10) : large % 10);
  IJ_lSetPaperSize(list, size);

  const DWORD argument = Page32(r, 132);
  const DWORD jobColor = Job32(r, 12);
  DWORD mode;
  // A zero argument decides first, then the job colour; page field 8 counts when the job colour is
  // 0 and the argument is neither 0 nor 1. Argument 4, job colour 0 and page field 2 give mode 1.
  if (argument == 0) mode = 3;
  else if (jobColor == 2) mode = 1;
  else if (jobColor == 1) mode = 2;
  else if (jobColor != 0) mode = 0;
  else if (argument == 1) mode = 2;
  else mode = Page32(r, 8) == 2 ? 1 : 2;
  IJ_lSetColorMode(list, mode);
  IJ_lSetColors(list, Job32(r, 20) != 0 && mode == 1 ? FillU16(r.pageCtrl, r.pageCtrlSize, 128) : 0);
  const auto tray = static_cast<SHORT>(FillU16(r.pageCtrl, r.pageCtrlSize, 130));
  DWORD word = kUnknownTray;
  for (const TrayMap& t : kInTrays) {
    if (t.tray == tray) word = t.word;
  }
  IJ_lSetInTray(list, word);
  return 0;
}

void zoltcmnt_setJobInfo(IJList* list, const ZoltCommentRecords& r) {
  if (list == nullptr) return;
  const DWORD version = Job32(r, 0);
  char text[32];
  std::snprintf(text, sizeof text, "%u.%u.%u", (version >> 16) & 0xFF, (version >> 8) & 0xFF, version & 0xFF);
  IJ_lSetPdlType(list, 1, text);
  IJ_lSetJobType(list, JobType(r));
  const DWORD stored = Job32(r, 220);
  if (Fax32(r, 4) != 0 && Fax32(r, 72) != 0) IJ_lSetStoredType(list, 3);
  else IJ_lSetStoredType(list, stored == 1 ? 1 : stored == 2 ? 2 : stored == 3 ? 5 : 0);
  DWORD jobCopies = 1, pageCopies = 1;
  // The count goes to one counter while the other stays 1: 5 copies with field 212 set give 5 job
  // copies and 1 page copy.
  if (Job32(r, 176) == 0) {
    const WORD copies = FillU16(r.jobInfo, r.jobInfoSize, 168);
    if (Job32(r, 212) != 0 || stored == 2) jobCopies = copies;
    else pageCopies = copies;
  }
  IJ_lSetJobCopies(list, jobCopies);
  IJ_lSetPageCopies(list, pageCopies);
  const bool booklet = Job32(r, 60) != 0;
  const DWORD binding = JobCommentFillU32(r.layoutInfo, r.layoutInfoSize, 72);
  IJ_lSetDuplexType(list, booklet ? 2 : binding == 1 ? 2 : binding == 2 ? 1 : 0);
  IJ_lSetNUp(list, FillU16(r.layoutInfo, r.layoutInfoSize, 104));
  // Widened to DWORD first, because the product of two large WORDs would overflow int.
  IJ_lSetPoster(list, Job32(r, 48) != 0
                          ? DWORD{FillU16(r.jobInfo, r.jobInfoSize, 54)} * FillU16(r.jobInfo, r.jobInfoSize, 52)
                          : 1);
  const DWORD division = Job32(r, 64);
  const WORD threshold = FillU16(r.jobInfo, r.jobInfoSize, 68);
  // Divisions 1 and 2 become 2 and 3 and carry the threshold; an unknown division is reported like
  // no booklet.
  if (!booklet) IJ_lSetBooklet(list, 0, 1);
  else if (division == 0) IJ_lSetBooklet(list, 1, 1);
  else if (division == 1 || division == 2) IJ_lSetBooklet(list, division + 1, threshold);
  else IJ_lSetBooklet(list, 0, 1);
  IJ_lSetPageOrder(list, Job32(r, 180) != 0 ? 1 : 0);
  const DWORD slip = Job32(r, 224);
  IJ_lSetSlipSheet(list, slip == 1 || slip == 2 ? slip : 0);
  IJ_lSetTonerSave(list, Job32(r, 216) != 0 ? 1 : 0);
  IJ_lSetLogicalPages(list, FillU16(r.pageCtrl, r.pageCtrlSize, 92));
}

INT zoltcmnt_bufferSizeComment() { return static_cast<INT>(kZoltCommentChunk); }

INT zoltcmnt_getZOLTComment(IJList* list, char* buffer, DWORD* more) {
  if (list == nullptr || buffer == nullptr || more == nullptr) return -1;
  DWORD status = 0;
  return static_cast<INT>(IJ_lGetComment(list, buffer, kZoltCommentChunk, more, &status));
}

DWORD zoltcmnt_formReEntryComment(char* buffer, DWORD bufferSize) {
  IJListPtr list(IJ_lInit(1, 1));
  if (!list || buffer == nullptr) return 0;
  IJ_lSetCRPut(list.get(), FALSE);
  IJ_lSetPdlType(list.get(), 1, "1.8.2");
  IJ_lSetJobType(list.get(), 3);
  DWORD more = 0, status = 0;
  const DWORD n = IJ_lGetComment(list.get(), buffer, bufferSize, &more, &status);
  // No second chunk is fetched here, so text that did not fit counts as failure.
  return more == 0 ? n : 0;
}
