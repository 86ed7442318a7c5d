/*
 * Reads a model's section of an INI file into a PreConfigData block, then answers from that block
 * which flags and value an item has, or writes all of it into the devmode records. The block keeps
 * the file's own numbers; they go through kValueMaps only when a value is asked for or written, so
 * it can hold a number that does not map. Macros are kept as id and value, and kMacroLists
 * supplies their effect at each use. Lookups ask the macros first and the bulk write applies them
 * last, so a macro set to 1 beats an item's own lines both ways.
 */
#include "core/preconfig/preconfig.h"

#include "core/fields/cdm_item_io.h"
#include "core/handle/cddd_handle.h"
#include "core/trace/trace_log.h"
#include "core/util/resource_service.h"
#include "platform/win/win32.h"

#include <iterator>
#include <string>
#include <vector>

namespace {

// The names are the first part of a line's key: "ColorMode.enforced=gray" gives item 0x010E the
// file value 1 and the enforced flag. An item added here also needs a row in kValueMaps, or its
// value is never applied.
constexpr PreConfigFuncId kPreConfigFuncIdTbl[] = {
    {u"Special1", 0x1421}, {u"ColorMode", 0x010E}, {u"JobType", 0x014E},     {u"duplex", 0x0010},
    {u"banner", 0x014C},   {u"staple", 0x0140},    {u"punch", 0x0155},       {u"fonttype", 0x0537},
    {u"font_subst", 0x0124}, {u"AccountMode", 0x142B}, {u"popup_admin", 0x142C}, {u"popup_user", 0x142D},
};

// One name table serves all items, so "on" and "gray" are both just 1; the item's value map
// decides what that number becomes.
constexpr PreConfigValue kPreConfigValueTbl[] = {
    {u"on", 1},           {u"off", 0},          {u"true", 1},         {u"false", 0},
    {u"auto_color", 0},   {u"gray", 1},         {u"color", 2},        {u"hide", 0},
    {u"dimout", 1},       {u"show", 2},         {u"normal_print", 0}, {u"secure_print", 1},
    {u"sample_print", 2}, {u"box_print", 3},    {u"delay_print", 4},
};

// LOG is parsed like the others, but its id has no row in kMacroLists, so it changes no item.
constexpr PreConfigMacroId kPreConfigMacroIdTbl[] = {
    {u"USE_SPECIAL1", 0}, {u"MONOCOLOR_PRINT", 1}, {u"SECURE_PRINT", 2}, {u"LOG", kPrCfgMacroNone},
};

// What a macro set to 1 applies.
struct MacroEntry {
  DDMID id;
  // A file value, converted through kValueMaps like the value of an item entry.
  LONG value;
  WORD flags;
};
// Flags 0x12 are enforced and show; 0x0A below is enforced and dimout. Each macro entry carries
// the enforced flag, so it is written in both write modes.
constexpr MacroEntry kMacroSpecial1[] = {{0x1421, 1, 0x12}};
// 0x050F has no key in kPreConfigFuncIdTbl; with the built-in tables this macro is the one way to
// set it, which is why kValueMaps has a row for it.
constexpr MacroEntry kMacroMonocolor[] = {{0x010E, 1, 0x0A}, {0x050F, 0, 0x02}};
constexpr MacroEntry kMacroSecure[] = {{0x014E, 1, 0x0A}};
struct MacroList {
  SHORT macroId;
  const MacroEntry* entries;
  int count;
};
constexpr MacroList kMacroLists[] = {
    {0, kMacroSpecial1, static_cast<int>(std::size(kMacroSpecial1))},
    {1, kMacroMonocolor, static_cast<int>(std::size(kMacroMonocolor))},
    {2, kMacroSecure, static_cast<int>(std::size(kMacroSecure))},
};

// File value -> stored item value; a value outside the map is not applied.
struct ValueMapRow {
  LONG file;
  LONG item;
};
constexpr ValueMapRow kPrcfg2OnOff[] = {{1, 1}, {0, 0}};
constexpr ValueMapRow kPrcfg2ColorMode[] = {{0, 0}, {2, 2}, {1, 1}};
constexpr ValueMapRow kPrcfg2JobType[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
// Stored duplex values start at 1: "duplex.default=off" is file value 0 and is stored as 1.
constexpr ValueMapRow kPrcfg2Duplex[] = {{0, 1}, {1, 2}, {2, 3}};
constexpr ValueMapRow kPrcfg2Banner[] = {{0, 0}, {1, 1}, {2, 2}};
// The last row crosses over: file value 9 is stored as 10, and 10 as 9.
constexpr ValueMapRow kPrcfg2Staple[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5},
                                         {6, 6}, {7, 7}, {8, 8}, {9, 10}, {10, 9}};
constexpr ValueMapRow kPrcfg2Punch[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
// The order is reversed here: file value 0 is stored as 2, and 2 as 0.
constexpr ValueMapRow kPrcfg2FontSubst[] = {{0, 2}, {1, 1}, {2, 0}};
constexpr ValueMapRow kPrcfg2ZeroOne[] = {{0, 0}, {1, 1}};
struct ValueMap {
  DDMID id;
  const ValueMapRow* rows;
  int count;
};
#define KVT_MAP(id, rows) {id, rows, static_cast<int>(std::size(rows))}
constexpr ValueMap kValueMaps[] = {
    KVT_MAP(0x1421, kPrcfg2OnOff),     KVT_MAP(0x010E, kPrcfg2ColorMode), KVT_MAP(0x014E, kPrcfg2JobType),
    KVT_MAP(0x0010, kPrcfg2Duplex),    KVT_MAP(0x014C, kPrcfg2Banner),    KVT_MAP(0x0140, kPrcfg2Staple),
    KVT_MAP(0x0155, kPrcfg2Punch),     KVT_MAP(0x0537, kPrcfg2OnOff),     KVT_MAP(0x0124, kPrcfg2FontSubst),
    KVT_MAP(0x142B, kPrcfg2ZeroOne),   KVT_MAP(0x142C, kPrcfg2ZeroOne),   KVT_MAP(0x142D, kPrcfg2ZeroOne),
    KVT_MAP(0x050F, kPrcfg2OnOff),
};
#undef KVT_MAP

// Values longer than this are cut to kCutChars characters.
constexpr size_t kWholeValueChars = 31;
// A value of 31 characters stays whole, while one of 32 is cut to 30, not to 31.
constexpr size_t kCutChars = 30;

// Leaves *itemValue untouched when it returns false, either for an id without a map or for a file
// value without a row.
bool _ConvertDdmValue(DDMID id, LONG fileValue, LONG* itemValue) {
  for (const ValueMap& map : kValueMaps) {
    if (map.id != id) continue;
    for (int i = 0; i < map.count; ++i) {
      if (map.rows[i].file == fileValue) {
        *itemValue = map.rows[i].item;
        return true;
      }
    }
    return false;
  }
  return false;
}

// 0 stands for a missing file, an empty one and one of 4 GB or more; the callers treat them all as
// no file.
DWORD _MyGetFileSize(LPCWSTR path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return 0;
  return data.nFileSizeHigh != 0 ? 0 : data.nFileSizeLow;
}

// The strings of a double-NUL-ended block.
std::vector<std::u16string> SplitBlock(const std::u16string& block) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  // An empty string ends the block, so the closing NULs yield no empty parts.
  while (start < block.size() && block[start] != u'\0') {
    size_t end = block.find(u'\0', start);
    if (end == std::u16string::npos) end = block.size();
    parts.emplace_back(block, start, end - start);
    start = end + 1;
  }
  return parts;
}

// Section names carry underscores where the model name has spaces, hyphens or slashes: "AB-12 C/D"
// is looked up as "AB_12_C_D".
std::u16string SectionKeyOf(LPCWSTR modelName) {
  std::u16string key = modelName;
  for (char16_t& c : key) {
    if (c == u' ' || c == u'-' || c == u'/') c = u'_';
  }
  return key;
}

// Picks the section that matches the model, ignoring case, or else "default". It does not check
// that "default" exists; that shows up when the section is read and yields nothing. False means
// that no section names could be read.
bool _GetTargetSectionName(LPCWSTR modelName, LPCWSTR path, DWORD chars, std::u16string* section) {
  std::u16string names(chars, u'\0');
  const DWORD got = GetPrivateProfileSectionNamesW(names.data(), chars, path);
  if (got == 0) return false;
  // The returned count leaves out the final NUL, so one more character is kept for it.
  names.resize(got + 1);
  const std::u16string wanted = SectionKeyOf(modelName);
  for (const std::u16string& name : SplitBlock(names)) {
    if (_wcsicmp(name.c_str(), wanted.c_str()) == 0) {
      *section = name;
      return true;
    }
  }
  *section = u"default";
  return true;
}

// The section's lines, or an empty list when the file, its section or its lines are missing.
std::vector<std::u16string> _GetTargetSectionData(LPCWSTR modelName, LPCWSTR path, std::u16string* section) {
  const DWORD bytes = _MyGetFileSize(path);
  if (bytes == 0) return {};
  // Two characters for each file byte plus two for the closing NULs, so that the section fits
  // uncut: a 100-byte file gets 202.
  const DWORD chars = bytes * 2 + 2;
  if (!_GetTargetSectionName(modelName, path, chars, section)) return {};
  std::u16string block(chars, u'\0');
  const DWORD got = GetPrivateProfileSectionW(section->c_str(), block.data(), chars, path);
  if (got == 0) return {};
  block.resize(got + 1);
  return SplitBlock(block);
}

// The value of the first line that begins with prefix (no case), cut as values are.
bool _MyGetPrivateProfileString(const std::vector<std::u16string>& lines, const std::u16string& prefix,
                                std::u16string* value) {
  // The first matching line wins when a key is repeated. The prefix ends in "=", so a longer key
  // that merely starts the same does not match.
  for (const std::u16string& line : lines) {
    if (line.size() < prefix.size()) continue;
    if (_wcsnicmp(line.c_str(), prefix.c_str(), prefix.size()) != 0) continue;
    *value = line.substr(prefix.size());
    if (value->size() > kWholeValueChars) value->resize(kCutChars);
    return true;
  }
  return false;
}

// The value-name table of the file being parsed.
struct ValueNames {
  const PreConfigValue* rows;
  int count;
};

bool _ValueNameToValue(const ValueNames& names, const std::u16string& text, LONG* value) {
  for (int i = 0; i < names.count; ++i) {
    if (_wcsicmp(names.rows[i].name, text.c_str()) == 0) {
      *value = names.rows[i].value;
      return true;
    }
  }
  return false;
}

// The leading decimal digits; false when there are none.
bool _Myatoi(const std::u16string& text, LONG* value) {
  LONG n = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    // Stops adding digits before n can overflow a LONG: "12345678901" gives 123456789. The loop
    // still runs over the remaining digits.
    if (n < 100000000) n = n * 10 + (text[i] - u'0');
  }
  // A sign or a leading space is not a digit, so "-1" fails, while "12ab" gives 12.
  if (i == 0) return false;
  *value = n;
  return true;
}

