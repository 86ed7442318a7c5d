// Packs an answer record and the strings it points to into a caller's buffer, with the spooler's
// size-first contract: the caller learns the bytes needed from a first call that fails.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace kvt::spool {

// Lays out `count` records of type T followed by their strings. Strings are added per record and
// placed behind all the records, each with its NUL, 2-byte aligned.
template <class T>
class RecordBuffer {
 public:
  explicit RecordBuffer(size_t count) : records_(count) {}

  T& Record(size_t i) { return records_[i]; }

  // Remembers that `field` of record i must point to a copy of `text` (a null text stays null).
  void String(size_t i, LPWSTR T::*field, const std::u16string* text) {
    if (text != nullptr) strings_.push_back({i, field, *text});
  }

  // Remembers that `field` of record i must point to a copy of `bytes` (empty bytes stay null),
  // placed behind the strings, 8-byte aligned.
  void Bytes(size_t i, DEVMODEW* T::*field, const std::vector<uint8_t>* bytes) {
    if (bytes != nullptr && !bytes->empty()) blobs_.push_back({i, field, *bytes});
  }

  DWORD BytesNeeded() const { return static_cast<DWORD>(BlobOffset() + BlobBytes()); }

  // Copies everything into the buffer when it is large enough; answers FALSE with
  // ERROR_INSUFFICIENT_BUFFER otherwise. *needed always gets the size.
  BOOL Deliver(LPBYTE buffer, DWORD size, LPDWORD needed);

 private:
  struct Pending {
    size_t record;
    LPWSTR T::*field;
    std::u16string text;
  };
  struct PendingBytes {
    size_t record;
    DEVMODEW* T::*field;
    std::vector<uint8_t> bytes;
  };
  size_t BlobOffset() const {
    size_t bytes = records_.size() * sizeof(T);
    for (const auto& s : strings_) bytes += (s.text.size() + 1) * sizeof(WCHAR);
    return blobs_.empty() ? bytes : (bytes + 7) & ~size_t{7};
  }
  size_t BlobBytes() const {
    size_t bytes = 0;
    for (const auto& b : blobs_) bytes += (b.bytes.size() + 7) & ~size_t{7};
    return bytes;
  }
  std::vector<T> records_;
  std::vector<Pending> strings_;
  std::vector<PendingBytes> blobs_;
};

void SetSpoolerError(DWORD error);

template <class T>
BOOL RecordBuffer<T>::Deliver(LPBYTE buffer, DWORD size, LPDWORD needed) {
  DWORD bytes = BytesNeeded();
  if (needed != nullptr) *needed = bytes;
  if (buffer == nullptr || size < bytes) {
    SetSpoolerError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  auto* out = reinterpret_cast<T*>(buffer);
  auto* text = reinterpret_cast<WCHAR*>(buffer + records_.size() * sizeof(T));
  std::memcpy(static_cast<void*>(out), records_.data(), records_.size() * sizeof(T));
  for (const auto& s : strings_) {
    std::memcpy(text, s.text.data(), s.text.size() * sizeof(WCHAR));
    text[s.text.size()] = 0;
    out[s.record].*(s.field) = text;
    text += s.text.size() + 1;
  }
  LPBYTE blob = buffer + BlobOffset();
  for (const auto& b : blobs_) {
    std::memcpy(blob, b.bytes.data(), b.bytes.size());
    out[b.record].*(b.field) = reinterpret_cast<DEVMODEW*>(blob);
    blob += (b.bytes.size() + 7) & ~size_t{7};
  }
  return TRUE;
}

}  // namespace kvt::spool
