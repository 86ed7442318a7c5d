// The driver attributes the hidden-mark add-on asks for: a list of the items it names (by DmaID) with
// their values from the job's devmode and printer data, checked against the mark settings and
// registered with the add-on. Results as zpk_ctrl.h; ValidateSetting answers 4 on a conflict.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/addon/zpk_ctrl.h"

struct ZpkDrvAttrList {
  QvzpkAttribute* attributes;
  DWORD count;
};

inline constexpr int kZpkConflict = 4;
inline constexpr int kZpkNoAttributes = -100;    // the add-on asks for no attribute
inline constexpr int kZpkAttrNotConverted = -4;  // an identifier that names no item
inline constexpr int kZpkAttrNotRead = -6;       // an item that cannot be read, or is no number
// Most attributes the add-on may ask for.
inline constexpr LONG kMostZpkAttributes = 1024;

int zpk_ctrl_CreateDrvAttrList(ZpkHandleBlock* block, void* devmode, void* printerData, ZpkDrvAttrList** list);
int zpk_ctrl_ValidateSetting(HWND owner, ZpkHandleBlock* block, const ZpkDrvAttrList* list, const ZpkSettings* settings);
int zpk_ctrl_RegisterDrvAttrList(ZpkHandleBlock* block, const ZpkDrvAttrList* list);
int zpk_ctrl_DeleteDrvAttrList(ZpkDrvAttrList* list);
// Fills each element's value from the item its DmaID names: 1, -100 for an empty list, -4 for an
// identifier that does not convert, -6 for an item that cannot be read or is a text or a font.
int local_FillAttributeArray(QvzpkAttribute* elements, DWORD count, void* devmode, void* printerData);
