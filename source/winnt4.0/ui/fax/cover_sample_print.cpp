/*
 * Prints a one-page sample fax job, working on a separate copy of the page's current settings.
 * uiSamplePrint drives the sequence: the address file is written and named in the copy's devmode,
 * the user is asked, and only after OK is the document-property file written and the page printed.
 * Both paths reach the driver as text items of that devmode, so the files have to stay in place
 * until the job has ended. The path buffers start empty, which is how the cleanup at the end knows
 * which files were made.
 */
#include "fax/cover_sample_print.h"

#include "core/devmode/ddm_access.h"
#include "core/tempreg/driver_temp_path.h"
#include "core/util/spooler_query.h"
#include "framework/msg_info.h"
#include "framework/nondev_ui.h"
#include "framework/ui_fax_address.h"
#include "framework/ui_message.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_printer.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

#include <cstring>

namespace {

constexpr DDMID kDocPropPathItem = 0x176;
constexpr DDMID kAddressPathItem = 0x177;
constexpr DDMID kSampleDestinationCountItem = 0x17C;
constexpr DDMID kSampleItem = 0x17D;
constexpr UINT kQuestion = 5029;
constexpr LONG kSampleCaption = 265;
constexpr size_t kInsertBytes = 40;
constexpr int kQuestionChars = 1024;
constexpr WCHAR kDocumentName[] = u"SamplePrint";

// The longest start of text whose ANSI form fits maxBytes, cut between characters.
std::u16string FitAnsi(std::u16string_view text, size_t maxBytes) {
  size_t bytes = 0, end = 0;
  while (end < text.size()) {
    // A surrogate pair is measured and kept as one unit, so the cut does not fall between its
    // halves. With maxBytes 40 and 39 bytes used, a character of 2 ANSI bytes would give 41, so
    // the loop ends and 39 bytes are kept.
    const size_t length = (text[end] >= 0xD800 && text[end] < 0xDC00 && end + 1 < text.size()) ? 2 : 1;
    const int more = WideCharToMultiByte(CP_ACP, 0, text.data() + end, static_cast<int>(length), nullptr, 0, nullptr,
                                         nullptr);
    if (more <= 0 || bytes + static_cast<size_t>(more) > maxBytes) break;
    bytes += static_cast<size_t>(more);
    end += length;
  }
  return std::u16string(text.substr(0, end));
}

// Reads the item first to learn its stored type and size, then writes the new value under the same
// two. An item that cannot be read is not written.
bool SetWordItem(UiSettingData* copy, DDMID id, DWORD value) {
  DWORD type = 0, size = 0;
  ULONG_PTR current = 0;
  return ddm_GetValue(id, copy->devmode, copy->printerData, &type, &size, &current) == DdmOk &&
         ddm_SetValue(id, copy->devmode, copy->printerData, type, size, &value) == DdmOk;
}

bool SetTextItem(UiSettingData* copy, DDMID id, LPCWSTR text) {
  const auto size = static_cast<DWORD>((std::char_traits<char16_t>::length(text) + 1) * sizeof(WCHAR));
  // For a text item the value passed is the address of the pointer, not the text itself. The size
  // is in bytes and counts the terminating null.
  return ddm_SetValue(id, copy->devmode, copy->printerData, DdmTypeWStr, size, &text) == DdmOk;
}

FaxAddressData DefaultDestination() {
  FaxAddressData d{};
  d.boxNumber = 1;
  d.relayStation = 1;
  return d;
}

// The printer's name and port from the spooler.
bool PrinterAndPort(HANDLE printer, std::u16string* name, std::u16string* port) {
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(MyGetPrinter(printer, 2));
  if (info == nullptr) return false;
  // Both strings are reached through the block from MyGetPrinter, so they are copied before
  // GlobalFree releases it. When either is missing, the outputs keep their former contents.
  const bool ok = info->pPrinterName != nullptr && info->pPortName != nullptr;
  if (ok) {
    *name = info->pPrinterName;
    *port = info->pPortName;
  }
  GlobalFree(info);
  return ok;
}

// One page holding a single space, through a DC of the printer with the sample's devmode.
bool PrintSample(const std::u16string& printer, const UiSettingData& copy) {
  HDC dc = CreateDCW(u"WINSPOOL", printer.c_str(), nullptr, reinterpret_cast<const DEVMODEW*>(copy.devmode));
  if (dc == nullptr) return false;
  DOCINFOW doc{};
  doc.cbSize = sizeof doc;
  doc.lpszDocName = kDocumentName;
  // The job goes to the printer's own port: no output file is named.
  bool ok = StartDocW(dc, &doc) > 0;
  if (ok) {
    ok = StartPage(dc) > 0;
    if (ok) {
      // The page gets one text call, but a space clipped to a single pixel leaves nothing visible
      // on it.
      RECT clip{100, 100, 101, 101};
      ExtTextOutW(dc, 100, 100, ETO_CLIPPED, &clip, u" ", 1, nullptr);
      ok = EndPage(dc) > 0;
    }
    // EndDoc stands first in the expression so that it runs even when the page failed: a started
    // document is ended in either case.
    ok = EndDoc(dc) > 0 && ok;
  }
  DeleteDC(dc);
  return ok;
}

}  // namespace