// Names are tried before digits, so a table name that starts with a digit would win over its
// number.
bool ConvertValue(const ValueNames& names, const std::u16string& text, LONG* value) {
  return _ValueNameToValue(names, text, value) || _Myatoi(text, value);
}

// Gives "duplex.default=" for an item line, or "SECURE_PRINT=" for a macro line, where word is
// null.
std::u16string LinePrefix(LPCWSTR key, LPCWSTR word) {
  std::u16string prefix = key;
  if (word != nullptr) prefix += std::u16string(u".") + word;
  return prefix + u"=";
}

// Enforced wins over default; a value that does not convert counts as 0 and the flag still holds.
bool _GetEnforcedAndDefault(const ValueNames& names, const std::vector<std::u16string>& lines, LPCWSTR key, LONG* value, WORD* flags) {
  std::u16string text;
  WORD flag = 0;
  // When both lines are present the default line is not read, so at most one of the two flags is
  // set.
  if (_MyGetPrivateProfileString(lines, LinePrefix(key, u"enforced"), &text)) flag = kPrCfgEnforced;
  else if (_MyGetPrivateProfileString(lines, LinePrefix(key, u"default"), &text)) flag = kPrCfgDefault;
  else return false;
  // "duplex.enforced=abc" therefore locks the item with file value 0, which its map stores as 1.
  if (!ConvertValue(names, text, value)) *value = 0;
  *flags |= flag;
  return true;
}

