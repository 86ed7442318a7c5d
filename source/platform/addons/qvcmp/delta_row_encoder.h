// Delta-row coding (PCL compression mode 3): every row is coded against the previous one (the first
// against zeros) as commands of 1-8 replacement bytes at an offset; each row is preceded by its coded
// length as a 16-bit big-endian count (a row equal to its seed codes to length 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// False when a coded row would not fit its 16-bit length.
bool DeltaRowEncode(const uint8_t* bitmap, int lines, int bytesPerLine, std::vector<uint8_t>& out);
