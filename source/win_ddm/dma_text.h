// Text conversions of kvtdma: ANSI text in the active code page on the caller's side, UTF-16 in the
// records. Every text is read within its field or the caller's length, whether it ends there or not.
#pragma once

#include "platform/win/types.h"

#include <string>
#include <string_view>

// A number of at most five decimal digits, the first a digit, read up to the first non-digit;
// 0 for anything else and for values of 65536 and above.
WORD local_atow(LPCSTR text);

// The UTF-16 text of a field of fieldBytes bytes, up to its NUL or the field's end.
std::u16string dma_WideWithin(const void* field, DWORD fieldBytes);
// The ANSI text of at most maxBytes bytes, up to its NUL.
std::string dma_AnsiWithin(const char* text, DWORD maxBytes);
// Conversions in the active code page; false when the text cannot be converted.
bool dma_ToAnsi(std::u16string_view text, std::string* ansi);
bool dma_ToWide(std::string_view text, std::u16string* wide);
// The longest start of text of at most maxBytes bytes that does not split a double-byte character.
size_t dma_AnsiCut(std::string_view text, size_t maxBytes);
// Copies text and its NUL into the caller's buffer of *size bytes. DMA_OK; DMA_ERR_BUFFER_SIZE
// with the needed size in *size when there is no buffer or it is too short.
int dma_CopyOut(const std::string& text, char* buffer, uint32_t* size);
// Writes text and a NUL into a UTF-16 field of fieldBytes bytes, zeroing the rest; false when the
// text and its NUL do not fit.
bool dma_PutWide(void* field, DWORD fieldBytes, std::u16string_view text);
