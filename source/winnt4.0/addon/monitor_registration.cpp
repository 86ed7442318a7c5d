/*
 * Registers a starting document with the monitor and collects the JCIDs. _Halcyra_StartDocPost
 * checks the settings and the monitor, takes the number of jobs from Halcyra_RegistrationCount,
 * allocates room for that many ids, then readies and starts the jobs one after another. A failure
 * frees the id blocks and ends the loop, but jobs started before it are not recalled. A re-sent
 * form goes through local_FormRent_GetJCID instead, which registers one job and returns it without
 * starting it.
 */
#include "winnt4.0/addon/monitor_registration.h"

#include <cstring>
#include <string>

#include "core/ddd/ddd_printer_info.h"
#include "core/handle/cddd_handle.h"
#include "core/util/user_locale.h"
#include "core/zolt/fax_records.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/monitor_texts.h"
#include "winnt4.0/addon/vantic_client.h"

namespace {

constexpr DWORD kItemJobData = 0x0535;
constexpr DWORD kMonitorRegistrationItemMonitorSwitch = 0x2009;
constexpr DWORD kMonitorRegistrationItemMonitorJob = 0x0529;
constexpr DWORD kItemFaxAllInOne = 0x017B;
constexpr DWORD kItemFaxDestinations = 0x017C;
constexpr DWORD kItemHiddenMark = 0x053B;
constexpr DWORD kMonitorRegistrationItemFormName = 0x0152;
constexpr WORD kPrinterInfoFaxDestinations = 25;
// This and the user limit below are one byte under the 260 and 64 that jqdm_ReadyEx tests against,
// so names cut to them are not refused as too long.
constexpr size_t kMonitorRegistrationNameBytes = 259;
constexpr size_t kMonitorRegistrationUserBytes = 63;

DWORD MonitorRegistrationNumber(const HalcyraSetup& s, DWORD id) { return Halcyra_ItemNumber(s.devmode, s.printerData, id); }

// The model's limit of fax destinations; without one, the destinations the fax block holds.
DWORD DestinationLimit(const HalcyraSetup& s) {
  DWORD limit = 0;
  if (s.ddd != nullptr) limit = ddd_GetPrinterInfo_orderedItem_Indirect(s.ddd->main, kPrinterInfoFaxDestinations, 2, 0);
  // The size test must come before the read, since a shorter block might not contain the count.
  if (limit == 0 && s.faxAddresses != nullptr && s.faxAddressesSize >= kFaxAddressHeaderSize) {
    WORD count = 0;
    std::memcpy(&count, s.faxAddresses + offsetof(FaxAddressHeaderInfo, count), sizeof count);
    limit = count;
  }
  return limit;
}

// GPTR gives fixed, zero-filled memory, so the result is usable as a pointer at once. It has to go
// back through GlobalFree.
BYTE* NewBlock(DWORD size) { return static_cast<BYTE*>(GlobalAlloc(GPTR, size)); }

}  // namespace

// A fax job is decided first, so the hidden mark is not considered for it. With 5 destinations
// wanted and a limit of 3, the all-in-one setting gives one registration carrying 3 destinations;
// without it there are 3 registrations of one each. A fax job can also yield 0 registrations, when
// the wanted number or the limit is 0.
DWORD Halcyra_RegistrationCount(const MonitorRegistration& in, WORD* destinationsPerEntry, bool* hiddenMark) {
  const HalcyraSetup& s = in.setup;
  *destinationsPerEntry = 1;
  *hiddenMark = false;
  if (s.fax) {
    const DWORD limit = DestinationLimit(s);
    const DWORD wanted = MonitorRegistrationNumber(s, kItemFaxDestinations);
    const DWORD destinations = wanted < limit ? wanted : limit;
    if (MonitorRegistrationNumber(s, kItemFaxAllInOne) != 0) {
      *destinationsPerEntry = static_cast<WORD>(destinations);
      return 1;
    }
    return destinations;
  }
  if (MonitorRegistrationNumber(s, kItemHiddenMark) != 0 && in.hiddenMarkAvailable && in.hiddenMarkOutputs > 0) {
    *hiddenMark = true;
    return in.hiddenMarkOutputs < kMostHiddenMarkOutputs ? in.hiddenMarkOutputs : kMostHiddenMarkOutputs;
  }
  return 1;
}

// Works on a partly allocated set, as null blocks are skipped. The reset afterwards makes a second
// call on the same struct harmless.
void Halcyra_FreeJobIds(MonitorJobIds* ids) {
  if (ids == nullptr) return;
  if (ids->list != nullptr) GlobalFree(ids->list);
  if (ids->hiddenMark != nullptr) GlobalFree(ids->hiddenMark);
  *ids = MonitorJobIds{};
}

