// Filling the HeaderFooter and CSDX records at document start.
#include "docevent/job_data_records.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/devmode/ddm_access.h"
#include "core/util/ordered_sprintf.h"
#include "core/util/resource_service.h"
#include "core/zolt/zolt_writer.h"
#include "platform/spool/spooler.h"
#include "platform/win/codepage.h"
#include "platform/win/registry.h"
#include "platform/win/system.h"

namespace {

constexpr int kMaxCopyCount = 1023;
constexpr DWORD kMaxWinlogonBytes = 1024;
constexpr const WCHAR* kWinlogonKey = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
constexpr DWORD kItemUserName = 0x510, kItemUserHost = 0x511, kItemDocName = 0x512, kItemPageNumber = 0x513,
                kItemDate = 0x514, kItemTime = 0x515;
constexpr DWORD kCapabilityJobAccounting = 0x2000000;
constexpr WORD kPiCapabilities = 26;
constexpr UINT kTimeFormat = 5178;
constexpr UINT kDateFormats[3] = {5179, 5180, 5181};  // month-day-year, day-month-year, year-month-day
constexpr int kFormatChars = 11;

// A number of the date or time as two digits ("%02d"): 7 is "07".
struct TwoDigits {
  // Only the last two digits survive, so 123 becomes "23". The third character stays 0 and ends
  // the text.
  explicit TwoDigits(WORD value) {
    text[0] = static_cast<WCHAR>(u'0' + value / 10 % 10);
    text[1] = static_cast<WCHAR>(u'0' + value % 10);
  }
  WCHAR text[3] = {};
};

// Copies at most maxChars characters and always ends the text.
void CopyBounded(WCHAR* destination, const WCHAR* source, size_t maxChars) {
  // The destination needs room for maxChars + 1 characters, because the terminator comes on top of
  // the limit.
  size_t n = 0;
  while (n < maxChars && source[n] != 0) {
    destination[n] = source[n];
    ++n;
  }
  destination[n] = 0;
}

void PutText(BYTE* record, size_t offset, const WCHAR* text, size_t maxChars) {
  // Takes a byte offset, and copies with memcpy so that it need not be aligned for WCHAR. Only the
  // text and its terminator are written; bytes behind them keep their old content. A field spans
  // up to (maxChars + 1) * 2 bytes: 260 characters for the computer name fill 522, exactly where
  // the document name begins.
  std::vector<WCHAR> bounded(maxChars + 1);
  CopyBounded(bounded.data(), text, maxChars);
  std::memcpy(record + offset, bounded.data(), (std::char_traits<WCHAR>::length(bounded.data()) + 1) * sizeof(WCHAR));
}

// An empty text counts as blank too, as the loop then finds nothing against it. Both the ordinary
// and the ideographic space are skipped.
bool IsBlank(const WCHAR* text) {
  for (; *text != 0; ++text) {
    if (*text != u' ' && *text != u'\u3000') return false;
  }
  return true;
}

// The Winlogon "DefaultUserName" value; false when absent, too large or not a string.
bool ReadWinlogonUser(LPWSTR buffer, DWORD capacity) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kWinlogonKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = 0;
  // This first query passes no buffer and only learns type and size, so an unsuitable value is
  // refused before memory is taken. The size is in bytes, the capacity in characters.
  bool ok = RegQueryValueExW(key, u"DefaultUserName", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
            type == REG_SZ && size <= kMaxWinlogonBytes && size <= capacity * sizeof(WCHAR);
  if (ok) {
    // The extra zeroed element ends the text even when the registry holds the string without a
    // terminator.
    std::vector<WCHAR> value(size / sizeof(WCHAR) + 1);
    ok = RegQueryValueExW(key, u"DefaultUserName", nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) ==
         ERROR_SUCCESS;
    if (ok) CopyBounded(buffer, value.data(), capacity - 1);
  }
  RegCloseKey(key);
  return ok;
}

}  // namespace

DWORD DddCapabilities(CdddHandle* ddd) {
  return ddd != nullptr && ddd->main != nullptr ? zoltPrinterInfoNumber(ddd->main, kPiCapabilities) : 0;
}

