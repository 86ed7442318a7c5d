// Loading the outside libraries that the device description names: by bare file name only, so a
// model cannot make the spooler load code from anywhere but the driver directory.
#pragma once

#include <string>

#include "core/ddd/ddd_strings.h"
#include "platform/win/win32.h"

namespace spool {

// True for a plain file name: not empty, not "." or "..", no folder separator and no drive.
inline bool IsBareFileName(LPCWSTR name) { return dddIsBareFileName(name) != FALSE; }
inline bool IsBareFileName(const std::u16string& name) { return IsBareFileName(name.c_str()); }

// Binds one export of a loaded library into a typed slot; false when it is missing.
template <class Function>
bool BindExport(HMODULE module, const char* name, Function& slot) {
  slot = kvt::ProcAs<Function>(GetProcAddress(module, name));
  return slot != nullptr;
}

}  // namespace spool
