/*
 * Collects the driver settings that an add-on asks for and passes them to it.
 * zpk_ctrl_CreateDrvAttrList gets the number of ids and the ids themselves from the add-on, then
 * local_FillAttributeArray looks up each value in the devmode. The finished list belongs to the
 * caller, who can have settings checked against it or register it, and must release it with
 * zpk_ctrl_DeleteDrvAttrList.
 */
#include "winnt4.0/addon/zpk_attr_list.h"

#include <new>

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "win_ddm/dma_id_convert.h"
#include "winnt4.0/addon/zpk_library.h"

namespace {

constexpr DWORD kZpkAttrListTextType = 6;
constexpr DWORD kFontType = 9;

}  // namespace

int local_FillAttributeArray(QvzpkAttribute* elements, DWORD count, void* devmode, void* printerData) {
  if (elements == nullptr || count == 0) return kZpkNoAttributes;
  // Stops at the first id that fails, with earlier elements already filled, so after an error the
  // array has to be discarded as a whole.
  for (DWORD i = 0; i < count; ++i) {
    const WORD item = dma_DmaIdToDdmId(elements[i].dmaId, kDmaIdRangesOfDriverModules, kDmStructVersion);
    if (item == 0) return kZpkAttrNotConverted;
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    // Only numbers can be handed over: a text or font would be a pointer, never a value.
    if (ddm_GetValue(item, devmode, printerData, &type, &size, &value) != 0 || type == kZpkAttrListTextType || type == kFontType) {
      return kZpkAttrNotRead;
    }
    // ULONG_PTR is wider than DWORD on 64-bit Windows, so a pointer let through above would also
    // be cut in half here.
    elements[i].value = static_cast<DWORD>(value);
  }
  return kZpkOk;
}

int zpk_ctrl_CreateDrvAttrList(ZpkHandleBlock* block, void* devmode, void* printerData, ZpkDrvAttrList** list) {
  if (block == nullptr || devmode == nullptr || printerData == nullptr || list == nullptr) return kZpkBadArguments;
  *list = nullptr;
  if (block->handle == nullptr) return kZpkEmptyHandle;
  const LONG wanted = QVZPK_GetNumOfIDs(block->handle);
  // Tested before the cast to DWORD, where -1 would turn into 4294967295 elements. The upper bound
  // also limits the allocation.
  if (wanted < 0 || wanted > kMostZpkAttributes) return kZpkRefused;
  if (wanted == 0) return kZpkNoAttributes;
  auto* made = new (std::nothrow) ZpkDrvAttrList{nullptr, static_cast<DWORD>(wanted)};
  if (made == nullptr) return kZpkNoMemory;
  made->attributes = new (std::nothrow) QvzpkAttribute[made->count]{};
  if (made->attributes == nullptr) {
    delete made;
    return kZpkNoMemory;
  }
  // Each element states its own size before the add-on is given the array.
  for (DWORD i = 0; i < made->count; ++i) made->attributes[i].size = sizeof(QvzpkAttribute);
  int result = QVZPK_GetIDList(block->handle, made->attributes) != 0 ? kZpkOk : kZpkRefused;
  if (result == kZpkOk) result = local_FillAttributeArray(made->attributes, made->count, devmode, printerData);
  if (result != kZpkOk) {
    // The list reaches the caller only when complete; after a failure here *list is still null.
    zpk_ctrl_DeleteDrvAttrList(made);
    return result;
  }
  *list = made;
  return kZpkOk;
}

int zpk_ctrl_ValidateSetting(HWND owner, ZpkHandleBlock* block, const ZpkDrvAttrList* list, const ZpkSettings* settings) {
  if (block == nullptr || list == nullptr || settings == nullptr) return kZpkBadArguments;
  if (block->handle == nullptr) return kZpkEmptyHandle;
  const LONG answer = QVZPK_CheckConflict(block->handle, list->attributes, settings->data, settings->size, owner);
  // 1 means no conflict and 0 a conflict; other answers count as a refusal.
  if (answer == 1) return kZpkOk;
  return answer == 0 ? kZpkConflict : kZpkRefused;
}

int zpk_ctrl_RegisterDrvAttrList(ZpkHandleBlock* block, const ZpkDrvAttrList* list) {
  // An empty handle is reported as bad arguments here, whereas zpk_ctrl_ValidateSetting returns
  // kZpkEmptyHandle for it.
  if (block == nullptr || list == nullptr || block->handle == nullptr) return kZpkBadArguments;
  return QVZPK_SetDriverSettings(block->handle, list->attributes) != 0 ? kZpkOk : kZpkRefused;
}

int zpk_ctrl_DeleteDrvAttrList(ZpkDrvAttrList* list) {
  if (list == nullptr) return kZpkBadArguments;
  // The array goes first, while the struct holding its pointer still exists. The caller's own
  // pointer is not cleared and must not be used again.
  delete[] list->attributes;
  delete list;
  return kZpkOk;
}