namespace {

bool ItemSet(BYTE* devmode, BYTE* printerData, DWORD id) {
  return static_cast<BYTE>(ctl_GetDDMValue(devmode, printerData, id, DdmTypeByte)) == 1;
}

}  // namespace

// A count outside 0 to 1023 returns before the destination is touched. Otherwise the destination
// is emptied first and needs count + 1 characters.
void _WStringCopy(LPCWSTR source, LPWSTR destination, int count) {
  if (count < 0 || count > kMaxCopyCount) return;
  destination[0] = 0;
  char ansi[kMaxCopyCount + 2] = {};
  // The limit counts ANSI bytes and includes the terminator. With count 31 a plain text of 40
  // characters needs 41 bytes against 32, so the conversion fails and the destination stays empty
  // rather than cut.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, source, -1, ansi, count + 1, nullptr, nullptr);
  if (bytes <= 0) return;  // the text needs more than count bytes
  MultiByteToWideChar(CP_ACP, 0, ansi, -1, destination, count + 1);
}

int _GetUserName(LPWSTR buffer, DWORD* capacity) {
  int result = 1;
  // GetUserNameW overwrites the size it is given, while the original capacity is still needed for
  // the fallbacks below.
  DWORD size = *capacity;
  buffer[0] = 0;
  const bool named = GetUserNameW(buffer, &size) != FALSE;
  // The account SYSTEM names a service and not a person, so it is treated like a failed read and
  // the Winlogon value is tried.
  if (!named || std::u16string_view(buffer) == u"SYSTEM") {
    buffer[0] = 0;
    // A service's job without the Winlogon value still prints, under the name for an unknown user.
    if (!ReadWinlogonUser(buffer, *capacity)) buffer[0] = 0;
  }
  if (buffer[0] == 0 || IsBlank(buffer)) {
    CopyBounded(buffer, kUnknownUser, *capacity - 1);
    // The result is 0 only when GetUserNameW itself failed and Winlogon gave no usable name. A job
    // under SYSTEM without that value gets "UnknownUser" and still answers 1.
    result = named ? 1 : 0;
  }
  *capacity = static_cast<DWORD>(std::char_traits<WCHAR>::length(buffer));
  return result;
}

// Fills the texts in order and stops at the first one it cannot get; texts already written then
// stay in the record. A missing document name is no failure, its field is just left as it was.
int local_FillCSDX(HANDLE printer, const DOCINFOW* docInfo, DocEventData* data) {
  WCHAR computer[kCsdxComputerChars + 1] = {};
  DWORD size = kCsdxComputerChars + 1;
  if (!GetComputerNameW(computer, &size)) return 0;
  PutText(data->clientData, kCsdxComputer, computer, kCsdxComputerChars);
  if (docInfo != nullptr && docInfo->lpszDocName != nullptr) {
    PutText(data->clientData, kCsdxDocument, docInfo->lpszDocName, kCsdxDocumentChars);
  }
  WCHAR user[kUserNameChars] = {};
  DWORD capacity = kUserNameChars;
  if (_GetUserName(user, &capacity) == 0) return 0;
  PutText(data->clientData, kCsdxUser, user, kCsdxUserChars);
  const std::vector<BYTE> info = PrinterInfo2Of(printer);
  if (info.empty()) return 0;
  // The structure and the strings it points to lie inside info, which must outlive the use of
  // pPrinterName.
  const auto* info2 = reinterpret_cast<const PRINTER_INFO_2W*>(info.data());
  if (info2->pPrinterName == nullptr) return 0;
  PutText(data->clientData, kCsdxPrinter, info2->pPrinterName, kCsdxPrinterChars);
  return 1;
}

std::vector<BYTE> PrinterInfo2Of(HANDLE printer) {
  DWORD needed = 0;
  // The first call only asks for the size. An answer smaller than the structure means there is
  // nothing to read, and the result is empty.
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_2W)) return {};
  std::vector<BYTE> info(needed);
  if (!GetPrinterW(printer, 2, info.data(), needed, &needed)) return {};
  return info;
}

