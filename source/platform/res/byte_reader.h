// Bounds-checked little-endian reads from a byte range; every read answers false instead of reading
// outside the range.
#pragma once

#include "platform/win/types.h"

#include <cstring>
#include <string>

namespace kvt::res {

class ByteReader {
 public:
  ByteReader(const BYTE* data, size_t size) : data_(data), size_(size) {}

  size_t size() const { return size_; }
  const BYTE* data() const { return data_; }

  // True when [offset, offset + length) lies inside the range.
  bool Holds(size_t offset, size_t length) const { return offset <= size_ && length <= size_ - offset; }

  bool U8(size_t offset, BYTE& value) const { return Read(offset, value); }
  bool U16(size_t offset, WORD& value) const { return Read(offset, value); }
  bool U32(size_t offset, DWORD& value) const { return Read(offset, value); }
  bool I16(size_t offset, SHORT& value) const { return Read(offset, value); }
  bool I32(size_t offset, LONG& value) const { return Read(offset, value); }

  // A NUL-ended UTF-16 string at offset; the offset moves past the NUL.
  bool WideString(size_t& offset, std::u16string& text) const {
    text.clear();
    for (;;) {
      WORD ch = 0;
      if (!U16(offset, ch)) return false;
      offset += 2;
      if (ch == 0) return true;
      text.push_back(static_cast<char16_t>(ch));
    }
  }

 private:
  template <typename T>
  bool Read(size_t offset, T& value) const {
    if (!Holds(offset, sizeof(T))) return false;
    std::memcpy(&value, data_ + offset, sizeof(T));  // little-endian host; unaligned safe
    return true;
  }

  const BYTE* data_;
  size_t size_;
};

}  // namespace kvt::res
