// kvtui: plays a script of data/ui/ on a dialog template of the resource module or on a sandbox
// printer's sheet, as a user would: prints what happens and writes each dialog as PNG; or draws one
// preview picture for a model's settings. docs/ui-scripts.md describes the scripts.
//
//   kvtui --module build/bin/kvtres.vrm --script data/ui/settings.ui --out out/ui
//   kvtui --printer "Ormix MF C4500" --mode defaults --rights admin --script data/ui/document_sheet.ui
//   kvtui --module build/bin/kvtres.vrm --picture layout --set 0x127=4 --set 0x108=4 --set 0x10=2 --bpp 16 --png out/layout.png
#include "driver_core.h"
#include "kvtui_options.h"
#include "layout_check.h"
#include "model_overlay.h"
#include "picture_command.h"
#include "printer_sheet.h"
#include "session.h"
#include "settings_dump.h"
#include "sheet_setup.h"
#include "ui_script.h"

#include "core/devmode/kvtdevmode.h"
#include "core/store/printer_data_access.h"
#include "core/zolt/fax_records.h"
#include "platform/gdi/gdi.h"
#include "platform/res/data_module.h"
#include "platform/res/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/propsheet.h"
#include "platform/user/test_driver.h"
#include "control_report.h"
#include "platform/win/codepage.h"
#include "platform/win/path_map.h"
#include "platform/win/test_hooks.h"
#include "printer_hold.h"
#include "sandbox_printer.h"
#include "sandbox_root.h"
#include "signal_end.h"
#include "tool_files.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using kvt::ui::Options;

using kvt::cli::kExitFailure;
using kvt::cli::kExitOk;
using kvt::cli::kExitUsage;

int Failure(const std::string& what) { return kvt::cli::Failure(kvt::ui::kTool, what); }

// The application's devmode file: a public part at least, at most the long form.
bool ReadDevmodeFile(const std::string& path, std::vector<BYTE>* devmode, std::string* error) {
  std::string bytes;
  if (!kvt::cli::ReadInput(path, {"a devmode", kDevmodeLongSize}, &bytes, error)) return false;
  devmode->assign(bytes.begin(), bytes.end());
  if (devmode->size() < sizeof(DEVMODEW) || devmode->size() > kDevmodeLongSize) {
    *error = path + ": holds " + std::to_string(devmode->size()) + " bytes; a devmode has 220 to 5348";
    return false;
  }
  return true;
}

// The destinations of a fax address block.
std::vector<FaxAddressData> FaxDestinations(const std::vector<BYTE>& block) {
  std::vector<FaxAddressData> destinations;
  for (size_t at = kFaxAddressHeaderSize; at + kFaxAddressDataSize <= block.size(); at += kFaxAddressDataSize) {
    FaxAddressData data{};
    std::memcpy(&data, block.data() + at, sizeof data);
    destinations.push_back(data);
  }
  return destinations;
}

// What --dump-settings prints after the sheet: the devmode it returned (the send sheet's long one
// whole) with the non-device data saved beside it, or the destinations a document start handed
// over, and the printer data.
void DumpSettings(const Options& options, const kvt::ui::DriverCore& core, const kvt::print::SandboxPrinter& printer,
                  const kvt::ui::SheetOutcome& outcome) {
  std::vector<BYTE> printerData(kPrinterDataSize, 0);
  pd_GetPrinterData(printer.handle, printerData.data(), core.ddd());
  if (!outcome.devmode.empty()) kvt::ui::PrintDevmodeItems(core, printer.handle, outcome.devmode, printerData);
  if (options.mode == kvt::ui::SheetMode::kSend) {
    if (outcome.result == 1) kvt::ui::PrintFaxDestinations("fax destinations", FaxDestinations(outcome.faxDestinations));
  } else if (!outcome.devmode.empty()) {
    kvt::ui::PrintNonDeviceData(core, printer.handle, outcome.devmode, printerData);
  }
  kvt::ui::PrintFaxSendList(printer.handle);
  kvt::ui::PrintFontSubstitution(printer.handle);
  kvt::ui::PrintPrinterDataItems(core, printer.handle, printer.devmode, printerData);
}

// The devmode the sheet returned, written whole for an application to print with; false (told) when
// the sheet returned none (it was cancelled) or the file cannot be written.
bool SaveDevmode(const std::string& path, const std::vector<BYTE>& devmode) {
  if (devmode.empty()) {
    Failure(kvt::cli::FileLabel(path, true) + ": not written: the sheet returned no devmode");
    return false;
  }
  std::string error;
  if (kvt::cli::WriteOutput(path, {reinterpret_cast<const char*>(devmode.data()), devmode.size()}, &error)) return true;
  Failure(error);
  return false;
}

