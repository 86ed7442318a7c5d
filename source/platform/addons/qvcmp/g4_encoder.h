// ITU-T T.6 (group 4, MMR) coding of a bi-level bitmap: rows of `bytesPerLine` bytes, most
// significant bit first, a set bit is black; the first reference row is all white; the end of the
// facsimile block (two EOLs) closes the data, padded to a byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<uint8_t> G4Encode(const uint8_t* bitmap, int width, int lines, int bytesPerLine);