void HeaderFooterDate(const SYSTEMTIME& now, WCHAR (&field)[11]) {
  WCHAR order[4] = {};
  // Year-month-day applies unless the locale answers exactly one digit from 0 to 2. An answer of
  // "1" selects string 5180, day-month-year.
  int dateOrder = 2;
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDATE, order, 4) > 0 && order[0] >= u'0' && order[0] <= u'2' &&
      order[1] == 0) {
    dateOrder = order[0] - u'0';
  }
  WCHAR format[kFormatChars + 1] = {};
  resource_LoadString(kDateFormats[dateOrder], format, kFormatChars + 1);
  WCHAR text[kFormatChars + 1] = {};
  const TwoDigits month(now.wMonth), day(now.wDay);
  // The arguments keep the same order for all three formats, so the loaded string alone decides
  // where each part stands.
  OrderedSprintf(text, kFormatChars + 1, format, now.wYear, month.text, day.text);
  CopyBounded(field, text, 10);
}

void HeaderFooterTime(const SYSTEMTIME& now, WCHAR (&field)[7]) {
  WCHAR format[kFormatChars + 1] = {};
  resource_LoadString(kTimeFormat, format, kFormatChars + 1);
  WCHAR text[kFormatChars + 1] = {};
  const TwoDigits hour(now.wHour), minute(now.wMinute);
  OrderedSprintf(text, kFormatChars + 1, format, hour.text, minute.text);
  // The format may give up to 10 characters; the field holds 6.
  CopyBounded(field, text, 6);
}

int _HeaderFooterStartDocProc(HeaderFooter* record, HANDLE /*printer*/, BYTE* devmode, BYTE* printerData,
                              LPCWSTR documentName, CdddHandle* ddd) {
  // Only the text fields are cleared one by one; placement and pageNumber belong to kvtrender and
  // must keep their values.
  std::memset(record->userName, 0, sizeof(record->userName));
  std::memset(record->userHost, 0, sizeof(record->userHost));
  std::memset(record->documentName, 0, sizeof(record->documentName));
  std::memset(record->date, 0, sizeof(record->date));
  std::memset(record->time, 0, sizeof(record->time));
  WCHAR user[kUserNameChars] = {};
  bool userRead = false;
  // Reads the user at most once for the two items that need it, and not at all when neither is
  // set. A result of 0 leaves the name empty here.
  auto readUser = [&] {
    if (userRead) return;
    DWORD capacity = kUserNameChars;
    if (_GetUserName(user, &capacity) == 0) user[0] = 0;
    userRead = true;
  };
  bool any = false;
  if (ItemSet(devmode, printerData, kItemUserName)) {
    readUser();
    _WStringCopy(user, record->userName, 63);
    any = true;
  }
  if (ItemSet(devmode, printerData, kItemUserHost)) {
    readUser();
    std::u16string text = user;
    // A model with the job accounting capability gets the user name alone; others get user and
    // computer, such as "anna\PC7". The limit of 31 ANSI bytes below covers the whole text.
    if ((DddCapabilities(ddd) & kCapabilityJobAccounting) == 0) {
      WCHAR host[kCsdxComputerChars + 1] = {};
      DWORD size = kCsdxComputerChars + 1;
      text += u"\\";
      text += GetComputerNameW(host, &size) ? host : u"UnkownHost";
    }
    _WStringCopy(text.c_str(), record->userHost, 31);
    any = true;
  }
  if (ItemSet(devmode, printerData, kItemDocName)) {
    CopyBounded(record->documentName, documentName, 260);
    any = true;
  }
  // The page number has no text at document start, so the item only marks the record as requested.
  any = ItemSet(devmode, printerData, kItemPageNumber) || any;
  SYSTEMTIME now{};
  // One reading serves both fields, so date and time cannot come from different moments.
  GetLocalTime(&now);
  if (ItemSet(devmode, printerData, kItemDate)) {
    HeaderFooterDate(now, record->date);
    any = true;
  }
  if (ItemSet(devmode, printerData, kItemTime)) {
    HeaderFooterTime(now, record->time);
    any = true;
  }
  record->requested = any ? 1 : 0;
  return 1;
}
