// What every DMA_* function starts with: the item a DmaID names in the caller's records.
#pragma once

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"
#include "win_ddm/kvtdma.h"

#include <string>

struct DmaItemRef {
  DDMID id = 0;
  DWORD storedType = 0;
  DWORD largestBytes = 0;
  BYTE* address = nullptr;
};

// DMA_OK with the item; DMA_ERR_NO_ITEM when the DmaID has no item, DMA_ERR_FAILED when the item's
// record is missing.
int dma_LookUp(const DmaAccessInfo& info, DWORD dmaId, DmaItemRef* item);

// The plain-text size of a password DmaID in characters with the NUL, 0 for any other DmaID.
DWORD dma_PasswordChars(DWORD dmaId);

// Item 0x0149 holds bytes, not UTF-16: its length counts bytes.
bool dma_IsByteText(const DmaItemRef& item);
// The largest length of a string item in characters with the NUL.
DWORD dma_LargestChars(const DmaItemRef& item);

// The text of a string item as ANSI; false when it cannot be converted.
bool dma_ItemText(const DmaItemRef& item, std::string* ansi);
// Stores ANSI text into a string item; clearWhole empties the rest of the field. DMA_OK,
// DMA_ERR_TOO_LONG when the text and its NUL do not fit, DMA_ERR_FAILED when it cannot be converted.
int dma_StoreText(const DmaAccessInfo& info, const DmaItemRef& item, const std::string& ansi, bool clearWhole);
// The text of a file item (document-property or one-time file path); false when the item is missing.
bool dma_ItemPath(const DmaAccessInfo& info, DDMID id, std::u16string* path);
