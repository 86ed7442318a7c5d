// The DMA_* functions for document-property data: the file named by devmode item 0x0176 and the
// one-time file named by item 0x0177. An empty path means there is no file: nothing is done.
#include "win_ddm/dma_api_item.h"
#include "win_ddm/dma_docprop_file.h"
#include "win_ddm/kvtdma.h"

namespace {

constexpr DDMID kDocPropFileItem = 0x0176;
constexpr DDMID kOneTimeFileItem = 0x0177;

}  // namespace

extern "C" {

int32_t DMA_ExtractDocProp(const DmaAccessInfo* info, const void* nonDev, uint32_t nonDevLength, const void* addOn,
                           uint32_t addOnLength, const void* fax, uint32_t faxLength) {
  if (info == nullptr) return DMA_ERR_FAILED;
  std::u16string path;
  if (!dma_ItemPath(*info, kDocPropFileItem, &path)) return DMA_ERR_FAILED;
  if (path.empty()) return DMA_OK;
  DmaBlockIn blocks[] = {{nonDev, nonDevLength}, {addOn, addOnLength}, {fax, faxLength}};
  // A file that DMA_ReplaceDocProp could not split back is not written; a fax block goes in up to
  // its last destination, as the driver reads it.
  if (!local_DocPropReadsBack(blocks)) return DMA_ERR_FILE_FORMAT;
  return local_SaveDocPropFile(path.c_str(), blocks, std::size(blocks), DMA_ERR_FILE_OPEN, DMA_ERR_FILE_WRITE);
}

int32_t DMA_ExtractOneTime(const DmaAccessInfo* info, const void* fax, uint32_t faxLength) {
  if (info == nullptr || fax == nullptr || faxLength == 0) return DMA_ERR_FAILED;
  std::u16string path;
  if (!dma_ItemPath(*info, kOneTimeFileItem, &path)) return DMA_ERR_FAILED;
  if (path.empty()) return DMA_OK;
  const DmaBlockIn block{fax, faxLength};
  return local_SaveDocPropFile(path.c_str(), &block, 1, DMA_ERR_ONETIME_OPEN, DMA_ERR_ONETIME_WRITE);
}

int32_t DMA_ReplaceDocProp(const DmaAccessInfo* info, DmaDocPropData* blocks) {
  if (info == nullptr || blocks == nullptr) return DMA_ERR_FAILED;
  std::u16string path;
  if (!dma_ItemPath(*info, kDocPropFileItem, &path)) return DMA_ERR_FAILED;
  if (path.empty()) return DMA_OK;
  std::vector<BYTE> file;
  if (int loaded = local_LoadDocPropFile(path.c_str(), &file); loaded != DMA_OK) return loaded;
  return local_DivisionDocPropData(file.data(), static_cast<DWORD>(file.size()), blocks);
}

}  // extern "C"
