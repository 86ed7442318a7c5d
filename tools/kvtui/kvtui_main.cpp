// kvtui: opens a dialog of the resource module headless, plays a script from data/ui/ on it as a user
// would, prints what happens and writes each dialog as PNG.
//
//   kvtui --module build/bin/kvtres.vrm --script data/ui/settings.ui --out out/ui
//   kvtui --module build/bin/kvtres.vrm --picture layout --set 0x127=4 --set 0x10=2 --bpp 16 --png out/layout.png
#include "cli_usage.h"
#include "layout_check.h"
#include "picture_command.h"
#include "session.h"
#include "ui_script.h"

#include "core/devmode/kvtdevmode.h"
#include "platform/gdi/gdi.h"
#include "platform/res/data_module.h"
#include "platform/spool/printer_interface_client.h"
#include "sandbox_printer.h"
#include "platform/res/resource.h"
#include "platform/spool/spooler.h"
#include "platform/user/dialog.h"
#include "platform/user/propsheet.h"
#include "platform/user/test_driver.h"
#include "platform/win/codepage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

struct Options {
  std::string module;
  std::string script;
  std::string outDir = ".";
  std::string printer;  // with --printer: a sandbox printer's sheet instead of a bare template
  std::string sheet = "document";
  std::string ddd;             // with --ddd: a compiled model's main file instead of the colour model
  bool administrator = false;  // --rights admin: the sheet opened with full access to the printer
  std::string variant = "printer";  // with --printer: the printer variant (kvtprnui) or the fax variant (kvtfaxui)
  UINT codePage = 0;                // with --codepage: the ANSI code page the session runs in (1252 or 932)
  int pixelsPerInch = 96;           // --ppi: the screen's pixels per inch (96 or 120)
  kvt::ui::PictureOptions picture;
};

constexpr const char* kUsage =
    "usage: kvtui --module <kvtres.vrm> --script <file.ui> [--out <folder>] [--ppi 96|120]\n"
    "       kvtui --printer <name> [--sheet document|device] [--variant printer|fax] [--codepage 1252|932]\n"
    "             [--model colour|mono] [--ddd <model.DDD>] [--rights user|admin] --script <file.ui> [--out <folder>]\n"
    "             [--ppi 96|120]\n"
    "       kvtui --module <kvtres.vrm> --picture layout|graphics|mixsize|hardware|logo|colour|stamp\n"
    "             [--model colour|mono] [--devmode <file>] [--set <item>=<value>]... [--bpp 8|16|24|32] --png <file>\n";

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (arg == "--module") {
      options->module = value;
    } else if (arg == "--script") {
      options->script = value;
    } else if (arg == "--out") {
      options->outDir = value;
    } else if (arg == "--printer") {
      options->printer = value;
    } else if (arg == "--sheet") {
      options->sheet = value;
    } else if (arg == "--ddd") {
      options->ddd = value;
    } else if (arg == "--rights") {
      if (value != "user" && value != "admin") return false;
      options->administrator = value == "admin";
    } else if (arg == "--variant") {
      if (value != "printer" && value != "fax") return false;
      options->variant = value;
    } else if (arg == "--codepage") {
      options->codePage = static_cast<UINT>(std::atoi(value.c_str()));
      if (options->codePage != 1252 && options->codePage != 932) return false;
    } else if (arg == "--ppi") {
      options->pixelsPerInch = std::atoi(value.c_str());
      if (options->pixelsPerInch != 96 && options->pixelsPerInch != 120) return false;
    } else if (arg == "--picture") {
      options->picture.picture = value;
    } else if (arg == "--model") {
      options->picture.model = value;
    } else if (arg == "--devmode") {
      options->picture.devmode = value;
    } else if (arg == "--set") {
      if (!kvt::ui::AddItemSetting(value, options->picture)) return false;
    } else if (arg == "--bpp") {
      options->picture.bitsPerPixel = std::atoi(value.c_str());
    } else if (arg == "--png") {
      options->picture.png = value;
    } else {
      return false;
    }
  }
  if (!options->picture.picture.empty()) return !options->module.empty() && !options->picture.png.empty();
  return !options->script.empty() && (!options->module.empty() || !options->printer.empty());
}

