/*
 * Builds the record that announces one destination of a print or fax job to the document monitor.
 * Halcyra_Ready completes a copy of the caller's set-up with a resource module and a device
 * description, then ReadyOne gathers names and settings and passes them to jqdm_ReadyEx. Callers
 * can ask Halcyra_IsWanted beforehand, as Halcyra_Ready does not check the switches itself.
 * Settings that cannot be read count as 0 or empty text and do not stop the job, whereas a missing
 * fax destination does.
 */
#include "winnt4.0/addon/halcyra_ready.h"

#include <cstring>
#include <vector>

#include "core/ddd/ddd_access.h"
#include "core/ddd/ddd_services.h"
#include "core/devmode/ddm_access.h"
#include "core/handle/cddd_handle.h"
#include "core/util/resource_service.h"
#include "core/zolt/fax_records.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/jqdm_ready.h"
#include "winnt4.0/addon/monitor_texts.h"

namespace {

constexpr DWORD kItemUserSource = 0x1407;
constexpr DWORD kItemUserName = 0x1401;
constexpr DWORD kItemLoginName = 0x141E;
constexpr DWORD kItemFaxDirectOff = 0x017D;  // 1: the fax job goes out as a print job
constexpr DWORD kItemFaxKind = 0x0708;
constexpr DWORD kItemFormRegistration = 0x0150;
constexpr DWORD kItemFormName = 0x0152;
constexpr DWORD kItemOutputKind = 0x014E;
constexpr DWORD kItemBox = 0x01B3;
constexpr DWORD kItemOutputTray = 0x010A;
constexpr WORD kOutputTrayRecords = 0x8003;  // the device description's output trays by id
constexpr DWORD kItemSendHour = 0x01C3;
constexpr DWORD kItemSendMinute = 0x01C4;
constexpr DWORD kItemOutputValue = 0x0140;
constexpr DWORD kTextItem = 6;
constexpr DWORD kItemMonitorSwitch = 0x2009;
constexpr DWORD kItemMonitorJob = 0x0529;

constexpr size_t kNameBytes = 259;     // 260-byte fields with their terminator
constexpr size_t kPrinterBytes = 255;
constexpr size_t kUserBytes = 63;
constexpr int kUserNameTries = 3;

DWORD Number(const HalcyraSetup& s, DWORD id) { return Halcyra_ItemNumber(s.devmode, s.printerData, id); }

std::u16string Text(void* devmode, void* printerData, DWORD id) { return Halcyra_ItemText(devmode, printerData, id); }

// The device description's name of an item (value null) or of the choice `value` selects.
std::u16string DddName(const HalcyraSetup& s, WORD id, const DWORD* value) {
  if (s.ddd == nullptr) return {};
  LPWSTR name = nullptr;
  std::u16string result;
  if (ddma_GetNameFromDDD(s.ddd->main, s.ddd->linked, id, value, &name) == DDD_OK && name != nullptr) result = name;
  // The block is freed whenever one was handed out, even with an error code; the text has been
  // copied by then.
  if (name != nullptr) dddFreeBlock(name);
  return result;
}

std::u16string LoadText(HINSTANCE module, UINT id) {
  WCHAR text[256] = {};
  // A missing string gives an empty text, and longer ones are cut to 255 characters by the buffer.
  return module != nullptr && LoadStringW(module, id, text, 256) > 0 ? std::u16string(text) : std::u16string();
}

MonitorTextStrings Strings(HINSTANCE module, UINT first) {
  // The six texts must have consecutive ids in the order of the structure's fields: a first id of
  // 7 reads 7 to 12.
  return {LoadText(module, first), LoadText(module, first + 1), LoadText(module, first + 2),
          LoadText(module, first + 3), LoadText(module, first + 4), LoadText(module, first + 5)};
}



// The destination record at `index` of the fax address block, or null when the block lacks it.
const FaxAddressData* FaxDestination(const HalcyraSetup& s, WORD index) {
  if (s.faxAddresses == nullptr || s.faxAddressesSize < kFaxAddressHeaderSize) return nullptr;
  WORD count = 0;
  // The count is copied bytewise because the block is a plain byte buffer with no promised
  // alignment.
  std::memcpy(&count, s.faxAddresses + offsetof(FaxAddressHeaderInfo, count), sizeof count);
  // The block must hold the whole record, not just its start: index 0 needs the size of a block
  // with one record, index 1 that of two.
  if (index >= count || FaxAddressInfoSize(index + 1u) > s.faxAddressesSize) return nullptr;
  return reinterpret_cast<const FaxAddressData*>(s.faxAddresses + FaxAddressInfoSize(index));
}

std::u16string Decimal(DWORD value) {
  WCHAR digits[16] = {};
  wsprintfW(digits, u"%u", value);
  return digits;
}

// Ends a wide text at its first carriage return.
std::u16string FirstLine(const std::u16string& text) { return text.substr(0, text.find(u'\r')); }

DWORD OutputKind(DWORD outputItem) {
  switch (outputItem) {
    case 1: return kJqdmKindBox3;
    case 2: return kJqdmKindBox4;
    case 3: return kJqdmKindDocumentBox;
    case 4: return kJqdmKindSendAtTime;
    // An output item that cannot be read arrives as 0 and so counts as plain output.
    default: return kJqdmKindOutput;
  }
}

// Registers the destination the set-up describes.
PxaHandle ReadyOne(const HalcyraSetup& s, char* jcid) {
  std::string printerName, portName;
  Halcyra_PrinterNames(s.printer, printerName, portName);
  const std::string documentName = AnsiCut(s.documentName != nullptr ? s.documentName : u"", kNameBytes);
  const std::string userName = _Get_UserNameForJQ(s.devmode, s.printerData);
  const MonitorTextStrings strings = Strings(s.resourceModule, s.firstMonitorString);

  // This record holds bare pointers into the local strings, so those must stay alive and unchanged
  // until jqdm_ReadyEx returns. That is why recipient and destinationText are declared outside the
  // branches that fill them.
  JqdmReadyInput in;
  in.portName = portName.c_str();
  in.printerName = printerName.c_str();
  in.documentName = documentName.c_str();
  in.userName = userName.c_str();
  RecipientTexts recipient;
  std::string destinationText;
  // A fax job with item 0x017D set to 1 takes the print branch below and needs no address block.
  if (s.fax && Number(s, kItemFaxDirectOff) != 1) {
    const FaxAddressData* destination = FaxDestination(s, s.firstDestination);
    if (destination == nullptr) return nullptr;
    WCHAR name[42] = {}, number[130] = {};
    // The fields are copied by their own size into zero-filled buffers, so whatever they do not
    // cover stays zero.
    std::memcpy(name, destination->name, sizeof destination->name);
    std::memcpy(number, destination->number, sizeof destination->number);
    recipient = _GetRecipNameForJQ(name, number, destination->numberKind == 1, s.destinationCount, strings);
    in.kindFlag = 1;
    in.destinationKind = Number(s, kItemFaxKind) == 1 ? kJqdmKindFaxDirect : kJqdmKindFax;
    in.recipientName = recipient.name.c_str();
    in.recipientNumber = recipient.number.c_str();
  } else {
    // Form registration takes precedence: with it on, the output kind, box, tray and send time are
    // not looked at.
    if (Number(s, kItemFormRegistration) == 1) {
      destinationText = AnsiCut(Text(s.devmode, s.printerData, kItemFormName), kBoxDestinationBytes);
      in.destinationKind = kJqdmKindForm;
    } else {
      const DWORD output = Number(s, kItemOutputKind);
      in.destinationKind = OutputKind(output);
      if (output == 3) {
        const std::u16string box = Decimal(Number(s, kItemBox));
        // The null value asks for the title of the box item itself, which is then combined with
        // the box number.
        destinationText = _Get_StowelBoxDestinationForJQ(DddName(s, kItemBox, nullptr), box, strings);
      } else {
        const DWORD tray = Number(s, kItemOutputTray);
        // Here the tray number selects the entry whose name is wanted. Without a device
        // description the text stays empty and the job is still registered.
        destinationText = AnsiCut(FirstLine(DddName(s, kOutputTrayRecords, &tray)), kBoxDestinationBytes);
      }
      if (output == 4) {
        // The hour goes in the low byte and the minute in the high byte: 14:30 gives 14 + 30 x 256
        // = 7694.
        in.sendTime = static_cast<WORD>((Number(s, kItemSendHour) & 0xFF) | (Number(s, kItemSendMinute) & 0xFF) << 8);
      }
    }
    in.value = Number(s, kItemOutputValue);
    in.destinationText = destinationText.c_str();
  }
  PxaHandle job = nullptr;
  return jqdm_ReadyEx(in, &job, jcid) == kJqdmReadyOk ? job : nullptr;
}

}  // namespace

