// Checks one command's payload against its layout: exact lengths, offsets and counts inside it.
#pragma once

#include <string>

#include "stream_reader.h"

namespace kvt::dump {

// "" when the payload is sound, else what is wrong.
std::string CheckPayload(const KvtParsedCommand& command);

// Walks the glyph records of glyph data; "" when they fill exactly `size` bytes.
std::string CheckGlyphRecords(const PayloadView& view, uint64_t at, uint64_t size);

// Bytes per row of an image of `bits` bits per pixel.
inline uint64_t RowBytes(uint64_t bits, uint64_t width) { return (bits * width + 7) / 8; }

}  // namespace kvt::dump
