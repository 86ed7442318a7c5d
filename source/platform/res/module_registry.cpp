/*
 * Keeps the process-wide map from module handle to resources, guarded by one reader-writer lock.
 * Registering and removing take it exclusively, lookups share it. The map owns each
 * ModuleResources through a unique_ptr, so growth of the map does not move the objects that
 * FindModule hands out.
 */
#include "platform/res/module_registry.h"

#include <functional>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace kvt::res {
namespace {

std::shared_mutex g_moduleRegistryLock;

// Callers must hold g_moduleRegistryLock while they use the map.
std::unordered_map<HMODULE, std::unique_ptr<ModuleResources>>& Modules() {
  static auto* modules = new std::unordered_map<HMODULE, std::unique_ptr<ModuleResources>>();
  return *modules;
}

}  // namespace

// Compares addresses without reading the entry, so any pointer may be passed; std::less orders
// even unrelated pointers.
bool ModuleResources::Owns(const ResourceEntry* entry) const {
  const std::vector<ResourceEntry>& all = entries();
  if (all.empty()) return false;
  std::less<const ResourceEntry*> before;
  return !before(entry, all.data()) && before(entry, all.data() + all.size());
}

void RegisterModule(HMODULE module, std::unique_ptr<ModuleResources> resources) {
  std::unique_lock<std::shared_mutex> guard(g_moduleRegistryLock);
  Modules()[module] = std::move(resources);
}

bool UnregisterModule(HMODULE module, bool dataModule) {
  std::unique_lock<std::shared_mutex> guard(g_moduleRegistryLock);
  auto it = Modules().find(module);
  if (it == Modules().end() || it->second->dataModule != dataModule) return false;
  Modules().erase(it);
  return true;
}

// The lock covers only the lookup. The pointer ends when the handle is removed or registered
// again.
const ModuleResources* FindModule(HMODULE module) {
  std::shared_lock<std::shared_mutex> guard(g_moduleRegistryLock);
  auto it = Modules().find(module);
  return it == Modules().end() ? nullptr : it->second.get();
}

WORD BitmapResourceHolding(const void* address) {
  constexpr WORD kBitmapType = 2;
  std::less<const void*> before;
  std::shared_lock<std::shared_mutex> guard(g_moduleRegistryLock);
  for (const auto& [module, resources] : Modules()) {
    for (const ResourceEntry& entry : resources->entries()) {
      // Bitmaps named by a string are passed over, as they have no number to return.
      if (entry.type.id != kBitmapType || !entry.type.IsId() || !entry.name.IsId()) continue;
      if (!before(address, entry.data) && before(address, entry.data + entry.size)) return entry.name.id;
    }
  }
  return 0;
}

}  // namespace kvt::res
