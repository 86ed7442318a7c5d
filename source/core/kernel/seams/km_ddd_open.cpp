// ddd_OpenFile of kvtrender: the file is mapped through the engine, copied whole into one zeroed
// block, and the mapping released at once; the reader works on the copy.
#include <cstring>

#include "core/ddd/ddd_open.h"
#include "core/ddd/ddd_services.h"
#include "core/kernel/services/km_mapfile.h"
#include "platform/engine/engine_module.h"

namespace {

WORD engineLoader(LPCWSTR path, BYTE** bytes, DWORD* size) {
  HANDLE module = nullptr;
  PVOID view = nullptr;
  ULONG mapped = 0;
  if (!MAPFILE(path, &module, &view, &mapped) || mapped == 0) {
    if (module != nullptr) EngFreeModule(module);
    return DDD_ERR_FORMAT;
  }
  *size = mapped;
  *bytes = static_cast<BYTE*>(dddAlloc(mapped));
  if (*bytes != nullptr) std::memcpy(*bytes, view, mapped);
  EngFreeModule(module);
  return *bytes != nullptr ? DDD_OK : DDD_ERR_MEMORY;
}

}  // namespace

WORD ddd_OpenFile(LPCWSTR path, DWORD, DddOpenFile* main, DddOpenFile* linked) {
  std::string problem;
  const WORD r = ddd_OpenFileWith(engineLoader, path, main, linked, &problem);
  dddKeepOpenProblem(problem);
  return r;
}
