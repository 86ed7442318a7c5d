/*
 * Lends the page's fax recipients to a dialog exported by a separately loaded library and takes
 * the edited list back. local_uiOpenFaxRecipDialog drives it: it gathers paths, registry key,
 * language, flags, line settings and recipients, all texts as fixed-size ANSI fields, calls the
 * export, and on acceptance converts the records to UTF-16 and stores them. The state shared with
 * the page is the recipient vector found through its parameter table and a destination count item
 * in its settings, which are changed together. A failure in any preparing step ends the call
 * before the library is loaded.
 */
#include "fax/recip_library.h"

#include "core/ddd/ddd_access.h"
#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_services.h"
#include "core/ddd/ddd_strings.h"
#include "core/devmode/ddm_access.h"
#include "core/handle/cddd_handle.h"
#include "core/util/resource_service.h"
#include "fax/fax_page_items.h"
#include "fax/recipients/fax_recipient_rules.h"
#include "framework/ui_fax_address.h"
#include "framework/lparam_table.h"
#include "framework/msg_info.h"
#include "framework/ui_accessors.h"
#include "framework/ui_item_read.h"
#include "framework/ui_message.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <string>

namespace {

constexpr WORD kLibraryKind = 10;
constexpr WORD kRegistryBaseString = 33;  // printer information
constexpr UINT kRegistryTailString = 4639;
constexpr UINT kLanguageString = 5146;
constexpr LONG kRecipLibraryCaptionString = 265;
constexpr LONG kBookUnreadableString = 5007;
constexpr LONG kBookMalformedString = 5008;
constexpr int kAddressBookCombo = 4008;

constexpr DDMID kDestinationCountItem = 0x17C;
constexpr DDMID kLineOptionItem = 0x100F;
constexpr DDMID kOutsideNumberItem = 0x1415;
constexpr DDMID kRecipLibraryOutsidePortItem = 0x1416;
constexpr DDMID kExtensionNumberItem = 0x1417;
constexpr DDMID kRecipLibraryExtensionPortItem = 0x1418;
constexpr DDMID kRecipLibraryNoLinePortItem = 0x1419;

// The two numberings swap 1 and 2 and agree on 0. Both directions search this one table, so each
// column must stay free of duplicates or a mode would not survive the round trip.
constexpr struct {
  WORD devmode;
  SHORT library;
} kFaxComMode[] = {{0, 0}, {1, 2}, {2, 1}};

// The UTF-16 text of a field, ended inside it; -1 when it runs to the field's end.
template <size_t N>
int WideLength(const WCHAR (&field)[N]) {
  // The search is bounded by the field, so a text filling all N characters without an end gives
  // -1, which ToAnsiField refuses.
  const WCHAR* end = std::find(field, field + N, u'\0');
  return end == field + N ? -1 : static_cast<int>(end - field);
}

// For texts known only by pointer: chars bounds the search, which stops at the first end
// character, so a shorter buffer is fine as long as it is terminated.
int WideLength(LPCWSTR text, size_t chars) {
  const WCHAR* end = std::find(text, text + chars, u'\0');
  return end == text + chars ? -1 : static_cast<int>(end - text);
}

// text (length characters) in the ANSI code page into a field of fieldBytes with its end; 0 when it
// cannot be converted or does not fit (the field is never cut).
bool ToAnsiField(LPCWSTR text, int length, CHAR* field, size_t fieldBytes) {
  // The conversion below gets an explicit length and writes no end character, so this clearing
  // supplies it. It also leaves the field empty on failure at any of the later checks.
  std::memset(field, 0, fieldBytes);
  if (length < 0) return false;
  // An empty text is valid but must return here, because WideCharToMultiByte treats a length of 0
  // as an error.
  if (length == 0) return true;
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  // The equal case is refused to keep one byte for the end: a 32-byte field takes at most 31
  // bytes. The count is in bytes, so a double-byte character uses two of them.
  if (bytes <= 0 || static_cast<size_t>(bytes) >= fieldBytes) return false;
  return WideCharToMultiByte(CP_ACP, 0, text, length, field, bytes, nullptr, nullptr) == bytes;
}

// Both sizes come from the array types, so a caller cannot pass a wrong length; plain pointers do
// not match and need ToAnsiField.
template <size_t N, size_t M>
bool RecipLibraryToAnsi(const WCHAR (&text)[N], CHAR (&field)[M]) {
  return ToAnsiField(text, WideLength(text), field, M);
}

// An ANSI field, which must end inside itself, into a UTF-16 field of N characters.
template <size_t M, size_t N>
bool FromAnsi(const CHAR (&field)[M], WCHAR (&text)[N]) {
  std::fill(text, text + N, u'\0');
  const CHAR* end = std::find(field, field + M, '\0');
  if (end == field + M) return false;
  const int length = static_cast<int>(end - field);
  if (length == 0) return true;
  const int chars = MultiByteToWideChar(CP_ACP, 0, field, length, nullptr, 0);
  // The limit is in UTF-16 characters and again keeps one for the end, which the fill above has
  // already written.
  if (chars <= 0 || static_cast<size_t>(chars) >= N) return false;
  return MultiByteToWideChar(CP_ACP, 0, field, length, text, chars) == chars;
}

bool RecipLibraryInRange(SHORT value, SHORT low, SHORT high) { return value >= low && value <= high; }

// Gives an empty string when the resource service returns 0 or less.
std::u16string LoadResourceString(UINT id) {
  WCHAR text[261] = {};
  const INT chars = resource_LoadString(id, text, 261);
  return std::u16string(text, chars > 0 ? static_cast<size_t>(chars) : 0);
}

// Points at the page's own object, not a copy, so what local_SetAddressDataMb changes through it
// is changed for the page. Null when the page has no table or no fax data.
UiFaxAdrInfo* RecipLibraryFaxInfoOf(HWND page) {
  UiLParamTbl* table = uiTabGetUiLParamTblPtr(page);
  return table == nullptr ? nullptr : static_cast<UiFaxAdrInfo*>(table->current.faxAddress);
}

// The current value is read only to learn the item's type and size, which the write then passes
// back unchanged; an item that cannot be read is not written.
bool WriteWordItem(KVTDEVMODE* devmode, PrinterData* printerData, DDMID id, WORD value) {
  DWORD type = DdmTypeSame, size = 0;
  ULONG_PTR current = 0;
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &current) != DdmOk) return false;
  const DWORD raw = value;
  return ddm_SetValue(id, devmode, printerData, type, size, &raw) == DdmOk;
}

