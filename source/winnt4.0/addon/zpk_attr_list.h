// The driver attributes the hidden-mark add-on asks for: a list of the items it names with their
// values from the job's devmode and printer data, checked against the mark settings and registered
// with the add-on. Results as zpk_ctrl.h; ValidateSetting answers 4 on a conflict.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/addon/zpk_ctrl.h"

struct ZpkDrvAttrList {
  QvzpkAttribute* attributes;
  DWORD count;
};

inline constexpr int kZpkConflict = 4;
inline constexpr int kZpkAttrNotRead = -2;  // an item the add-on named could not be read

int zpk_ctrl_CreateDrvAttrList(ZpkHandleBlock* block, void* devmode, void* printerData, ZpkDrvAttrList** list);
int zpk_ctrl_ValidateSetting(HWND owner, ZpkHandleBlock* block, const ZpkDrvAttrList* list, const ZpkSettings* settings);
int zpk_ctrl_RegisterDrvAttrList(ZpkHandleBlock* block, const ZpkDrvAttrList* list);
int zpk_ctrl_DeleteDrvAttrList(ZpkDrvAttrList* list);
