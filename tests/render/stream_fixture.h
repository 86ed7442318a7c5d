// A stream state over a recorded printer handle of the engine stand-in.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/engine/engine_hooks.h"
#include "stream_check.h"
#include "winnt4.0/render/stream/kvt_stream.h"

namespace kvt::test {

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Reset();
    stream_ = std::make_unique<stream::KvtStream>();
    stream_->printer = printer();
    stream_->resolution = 600;
    stream::psinitbuf(s());
    stream::init_cgs(s());
  }
  // Every stream a test leaves behind must pass kvtdump's check (as a piece of a job).
  void TearDown() override {
    stream::init_cgs(s());
    if (!checkStream_ || stream::StreamFailed(s())) return;
    const std::vector<BYTE> bytes = Flushed();
    for (const dump::KvtIssue& issue : dump::CheckStream(bytes.data(), bytes.size(), dump::KvtCheckScope::Fragment))
      ADD_FAILURE() << "stream check at " << issue.offset << ": " << issue.message;
  }
  // For tests that write raw bytes rather than commands.
  void SkipStreamCheck() { checkStream_ = false; }

  stream::KvtStream* s() { return stream_.get(); }
  static HANDLE printer() { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x5150)); }
  const engine::PrinterOutput& sent() { return engine::RecordedOutput(printer()); }
  // Everything written so far, flushing the buffer.
  std::vector<BYTE> Flushed() {
    stream::psflush(s());
    return sent().bytes;
  }

 private:
  std::unique_ptr<stream::KvtStream> stream_;
  bool checkStream_ = true;
};

// Little-endian payload bytes for expected commands.
struct Le {
  std::vector<BYTE> b;
  Le& u8(BYTE v) { b.push_back(v); return *this; }
  Le& u16(WORD v) { return u8(BYTE(v)).u8(BYTE(v >> 8)); }
  Le& u32(DWORD v) { return u16(WORD(v)).u16(WORD(v >> 16)); }
  Le& f32(float v) {
    DWORD bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
  }
  Le& bytes(std::vector<BYTE> v) { b.insert(b.end(), v.begin(), v.end()); return *this; }
  operator std::vector<BYTE>() const { return b; }
};

// The bytes of a command: header (code bytes, u32 LE length) then payload.
inline std::vector<BYTE> Command(BYTE first, BYTE second, std::vector<BYTE> payload) {
  const DWORD n = static_cast<DWORD>(payload.size());
  std::vector<BYTE> out = {first, second, BYTE(n), BYTE(n >> 8), BYTE(n >> 16), BYTE(n >> 24)};
  out.reserve(out.size() + n);
  for (BYTE b : payload) out.push_back(b);
  return out;
}

}  // namespace kvt::test

namespace kvt::test {
// Concatenates commands.
inline std::vector<BYTE> Concat(std::initializer_list<std::vector<BYTE>> parts) {
  std::vector<BYTE> out;
  for (const auto& p : parts)
    for (BYTE b : p) out.push_back(b);
  return out;
}
}  // namespace kvt::test
