/*
 * Turns a command line already split by kvt::cli into an Options value, or into a usage error.
 * ReadOptions walks the option table, hands each value to Take, which checks it alone and stores
 * it, and records which options were present. Only when all values are stored does Consistent
 * judge them together, so the order in which the user typed them has no effect. Both checks answer
 * false with a reason, and the first reason found ends the reading.
 */
#include "kvtui_options.h"

#include <map>
#include <set>

namespace kvt::ui {

namespace {

// Adjacent literals join into one string, so every line carries its own \n. The value words listed
// here are repeated by hand in Take; change both together.
constexpr const char* kUsage =
    "usage: kvtui --module <kvtres.vrm> --script <file.ui> [--out <folder>] [--ppi 96|120]\n"
    "       kvtui --printer <name> --script <file.ui> [--out <folder>] [--mode app|defaults|device|send]\n"
    "             [--variant printer|fax] [--rights user|admin] [--devmode <file>] [--dump-settings]\n"
    "             [--save-devmode <file>]\n"
    "             [--model colour|mono] [--ddd <model.DDD>] [--codepage 1252|932] [--language en|ja] [--ppi 96|120]\n"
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
    "  --language ja     the printer's user interface is Japanese (its resource module; default en)\n"
    "  --dump-settings   print the devmode the sheet returns, the non-device data it saved beside it and\n"
    "                    the printer data it stored, item by item\n"
    "  --save-devmode <file>  write the devmode the sheet returns (app, defaults, send) to the file, for\n"
    "                    an application to print with (kvtprint --devmode)\n"
    "  --ppi 96|120      the screen's pixels per inch (96)\n"
    "  --save-devmode - and --png - write standard output; what kvtui prints goes to standard error then\n"
    "  -h, --help        this text; --version the package version\n"
    "Options take their value as \"--opt value\" or \"--opt=value\", in any order. The sandbox is\n"
    "KVT_ROOT, or a scratch folder of the run's own when it is unset.\n"
    "Every picture written is checked for what a user would see wrong: a label cut by its control,\n"
    "controls lying over one another, a list line that would run under its combo box's arrow, an\n"
    "access letter two controls mark, on a printer's sheet a shown radio group with none chosen, a\n"
    "shown drop-down list without a value or an icon control that draws nothing; each is told on\n"
    "stderr.\n"
    "Exit status: 0 the script played as written, 1 a step failed (refused, a message box or file\n"
    "dialog no line answers, a picture not written) or a picture showed a layout fault, 2 a wrong\n"
    "command line or script; 128 + N ended by signal N (SIGINT, SIGTERM, SIGHUP, SIGPIPE: a reader of\n"
    "standard output that went away), with what it made removed.\n";

using kvt::cli::kFlag;
using kvt::cli::kRepeatedValue;
using kvt::cli::kTakesValue;
// ReadOptions walks this table in order, so a row's place decides which wrong value is reported
// first. A new option needs a row here, a branch in Take and, when it suits only some kinds of
// run, an entry in the lists of Consistent. Only --set may collect several values.
constexpr kvt::cli::Option kOptions[] = {
    {"--module", kTakesValue},  {"--script", kTakesValue},  {"--out", kTakesValue},     {"--printer", kTakesValue},
    {"--sheet", kTakesValue},   {"--mode", kTakesValue},    {"--ddd", kTakesValue},     {"--rights", kTakesValue},
    {"--variant", kTakesValue}, {"--codepage", kTakesValue}, {"--picture", kTakesValue}, {"--model", kTakesValue},
    {"--devmode", kTakesValue}, {"--set", kRepeatedValue},  {"--bpp", kTakesValue},     {"--png", kTakesValue},
    {"--dump-settings", kFlag}, {"--ppi", kTakesValue},     {"--language", kTakesValue}, {"--save-devmode", kTakesValue}};

// One option paired with one of its values: "--set a=1 --set b=2" reaches Take as two of these.
struct Given {
  std::string option;
  std::string value;
};

// Checks one value against its option; false with the reason.
bool Take(const Given& given, Options* options, std::string* why) {
  const std::string& v = given.value;
  // Writes *why only when no word matches, so a caller can return its false straight away.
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
  // The branches are independent tests on the option's name, and a name that none of them knows
  // falls through to the final true, so a table row without a branch would be accepted and do
  // nothing. Names and paths are stored as given; no file is opened here.
  if (o == "--module") options->module = v;
  if (o == "--script") options->script = v;
  if (o == "--out") options->outDir = v;
  if (o == "--printer") options->printer = v;
  if (o == "--ddd") options->ddd = v;
  // Stored twice because --devmode serves two kinds of run: the printer's sheet reads
  // options->devmode, a preview picture its own copy.
  if (o == "--devmode") options->devmode = options->picture.devmode = v;
  if (o == "--png") options->picture.png = v;
  if (o == "--picture") options->picture.picture = v;
  if (o == "--dump-settings") options->dumpSettings = true;
  if (o == "--save-devmode") options->saveDevmode = v;
  if (o == "--mode") {
    // Reached only for a word kModes lacks, so oneOf serves to write the reason. A word added to
    // this list but not to kModes would be accepted with the mode left unchanged.
    if (kModes.count(v) == 0) return oneOf({"app", "defaults", "device", "send"});
    options->mode = kModes.at(v);
  }
  if (o == "--sheet") {
    if (!oneOf({"document", "device"})) return false;
    // Another way to set the same field as --mode: "document" gives kApplication, "device" gives
    // kDevice. The other two modes have no --sheet word.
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
    // The model is kept in the picture options even when the run plays on a printer's sheet.
    options->picture.model = v;
  }
  if (o == "--codepage") {
    if (!oneOf({"1252", "932"})) return false;
    // oneOf has let through only "1252" or "932", so std::stoul always gets digits and cannot
    // throw.
    options->codePage = static_cast<unsigned>(std::stoul(v));
  }
  if (o == "--language") {
    if (!oneOf({"en", "ja"})) return false;
    // English is stored as the empty string, the same as when the option is left out.
    options->language = v == "ja" ? "ja" : "";
  }
  if (o == "--ppi") {
    if (!oneOf({"96", "120"})) return false;
    options->pixelsPerInch = std::stoi(v);
  }
  if (o == "--bpp") {
    if (!oneOf({"8", "16", "24", "32"})) return false;
    options->picture.bitsPerPixel = std::stoi(v);
  }
  // Called once per --set value, always on the same picture options.
  if (o == "--set" && !AddItemSetting(v, options->picture)) {
    *why = "--set takes <item>=<value>, not \"" + v + "\"";
    return false;
  }
  return true;
}

// What the options together must make sense as; false with the reason.
bool Consistent(const Options& o, const std::set<std::string>& given, std::string* why) {
  // Returns false so that each rule below can refuse in a single return statement.
  auto refuse = [&](const std::string& what) {
    *why = what;
    return false;
  };
  // A non-empty --picture value selects the picture run, which is settled entirely inside this
  // block.
  if (!o.picture.picture.empty()) {
    if (o.module.empty() || o.picture.png.empty()) return refuse("--picture needs --module and --png");
    for (const char* other : {"--script", "--printer", "--mode", "--sheet", "--rights", "--variant", "--ddd",
                              "--codepage", "--language", "--dump-settings", "--ppi", "--save-devmode"}) {
      // Tests presence, not the stored value: "--mode app" leaves the mode at its default, yet it
      // is still refused here.
      if (given.count(other) != 0) return refuse(std::string(other) + " does not go with --picture");
    }
    return true;
  }
  for (const char* pictureOnly : {"--set", "--bpp", "--png"}) {
    if (given.count(pictureOnly) != 0) return refuse(std::string(pictureOnly) + " goes with --picture only");
  }
  if (o.script.empty()) return refuse("--script, or --picture, is needed");
  if (o.outDir == "-") return refuse("--out names the folder for the pictures: a folder cannot be standard output (-)");
  if (!o.module.empty() && !o.printer.empty()) {
    return refuse("--module plays on a dialog template, --printer on a printer's sheet: give one");
  }
  // No printer means a template run. --out and --ppi are missing from the list below because they
  // suit both kinds of script run.
  if (o.printer.empty()) {
    if (o.module.empty()) return refuse("--module or --printer is needed");
    for (const char* printerOnly : {"--mode", "--sheet", "--rights", "--variant", "--ddd", "--codepage", "--language",
                                    "--devmode", "--dump-settings", "--model", "--save-devmode"}) {
      if (given.count(printerOnly) != 0) return refuse(std::string(printerOnly) + " goes with --printer");
    }
    return true;
  }
  // Without this rule --mode would silently win, as its row comes after --sheet in kOptions.
  if (given.count("--mode") != 0 && given.count("--sheet") != 0) return refuse("--sheet and --mode name the same thing");
  if (o.mode == SheetMode::kSend && !o.faxVariant) return refuse("--mode send is a sheet of --variant fax");
  // The defaults and device modes are refused: "--mode defaults --devmode f" ends here, while
  // leaving --mode out passes as app.
  if (!o.devmode.empty() && o.mode != SheetMode::kApplication && o.mode != SheetMode::kSend) {
    return refuse("--devmode is the application's: it goes with --mode app or send");
  }
  if (!o.saveDevmode.empty() && o.mode == SheetMode::kDevice) return refuse("--save-devmode: the device sheet returns no devmode");
  if (given.count("--model") != 0 && !o.ddd.empty()) return refuse("--model and --ddd name the same thing");
  return true;
}

}  // namespace

// The extern declaration in the header gives this const external linkage; without it the name
// would be private to this source file.
const kvt::cli::ToolSpec kTool{"kvtui", kUsage, kOptions};

std::optional<Options> ReadOptions(const kvt::cli::CommandLine& line, int* exitCode) {
  // *exitCode is written only on a refusal; after a successful reading it keeps what the caller
  // put there.
  auto refuse = [exitCode](const std::string& why) {
    *exitCode = kvt::cli::UsageError(kTool, why);
    return std::nullopt;
  };
  if (!line.operands().empty()) return refuse("unexpected \"" + line.operands().front() + "\"");
  Options options;
  std::set<std::string> given;
  // Follows the table, not the typed order: "--ppi 100 --mode x" is refused for --mode, whose row
  // comes first.
  for (const kvt::cli::Option& option : kOptions) {
    if (!line.Has(option.name)) continue;
    given.insert(option.name);
    for (const std::string& value : line.Values(option.name)) {
      std::string why;
      if (!Take({option.name, value}, &options, &why)) return refuse(why);
    }
  }
  std::string why;
  if (!Consistent(options, given, &why)) return refuse(why);
  return options;
}

}  // namespace kvt::ui