bool _GetDisplay(const ValueNames& names, const std::vector<std::u16string>& lines, LPCWSTR key, WORD* flags) {
  std::u16string text;
  LONG value;
  if (!_MyGetPrivateProfileString(lines, LinePrefix(key, u"display"), &text)) return false;
  if (!ConvertValue(names, text, &value)) return false;
  // The cases are the numbers of "hide", "dimout" and "show". Since the name table is shared,
  // other names with the same number work too: "on" is 1 and dims the item.
  switch (value) {
    case 0: *flags |= kPrCfgHide; return true;
    case 1: *flags |= kPrCfgDimout; return true;
    case 2: *flags |= kPrCfgShow; return true;
    default: return false;
  }
}

// Any value that converts is kept, but only 1 switches the macro on later, so "on", "true" and "1"
// are equivalent and 0 or 2 has no effect.
bool _GetMacro(const ValueNames& names, const std::vector<std::u16string>& lines, LPCWSTR name, LONG* value) {
  std::u16string text;
  return _MyGetPrivateProfileString(lines, LinePrefix(name, nullptr), &text) && ConvertValue(names, text, value);
}

const MacroList* _GetFuncDataByMacro(WORD macroId) {
  for (const MacroList& list : kMacroLists) {
    if (static_cast<WORD>(list.macroId) == macroId) return &list;
  }
  return nullptr;
}

