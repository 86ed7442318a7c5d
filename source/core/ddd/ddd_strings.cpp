// NegativeString decoding.
#include "core/ddd/ddd_strings.h"

#include <cstring>

#include "core/ddd/ddd_default_cache.h"
#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_services.h"

namespace {

constexpr DWORD kMinScratch = 1024;
constexpr int kResourceChars = 512;
constexpr size_t kMaxModulePath = 259;

// The full path of a resource module in the driver directory; null when it does not fit or the
// name is not a plain file name.
LPWSTR modulePath(LPCWSTR name) {
  if (name == nullptr || !dddIsBareFileName(name)) return nullptr;
  const WCHAR* dir = dddResourceServices()->driverDirectory();
  size_t dirLen = dddWideLen(dir), nameLen = dddWideLen(name);
  if (dirLen == 0 || dirLen + nameLen > kMaxModulePath) return nullptr;
  auto* path = static_cast<LPWSTR>(dddAlloc((dirLen + nameLen + 1) * sizeof(WCHAR)));
  if (path == nullptr) return nullptr;
  std::memcpy(path, dir, dirLen * sizeof(WCHAR));
  std::memcpy(path + dirLen, name, nameLen * sizeof(WCHAR));
  return path;
}

HMODULE loadModuleNamed(LPCWSTR name) {
  LPWSTR path = modulePath(name);
  if (path == nullptr) return nullptr;
  HMODULE module = dddResourceServices()->load(path);
  dddFreeBlock(path);
  return module;
}

// Element index of item 35 of a file, read without moving the caller's position.
LPWSTR moduleName(DddOpenFile* file, WORD index) {
  DWORD keep = file->pos;
  LPWSTR name = ddd_GetPrinterInfo_orderedString_Indirect(file, DDD_PI_RESOURCE_MODULES, index);
  file->pos = keep;
  return name;
}

// String s of the module as a new text; null when it cannot be had.
LPWSTR loadResourceText(HMODULE module, WORD s, WORD* length) {
  WCHAR buffer[kResourceChars] = {};
  int chars = dddResourceServices()->loadString(module, s, buffer, kResourceChars);
  if (chars < 0) chars = 0;
  if (chars > kResourceChars - 1) chars = kResourceChars - 1;
  buffer[chars] = 0;
  LPWSTR text = dddWideDup(buffer);
  if (text != nullptr) *length = static_cast<WORD>(2 * chars + 2);
  return text;
}

// The resource form: the text of string s in module m, or null to fall back to the plain form.
LPWSTR resourceText(DddOpenFile* file, WORD m, WORD s, WORD* length) {
  DddAccel* accel = file->accel;
  if (m == 1) {
    if (accel->module1 == nullptr) {
      LPWSTR name = moduleName(dddMainOf(file), 0);
      accel->module1 = loadModuleNamed(name);
      dddFreeBlock(name);
      if (accel->module1 == nullptr) {
        accel->resourceAllowed = 0;
        return nullptr;
      }
    }
    return loadResourceText(accel->module1, s, length);
  }
  LPWSTR name = moduleName(file, static_cast<WORD>(m - 1));
  HMODULE module = loadModuleNamed(name);
  dddFreeBlock(name);
  if (module == nullptr) return nullptr;
  LPWSTR text = loadResourceText(module, s, length);
  dddResourceServices()->unload(module);
  return text;
}

}  // namespace

DddAccel* local_initAccel() {
  // The scratch buffers come with the first text that needs one: many opens read no text at all.
  auto* accel = static_cast<DddAccel*>(dddAlloc(sizeof(DddAccel)));
  if (accel == nullptr) return nullptr;
  accel->resourceAllowed = 1;
  return accel;
}

void local_releaseAccel(DddAccel* accel) {
  if (accel == nullptr) return;
  for (DddScratch& s : accel->buffers) dddFreeBlock(s.buffer);
  if (accel->module1 != nullptr) dddResourceServices()->unload(accel->module1);
  dddDropDefaultCache(accel);
  dddFreeBlock(accel);
}

BYTE* local_getStringBuffer(DddOpenFile* file, DWORD bytes) {
  for (DddScratch& s : file->accel->buffers) {
    if (s.inUse) continue;
    if (s.buffer == nullptr || s.size < bytes) {
      const DWORD size = bytes > kMinScratch ? bytes : kMinScratch;
      auto* grown = static_cast<BYTE*>(dddAllocUnzeroed(size));
      if (grown == nullptr) return nullptr;
      dddFreeBlock(s.buffer);
      s.buffer = grown;
      s.size = size;
    }
    s.inUse = 1;
    return s.buffer;
  }
  return nullptr;
}

void local_releaseStringBuffer(DddOpenFile* file, BYTE* buffer) {
  for (DddScratch& s : file->accel->buffers) {
    if (s.buffer == buffer) s.inUse = 0;
  }
}

WORD DFILE_ReadNegativeString(DddOpenFile* file, LPWSTR* text, WORD* length) {
  if (file == nullptr || !file->open || text == nullptr || length == nullptr) return DDD_ERR_FORMAT;
  *text = nullptr;
  WORD n = *length;
  if (n == 0) return DDD_ERR_FORMAT;
  const BYTE* raw = LOCAL_ReferFile(file, n);
  if (raw == nullptr) return DDD_ERR_FORMAT;
  BYTE* buffer = local_getStringBuffer(file, n);
  if (buffer == nullptr) return DDD_ERR_MEMORY;
  std::memcpy(buffer, raw, n);

  LPWSTR result = nullptr;
  if (file->accel->resourceAllowed && n > 5 && buffer[n - 1] == 0) {
    WORD m = static_cast<WORD>(buffer[n - 5] | (buffer[n - 4] << 8));
    WORD s = static_cast<WORD>(buffer[n - 3] | (buffer[n - 2] << 8));
    if (m != 0 && s != 0) result = resourceText(file, m, s, length);
  }
  if (result == nullptr) {
    for (WORD i = 0; i < n; ++i) buffer[i] = static_cast<BYTE>(~buffer[i]);
    result = dddAnsiToWide(reinterpret_cast<const char*>(buffer), n, length);
  }
  local_releaseStringBuffer(file, buffer);
  if (result == nullptr) return DDD_ERR_MEMORY;
  // The text is whole and NUL-ended; its u16 wide byte count stops at 0xFFFF for a text longer than
  // that count can say, rather than wrapping to a smaller one.
  const size_t wideBytes = 2 * dddWideLen(result) + 2;
  *text = result;
  *length = static_cast<WORD>(wideBytes < 0xFFFF ? wideBytes : 0xFFFF);
  return DDD_OK;
}

BOOL dddIsBareFileName(LPCWSTR name) {
  if (name == nullptr || name[0] == 0) return FALSE;
  size_t n = dddWideLen(name);
  if (n == 1 && name[0] == u'.') return FALSE;
  for (size_t i = 0; i < n; ++i) {
    if (name[i] == u'\\' || name[i] == u'/' || name[i] == u':') return FALSE;
  }
  if (n == 2 && name[0] == u'.' && name[1] == u'.') return FALSE;
  return TRUE;
}
