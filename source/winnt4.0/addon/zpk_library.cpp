/*
 * Loads the hidden-mark add-on and forwards calls to its exports. QVZPK_CreateHandle loads the
 * library and records it under the new handle in a locked map; later calls find their export
 * through that entry, and QVZPK_ReleaseHandle removes it and drops the library. A handle that is
 * not in the map gets the same failure value as a missing export, 0 or -1 depending on the call.
 * The installed and model checks need no handle and do not load the library.
 */
#include "winnt4.0/addon/zpk_library.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/user/msgbox.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/addon_location.h"

namespace {

// The library reference each open handle holds.
std::mutex g_librariesLock;
// Read and changed only under g_librariesLock. An entry owns one library reference, which
// QVZPK_ReleaseHandle gives back.
std::map<QvzpkHandle, HMODULE> g_libraries;

// The lock ends on return and no extra reference is taken, so a handle must not be released while
// another thread is still calling through it.
HMODULE LibraryOf(QvzpkHandle handle) {
  std::lock_guard<std::mutex> hold(g_librariesLock);
  const auto found = g_libraries.find(handle);
  return found == g_libraries.end() ? nullptr : found->second;
}

// Null covers both an unknown handle and a library without the export; callers test it before
// calling.
template <class Function>
Function Export(QvzpkHandle handle, const char* name) {
  HMODULE library = LibraryOf(handle);
  return library == nullptr ? nullptr : kvt::ProcAs<Function>(GetProcAddress(library, name));
}

// The add-on failed while its dialog or check was shown: its settings stay as they were.
void WarnAddonFailed(HWND owner) {
  // Without an owner window the failure shows only in the return value.
  if (owner == nullptr) return;
  MessageBoxW(owner, u"予期しないエラーが発生しました。\r\n[隠し印刷の設定]の変更は破棄されます。", u"警告",
              MB_OK | MB_ICONWARNING);
}

}  // namespace

// Checks the path alone, so 1 does not promise that QVZPK_CreateHandle will manage to load the
// library.
int QVZPK_IsInstalled() {
  std::string path;
  if (!ReadAddonRegistryPath(kVeltraceKey, kVeltracePathValue, kVeltracePathBytes, path)) return 0;
  return IsProtectedAddonPath(path) && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

int QVZPK_IsAvailableModel(LPCSTR model) {
  // An empty name has to be refused here, because strstr finds an empty text in any list.
  if (model == nullptr || model[0] == 0) return 0;
  HKEY printers = nullptr;
  const std::string key = std::string(kVeltraceKey) + "\\" + kVeltraceModelsKey;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &printers) != ERROR_SUCCESS) return 0;
  int listed = 0;
  for (DWORD index = 0; listed == 0; ++index) {
    char name[256] = {};
    DWORD nameChars = sizeof name;
    // One zero byte more than the size offered to the registry: the text stays terminated for
    // strstr even if the value was stored without a NUL.
    std::vector<BYTE> data(kVeltraceModelListBytes + 1, 0);
    DWORD type = 0;
    // Set again on each pass, since RegEnumValueA overwrites it with the size of the value it
    // read.
    DWORD size = kVeltraceModelListBytes;
    const LONG result = RegEnumValueA(printers, index, name, &nameChars, nullptr, &type, data.data(), &size);
    if (result == ERROR_NO_MORE_ITEMS) break;
    // A value that is too long for the buffers or not a string is passed over, and the search goes
    // on with the next index.
    if (result != ERROR_SUCCESS || type != REG_SZ) continue;
    // Model lists are named "TYPE_" and a digit.
    const bool typeName = std::strstr(name, "TYPE_") != nullptr && name[5] >= '0' && name[5] <= '9';
    if (typeName && std::strstr(reinterpret_cast<const char*>(data.data()), model) != nullptr) listed = 1;
  }
  RegCloseKey(printers);
  return listed;
}

QvzpkHandle QVZPK_CreateHandle(LPCSTR printer, LPCSTR model, LPCSTR product, DWORD langId) {
  std::string path;
  if (!ReadAddonRegistryPath(kVeltraceKey, kVeltracePathValue, kVeltracePathBytes, path)) return nullptr;
  HMODULE library = LoadProtectedAddon(path);
  if (library == nullptr) return nullptr;
  // Looked up directly in the library, since Export needs a handle that is already in the map.
  const auto create = kvt::ProcAs<PFN_QVZPK_CreateHandle>(GetProcAddress(library, "QVZPK_CreateHandle"));
  QvzpkHandle handle = create == nullptr ? nullptr : create(printer, model, product, langId);
  // A missing export and a refusal both end here, where the reference just taken is dropped.
  if (handle == nullptr) {
    FreeLibrary(library);
    return nullptr;
  }
  std::lock_guard<std::mutex> hold(g_librariesLock);
  g_libraries[handle] = library;
  return handle;
}

