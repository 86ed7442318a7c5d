#include "win_ddm/dma_docprop_file.h"

#include "core/nondev/nondev_blocks.h"
#include "core/tempreg/driver_temp_path.h"
#include "platform/win/win32.h"

#include <cstring>

namespace {

// A document-property file is a few kilobytes plus the fax list; anything far larger is not one.
constexpr DWORD kLargestFile = 16u << 20;

bool HasTag(const BYTE* block, const char16_t (&tag)[8]) { return std::memcmp(block, tag, sizeof tag) == 0; }

DWORD Read32(const BYTE* p) {
  DWORD value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

struct Span {
  DWORD at = 0;
  DWORD length = 0;
};

bool Fits(const DmaDocPropBlock& buffer, const Span& block) {
  return block.length == 0 || (buffer.data != nullptr && buffer.length >= block.length);
}

}  // namespace

int local_SaveDocPropFile(LPCWSTR path, const DmaBlockIn* blocks, size_t count, int openError, int writeError) {
  HANDLE file = drvtmp_OpenFile(path, GENERIC_WRITE, CREATE_ALWAYS);
  if (file == INVALID_HANDLE_VALUE) return openError;
  int result = DMA_OK;
  for (size_t i = 0; i < count && result == DMA_OK; ++i) {
    if (blocks[i].data == nullptr || blocks[i].length == 0) continue;
    DWORD written = 0;
    if (!WriteFile(file, blocks[i].data, blocks[i].length, &written, nullptr) || written != blocks[i].length) {
      result = writeError;
    }
  }
  CloseHandle(file);
  return result;
}

int local_LoadDocPropFile(LPCWSTR path, std::vector<BYTE>* data) {
  // Opening first tells a file that cannot be opened from one that cannot be read.
  HANDLE file = drvtmp_OpenFile(path, GENERIC_READ, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return DMA_ERR_FILE_OPEN;
  CloseHandle(file);
  return drvtmp_ReadFile(path, kLargestFile, data) ? DMA_OK : DMA_ERR_FILE_READ;
}

int local_DivisionDocPropData(const BYTE* data, DWORD length, DmaDocPropData* out) {
  if ((data == nullptr && length != 0) || out == nullptr) return DMA_ERR_FAILED;
  DWORD at = 0;
  // Each stated length is compared with what remains, so no sum can wrap.
  Span nonDev, addOn, fax;
  if (length - at >= sizeof(NonDevHeader)) {
    const BYTE* block = data + at;
    const DWORD stated = Read32(block + offsetof(NonDevHeader, dwBytes));
    if (!HasTag(block, kNonDevTag) || Read32(block + offsetof(NonDevHeader, dwVersion)) != kNonDevBlockVersion ||
        stated > length - at - sizeof(NonDevHeader)) {
      return DMA_ERR_FILE_FORMAT;
    }
    nonDev = {at, static_cast<DWORD>(sizeof(NonDevHeader)) + stated};
    at += nonDev.length;
  }
  if (length - at >= sizeof(ZpkInfoHeader)) {
    const BYTE* block = data + at;
    const DWORD stated = Read32(block + offsetof(ZpkInfoHeader, dwBytes));
    if (!HasTag(block, kZpkInfoTag) || stated > length - at - sizeof(ZpkInfoHeader)) return DMA_ERR_FILE_FORMAT;
    addOn = {at, static_cast<DWORD>(sizeof(ZpkInfoHeader)) + stated};
    at += addOn.length;
  }
  if (length - at >= kFaxBlockBaseBytes) {
    const BYTE* block = data + at;
    WORD count = 0;
    std::memcpy(&count, block + kFaxCountOffset, sizeof count);
    if (!HasTag(block, kFaxBlockTag) || nonDev_FaxBlockBytes(count) != length - at) return DMA_ERR_FILE_FORMAT;
    fax = {at, length - at};
    at = length;
  }
  // The file ends after its last block.
  if (at != length) return DMA_ERR_FILE_FORMAT;
  if (!Fits(out->nonDev, nonDev) || !Fits(out->addOn, addOn) || !Fits(out->fax, fax)) {
    out->nonDev.length = nonDev.length;
    out->addOn.length = addOn.length;
    out->fax.length = fax.length;
    return DMA_ERR_BUFFER_SIZE;
  }
  const std::pair<DmaDocPropBlock*, Span> blocks[] = {{&out->nonDev, nonDev}, {&out->addOn, addOn}, {&out->fax, fax}};
  for (const auto& [buffer, span] : blocks) {
    if (span.length != 0) std::memcpy(buffer->data, data + span.at, span.length);
    buffer->length = span.length;
  }
  return DMA_OK;
}
