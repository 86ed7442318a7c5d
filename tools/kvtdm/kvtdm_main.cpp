// kvtdm: the items of a devmode (1540 or 5348 bytes) or printer-data (4460 bytes) file: a model's
// default devmode, the items of a file, items set by identifier or by the model's names, and the
// model's items with their choices (as lpoptions -l lists a printer's options).
#include "command_line.h"
#include "core/devmode/kvtdevmode.h"
#include "devmode_check.h"
#include "model_settings.h"
#include "printer_hold.h"
#include "platform/win/memory.h"
#include "sandbox_printer.h"
#include "sandbox_root.h"
#include "tool_files.h"
#include "win_ddm/dma_item_core.h"
#include "win_ddm/dma_item_printer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// The record sizes and the default model are spelled out in this text, so a change to the
// constants has to be repeated here.
constexpr const char* kUsage =
    "usage: kvtdm new FILE [--short] [--model MODEL.DDD]\n"
    "       kvtdm print FILE\n"
    "       kvtdm set FILE ITEM VALUE [ITEM VALUE ...] [--model MODEL.DDD]\n"
    "       kvtdm options [FILE] [--model MODEL.DDD]\n"
    "  new      writes the model's default devmode (long form, or the short form with --short)\n"
    "  print    lists every item of a devmode (1540 or 5348 bytes) or printer-data (4460 bytes) file\n"
    "  set      sets items and writes the file back; ITEM is a hexadecimal identifier or the model's\n"
    "           name for the item, VALUE a number or the name of one of its choices; a value the\n"
    "           model does not allow is refused with what it allows, and any refusal leaves the file\n"
    "           as it was\n"
    "  options  lists the model's items with their choices or range, * marking the default (or the\n"
    "           file's value)\n"
    "FILE - reads standard input (set: and writes standard output; new: writes standard output).\n"
    "  --model MODEL.DDD  the compiled model: a file of the build's program folder, or a path\n"
    "                     (default MFC4500.DDD)\n"
    "  --short            the short devmode, without the non-device part\n"
    "  -h, --help         this text; --version the package version\n"
    "The model is read on a printer in the sandbox KVT_ROOT, or in a scratch folder of the run's own\n"
    "when it is unset.\n"
    "Exit status: 0 done; 1 a file or the model cannot be read or written, or an item or value is\n"
    "refused; 2 wrong command line; 128 + N ended by signal N (SIGINT,\n"
    "SIGTERM, SIGHUP, SIGPIPE), with what it made removed.\n";

constexpr kvt::cli::Option kOptions[] = {{"--model", kvt::cli::kTakesValue}, {"--short", kvt::cli::kFlag}};
constexpr kvt::cli::ToolSpec kTool{"kvtdm", kUsage, kOptions};

// Used both by Model::Open and by the overwrite check in Run; the two have to agree, or the check
// would look at a different model from the one opened.
constexpr char kDefaultModel[] = "MFC4500.DDD";

// A record read from a file into a block of exactly its size, so that the core refuses the items a
// short devmode does not hold.
struct Record {
  BYTE* block = nullptr;
  DWORD size = 0;
  Record() = default;
  // A copy would free the same block a second time.
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  ~Record() {
    if (block != nullptr) GlobalFree(block);
  }
  // The size alone tells the two kinds of record apart, since Load accepts just three different
  // sizes.
  bool IsPrinterData() const { return size == kPrinterDataSize; }
  // Returns a copy, so later changes to the block do not show in it.
  std::vector<BYTE> Bytes() const { return {block, block + size}; }
};

using kvt::print::NotOurDevmode;
using kvt::print::NotOurPrinterData;

// Expects an empty record, since a block it already held would be overwritten without being freed.
// Size and content are checked before memory is taken, and from then on the record owns the block,
// whatever happens later.
bool Load(const std::string& path, Record* record, std::string* error) {
  std::string bytes;
  // The long devmode is the largest of the accepted sizes, so it serves as the reading limit for
  // all of them.
  if (!kvt::cli::ReadInput(path, {"a devmode", kDevmodeLongSize}, &bytes, error)) return false;
  if (bytes.size() != kDevmodeShortSize && bytes.size() != kDevmodeLongSize && bytes.size() != kPrinterDataSize) {
    *error = kvt::cli::FileLabel(path) + ": holds " + std::to_string(bytes.size()) +
             " bytes; a devmode has 1540 or 5348, printer data 4460";
    return false;
  }
  const std::string why = bytes.size() != kPrinterDataSize ? NotOurDevmode(bytes) : NotOurPrinterData(bytes);
  if (!why.empty()) {
    *error = kvt::cli::FileLabel(path) + ": " + why;
    return false;
  }
  record->size = static_cast<DWORD>(bytes.size());
  // GPTR gives fixed, zeroed memory, so the handle is itself the pointer; the destructor's
  // GlobalFree is its counterpart.
  record->block = static_cast<BYTE*>(GlobalAlloc(GPTR, record->size));
  if (record->block == nullptr) {
    *error = "no memory";
    return false;
  }
  std::memcpy(record->block, bytes.data(), bytes.size());
  return true;
}

