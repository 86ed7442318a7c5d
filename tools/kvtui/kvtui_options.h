// kvtui's command line: the three ways it runs (a script on a template of the resource module, a
// script on a printer's sheet, a preview picture) and their options, in any order, each as
// "--opt value" or "--opt=value".
#pragma once

#include "command_line.h"
#include "picture_command.h"

#include <optional>
#include <string>

namespace kvt::ui {

// How a printer's sheet opens: an application's document properties, the printing defaults of the
// printers folder, the device sheet of the printers folder, or the fax send sheet a document start
// opens.
enum class SheetMode { kApplication, kDefaults, kDevice, kSend };

struct Options {
  std::string module;
  std::string script;
  std::string outDir = ".";
  std::string printer;  // a sandbox printer's sheet instead of a bare template
  SheetMode mode = SheetMode::kApplication;
  std::string ddd;             // a compiled model's main file instead of the colour model
  bool administrator = false;  // the sheet opens with the right to change the printer's settings
  bool faxVariant = false;     // kvtfaxui instead of kvtprnui
  unsigned codePage = 0;       // the ANSI code page the session runs in (1252 or 932), 0 for the default
  std::string language;        // the user interface's language folder of the resource module ("ja"), empty for English
  std::string devmode;         // the application's devmode file
  bool dumpSettings = false;   // print the settings the sheet returns and stores
  std::string saveDevmode;     // where the devmode the sheet returns is written
  int pixelsPerInch = 96;      // the screen's pixels per inch (96 or 120)
  PictureOptions picture;
};

extern const kvt::cli::ToolSpec kTool;

// The options of a command line kvt::cli read, or nullopt after a wrong one (what is wrong and the
// usage on standard error; the answer is kvt::cli::kExitUsage in *exitCode).
std::optional<Options> ReadOptions(const kvt::cli::CommandLine& line, int* exitCode);

}  // namespace kvt::ui