FaxRecipShowDialogProc BindExport(HMODULE library) {
  return kvt::ProcAs<FaxRecipShowDialogProc>(GetProcAddress(library, kFaxRecipShowDialogName));
}

}  // namespace

// Devmode mode 1 gives library mode 2. An unknown mode gives FALSE and leaves the output
// untouched, which makes the whole record conversion fail.
BOOL local_ChangeFaxComModeDMtoRcp(WORD devmodeMode, SHORT* libraryMode) {
  for (const auto& row : kFaxComMode) {
    if (row.devmode == devmodeMode) {
      *libraryMode = row.library;
      return TRUE;
    }
  }
  return FALSE;
}

// The reverse lookup over the same rows: library mode 2 gives devmode mode 1, and a value outside
// the table gives FALSE.
BOOL local_ChangeFaxComModeRcptoDM(SHORT libraryMode, WORD* devmodeMode) {
  for (const auto& row : kFaxComMode) {
    if (row.library == libraryMode) {
      *devmodeMode = row.devmode;
      return TRUE;
    }
  }
  return FALSE;
}

// Builds the record in a zeroed local and copies it out only when the mode and all seven texts
// convert. One text too long for its field therefore refuses the record instead of shortening,
// say, a fax number.
BOOL local_ChangeAddressDataWctoMb(const FaxAddressData* source, FaxRecipAddressMb* destination) {
  if (source == nullptr || destination == nullptr) return FALSE;
  FaxRecipAddressMb made{};
  made.numberKind = static_cast<SHORT>(source->numberKind);
  made.lineKind = static_cast<SHORT>(source->lineKind);
  made.commSetting = static_cast<SHORT>(source->commSetting);
  made.boxNumber = static_cast<SHORT>(source->boxNumber);
  made.relayStation = static_cast<SHORT>(source->relayStation);
  made.relayOutput = static_cast<SHORT>(source->relayOutput);
  // The record is packed with 16-bit fields at odd offsets: the mode goes through an aligned local.
  SHORT mode = 0;
  const bool coded = local_ChangeFaxComModeDMtoRcp(source->commMode, &mode);
  made.commMode = mode;
  const bool ok = coded && RecipLibraryToAnsi(source->number, made.number) &&
                  RecipLibraryToAnsi(source->name, made.name) && RecipLibraryToAnsi(source->company, made.company) &&
                  RecipLibraryToAnsi(source->boxPassword, made.boxPassword) && RecipLibraryToAnsi(source->relayNumbers, made.relayNumbers) &&
                  RecipLibraryToAnsi(source->fCode, made.fCode) && RecipLibraryToAnsi(source->pCode, made.pCode);
  if (!ok) return FALSE;
  *destination = made;
  return TRUE;
}

