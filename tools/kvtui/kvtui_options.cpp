#include "kvtui_options.h"

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace kvt::ui {

const char* const kUsage =
    "usage: kvtui --module <kvtres.vrm> --script <file.ui> [--out <folder>]\n"
    "       kvtui --printer <name> --script <file.ui> [--out <folder>] [--mode app|defaults|device|send]\n"
    "             [--variant printer|fax] [--rights user|admin] [--devmode <file>] [--dump-settings]\n"
    "             [--model colour|mono] [--ddd <model.DDD>] [--codepage 1252|932]\n"
    "       kvtui --module <kvtres.vrm> --picture layout|graphics|mixsize|hardware|logo|colour|stamp\n"
    "             [--model colour|mono] [--devmode <file>] [--set <item>=<value>]... [--bpp 8|16|24|32] --png <file>\n"
    "\n"
    "Plays a script of data/ui/ (docs/ui-scripts.md) on a dialog template of the resource module or on a\n"
    "sandbox printer's sheet, as a user would: prints what happens and writes a PNG picture of each\n"
    "dialog into the out folder; or draws one preview picture for a model's settings.\n"
    "  --mode app        the document sheet as an application opens it (the default; --sheet document)\n"
    "  --mode defaults   the printing defaults of the printers folder (with Apply)\n"
    "  --mode device     the device sheet of the printers folder (with Apply; --sheet device)\n"
    "  --mode send       the fax send sheet a document start opens (--variant fax)\n"
    "  --rights admin    the user may change the printer's settings (default: user, who may not)\n"
    "  --devmode <file>  the devmode the application hands over (app mode) or the picture is drawn for\n"
    "  --dump-settings   print the devmode the sheet returns and the printer data it stored, item by item\n"
    "Options take their value as \"--opt value\" or \"--opt=value\", in any order.\n"
    "Exit status: 0 the script played as written, 1 a step failed (refused, a message box or file\n"
    "dialog no line answers, a picture not written), 2 a wrong command line or script.\n";

namespace {

constexpr int kExitUsage = 2;

int UsageError(const std::string& what) {
  std::fprintf(stderr, "kvtui: %s\n%s", what.c_str(), kUsage);
  return kExitUsage;
}

// Options that take a value, and the flags.
const std::set<std::string> kValueOptions = {"--module", "--script", "--out",     "--printer", "--sheet",
                                             "--mode",   "--ddd",    "--rights",  "--variant", "--codepage",
                                             "--picture", "--model", "--devmode", "--set",     "--bpp",
                                             "--png"};
const std::set<std::string> kFlags = {"--dump-settings"};

struct Given {
  std::string option;
  std::string value;
};

// Checks one value against its option; false with the reason.
bool Take(const Given& given, Options* options, std::string* why) {
  const std::string& v = given.value;
  auto oneOf = [&](std::initializer_list<const char*> allowed) {
    for (const char* word : allowed) {
      if (v == word) return true;
    }
    *why = given.option + " does not take \"" + v + "\"";
    return false;
  };
  static const std::map<std::string, SheetMode> kModes = {{"app", SheetMode::kApplication},
                                                          {"defaults", SheetMode::kDefaults},
                                                          {"device", SheetMode::kDevice},
                                                          {"send", SheetMode::kSend}};
  const std::string& o = given.option;
  if (o == "--module") options->module = v;
  if (o == "--script") options->script = v;
  if (o == "--out") options->outDir = v;
  if (o == "--printer") options->printer = v;
  if (o == "--ddd") options->ddd = v;
  if (o == "--devmode") options->devmode = options->picture.devmode = v;
  if (o == "--png") options->picture.png = v;
  if (o == "--picture") options->picture.picture = v;
  if (o == "--dump-settings") options->dumpSettings = true;
  if (o == "--mode") {
    if (kModes.count(v) == 0) return oneOf({"app", "defaults", "device", "send"});
    options->mode = kModes.at(v);
  }
  if (o == "--sheet") {
    if (!oneOf({"document", "device"})) return false;
    options->mode = v == "device" ? SheetMode::kDevice : SheetMode::kApplication;
  }
  if (o == "--rights") {
    if (!oneOf({"user", "admin"})) return false;
    options->administrator = v == "admin";
  }
  if (o == "--variant") {
    if (!oneOf({"printer", "fax"})) return false;
    options->faxVariant = v == "fax";
  }
  if (o == "--model") {
    if (!oneOf({"colour", "mono"})) return false;
    options->picture.model = v;
  }
  if (o == "--codepage") {
    if (!oneOf({"1252", "932"})) return false;
    options->codePage = static_cast<unsigned>(std::stoul(v));
  }
  if (o == "--bpp") {
    if (!oneOf({"8", "16", "24", "32"})) return false;
    options->picture.bitsPerPixel = std::stoi(v);
  }
  if (o == "--set" && !AddItemSetting(v, options->picture)) {
    *why = "--set takes <item>=<value>, not \"" + v + "\"";
    return false;
  }
  return true;
}

// What the options together must make sense as; false with the reason.
bool Consistent(const Options& o, const std::set<std::string>& given, std::string* why) {
  auto refuse = [&](const std::string& what) {
    *why = what;
    return false;
  };
  if (!o.picture.picture.empty()) {
    if (o.module.empty() || o.picture.png.empty()) return refuse("--picture needs --module and --png");
    for (const char* other : {"--script", "--printer", "--mode", "--sheet", "--rights", "--variant", "--ddd",
                              "--codepage", "--dump-settings"}) {
      if (given.count(other) != 0) return refuse(std::string(other) + " does not go with --picture");
    }
    return true;
  }
  for (const char* pictureOnly : {"--set", "--bpp", "--png"}) {
    if (given.count(pictureOnly) != 0) return refuse(std::string(pictureOnly) + " goes with --picture only");
  }
  if (o.script.empty()) return refuse("--script, or --picture, is needed");
  if (o.printer.empty()) {
    if (o.module.empty()) return refuse("--module or --printer is needed");
    for (const char* printerOnly : {"--mode", "--sheet", "--rights", "--variant", "--ddd", "--codepage", "--devmode",
                                    "--dump-settings", "--model"}) {
      if (given.count(printerOnly) != 0) return refuse(std::string(printerOnly) + " goes with --printer");
    }
    return true;
  }
  if (given.count("--mode") != 0 && given.count("--sheet") != 0) return refuse("--sheet and --mode name the same thing");
  if (o.mode == SheetMode::kSend && !o.faxVariant) return refuse("--mode send is a sheet of --variant fax");
  if (!o.devmode.empty() && o.mode != SheetMode::kApplication && o.mode != SheetMode::kSend) {
    return refuse("--devmode is the application's: it goes with --mode app or send");
  }
  if (given.count("--model") != 0 && !o.ddd.empty()) return refuse("--model and --ddd name the same thing");
  return true;
}

}  // namespace

std::optional<Options> ReadOptions(int argc, char** argv, int* exitCode) {
  Options options;
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "-h" || word == "--help") {
      std::fputs(kUsage, stdout);
      *exitCode = 0;
      return std::nullopt;
    }
    if (word == "--version") {
      std::printf("kvtui (KVT driver package) %s\n", KVTUI_VERSION);
      *exitCode = 0;
      return std::nullopt;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    const size_t equals = word.rfind("--", 0) == 0 ? word.find('=') : std::string::npos;
    Given option{word.substr(0, equals), ""};
    if (kFlags.count(option.option) != 0) {
      if (equals != std::string::npos) {
        *exitCode = UsageError(option.option + " takes no value");
        return std::nullopt;
      }
    } else if (kValueOptions.count(option.option) != 0) {
      if (equals != std::string::npos) {
        option.value = word.substr(equals + 1);
      } else if (i + 1 < argc) {
        option.value = argv[++i];
      } else {
        *exitCode = UsageError(option.option + " needs a value");
        return std::nullopt;
      }
    } else {
      *exitCode = UsageError(word.rfind("-", 0) == 0 ? "unknown option " + option.option : "unexpected \"" + word + "\"");
      return std::nullopt;
    }
    if (option.option != "--set" && !given.insert(option.option).second) {
      *exitCode = UsageError(option.option + " is given twice");
      return std::nullopt;
    }
    given.insert(option.option);
    std::string why;
    if (!Take(option, &options, &why)) {
      *exitCode = UsageError(why);
      return std::nullopt;
    }
  }
  std::string why;
  if (!Consistent(options, given, &why)) {
    *exitCode = UsageError(why);
    return std::nullopt;
  }
  return options;
}

}  // namespace kvt::ui
