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

enum Block { kNonDev, kAddOn, kFax, kBlocks };

bool Fits(const DmaDocPropBlock& buffer, const Span& block) {
  return block.length == 0 || (buffer.data != nullptr && buffer.length >= block.length);
}

// Where each block lies in the file bytes: DMA_OK, or DMA_ERR_FILE_FORMAT for a malformed block.
// Each stated length is compared with what remains, so no sum can wrap. Bytes after the last block
// are no block and are left alone.
int SplitBlocks(const BYTE* data, DWORD length, Span (&spans)[kBlocks]) {
  DWORD at = 0;
  if (length - at >= sizeof(NonDevHeader)) {
    const BYTE* block = data + at;
    const DWORD stated = Read32(block + offsetof(NonDevHeader, dwBytes));
    if (!HasTag(block, kNonDevTag) || Read32(block + offsetof(NonDevHeader, dwVersion)) != kNonDevBlockVersion ||
        stated > length - at - sizeof(NonDevHeader)) {
      return DMA_ERR_FILE_FORMAT;
    }
    spans[kNonDev] = {at, static_cast<DWORD>(sizeof(NonDevHeader)) + stated};
    at += spans[kNonDev].length;
  }
  if (length - at >= sizeof(ZpkInfoHeader)) {
    const BYTE* block = data + at;
    const DWORD stated = Read32(block + offsetof(ZpkInfoHeader, dwBytes));
    if (!HasTag(block, kZpkInfoTag) || stated > length - at - sizeof(ZpkInfoHeader)) return DMA_ERR_FILE_FORMAT;
    spans[kAddOn] = {at, static_cast<DWORD>(sizeof(ZpkInfoHeader)) + stated};
    at += spans[kAddOn].length;
  }
  if (length - at >= kFaxBlockBaseBytes) {
    const BYTE* block = data + at;
    WORD count = 0;
    std::memcpy(&count, block + kFaxCountOffset, sizeof count);
    // The block holds its destinations; room for more after them is no part of it.
    if (!HasTag(block, kFaxBlockTag) || nonDev_FaxBlockBytes(count) > length - at) return DMA_ERR_FILE_FORMAT;
    spans[kFax] = {at, nonDev_FaxBlockBytes(count)};
  }
  return DMA_OK;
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

bool local_DocPropReadsBack(DmaBlockIn (&blocks)[3]) {
  std::vector<BYTE> file;
  DWORD offsets[kBlocks] = {};
  for (int i = 0; i < kBlocks; ++i) {
    offsets[i] = static_cast<DWORD>(file.size());
    if (blocks[i].data == nullptr || blocks[i].length == 0) continue;
    if (blocks[i].length > kLargestFile - file.size()) return false;
    const BYTE* bytes = static_cast<const BYTE*>(blocks[i].data);
    file.insert(file.end(), bytes, bytes + blocks[i].length);
  }
  Span spans[kBlocks];
  if (SplitBlocks(file.data(), static_cast<DWORD>(file.size()), spans) != DMA_OK) return false;
  for (int i = 0; i < kBlocks; ++i) {
    const DWORD given = blocks[i].data != nullptr ? blocks[i].length : 0;
    // A fax block may come with room for more destinations than it holds.
    const bool whole = spans[i].length == given || (i == kFax && spans[i].length != 0 && spans[i].length < given);
    if (!whole || (given != 0 && spans[i].at != offsets[i])) return false;
  }
  blocks[kFax].length = spans[kFax].length;
  return true;
}

int local_DivisionDocPropData(const BYTE* data, DWORD length, DmaDocPropData* out) {
  if ((data == nullptr && length != 0) || out == nullptr) return DMA_ERR_FAILED;
  Span spans[kBlocks];
  if (int split = SplitBlocks(data, length, spans); split != DMA_OK) return split;
  DmaDocPropBlock* buffers[kBlocks] = {&out->nonDev, &out->addOn, &out->fax};
  if (!Fits(*buffers[kNonDev], spans[kNonDev]) || !Fits(*buffers[kAddOn], spans[kAddOn]) ||
      !Fits(*buffers[kFax], spans[kFax])) {
    for (int i = 0; i < kBlocks; ++i) buffers[i]->length = spans[i].length;
    return DMA_ERR_BUFFER_SIZE;
  }
  for (int i = 0; i < kBlocks; ++i) {
    if (spans[i].length != 0) std::memcpy(buffers[i]->data, data + spans[i].at, spans[i].length);
    buffers[i]->length = spans[i].length;
  }
  return DMA_OK;
}
