// The pre-configuration file: per model, an administrator's defaults, enforced (locked) values and
// display states of a few items, macros that switch a bundle of them, and a version comment. An INI
// file beside the device description, read once when the device-description handle is opened.
#pragma once

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

// Entry flags.
inline constexpr WORD kPrCfgDefault = 0x1;
inline constexpr WORD kPrCfgEnforced = 0x2;
inline constexpr WORD kPrCfgHide = 0x4;
inline constexpr WORD kPrCfgDimout = 0x8;
inline constexpr WORD kPrCfgShow = 0x10;

// Macro ids.
inline constexpr SHORT kPrCfgMacroNone = 999;

// Modes of PreConfig_SetAllDataToDDM.
inline constexpr int kPrCfgWriteDefaultsAndEnforced = 0;
inline constexpr int kPrCfgWriteEnforced = 1;

struct PreConfigItemEntry {
  DDMID id;
  LONG value;  // the file's value, mapped only when written
  WORD flags;
};

struct PreConfigMacroEntry {
  WORD macroId;
  LONG value;
};

// Entries stand in the reverse of the order in which they were found.
struct PreConfigData {
  WORD itemCount;
  WORD macroCount;
  PreConfigItemEntry* items;
  PreConfigMacroEntry* macros;
};

// Rows of the item-key, value-name and macro tables.
struct PreConfigFuncId {
  WCHAR name[32];
  DDMID id;
};
struct PreConfigValue {
  WCHAR name[32];
  LONG value;
};
struct PreConfigMacroId {
  WCHAR name[32];
  SHORT macroId;
};

struct CdddHandle;

// Driver directory + the linked device-description file's name (a single-file model: the main
// file's) with its extension made "cfg"; a new GlobalAlloc path, or null (no handle, no file name,
// no driver directory, no memory).
LPWSTR PreConfig_GetPreConfigFileName(CdddHandle* handle);

// Parses the file for a model; null when the file or its section is missing or memory runs out.
PreConfigData* PreConfig_OpenFileEx(LPCWSTR modelName, LPCWSTR path);
PreConfigData* PreConfig_OpenFile(LPCWSTR modelName, LPCWSTR path, const PreConfigFuncId* items, int itemCount,
                                  const PreConfigValue* values, int valueCount, const PreConfigMacroId* macros,
                                  int macroCount);
void PreConfig_CloseFileEx(PreConfigData* data);
void PreConfig_CloseFile(PreConfigData* data);

// 1 with the item's flags (macros set to 1 first, then the item entries); 0 when it has none.
BOOL PreConfig_GetPropertyFlg(DDMID id, const PreConfigData* data, WORD* flags);
// 1 when the item is locked.
BOOL PreConfig_IsEnforcedProperty(DDMID id, const PreConfigData* data);
// 1 with the stored value of the item's default or enforced value (macro first); 0 when there is
// none or its value does not map.
BOOL PreConfig_GetDefaultData(DDMID id, const PreConfigData* data, LONG* value);
// Writes the entries into the records: mode 0 defaults and enforced values, mode 1 enforced only.
// 1, or 0 for a null handle.
BOOL PreConfig_SetAllDataToDDM(const PreConfigData* data, int mode, void* devmode, void* printerData);
// The section's "COMMENT" text as a new GlobalAlloc string, or null.
LPWSTR PreConfig_GetPrCfgVersionComment(LPCWSTR modelName, LPCWSTR path);
