// Select-item information: an item's choices with their names (and the icon and palette slots the
// property pages fill their controls from), built from the handler records or the device description.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

#include <memory>

// Select methods.
inline constexpr WORD kSelectOnOff = 1;
inline constexpr WORD kSelectList = 2;
inline constexpr WORD kSelectOneValue = 3;
inline constexpr WORD kSelectRange = 4;  // lower bound, upper bound, step
inline constexpr WORD kSelectInput = 6;  // lower bound, upper bound, and a choice without value

struct CdmSelectItemData {
  ULONG_PTR value;  // a number, or a new string for value type 6
  LPWSTR name;      // new string, or null
  HICON icon;
  HPALETTE palette;
};

struct CdmSelectItemInfo {
  DDMID id;
  WORD method;
  WORD valueType;
  LONG count;
  CdmSelectItemData* items;
  LPWSTR name;  // the item's display name
};

struct CdmPaperUnit;
struct CdmEnumItemData;

// The item's choices; null on failure. On paper items a user-defined paper's choice shows its stored
// name, and a tray's custom paper (275) its name, each with the size in the unit when one is given.
// The stamp list (0x012A) lists the printer's stamps.
CdmSelectItemInfo* cdmCreateSelectItemInfo(HINSTANCE resource, CdddHandle* handle, DDMID id, void* devmode,
                                           void* printerData, const CdmPaperUnit* unit, HANDLE printer = nullptr);
// The same without the choices (no choice table yet): the method, number of choices and name.
// Enumerated lists count the names of list.
CdmSelectItemInfo* local_CreateSelectInfoExceptItemInfo(HINSTANCE resource, CdddHandle* handle, DDMID id,
                                                        const CdmEnumItemData* list);
// Makes and fills the choice table: from the item's handler when it answers operation 8, else from
// the device description's choices (their pictures made into icons). 1, or 0 when a choice cannot be
// had (the choices made so far stay, for cdmSelectInfoFree).
BOOL cdmInitSelectItemDataTbl(HINSTANCE resource, CdddHandle* handle, CdmSelectItemInfo* info,
                              const CdmEnumItemData* list);
// Frees the names, string values, icons and palettes.
void cdmSelectInfoFree(CdmSelectItemInfo* info);
// Owns select-item information, freed with cdmSelectInfoFree.
struct CdmSelectInfoDeleter {
  void operator()(CdmSelectItemInfo* info) const { cdmSelectInfoFree(info); }
};
using CdmSelectInfoPtr = std::unique_ptr<CdmSelectItemInfo, CdmSelectInfoDeleter>;

// Accessors; index from 0.
const CdmSelectItemData* cdmGetSelectItem(const CdmSelectItemInfo* info);  // the choice table
const CdmSelectItemData* cdmGetSelectItemData(const CdmSelectItemInfo* info, LONG index);
LPCWSTR cdmGetSelectItemName(const CdmSelectItemInfo* info, LONG index);
ULONG_PTR cdmGetSelectItemDevData(const CdmSelectItemInfo* info, LONG index);
// The first choice whose name begins with the given name.
const CdmSelectItemData* cdmGetSelectItemDevDataByItemName(const CdmSelectItemInfo* info, LPCWSTR name);
LPCWSTR cdmGetSelectFuncName(const CdmSelectItemInfo* info);
HICON cdmGetIconHandle(const CdmSelectItemInfo* info, LONG index);
HPALETTE cdmGetPaletteHandle(const CdmSelectItemInfo* info, LONG index);
WORD cdmGetSelMethod(const CdmSelectItemInfo* info);
void cdmSetSelMethod(CdmSelectItemInfo* info, WORD method);
LONG cdmGetSelectItemNum(const CdmSelectItemInfo* info);
