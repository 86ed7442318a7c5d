// Splitting a stream into commands.
#include "stream_reader.h"

#include <cstdio>
#include <cstring>

namespace kvt::dump {

// Goes through u32, so a read past the end gives 0.0. The bits are copied because reading an
// integer through a float pointer is undefined.
float PayloadView::f32(uint64_t at) const {
  const uint32_t bits = u32(at);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

float PayloadView::bef32(uint64_t at) const {
  const uint32_t bits = be32(at);
  float v;
  std::memcpy(&v, &bits, 4);
  return v;
}

// Writes the low byte first, the order in which the bytes stand in the stream: code 0xD6FF reads
// "FF D6".
std::string CodeText(uint16_t code) {
  std::string out;
  for (uint8_t b : {uint8_t(code & 0xFF), uint8_t(code >> 8)}) {
    char part[4];
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9'))
      std::snprintf(part, sizeof part, "%c", b);
    else
      std::snprintf(part, sizeof part, "%02X", b);
    if (!out.empty()) out += ' ';
    out += part;
  }
  return out;
}

bool StartsAsKvtStream(const uint8_t* data, size_t size) {
  return size >= 2 && stream::FindCommand(uint16_t(data[0] | data[1] << 8)) != nullptr;
}

std::vector<KvtParsedCommand> SplitStream(const uint8_t* data, size_t size, std::vector<KvtIssue>& issues) {
  std::vector<KvtParsedCommand> commands;
  size_t at = 0;
  while (at < size) {
    if (size - at < stream::kKvtHeaderSize) {
      issues.push_back({at, "truncated command header (" + std::to_string(size - at) + " bytes left)"});
      break;
    }
    const uint16_t code = uint16_t(data[at] | data[at + 1] << 8);
    const uint32_t length =
        uint32_t(data[at + 2] | data[at + 3] << 8 | data[at + 4] << 16 | uint32_t(data[at + 5]) << 24);
    const size_t payload = at + stream::kKvtHeaderSize;
    // Written as a subtraction because payload + length could wrap where size_t has 32 bits. The
    // header test above guarantees that payload is not beyond size.
    if (length > size - payload) {
      issues.push_back({at, CodeText(code) + ": payload of " + std::to_string(length) + " bytes runs past the end (" +
                                std::to_string(size - payload) + " left)"});
      break;
    }
    // The payload pointer leads into the caller's data, which must stay alive as long as the
    // commands are used.
    commands.push_back({at, code, stream::FindCommand(code), data + payload, length});
    // Even an empty payload moves on by the header's size, so the loop always ends.
    at = payload + length;
  }
  return commands;
}

}  // namespace kvt::dump
