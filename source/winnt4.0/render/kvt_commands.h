// KVT command codes, their framing and the lookup shared by kvtrender, kvtdump and kvtspool's reader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kvt::stream {

// Code value: the two code bytes read as a little-endian u16 (first byte in the low half).
constexpr uint16_t CodeValue(uint8_t first, uint8_t second) {
  return static_cast<uint16_t>(first | (second << 8));
}

enum class KvtLengthKind : uint8_t { Fixed, Variable, ReaderOnly };
enum class KvtFamily : uint8_t { State, Path, Shape, Text, Job, Page, Control, PageStore };

enum KvtCode : uint16_t {
#define KVT_COMMAND(id, b0, b1, name, kind, length, family) Kvt##id = CodeValue(b0, b1),
#include "winnt4.0/render/kvt_command_list.h"
#undef KVT_COMMAND
};

struct KvtCommandInfo {
  uint16_t code;
  uint8_t first;
  uint8_t second;
  const char* writer;
  KvtLengthKind kind;
  uint32_t length;  // exact for Fixed, smallest for Variable and ReaderOnly
  KvtFamily family;
};

inline constexpr KvtCommandInfo kKvtCommands[] = {
#define KVT_COMMAND(id, b0, b1, name, kind, length, family) \
  {CodeValue(b0, b1), b0, b1, name, KvtLengthKind::kind, length, KvtFamily::family},
#include "winnt4.0/render/kvt_command_list.h"
#undef KVT_COMMAND
};

// The row of a code, or null for a code the stream does not know.
constexpr const KvtCommandInfo* FindCommand(uint16_t code) {
  for (const KvtCommandInfo& info : kKvtCommands)
    if (info.code == code) return &info;
  return nullptr;
}

// The 6-byte command header: two code bytes, then the payload length (u32 little-endian).
constexpr size_t kKvtHeaderSize = 6;

}  // namespace kvt::stream
