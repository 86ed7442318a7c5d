// Loading the outside libraries that the device description names: by bare file name only, so a
// model cannot make the spooler load code from anywhere but the driver directory.
#pragma once

#include <string_view>

#include "platform/win/win32.h"

namespace spool {

// True for a plain file name: not empty, not "." or "..", no folder separator and no drive.
inline bool IsBareFileName(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  return name.find_first_of(u"\\/:") == std::u16string_view::npos;
}

inline bool IsBareFileName(LPCWSTR name) { return name != nullptr && IsBareFileName(std::u16string_view(name)); }

// Binds one export of a loaded library into a typed slot; false when it is missing.
template <class Function>
bool BindExport(HMODULE module, const char* name, Function& slot) {
  slot = kvt::ProcAs<Function>(GetProcAddress(module, name));
  return slot != nullptr;
}

}  // namespace spool
