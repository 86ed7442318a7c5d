#include "winnt4.0/spool/colorconv/color_library.h"

#include "platform/win/win32.h"

namespace {

bool IsBareFileName(LPCWSTR name) {
  if (name == nullptr || name[0] == 0) return false;
  for (LPCWSTR c = name; *c != 0; ++c) {
    if (*c == u'\\' || *c == u'/' || *c == u':') return false;
  }
  return true;
}

template <class Function>
bool Bind(HMODULE module, const char* name, Function& slot) {
  slot = kvt::ProcAs<Function>(GetProcAddress(module, name));
  return slot != nullptr;
}

}  // namespace

bool ColorConv_LoadColorLibrary(ColorLibrary* library, LPCWSTR name, LPCWSTR dataPath) {
  if (library == nullptr || library->handle != nullptr || !IsBareFileName(name)) return false;
  if (library->module == nullptr) library->module = LoadLibraryW(name);
  HMODULE m = library->module;
  const bool bound = m != nullptr && Bind(m, "Ovr_LoadOvr32", library->load) && Bind(m, "Ovr_FreeOvr32", library->free) &&
                     Bind(m, "Ovr_CreateParam_Begin32", library->begin) && Bind(m, "Ovr_CreateParam32", library->create) &&
                     Bind(m, "Ovr_CreateParam_End32", library->end) && Bind(m, "Ovr_DeleteParam32", library->remove) &&
                     Bind(m, "Ovr_ColorConvert32", library->convert);
  if (bound && dataPath != nullptr) library->handle = library->load(dataPath);
  return library->handle != nullptr;
}

void ColorConv_FreeColorLibrary(ColorLibrary* library) {
  if (library == nullptr) return;
  if (library->handle != nullptr) {
    library->remove(library->handle);
    library->free(library->handle);
  }
  if (library->module != nullptr) FreeLibrary(library->module);
  *library = ColorLibrary{};
}