BOOL MakeSamplePrintFilename(LPWSTR path) { return path != nullptr && drvtmp_CreatePrivateFile(path); }

BOOL MakeAddressInfoFile(HWND page, UiSettingData* copy, FaxAddressData* first, std::u16string* port,
                         std::u16string* printer, LPWSTR addressPath) {
  UiLParamTbl* table = uiTabGetUiLParamTblPtr(page);
  const auto* fax = table == nullptr ? nullptr : static_cast<const UiFaxAdrInfo*>(table->current.faxAddress);
  // The steps that need no file come before the temporary file is created, so returning here
  // leaves nothing to delete. The settings are copied first because the items set below go into
  // that copy.
  if (fax == nullptr || copy == nullptr || first == nullptr || addressPath == nullptr || table->uiData == nullptr ||
      !uiSetDat_MemcpySettingData(copy, &table->current) ||
      !PrinterAndPort(table->uiData->printer, printer, port)) {
    return FALSE;
  }
  // The block carries exactly the one destination it holds: its count is 1, as is item 0x17C.
  UiFaxAdrInfo sample{};
  std::memcpy(sample.title, fax->title, sizeof sample.title);
  std::memcpy(sample.comment, fax->comment, sizeof sample.comment);
  sample.recipients = {fax->recipients.empty() ? DefaultDestination() : fax->recipients.front()};
  if (!MakeSamplePrintFilename(addressPath)) return FALSE;
  const bool ok = uiFaxAdr_SaveAdrInfo(addressPath, &sample) && SetTextItem(copy, kAddressPathItem, addressPath) &&
                  SetWordItem(copy, kSampleDestinationCountItem, 1) && SetWordItem(copy, kSampleItem, 1);
  if (!ok) {
    DeleteFileW(addressPath);
    return FALSE;
  }
  *first = sample.recipients.front();
  return TRUE;
}

BOOL GetPortNameMakePrintStartMessage(const FaxAddressData& destination, LPCWSTR port, std::u16string* text) {
  if (port == nullptr || text == nullptr) return FALSE;
  const std::u16string company(destination.company);
  // Without a CR LF, lineEnd is npos: substr then yields the whole company as the first line and
  // rest stays empty. "A\r\nB\r\nC" gives "A" and "B\r\nC", as the search stops at the first
  // break.
  const size_t lineEnd = company.find(u"\r\n");
  const std::u16string firstLine = FitAnsi(std::u16string_view(company).substr(0, lineEnd), kInsertBytes);
  const std::u16string rest = lineEnd == std::u16string::npos ? std::u16string() : company.substr(lineEnd + 2);
  const std::u16string shownPort = FitAnsi(port, MAX_PATH);
  const std::u16string number = FitAnsi(destination.number, kInsertBytes);
  const std::u16string name = FitAnsi(destination.name, kInsertBytes);
  LPWSTR made = nullptr;
  const BOOL ok = uiMakeMsg(nullptr, &made, kQuestionChars, kQuestion, shownPort.c_str(), number.c_str(), name.c_str(),
                            firstLine.c_str(), rest.c_str());
  // The message block belongs to this function once made, so text takes its own copy before the
  // block is freed.
  if (ok) *text = made;
  if (made != nullptr) GlobalFree(made);
  return ok;
}

int uiSamplePrint(HWND page) {
  UiSettingData copy{};
  if (!uiSetDat_AllocSettingData(&copy)) return 0;
  WCHAR addressPath[MAX_PATH] = {};
  WCHAR docPropPath[MAX_PATH] = {};
  FaxAddressData first{};
  std::u16string port, printer, question;
  int printed = 0;
  // The steps are chained so that a failure or a declined question skips the rest, while control
  // still reaches the cleanup below.
  if (MakeAddressInfoFile(page, &copy, &first, &port, &printer, addressPath) &&
      GetPortNameMakePrintStartMessage(first, port.c_str(), &question) &&
      uiMsgWindow(page, kSampleCaption, nullptr, MB_ICONINFORMATION | MB_OKCANCEL, UI_MSG_NO_STRING, question.c_str()) ==
          IDOK) {
    // The table and its uiData need no test here: MakeAddressInfoFile has already returned FALSE
    // if either was null.
    UiLParamTbl* table = uiTabGetUiLParamTblPtr(page);
    auto* longDevmode = reinterpret_cast<KVTDEVMODE_LONG*>(copy.devmode);
    const bool ready = MakeSamplePrintFilename(docPropPath) && SetTextItem(&copy, kDocPropPathItem, docPropPath) &&
                       uiNonDev_SaveNonDevDat(table->uiData->printer, table->uiData->ddd, docPropPath,
                                              static_cast<const UiFaxAdrInfo*>(copy.faxAddress), &longDevmode->nonDev,
                                              copy.hiddenMark, copy.hiddenMarkLength);
    printed = ready && PrintSample(printer, copy) ? 1 : 0;
  }
  // PrintSample has ended the document by now. If MakeAddressInfoFile failed and deleted its file
  // itself, its path can still be set, and the second delete then merely finds no file.
  if (docPropPath[0] != 0) DeleteFileW(docPropPath);
  if (addressPath[0] != 0) DeleteFileW(addressPath);
  uiSetDat_FreeSettingData(&copy);
  return printed;
}
