// The resource service of kvtrender: the driver file and its folder are recorded by the first use,
// string 32767 of the driver module names the resource module, and both are engine modules.
// Process-wide and unlocked: the first PDEV fills it under the device-description semaphore.
#include <string>

#include "core/kernel/services/km_resource.h"
#include "core/util/ddd_service_binding.h"
#include "core/util/driver_module_strings.h"
#include "core/util/resource_paths.h"
#include "core/util/resource_service.h"
#include "platform/engine/engine_module.h"

namespace {

constexpr size_t kPathChars = 260;

struct ResourceState {
  DWORD useCount = 0;
  std::u16string driverPath;
  std::u16string driverDirectory;
  std::u16string resourcePath;
  HANDLE driverModule = nullptr;
  bool ownsDriverModule = false;
  HANDLE resourceModule = nullptr;
};

ResourceState& State() {
  static ResourceState state;
  return state;
}

HANDLE DriverModule() {
  ResourceState& state = State();
  if (state.driverModule == nullptr && !state.driverPath.empty()) {
    state.driverModule = EngLoadModule(state.driverPath.data());
    state.ownsDriverModule = state.driverModule != nullptr;
  }
  return state.driverModule;
}

// Directory + the module's string 32767; empty when the string is missing, names more than a bare
// file (the module loads from the driver directory only), or the whole would not fit a path.
std::u16string ResourcePath(HANDLE driverModule) {
  const ResourceState& state = State();
  WCHAR name[kPathChars] = {};
  if (driverModule == nullptr || km_LoadString(driverModule, kResourceModuleNameString, name, kPathChars) == 0) return {};
  return resource_ModulePath(state.driverDirectory, name);
}

void l_resource_load() {
  ResourceState& state = State();
  if (state.useCount == 0 || state.resourceModule != nullptr) return;
  std::u16string path = state.resourcePath.empty() ? ResourcePath(DriverModule()) : state.resourcePath;
  if (!path.empty()) state.resourceModule = EngLoadModule(path.data());
}

void KmResourceServiceRelease(HANDLE* module) {
  if (*module != nullptr) EngFreeModule(*module);
  *module = nullptr;
}

}  // namespace

BOOL resource_startToUse(HINSTANCE driverModule, LPCWSTR driverPath) {
  ResourceState& state = State();
  if (state.useCount == 0) {
    state.driverModule = driverModule;
    state.ownsDriverModule = false;
    state.driverPath = driverPath != nullptr ? driverPath : u"";
    if (state.driverPath.size() >= kPathChars) state.driverPath.clear();
    state.driverDirectory = resource_DirectoryOf(state.driverPath);
    state.resourcePath = ResourcePath(driverModule);
    util_InstallDddServices();
  }
  ++state.useCount;
  return TRUE;
}

BOOL resource_unload() {
  ResourceState& state = State();
  if (state.useCount == 0) return FALSE;
  if (state.useCount == 1) {
    KmResourceServiceRelease(&state.resourceModule);
    if (state.ownsDriverModule) KmResourceServiceRelease(&state.driverModule);
    state.driverModule = nullptr;
    state.ownsDriverModule = false;
  }
  --state.useCount;
  return TRUE;
}

BOOL resource_finishToUse() {
  while (State().useCount > 0) resource_unload();
  return TRUE;
}

HINSTANCE resource_get_hInstance() {
  l_resource_load();
  return static_cast<HINSTANCE>(State().resourceModule);
}

HINSTANCE resource_get_hInstance_forIcon() { return resource_get_hInstance(); }

HINSTANCE driver_get_hInstance() { return static_cast<HINSTANCE>(DriverModule()); }

INT resource_LoadString(UINT id, LPWSTR buffer, INT capacity) {
  if (buffer != nullptr && capacity > 0) buffer[0] = u'\0';
  HANDLE module = resource_get_hInstance();
  return module != nullptr ? km_LoadString(module, id, buffer, capacity) : 0;
}

LPCWSTR qvlib_DriverDirectory() { return State().driverDirectory.c_str(); }
