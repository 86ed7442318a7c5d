/*
 * Answers yes-or-no and kind questions from the sheet's capability words, the registry, the file
 * system and the device description. Each answer is worked out anew on every call, and nothing is
 * changed.
 */
#include "framework/ui_queries.h"

#include "platform/win/file.h"
#include "platform/win/registry.h"

namespace {

constexpr DWORD kCapabilityNumberMask = 0xFFFF0000;
constexpr DWORD kBitsPerWord = 32;
constexpr DWORD kCapabilityBits = 64;

constexpr DWORD kCapCoverInsert = 0x8000000;
constexpr DWORD kCapSecondFinisher = UI_CAPABILITY_NUMBER + 38;

}  // namespace

BOOL uiCom_CheckCapability(const UiData* data, DWORD capability) {
  if (data == nullptr) return FALSE;
  if ((capability & kCapabilityNumberMask) == UI_CAPABILITY_NUMBER) {
    const DWORD n = capability & ~kCapabilityNumberMask;
    // Capability 0xFFFF0000 + 38 gives n = 38, which is bit 6 of word 1.
    if (n < kCapabilityBits) return (data->capabilities[n / kBitsPerWord] >> (n % kBitsPerWord)) & 1;
  }
  // A mask with several bits passes as soon as one of them is set.
  return (data->capabilities[0] & capability) != 0;
}

LONG uiCom_GetCoverInsertDlgKind(const UiData* data) {
  if (data == nullptr || !uiCom_CheckCapability(data, kCapCoverInsert)) return 0;
  return uiCom_CheckCapability(data, kCapSecondFinisher) ? 2 : 1;
}

BOOL uiCom_IsAdmin() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return FALSE;
  RegCloseKey(key);
  return TRUE;
}

BOOL uiComExistDir(LPCWSTR path) {
  if (path == nullptr || *path == u'\0') return FALSE;
  const DWORD attributes = GetFileAttributesW(path);
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so without the first
  // test a missing path would count as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

LONG uiCom_CheckPrinterSupportColor(CdddHandle* ddd) {
  // The two codes swap on the way out: 1 from the device description becomes 2, and 2 becomes 1.
  switch (cdmGetPrinterColor(ddd)) {
    case 1: return 2;
    case 2: return 1;
    default: return -1;
  }
}
