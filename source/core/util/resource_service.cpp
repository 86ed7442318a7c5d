/*
 * Keeps one process-wide record of the driver module, its directory and the resource module. The
 * first start fills the record, and the handle getter loads the module when a caller first asks
 * for it. Text, icon and picture users all go through that getter, so loading happens in one
 * place. Finishing unloads the module and stops further loading until a new start.
 */
#include "core/util/resource_service.h"

#include "core/util/ddd_service_binding.h"
#include "core/util/driver_module_strings.h"
#include "core/util/resource_paths.h"
#include "platform/res/resource.h"
#include "platform/win/module.h"

#include <string>
#include <string_view>

namespace {

constexpr DWORD kPathChars = MAX_PATH;  // recorded paths hold at most 259 characters and the NUL

struct ResourceState {
  DWORD useCount = 0;
  HINSTANCE driverInstance = nullptr;
  HINSTANCE resourceModule = nullptr;
  std::u16string modulePath;
  std::u16string driverDirectory;
  std::u16string resourcePath;
};

ResourceState& State() {
  static ResourceState state;
  return state;
}

// Driver directory + string 32767 of the driver module, or empty when either is missing or the
// whole would not fit a path.
std::u16string ResourcePathFromModuleString() {
  // Reads driverInstance and driverDirectory from the state, so both must be recorded before this
  // is called.
  ResourceState& state = State();
  WCHAR name[kPathChars] = {};
  if (state.driverDirectory.empty() ||
      LoadStringW(state.driverInstance, kResourceModuleNameString, name, kPathChars) == 0) {
    return {};
  }
  return resource_ModulePath(state.driverDirectory, name);
}

void l_resource_load() {
  ResourceState& state = State();
  // With no use counted nothing is loaded, so a getter called after the finish cannot bring the
  // module back.
  if (state.useCount == 0 || state.resourceModule != nullptr) return;
  // An empty recorded path is worked out again on each attempt, so a start that could not read the
  // name does not rule out a later load.
  const std::u16string path = state.resourcePath.empty() ? ResourcePathFromModuleString() : state.resourcePath;
  if (path.empty()) return;
  // As data: no code of the resource module runs.
  state.resourceModule =
      LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH | DONT_RESOLVE_DLL_REFERENCES);
}

}  // namespace

BOOL resource_startToUse(HINSTANCE driverInstance, LPCWSTR modulePath) {
  ResourceState& state = State();
  if (state.useCount == 0) {
    state.driverInstance = driverInstance;
    WCHAR path[kPathChars] = {};
    const DWORD length = GetModuleFileNameW(driverInstance, path, kPathChars);
    // A length equal to the buffer size means the system cut the path, so that result is refused
    // like a failure.
    if (length != 0 && length < kPathChars) {
      state.modulePath = path;
    } else if (modulePath != nullptr && std::char_traits<char16_t>::length(modulePath) < kPathChars) {
      state.modulePath = modulePath;
    } else {
      state.modulePath.clear();
    }
    state.driverDirectory = resource_DirectoryOf(state.modulePath);
    state.resourcePath = ResourcePathFromModuleString();
    util_InstallDddServices();
  }
  ++state.useCount;
  return TRUE;
}

// The recorded paths and the use count stay, so the next resource_get_hInstance during a use loads
// the module again.
BOOL resource_unload() {
  ResourceState& state = State();
  if (state.resourceModule == nullptr) return FALSE;
  const BOOL freed = FreeLibrary(state.resourceModule);
  state.resourceModule = nullptr;
  return freed;
}

BOOL resource_finishToUse() {
  ResourceState& state = State();
  if (state.useCount == 0) return TRUE;
  const BOOL result = resource_unload();
  state.driverInstance = nullptr;
  // Set to zero rather than decremented: after three starts one finish ends them all, and the next
  // start records everything anew.
  state.useCount = 0;
  return result;
}

HINSTANCE resource_get_hInstance() {
  l_resource_load();
  return State().resourceModule;
}

HINSTANCE resource_get_hInstance_forIcon() { return resource_get_hInstance(); }

HINSTANCE driver_get_hInstance() { return State().driverInstance; }

INT resource_LoadString(UINT id, LPWSTR buffer, INT capacity) {
  return LoadStringW(resource_get_hInstance(), id, buffer, capacity);
}

LPCWSTR qvlib_DriverDirectory() { return State().driverDirectory.c_str(); }
