/*
 * Opens one of a sandbox printer's four kinds of sheet, plays a script on it and returns the
 * caller's answer with the data the sheet handed back. PlayPrinterSheet queues the opening answers
 * and the script first, because the call that shows the sheet returns only when the sheet has
 * closed. SheetOpener then picks the route by mode: DocumentPropertiesW, the driver's sheet
 * function inside a folder sheet, or a document start on a printer DC. The queued script runs
 * inside that call and reports through the shared ScriptPlayer.
 */
#include "printer_sheet.h"

#include "core/devmode/kvtdevmode.h"
#include "platform/gdi/gdi_printer.h"
#include "platform/spool/printer_interface_client.h"
#include "platform/spool/spooler.h"
#include "platform/user/compstui.h"
#include "platform/user/test_driver.h"
#include "platform/win/module.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace kvt::ui {
namespace {

// The document's address block as the fax variant's document start hands it to the graphics driver,
// and the job's long devmode, which it hands over after the send sheet.
constexpr int kFaxAddressEscape = 0x5024;
constexpr int kSetDevmodeEscape = 0x5005;

// The printers folder's own sheet: it adds the driver's sheet function and shows Apply.
struct FolderSheet {
  PFNPROPSHEETUI driver = nullptr;
  // Address of the driver's property header, a local of the caller that must stay alive until the
  // sheet has closed.
  LPARAM driverParam = 0;
  std::u16string title;
};

LONG CALLBACK FolderSheetProc(PROPSHEETUI_INFO* info, LPARAM lParam) {
  const auto* sheet = reinterpret_cast<const FolderSheet*>(info->lParamInit);
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
      // The add returns a handle, or zero when the driver's pages could not be added; -1 then
      // reports that initialisation failed.
      return info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PFNPROPSHEETUIW, reinterpret_cast<LPARAM>(sheet->driver),
                                   sheet->driverParam) != 0
                 ? 1
                 : -1;
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
      auto* header = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(lParam);
      header->Flags = PSUIHDRF_PROPTITLE;
      // The title is lent, not copied here: it points into the FolderSheet that RunFolderSheet
      // keeps on its stack while the sheet is up.
      header->pTitle = const_cast<LPWSTR>(sheet->title.c_str());
      header->IconID = IDI_CPSUI_PRINTER;
      return 1;
    }
    case PROPSHEETUI_REASON_SET_RESULT:
      // Passes the driver sheet's result up a level; without this, RunFolderSheet would not learn
      // whether OK or Cancel closed it.
      info->Result = static_cast<ULONG_PTR>(reinterpret_cast<const SETRESULT_INFO*>(lParam)->Result);
      return 1;
    default: return 1;
  }
}

// Serves a single Open: a second one could overwrite the handle or module that the destructor
// releases. The module has to stay loaded while the sheet runs, as the sheet's code lives in it.
class SheetOpener {
 public:
  SheetOpener(const Options& options, const kvt::print::SandboxPrinter& printer) : options_(options), name_(printer.name), handle_(printer.handle) {}
  ~SheetOpener() {
    // Only the handle opened here is closed; handle_ came with the SandboxPrinter and is left
    // alone.
    if (administered_ != nullptr) ClosePrinter(administered_);
    if (module_ != nullptr) FreeLibrary(module_);
  }

  SheetOutcome Open(const std::vector<BYTE>& devmode, ScriptPlayer* player) {
    SheetOutcome outcome;
    if (options_.administrator) {
      PRINTER_DEFAULTSW full{nullptr, nullptr, PRINTER_ALL_ACCESS};
      // On failure the outcome keeps its initial result of -1 and no sheet is opened.
      if (!OpenPrinterW(name_.data(), &administered_, &full)) {
        player->Fail(0, "the printer does not open with full access");
        return outcome;
      }
    }
    switch (options_.mode) {
      case SheetMode::kApplication: return Application(devmode);
      case SheetMode::kDefaults: return PrintingDefaults(player);
      case SheetMode::kDevice: return DeviceSheet(player);
      case SheetMode::kSend: return SendSheet(devmode);
    }
    return outcome;
  }

