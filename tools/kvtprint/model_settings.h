// The settings a model offers, as a user meets them: each item of its device description by name,
// with its choices (by name and value) or its range, read through the data core as the property
// pages read them. Tools resolve "Orientation Landscape" with it and refuse a value the model does
// not allow, naming what it allows.
//
//   kvt::print::ModelSettings model;
//   if (!model.Open(printer, &error)) ...
//   const auto item = model.Rule(0x0007, devmode, printerData);   // Portrait (1) | Landscape (2)
//   int64_t value;
//   if (item && !kvt::print::ResolveValue(*item, "Landscape", &value, &error)) ... error names the choices
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "sandbox_printer.h"

namespace kvt::print {

struct ModelChoice {
  std::string name;
  int64_t value;
  bool hidden = false;  // the model's rules hide it in the records the rule was read for
};

// An item the model sets a rule for: a list of choices, or a range from low to high.
struct ModelItem {
  uint32_t id = 0;
  std::string name;
  bool isRange = false;
  std::vector<ModelChoice> choices;
  int64_t low = 0, high = 0;
  std::optional<int64_t> current;  // the value in the records the rule was read for
  bool inPrinterData = false;      // stored in the printer data, else in the devmode
};

// Which items a name is looked for among: the devmode's, the printer data's, or both with the
// devmode's first (a job's settings, where "Orientation" is the document's, not a tray's).
enum class NameScope { Devmode, PrinterData, DevmodeFirst };

class ModelSettings {
 public:
  ModelSettings();
  ~ModelSettings();
  ModelSettings(const ModelSettings&) = delete;
  ModelSettings& operator=(const ModelSettings&) = delete;

  // Starts the data core on the printer's model; false with the reason. Only one ModelSettings is
  // open at a time, and no other user of the data core (InstallSandboxPrinter, StoreSandboxPrinterData)
  // runs while it is.
  bool Open(const SandboxPrinter& printer, std::string* error);

  // The items the model lists, document items and then device options, with their choices as the
  // records make them (a devmode of either size and the printer data).
  std::vector<ModelItem> Items(const std::vector<BYTE>& devmode, const std::vector<BYTE>& printerData) const;
  // The model's rule for one item; none for an item whose value it leaves free (text items, items it
  // does not list).
  std::optional<ModelItem> Rule(uint32_t id, const std::vector<BYTE>& devmode, const std::vector<BYTE>& printerData) const;

 private:
  struct Session;
  std::unique_ptr<Session> session_;
};

// The number a value stands for on the item: a number the item allows, or the name of one of its
// choices (letter case aside). False with *error naming what the item allows.
bool ResolveValue(const ModelItem& item, const std::string& text, int64_t* value, std::string* error);

// The item a name stands for (letter case aside) in the scope; null with *error when no item or more
// than one has it.
const ModelItem* FindItemByName(const std::vector<ModelItem>& items, const std::string& name, NameScope scope,
                                std::string* error);

// "0x0007"
std::string ItemIdText(uint32_t id);
// "item 0x0007 Orientation"
std::string ItemLabel(const ModelItem& item);
// What the item allows: "Portrait (1) | Landscape (2)" or "1 to 999".
std::string AllowedValues(const ModelItem& item);

// The sandbox printer of a compiled model: a plain file name is a model of the build's program
// folder, a path a model file of its own (its linked file beside it). The printer is named after the
// model. False with the reason when the file cannot be read or is no device-description file.
bool ModelPrinterOptions(const std::string& model, SandboxPrinterOptions* options, std::string* error);
// The host file a --model value names: a path as it is, a bare name in the program folder.
std::string ModelFilePath(const std::string& model);

}  // namespace kvt::print
