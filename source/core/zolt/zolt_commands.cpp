// Header commands built from several items: copies, insert sheets, manual feed, box number, secure
// document name, login user, delayed print and the job-control identifiers.
#include "core/zolt/zolt_commands.h"

#include "core/util/user_paper.h"
#include "core/zolt/zolt_item.h"
#include "core/zolt/zolt_text.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

namespace {

// Both bits must be set, hence the comparison with the whole mask rather than a test for non-zero.
constexpr DWORD kCapCollateCopies = 0x10000 | 0x20000;
constexpr DWORD kCapDoubleByteNames = 0x2;
constexpr DWORD kCollateLanguageVersion = 0x1010903;
constexpr size_t kLoginNameLimit = 255;
constexpr char kZoltCommandsUnknownUser[] = "UnknownUser";

struct PaperName {
  WORD id;
  const char* name;
};
constexpr PaperName kInsertPapers[] = {
    {8, "A3"},          {9, "A4"},           {11, "A5"},         {70, "A6"},        {12, "B4"},
    {13, "B5"},         {1, "INCH85_11"},    {14, "INCH85_13"},  {5, "INCH85_14"},  {3, "INCH11_17"},
    {6, "INCH55_85"},   {259, "INCH8_10"},   {260, "INCH12_18"}, {261, "SRA3"},     {257, "8KAI"},
    {258, "16KAI"},     {43, "HAGAKI"},
};

std::string Decimal(long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld", value);
  return text;
}

// Width and length of a user paper in whole millimetres, from its spooler form.
bool UserPaperSize(const ZoltWriter& w, WORD paperId, LONG* width, LONG* length) {
  const WORD slot = qvLib_GetUsrDefPapIndex(paperId);
  if (slot == kUsrDefPapNone || w.input->printer == nullptr) return false;
  WCHAR name[64];
  if (!qvLib_GetUsrDefPap_DefaultName(slot, name, 64)) return false;
  DWORD needed = 0;
  // The first call passes no buffer and just reports the size needed, which also covers the
  // strings stored behind the structure.
  GetFormW(w.input->printer, name, 1, nullptr, 0, &needed);
  if (needed < sizeof(FORM_INFO_1W)) return false;
  std::vector<BYTE> buffer(needed);
  if (!GetFormW(w.input->printer, name, 1, buffer.data(), needed, &needed)) return false;
  // Form sizes are in thousandths of a millimetre; dividing to tenths and adding 5 rounds to whole
  // millimetres: 215900 becomes 2159, then 216.
  const auto* form = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
  *width = (form->Size.cx / 100 + 5) / 10;
  *length = (form->Size.cy / 100 + 5) / 10;
  return true;
}

}  // namespace

std::u16string zoltJobUserName(const ZoltWriter& w) {
  WCHAR name[257];
  DWORD size = 257;
  std::u16string user;
  if (GetUserNameW(name, &size)) user = name;
  if (!user.empty() && user != u"System" && user != u"SYSTEM") return user;
  // Running as the system account: the job's own user, never whoever last logged on.
  if (w.input->printer == nullptr || w.input->jobId == 0) return u"";
  DWORD needed = 0;
  GetJobW(w.input->printer, w.input->jobId, 1, nullptr, 0, &needed);
  if (needed < sizeof(JOB_INFO_1W)) return u"";
  std::vector<BYTE> buffer(needed);
  if (!GetJobW(w.input->printer, w.input->jobId, 1, buffer.data(), needed, &needed)) return u"";
  const auto* job = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
  // pUserName points into buffer, so the name is copied out before the buffer is released.
  return job->pUserName != nullptr ? std::u16string(job->pUserName) : std::u16string();
}

