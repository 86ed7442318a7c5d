// The modules whose resources this layer serves: data modules loaded from PE files, and driver
// modules that bound a string table of their own (module_strings.h). Keyed by module handle.
#pragma once

#include "platform/res/resource_index.h"

#include <memory>
#include <vector>

namespace kvt::res {

struct ModuleResources {
  bool dataModule = false;
  std::vector<BYTE> bytes;  // the file image, or the built string blocks
  std::vector<ResourceEntry> entries;

  // True when the entry is one of this module's (a resource handle it handed out).
  bool Owns(const ResourceEntry* entry) const;
};

// Adds a module under a handle, replacing what that handle had.
void RegisterModule(HMODULE module, std::unique_ptr<ModuleResources> resources);

// Removes a module of the given kind (data module or bound strings). True when one was removed.
bool UnregisterModule(HMODULE module, bool dataModule);

// The module's resources, or null. Valid until the module is removed, as with Windows handles.
const ModuleResources* FindModule(HMODULE module);

}  // namespace kvt::res