// The entry of a macro set to 1 that names the item (macros in entry order).
const MacroEntry* _GetPreConfigValueFromMacro(DDMID id, const PreConfigData* data) {
  // The first active macro that names the item decides, and the search ends there.
  for (WORD m = 0; m < data->macroCount; ++m) {
    if (data->macros[m].value != 1) continue;
    const MacroList* list = _GetFuncDataByMacro(data->macros[m].macroId);
    if (list == nullptr) continue;
    for (int i = 0; i < list->count; ++i) {
      if (list->entries[i].id == id) return &list->entries[i];
    }
  }
  return nullptr;
}

const PreConfigItemEntry* _GetPreConfigValueFromFunc(DDMID id, const PreConfigData* data) {
  for (WORD i = 0; i < data->itemCount; ++i) {
    if (data->items[i].id == id) return &data->items[i];
  }
  return nullptr;
}

// A file value without a map row is skipped here, so a typing error in the file leaves the item's
// present value alone.
bool _MyddmSetValue(DDMID id, LONG fileValue, void* devmode, void* printerData) {
  LONG itemValue;
  if (!_ConvertDdmValue(id, fileValue, &itemValue)) return false;
  return cdm_WriteNumber(id, devmode, printerData, itemValue) == TRUE;
}

// Display flags alone never cause a write. Any mode other than kPrCfgWriteEnforced accepts both
// defaults and enforced values.
bool Wanted(WORD flags, int mode) {
  const WORD mask = mode == kPrCfgWriteEnforced ? kPrCfgEnforced : (kPrCfgDefault | kPrCfgEnforced);
  return (flags & mask) != 0;
}

}  // namespace

LPWSTR PreConfig_GetPreConfigFileName(CdddHandle* handle) {
  if (handle == nullptr || handle->main == nullptr) return nullptr;
  DddFileInfo* info = nullptr;
  if (ddd_GetFileInfo(handle->main, &info) != DDD_OK) return nullptr;
  // The name is copied before the info block is freed on the next line, since linkedName is
  // reached through that block.
  std::u16string name = info->linkedName != nullptr ? info->linkedName : u"";
  ddd_Free(&info, DDD_CAT_FILEINFO);
  // A model without a linked file names its pre-configuration after its main file.
  if (name.empty() && handle->dataFile != nullptr) {
    name = handle->dataFile;
    // Keeps what follows the last separator. Without a separator, npos + 1 wraps to 0 and nothing
    // is erased.
    name.erase(0, name.find_last_of(u"\\/") + 1);
  }
  const std::u16string directory = qvlib_DriverDirectory();
  if (name.empty() || directory.empty()) return nullptr;
  const size_t dot = name.rfind(u'.');
  // "abc.dat" and "abc" both become "abc.cfg"; only the part after the last dot is replaced.
  name = dot == std::u16string::npos ? name + u".cfg" : name.substr(0, dot + 1) + u"cfg";
  const std::u16string path = directory + name;
  auto* out = static_cast<LPWSTR>(GlobalAlloc(GPTR, (path.size() + 1) * sizeof(WCHAR)));
  if (out == nullptr) return nullptr;
  std::copy(path.begin(), path.end(), out);
  return out;
}