// A sandbox printer's document sheet (DocumentPropertiesW with DM_PROMPT, as an application opens
// it) or device sheet (PrinterProperties) of kvtprnui, the script played on the sheet's window. The
// script's "open" line names no template here: the sheet opens on its first page.
int OpenPrinterSheet(const Options& options, const kvt::ui::Script& script, const std::string& prefix) {
  kvt::print::SandboxPrinterOptions setup;
  setup.printerName = std::u16string(options.printer.begin(), options.printer.end());
  if (options.picture.model == "mono") setup.dataFile = u"PM2200.DDD";
  if (!options.ddd.empty()) {
    const std::filesystem::path model(options.ddd);
    const std::string file = model.filename().string();
    setup.modelFolder = model.parent_path().string();
    setup.dataFile = std::u16string(file.begin(), file.end());
  }
  if (options.variant == "fax") setup.configModule = u"kvtfaxui.dll";
  kvt::print::SandboxPrinter printer;
  std::string error;
  if (!kvt::print::InstallSandboxPrinter(setup, &printer, &error)) {
    std::fprintf(stderr, "kvtui: %s\n", error.c_str());
    return 1;
  }
  if (options.codePage != 0) kvt::test::SetAnsiCodePage(options.codePage);
  const bool device = options.sheet == "device";
  kvt::ui::SessionOptions session{options.outDir, prefix};
  bool played = true;
  kvt::test::QueueDialogScript([&](HWND sheet) { played = kvt::ui::PlaySteps(sheet, script, session); });
  std::printf("%s sheet of \"%s\" opens\n", device ? "device" : "document", options.printer.c_str());
  LONG result = 0;
  if (device) {
    // A user may change the printer's settings only with full access to it.
    PRINTER_DEFAULTSW full{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE administered = nullptr;
    if (options.administrator && !OpenPrinterW(setup.printerName.data(), &administered, &full)) {
      std::fprintf(stderr, "kvtui: cannot open the printer with full access\n");
      kvt::print::CloseSandboxPrinter(&printer);
      return 1;
    }
    result = PrinterProperties(nullptr, administered != nullptr ? administered : printer.handle);
    if (administered != nullptr) ClosePrinter(administered);
  } else {
    std::vector<BYTE> output(kDevmodeLongSize);
    result = DocumentPropertiesW(nullptr, printer.handle, setup.printerName.data(),
                                 reinterpret_cast<DEVMODEW*>(output.data()), nullptr, DM_PROMPT | DM_COPY);
  }
  std::printf("sheet ended with %ld\n", static_cast<long>(result));
  kvt::print::CloseSandboxPrinter(&printer);
  return played && result >= 0 && !kvt::ui::LayoutFaultsFound() ? 0 : 1;
}

int OpenTemplate(const Options& options, const kvt::ui::Script& script, const std::string& prefix) {
  HMODULE module = kvt::res::LoadDataModule(options.module);
  if (module == nullptr) {
    std::fprintf(stderr, "kvtui: %s is not a resource module\n", options.module.c_str());
    return 1;
  }
  if (FindResourceW(module, MAKEINTRESOURCEW(script.templateId), RT_DIALOG) == nullptr) {
    std::fprintf(stderr, "kvtui: %s has no dialog template %d\n", options.module.c_str(), script.templateId);
    kvt::res::FreeDataModule(module);
    return 1;
  }
  kvt::ui::SessionOptions session{options.outDir, prefix};
  bool played = true;
  kvt::test::QueueDialogScript([&](HWND window) { played = kvt::ui::PlaySteps(window, script, session); });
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
  kvt::ui::PrintRecorded();
  std::printf("dialog %d ended with %ld\n", script.templateId, static_cast<long>(result));
  kvt::res::FreeDataModule(module);
  return played && result != -1 && !kvt::ui::LayoutFaultsFound() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (kvt::cli::AsksForHelp(argc, argv)) return kvt::cli::Usage(kUsage, true);
  Options options;
  if (!ParseOptions(argc, argv, &options)) return kvt::cli::Usage(kUsage);
  if (!options.picture.picture.empty()) {
    options.picture.module = options.module;
    return kvt::ui::RenderPicture(options.picture);
  }
  std::ifstream file(options.script);
  if (!file) {
    std::fprintf(stderr, "kvtui: cannot read %s\n", options.script.c_str());
    return 1;
  }
  std::stringstream source;
  source << file.rdbuf();
  std::string error;
  const auto script = kvt::ui::ParseScript(source.str(), &error);
  if (!script) {
    std::fprintf(stderr, "kvtui: %s: %s\n", options.script.c_str(), error.c_str());
    return 2;
  }
  std::error_code made;
  std::filesystem::create_directories(options.outDir, made);
  if (made) {
    std::fprintf(stderr, "kvtui: cannot make %s: %s\n", options.outDir.c_str(), made.message().c_str());
    return 1;
  }
  const std::string prefix = std::filesystem::path(options.script).stem().string() + "-";
  kvt::test::SetScreen(32, options.pixelsPerInch);
  if (!options.printer.empty()) return OpenPrinterSheet(options, *script, prefix);
  return OpenTemplate(options, *script, prefix);
}
