// Control commands: they fill the job context or drive the job output. A control payload of a fixed
// length must have exactly that length; anything else fails the job.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/devmode/ddm_effective.h"
#include "platform/win/win32.h"
#include "winnt4.0/spool/cache/attr_cache.h"
#include "winnt4.0/spool/colorconv/color_conv.h"
#include "winnt4.0/spool/emit/out_object.h"
#include "winnt4.0/spool/fax/fax_address.h"
#include "winnt4.0/spool/fax/multi_fax.h"
#include "winnt4.0/spool/frame/job_comment_job.h"
#include "winnt4.0/spool/out/job_data.h"
#include "winnt4.0/spool/out/job_output.h"
#include "winnt4.0/spool/parse/handlers.h"
#include "winnt4.0/spool/parse/jcl_headers.h"
#include "winnt4.0/spool/store/form_register.h"
#include "winnt4.0/spool/store/page_commands.h"
#include "winnt4.0/spool/tempfile/temp_registry.h"

namespace {

// Three single bytes, two 4-byte floats and a u32: 3 + 8 + 4.
constexpr DWORD kStartPageSize = 15;
constexpr DWORD kStoringInitSize = 4;
constexpr DWORD kColorModeSize = 6;
// A u16, a u32, six 4-byte transform values, a u16, a u32 and a u16: 2 + 4 + 24 + 2 + 4 + 2.
constexpr DWORD kOutputStoredPageSize = 38;
constexpr DWORD kStoringStopSize = 2;
// A u16, three u32, a u16 and a u32: 2 + 12 + 2 + 4.
constexpr DWORD kStoringStartSize = 20;
// Byte offset inside the job info at which Parse_ctrl_SetColorMode stores its u32.
constexpr DWORD kParseControlJobInfoColorJudgeAt = 16;
constexpr DWORD kPageCtrlStreamFirst = 8;  // bytes 8-11 and 88-139 come from the stream
constexpr DWORD kPageCtrlStreamGapStart = 12;
constexpr DWORD kPageCtrlStreamGapEnd = 88;
constexpr WCHAR kUnknownDocument[] = u"unknown document";

// A fixed-length control payload read straight into its destination.
BOOL ReadExact(SplJobContext* context, const KvtCommandHeader* header, void* destination, DWORD size) {
  // The length is compared first, so a command of the wrong size reads nothing and leaves the
  // destination untouched.
  return header->length == size && ReadPayload(context, destination, size);
}

// A new GlobalAlloc'd copy of the bytes; null when memory runs out.
BYTE* GlobalCopy(const std::vector<BYTE>& bytes) {
  // GPTR gives fixed memory, so the returned handle is itself the address. The caller owns the
  // block and must release it with GlobalFree.
  auto* block = static_cast<BYTE*>(GlobalAlloc(GPTR, bytes.size()));
  if (block != nullptr && !bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
  return block;
}

// A u32 count n, then n bytes: the block is replaced by a new GlobalAlloc'd one.
BOOL ReadCountedBlock(SplJobContext* context, const KvtCommandHeader* header, SplDataBlock* block) {
  DWORD count = 0;
  // The test for more than 3 bytes comes first because `length - 4` is unsigned and would wrap for
  // a shorter payload. A payload of 10 bytes must carry a count of 6.
  if (header->length <= 3 || !ReadPayload(context, &count, 4) || header->length - 4 != count) return FALSE;
  std::vector<BYTE> bytes;
  if (!ReadPayloadBlock(context, count, nullptr, 0, bytes)) return FALSE;
  BYTE* data = GlobalCopy(bytes);
  if (data == nullptr) return FALSE;
  // The old block is released only once its replacement is complete, so a failed read or
  // allocation leaves the earlier data and size in place.
  if (block->data != nullptr) GlobalFree(block->data);
  block->data = data;
  block->size = count;
  return TRUE;
}

// A UTF-16 name payload of any length; an odd trailing byte is dropped. False when the stream ends
// first or memory runs out.
bool ReadName(SplJobContext* context, DWORD length, std::u16string* name) {
  // All `length` bytes are taken from the stream even when the last one is unused, which keeps the
  // next command header aligned with the stream. A length of 7 yields three characters from the
  // first 6 bytes.
  std::vector<BYTE> bytes;
  if (!ReadPayloadBlock(context, length, nullptr, 0, bytes)) return false;
  name->resize(length / 2);
  if (!name->empty()) std::memcpy(name->data(), bytes.data(), name->size() * sizeof(WCHAR));
  return true;
}

}  // namespace

// Fills only the received copy. Parse_ctrl_startjob copies it to the working devmode, so this
// command has to come before the job start to take effect there.
BOOL ParseDevMode(SplJobContext* context, const KvtCommandHeader* header) {
  ColorConv_SettingsChanged(context);
  return ReadExact(context, header, context->receivedDevmode, kDevmodeLongSize);
}

// The limit is in bytes, not characters. An empty payload succeeds and keeps the earlier name.
BOOL ParseSetDocName(SplJobContext* context, const KvtCommandHeader* header) {
  if (header->length > sizeof(context->documentName)) return FALSE;
  if (header->length == 0) return TRUE;
  // Reading into a zeroed local first means a failed read leaves the context's name alone, and
  // copying the whole array afterwards clears the tail of a longer earlier name. The array must be
  // as large as `documentName`, against which the length was checked.
  WCHAR name[kSplDocNameChars] = {};
  if (!ReadPayload(context, name, header->length)) return FALSE;
  name[kSplDocNameChars - 1] = 0;  // a name that fills the payload keeps its terminator
  std::memcpy(context->documentName, name, sizeof(name));
  return TRUE;
}

BOOL ParsePrinterData(SplJobContext* context, const KvtCommandHeader* header) {
  ColorConv_SettingsChanged(context);
  return ReadExact(context, header, context->printerData, kPrinterDataSize);
}

// The flag stays set for the commands that follow until ParseEndStamp clears it.
BOOL ParseBeginStamp(SplJobContext* context, const KvtCommandHeader* header) {
  context->stampFlag = 1;
  return header->length == 0;
}

BOOL ParseEndStamp(SplJobContext* context, const KvtCommandHeader* header) {
  context->stampFlag = 0;
  return header->length == 0;
}

// The jobOutput functions report success as 0, hence the comparison here and in the handlers
// below. A command with an unexpected payload fails before the call is made.
BOOL Parse_ctrl_enable(SplJobContext* context, const KvtCommandHeader* header) {
  return header->length == 0 && jobOutput_enable(context) == 0;
}

// Releases the JCL headers and ends the job comment and image state before the output itself is
// disabled. Only the length check and the result of jobOutput_disable decide whether the command
// succeeds.
BOOL Parse_ctrl_disable(SplJobContext* context, const KvtCommandHeader* header) {
  if (header->length != 0) return FALSE;
  if (context->jclHeaders != nullptr) {
    GlobalFree(context->jclHeaders);
    // Clearing the pointer keeps a later Parse_ctrl_setJCLHeaders or a second disable from freeing
    // the same block again.
    context->jclHeaders = nullptr;
    context->jclHeadersSize = 0;
  }
  zoltcmnt_endZOLTComment(context);
  SplImage_DisposeJob(context);
  return jobOutput_disable(context) == 0;
}

// An empty payload and a name that starts with a terminator both lead to the fallback title, since
// c_str() of an empty string still has a terminator to look at.
BOOL Parse_ctrl_open(SplJobContext* context, const KvtCommandHeader* header) {
  std::u16string name;
  if (!ReadName(context, header->length, &name)) return FALSE;
  // The name ends at its first terminator.
  return jobOutput_open(context, context->printer, name.c_str()[0] != 0 ? name.c_str() : kUnknownDocument) == 0;
}

BOOL Parse_ctrl_close(SplJobContext* context, const KvtCommandHeader* header) {
  return header->length == 0 && jobOutput_close(context) == 0;
}

BOOL Parse_ctrl_pageStoring_init(SplJobContext* context, const KvtCommandHeader* header) {
  BYTE payload[kStoringInitSize];
  if (!ReadExact(context, header, payload, sizeof(payload))) return FALSE;
  return jobOutput_pageStoring_init(context, KvtU16(payload), KvtU16(payload + 2)) == 0;
}

// The payload is read before the state is tested, so an ignored command is still consumed in full
// and the parser stays in step with the stream.
BOOL Parse_ctrl_pageStoring_start(SplJobContext* context, const KvtCommandHeader* header) {
  BYTE payload[kStoringStartSize];
  if (!ReadExact(context, header, payload, sizeof(payload))) return FALSE;
  // Storing that was never set up is ignored.
  if (context->pageCtrl.storingState == 0) return TRUE;
  // The u32 at 16 follows the u16 at 14 without padding; the byte-wise readers work at any
  // alignment.
  return jobOutput_pageStoring_start(context, KvtU16(payload), KvtU32(payload + 2), KvtU32(payload + 6),
                                     KvtU32(payload + 10), KvtU16(payload + 14), KvtU32(payload + 16)) == 0;
}

// The page's cgs state is disposed of whether or not storing is active; a stop without active
// storing then counts as success.
BOOL Parse_ctrl_pageStoring_stop(SplJobContext* context, const KvtCommandHeader* header) {
  BYTE payload[kStoringStopSize];
  if (!ReadExact(context, header, payload, sizeof(payload))) return FALSE;
  cgs_dispose_atPage(context);
  if (!jobOutput_isStoring(context, 0)) return TRUE;
  return jobOutput_pageStoring_stop(context, KvtU16(payload)) == 0;
}

BOOL Parse_ctrl_pageStoring_dispose(SplJobContext* context, const KvtCommandHeader* header) {
  return header->length == 0 && jobOutput_pageStoring_dispose(context) == 0;
}

BOOL Parse_ctrl_output_aStoredPage(SplJobContext* context, const KvtCommandHeader* header) {
  BYTE payload[kOutputStoredPageSize];
  if (!ReadExact(context, header, payload, sizeof(payload))) return FALSE;
  KvtXform transform{};
  // The six values occupy bytes 6 to 29, the last one starting at 6 + 4 x 5 = 26. Their bit
  // patterns are copied with memcpy because assigning the DWORD would convert the number instead.
  for (int i = 0; i < 6; ++i) {
    const DWORD bits = KvtU32(payload + 6 + 4 * i);
    std::memcpy(&transform.m[i], &bits, 4);
  }
  return jobOutput_output_aStoredPage_withOtherPageColor(context, KvtU16(payload), KvtU32(payload + 2), transform,
                                                         KvtU16(payload + 30), KvtU32(payload + 32),
                                                         KvtU16(payload + 36)) == 0;
}

// Starts the form-register spooling that Parse_ctrl_form_spool_off stops.
BOOL Parse_ctrl_form_spool_on(SplJobContext* context, const KvtCommandHeader* header) {
  return header->length == 0 && jobOutput_changeSpool_forFormRegister(context) == 0;
}

BOOL Parse_ctrl_form_spool_off(SplJobContext* context, const KvtCommandHeader* header) {
  return header->length == 0 && jobOutput_stopSpool_forFormRegister(context) == 0;
}

// Starts the temporary-file spooling that Parse_ctrl_StopToTmpFile stops.
BOOL Parse_ctrl_ChangeToTmpFile(SplJobContext* context, const KvtCommandHeader* header) {
  return header->length == 0 && jobOutput_changeSpool_toTmpFile(context) == 0;
}

BOOL Parse_ctrl_StopToTmpFile(SplJobContext* context, const KvtCommandHeader* header) {
  return header->length == 0 && jobOutput_stopSpool_toTmpFile(context) == 0;
}

// The two helpers signal success differently: SplImage_StartJob returns nonzero,
// zoltcmnt_initZOLTComment returns 0. The working devmode is taken from whatever ParseDevMode last
// received, and is left alone if the image setup fails.
BOOL Parse_ctrl_startjob(SplJobContext* context, const KvtCommandHeader* header) {
  if (header->length != 0) return FALSE;
  TFReg_TryAllDelete(context->tempRoot);
  if (!SplImage_StartJob(context)) return FALSE;
  std::memcpy(context->workingDevmode, context->receivedDevmode, kDevmodeLongSize);
  return zoltcmnt_initZOLTComment(context) == 0;
}

BOOL Parse_ctrl_SetColorMode(SplJobContext* context, const KvtCommandHeader* header) {
  BYTE payload[kColorModeSize];
  if (!ReadExact(context, header, payload, sizeof(payload))) return FALSE;
  context->pageCtrl.pageColorMode = KvtU16(payload);
  const DWORD judge = KvtU32(payload + 2);
  // Patches four bytes inside the job info. ParseJobInfo overwrites the whole structure, so a job
  // info command arriving later replaces this value.
  std::memcpy(reinterpret_cast<BYTE*>(&context->jobInfo) + kParseControlJobInfoColorJudgeAt, &judge, 4);
  return TRUE;
}

// Rounds to one decimal place in integer steps and leaves `rounded` unset when it returns false.
bool RoundPageDimension(float value, float* rounded) {
  // Hundredths with room for the half tenth added below; NaN fails the comparison too.
  constexpr double kLargest = (double{INT32_MAX} - 5) / 100.0;
  if (!(std::fabs(static_cast<double>(value)) <= kLargest)) return false;
  // Half a tenth away from zero on both sides: a negative size rounds like its positive twin.
  const auto hundredths = static_cast<int32_t>(static_cast<double>(value) * 100.0);
  // The cast and the division both drop the fraction towards zero, so adding 5 with the matching
  // sign rounds halves outwards: 8.25 becomes 825, then 830 / 10 = 83 and finally 8.3, while -8.25
  // becomes -8.3.
  const int32_t tenths = (hundredths + (hundredths < 0 ? -5 : 5)) / 10;
  *rounded = static_cast<float>(tenths) * 0.1f;
  return true;
}

// The cgs page state is set up before the page is started and before the sizes are judged;
// Parse_ctrl_pageStoring_stop is where it is disposed of.
BOOL Parse_ctrl_startpage(SplJobContext* context, const KvtCommandHeader* header) {
  BYTE payload[kStartPageSize];
  if (!ReadExact(context, header, payload, sizeof(payload))) return FALSE;
  cgs_init_atPage(context);
  // Width and length are placeholders here, filled in by RoundPageDimension below. The raw floats
  // sit at the odd offsets 3 and 7, so they are copied out with memcpy rather than read through a
  // float pointer.
  PageStartArgs args{payload[0], payload[1], payload[2], 0, 0, KvtU32(payload + 11)};
  float width = 0;
  float length = 0;
  std::memcpy(&width, payload + 3, 4);
  std::memcpy(&length, payload + 7, 4);
  // A page size that is no number or does not fit the device's rounding fails the job.
  if (!RoundPageDimension(width, &args.width) || !RoundPageDimension(length, &args.length)) return FALSE;
  return jobOutput_redirect_startpage(context, args) == 0;
}

BOOL Parse_ctrl_showpage(SplJobContext* context, const KvtCommandHeader* header) {
  return header->length == 0 && jobOutput_redirect_showpage(context) == 0;
}

BOOL Parse_ctrl_endpage(SplJobContext* context, const KvtCommandHeader* header) {
  return header->length == 0 && jobOutput_redirect_endpage(context) == 0;
}

// Replaces the fax info, then drops the destination and multi-fax data held so far before the
// address information is initialised again. The order matters: releasing after
// faxctrl_InitAddressInfo could discard what it has just set up.
BOOL Parse_ctrl_SetFaxInfo(SplJobContext* context, const KvtCommandHeader* header) {
  if (!ReadExact(context, header, context->faxInfo, kSplFaxInfoSize)) return FALSE;
  std::memset(context->faxInfo, 0, 4);  // never a reference into this process
  context->faxDestination = 0;
  _release_MultiFaxJobData(context);
  return faxctrl_InitAddressInfo(context) == 0;
}

BOOL Parse_ctrl_SetSheetPaper(SplJobContext* context, const KvtCommandHeader* header) {
  return ReadExact(context, header, context->sheetPaper, kSplSheetPaperSize);
}

BOOL Parse_ctrl_setJCLHeaders(SplJobContext* context, const KvtCommandHeader* header) {
  // The counts come first: a block whose entries cannot fit its length fails before anything is taken.
  BYTE fixed[kJclHeadersFixed];
  // The length test guards the read of the fixed part, and the count test runs on those bytes
  // alone, before a buffer for the full length is filled.
  if (header->length < kJclHeadersFixed || !ReadPayload(context, fixed, kJclHeadersFixed) ||
      !JclHeadersCountsFit(fixed, header->length))
    return FALSE;
  std::vector<BYTE> bytes;
  // The fixed bytes have already left the stream, so they are handed over as the start of the
  // block. JclHeadersFit then checks the complete contents.
  if (!ReadPayloadBlock(context, header->length, fixed, kJclHeadersFixed, bytes) ||
      !JclHeadersFit(bytes.data(), header->length))
    return FALSE;
  BYTE* block = GlobalCopy(bytes);
  if (block == nullptr) return FALSE;
  // Nothing can fail from here on, so pointer and size change together and always describe the
  // same block. Parse_ctrl_disable frees it.
  if (context->jclHeaders != nullptr) GlobalFree(context->jclHeaders);
  context->jclHeaders = block;
  context->jclHeadersSize = header->length;
  return TRUE;
}

// Overwrites the whole structure, including the four bytes that Parse_ctrl_SetColorMode may have
// set before.
BOOL ParseJobInfo(SplJobContext* context, const KvtCommandHeader* header) {
  return ReadExact(context, header, &context->jobInfo, sizeof(context->jobInfo));
}

BOOL ParseLayoutInfo(SplJobContext* context, const KvtCommandHeader* header) {
  return ReadExact(context, header, &context->layoutInfo, sizeof(context->layoutInfo));
}

BOOL ParsePageCtrl(SplJobContext* context, const KvtCommandHeader* header) {
  // The stream's version goes into a local copy first, because only part of it may reach the
  // context and a failed read must change nothing.
  kvt::stream::PageCtrl received{};
  if (!ReadExact(context, header, &received, sizeof(received))) return FALSE;
  // The spooler's own flags (0-3), page-storing state (4-7) and page-colour bookkeeping (12-87) stay as
  // they are: the storing state must follow what the page store and the channel really do.
  auto* mine = reinterpret_cast<BYTE*>(&context->pageCtrl);
  const auto* theirs = reinterpret_cast<const BYTE*>(&received);
  // The first copy moves 12 - 8 = 4 bytes; the second runs from byte 88 to the end of the
  // structure.
  std::memcpy(mine + kPageCtrlStreamFirst, theirs + kPageCtrlStreamFirst, kPageCtrlStreamGapStart - kPageCtrlStreamFirst);
  std::memcpy(mine + kPageCtrlStreamGapEnd, theirs + kPageCtrlStreamGapEnd, sizeof(received) - kPageCtrlStreamGapEnd);
  return TRUE;
}

// A repeated command replaces the earlier block. A payload of 4 bytes with a count of 0 is
// accepted and sets the size to 0.
BOOL Parse_SetTMData(SplJobContext* context, const KvtCommandHeader* header) {
  return ReadCountedBlock(context, header, &context->tmData);
}

BOOL Parse_SetExtTMData(SplJobContext* context, const KvtCommandHeader* header) {
  return ReadCountedBlock(context, header, &context->extTmData);
}

// Read straight into the context, so the payload must have the full fixed length; a shorter one is
// refused, not padded.
BOOL Parse_SetClientData(SplJobContext* context, const KvtCommandHeader* header) {
  return ReadExact(context, header, context->clientData, kSplClientDataSize);
}

BOOL Parse_SetJCIDs(SplJobContext* context, const KvtCommandHeader* header) {
  return ReadCountedBlock(context, header, &context->jcids);
}
