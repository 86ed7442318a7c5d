/*
 * Works out how many sheets a booklet job needs and patches that number into a header text that
 * was built earlier. The count comes from the page and job records in the context, and the patch
 * stays within the header's existing length.
 */
#include "winnt4.0/spool/frame/header_booklet.h"

#include <cstring>
#include <new>
#include <string>

#include "core/zolt/zolt_writer.h"
#include "winnt4.0/spool/job/spl_job_context.h"
#include "winnt4.0/spool/parse/kvt_object.h"

namespace {

constexpr DWORD kPageCtrlPageCountAt = 102;
constexpr DWORD kJobInfoBookletBlankBackAt = 76;
constexpr DWORD kJobInfoBookletAt = 80;
constexpr WORD kCapabilityWordItem = 26;

DWORD JobInfoWord(const SplJobContext* context, DWORD offset) {
  return KvtU32(reinterpret_cast<const BYTE*>(&context->jobInfo) + offset);
}

}  // namespace

WORD BookletSheetCount(const SplJobContext* context) {
  const DWORD pages = KvtU16(reinterpret_cast<const BYTE*>(&context->pageCtrl) + kPageCtrlPageCountAt);
  // Integer division rounds up to whole groups of four pages. Five pages give 8 / 4 * 2 = 4, or 10
  // / 4 * 2 - 1 = 3 with the blank-back layout; seven pages give 4 and 5.
  const DWORD sheets = JobInfoWord(context, kJobInfoBookletBlankBackAt) != 0 ? (pages + 5) / 4 * 2 - 1
                                                                              : (pages + 3) / 4 * 2;
  return static_cast<WORD>(sheets);
}

WORD HeaderBookletSheets(const SplJobContext* context) {
  return JobInfoWord(context, kJobInfoBookletAt) == 1 ? BookletSheetCount(context) : 0;
}

int zolt_overwriteZOLTCommandsBKTP(DddOpenFile* main, DddOpenFile* /*linked*/, WORD sheets, DWORD offset, char* text,
                                   DWORD length) {
  if (offset == 0) return kBktpWritten;
  std::string attribute;
  try {
    const std::string value = "@BKTP=" + std::to_string(sheets);
    const bool attributeSyntax = (zoltPrinterInfoNumber(main, kCapabilityWordItem) & kZoltAttributeSyntax) != 0;
    attribute = attributeSyntax ? std::string(kZoltJobAttr) + '"' + value + '"' : value;
  } catch (const std::bad_alloc&) {
    return kBktpNoMemory;
  }
  // The placeholder is sized for the longest attribute: one that would run past the header is a
  // header that does not fit, and the device must not get the job without its sheet count.
  if (offset > length || attribute.size() > length - offset) return kBktpDoesNotFit;
  // Replaces only the attribute's own bytes. No terminator is written, and the rest of the
  // placeholder stays as it was.
  std::memcpy(text + offset, attribute.data(), attribute.size());
  return kBktpWritten;
}
