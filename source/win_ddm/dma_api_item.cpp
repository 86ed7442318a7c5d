/*
 * Resolves items in the caller's devmode and printer data and moves their text in and out.
 * dma_LookUp() turns a DmaID into a DmaItemRef, whose address points at the stored field, and the
 * text functions then work on that reference. It must therefore be used with the same
 * DmaAccessInfo and only while those records stay in place. dma_ItemPath() skips the DmaID step
 * and takes the internal id directly.
 */
#include "win_ddm/dma_api_item.h"

#include "win_ddm/dma_id_convert.h"
#include "win_ddm/dma_item_core.h"
#include "win_ddm/dma_text.h"

#include <cstring>

namespace {

constexpr DDMID kByteTextItem = 0x0149;
// BuffSize_EncryptedPasswordWithEncrypting: plain-text sizes of 0x9001-0x9008.
constexpr DWORD kPasswordChars[] = {13, 13, 13, 13, 21, 13, 13, 13};

}  // namespace

int dma_LookUp(const DmaAccessInfo& info, DWORD dmaId, DmaItemRef* item) {
  const DDMID id = dma_DmaIdToDdmId(dmaId, kDmaIdRangesOfKvtdma, 0);
  if (id == 0) return DMA_ERR_NO_ITEM;
  item->id = id;
  const WORD status = dma_GetInfo(id, &item->storedType, nullptr, nullptr, &item->largestBytes, info.devmode,
                                  info.printerData, &item->address, nullptr, nullptr);
  if (status == DdmNoGroup) return DMA_ERR_NO_ITEM;
  return status == DdmOk ? DMA_OK : DMA_ERR_FAILED;
}

DWORD dma_PasswordChars(DWORD dmaId) {
  if (dmaId < DMA_ID_PASSWORD_FIRST || dmaId > DMA_ID_PASSWORD_LAST) return 0;
  // The table is indexed by distance from the first password id, so it needs one entry for each id
  // in the range, in id order.
  return kPasswordChars[dmaId - DMA_ID_PASSWORD_FIRST];
}

bool dma_IsByteText(const DmaItemRef& item) { return item.id == kByteTextItem; }

DWORD dma_LargestChars(const DmaItemRef& item) {
  return dma_IsByteText(item) ? item.largestBytes : item.largestBytes / 2;
}

bool dma_ItemText(const DmaItemRef& item, std::string* ansi) {
  if (dma_IsByteText(item)) {
    *ansi = dma_AnsiWithin(reinterpret_cast<const char*>(item.address), item.largestBytes);
    return true;
  }
  return dma_ToAnsi(dma_WideWithin(item.address, item.largestBytes), ansi);
}

int dma_StoreText(const DmaAccessInfo& info, const DmaItemRef& item, const std::string& ansi, bool clearWhole) {
  if (dma_IsByteText(item)) {
    // The extra 1 is the NUL, which the memset supplies. This branch clears the whole field
    // whatever clearWhole says.
    if (ansi.size() + 1 > item.largestBytes) return DMA_ERR_TOO_LONG;
    std::memset(item.address, 0, item.largestBytes);
    std::memcpy(item.address, ansi.data(), ansi.size());
    return DMA_OK;
  }
  std::u16string wide;
  if (!dma_ToWide(ansi, &wide)) return DMA_ERR_FAILED;
  // The size includes the NUL: "abc" takes (3 + 1) * 2 = 8 bytes.
  const DWORD bytes = static_cast<DWORD>((wide.size() + 1) * sizeof(char16_t));
  if (bytes > item.largestBytes) return DMA_ERR_TOO_LONG;
  // For a string, dma_SetValue() is given the address of a pointer to the text, not the text
  // itself.
  const char16_t* text = wide.c_str();
  if (dma_SetValue(item.id, info.devmode, info.printerData, DdmTypeWStr, bytes, &text) != DdmOk) return DMA_ERR_FAILED;
  // The tail is cleared only after the store has succeeded, so a refused text leaves it as it was.
  if (clearWhole) std::memset(item.address + bytes, 0, item.largestBytes - bytes);
  return DMA_OK;
}

bool dma_ItemPath(const DmaAccessInfo& info, DDMID id, std::u16string* path) {
  BYTE* address = nullptr;
  DWORD largest = 0;
  if (dma_GetInfo(id, nullptr, nullptr, nullptr, &largest, info.devmode, info.printerData, &address, nullptr,
                  nullptr) != DdmOk) {
    return false;
  }
  *path = dma_WideWithin(address, largest);
  return true;
}
