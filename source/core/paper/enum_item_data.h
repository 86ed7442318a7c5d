// Lists that some select items enumerate from elsewhere than the device description: the stamp list
// (0x012A) takes the printer's stored stamps.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

struct CdmEnumItemData {
  LONG count;
  LPWSTR* names;  // count new strings
};

// 1 with a new list (empty for items that enumerate nothing); 0 when the stamps cannot be read or
// memory runs out. Freed with cdmDestroyEnumItemData.
BOOL cdmCreateEnumItemData(HINSTANCE resource, DDMID id, HANDLE printer, CdddHandle* handle, CdmEnumItemData** list);
void cdmDestroyEnumItemData(CdmEnumItemData* list);