// UTF-8 to UTF-16; false for malformed text.
bool ToUtf16(const std::string& text, std::u16string* out) {
  // Each pass takes one whole character and appends it to the output. When a later one is
  // malformed, the characters before it are already there, so the output is of use only on true.
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The top bits of the first byte tell how many bytes follow: 0xE3 >> 4 is 14, so two. A stray
    // continuation byte, or one from 0xF8 up, gives -1 and is refused.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // The second test refuses a sequence cut off by the end of the text, which keeps the loop
    // below inside the string.
    if (extra < 0 || i + extra >= text.size()) return false;
    // The mask keeps the payload bits of the first byte. For E3 81 82 it is 0x0F, leaving 3; the
    // two bytes that follow make that 0xC1 and then 0x3042.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (next & 0x3F);
    }
    i += extra + 1;
    // Characters above 0xFFFF need a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which gives
    // 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *out += static_cast<char16_t>(0xD800 + (cp >> 10));
      *out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *out += static_cast<char16_t>(cp);
    }
  }
  return true;
}

// A number within the range of the type; false with a message otherwise.
bool ParseNumber(const std::string& text, DWORD type, int64_t* value, std::string* error) {
  // strtoll sets errno on overflow but does not clear it on success, so an old value would look
  // like a failure.
  errno = 0;
  char* end = nullptr;
  // Base 0 takes the base from the prefix: 0x10 is 16, 010 is 8 and 10 is 10.
  const long long n = std::strtoll(text.c_str(), &end, 0);
  // The unsigned 32-bit range holds for the types the switch does not name.
  long long low = 0, high = 0xFFFFFFFFLL;
  switch (type) {
    case DdmTypeI16:
      low = -32768, high = 32767;
      break;
    case DdmTypeU16:
      high = 0xFFFF;
      break;
    case DdmTypeByte:
      high = 0xFF;
      break;
    case DdmTypeI32:
    case DdmTypeLogFontI32:
      low = -2147483648LL, high = 2147483647LL;
      break;
    default:
      break;
  }
  if (errno != 0 || end == text.c_str() || *end != '\0' || n < low || n > high) {
    *error = text + " is no " + dma_TypeName(type) + " value";
    return false;
  }
  *value = n;
  return true;
}

// A hexadecimal item identifier (with or without 0x); false for a word that is not one.
bool ItemId(const std::string& text, uint32_t* id) {
  const std::string digits = text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0 ? text.substr(2) : text;
  // At most four digits, as identifiers are 16 bits wide. A word made up only of hexadecimal
  // letters, such as "Fade", passes as an identifier and is not looked up as a name, while a bare
  // "0x" is left to the name lookup.
  if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    return false;
  }
  *id = static_cast<uint32_t>(std::strtoul(digits.c_str(), nullptr, 16));
  return true;
}

// The model's printer in the sandbox with its defaults, and the data core on its model.
class Model {
 public:
  bool Open(const kvt::cli::CommandLine& line, std::string* error) {
    const std::string* given = line.Value("--model");
    const std::string model = given != nullptr ? *given : kDefaultModel;
    kvt::print::SandboxPrinterOptions options;
    // The sandbox has to be ready before the printer's options are worked out and the printer is
    // installed in it.
    if (!sandbox_.Prepare(error) || !kvt::print::ModelPrinterOptions(model, &options, error)) return false;
    hold_.Share();  // the printer as installed, beside the jobs that print on it so
    if (!kvt::print::InstallSandboxPrinter(options, &printer_, error)) {
      *error = model + ": the model's printer cannot be set up: " + *error;
      return false;
    }
    if (!settings_.Open(printer_, error)) {
      *error = model + ": " + *error;
      return false;
    }
    return true;
  }
  // This body runs before any member is destroyed, so the printer is closed while the hold and the
  // sandbox still stand. It also runs when Open has failed partway.
  ~Model() { kvt::print::CloseSandboxPrinter(&printer_); }
  const kvt::print::SandboxPrinter& printer() const { return printer_; }
  const kvt::print::ModelSettings& settings() const { return settings_; }

 private:
  // Members are destroyed in reverse order, so being declared first keeps the sandbox until last.
  kvt::cli::SandboxRoot sandbox_;
  kvt::print::PrinterHold hold_;  // let go after the printer is closed
  kvt::print::SandboxPrinter printer_;
  kvt::print::ModelSettings settings_;
};