PreConfigData* PreConfig_OpenFileEx(LPCWSTR modelName, LPCWSTR path) {
  Logout_SetLogoutStatus();
  return PreConfig_OpenFile(modelName, path, kPreConfigFuncIdTbl, static_cast<int>(std::size(kPreConfigFuncIdTbl)),
                            kPreConfigValueTbl, static_cast<int>(std::size(kPreConfigValueTbl)),
                            kPreConfigMacroIdTbl, static_cast<int>(std::size(kPreConfigMacroIdTbl)));
}

// The caller's tables govern parsing only. Later lookups and writes use the built-in kMacroLists
// and kValueMaps, so ids in other tables must match those to have any effect. A section with lines
// but no known key gives a block with zero counts, not null.
PreConfigData* PreConfig_OpenFile(LPCWSTR modelName, LPCWSTR path, const PreConfigFuncId* items, int itemCount,
                                  const PreConfigValue* values, int valueCount, const PreConfigMacroId* macros,
                                  int macroCount) {
  if (modelName == nullptr || path == nullptr) return nullptr;
  const ValueNames names{values, valueCount};
  std::u16string section;
  const std::vector<std::u16string> lines = _GetTargetSectionData(modelName, path, &section);
  if (lines.empty()) return nullptr;

  // Entries are gathered in vectors first, so that each array can be allocated once at its exact
  // size.
  std::vector<PreConfigItemEntry> found;
  for (int k = 0; k < itemCount; ++k) {
    LONG value = 0;
    WORD flags = 0;
    _GetEnforcedAndDefault(names, lines, items[k].name, &value, &flags);
    _GetDisplay(names, lines, items[k].name, &flags);
    // An item with only a display line is kept too. Its value stays 0 and is never used, because
    // neither the default nor the enforced flag is set.
    if (flags != 0) found.push_back({items[k].id, value, flags});
  }
  std::vector<PreConfigMacroEntry> foundMacros;
  for (int k = 0; k < macroCount; ++k) {
    LONG value;
    if (_GetMacro(names, lines, macros[k].name, &value)) foundMacros.push_back({static_cast<WORD>(macros[k].macroId), value});
  }

  // Zero-filled, so the array pointers are null until they are assigned, which the failure path
  // below relies on.
  auto* data = static_cast<PreConfigData*>(GlobalAlloc(GPTR, sizeof(PreConfigData)));
  if (data == nullptr) return nullptr;
  data->itemCount = static_cast<WORD>(found.size());
  data->macroCount = static_cast<WORD>(foundMacros.size());
  if (!found.empty()) data->items = static_cast<PreConfigItemEntry*>(GlobalAlloc(GPTR, found.size() * sizeof(PreConfigItemEntry)));
  if (!foundMacros.empty()) {
    data->macros = static_cast<PreConfigMacroEntry*>(GlobalAlloc(GPTR, foundMacros.size() * sizeof(PreConfigMacroEntry)));
  }
  if ((!found.empty() && data->items == nullptr) || (!foundMacros.empty() && data->macros == nullptr)) {
    // Frees whichever of the two arrays was allocated; the closing function skips null pointers.
    PreConfig_CloseFile(data);
    return nullptr;
  }
  // Newest first, as the lists were built by prepending.
  std::copy(found.rbegin(), found.rend(), data->items);
  std::copy(foundMacros.rbegin(), foundMacros.rend(), data->macros);
  return data;
}

void PreConfig_CloseFileEx(PreConfigData* data) { PreConfig_CloseFile(data); }

// Accepts null, as returned by a failed open. It frees the arrays before the block that holds
// their pointers.
void PreConfig_CloseFile(PreConfigData* data) {
  if (data == nullptr) return;
  if (data->items != nullptr) GlobalFree(data->items);
  if (data->macros != nullptr) GlobalFree(data->macros);
  GlobalFree(data);
}