// The counterpart of local_ChangeAddressDataWctoMb, also all or nothing. The three kind fields are
// held to their ranges, the mode must be in the table, and each text must end inside its field.
BOOL local_ChangeAddressDataMbtoWc(const FaxRecipAddressMb* source, FaxAddressData* destination) {
  if (source == nullptr || destination == nullptr) return FALSE;
  // The library is outside code: every value it hands back is checked before it is taken.
  if (!RecipLibraryInRange(source->numberKind, 0, 1) || !RecipLibraryInRange(source->lineKind, 0, 2) || !RecipLibraryInRange(source->commSetting, 0, 2)) {
    return FALSE;
  }
  FaxAddressData made{};
  made.numberKind = static_cast<WORD>(source->numberKind);
  made.lineKind = static_cast<WORD>(source->lineKind);
  made.commSetting = static_cast<WORD>(source->commSetting);
  made.boxNumber = static_cast<WORD>(source->boxNumber);
  made.relayStation = static_cast<WORD>(source->relayStation);
  made.relayOutput = static_cast<WORD>(source->relayOutput);
  WORD mode = 0;
  const bool coded = local_ChangeFaxComModeRcptoDM(source->commMode, &mode);
  made.commMode = mode;
  const bool ok = coded &&
                  FromAnsi(source->number, made.number) && FromAnsi(source->name, made.name) &&
                  FromAnsi(source->company, made.company) && FromAnsi(source->boxPassword, made.boxPassword) &&
                  FromAnsi(source->relayNumbers, made.relayNumbers) && FromAnsi(source->fCode, made.fCode) &&
                  FromAnsi(source->pCode, made.pCode);
  if (!ok) return FALSE;
  *destination = made;
  return TRUE;
}

// Fills the address-book and help paths in info and builds the library's full path. On FALSE info
// may already be partly filled, so the caller must give it up, as local_uiOpenFaxRecipDialog does.
BOOL local_GetFaxRecipDialogFileNameMb(HWND page, LPCWSTR addressBookPath, FaxRecipDialogInfo* info,
                                       WCHAR* libraryPath, DWORD libraryChars) {
  CdddHandle* ddd = uiGetCFileInfoByHDlg(page);
  LPCWSTR helpFile = uiGetHelpFileName(page);
  if (ddd == nullptr || helpFile == nullptr || addressBookPath == nullptr || info == nullptr || libraryPath == nullptr) {
    return FALSE;
  }
  // One leading colon is a prefix and not part of the path: ":book.dat" is passed on as
  // "book.dat".
  if (addressBookPath[0] == u':') ++addressBookPath;
  if (!ToAnsiField(addressBookPath, WideLength(addressBookPath, MAX_PATH + 1), info->addressBook,
                   sizeof info->addressBook) ||
      !ToAnsiField(helpFile, WideLength(helpFile, UI_HELP_PATH_CHARS), info->helpFile, sizeof info->helpFile)) {
    return FALSE;
  }
  const std::u16string directory = qvlib_DriverDirectory();
  LPWSTR name = nullptr;
  const bool named = ddd_GetDLLName(ddd->main, kLibraryKind, &name) == DDD_OK && name != nullptr && name[0] != u'\0';
  // Only a plain file name: the library is loaded from the driver directory and nowhere else.
  const std::u16string file = named && dddIsBareFileName(name) ? directory + name + u".dll" : std::u16string();
  // The name block belongs to this function once it is returned, and is released only after its
  // text has been copied into file. This also covers a name that was returned but refused.
  if (name != nullptr) dddFreeBlock(name);
  // Equality is refused to leave room for the end character: a buffer of 260 characters takes a
  // path of at most 259.
  if (directory.empty() || file.empty() || file.size() >= libraryChars) return FALSE;
  std::copy(file.begin(), file.end(), libraryPath);
  libraryPath[file.size()] = u'\0';
  return TRUE;
}