DWORD Halcyra_ItemNumber(void* devmode, void* printerData, DWORD id) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  // A text item's value is a pointer, so returning it as a number would be meaningless.
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &value) != 0 || type == kTextItem) return 0;
  return static_cast<DWORD>(value);
}

std::u16string Halcyra_ItemText(void* devmode, void* printerData, DWORD id) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &value) != 0 || type != kTextItem || value == 0) return {};
  // Read within the item's field: a text from outside may lack its terminator.
  const auto* text = reinterpret_cast<LPCWSTR>(value);
  // The size is in bytes, so it is halved to count characters: a field of 20 bytes is read for at
  // most 10.
  size_t n = 0;
  while (n < size / sizeof(WCHAR) && text[n] != 0) ++n;
  return std::u16string(text, n);
}

void Halcyra_PrinterNames(HANDLE printer, std::string& printerName, std::string& portName) {
  DWORD needed = 0;
  // The first call only asks for the buffer size. A result below the fixed structure means the
  // printer could not be queried, and the names keep what they held.
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_2W)) return;
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterW(printer, 2, buffer.data(), needed, &needed)) return;
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  // The name pointers lead into the buffer behind the structure, so the texts are copied out
  // before the buffer is released.
  if (info->pPrinterName != nullptr) printerName = AnsiCut(info->pPrinterName, kPrinterBytes);
  if (info->pPortName != nullptr) portName = AnsiCut(info->pPortName, kNameBytes);
}