int _Halcyra_StartDocPost(const MonitorRegistration& in, MonitorJobIds* out) {
  if (out == nullptr) return -1;
  *out = MonitorJobIds{};
  const HalcyraSetup& s = in.setup;
  // The order matters: the devmode is tested before items are read from it, and the monitor is
  // tried last because jqdm_IsValid opens and closes a real session.
  if (s.devmode == nullptr || s.ddd == nullptr || MonitorRegistrationNumber(s, kItemJobData) == 0 || MonitorRegistrationNumber(s, kMonitorRegistrationItemMonitorSwitch) == 0 ||
      MonitorRegistrationNumber(s, kMonitorRegistrationItemMonitorJob) == 0 || jqdm_IsValid() == 0) {
    return 1;
  }
  WORD perEntry = 1;
  bool hiddenMark = false;
  const DWORD count = Halcyra_RegistrationCount(in, &perEntry, &hiddenMark);
  MonitorJobIds ids;
  // Three registrations need 2 + 3 x 64 = 194 bytes. With a count of 0 the block is just the
  // 2-byte count, the loop below does not run and the call still succeeds.
  ids.listSize = static_cast<DWORD>(sizeof(WORD) + size_t{count} * kJcidBufferBytes);
  ids.list = NewBlock(ids.listSize);
  if (hiddenMark) {
    ids.hiddenMarkSize = count * static_cast<DWORD>(sizeof(ZpkJcidRecord));
    ids.hiddenMark = NewBlock(ids.hiddenMarkSize);
  }
  if (ids.list == nullptr || (hiddenMark && ids.hiddenMark == nullptr)) {
    Halcyra_FreeJobIds(&ids);
    return -1;
  }
  const WORD listed = static_cast<WORD>(count);
  std::memcpy(ids.list, &listed, sizeof listed);
  for (DWORD i = 0; i < count; ++i) {
    // A copy for each registration, so that the destination range can change while the caller's
    // setup stays as it is.
    HalcyraSetup one = s;
    // An entry that carries several destinations starts at the first one; otherwise entry i covers
    // destination i alone.
    one.firstDestination = static_cast<WORD>(perEntry > 1 ? 0 : i);
    one.destinationCount = perEntry;
    // The JCID is written straight into its slot in the list; the slot for i = 2 begins at byte 2
    // + 2 x 64 = 130.
    char* jcid = reinterpret_cast<char*>(ids.list + sizeof(WORD) + size_t{i} * kJcidBufferBytes);
    PxaHandle job = Halcyra_Ready(one, jcid);
    // jqdm_Go ends the session even when it fails, so the handle needs no further release here.
    if (job == nullptr || jqdm_Go(job) != kJqdmDone) {
      Halcyra_FreeJobIds(&ids);
      return -1;
    }
    if (hiddenMark) {
      auto* record = reinterpret_cast<ZpkJcidRecord*>(ids.hiddenMark) + i;
      record->output = i + 1;
      std::memcpy(record->jcid, jcid, kJcidBufferBytes);
    }
  }
  *out = ids;
  return 1;
}

PxaHandle local_FormRent_GetJCID(HANDLE printer, void* devmode, void* printerData, BYTE (&jcid)[kFormJcidBytes]) {
  std::memset(jcid, 0, sizeof jcid);
  const std::u16string form = Halcyra_ItemText(devmode, printerData, kMonitorRegistrationItemFormName);
  if (form.empty()) return nullptr;
  std::string printerName, portName;
  Halcyra_PrinterNames(printer, printerName, portName);
  WCHAR user[257] = {};
  DWORD userChars = 257;
  // A failed lookup gives an empty name, which jqdm_ReadyEx accepts; a null pointer would be
  // refused as missing.
  const std::string userName = qvLib_GetUserName(user, &userChars) ? AnsiCut(user, kMonitorRegistrationUserBytes) : std::string();
  const std::string documentName = AnsiCut(form, kMonitorRegistrationNameBytes);
  const std::string destination = AnsiCut(form, kBoxDestinationBytes);
  // The kind flag keeps its default 0, which makes the destination text required and the recipient
  // fields unnecessary.
  JqdmReadyInput ready;
  ready.destinationKind = kJqdmKindForm;
  ready.portName = portName.c_str();
  ready.printerName = printerName.c_str();
  ready.userName = userName.c_str();
  ready.documentName = documentName.c_str();
  ready.destinationText = destination.c_str();
  // The monitor fills a whole JCID buffer; the form's block keeps the JCID, which is shorter than 48.
  char full[kJcidBufferBytes] = {};
  PxaHandle job = nullptr;
  if (jqdm_ReadyEx(ready, &job, full) != kJqdmReadyOk) return nullptr;
  // Copies 49 bytes, so the last byte of the block stays zero from the memset above.
  std::memcpy(jcid, full, kFormJcidBytes - 1);
  // The session is still open: the caller must end it with jqdm_Go or jqdm_Reset.
  return job;
}