// The key name is a printer information string followed by a resource string. The library receives
// only this name in ANSI, while the key itself is created here from the UTF-16 form.
BOOL local_GetFaxRecipDialogRegKeyMb(HWND page, FaxRecipDialogInfo* info) {
  CdddHandle* ddd = uiGetCFileInfoByHDlg(page);
  if (ddd == nullptr || info == nullptr) return FALSE;
  LPWSTR base = nullptr;
  const bool read = ddd_GetPrinterInfo_orderedString(ddd->main, kRegistryBaseString, 0, &base) == DDD_OK && base != nullptr;
  const std::u16string key = read ? base + LoadResourceString(kRegistryTailString) : std::u16string();
  if (base != nullptr) dddFreeBlock(base);
  if (key.empty() || !ToAnsiField(key.c_str(), static_cast<int>(key.size()), info->registryKey, sizeof info->registryKey)) {
    return FALSE;
  }
  HKEY opened = nullptr;
  // Opens the key or creates it when missing, which proves it can be read and written before the
  // library is given its name. The handle has no further use and is closed at once.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &opened, nullptr) !=
      ERROR_SUCCESS) {
    return FALSE;
  }
  RegCloseKey(opened);
  return TRUE;
}

// The settings pointers are fetched only as a condition for success; the flags come from the two
// queries below. A negative answer from uiIsG4Kit is a failure, and only 1 sets the G4 flag.
BOOL local_GetFaxRecipDialogFlag(HWND page, DWORD* flags) {
  KVTDEVMODE* devmode = nullptr;
  PrinterData* printerData = nullptr;
  CdddHandle* ddd = uiGetCFileInfoByHDlg(page);
  if (flags == nullptr || ddd == nullptr || !uiGetDdmPrtDataByHDlg(page, &devmode, &printerData)) return FALSE;
  const int g4 = uiIsG4Kit(page);
  if (g4 < 0) return FALSE;
  *flags = (g4 == 1 ? kFaxRecipFlagG4 : 0) |
           (uiFaxIsSimpleController(page) ? kFaxRecipFlagSimpleController : 0);
  return TRUE;
}

// Reads four numeric items and two number texts, stopping at the first that fails. The result is
// assembled in a local, so line is written only when everything was read and both texts fit.
BOOL uiMakeLineKitInfoMB(HWND page, FaxRecipLineInfoMb* line) {
  KVTDEVMODE* devmode = nullptr;
  PrinterData* printerData = nullptr;
  if (line == nullptr || !uiGetDdmPrtDataByHDlg(page, &devmode, &printerData)) return FALSE;
  FaxRecipLineInfoMb made{};
  LONG option = 0, outsidePort = 0, extensionPort = 0, noLinePort = 0;
  std::u16string outside, extension;
  const bool ok = uiReadItem(devmode, printerData, kLineOptionItem, &option) &&
                  uiReadItem(devmode, printerData, kRecipLibraryOutsidePortItem, &outsidePort) &&
                  uiReadItem(devmode, printerData, kRecipLibraryExtensionPortItem, &extensionPort) &&
                  uiReadItem(devmode, printerData, kRecipLibraryNoLinePortItem, &noLinePort) &&
                  uiFaxReadTextItem(page, kOutsideNumberItem, &outside) &&
                  uiFaxReadTextItem(page, kExtensionNumberItem, &extension) &&
                  ToAnsiField(outside.c_str(), static_cast<int>(outside.size()), made.outsideNumber,
                              sizeof made.outsideNumber) &&
                  ToAnsiField(extension.c_str(), static_cast<int>(extension.size()), made.extensionNumber,
                              sizeof made.extensionNumber);
  if (!ok) return FALSE;
  made.item100F = static_cast<DWORD>(option);
  made.outsidePort = static_cast<WORD>(outsidePort);
  made.extensionPort = static_cast<WORD>(extensionPort);
  made.noLinePort = static_cast<WORD>(noLinePort);
  *line = made;
  return TRUE;
}

// Refuses a list longer than maxCount, and fails as a whole if one recipient cannot be converted,
// so the dialog never starts from a partial list.
BOOL local_GetAddressDataMb(HWND page, WORD maxCount, std::vector<FaxRecipAddressMb>* buffer, WORD* count) {
  const UiFaxAdrInfo* info = RecipLibraryFaxInfoOf(page);
  if (info == nullptr || buffer == nullptr || count == nullptr || info->recipients.size() > maxCount) return FALSE;
  // Sized to the maximum and not to the current list, because the library may hand back more
  // records than it got: with a maximum of 100 and 3 recipients, 100 records are made, the last 97
  // zeroed, and count is 3.
  std::vector<FaxRecipAddressMb> made(maxCount);
  for (size_t i = 0; i < info->recipients.size(); ++i) {
    if (!local_ChangeAddressDataWctoMb(&info->recipients[i], &made[i])) return FALSE;
  }
  *buffer = std::move(made);
  *count = static_cast<WORD>(info->recipients.size());
  return TRUE;
}

