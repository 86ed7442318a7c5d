#include "winnt4.0/addon/zpk_library.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/win/win32.h"
#include "winnt4.0/addon/addon_location.h"

namespace {

HMODULE g_library = nullptr;

template <class Function>
Function Export(const char* name) {
  return g_library == nullptr ? nullptr : kvt::ProcAs<Function>(GetProcAddress(g_library, name));
}

}  // namespace

int QVZPK_IsInstalled() {
  std::string path;
  if (!ReadAddonRegistryPath(kVeltraceKey, kVeltracePathValue, kVeltracePathBytes, path)) return 0;
  return IsProtectedAddonPath(path) && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
}

int QVZPK_IsAvailableModel(LPCSTR model) {
  if (model == nullptr || model[0] == 0) return 0;
  HKEY printers = nullptr;
  const std::string key = std::string(kVeltraceKey) + "\\" + kVeltraceModelsKey;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ, &printers) != ERROR_SUCCESS) return 0;
  int listed = 0;
  for (DWORD index = 0; listed == 0; ++index) {
    char name[256] = {};
    DWORD nameChars = sizeof name;
    std::vector<BYTE> data(kVeltraceModelListBytes + 1, 0);
    DWORD type = 0;
    DWORD size = kVeltraceModelListBytes;
    const LONG result = RegEnumValueA(printers, index, name, &nameChars, nullptr, &type, data.data(), &size);
    if (result == ERROR_NO_MORE_ITEMS) break;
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
  if (g_library != nullptr || !ReadAddonRegistryPath(kVeltraceKey, kVeltracePathValue, kVeltracePathBytes, path)) {
    return nullptr;
  }
  g_library = LoadProtectedAddon(path);
  const auto create = Export<PFN_QVZPK_CreateHandle>("QVZPK_CreateHandle");
  QvzpkHandle handle = create == nullptr ? nullptr : create(printer, model, product, langId);
  if (handle == nullptr && g_library != nullptr) {
    FreeLibrary(g_library);
    g_library = nullptr;
  }
  return handle;
}

LONG QVZPK_ReleaseHandle(QvzpkHandle handle) {
  const auto release = Export<PFN_QVZPK_ReleaseHandle>("QVZPK_ReleaseHandle");
  const LONG result = release == nullptr ? 0 : release(handle);
  if (g_library != nullptr) FreeLibrary(g_library);
  g_library = nullptr;
  return result;
}

LONG QVZPK_SetZPKSettings(QvzpkHandle handle, const BYTE* settings, DWORD size, const BYTE* extended, DWORD extendedSize) {
  const auto set = Export<PFN_QVZPK_SetZPKSettings>("QVZPK_SetZPKSettings");
  return set == nullptr ? 0 : set(handle, settings, size, extended, extendedSize);
}

LONG QVZPK_GetNumOfOutputs(QvzpkHandle handle) {
  const auto get = Export<PFN_QVZPK_GetNumOfOutputs>("QVZPK_GetNumOfOutputs");
  return get == nullptr ? -1 : get(handle);
}

LONG QVZPK_SetJobInfo(QvzpkHandle handle, const BYTE* jobInfo) {
  const auto set = Export<PFN_QVZPK_SetJobInfo>("QVZPK_SetJobInfo");
  return set == nullptr ? 0 : set(handle, jobInfo);
}

LONG QVZPK_AddTM(QvzpkHandle handle, LPCSTR sourceFile, LPCSTR outputFile, const BYTE* monitorData, DWORD serial) {
  const auto add = Export<PFN_QVZPK_AddTM>("QVZPK_AddTM");
  return add == nullptr ? 0 : add(handle, sourceFile, outputFile, monitorData, serial);
}

LONG QVZPK_GetDriverAttrIds(QvzpkHandle handle, WORD* ids, DWORD capacity) {
  const auto get = Export<PFN_QVZPK_GetDriverAttrIds>("QVZPK_GetDriverAttrIds");
  return get == nullptr ? -1 : get(handle, ids, capacity);
}

LONG QVZPK_CheckConflict(QvzpkHandle handle, const QvzpkAttribute* attributes, DWORD count, const BYTE* settings,
                         DWORD size) {
  const auto check = Export<PFN_QVZPK_CheckConflict>("QVZPK_CheckConflict");
  return check == nullptr ? -1 : check(handle, attributes, count, settings, size);
}

LONG QVZPK_SetDriverSettings(QvzpkHandle handle, const QvzpkAttribute* attributes, DWORD count) {
  const auto set = Export<PFN_QVZPK_SetDriverSettings>("QVZPK_SetDriverSettings");
  return set == nullptr ? 0 : set(handle, attributes, count);
}
