// kvtrender compiles the devmode-access core in: the item access calls it directly, with no library
// to load and so no status for a missing one.
#include "core/devmode/ddm_access.h"
#include "core/devmode/ddm_binding.h"
#include "win_ddm/dma_item_core.h"

BOOL ddm_AccessInit(HINSTANCE) { return TRUE; }
void ddm_AccessEnd() {}

DdmGetValueFn ddm_BoundGetValue() { return &dma_GetValue; }
DdmSetValueFn ddm_BoundSetValue() { return &dma_SetValue; }