// Replaces the page's list with count records; buffer may be null only when count is 0, which
// empties the list. The last parameter, the old count, is not used.
BOOL local_SetAddressDataMb(HWND page, const FaxRecipAddressMb* buffer, WORD count, WORD) {
  UiFaxAdrInfo* info = RecipLibraryFaxInfoOf(page);
  KVTDEVMODE* devmode = nullptr;
  PrinterData* printerData = nullptr;
  if (info == nullptr || (buffer == nullptr && count != 0) || !uiGetDdmPrtDataByHDlg(page, &devmode, &printerData)) {
    return FALSE;
  }
  // The new list is made whole before anything changes: a bad record leaves the old list.
  std::vector<FaxAddressData> recipients(count);
  for (WORD i = 0; i < count; ++i) {
    if (!local_ChangeAddressDataMbtoWc(&buffer[i], &recipients[i])) return FALSE;
  }
  // The one step that can still fail comes before the swap, which cannot. So the stored count and
  // the list change together, and a refused write leaves the old list in place.
  if (!WriteWordItem(devmode, printerData, kDestinationCountItem, count)) return FALSE;
  info->recipients.swap(recipients);
  return TRUE;
}

// TRUE means the matter is settled: the new list was stored, the user cancelled, or a message
// about the book was shown. FALSE covers every other outcome, including a library that cannot be
// loaded.
BOOL local_uiOpenFaxRecipDialog(HWND page, LPCWSTR addressBookPath) {
  FaxRecipDialogInfo info{};
  WCHAR libraryPath[MAX_PATH] = {};
  if (!local_GetFaxRecipDialogFileNameMb(page, addressBookPath, &info, libraryPath, MAX_PATH) ||
      !local_GetFaxRecipDialogRegKeyMb(page, &info)) {
    return FALSE;
  }
  const std::u16string language = LoadResourceString(kLanguageString);
  if (language.empty()) return FALSE;
  // Narrowing each character is enough because strtol reads only ASCII digits; it stops at the
  // first other character and gives 0 when there is no number.
  const std::string digits(language.begin(), language.end());
  info.language = static_cast<LONG>(std::strtol(digits.c_str(), nullptr, 10));

  DWORD flags = 0;
  FaxRecipLineInfoMb line{};
  CdddHandle* ddd = uiGetCFileInfoByHDlg(page);
  const WORD maxCount = uiFaxMaxDestinations(ddd);
  if (maxCount == 0 || !local_GetFaxRecipDialogFlag(page, &flags) || !uiMakeLineKitInfoMB(page, &line)) return FALSE;
  std::vector<FaxRecipAddressMb> records;
  WORD oldCount = 0;
  if (!local_GetAddressDataMb(page, maxCount, &records, &oldCount)) return FALSE;

  // With a full path this flag makes Windows look for the library's own dependencies in the
  // library's directory instead of the program's.
  HMODULE library = LoadLibraryExW(libraryPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (library == nullptr) return FALSE;
  FaxRecipShowDialogProc show = BindExport(library);
  // Goes in as the number of filled records and comes back as the library's new number, so it must
  // be checked again before use.
  DWORD count = oldCount;
  const LONG result = show == nullptr ? kFaxRecipNoExport
                                      : show(page, &info, flags, &line, maxCount, records.data(), &count, nullptr);
  // The library can go now because records and count live in this function's memory; show must not
  // be called after this point.
  FreeLibrary(library);

  switch (result) {
    case kFaxRecipAccepted:
      // A count beyond the buffer would read records the library was never given.
      if (count > maxCount) return FALSE;
      return local_SetAddressDataMb(page, records.data(), static_cast<WORD>(count), oldCount);
    // Whatever the library did to the records is dropped with the local buffer, and the page keeps
    // its list.
    case kFaxRecipCancelled:
      return TRUE;
    // The two results differ only in the message text. Focus then goes to the address-book combo,
    // and TRUE is returned because the user has already been told.
    case kFaxRecipBookUnreadable:
    case kFaxRecipBookMalformed:
      uiMsgWindow(page, kRecipLibraryCaptionString, nullptr, MB_ICONWARNING | MB_OK,
                  result == kFaxRecipBookUnreadable ? kBookUnreadableString : kBookMalformedString, nullptr);
      SetFocus(GetDlgItem(page, kAddressBookCombo));
      return TRUE;
    default:
      return FALSE;
  }
}