BOOL PreConfig_GetPropertyFlg(DDMID id, const PreConfigData* data, WORD* flags) {
  if (data == nullptr || flags == nullptr) return FALSE;
  // The macro's flags replace the item's own and are not merged: with SECURE_PRINT=1, JobType
  // reports enforced and dimout even if the section says "JobType.display=hide".
  if (const MacroEntry* entry = _GetPreConfigValueFromMacro(id, data)) {
    *flags = entry->flags;
    return TRUE;
  }
  if (const PreConfigItemEntry* entry = _GetPreConfigValueFromFunc(id, data)) {
    *flags = entry->flags;
    return TRUE;
  }
  return FALSE;
}

BOOL PreConfig_IsEnforcedProperty(DDMID id, const PreConfigData* data) {
  WORD flags = 0;
  return PreConfig_GetPropertyFlg(id, data, &flags) && (flags & kPrCfgEnforced) != 0 ? TRUE : FALSE;
}

BOOL PreConfig_GetDefaultData(DDMID id, const PreConfigData* data, LONG* value) {
  if (data == nullptr || value == nullptr) return FALSE;
  LONG fileValue;
  const MacroEntry* macro = _GetPreConfigValueFromMacro(id, data);
  const PreConfigItemEntry* item = _GetPreConfigValueFromFunc(id, data);
  // Unlike the flag lookup, this passes over an entry that has display flags only, because its
  // value was not set by the file.
  if (macro != nullptr && (macro->flags & (kPrCfgDefault | kPrCfgEnforced)) != 0) fileValue = macro->value;
  else if (item != nullptr && (item->flags & (kPrCfgDefault | kPrCfgEnforced)) != 0) fileValue = item->value;
  else return FALSE;
  // Returns the stored value, not the file's: "duplex.default=1" yields 2. A value that does not
  // map gives FALSE and leaves *value untouched.
  return _ConvertDdmValue(id, fileValue, value) ? TRUE : FALSE;
}

BOOL PreConfig_SetAllDataToDDM(const PreConfigData* data, int mode, void* devmode, void* printerData) {
  if (data == nullptr) return FALSE;
  for (WORD i = 0; i < data->itemCount; ++i) {
    const PreConfigItemEntry& entry = data->items[i];
    // The result is ignored on purpose of the loop: one item that does not map or cannot be
    // written does not stop the rest, and TRUE is still returned.
    if (Wanted(entry.flags, mode)) _MyddmSetValue(entry.id, entry.value, devmode, printerData);
  }
  // Must run after the items so that macros overwrite them: with "JobType.default=normal_print"
  // and SECURE_PRINT=1, 0 is written first and then 1.
  for (WORD m = 0; m < data->macroCount; ++m) {
    if (data->macros[m].value != 1) continue;
    const MacroList* list = _GetFuncDataByMacro(data->macros[m].macroId);
    if (list == nullptr) continue;
    for (int i = 0; i < list->count; ++i) {
      if (Wanted(list->entries[i].flags, mode)) _MyddmSetValue(list->entries[i].id, list->entries[i].value, devmode, printerData);
    }
  }
  return TRUE;
}

// Chooses the section as parsing does, so a model without its own section gets the comment of
// "default".
LPWSTR PreConfig_GetPrCfgVersionComment(LPCWSTR modelName, LPCWSTR path) {
  if (modelName == nullptr || path == nullptr) return nullptr;
  const DWORD bytes = _MyGetFileSize(path);
  if (bytes == 0) return nullptr;
  std::u16string section;
  if (!_GetTargetSectionName(modelName, path, bytes * 2 + 2, &section)) return nullptr;
  std::u16string text(bytes * 2 + 2, u'\0');
  const DWORD got = GetPrivateProfileStringW(section.c_str(), u"COMMENT", u"", text.data(),
                                             static_cast<DWORD>(text.size()), path);
  // got does not count the NUL; the extra zero-filled character supplies it.
  auto* out = static_cast<LPWSTR>(GlobalAlloc(GPTR, (got + 1) * sizeof(WCHAR)));
  if (out == nullptr) return nullptr;
  std::copy(text.begin(), text.begin() + got, out);
  return out;
}