 private:
  HANDLE Handle() const { return administered_ != nullptr ? administered_ : handle_; }

  SheetOutcome Application(const std::vector<BYTE>& devmode) {
    SheetOutcome outcome;
    outcome.devmode.assign(kDevmodeLongSize, 0);
    // DocumentPropertiesW takes a pointer to non-const data, so it gets a copy and the caller's
    // devmode stays as it was.
    std::vector<BYTE> input = devmode;
    // DM_MODIFY tells the driver to read the input devmode, so it is set only when there is one:
    // the mode is 4 | 2 = 6 without input and 14 with it.
    const DWORD mode = DM_PROMPT | DM_COPY | (input.empty() ? 0 : DM_MODIFY);
    outcome.result = DocumentPropertiesW(nullptr, Handle(), name_.data(), reinterpret_cast<DEVMODEW*>(outcome.devmode.data()),
                                         input.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(input.data()), mode);
    outcome.devmode.resize(kDevmodeShortSize);
    // Only IDOK (1) leaves a devmode to return; Cancel gives 2 and an error a negative number, and
    // both return it empty.
    if (outcome.result != 1) outcome.devmode.clear();
    return outcome;
  }

  // The configuration module's sheet function, loaded from the driver directory as the folder does.
  PFNPROPSHEETUI SheetFunction(const char* name, ScriptPlayer* player) {
    const std::u16string file = kvt::DriverDirectory() + (options_.faxVariant ? u"\\kvtfaxui.dll" : u"\\kvtprnui.dll");
    module_ = LoadLibraryW(file.c_str());
    // The null test comes first because GetProcAddress with a null module would search the running
    // program instead of the driver.
    auto function = module_ == nullptr ? nullptr : kvt::ProcAs<PFNPROPSHEETUI>(GetProcAddress(module_, name));
    if (function == nullptr) player->Fail(0, std::string("the configuration module has no ") + name);
    return function;
  }

  LONG RunFolderSheet(PFNPROPSHEETUI driver, LPARAM header) {
    FolderSheet sheet{driver, header, name_ + u" Properties"};
    DWORD result = 0;
    const LONG shown = CommonPropertySheetUIW(nullptr, &FolderSheetProc, reinterpret_cast<LPARAM>(&sheet), &result);
    // A negative value is the sheet call's own error, and result then says nothing. Otherwise
    // result holds what FolderSheetProc stored: CPSUI_OK is 1, CPSUI_CANCEL is 0.
    return shown < 0 ? shown : static_cast<LONG>(result);
  }

  SheetOutcome PrintingDefaults(ScriptPlayer* player) {
    SheetOutcome outcome;
    PFNPROPSHEETUI driver = SheetFunction("DrvDocumentPropertySheets", player);
    if (driver == nullptr) return outcome;
    outcome.devmode.assign(kDevmodeLongSize, 0);
    DOCUMENTPROPERTYHEADER header{};
    header.cbSize = sizeof header;
    header.hPrinter = Handle();
    header.pszPrinterName = name_.data();
    // The driver writes straight into the vector's storage, so the vector must not be resized
    // until RunFolderSheet has returned.
    header.pdmOut = reinterpret_cast<DEVMODEW*>(outcome.devmode.data());
    header.fMode = DM_COPY | DM_USER_DEFAULT | (options_.administrator ? 0 : DM_NOPERMISSION);
    outcome.result = RunFolderSheet(driver, reinterpret_cast<LPARAM>(&header));
    outcome.devmode.resize(kDevmodeShortSize);
    if (outcome.result != 1) outcome.devmode.clear();
    return outcome;
  }

  SheetOutcome DeviceSheet(ScriptPlayer* player) {
    SheetOutcome outcome;
    PFNPROPSHEETUI driver = SheetFunction("DrvDevicePropertySheets", player);
    if (driver == nullptr) return outcome;
    DEVICEPROPERTYHEADER header{};
    header.cbSize = sizeof header;
    header.Flags = options_.administrator ? 0 : DPS_NOPERMISSION;
    header.hPrinter = Handle();
    header.pszPrinterName = name_.data();
    outcome.result = RunFolderSheet(driver, reinterpret_cast<LPARAM>(&header));
    return outcome;
  }

