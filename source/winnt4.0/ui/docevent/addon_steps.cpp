// The hidden-mark add-on and the document monitor at document start.
#include "docevent/addon_steps.h"

#include <cstring>
#include <string>

#include "core/nondev/nondev_store.h"
#include "core/util/user_locale.h"
#include "core/zolt/fax_block.h"
#include "docevent/job_data_records.h"
#include "platform/win/memory.h"
#include "winnt4.0/addon/halcyra_ready.h"
#include "winnt4.0/addon/monitor_registration.h"
#include "winnt4.0/addon/zpk_ctrl.h"

namespace {

constexpr DWORD kItemHiddenMark = 0x053B;
constexpr DWORD kItemDocPropFile = 0x0176;
constexpr DWORD kItemModelName = 0x0103;

// A copy the record owns (it frees its blocks with delete[]); null for an empty block.
BYTE* OwnedCopy(const BYTE* block, DWORD size) {
  if (block == nullptr || size == 0) return nullptr;
  BYTE* copy = new (std::nothrow) BYTE[size];
  if (copy != nullptr) std::memcpy(copy, block, size);
  return copy;
}

// Takes a GlobalAlloc block over into the record's ownership.
void AdoptSettings(DocEventData* data, BYTE* block, DWORD size) {
  if (block == nullptr) return;
  // The block came from GlobalAlloc but the record uses delete[], so the bytes move into a new
  // block. If that fails, the record keeps its earlier settings.
  BYTE* copy = OwnedCopy(block, size);
  GlobalFree(block);
  if (copy == nullptr) return;
  delete[] data->settingsBlock;
  data->settingsBlock = copy;
  data->settingsSize = size;
}

// A text of the CSDX record (UTF-16, zero-filled around it), bounded by its field.
std::u16string CsdxText(const DocEventData* data, size_t offset, size_t chars) {
  const auto* text = reinterpret_cast<const char16_t*>(data->clientData + offset);
  // A text that fills its field has no terminator, so the field length ends the scan.
  size_t n = 0;
  while (n < chars && text[n] != 0) ++n;
  return std::u16string(text, n);
}

}  // namespace

bool HiddenMarkTakesPart(const DocEventData* data) {
  auto* record = const_cast<DocEventData*>(data);
  // A received block is enough by itself; the item is read only when there is none.
  return data->receivedBlock != nullptr ||
         Halcyra_ItemNumber(record->devmode, record->printerData, kItemHiddenMark) != 0;
}

void LoadJobNonDeviceData(HANDLE printer, CdddHandle* ddd, DocEventData* data, bool hiddenMark) {
  auto* nonDev = reinterpret_cast<NONDEVDAT*>(data->devmode + kDevmodeShortSize);
  BYTE* settings = nullptr;
  DWORD settingsSize = 0;
  // Null outputs tell the loader that no settings block is wanted. settings then stays null and
  // AdoptSettings has nothing to do.
  BYTE** settingsOut = hiddenMark ? &settings : nullptr;
  DWORD* sizeOut = hiddenMark ? &settingsSize : nullptr;
  const std::u16string file = Halcyra_ItemText(data->devmode, data->printerData, kItemDocPropFile);
  // The file named in the job's settings is tried first. If none is named or it doesn't load, a
  // second call passes null for the file name.
  const bool loaded = (!file.empty() && nonDev_LoadNonDevDat(printer, ddd, file.c_str(), nullptr, nonDev, settingsOut,
                                                              sizeOut) == TRUE) ||
                      nonDev_LoadNonDevDat(printer, ddd, nullptr, nullptr, nonDev, settingsOut, sizeOut) == TRUE;
  if (loaded) AdoptSettings(data, settings, settingsSize);
}

