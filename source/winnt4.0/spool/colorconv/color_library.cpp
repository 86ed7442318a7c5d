/*
 * Binds the colour library's functions by name, obtains one handle through them and later gives
 * back handle and module in reverse order. A non-null handle is the sign that the binding is
 * complete.
 */
#include "winnt4.0/spool/colorconv/color_library.h"

#include "platform/win/win32.h"
#include "winnt4.0/spool/library/outside_library.h"

namespace {

}  // namespace

bool ColorConv_LoadColorLibrary(ColorLibrary* library, LPCWSTR name, LPCWSTR dataPath) {
  if (library == nullptr || library->handle != nullptr || !spool::IsBareFileName(name)) return false;
  // A module kept from a failed attempt is used again, so one FreeLibrary still balances one
  // LoadLibraryW.
  if (library->module == nullptr) library->module = LoadLibraryW(name);
  HMODULE m = library->module;
  const bool bound = m != nullptr && spool::BindExport(m, "Ovr_LoadOvr32", library->load) && spool::BindExport(m, "Ovr_FreeOvr32", library->free) &&
                     spool::BindExport(m, "Ovr_CreateParam_Begin32", library->begin) && spool::BindExport(m, "Ovr_CreateParam32", library->create) &&
                     spool::BindExport(m, "Ovr_CreateParam_End32", library->end) && spool::BindExport(m, "Ovr_DeleteParam32", library->remove) &&
                     spool::BindExport(m, "Ovr_ColorConvert32", library->convert);
  if (bound && dataPath != nullptr) library->handle = library->load(dataPath);
  return library->handle != nullptr;
}

void ColorConv_FreeColorLibrary(ColorLibrary* library) {
  if (library == nullptr) return;
  // These calls run code inside the module, so they must come before FreeLibrary.
  if (library->handle != nullptr) {
    library->remove(library->handle);
    library->free(library->handle);
  }
  if (library->module != nullptr) FreeLibrary(library->module);
  *library = ColorLibrary{};
}
