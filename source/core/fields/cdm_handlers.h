// Devmode field handlers: which items take part in defaults and checks, where each gets its default
// (a static value, a rule of the driver, or the device description) and how an incoming value is
// checked. Builds the default devmode and printer data of a printer.
#pragma once

#include "core/devmode/ddm_items.h"
#include "core/handle/cddd_handle.h"
#include "core/handle/select_item_param.h"
#include "platform/win/types.h"

#include <span>

// Handler operations.
inline constexpr WORD kCdmOpDefault = 0x1;
inline constexpr WORD kCdmOpCheck = 0x2;
inline constexpr WORD kCdmOpSelectInfo = 0x4;
inline constexpr WORD kCdmOpSelectData = 0x8;
inline constexpr WORD kCdmOpCheckCaps = 0x10;
inline constexpr WORD kCdmOpAll = 0xFFFF;

// A value handed between handlers: a number, or (types 6 and 9) a GlobalAlloc block the owner frees.
struct CdmValue {
  WORD type;    // DdmValueType
  LONG bytes;   // -1 for a number
  ULONG_PTR value;
};

struct CdmEnumItemData;

// What a handler callback is given and answers.
struct CdmOpRecord {
  LPCWSTR printerName;   // operation 1 of DeviceName
  CdmValue result;       // operation 1: the default
  const void* value;     // checks: the number (LONG) or the string being checked
  void* devmode;         // checks: the records the value came from
  void* printerData;
  CdmSelectInfoParam* selectInfo;           // operation 4: filled by the callback
  CdmSelectDataParam* selectData;           // operation 8: the choice asked for, filled by the callback
  const CdmEnumItemData* enumList;   // operations 4 and 8: the names the list enumerates, or null
};

// 1 done (or valid), 2 no default, anything else a failure.
using CdmHandlerCallback = WORD (*)(CdddHandle* handle, WORD operation, DDMID id, CdmOpRecord* record);

struct CdmStaticDefault {
  WORD flags;  // bit 0: use this default
  WORD type;
  LONG bytes;
  LONG value;
};

struct CdmHandlerRecord {
  const char* name;
  const CdmStaticDefault* staticDefault;
  CdmHandlerCallback callback;
  WORD operations;
};

struct CdmHandlerRow {
  DDMID id;
  const CdmHandlerRecord* record;  // null: default and check come from the device description
};

// One handler group: its key, record area and rows (derived from the item list over its range).
struct CdmGroup {
  DWORD key;
  DDMID first;
  DDMID last;
  DdmArea area;
};
inline constexpr DWORD kCdmGroupEnd = 12;
// The handler row of an item, or false when no group holds it.
bool cdmFindHandlerRow(DDMID id, CdmHandlerRow* row);
// Every handler row: the groups in key order and each group's items in item-list order, as the
// default builder walks them (the all-items constraint pass walks them so too).
std::span<const CdmHandlerRow> cdmRowsInKeyOrder();

// The default of an item: 1 found, 2 none, -1 error. Pre-configuration defaults replace it.
int cdmGetDefaultData(CdddHandle* handle, DDMID id, LPCWSTR printerName, CdmValue* value);
void cdmGetDefaultDataFree(CdmValue* value);
// Writes the item's default into the records: 1 written, 2 no default, 0 failure.
int cdmSetDefaultData(CdddHandle* handle, void* devmode, DDMID id, void* printerData, LPCWSTR printerName);

// Writes a value: numbers in the item's stored type, strings and fonts as they are. 1 when written.
BOOL cdm_SetValue(DDMID id, void* devmode, void* printerData, const CdmValue& value);

// 1 when the item's value in the records passes the operation's check.
BOOL cdmCheckData(CdddHandle* handle, DDMID id, void* devmode, void* printerData, WORD operation);

// Zero-fills the long devmode (5348 bytes) and the printer data (4460) when given and writes every
// default. 1 only when every default was written.
BOOL cdm_SetDefaultDevmode(CdddHandle* handle, void* devmode, void* printerData, LPCWSTR printerName);

// The dmFields bits supported for operation 1 or 2 on this system; 0 for another system class.
BOOL cdmGetFields(CdddHandle* handle, DWORD* mask, WORD operation);