// The records the model's rules are read with: the file's record, and the model's default of the other.
struct RuleRecords {
  std::vector<BYTE> devmode;
  std::vector<BYTE> printerData;
  RuleRecords(const Model& model, const Record* record) {
    // Both start as the model's defaults; the file's record then replaces the one of its own kind.
    // Without a file, both stay defaults.
    devmode = model.printer().devmode;
    printerData = model.printer().printerData;
    if (record == nullptr) return;
    if (record->IsPrinterData()) {
      printerData = record->Bytes();
    } else {
      devmode = record->Bytes();
    }
  }
};

// Sets one item through the core, its value checked against the model's rule for it.
bool SetItem(const Model& model, Record* record, const std::vector<kvt::print::ModelItem>& items,
             const std::string& itemText, const std::string& valueText, std::string* error) {
  uint32_t id = 0;
  // The identifier form is tried first. A name is searched only within the kind of record the file
  // holds.
  if (!ItemId(itemText, &id)) {
    const auto scope = record->IsPrinterData() ? kvt::print::NameScope::PrinterData : kvt::print::NameScope::Devmode;
    const kvt::print::ModelItem* named = kvt::print::FindItemByName(items, itemText, scope, error);
    if (named == nullptr) return false;
    id = named->id;
  }
  // Just one of the two pointers is set, which tells the core the kind of record it works on.
  void* devmode = record->IsPrinterData() ? nullptr : record->block;
  void* printerData = record->IsPrinterData() ? record->block : nullptr;
  // Built afresh for each item, so the rule is read with the values that earlier pairs of the same
  // command have already set. The caller's list of items is older and serves here only to find
  // names.
  const RuleRecords records(model, record);
  const std::optional<kvt::print::ModelItem> rule = model.settings().Rule(id, records.devmode, records.printerData);
  const DdmItemInfo* item = ddm_FindItem(id);
  DWORD type = DdmTypeU32;  // an unknown identifier still goes to the core, which names the fault
  // The type an item is shown as takes precedence over the type it is stored as.
  if (item != nullptr) type = item->shown != DdmTypeSame ? item->shown : item->type;
  WORD status;
  if (type == DdmTypeLogFont) {
    *error = "item " + kvt::print::ItemIdText(id) + " is a font; set its members one by one";
    return false;
  }
  // An unknown identifier has type u32 by now, so item is not null in this branch. A string item
  // that has a rule is handled as a number or choice in the other branch.
  if (type == DdmTypeWStr && !rule) {
    std::u16string text;
    if (!ToUtf16(valueText, &text)) {
      *error = valueText + " is no UTF-8 text";
      return false;
    }
    const char16_t* p = text.c_str();
    // The core is given the address of the pointer, not the characters themselves, so the text has
    // to live until the call returns.
    status = dma_SetValue(id, devmode, printerData, type, item->largestBytes, &p);
  } else {
    int64_t value = 0;
    // A byte item shown as u16 would keep only the low byte: refuse what does not fit.
    const DWORD rangeType = item != nullptr && item->type == DdmTypeByte ? DWORD{DdmTypeByte} : type;
    // With a rule, the value may be a number or a choice's name; without one, only the type's
    // range limits it. For a byte shown as u16, 300 is refused here instead of being stored as its
    // low byte, 44.
    if (rule ? !kvt::print::ResolveValue(*rule, valueText, &value, error) : !ParseNumber(valueText, rangeType, &value, error)) {
      return false;
    }
    DWORD size = 0;
    // A negative value keeps its bit pattern: -1 becomes 0xFFFFFFFF, whose low 16 bits still read
    // as -1 in an i16.
    const DWORD stored = static_cast<DWORD>(value);
    dma_GetDataSize(id, type, &size);
    status = dma_SetValue(id, devmode, printerData, type, size, &stored);
  }
  if (status != DdmOk) {
    *error = "item " + kvt::print::ItemIdText(id) + " not set, status " + std::to_string(status);
    return false;
  }
  return true;
}

// One line an item: "0x0007 Orientation: *Portrait (1) | Landscape (2)".
void PrintOptions(const std::vector<kvt::print::ModelItem>& items) {
  for (const kvt::print::ModelItem& item : items) {
    std::cout << kvt::print::ItemIdText(item.id) << ' ' << item.name << ": ";
    if (item.isRange) {
      std::cout << item.low << " to " << item.high;
      if (item.current) std::cout << ", *" << *item.current;
    } else {
      const char* separator = "";
      for (const kvt::print::ModelChoice& choice : item.choices) {
        // An unset current value equals no choice, so such an item is listed without a mark, as is
        // one whose value is not among its choices.
        std::cout << separator << (item.current == choice.value ? "*" : "") << choice.name << " (" << choice.value << ')';
        separator = " | ";
      }
    }
    std::cout << '\n';
  }
}

