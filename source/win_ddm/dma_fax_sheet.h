// The cover-sheet title (DmaID 0xA001) and comment (0xA002) kept in the fax destination block's
// header.
#pragma once

#include "platform/win/types.h"

#include <string>

// Stores ANSI text, converted to UTF-16, and marks the block with its tag. DMA_OK, DMA_ERR_NO_ITEM
// for another DmaID or no block, DMA_ERR_TOO_LONG when the text and its NUL do not fit,
// DMA_ERR_FAILED when it cannot be converted.
int local_SetFaxSheetString(DWORD dmaId, void* faxBlock, const std::string& ansi);
// The text as ANSI into buffer; without a buffer or when it is shorter than the text and its NUL,
// *size gets the needed size and DMA_ERR_BUFFER_SIZE is returned.
int local_GetFaxSheetString(DWORD dmaId, const void* faxBlock, char* buffer, DWORD* size);