// The model of the script's model lines, built into the sandbox, in place of the sample model; false
// (reported) when it cannot be built.
bool UseOverlaidModel(const Options& options, const kvt::ui::Script& script, kvt::print::SandboxPrinterOptions* setup,
                      kvt::ui::ScriptPlayer* player) {
  const std::string base = options.picture.model == "mono" ? "ormix_p_m2200.yaml" : "ormix_mf_c4500.yaml";
  kvt::ui::OverlaidModel model;
  int line = 0;
  std::string why;
  const std::string scriptFolder = std::filesystem::path(options.script).parent_path().string();
  if (kvt::ui::BuildOverlaidModel(script.setup, (kvt::print::ProgramFolder() / "models" / base).string(), scriptFolder,
                                  kvt::HostPath(u"C:\\kvtui\\model"), &model, &line, &why)) {
    if (!options.ddd.empty()) {
      player->Fail(line, "model lines change a sample model's source: they do not go with --ddd");
      return false;
    }
    setup->modelFolder = model.folder;
    setup->dataFile = model.dataFile;
    return true;
  }
  if (line != 0) player->Fail(line, why);
  return line == 0;
}

int PlayOnPrinter(const Options& options, const kvt::ui::Script& script, kvt::ui::ScriptPlayer* player) {
  kvt::print::SandboxPrinterOptions setup;
  setup.printerName = kvt::win::FromUtf8(options.printer);
  if (options.picture.model == "mono") setup.dataFile = u"PM2200.DDD";
  if (!options.ddd.empty()) {
    const std::filesystem::path model = std::filesystem::absolute(options.ddd);
    setup.modelFolder = model.parent_path().string();
    setup.dataFile = kvt::win::FromUtf8(model.filename().string());
  }
  if (options.faxVariant) setup.configModule = u"kvtfaxui.dll";
  setup.language = options.language;
  std::vector<BYTE> devmode;
  std::string error;
  if (!UseOverlaidModel(options, script, &setup, player)) return kExitFailure;
  if (!options.devmode.empty() && !ReadDevmodeFile(options.devmode, &devmode, &error)) return Failure(error);
  // The session sets the printer up as its set-up lines and the sheet's Apply say: it holds the
  // printer alone, as a job that sets it up otherwise does, from its installation to its end.
  kvt::print::PrinterHold hold;
  hold.Own();
  kvt::print::SandboxPrinter printer;
  if (!kvt::print::InstallSandboxPrinter(setup, &printer, &error)) return Failure(error);
  auto core = std::make_unique<kvt::ui::DriverCore>();
  bool ready = core->Start(printer.handle, &error);
  if (!ready) {
    Failure(error);
  } else {
    // The set-up writes the stores' texts as the session reads them: in its code page.
    if (options.codePage != 0) kvt::test::SetAnsiCodePage(options.codePage);
    ready = kvt::ui::ApplySetup(script.setup, &printer, *core, options.mode, &devmode, player);
  }
  if (ready) {
    const std::optional<kvt::test::WriteFailure> before = kvt::test::LastWriteFailure();
    const kvt::ui::SheetOutcome outcome = kvt::ui::PlayPrinterSheet(options, printer, devmode, script, player);
    player->Finish();
    // A write of the driver's that failed (a full disk) lost what the sheet stored: said, not taken
    // for a Cancel.
    if (const auto failure = kvt::test::LastWriteFailure(); failure && (!before || failure->ordinal != before->ordinal)) {
      Failure("the sheet's settings were not all stored: " + failure->hostPath + ": cannot be written (" +
              std::strerror(failure->reason) + ")");
      ready = false;
    }
    if (options.dumpSettings) DumpSettings(options, *core, printer, outcome);
    if (!options.saveDevmode.empty() && !SaveDevmode(options.saveDevmode, outcome.devmode)) ready = false;
  }
  core.reset();  // before the printer closes
  kvt::print::CloseSandboxPrinter(&printer);
  return ready && !player->failed() && !kvt::ui::LayoutFaultsFound() ? kExitOk : kExitFailure;
}

int PlayOnTemplate(const Options& options, const kvt::ui::Script& script, kvt::ui::ScriptPlayer* player) {
  if (!script.setup.empty()) {
    std::fprintf(stderr, "kvtui: %s: line %d: set-up lines prepare a printer: they need --printer\n", options.script.c_str(),
                 script.setup.front().line);
    return kExitUsage;
  }
  if (const std::string why = kvt::cli::UnreadableReason(options.module); !why.empty()) {
    return Failure(options.module + ": " + why);
  }
  HMODULE module = kvt::res::LoadDataModule(options.module);
  if (module == nullptr) return Failure(options.module + ": not a resource module (a PE file with resources)");
  if (FindResourceW(module, MAKEINTRESOURCEW(script.templateId), RT_DIALOG) == nullptr) {
    kvt::res::FreeDataModule(module);
    return Failure(options.module + ": no dialog template " + std::to_string(script.templateId));
  }
  player->QueueOpeningAnswers(script.steps);
  kvt::test::QueueDialogScript([&](HWND window) { player->Play(window, script.steps); });
  std::printf("dialog %d opens\n", script.templateId);
  INT_PTR result = DialogBoxParamW(module, MAKEINTRESOURCEW(script.templateId), nullptr, &kvt::ui::RecordingProc, 0);
  if (result == -1) {
    // A property-page template is a child window: it opens as the one page of a sheet.
    std::printf("dialog %d is a page: it opens in a sheet\n", script.templateId);
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof(page);
    page.hInstance = module;
    page.pszTemplate = MAKEINTRESOURCEW(script.templateId);
    page.pfnDlgProc = &kvt::ui::RecordingProc;
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof(header);
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW;
    header.hInstance = module;
    header.pszCaption = u"Page";
    header.nPages = 1;
    header.ppsp = &page;
    result = PropertySheetW(&header);
  }
  player->Finish();
  std::printf("dialog %d ended with %ld\n", script.templateId, static_cast<long>(result));
  kvt::res::FreeDataModule(module);
  if (result == -1) player->Fail(0, "dialog " + std::to_string(script.templateId) + " did not open");
  return player->failed() || kvt::ui::LayoutFaultsFound() ? kExitFailure : kExitOk;
}

