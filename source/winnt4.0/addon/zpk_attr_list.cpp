#include "winnt4.0/addon/zpk_attr_list.h"

#include <new>
#include <vector>

#include "core/devmode/ddm_access.h"
#include "winnt4.0/addon/zpk_library.h"

namespace {

constexpr LONG kMostAttributes = 256;

}  // namespace

int zpk_ctrl_CreateDrvAttrList(ZpkHandleBlock* block, void* devmode, void* printerData, ZpkDrvAttrList** list) {
  if (block == nullptr || devmode == nullptr || printerData == nullptr || list == nullptr) return kZpkBadArguments;
  *list = nullptr;
  if (block->handle == nullptr) return kZpkEmptyHandle;
  const LONG wanted = QVZPK_GetDriverAttrIds(block->handle, nullptr, 0);
  if (wanted < 0 || wanted > kMostAttributes) return kZpkRefused;
  std::vector<WORD> ids(static_cast<size_t>(wanted));
  if (wanted > 0 && QVZPK_GetDriverAttrIds(block->handle, ids.data(), static_cast<DWORD>(wanted)) != wanted)
    return kZpkRefused;
  auto* made = new (std::nothrow) ZpkDrvAttrList{nullptr, static_cast<DWORD>(wanted)};
  if (made == nullptr) return kZpkNoMemory;
  made->attributes = new (std::nothrow) QvzpkAttribute[ids.size() + 1]{};
  if (made->attributes == nullptr) {
    delete made;
    return kZpkNoMemory;
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    // Values are numbers: an item that cannot be read fails the list.
    if (ddm_GetValue(ids[i], devmode, printerData, &type, &size, &value) != 0) {
      zpk_ctrl_DeleteDrvAttrList(made);
      return kZpkAttrNotRead;
    }
    made->attributes[i] = QvzpkAttribute{sizeof(QvzpkAttribute), static_cast<DWORD>(value), ids[i], 0};
  }
  *list = made;
  return kZpkOk;
}

int zpk_ctrl_ValidateSetting(HWND /*owner*/, ZpkHandleBlock* block, const ZpkDrvAttrList* list,
                             const ZpkSettings* settings) {
  if (block == nullptr || list == nullptr || settings == nullptr) return kZpkBadArguments;
  if (block->handle == nullptr) return kZpkEmptyHandle;
  const LONG answer = QVZPK_CheckConflict(block->handle, list->attributes, list->count, settings->data, settings->size);
  if (answer == 0) return kZpkOk;
  return answer == 1 ? kZpkConflict : kZpkRefused;
}

int zpk_ctrl_RegisterDrvAttrList(ZpkHandleBlock* block, const ZpkDrvAttrList* list) {
  if (block == nullptr || list == nullptr || block->handle == nullptr) return kZpkBadArguments;
  return QVZPK_SetDriverSettings(block->handle, list->attributes, list->count) != 0 ? kZpkOk : kZpkRefused;
}

int zpk_ctrl_DeleteDrvAttrList(ZpkDrvAttrList* list) {
  if (list == nullptr) return kZpkBadArguments;
  delete[] list->attributes;
  delete list;
  return kZpkOk;
}
