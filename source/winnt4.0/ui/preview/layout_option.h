// The settings the layout picture shows, gathered into one record. Items are read into full-width
// values and narrowed into the record's fields, never written at their stored size into a field.
#pragma once

#include "platform/win/types.h"

#include <cstdint>
#include <functional>

namespace kvt::preview {

struct LayoutPreviewOption {
  std::int16_t nupOrientation = 0;   // 0x126
  std::int16_t orientation = 1;      // 0x7
  std::int16_t sheetOrientation = 1; // derived
  std::uint32_t collated = 0;        // 0x12
  std::int16_t duplex = 1;           // 0x10
  std::int16_t colorMode = 0;        // 0x10E
  std::uint32_t item521 = 0;
  std::int16_t nup = 1;              // 0x127
  std::int16_t nupOrder = 0;         // 0x108
  std::int16_t layoutKind = 0;       // 0x141
  std::int16_t posterDivision = 0x202;  // 0x128
  std::uint32_t posterCutLines = 0;  // 0x505
  const WCHAR* stampName = nullptr;  // 0x129, inside the devmode
  std::int16_t staple = 0;           // 0x140
  std::int16_t punch = 0;            // 0x155
  std::int16_t paperSize = 9;        // 0x8
  std::int16_t bookletDirection = 0; // 0x142
  std::uint8_t bookletPartition = 0; // 0x1BE
  std::int16_t item743 = 0;
  std::uint8_t rotation = 0;         // 0x1B5
  std::uint8_t item1B9 = 0;
  std::uint8_t punchHoles = 0;       // 0x1BD
  std::uint32_t bookletStaple = 0;   // 0x530
  std::uint8_t bannerSheet = 0;      // 0x14C
  std::uint8_t item1CA = 2;
  std::int16_t item194 = 0;
  std::uint32_t item53C = 0;
  std::int16_t item195 = 0;
  std::int16_t item196 = 0;
  std::uint8_t formOverlay = 0;      // 0x153
  std::uint32_t item532 = 0;
  std::uint8_t folding = 0;          // 0x1C0
  std::uint8_t foldingSide1 = 0;     // 0x1C1
  std::uint8_t foldingSide2 = 0;     // 0x1C2
  std::uint32_t headerFooter = 0;    // first non-zero of 0x510-0x515
};

// The stamp name holds at most this many characters with its NUL.
inline constexpr int kStampNameChars = 33;
bool StampNamed(const LayoutPreviewOption& option);

// Reads one item: 0 read (value set), 1 not usable now (value left alone), 2 no data, 4 failed.
// `direct` asks for the item without the constraint engine's say.
using LayoutItemReader = std::function<WORD(DWORD id, bool direct, ULONG_PTR* value)>;

// Fills the record from its defaults and the items; 0, or the first status other than 0 and 1.
WORD bmp_GetLayoutOption(const LayoutItemReader& read, LayoutPreviewOption& option);

}  // namespace kvt::preview