int New(const kvt::cli::CommandLine& line, const std::string& path) {
  Model model;
  std::string error;
  if (!model.Open(line, &error)) return kvt::cli::Failure(kTool, error);
  const std::vector<BYTE>& devmode = model.printer().devmode;
  // The short form is simply the leading part of the model's long devmode, so both are written
  // from the same bytes.
  const size_t size = line.Has("--short") ? kDevmodeShortSize : kDevmodeLongSize;
  if (!kvt::cli::WriteOutput(path, std::string_view(reinterpret_cast<const char*>(devmode.data()), size), &error)) {
    return kvt::cli::Failure(kTool, error);
  }
  return kvt::cli::kExitOk;
}

int Print(const std::string& path) {
  Record record;
  std::string error;
  if (!Load(path, &record, &error)) return kvt::cli::Failure(kTool, error);
  if (record.IsPrinterData()) {
    dma_PrintItems(std::cout, nullptr, 0, record.block);
  } else {
    dma_PrintItems(std::cout, record.block, record.size, nullptr);
  }
  return kvt::cli::kExitOk;
}

int Set(const kvt::cli::CommandLine& line, const std::string& path) {
  const std::vector<std::string>& operands = line.operands();
  Record record;
  std::string error;
  // The file is read and checked first, so a bad one is refused before a printer is set up for the
  // model.
  if (!Load(path, &record, &error)) return kvt::cli::Failure(kTool, error);
  Model model;
  if (!model.Open(line, &error)) return kvt::cli::Failure(kTool, error);
  const RuleRecords records(model, &record);
  const std::vector<kvt::print::ModelItem> items = model.settings().Items(records.devmode, records.printerData);
  // Operand 0 is the command and operand 1 the file, so the pairs start at 2. Run has already made
  // sure that no item lacks its value.
  for (size_t i = 2; i + 1 < operands.size(); i += 2) {
    // The items change only the block in memory. If the third pair is refused, the first two are
    // dropped with it, as nothing has been written yet.
    if (!SetItem(model, &record, items, operands[i], operands[i + 1], &error)) return kvt::cli::Failure(kTool, error);
  }
  if (!kvt::cli::WriteOutput(path, std::string_view(reinterpret_cast<const char*>(record.block), record.size), &error)) {
    return kvt::cli::Failure(kTool, error);
  }
  return kvt::cli::kExitOk;
}

int Options(const kvt::cli::CommandLine& line) {
  Record record;
  std::string error;
  const bool withFile = line.operands().size() == 2;
  if (withFile && !Load(line.operands()[1], &record, &error)) return kvt::cli::Failure(kTool, error);
  Model model;
  if (!model.Open(line, &error)) return kvt::cli::Failure(kTool, error);
  // Passing null leaves the defaults in both records, so the marks show the model's defaults; with
  // a file they show its values.
  const RuleRecords records(model, withFile ? &record : nullptr);
  PrintOptions(model.settings().Items(records.devmode, records.printerData));
  return kvt::cli::kExitOk;
}

int Run(const kvt::cli::CommandLine& line) {
  const std::vector<std::string>& operands = line.operands();
  const std::string command = operands.empty() ? "" : operands[0];
  const bool model = line.Has("--model");
  // Only these two commands write a file. The check comes before either runs, so the output cannot
  // replace the compiled model it is made from.
  if ((command == "new" || command == "set") && operands.size() >= 2) {
    const std::string modelFile = kvt::print::ModelFilePath(model ? *line.Value("--model") : kDefaultModel);
    const std::string over = kvt::cli::OutputOverInput({operands[1]}, {{"the model", modelFile}});
    if (!over.empty()) return kvt::cli::UsageError(kTool, over);
  }
  if (command == "new" && operands.size() == 2) return New(line, operands[1]);
  // With --model or --short, print falls through to the lines below, which answer with the message
  // that fits.
  if (command == "print" && operands.size() == 2 && !model && !line.Has("--short")) return Print(operands[1]);
  // Has to follow the line for new, the one command that accepts the option.
  if (line.Has("--short")) return kvt::cli::UsageError(kTool, "--short goes with new only");
  // The command, the file and whole pairs always add up to an even count, four at the least: set
  // FILE 7 2.
  if (command == "set" && operands.size() >= 4 && operands.size() % 2 == 0) return Set(line, operands[1]);
  if (command == "options" && operands.size() <= 2) return Options(line);
  if (command == "print" && model) return kvt::cli::UsageError(kTool, "print reads no model");
  return kvt::cli::UsageError(kTool, command.empty() ? "takes a command: new, print, set or options"
                                                     : "wrong arguments for " + command);
}

}  // namespace

int main(int argc, char** argv) { return kvt::cli::ToolMain(argc, argv, kTool, Run); }
