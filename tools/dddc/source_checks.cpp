// Source rules: unique ids, option items numbered by position, constraint indexes in range,
// references that resolve, paper and tray numbers, the "%" ZOLT marker, plain library file names.
#include "source_checks.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "compiler.h"
#include "core/ddd/ddd_schema.h"
#include "core/devmode/ddm_items.h"
#include "core/zolt/fax_records.h"
#include "source_values.h"

namespace dddc {

namespace {

// Refuses a model source whose records do not fit together, throwing CompileError at the first
// broken rule it finds. checkModel first has collectIds gather the ids and the number of records
// of each category, and the later checks only read that result. References are resolved in two
// ways: needRef looks for a record's id, while needIndexes and needGroups take a 1-based position
// in a list. The source itself is only read, so a passed check leaves nothing behind for other
// code.
constexpr int64_t kLastStandardBin = 15;     // DMBIN_FORMSOURCE
constexpr int64_t kLastStandardPaper = 118;  // DMPAPER_PENV_10_ROTATED
constexpr int64_t kFirstDeviceValue = 256;   // DMBIN_USER, DMPAPER_USER
constexpr uint32_t kTypedRange = 4, kTypedText = 6;  // select methods of values the user types

// The category must be one that dddCategoryDef knows, because its result is used untested. A
// category absent from the source gives an undefined node, which callers test before using its
// size.
const YAML::Node records(const YAML::Node& source, WORD category) { return source[dddCategoryDef(category)->name]; }

std::string where(WORD category, size_t i) {
  return std::string(dddCategoryDef(category)->name) + "[" + std::to_string(i) + "]";
}

// Holds what both kinds of reference need: the ids of each category for lookups by id, and the
// record counts for lookups by position.
struct Ids {
  std::map<WORD, std::set<uint32_t>> byCategory;
  std::map<WORD, size_t> counts;
  bool has(WORD category, uint32_t id) const {
    auto it = byCategory.find(category);
    // A category without records has no entry here and simply has no ids.
    return it != byCategory.end() && it->second.count(id) > 0;
  }
};

Ids collectIds(const YAML::Node& source) {
  Ids ids;
  for (WORD c = 3; c <= 23; ++c) {
    const YAML::Node list = records(source, c);
    // A count is stored even for an absent list, so that counts.at finds an entry for each
    // category visited here and does not throw.
    ids.counts[c] = list && list.IsSequence() ? list.size() : 0;
    for (size_t i = 0; i < ids.counts[c]; ++i) {
      auto id = static_cast<uint32_t>(number(list[i]["id"], where(c, i) + ".id", 0, 0xFFFF));
      // The insert fails when the id is already in the set. Sets are kept per category, so the
      // same id may appear in two categories.
      if (!ids.byCategory[c].insert(id).second) {
        throw CompileError(where(c, i) + ": id " + std::to_string(id) + " is used twice");
      }
    }
  }
  return ids;
}

// A missing value reads as 0. With zeroAllowed that means no reference; without it, 0 is looked up
// like any other id and fails unless a record has it.
void needRef(const Ids& ids, WORD category, const YAML::Node& value, const std::string& what, bool zeroAllowed) {
  uint32_t id = numberOr(value, what, 0, 0xFFFF);
  if (id == 0 && zeroAllowed) return;
  if (!ids.has(category, id)) {
    throw CompileError(what + ": no " + dddCategoryDef(category)->name + " record with id " + std::to_string(id));
  }
}

void needIndexes(const Ids& ids, WORD category, const YAML::Node& list, const std::string& what) {
  if (!list) return;
  for (const YAML::Node& e : list) {
    int64_t index = number(e, what, 0, 0xFFFF);
    // With four records, 1 to 4 pass while 0 and 5 are refused.
    if (index < 1 || static_cast<size_t>(index) > ids.counts.at(category)) {
      throw CompileError(what + ": " + std::to_string(index) + " is not a 1-based index of " +
                         dddCategoryDef(category)->name);
    }
  }
}

void needGroups(const Ids& ids, const YAML::Node& value, const std::string& what) {
  // Only a map of type "group" with a value refers to a group; every other form of value passes
  // through here unchecked.
  if (value && value.IsMap() && value["type"] && value["type"].as<std::string>() == "group" && value["value"]) {
    int64_t index = number(value["value"], what, 0, 0xFFFF);
    if (index < 1 || static_cast<size_t>(index) > ids.counts.at(DDD_CAT_GROUPED_VALUES)) {
      throw CompileError(what + ": group " + std::to_string(index) + " is not a grouped_values index");
    }
  }
}

// Checks a category of options together with the category of items they select from. It runs once
// for the device options and once for the document options.
void checkOptions(const YAML::Node& source, const Ids& ids, WORD category, WORD itemCategory) {
  const YAML::Node list = records(source, category);
  for (size_t i = 0; list && i < list.size(); ++i) {
    const YAML::Node r = list[i];
    std::string w = where(category, i);
    // Entries are looked up as ids, but the position rule for items further down makes id and
    // position the same number, so a passing entry is valid either way.
    for (const YAML::Node& item : r["select_items"]) needRef(ids, itemCategory, item, w + ".select_items", false);
    needIndexes(ids, DDD_CAT_CONFLICT, r["conflicts"], w + ".conflicts");
    needIndexes(ids, DDD_CAT_REQUIREMENT, r["requirements"], w + ".requirements");
    // Size and icon are optional: 0 or a missing value means none.
    needRef(ids, DDD_CAT_SIZE, r["size"], w + ".size", true);
    needRef(ids, DDD_CAT_ICON, r["icon"], w + ".icon", true);
    size_t count = r["select_items"] ? r["select_items"].size() : 0;
    uint32_t def = numberOr(r["default_index"], w + ".default_index", 0, 0xFFFF);
    // The default is a position within select_items, not an id: with three items only 1 to 3 pass.
    // A missing default reads as 0, so an option with items must give one, while an option without
    // items is not tested.
    if (count > 0 && (def < 1 || def > count)) throw CompileError(w + ".default_index: not a select-item position");
    // A typed value's range or length message names the item: one the user types needs a name.
    const uint32_t method = numberOr(r["select_method"], w + ".select_method", 0, 0xFF);
    // Only a missing name or an empty scalar counts as unnamed; a name in another form, such as a
    // map, is accepted here.
    const bool named = r["name"] && (!r["name"].IsScalar() || !r["name"].as<std::string>().empty());
    if ((method == kTypedRange || method == kTypedText) && !named) {
      throw CompileError(w + ": a typed item (select method " + std::to_string(method) +
                         ") needs a name, which its range and length messages give");
    }
  }
  const YAML::Node items = records(source, itemCategory);
  for (size_t i = 0; items && i < items.size(); ++i) {
    const YAML::Node r = items[i];
    std::string w = where(itemCategory, i);
    // The value search takes select-item entries as table positions, the other lookups as ids.
    if (number(r["id"], w + ".id", 0, 0xFFFF) != static_cast<int64_t>(i + 1)) {
      throw CompileError(w + ": option-item id must equal its 1-based position " + std::to_string(i + 1));
    }
    needIndexes(ids, DDD_CAT_CONFLICT, r["conflicts"], w + ".conflicts");
    needIndexes(ids, DDD_CAT_REQUIREMENT, r["requirements"], w + ".requirements");
    needRef(ids, DDD_CAT_SIZE, r["size"], w + ".size", true);
    needRef(ids, DDD_CAT_ICON, r["icon"], w + ".icon", true);
    uint32_t refCategory = numberOr(r["ref_category"], w + ".ref_category", 0, 0xFFFF);
    if (refCategory != 0) {
      // Has to come before needRef, which reads the category's name for its message and would
      // dereference a null pointer.
      if (dddCategoryDef(static_cast<WORD>(refCategory)) == nullptr) throw CompileError(w + ".ref_category: no such category");
      // Once a category is given, a missing ref_id reads as 0 and is not taken as no reference.
      needRef(ids, static_cast<WORD>(refCategory), r["ref_id"], w + ".ref_id", false);
    }
    needGroups(ids, r["value"], w + ".value");
  }
}

void checkTraysAndPapers(const YAML::Node& source, const Ids& ids) {
  for (WORD c : {DDD_CAT_INPUT_TRAY, DDD_CAT_OUTPUT_TRAY}) {
    const YAML::Node list = records(source, c);
    for (size_t i = 0; list && i < list.size(); ++i) {
      std::string w = where(c, i);
      // Tray records are looked up by their bin value: a standard bin 1-15 or a device bin from 256.
      int64_t id = number(list[i]["id"], w + ".id", 0, 0xFFFF);
      // Refuses 0 and the gap from 16 to 255; 15 and 256 still pass.
      if (id == 0 || (id > kLastStandardBin && id < kFirstDeviceValue)) {
        throw CompileError(w + ": tray id " + std::to_string(id) + " is not a bin value");
      }
      // A tray must name an existing size, whereas an option may go without one.
      needRef(ids, DDD_CAT_SIZE, list[i]["size"], w + ".size", false);
      for (const YAML::Node& p : list[i]["papers"]) needRef(ids, DDD_CAT_PAPER, p, w + ".papers", false);
    }
  }
  const YAML::Node papers = records(source, DDD_CAT_PAPER);
  for (size_t i = 0; papers && i < papers.size(); ++i) {
    std::string w = where(DDD_CAT_PAPER, i);
    // Paper records are looked up by paper number: a standard paper 1-118 or a device paper from 256.
    int64_t id = number(papers[i]["id"], w + ".id", 0, 0xFFFF);
    // The gap for papers runs from 119 to 255, as their standard numbers go further than those of
    // the bins.
    if (id == 0 || (id > kLastStandardPaper && id < kFirstDeviceValue)) {
      throw CompileError(w + ": paper id " + std::to_string(id) + " is not a paper number");
    }
    for (const char* key : {"paper_size", "imageable_size", "margins"}) {
      needRef(ids, DDD_CAT_SIZE, papers[i][key], w + "." + key, false);
    }
    // The duplex size may be left out, unlike the three sizes checked in the loop above.
    needRef(ids, DDD_CAT_SIZE, papers[i]["duplex_size"], w + ".duplex_size", true);
  }
}

// Bytes of a value as the item access hands the item out; 0 for a flag, -1 for no number.
int itemWidth(DdmValueType type) {
  switch (type) {
    case DdmTypeFlag: return 0;
    case DdmTypeByte: return 1;
    case DdmTypeI16:
    case DdmTypeU16: return 2;
    case DdmTypeI32:
    case DdmTypeU32: return 4;
    default: return -1;
  }
}

// Uses the same scale as itemWidth, so that the two results can be compared directly. Signed and
// unsigned types of one size give the same width.
int valueWidth(uint8_t type) {
  switch (type) {
    case DDD_TYPE_FLAG: return 0;
    case DDD_TYPE_U8: return 1;
    case DDD_TYPE_I16:
    case DDD_TYPE_U16: return 2;
    case DDD_TYPE_I32:
    case DDD_TYPE_U32: return 4;
    default: return -1;
  }
}

// A rule compares an item with its value as the item access reads it: a value of another width
// would be compared with the wrong bytes.
void needItemWidth(const YAML::Node& entry, const std::string& what) {
  const YAML::Node value = entry["value"];
  // An entry without an id or without a typed value gives nothing to compare and is passed over.
  if (!entry["id"] || !value || !value.IsMap() || !value["type"]) return;
  const DdmItemInfo* item = ddm_FindItem(static_cast<DWORD>(number(entry["id"], what + ".id", 0, 0xFFFF)));
  // An id that the item table does not know has no width to hold the value against.
  if (item == nullptr) return;
  // The shown type wins over the stored one, as it is the form in which the item is handed out;
  // DdmTypeSame means the two do not differ.
  const int expected = itemWidth(item->shown != DdmTypeSame ? item->shown : item->type);
  const uint8_t type = valueType(value["type"], what + ".value");
  const int given = valueWidth(type);
  // A width of -1 on either side ends the check. A signed 16-bit value passes for an unsigned
  // 16-bit item, since 2 equals 2, but a one-byte value does not, and neither does a flag for a
  // byte item, 0 against 1.
  if (expected < 0 || given < 0 || given == expected) return;
  char id[8];
  std::snprintf(id, sizeof id, "%04X", item->id);
  throw CompileError(what + ": a " + valueTypeName(type) + " value for item 0x" + id + ", which holds " +
                     (expected == 0 ? std::string("a flag") : std::to_string(expected) + " bytes"));
}

void checkConditions(const YAML::Node& list, const Ids& ids, const std::string& w) {
  for (const YAML::Node& c : list) {
    needGroups(ids, c["value"], w + ".conditions");
    needItemWidth(c, w + ".conditions");
  }
}

void checkRest(const YAML::Node& source, const Ids& ids) {
  // Both categories keep their conditions, rule and solutions under the same keys, so one loop
  // serves them.
  for (WORD c : {DDD_CAT_CONFLICT, DDD_CAT_REQUIREMENT}) {
    const YAML::Node list = records(source, c);
    for (size_t i = 0; list && i < list.size(); ++i) {
      checkConditions(list[i]["conditions"], ids, where(c, i));
      needGroups(ids, list[i]["rule"]["value"], where(c, i) + ".rule");
      needItemWidth(list[i]["rule"], where(c, i) + ".rule");
      for (const YAML::Node& s : list[i]["solutions"]) needItemWidth(s, where(c, i) + ".solutions");
    }
  }
  const YAML::Node parts = records(source, DDD_CAT_IMAGE_CONDITION);
  for (size_t i = 0; parts && i < parts.size(); ++i) {
    // The outer image is the field, a map, and the inner one the id it holds. An id of 0 is not
    // taken as no image.
    needRef(ids, DDD_CAT_IMAGE, parts[i]["image"]["image"], where(DDD_CAT_IMAGE_CONDITION, i) + ".image", false);
  }
  const YAML::Node zolt = records(source, DDD_CAT_ZOLT);
  bool marker = false;
  for (size_t i = 0; zolt && i < zolt.size(); ++i) {
    const YAML::Node command = zolt[i]["command"];
    // The command may be a plain string or a map with a text entry; any other form counts as empty
    // text.
    std::string text = command && command.IsScalar() ? command.as<std::string>()
                       : command && command.IsMap() && command["text"] ? command["text"].as<std::string>() : "";
    // One record whose text begins with "%" is enough, wherever it stands in the list, and further
    // ones are not refused.
    marker = marker || (!text.empty() && text[0] == '%');
  }
  // An absent or empty list ends here too, because marker then stays false.
  if (!marker) throw CompileError("zolt_commands: the \"%\" record that places the code-built commands is missing");
}

void checkLibraryNames(const YAML::Node& info) {
  // The table ends at the row whose name is null.
  for (const DddPrinterInfoDef* row = _def_PrinterInfo; row->name != nullptr; ++row) {
    // Library names are in six consecutive items from DDD_PI_DLL_FIRST and in two separate ones;
    // all other rows are skipped.
    bool library = (row->item >= DDD_PI_DLL_FIRST && row->item < DDD_PI_DLL_FIRST + 6) ||
                   row->item == DDD_PI_RESOURCE_MODULES || row->item == DDD_PI_DLL_MORE;
    const YAML::Node v = info[row->name];
    if (!library || !v) continue;
    std::vector<std::string> names;
    // A row may hold a list or a single name; both end up in one vector, so the name test is
    // written once.
    if (v.IsSequence()) {
      for (const YAML::Node& n : v) names.push_back(n.as<std::string>());
    } else {
      names.push_back(v.as<std::string>());
    }
    for (const std::string& n : names) {
      if (n.empty()) continue;
      // "driver.dll" passes, while "sub/driver.dll" and "c:driver.dll" are refused. The names "."
      // and ".." contain none of the separators and need their own comparison.
      if (n.find_first_of("\\/:") != std::string::npos || n == "." || n == "..") {
        throw CompileError(std::string("printer_info.") + row->name + ": '" + n + "' is not a plain file name");
      }
    }
  }
}

// The fax address block keeps its length in 16 bits: more destinations than fit could never be sent.
void checkFaxDestinations(const YAML::Node& info) {
  const YAML::Node v = info["max_fax_destinations"];
  if (!v || !v.IsScalar()) return;
  // Read in a wide type, so that a count far above the limit still reaches the comparison. Text
  // that is no number makes yaml-cpp throw its own exception instead of a CompileError.
  const long long count = v.as<long long>();
  if (count > kFaxMaxDestinations) {
    throw CompileError("printer_info.max_fax_destinations: " + std::to_string(count) + " destinations, where a fax address block holds at most " +
                       std::to_string(kFaxMaxDestinations));
  }
}

}  // namespace

void checkModel(const YAML::Node& source) {
  // Has to run first: the other checks need its result, and its test for duplicates lets them rely
  // on an id naming one record of its category.
  Ids ids = collectIds(source);
  checkOptions(source, ids, DDD_CAT_DEVICE_OPTION, DDD_CAT_DEVICE_OPTION_ITEM);
  checkOptions(source, ids, DDD_CAT_DOCUMENT_ITEM, DDD_CAT_DOCUMENT_OPTION_ITEM);
  checkTraysAndPapers(source, ids);
  checkRest(source, ids);
  const YAML::Node info = source["printer_info"];
  // A source without printer_info is accepted and skips the checks of library names, fax
  // destinations and logo.
  if (info) {
    checkLibraryNames(info);
    checkFaxDestinations(info);
    needRef(ids, DDD_CAT_IMAGE, info["logo_image"], "printer_info.logo_image", true);
  }
}

}  // namespace dddc