bool Halcyra_IsWanted(void* devmode, void* printerData) {
  if (devmode == nullptr || printerData == nullptr) return false;
  // Only the two pointers that Number reads are filled in; the rest keeps its defaults.
  HalcyraSetup s;
  s.devmode = devmode;
  s.printerData = printerData;
  return Number(s, kItemMonitorSwitch) != 0 && Number(s, kItemMonitorJob) != 0;
}

std::string _Get_UserNameForJQ(void* devmode, void* printerData) {
  DWORD type = 0, size = 0;
  ULONG_PTR source = 0;
  if (ddm_GetValue(kItemUserSource, devmode, printerData, &type, &size, &source) == 0 && type != kTextItem) {
    std::u16string owner;
    // Sources 1 and 4 take the user name item, 5 and 6 the login name. Another source, or an empty
    // item, falls through to the logged-on user.
    if (source == 1 || source == 4) owner = Text(devmode, printerData, kItemUserName);
    if (source == 5 || source == 6) owner = Text(devmode, printerData, kItemLoginName);
    if (!owner.empty()) return AnsiCut(owner, kUserBytes);
  }
  // The spooler's thread may still answer as the system account for a moment.
  for (int attempt = 0; attempt < kUserNameTries; ++attempt) {
    WCHAR name[257] = {};
    // Set anew for each attempt because GetUserNameW overwrites it with the length it returned or
    // needs.
    DWORD chars = 257;
    // A failed call, an empty name and "SYSTEM" are treated alike: wait a millisecond and try
    // again, three attempts in all.
    if (GetUserNameW(name, &chars) && std::u16string(name) != u"SYSTEM" && name[0] != 0) return AnsiCut(name, kUserBytes);
    Sleep(1);
  }
  return "UnknownUser";
}

PxaHandle Halcyra_Ready(const HalcyraSetup& setup, char* jcid) {
  if (jcid == nullptr) return nullptr;
  HalcyraSetup s = setup;
  if (s.resourceModule == nullptr) s.resourceModule = resource_get_hInstance();
  // Opened only when the caller brought no description. If opening fails, s.ddd stays null and the
  // names from the description are empty.
  CdddHandle* opened = s.ddd == nullptr && s.printer != nullptr ? cddd_Open(s.printer) : nullptr;
  if (opened != nullptr) s.ddd = opened;
  PxaHandle job = ReadyOne(s, jcid);
  // Closes only the description opened here; one passed in remains the caller's. It must stay open
  // until ReadyOne has finished looking up names.
  if (opened != nullptr) cddd_Close(opened);
  return job;
}
