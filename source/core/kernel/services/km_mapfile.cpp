// MAPFILE over the engine's module services.
#include "core/kernel/services/km_mapfile.h"

#include "platform/engine/engine_module.h"

// Loads a file as an engine module and maps it; the view lasts only as long as the module stays
// loaded.
BOOL MAPFILE(LPCWSTR fileName, HANDLE* module, PVOID* view, ULONG* size) {
  if (fileName == nullptr || module == nullptr || view == nullptr || size == nullptr) return FALSE;
  *module = EngLoadModule(const_cast<LPWSTR>(fileName));
  if (*module == nullptr) return FALSE;
  *view = EngMapModule(*module, size);
  // The module is given back here because the caller receives a null handle.
  if (*view == nullptr) {
    EngFreeModule(*module);
    *module = nullptr;
    return FALSE;
  }
  return TRUE;
}
