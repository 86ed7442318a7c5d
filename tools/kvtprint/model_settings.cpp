/*
 * Reads the items of a printer model through the data core and turns what a user types into the
 * numbers the records hold. Open starts the core and opens the printer and its device description;
 * Items and Rule use that session without testing for it, so they need an Open that returned true.
 * Items walks the description's records and asks Rule about each, and Rule asks the core about one
 * item against a private copy of the records. The name and value lookups work on the finished
 * ModelItem alone, and the model file functions read the file directly, so neither needs a
 * session.
 */
#include "model_settings.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "core/constraint/const_data.h"
#include "core/constraint/const_engine.h"
#include "core/ddd/ddd.h"
#include "core/ddd/ddd_index.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_helpers.h"
#include "core/fields/cdm_item_io.h"
#include "core/handle/cddd_handle.h"
#include "core/handle/select_item_info.h"
#include "core/paper/paper_match.h"
#include "core/util/resource_service.h"
#include "core_session.h"
#include "platform/spool/spooler.h"
#include "platform/win/path_map.h"
#include "platform/win/win32.h"

namespace kvt::print {

namespace {

constexpr uint32_t kPaperSizeItem = 0x0008;  // dmPaperSize

// The categories whose records are the items a user sets: document items, then device options.
constexpr WORD kItemCategories[] = {DDD_CAT_DOCUMENT_ITEM, DDD_CAT_DEVICE_OPTION};

// The records as the core reads them: a long devmode (a short one zero-extended) and printer data.
struct Records {
  // Copies of the caller's records: the core gets pointers to writable memory, and nothing it
  // might write there reaches the caller's vectors.
  std::vector<BYTE> devmode;
  std::vector<BYTE> printerData;
  Records(const std::vector<BYTE>& dm, const std::vector<BYTE>& pd)
      : devmode(dm.begin(), dm.end()), printerData(pd.begin(), pd.end()) {
    // Fixes both buffers at the full size the core may read. Added bytes are zero; a longer buffer
    // is cut here.
    devmode.resize(kDevmodeLongSize);
    printerData.resize(kPrinterDataSize);
  }
};

std::string Utf8(LPCWSTR text) { return text != nullptr ? win::ToUtf8(text) : ""; }

// A choice's name: its text up to the first line end (a favourite's description follows it there).
std::string ChoiceName(LPCWSTR text) {
  // "Photo\r\nFor glossy paper" gives "Photo". Without a line end the search returns npos, and
  // substr then keeps the whole text.
  const std::string name = Utf8(text);
  return name.substr(0, name.find_first_of("\r\n"));
}

// The item's name in the device description, for the items whose choices a handler gives unnamed.
std::string RecordName(CdddHandle* ddd, DDMID id) {
  WORD method = 0, status = 0;
  LONG count = 0;
  LPWSTR name = nullptr;
  if (!cdddGetSelectItemInfo(ddd, id, &method, &count, &name, &status)) return "";
  const std::string text = Utf8(name);
  // The name is this function's to free, and it may go now because its text has been copied.
  if (name != nullptr) GlobalFree(name);
  return text;
}

// Compares byte by byte. The casts are needed because tolower is undefined for negative values,
// which the non-ASCII bytes of UTF-8 are where char is signed.
bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// A whole number in decimal or 0x hexadecimal.
bool WholeNumber(const std::string& text, int64_t* value) {
  char* end = nullptr;
  errno = 0;
  // Base 0 lets the prefix decide: "10" is 10 and "0x10" is 16. A minus sign is accepted, as a
  // value or a range's bound may be negative.
  const long long n = std::strtoll(text.c_str(), &end, 0);
  if (text.empty() || *end != '\0' || errno != 0) return false;
  *value = n;
  return true;
}

// Whether the model's rules hide a choice in these records, as the pages leave it out of their lists.
bool HiddenChoice(CdddHandle* ddd, Records& records, DDMID id, WORD type, ULONG_PTR choice) {
  std::unique_ptr<ConstData, void (*)(ConstData*)> data(const_AllocConstData(), const_FreeConstData);
  // Without the rule data the choice counts as shown; the same holds below when the rules cannot
  // be evaluated. A choice is hidden only on a clear answer.
  if (data == nullptr) return false;
  const ULONG value = static_cast<ULONG>(choice);  // the item's type reads its low bytes
  return const_UpdateConstDataX(kPassNormal, nullptr, ddd, records.devmode.data(), records.printerData.data(), nullptr, id,
                                type, &value, data.get(), nullptr, FALSE) == kConstOk &&
         data->action == kActionHidden;
}

}  // namespace

// What an open model holds. The description was opened on the printer handle, so the destructor
// closes it first; core is a member and is destroyed only after the destructor's body, when both
// handles are closed. Null handles are skipped, which lets a half-opened session be destroyed as
// well.
struct ModelSettings::Session {
  CoreSession core;
  HANDLE printer = nullptr;
  CdddHandle* ddd = nullptr;
  ~Session() {
    if (ddd != nullptr) cddd_Close(ddd);
    if (printer != nullptr) ClosePrinter(printer);
  }
};

// Both are defined here because Session is complete only in this file, and unique_ptr needs the
// complete type to delete it.
ModelSettings::ModelSettings() = default;
ModelSettings::~ModelSettings() = default;

// Each step needs the one before it, so the chain stops at the first failure and names that step.
bool ModelSettings::Open(const SandboxPrinter& printer, std::string* error) {
  session_ = std::make_unique<Session>();
  // OpenPrinterW takes a pointer to writable text, which the const printer's name cannot give.
  std::u16string name = printer.name;
  if (!session_->core.ready()) {
    *error = "cannot start the driver data core (kvtdma, kvtres.vrm)";
  } else if (!OpenPrinterW(name.data(), &session_->printer, nullptr)) {
    *error = "cannot open the printer";
  } else if ((session_->ddd = cddd_Open(session_->printer)) == nullptr) {
    *error = "cannot open the printer's device description";
  } else {
    return true;
  }
  // Destroying the session closes whatever the steps before the failure had opened.
  session_.reset();
  return false;
}

// Builds the rule from what the core says about the item in these records, so the same item can
// have other choices, hidden flags or a current value with other records. A new copy of the
// records is made on each call.
std::optional<ModelItem> ModelSettings::Rule(uint32_t id, const std::vector<BYTE>& devmode,
                                             const std::vector<BYTE>& printerData) const {
  Records records(devmode, printerData);
  const CdmSelectInfoPtr info(cdmCreateSelectItemInfo(resource_get_hInstance(), session_->ddd, static_cast<DDMID>(id),
                                                      records.devmode.data(), records.printerData.data(), nullptr,
                                                      session_->printer));
  // Text items and items without entries have nothing to choose from, so they have no rule.
  if (!info || info->valueType == DdmTypeWStr || info->count <= 0) return std::nullopt;
  ModelItem item;
  item.id = id;
  item.name = info->name != nullptr && info->name[0] != u'\0' ? Utf8(info->name) : RecordName(session_->ddd, static_cast<DDMID>(id));
  const DdmItemInfo* stored = ddm_FindItem(static_cast<DDMID>(id));
  // An item with no entry in the storage table counts as a devmode item.
  item.inPrinterData = stored != nullptr && stored->area == DdmAreaPrinterData;
  // An item whose value cannot be read keeps current empty, which differs from a current value of
  // 0.
  if (LONG current = 0; cdm_ReadNumber(id, records.devmode.data(), records.printerData.data(), &current)) item.current = current;
  switch (info->method) {
    case kSelectOnOff:
    case kSelectList:
    case kSelectOneValue:
      for (LONG i = 0; i < info->count; ++i) {
        const CdmSelectItemData& choice = info->items[i];
        // The stored value is decoded by the item's own type before it is shown or compared. A
        // choice without a name takes its number as the name, so value 3 is listed as "3 (3)".
        const int64_t value = cdmDmConvertLONG(info->valueType, &choice.value);
        item.choices.push_back({choice.name != nullptr ? ChoiceName(choice.name) : std::to_string(value), value,
                                HiddenChoice(session_->ddd, records, static_cast<DDMID>(id), info->valueType, choice.value)});
      }
      // An application may also ask for a size of its own (width and length in their items), which
      // the driver fits into the device's custom range.
      if (WORD w0, l0, w1, l1; id == kPaperSizeItem && cdmGetPaperSize(session_->ddd, &w0, &l0, &w1, &l1)) {
        // Added only when the device reports a custom size range; the four bounds themselves are
        // not used here. It is never marked hidden.
        item.choices.push_back({"User-defined size", kPaperUser});
      }
      return item;
    case kSelectRange:
    case kSelectInput:
      // A range is given as two entries, the low bound and then the high one; with fewer there is
      // no rule.
      if (info->count < 2) return std::nullopt;
      item.isRange = true;
      // A range's bounds are 16-bit numbers where the handler does not say otherwise.
      item.low = cdmDmConvertLONG(info->method == kSelectRange ? info->valueType : WORD{DdmTypeI16}, &info->items[0].value);
      item.high = cdmDmConvertLONG(info->method == kSelectRange ? info->valueType : WORD{DdmTypeI16}, &info->items[1].value);
      return item;
    default:
      return std::nullopt;
  }
}

std::vector<ModelItem> ModelSettings::Items(const std::vector<BYTE>& devmode, const std::vector<BYTE>& printerData) const {
  std::vector<ModelItem> items;
  DddOpenFile* main = session_->ddd->main;
  for (WORD category : kItemCategories) {
    const WORD count = ddd_GetNumOfData(main, category);
    // Records are numbered from 1, so the last one is count itself.
    for (WORD n = 1; n <= count; ++n) {
      DddRecordHeader* record = nullptr;
      // A record that cannot be read is left out, and the walk goes on with the next.
      if (ddd_GetDataByIndexX(FALSE, main, session_->ddd->linked, category, n, &record) != DDD_OK) continue;
      // The identifier is taken before the record is freed, as Rule needs only that.
      const uint32_t id = record->id;
      ddd_Free(&record);
      if (std::optional<ModelItem> item = Rule(id, devmode, printerData)) items.push_back(std::move(*item));
    }
  }
  return items;
}

bool ResolveValue(const ModelItem& item, const std::string& text, int64_t* value, std::string* error) {
  int64_t number = 0;
  // Parsed once for both kinds of item. A range accepts nothing but a number, with both bounds
  // included: 1 and 999 are allowed in "1 to 999".
  const bool isNumber = WholeNumber(text, &number);
  if (item.isRange) {
    if (isNumber && number >= item.low && number <= item.high) {
      *value = number;
      return true;
    }
  } else {
    // Choices may share a name where the rules hide all but one of them (a binding edge of each
    // layout): the name takes the one the records show.
    const ModelChoice* hidden = nullptr;
    for (const ModelChoice& choice : item.choices) {
      const bool named = SameName(choice.name, text);
      // A number matches a hidden choice too, but a name matches at once only when the choice is
      // shown. With "Long edge" as 1 (hidden) and as 2 (shown), "long edge" passes over 1 and
      // gives 2, while "1" gives 1.
      if ((isNumber && choice.value == number) || (named && !choice.hidden)) {
        *value = choice.value;
        return true;
      }
      if (named && hidden == nullptr) hidden = &choice;
    }
    // Every choice of that name is hidden, so the first of them is taken instead of refusing a
    // name the model knows.
    if (hidden != nullptr) {
      *value = hidden->value;
      return true;
    }
  }
  *error = ItemLabel(item) + ": " + text + " is not allowed; the model allows " + AllowedValues(item);
  return false;
}

const ModelItem* FindItemByName(const std::vector<ModelItem>& items, const std::string& name, NameScope scope,
                                std::string* error) {
  std::vector<const ModelItem*> named[2];  // devmode items, printer-data items
  for (const ModelItem& item : items) {
    if (SameName(item.name, name)) named[item.inPrinterData ? 1 : 0].push_back(&item);
  }
  const std::vector<const ModelItem*>* found = &named[scope == NameScope::PrinterData ? 1 : 0];
  // The printer data is tried only when no devmode item has the name. Two devmode items of one
  // name stay ambiguous, even if the printer data has just one.
  if (scope == NameScope::DevmodeFirst && found->empty()) found = &named[1];
  // The result points into the caller's vector, so it is valid only while that vector lives
  // unchanged.
  if (found->size() == 1) return found->front();
  if (found->empty()) {
    *error = "the model has no item named \"" + name + "\" (kvtdm options lists them)";
  } else {
    std::string ids;
    for (const ModelItem* item : *found) ids += (ids.empty() ? "" : ", ") + ItemIdText(item->id);
    *error = "items " + ids + " are all named \"" + name + "\": give the identifier";
  }
  return nullptr;
}

std::string ItemIdText(uint32_t id) {
  // "0x", four digits and the closing null take 7 bytes. The mask below keeps the number to four
  // digits, so identifier 8 gives "0x0008" and none is cut.
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", id & 0xFFFF);
  return text;
}

std::string ItemLabel(const ModelItem& item) { return "item " + ItemIdText(item.id) + " " + item.name; }

std::string AllowedValues(const ModelItem& item) {
  if (item.isRange) return std::to_string(item.low) + " to " + std::to_string(item.high);
  std::string text;
  for (const ModelChoice& choice : item.choices) {
    text += (text.empty() ? "" : " | ") + choice.name + " (" + std::to_string(choice.value) + ")";
  }
  return text;
}

std::string ModelFilePath(const std::string& model) {
  const std::filesystem::path given(model);
  // "model.ddd" has no parent path and is looked for in the program folder; "./model.ddd" has one
  // and is used as given, from the current folder.
  return (given.has_parent_path() ? given : ProgramFolder() / given).string();
}

// *options is replaced as a whole on success, so settings the caller made before are lost, and it
// stays untouched on failure.
bool ModelPrinterOptions(const std::string& model, SandboxPrinterOptions* options, std::string* error) {
  const std::filesystem::path given(model);
  const std::filesystem::path path = ModelFilePath(model);
  // A bare name is looked for in the program folder: the message names where it was looked for.
  const std::string shown = given.has_parent_path() ? model : path.string();
  // The overload with an error code does not throw: a missing file simply is no folder here, and
  // the open below reports it. A folder is caught now because Linux lets it be opened and fails
  // only the read, which would give a misleading message.
  std::error_code folder;
  if (std::filesystem::is_directory(path, folder)) {
    *error = shown + ": is a folder, not a file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  char header[DDD_HEADER_SIZE] = {};
  if (!in) {
    *error = shown + ": cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  if (!in.read(header, sizeof header)) {
    *error = shown + ": not a device-description file (shorter than its header)";
    return false;
  }
  // The name field has a fixed size and may be filled to its end without a null, so its length is
  // bounded by the field.
  const std::string modelName(header + DDD_MODEL_NAME_OFFSET, strnlen(header + DDD_MODEL_NAME_OFFSET, DDD_MODEL_NAME_SIZE));
  *options = SandboxPrinterOptions{};
  options->dataFile = win::FromUtf8(path.filename().string());
  // A header without a name falls back to the file's name without its extension.
  options->printerName = win::FromUtf8(modelName.empty() ? path.stem().string() : modelName);
  // Set only for a path of its own; a bare name leaves the folder at its default.
  if (given.has_parent_path()) options->modelFolder = path.parent_path().string();
  return true;
}

}  // namespace kvt::print
