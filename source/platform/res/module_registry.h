// The modules whose resources this layer serves: data modules loaded from PE files, and driver
// modules that bound a string table of their own (module_strings.h). Keyed by module handle.
#pragma once

#include "platform/res/resource_index.h"

#include <memory>
#include <vector>

namespace kvt::res {

// A module's resources: the entries and the bytes they point into (a mapped file, or string blocks
// built in memory). Every handle open on one file shares one.
struct ResourceImage {
  std::shared_ptr<const void> storage;  // keeps the bytes the entries point into
  ResourceTable table;
};

struct ModuleResources {
  bool dataModule = false;
  std::shared_ptr<const ResourceImage> image;

  const ResourceTable& table() const { return image->table; }
  const std::vector<ResourceEntry>& entries() const { return image->table.entries(); }
  // True when the entry is one of this module's (a resource handle it handed out).
  bool Owns(const ResourceEntry* entry) const;
};

// Adds a module under a handle, replacing what that handle had.
void RegisterModule(HMODULE module, std::unique_ptr<ModuleResources> resources);

// Removes a module of the given kind (data module or bound strings). True when one was removed.
bool UnregisterModule(HMODULE module, bool dataModule);

// The module's resources, or null. Valid until the module is removed, as with Windows handles.
const ModuleResources* FindModule(HMODULE module);

// The number of the bitmap resource of a loaded module whose bytes hold the address (a picture's bits
// handed on as they were locked); 0 when none does.
WORD BitmapResourceHolding(const void* address);

}  // namespace kvt::res
