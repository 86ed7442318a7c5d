// Resource-only PE files opened as data (LoadLibraryExW with LOAD_LIBRARY_AS_DATAFILE). The module
// functions of the platform layer hand such files to this reader; the resource functions
// (FindResourceW, LoadResource, LoadStringW ...) read them.
#pragma once

#include "platform/win/types.h"

#include <string>

namespace kvt::res {

// Opens the PE file at a host path as a data module; null (and last error set) when it is missing
// or not a well-formed PE image. The file is mapped, not copied; while a handle holds it, further
// loads of the unchanged file share its resources instead of reading it again.
HMODULE LoadDataModule(const std::string& hostPath);

// True when the handle is a data module, which is then released.
bool FreeDataModule(HMODULE module);

// True when the handle names an open data module.
bool IsDataModule(HMODULE module);

}  // namespace kvt::res
