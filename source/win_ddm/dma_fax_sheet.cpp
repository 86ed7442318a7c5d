/*
 * Writes and reads two texts in the header of the caller's fax block, converting between ANSI and
 * UTF-16. Both functions take the place and size of a text from the cover-sheet field table, so an
 * id without a row touches nothing.
 */
#include "win_ddm/dma_fax_sheet.h"

#include "core/zolt/fax_records.h"
#include "win_ddm/dma_field_tables.h"
#include "win_ddm/dma_text.h"
#include "win_ddm/kvtdma.h"

#include <cstring>

int local_SetFaxSheetString(DWORD dmaId, void* faxBlock, const std::string& ansi) {
  const DmaFaxSheetField* field = dma_FindFaxSheetField(dmaId);
  if (field == nullptr || faxBlock == nullptr) return DMA_ERR_NO_ITEM;
  std::u16string wide;
  if (!dma_ToWide(ansi, &wide)) return DMA_ERR_FAILED;
  // No block size is passed in, so the caller must supply at least the whole header.
  BYTE* block = static_cast<BYTE*>(faxBlock);
  // A text that does not fit returns before the tag is written, so it does not mark the block.
  if (!dma_PutWide(block + field->offset, field->bytes, wide)) return DMA_ERR_TOO_LONG;
  // local_SetFaxHeaderDiscernment: the block now carries a header.
  std::memcpy(block, kFaxAddressTag, sizeof kFaxAddressTag);
  return DMA_OK;
}

int local_GetFaxSheetString(DWORD dmaId, const void* faxBlock, char* buffer, DWORD* size) {
  const DmaFaxSheetField* field = dma_FindFaxSheetField(dmaId);
  if (field == nullptr || faxBlock == nullptr) return DMA_ERR_NO_ITEM;
  if (size == nullptr) return DMA_ERR_FAILED;
  std::string ansi;
  if (!dma_ToAnsi(dma_WideWithin(static_cast<const BYTE*>(faxBlock) + field->offset, field->bytes), &ansi)) {
    return DMA_ERR_FAILED;
  }
  return dma_CopyOut(ansi, buffer, size);
}
