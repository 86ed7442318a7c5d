/*
 * Converts and bounds text between the caller's ANSI strings and the records' fixed UTF-16 fields.
 * The readers stop at a NUL or at the given limit, the converters work on explicit lengths, and
 * the writers check the room before they touch the target.
 */
#include "win_ddm/dma_text.h"

#include "platform/win/win32.h"
#include "win_ddm/kvtdma.h"

#include <cstring>

WORD local_atow(LPCSTR text) {
  if (text == nullptr || text[0] < '0' || text[0] > '9') return 0;
  DWORD value = 0;
  // Five digits keep value at 99999 or less, so it cannot overflow; \"70000\" gives 0, and
  // \"123456\" is read as 12345.
  for (int i = 0; i < 5 && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + static_cast<DWORD>(text[i] - '0');
  return value < 65536 ? static_cast<WORD>(value) : 0;
}

std::u16string dma_WideWithin(const void* field, DWORD fieldBytes) {
  const BYTE* bytes = static_cast<const BYTE*>(field);
  std::u16string text;
  // An odd last byte is ignored: 7 bytes yield at most three characters. The memcpy allows an
  // unaligned field.
  for (DWORD i = 0; i + 1 < fieldBytes; i += 2) {
    char16_t c;
    std::memcpy(&c, bytes + i, sizeof c);
    if (c == u'\0') break;
    text += c;
  }
  return text;
}

std::string dma_AnsiWithin(const char* text, DWORD maxBytes) {
  if (text == nullptr) return {};
  const void* end = std::memchr(text, '\0', maxBytes);
  return std::string(text, end != nullptr ? static_cast<const char*>(end) - text : maxBytes);
}

bool dma_ToAnsi(std::u16string_view text, std::string* ansi) {
  ansi->clear();
  if (text.empty()) return true;
  const int length = static_cast<int>(text.size());
  // The first call only measures. Passing the length keeps a NUL out of the result, but a length
  // of 0 would fail, hence the early return for empty text.
  const int needed = WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return false;
  ansi->resize(static_cast<size_t>(needed));
  return WideCharToMultiByte(CP_ACP, 0, text.data(), length, ansi->data(), needed, nullptr, nullptr) == needed;
}

bool dma_ToWide(std::string_view text, std::u16string* wide) {
  wide->clear();
  if (text.empty()) return true;
  const int length = static_cast<int>(text.size());
  // MB_ERR_INVALID_CHARS makes malformed bytes fail instead of being replaced.
  const int needed = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (needed <= 0) return false;
  wide->resize(static_cast<size_t>(needed));
  return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), length, wide->data(), needed) == needed;
}

size_t dma_AnsiCut(std::string_view text, size_t maxBytes) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t step = IsDBCSLeadByte(static_cast<BYTE>(text[end])) ? 2 : 1;
    // With maxBytes 31, a double-byte character starting at offset 30 is left out and the cut is
    // 30. A lead byte that ends the text is dropped too.
    if (end + step > maxBytes || end + step > text.size()) break;
    end += step;
  }
  return end;
}

bool dma_PutWide(void* field, DWORD fieldBytes, std::u16string_view text) {
  if ((text.size() + 1) * sizeof(char16_t) > fieldBytes) return false;
  std::memset(field, 0, fieldBytes);
  std::memcpy(field, text.data(), text.size() * sizeof(char16_t));
  return true;
}

int dma_CopyOut(const std::string& text, char* buffer, uint32_t* size) {
  const auto needed = static_cast<uint32_t>(text.size() + 1);
  if (buffer == nullptr || *size < needed) {
    *size = needed;
    return DMA_ERR_BUFFER_SIZE;
  }
  std::memcpy(buffer, text.c_str(), needed);
  return DMA_OK;
}