// Makes the folder for the pictures with the folders above it that are missing; the first of those
// it made is removed should a signal end the run. False with *error set.
bool MakeOutFolder(const std::string& folder, kvt::cli::Cleanup* removal, std::string* error) {
  std::error_code ignored;
  std::filesystem::path first = std::filesystem::absolute(folder, ignored);
  for (std::filesystem::path above = first.parent_path(); !above.empty() && above != above.parent_path() &&
                                                          !std::filesystem::exists(above, ignored);
       above = above.parent_path()) {
    first = above;
  }
  const bool madeHere = !std::filesystem::exists(first, ignored);
  kvt::cli::CleanupPause pause;  // a signal waits until the folder made is named for its clean-up
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  if (made) {
    *error = folder + ": cannot be made (" + made.message() + ")";
    return false;
  }
  if (madeHere) *removal = kvt::cli::Cleanup::RemovePath(first.string());
  return true;
}

// Reads the script before the sandbox is prepared, so that a wrong one is told first.
int Run(const kvt::cli::CommandLine& line) {
  int exitCode = kExitOk;
  std::optional<Options> options = kvt::ui::ReadOptions(line, &exitCode);
  if (!options) return exitCode;
  const std::vector<kvt::cli::InputFile> inputs{{"the ui script", options->script},
                                                {"the resource module", options->module},
                                                {"the devmode", options->devmode},
                                                {"the devmode", options->picture.devmode},
                                                {"the model", options->ddd}};
  if (const std::string over = kvt::cli::OutputOverInput({options->saveDevmode, options->picture.png, options->outDir}, inputs);
      !over.empty()) {
    return kvt::cli::UsageError(kvt::ui::kTool, over);
  }
  std::string error;
  // Data on standard output stands alone there: what the session prints goes to standard error.
  if ((options->saveDevmode == "-" || options->picture.png == "-") && !kvt::cli::KeepStandardOutputForData(&error)) {
    return Failure(error);
  }
  kvt::cli::SandboxRoot sandbox;
  if (!options->picture.picture.empty()) {
    if (!sandbox.Prepare(&error)) return Failure(error);
    options->picture.module = options->module;
    return kvt::ui::RenderPicture(options->picture);
  }
  std::string source;
  if (!kvt::cli::ReadInput(options->script, {"a ui script", kvt::cli::kLargestTextSource}, &source, &error)) return Failure(error);
  const auto script = kvt::ui::ParseScript(source, &error);
  if (!script) {
    std::fprintf(stderr, "kvtui: %s\n", kvt::cli::Printable(options->script + ": " + error).c_str());
    return kExitUsage;
  }
  kvt::cli::Cleanup outFolderRemoval;
  if (!MakeOutFolder(options->outDir, &outFolderRemoval, &error)) return Failure(error);
  if (!sandbox.Prepare(&error)) return Failure(error);
  const std::string prefix = std::filesystem::path(options->script).stem().string() + "-";
  // A template played alone shows no settings; a printer's sheet shows the driver's.
  const kvt::ui::Shows shows = options->printer.empty() ? kvt::ui::Shows::kTemplateOnly : kvt::ui::Shows::kSettings;
  kvt::ui::ScriptPlayer player({options->outDir, prefix, options->script, shows, inputs});
  kvt::test::SetScreen(32, options->pixelsPerInch);
  const int result =
      options->printer.empty() ? PlayOnTemplate(*options, *script, &player) : PlayOnPrinter(*options, *script, &player);
  // What the session printed goes out while its pictures and the out folder it made are still named
  // for the clean-up: a reader that went away ends the run as SIGPIPE does, and they go with it.
  if (!kvt::cli::FlushStandardOutput(&error)) return Failure(error);
  return result;
}

}  // namespace

int main(int argc, char** argv) { return kvt::cli::ToolMain(argc, argv, kvt::ui::kTool, Run); }
