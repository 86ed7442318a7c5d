// Document-property files as kvtdma handles them: three opaque blocks (non-device data, add-on
// settings, fax destinations) written and read whole, and a file split back into its blocks.
// Only the driver's own temporary files are written or read, never through a link.
#pragma once

#include "platform/win/types.h"
#include "win_ddm/kvtdma.h"

#include <vector>

struct DmaBlockIn {
  const void* data;
  DWORD length;
};

// Creates or empties the file and writes each given block in order (null or empty blocks are left
// out). DMA_OK, openError when the path is refused or the file cannot be made, writeError when a
// write falls short.
int local_SaveDocPropFile(LPCWSTR path, const DmaBlockIn* blocks, size_t count, int openError, int writeError);
// The whole file. DMA_OK, DMA_ERR_FILE_OPEN or DMA_ERR_FILE_READ.
int local_LoadDocPropFile(LPCWSTR path, std::vector<BYTE>* data);
// True when a file of the three blocks (non-device data, add-on settings, fax destinations; null or
// empty ones left out) splits back into the same blocks, a fax block up to its last destination. A
// fax block with room for more destinations than it holds is then cut to its last one: the driver
// reads a file's fax block only when the file ends with its last destination.
bool local_DocPropReadsBack(DmaBlockIn (&blocks)[3]);
// Splits file bytes into the caller's three buffers; bytes after the last block are left out.
// DMA_OK; DMA_ERR_FILE_FORMAT for blocks that are malformed or cut short; DMA_ERR_BUFFER_SIZE, with
// every needed length written back, when a buffer is missing or short.
int local_DivisionDocPropData(const BYTE* data, DWORD length, DmaDocPropData* out);