int FillHiddenMarkStatus(CdddHandle* ddd, DocEventData* data) {
  if (data->settingsBlock == nullptr && data->receivedBlock != nullptr) {
    // A copy and not the same pointer, because the record frees its blocks and a shared one would
    // be freed twice.
    data->settingsBlock = OwnedCopy(data->receivedBlock, data->receivedSize);
    if (data->settingsBlock == nullptr) return -1;
    data->settingsSize = data->receivedSize;
  }
  const std::u16string printerName = CsdxText(data, kCsdxPrinter, kCsdxPrinterChars);
  const std::u16string model = Halcyra_ItemText(data->devmode, data->printerData, kItemModelName);
  WORD langId = 0;
  qvLib_GetLANGID(&langId);
  const ZpkSettings settings{data->settingsSize, data->settingsBlock, data->receivedSize, data->receivedBlock};
  ZpkStatus status{};
  // On failure zpkStatus keeps its earlier bytes; it is overwritten only by a completely filled
  // status.
  if (ddd == nullptr ||
      local_FillZPKSTATUS(ddd->main, printerName.c_str(), model.c_str(), langId, &settings, &status) != 1) {
    return -1;
  }
  std::memcpy(data->zpkStatus, &status, sizeof(status));
  return 1;
}

int _Halcyra_StartDocPost(HANDLE printer, DocEventData* data) {
  // Without a record or a device description there is nothing to register, and 1 lets the job go
  // on.
  if (data == nullptr) return 1;
  CdddHandle* ddd = cddd_Open(printer);
  if (ddd == nullptr) return 1;
  MonitorRegistration in;
  in.setup.printer = printer;
  in.setup.ddd = ddd;
  in.setup.devmode = data->devmode;
  in.setup.printerData = data->printerData;
  in.setup.fax = FaxJob(data) ? TRUE : FALSE;
  in.setup.documentName = data->documentName;
  in.setup.firstMonitorString = kUiMonitorStrings;
  // The monitor reads the recipients from the fax destination block, checked whole first.
  WORD destinations = 0;
  BYTE* faxInfo = data->faxBlock != nullptr
                      ? CreateFaxAddressInfoFromMem(printer, data->faxBlockSize, data->faxBlock, &destinations)
                      : nullptr;
  // If the block yields no address information, the registration still takes place, without
  // recipients.
  if (faxInfo != nullptr) {
    in.setup.faxAddresses = faxInfo;
    in.setup.faxAddressesSize = data->faxBlockSize;
  }
  ZpkStatus status{};
  std::memcpy(&status, data->zpkStatus, sizeof(status));
  in.hiddenMarkAvailable = status.available != 0 ? TRUE : FALSE;
  in.hiddenMarkOutputs = status.outputs;
  MonitorJobIds ids;
  // This is the overload that takes a MonitorRegistration, not a call back into this function. in
  // holds faxInfo and ddd as plain pointers, so both are released only after it returns.
  const int result = _Halcyra_StartDocPost(in, &ids);
  if (faxInfo != nullptr) DeleteFaxAddressInfo(faxInfo);
  cddd_Close(ddd);
  // A result of 1 without a list is still returned as 1, and the record keeps its job ids.
  if (result != 1 || ids.list == nullptr) {
    Halcyra_FreeJobIds(&ids);
    return result;
  }
  BYTE* list = OwnedCopy(ids.list, ids.listSize);
  BYTE* marks = OwnedCopy(ids.hiddenMark, ids.hiddenMarkSize);
  // A missing hidden mark block is allowed, but one that exists and could not be copied counts as
  // failure.
  const bool copied = list != nullptr && (ids.hiddenMark == nullptr || marks != nullptr);
  // The list and the mark block are replaced together or not at all, so the record never mixes the
  // ids of two registrations.
  if (copied) {
    delete[] data->jobIdList;
    delete[] data->jobIdBlock;
    data->jobIdList = list;
    data->jobIdBlock = marks;
    data->jobIdBlockSize = marks != nullptr ? ids.hiddenMarkSize : 0;
  } else {
    delete[] list;
    delete[] marks;
  }
  Halcyra_FreeJobIds(&ids);
  return copied ? 1 : -1;
}