// Writes a fixed 1 when every condition holds; if one fails, the copies item is written through
// zoltUtil_WriteCommandRefID instead.
INT local_WriteCommandJOCO(ZoltWriter& w, const std::string& command) {
  const bool collateOnDevice =
      (w.caps[0] & kCapCollateCopies) == kCapCollateCopies && zoltItem_Get(w, 4099) == 0 &&
      zoltItem_Get(w, 8211) == 0 && static_cast<DWORD>(zoltItem_Get(w, 8205)) >= kCollateLanguageVersion &&
      zoltItem_Get(w, 18) == 1;
  if (collateOnDevice) return zoltOut_Append(w, command + "1");
  return zoltUtil_WriteCommandRefID(w, command, kZoltItemCopies);
}

// Named papers are looked up in kInsertPapers, while a user paper is written by its size. Item 409
// chooses the item that holds the orientation: 4 selects 412 and 264 selects 413. A 210 by 297
// paper gives UNFIXED:210:297 for orientation 2 and UNFIXED:297:210 otherwise. A paper with
// neither a listed name nor a readable form size ends in kZoltBadData.
INT local_WriteCommandInsertTrayPaper(ZoltWriter& w, const std::string& command, DDMID id) {
  const auto paper = static_cast<WORD>(zoltItem_Get(w, id));
  if (qvLib_IsUsrDefPaper(paper)) {
    const LONG kind = zoltItem_Get(w, 409);
    LONG orientation;
    if (kind == 4) orientation = zoltItem_Get(w, 412);
    else if (kind == 264) orientation = zoltItem_Get(w, 413);
    else return kZoltBadData;
    LONG width = 0, length = 0;
    if (!UserPaperSize(w, paper, &width, &length)) return kZoltBadData;
    const std::string size = orientation == 2 ? Decimal(width) + ":" + Decimal(length)
                                              : Decimal(length) + ":" + Decimal(width);
    return zoltOut_Append(w, command + "UNFIXED:" + size);
  }
  for (const PaperName& p : kInsertPapers) {
    if (p.id == paper) return zoltOut_Append(w, command + p.name);
  }
  return kZoltBadData;
}

// Item 412 decides when it is the requested id and one of the pairs 404/407, 405/408 or 406/409
// holds 1 and 4; otherwise item 438 decides, even if id is 412. Value 2 gives SEF, other values
// LEF.
INT local_WriteCommandManualOrientation(ZoltWriter& w, const std::string& command, DDMID id) {
  DDMID checked = kZoltItemManualOrient2;
  if (id == kZoltItemManualOrient1 &&
      ((zoltItem_Get(w, 404) == 1 && zoltItem_Get(w, 407) == 4) ||
       (zoltItem_Get(w, 405) == 1 && zoltItem_Get(w, 408) == 4) ||
       (zoltItem_Get(w, 406) == 1 && zoltItem_Get(w, 409) == 4))) {
    checked = kZoltItemManualOrient1;
  }
  return zoltOut_Append(w, command + (zoltItem_Get(w, checked) == 2 ? "SEF" : "LEF"));
}

INT local_WriteStowelBoxNo(ZoltWriter& w, const std::string& command) {
  std::u16string box;
  if (!zoltItem_Text(w, kZoltItemBoxNumber, &box)) return kZoltItemUnreadable;
  std::string ansi;
  if (!zoltText_ToAnsi(box, &ansi)) return kZoltStringError;
  // Leading zeros are dropped, so 00120 is sent as 120; an empty or all-zero number has no first
  // digit to start from and is refused.
  const size_t first = ansi.find_first_not_of('0');
  if (first == std::string::npos || !zoltText_IsSafeValue(ansi)) return kZoltBadArgument;
  return zoltOut_Append(w, command + ansi.substr(first));
}

// A name that cannot be used yields 0, meaning nothing written, rather than an error code. Without
// the double-byte capability a name over 12 bytes is left out, not shortened, so the limit of 24
// matters for the wide case alone.
INT local_WriteCommandSecurityDocNameAuto(ZoltWriter& w, const std::string& command) {
  if (w.input->documentName == nullptr) return 0;
  std::string name;
  const bool wide = w.Cap(kCapDoubleByteNames);
  if (!zoltText_ToAnsi(w.input->documentName, &name) || !zoltUtil_IsStr(name, wide)) return 0;
  if (!wide && name.size() > 12) return 0;
  return zoltOut_Append(w, command + zoltUtil_CutStr(name, 24));
}

