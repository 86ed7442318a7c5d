// The user-mode binding of the item access: kvtdma loaded from the driver directory by the name in
// the driver module's string 32766, its two exports bound by name on first use.
#include "core/devmode/ddm_access.h"
#include "core/devmode/ddm_binding.h"
#include "core/util/driver_module_strings.h"
#include "core/util/resource_service.h"
#include "platform/res/resource.h"
#include "platform/win/module.h"

namespace {

// Set up at the module's attach and dropped at its detach, which the loader serialises; binding on
// first use may race, but both threads store the same address.
struct Binding {
  WORD useCount = 0;
  HMODULE module = nullptr;
  DdmGetValueFn getValue = nullptr;
  DdmSetValueFn setValue = nullptr;
};
Binding g_binding;

constexpr DWORD kDirectoryBytes = 520;
constexpr int kFileNameChars = 260;

template <typename Fn>
Fn Bound(Fn* slot, const char* name) {
  if (*slot == nullptr && g_binding.module != nullptr) {
    *slot = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(g_binding.module, name)));
  }
  return *slot;
}

size_t DdmBindingTextUnits(const char16_t* text) {
  size_t n = 0;
  while (text[n] != u'\0') ++n;
  return n;
}

}  // namespace

BOOL ddm_AccessInit(HINSTANCE module) {
  if (g_binding.useCount++ > 0) return TRUE;
  if (module == nullptr) return FALSE;
  WCHAR path[kDirectoryBytes / 2 + kFileNameChars] = {};
  if (!qvlib_GetDriverDirectory(path, kDirectoryBytes)) return FALSE;
  const size_t directoryChars = DdmBindingTextUnits(path);
  if (LoadStringW(module, kDmaLibraryNameString, path + directoryChars, kFileNameChars) <= 0) return FALSE;
  g_binding.module = LoadLibraryW(path);
  return g_binding.module != nullptr ? TRUE : FALSE;
}

void ddm_AccessEnd() {
  // An unbalanced end must not wrap the count and unload kvtdma under a later user.
  if (g_binding.useCount == 0) return;
  if (--g_binding.useCount > 0 || g_binding.module == nullptr) return;
  FreeLibrary(g_binding.module);
  g_binding = Binding{};
}


DdmGetValueFn ddm_BoundGetValue() { return Bound(&g_binding.getValue, "dma_GetValue"); }
DdmSetValueFn ddm_BoundSetValue() { return Bound(&g_binding.setValue, "dma_SetValue"); }
