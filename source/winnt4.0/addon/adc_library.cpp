/*
 * Forwards each call to the export of the same name in a library loaded at run time.
 * QVZADC_StubInit must set the path first, since an empty path makes every load fail. Opening a
 * device stores a module reference in a map keyed by its handle, and closing takes it out and
 * releases it. The other calls load and free around themselves, which while a device is open only
 * raises and lowers the reference count, so the module and its state stay in memory between them.
 * One mutex guards both the path and the map.
 */
#include "winnt4.0/addon/adc_library.h"

#include <cstring>
#include <map>
#include <mutex>

#include "platform/win/win32.h"

namespace {

constexpr LONG kAdcFailed = 1;

std::mutex g_adcLock;
std::string g_path;
// The library reference each open device holds.
std::map<QvzadcHandle, HMODULE> g_devices;

// Returns a copy made under the lock, so Load can call the loader without holding the mutex.
std::string Path() {
  std::lock_guard<std::mutex> hold(g_adcLock);
  return g_path;
}

HMODULE Load() {
  const std::string path = Path();
  // The altered search path makes Windows look for the library's own dependencies in the library's
  // folder first; the flag is meant for a full path.
  return path.empty() ? nullptr : LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

// Loads the library, calls the export with `call` and frees the library; `missing` without either.
template <class Function, class Call>
LONG WithExport(const char* name, LONG missing, Call call) {
  HMODULE library = Load();
  if (library == nullptr) return missing;
  const auto function = kvt::ProcAs<Function>(GetProcAddress(library, name));
  // The call must finish before FreeLibrary, because the export's code may be unmapped once the
  // last reference goes.
  const LONG result = function == nullptr ? missing : call(function);
  FreeLibrary(library);
  return result;
}

}  // namespace

int QVZADC_StubInit(LPCSTR path) {
  // The limit of 259 characters leaves room for the terminator in a 260-byte path buffer.
  if (path == nullptr || path[0] == 0 || std::strlen(path) > kAdcPathChars) return 0;
  std::lock_guard<std::mutex> hold(g_adcLock);
  if (g_path.empty()) g_path = path;
  // The comparison is exact, so the same file written in another letter case counts as a different
  // path and gets 0.
  return g_path == path ? 1 : 0;
}

std::string QVZADC_StubPath() { return Path(); }

QvzadcHandle QVZADC_OpenDevice(LPCSTR configuration7, LPCSTR configuration8) {
  HMODULE library = Load();
  if (library == nullptr) return nullptr;
  const auto open = kvt::ProcAs<PFN_QVZADC_OpenDevice>(GetProcAddress(library, "QVZADC_OpenDevice"));
  QvzadcHandle device = open == nullptr ? nullptr : open(configuration7, configuration8, 0);
  // Covers both a missing export and a refused open: no handle exists that could release this
  // reference later, so it is dropped here.
  if (device == nullptr) {
    FreeLibrary(library);
    return nullptr;
  }
  std::lock_guard<std::mutex> hold(g_adcLock);
  // From here the map owns the reference; there is deliberately no FreeLibrary on this path.
  g_devices[device] = library;
  return device;
}

LONG QVZADC_CloseDevice(QvzadcHandle handle) {
  HMODULE library = nullptr;
  {
    std::lock_guard<std::mutex> hold(g_adcLock);
    const auto found = g_devices.find(handle);
    // An unknown or already closed handle is answered without calling the library.
    if (found == g_devices.end()) return kAdcFailed;
    library = found->second;
    // The entry goes before the library is called, so a second close of the handle finds nothing
    // and the reference cannot be released twice. The lock ends with this block and is not held
    // during the call.
    g_devices.erase(found);
  }
  const auto close = kvt::ProcAs<PFN_QVZADC_CloseDevice>(GetProcAddress(library, "QVZADC_CloseDevice"));
  const LONG result = close == nullptr ? kAdcFailed : close(handle);
  // The reference is released even when the library reports a failed close, so that handle cannot
  // be closed again.
  FreeLibrary(library);
  return result;
}

LONG QVZADC_SetAttribute(QvzadcHandle handle, LPCSTR name, const void* value) {
  return WithExport<PFN_QVZADC_SetAttribute>("QVZADC_SetAttribute", kAdcFailed,
                                             [&](PFN_QVZADC_SetAttribute f) { return f(handle, name, value); });
}

LONG QVZADC_SelectDevice(QvzadcHandle handle, HWND owner, LPCSTR port, LPCSTR model, LPCSTR selection) {
  return WithExport<PFN_QVZADC_SelectDevice>(
      "QVZADC_SelectDevice", kAdcFailed, [&](PFN_QVZADC_SelectDevice f) { return f(handle, owner, port, model, selection); });
}

LONG QVZADC_GetValueBoolean(QvzadcHandle handle, LPCSTR key, DWORD index, DWORD* value) {
  return WithExport<PFN_QVZADC_GetValueNumber>("QVZADC_GetValueBoolean", kAdcFailed,
                                               [&](PFN_QVZADC_GetValueNumber f) { return f(handle, key, index, value); });
}

LONG QVZADC_GetValueInteger(QvzadcHandle handle, LPCSTR key, DWORD index, DWORD* value) {
  // The Boolean, integer and unsigned getters share one function type, so a signed result arrives
  // as its bits in the DWORD and the caller must reinterpret it.
  return WithExport<PFN_QVZADC_GetValueNumber>("QVZADC_GetValueInteger", kAdcFailed,
                                               [&](PFN_QVZADC_GetValueNumber f) { return f(handle, key, index, value); });
}

LONG QVZADC_GetValueUInteger(QvzadcHandle handle, LPCSTR key, DWORD index, DWORD* value) {
  return WithExport<PFN_QVZADC_GetValueNumber>("QVZADC_GetValueUInteger", kAdcFailed,
                                               [&](PFN_QVZADC_GetValueNumber f) { return f(handle, key, index, value); });
}

LONG QVZADC_GetValueString(QvzadcHandle handle, LPCSTR key, DWORD index, char* value) {
  return WithExport<PFN_QVZADC_GetValueString>("QVZADC_GetValueString", kAdcFailed,
                                               [&](PFN_QVZADC_GetValueString f) { return f(handle, key, index, value); });
}
