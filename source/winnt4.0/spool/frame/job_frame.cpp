#include "winnt4.0/spool/frame/job_frame.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/devmode/ddm_effective.h"
#include "core/handle/cddd_handle.h"
#include "core/zolt/version_lines.h"
#include "core/zolt/zolt.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"
#include "winnt4.0/render/kvt_commands.h"
#include "winnt4.0/spool/cache/attr_cache.h"
#include "winnt4.0/spool/colorconv/color_conv.h"
#include "core/util/resource_service.h"
#include "winnt4.0/addon/halcyra_ready.h"
#include "winnt4.0/addon/jqdm_ready.h"
#include "winnt4.0/addon/vantic_client.h"
#include "winnt4.0/spool/emit/out_object.h"
#include "winnt4.0/spool/fax/fax_address.h"
#include "winnt4.0/spool/frame/header_booklet.h"
#include "winnt4.0/spool/frame/job_comment_job.h"
#include "winnt4.0/spool/parse/jcl_headers.h"
#include "winnt4.0/spool/parse/parser.h"

namespace {

constexpr DWORD kItemOneJobForAll = 0x017B;
constexpr DWORD kItemDestinations = 0x017C;


constexpr DWORD kJobFrameLanguageVersionItem = 0x200D;
constexpr DWORD kJobFrameJobInfoBookletAt = 80;
constexpr DWORD kJobInfoCommentSwitchAt = 208;
constexpr size_t kUserNameChars = 64;

DWORD JobFrameJobInfoWord(const SplJobContext* context, DWORD offset) {
  DWORD value = 0;
  std::memcpy(&value, reinterpret_cast<const BYTE*>(&context->jobInfo) + offset, 4);
  return value;
}

// A text the ZOLT writer made with its size query and fill call; false on a negative answer.
template <typename SizeFn, typename FillFn>
bool WriteZoltText(SplJobContext* context, SizeFn size, FillFn fill) {
  const INT bytes = size();
  if (bytes < 0) return false;
  std::vector<char> buffer(static_cast<size_t>(bytes) + 1);
  const INT written = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
  return written >= 0 && _PutData(context, buffer.data(), static_cast<DWORD>(written));
}

// The prepared header of the current destination, as it arrived with FF D7; a booklet job gets its
// sheet count written over the placeholder the header was built with.
bool WritePreparedHeader(SplJobContext* context, CdddHandle* ddd) {
  BYTE* block = context->jclHeaders;
  const DWORD count = KvtU32(block);
  const DWORD entrySize = KvtU32(block + 4);
  if (context->faxDestination >= count) return false;
  BYTE* entry = block + kJclHeadersFixed + static_cast<size_t>(context->faxDestination) * entrySize;
  const DWORD length = KvtU32(entry);
  if (JobFrameJobInfoWord(context, kJobFrameJobInfoBookletAt) == 1) {
    const BYTE* offsets = block + kJclHeadersFixed + static_cast<size_t>(count) * entrySize;
    const DWORD placeholder = KvtU32(offsets + 4 * static_cast<size_t>(context->faxDestination));
    // Out of memory leaves the blank placeholder, which the device reads as no count; a count that
    // does not fit the header fails it.
    if (zolt_overwriteZOLTCommandsBKTP(ddd->main, ddd->linked, BookletSheetCount(context), placeholder,
                                       reinterpret_cast<char*>(entry + 4), length) == kBktpDoesNotFit) {
      return false;
    }
  }
  return _PutData(context, entry + 4, length);
}

// The destinations a fax job's header announces: the current one of a job per destination, else all
// of them; none for the send sheet alone or without an address block.
bool FaxSelector(const SplJobContext* context, ZoltFaxSelector* selector) {
  const kvt::stream::FaxInfo fax = SplFaxInfo(context);
  if (fax.faxDevice == 0 || fax.sendSheetOnly == 1 || context->faxAddresses == nullptr || fax.destinations == 0)
    return false;
  const bool each = fax.jobPerDestination != 0;
  *selector = ZoltFaxSelector{static_cast<WORD>(each ? context->faxDestination : 0),
                              static_cast<WORD>(each ? context->faxDestination : fax.destinations - 1),
                              context->faxAddresses, context->faxAddressesSize};
  return true;
}

// The job's registration with the document monitor, when the settings ask for it and the monitor is
// there: the monitor's job is kept in the context and its id goes into the header.
void RegisterWithMonitor(SplJobContext* context, CdddHandle* ddd, const ZoltFaxSelector* fax, ZoltHeadInput* input) {
  if (!Halcyra_IsWanted(context->workingDevmode, context->printerData) || jqdm_IsValid() == 0) return;
  HalcyraSetup setup;
  setup.resourceModule = resource_get_hInstance();
  setup.printer = context->printer;
  setup.ddd = ddd;
  setup.devmode = context->workingDevmode;
  setup.printerData = context->printerData;
  setup.documentName = context->documentName;
  if (fax != nullptr) {
    setup.fax = TRUE;
    setup.faxAddresses = fax->block;
    setup.faxAddressesSize = fax->blockSize;
    const bool oneJobForAll = Halcyra_ItemNumber(context->workingDevmode, context->printerData, kItemOneJobForAll) != 0;
    setup.firstDestination = oneJobForAll ? 0 : context->faxDestination;
    setup.destinationCount = oneJobForAll ? static_cast<WORD>(Halcyra_ItemNumber(
                                                context->workingDevmode, context->printerData, kItemDestinations))
                                          : 1;
  }
  char jcid[kJcidBufferBytes] = {};
  if (context->monitorJob != nullptr) jqdm_Reset(context->monitorJob);  // never two jobs for one header
  context->monitorJob = Halcyra_Ready(setup, jcid);
  if (context->monitorJob == nullptr) return;
  input->documentMonitor = 1;
  // The monitor's ids stay below 48 characters; a longer one is cut at the header's field.
  const size_t length = std::min(strnlen(jcid, sizeof(jcid)), sizeof(input->jobControlId) - 1);
  std::memcpy(input->jobControlId, jcid, length);
}

bool WriteBuiltHeader(SplJobContext* context, CdddHandle* ddd) {
  ZoltHeadInput input{};
  ZoltFaxSelector fax{};
  const bool isFax = FaxSelector(context, &fax);
  if (isFax) input.fax = &fax;
  RegisterWithMonitor(context, ddd, isFax ? &fax : nullptr, &input);
  input.devmode = reinterpret_cast<KVTDEVMODE_LONG*>(context->workingDevmode);
  input.printerData = reinterpret_cast<PrinterData*>(context->printerData);
  const std::u16string user = JobOwnerName(context);
  user.copy(input.userName, kUserNameChars);
  input.documentName = context->documentName;
  input.hardCodeSwitch = 1;
  input.printer = context->printer;
  input.jobId = context->jobId;
  input.bookletSheets = HeaderBookletSheets(context);
  return WriteZoltText(
      context, [&] { return zolt_bufferSizeHead(ddd->main, ddd->linked); },
      [&](char* buffer, DWORD size) { return zolt_getZOLTCommandsHead(ddd->main, ddd->linked, &input, buffer, size); });
}

// The tail, with the job-information comment in chunks when the job asks for it.
bool WriteTail(SplJobContext* context, CdddHandle* ddd) {
  if (context->jobComment != nullptr) zoltcmnt_setJobInfo(context->jobComment, SplCommentRecords(context));
  if (JobFrameJobInfoWord(context, kJobInfoCommentSwitchAt) == 0) {
    return WriteZoltText(
        context, [&] { return zolt_bufferSizeTail(ddd->main, ddd->linked); },
        [&](char* buffer, DWORD size) { return zolt_getZOLTCommandsTail(ddd->main, ddd->linked, buffer, size); });
  }
  if (!WriteZoltText(context, [] { return zolt_bufferSizeUniversalExit(); },
                     [](char* buffer, DWORD size) { return zolt_getZOLTCommandsUniversalExit(buffer, size); }))
    return false;
  if (context->jobComment == nullptr) return false;  // asked for, but the job never started it
  std::vector<char> chunk(static_cast<size_t>(zoltcmnt_bufferSizeComment()));
  DWORD more = 1;
  while (more != 0) {
    const INT bytes = zoltcmnt_getZOLTComment(context->jobComment, chunk.data(), &more);
    if (bytes < 0 || !_PutData(context, chunk.data(), static_cast<DWORD>(bytes))) return false;
  }
  return WriteZoltText(
      context, [&] { return zolt_bufferSizeEndOfJob(ddd->main, ddd->linked); },
      [&](char* buffer, DWORD size) { return zolt_getZOLTCommandsEndOfJob(ddd->main, ddd->linked, buffer, size); });
}

// EA and EB become one-byte and empty objects that always reach their emitter.
BOOL ParseFrameObject(SplJobContext* context, const KvtCommandHeader* header, DWORD length, KvtEmitter emitter) {
  if (header->length != length) return FALSE;
  KvtObject* object = KVTAllocObj(context, length, KvtHeaderCode(*header), emitter);
  if (object == nullptr) return FALSE;
  if (!ReadPayload(context, object->Payload(), length)) {
    KVTFreeObj(context, object);
    return FALSE;
  }
  // The frame carries no colours; past EB colour conversion would only be set up again for nothing.
  return CGSPutObject(context, object);
}

}  // namespace