INT local_WriteCommandInsertPaperPos(ZoltWriter& w, const std::string& command) {
  // The set sorts the positions and removes duplicates, and values outside 2 to 9998 are skipped:
  // 5, 3, 5 and 0 give 3:5.
  std::set<LONG> positions;
  for (DDMID id = 1834; id <= 1853; ++id) {
    const LONG v = zoltItem_Get(w, id);
    if (v >= 2 && v <= 9998) positions.insert(v);
  }
  if (positions.empty()) return 0;
  std::string text;
  for (LONG p : positions) text += (text.empty() ? "" : ":") + Decimal(p);
  return zoltOut_Append(w, command + text);
}

INT local_WriteCommandLUNA(ZoltWriter& w, const std::string& command) {
  std::string name;
  if (!zoltText_ToAnsi(zoltJobUserName(w), &name)) name.clear();
  // Cut before the check, so the check sees the bytes that will be sent; a name that fails it is
  // replaced instead of raising an error.
  name = zoltUtil_CutStr(name, kLoginNameLimit);
  if (!local_DspChCodeIsValidJobOwnerString(name)) name = kZoltCommandsUnknownUser;
  return zoltOut_Append(w, command + name);
}

INT local_WriteCommandPRTM(ZoltWriter& w, const std::string& command) {
  const LONG hour = zoltItem_Get(w, 451);
  const LONG minute = zoltItem_Get(w, 452);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  SYSTEMTIME day = now;
  // Hour times 100 plus minute keeps clock order: 08:30 is 830, below 1405 for 14:05, so the job
  // moves to tomorrow. A time equal to the current minute stays today.
  if (hour * 100 + minute < now.wHour * 100 + now.wMinute) {
    // FILETIME counts units of 100 nanoseconds, 10000000 to the second, and its two halves are
    // joined to 64 bits so the added day carries over.
    FILETIME ft;
    if (!SystemTimeToFileTime(&now, &ft)) return 0;
    // The calendar normalises the next day across month and year ends.
    const uint64_t next = ((uint64_t{ft.dwHighDateTime} << 32) | ft.dwLowDateTime) + 24ull * 60 * 60 * 10000000;
    ft.dwLowDateTime = static_cast<DWORD>(next);
    ft.dwHighDateTime = static_cast<DWORD>(next >> 32);
    if (!FileTimeToSystemTime(&ft, &day)) return 0;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%04d:%02d:%02d:%02d:%02d", day.wYear, day.wMonth, day.wDay, static_cast<int>(hour),
                static_cast<int>(minute));
  return zoltOut_Append(w, command + text);
}

INT local_WriteCommandJCID(ZoltWriter& w, const std::string& command) {
  if (w.input->documentMonitor != 1) return 0;
  // The length is bounded by the array, because an id that fills all 50 bytes has no terminator.
  const std::string id(w.input->jobControlId, strnlen(w.input->jobControlId, sizeof w.input->jobControlId));
  if (!zoltText_IsSafeValue(id)) return kZoltBadArgument;
  return zoltOut_Append(w, command + id);
}

INT local_WriteCommandJCIDDirect(ZoltWriter& w, const std::string& command) {
  if (zoltItem_Get(w, 1321) != 0) return 0;
  std::u16string id;
  if (!zoltItem_Text(w, kZoltItemOneShotId, &id) || id.empty()) return 0;
  std::string ansi;
  if (!zoltText_ToAnsi(id, &ansi)) return kZoltStringError;
  if (!zoltText_IsSafeValue(ansi)) return kZoltBadArgument;
  // The id is cleared after a positive byte count, so a failed append, for instance for lack of
  // room, leaves it in place for another try.
  const INT r = zoltOut_Append(w, command + ansi);
  // Used once: the next header of the same devmode does not repeat it.
  if (r > 0) zoltItem_SetText(w, kZoltItemOneShotId, u"");
  return r;
}
