// A command built on the stack: the 6-byte header and a little-endian payload, written with one pswrite.
#pragma once

#include <cstring>

#include "winnt4.0/render/kvt_commands.h"
#include "winnt4.0/render/stream/kvt_stream.h"

namespace kvt::stream {

template <size_t Capacity>
class KvtPacket {
 public:
  // Starts a command whose whole payload is `payloadLength` bytes (only part of it may follow here).
  KvtPacket(KvtCode code, DWORD payloadLength) {
    u8(static_cast<BYTE>(code & 0xFF));
    u8(static_cast<BYTE>(code >> 8));
    u32(payloadLength);
  }
  KvtPacket& u8(BYTE v) { return put(&v, 1); }
  KvtPacket& u16(WORD v) { return put2(v); }
  KvtPacket& i16(LONG v) { return put2(static_cast<WORD>(v)); }
  KvtPacket& u32(DWORD v) { return put4(v); }
  KvtPacket& f32(FLOATL v) {
    DWORD bits;
    std::memcpy(&bits, &v, 4);
    return put4(bits);
  }
  KvtPacket& f32bits(DWORD bits) { return put4(bits); }
  KvtPacket& zeros(size_t n) {
    std::memset(bytes_ + size_, 0, n);
    size_ += n;
    return *this;
  }
  KvtPacket& put(const void* p, size_t n) {
    std::memcpy(bytes_ + size_, p, n);
    size_ += n;
    return *this;
  }
  BOOL write(PKVTSTREAM s) const { return pswrite(s, bytes_, static_cast<DWORD>(size_)); }
  size_t size() const { return size_; }

 private:
  KvtPacket& put2(WORD v) {
    const BYTE b[2] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)};
    return put(b, 2);
  }
  KvtPacket& put4(DWORD v) {
    const BYTE b[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                       static_cast<BYTE>(v >> 24)};
    return put(b, 4);
  }
  BYTE bytes_[kKvtHeaderSize + Capacity];
  size_t size_ = 0;
};

// Little-endian values written straight to the stream, for variable parts that follow a packet.
inline BOOL PutI16(PKVTSTREAM s, LONG v) {
  const BYTE b[2] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8)};
  return pswrite(s, b, 2);
}
inline BOOL PutU16(PKVTSTREAM s, WORD v) { return PutI16(s, v); }
inline BOOL PutU32(PKVTSTREAM s, DWORD v) {
  const BYTE b[4] = {static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16),
                     static_cast<BYTE>(v >> 24)};
  return pswrite(s, b, 4);
}
inline BOOL PutF32(PKVTSTREAM s, FLOATL v) {
  DWORD bits;
  std::memcpy(&bits, &v, 4);
  return PutU32(s, bits);
}

// A command without payload.
inline BOOL WriteEmptyCommand(PKVTSTREAM s, KvtCode code) { return KvtPacket<0>(code, 0).write(s); }

}  // namespace kvt::stream