// The entry is taken out under the lock first, so of two releases of one handle only one reaches
// the library; the other returns 0. The lock is gone before the add-on runs, so a slow release
// does not block other handles.
LONG QVZPK_ReleaseHandle(QvzpkHandle handle) {
  HMODULE library = nullptr;
  {
    std::lock_guard<std::mutex> hold(g_librariesLock);
    const auto found = g_libraries.find(handle);
    if (found == g_libraries.end()) return 0;
    library = found->second;
    g_libraries.erase(found);
  }
  const auto release = kvt::ProcAs<PFN_QVZPK_ReleaseHandle>(GetProcAddress(library, "QVZPK_ReleaseHandle"));
  const LONG result = release == nullptr ? 0 : release(handle);
  // Must follow the release call, whose code lives in this library.
  FreeLibrary(library);
  return result;
}

LONG QVZPK_SetZPKSettings(QvzpkHandle handle, const BYTE* settings, DWORD size, const BYTE* extended, DWORD extendedSize) {
  const auto set = Export<PFN_QVZPK_SetZPKSettings>(handle, "QVZPK_SetZPKSettings");
  return set == nullptr ? 0 : set(handle, settings, size, extended, extendedSize);
}

LONG QVZPK_GetNumOfOutputs(QvzpkHandle handle) {
  const auto get = Export<PFN_QVZPK_GetNumOfOutputs>(handle, "QVZPK_GetNumOfOutputs");
  // -1 rather than 0, so that a missing export is not mistaken for a count of zero.
  return get == nullptr ? -1 : get(handle);
}

LONG QVZPK_SetJobInfo(QvzpkHandle handle, const BYTE* jobInfo) {
  const auto set = Export<PFN_QVZPK_SetJobInfo>(handle, "QVZPK_SetJobInfo");
  return set == nullptr ? 0 : set(handle, jobInfo);
}

LONG QVZPK_AddTM(QvzpkHandle handle, LPCSTR sourceFile, LPCSTR outputFile, const BYTE* monitorData, DWORD serial) {
  const auto add = Export<PFN_QVZPK_AddTM>(handle, "QVZPK_AddTM");
  return add == nullptr ? 0 : add(handle, sourceFile, outputFile, monitorData, serial);
}

LONG QVZPK_GetNumOfIDs(QvzpkHandle handle) {
  const auto get = Export<PFN_QVZPK_GetNumOfIDs>(handle, "QVZPK_GetNumOfIDs");
  return get == nullptr ? -1 : get(handle);
}

LONG QVZPK_GetIDList(QvzpkHandle handle, QvzpkAttribute* elements) {
  const auto get = Export<PFN_QVZPK_GetIDList>(handle, "QVZPK_GetIDList");
  return get == nullptr ? 0 : get(handle, elements);
}

LONG QVZPK_SetDriverSettings(QvzpkHandle handle, const QvzpkAttribute* elements) {
  const auto set = Export<PFN_QVZPK_SetDriverSettings>(handle, "QVZPK_SetDriverSettings");
  return set == nullptr ? 0 : set(handle, elements);
}

LONG QVZPK_GetSizeOfSettings(QvzpkHandle handle) {
  const auto get = Export<PFN_QVZPK_GetSizeOfSettings>(handle, "QVZPK_GetSizeOfSettings");
  // zpk_ctrl_OpenUI turns this -1 into kZpkNoSettingsSize.
  return get == nullptr ? -1 : get(handle);
}

LONG QVZPK_DisplayUI(QvzpkHandle handle, HWND owner, BYTE* buffer, DWORD size, DWORD* changed) {
  const auto display = Export<PFN_QVZPK_DisplayUI>(handle, "QVZPK_DisplayUI");
  const LONG result = display == nullptr ? -1 : display(handle, owner, buffer, size, changed);
  // A missing export and the add-on's own -1 are treated alike. Other answers, such as 2 for a
  // cancelled dialog, bring no warning.
  if (result == -1) WarnAddonFailed(owner);
  return result;
}

LONG QVZPK_CheckConflict(QvzpkHandle handle, const QvzpkAttribute* elements, const BYTE* settings, DWORD size,
                         HWND owner) {
  const auto check = Export<PFN_QVZPK_CheckConflict>(handle, "QVZPK_CheckConflict");
  const LONG result = check == nullptr ? -1 : check(handle, elements, settings, size, owner);
  // As in QVZPK_DisplayUI, only -1 warns; other answers go back to the caller silently.
  if (result == -1) WarnAddonFailed(owner);
  return result;
}