std::u16string JobOwnerName(const SplJobContext* context) {
  WCHAR name[kUserNameChars + 1] = {};
  DWORD size = kUserNameChars + 1;
  if (GetUserNameW(name, &size) && std::u16string(name) != u"SYSTEM") return name;
  DWORD needed = 0;
  GetJobW(context->printer, context->jobId, 1, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> buffer(needed);
  if (!GetJobW(context->printer, context->jobId, 1, buffer.data(), needed, &needed)) return {};
  const auto* job = reinterpret_cast<const JOB_INFO_1W*>(buffer.data());
  return job->pUserName != nullptr ? std::u16string(job->pUserName).substr(0, kUserNameChars) : std::u16string();
}

int OutputHeader(SplJobContext* context) {
  DWORD version = CoreDDM_GetValueEx(context->receivedDevmode, context->printerData, kJobFrameLanguageVersionItem, 0);
  if (version == 0xFFFFFFFFu) version = 0;
  const std::string lines = SystemVersionLines(version);
  _PutData(context, lines.data(), static_cast<DWORD>(lines.size()));
  return 0;
}

BOOL OutputZOLT(SplJobContext* context, int mode) {
  CdddHandle* ddd = cddd_Open(context->printer);
  if (ddd == nullptr) return FALSE;
  bool ok = false;
  if (mode == 0)
    ok = WriteTail(context, ddd);
  else if (context->jclHeaders != nullptr)
    ok = WritePreparedHeader(context, ddd);
  else
    ok = WriteBuiltHeader(context, ddd);
  cddd_Close(ddd);
  return ok ? TRUE : FALSE;
}

BOOL OutStartJob(SplJobContext* context, const KvtObject* object) {
  if (!OutputZOLT(context, 1)) return FALSE;
  OutputHeader(context);
  const BYTE start[3] = {'E', 'A', object->Payload()[0]};
  return _PutData(context, start, sizeof(start));
}

BOOL OutEndJob(SplJobContext* context, const KvtObject* /*object*/) {
  const BYTE end[2] = {'E', 'B'};
  return _PutData(context, end, sizeof(end)) && OutputZOLT(context, 0);
}

BOOL ParseStartJob(SplJobContext* context, const KvtCommandHeader* header) {
  return ParseFrameObject(context, header, 1, OutStartJob);
}

BOOL ParseEndJob(SplJobContext* context, const KvtCommandHeader* header) {
  // The colour and image state of the job ends before the end-job object is made.
  SplImage_DisposeJob(context);
  return ParseFrameObject(context, header, 0, OutEndJob);
}
