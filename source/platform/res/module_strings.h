// String resources that a driver module carries itself. On Windows these live in the module's own
// resource section; here a module binds a small table to its instance handle when it attaches, and
// LoadStringW / FindResourceW on that handle then find them like any string resource.
#pragma once

#include "platform/win/types.h"

#include <span>

namespace kvt::res {

struct ModuleString {
  UINT id;
  const char16_t* text;
};

// Binds the table to the module handle (replacing an earlier binding of that handle).
void BindModuleStrings(HMODULE module, std::span<const ModuleString> strings);

// Forgets the module's table (at detach). True when there was one.
bool UnbindModuleStrings(HMODULE module);

}  // namespace kvt::res