  // An application's printer DC starts a document: the fax variant's document start opens the send
  // sheet, and on OK hands the destinations to the graphics driver. The document is then abandoned.
  SheetOutcome SendSheet(const std::vector<BYTE>& devmode) {
    SheetOutcome outcome;
    // The observer holds a reference to the local outcome, so it has to be removed before this
    // method returns.
    kvt::test::SetPrinterDcObserver([&outcome](HDC, const kvt::test::PrinterDcCall& call) {
      if (call.kind != kvt::test::PrinterDcCall::Escape || call.input == nullptr) return;
      const auto* bytes = static_cast<const BYTE*>(call.input);
      if (call.code == kFaxAddressEscape) outcome.faxDestinations.assign(bytes, bytes + call.inputSize);
      if (call.code == kSetDevmodeEscape && call.inputSize == kDevmodeLongSize) outcome.devmode.assign(bytes, bytes + call.inputSize);
    });
    HDC dc = CreateDCW(nullptr, name_.c_str(), nullptr, devmode.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(devmode.data()));
    if (dc != nullptr) {
      const DOCINFOW doc{sizeof(DOCINFOW), u"kvtui", nullptr, nullptr, 0};
      // StartDocW gives a job number above zero on success. The result is thus 1 for a started
      // document, 0 for a refused one, and stays -1 when no DC could be made.
      outcome.result = StartDocW(dc, &doc) > 0 ? 1 : 0;
      if (outcome.result == 1) AbortDoc(dc);
      // The escape may have delivered a devmode before the start failed, so it is dropped here.
      if (outcome.result != 1) outcome.devmode.clear();
      DeleteDC(dc);
    }
    kvt::test::SetPrinterDcObserver(nullptr);
    return outcome;
  }

  const Options& options_;
  // A copy of its own, since the printer calls want a writable name and the SandboxPrinter is
  // const.
  std::u16string name_;
  HANDLE handle_;
  HANDLE administered_ = nullptr;
  HMODULE module_ = nullptr;
};

const char* SheetName(SheetMode mode) {
  switch (mode) {
    case SheetMode::kApplication: return "document sheet";
    case SheetMode::kDefaults: return "printing defaults";
    case SheetMode::kDevice: return "device sheet";
    case SheetMode::kSend: return "fax send sheet";
  }
  return "sheet";
}

}  // namespace

SheetOutcome PlayPrinterSheet(const Options& options, const kvt::print::SandboxPrinter& printer,
                              const std::vector<BYTE>& devmode, const Script& script, ScriptPlayer* player) {
  // Shared with the queued callback, which can outlive this call if no window ever takes it.
  auto opened = std::make_shared<bool>(false);
  player->QueueOpeningAnswers(script.steps);
  kvt::test::QueueDialogScript([player, opened, &script](HWND sheet) {
    *opened = true;
    // The script's "open" line names the page the sheet shows first.
    HWND page = kvt::test::CurrentPage(sheet);
    try {
      // A wrong page is turned into the same exception that a failed lookup raises, so both end in
      // one message; the text of the exception is not used.
      if (page != kvt::test::FindDialog(script.templateId)) throw kvt::test::DriverError("");
    } catch (const kvt::test::DriverError&) {
      player->Fail(0, "the sheet does not open on a page of template " + std::to_string(script.templateId));
      return;
    }
    player->Play(sheet, script.steps);
  });
  std::printf("%s of \"%s\" opens\n", SheetName(options.mode), options.printer.c_str());
  SheetOpener opener(options, printer);
  SheetOutcome outcome = opener.Open(devmode, player);
  std::printf("%s ended with %ld\n", options.mode == SheetMode::kSend ? "document start" : "sheet", static_cast<long>(outcome.result));
  // Read after Open has returned, when the callback has either run or missed its chance.
  if (!*opened) player->Fail(0, std::string("the ") + SheetName(options.mode) + " did not open");
  return outcome;
}

}  // namespace kvt::ui
