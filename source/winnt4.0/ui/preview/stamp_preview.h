// The stamp previews (controls 1451 and 1453): a small sheet of paper with the stamp drawn on it in
// its font, angle, frame and colour, at its position or tiled over the paper area.
#pragma once

#include "bmp_result.h"

#include "platform/gdi/gdi.h"

#include <array>
#include <optional>
#include <string>

namespace kvt::preview {

struct StampSettings {
  std::int32_t orientation;         // item 0x7: 1 portrait
  std::int16_t resolution;          // item 0x14, dots per inch
  std::int32_t sizePoints;          // item 0x132
  std::int32_t width;               // item 0x13F, points
  std::int16_t angle;               // item 0x137, tenths of a degree
  std::int32_t weight;              // item 0x133
  bool italic;                      // item 0x134
  std::u16string name;              // item 0x129
  std::u16string text;              // item 0x12B
  std::int32_t frameKind;           // item 0x12E: 1 rectangle, 2 ellipse
  std::int32_t positionCode;        // item 0x12F
  bool repeat;                      // item 0x508
  bool light;                       // item 0x507
  COLORREF color;                   // item 0x12D
  std::array<COLORREF, 7> tableColors;  // the stamp table colours
  bool grey;                        // previews drawn in grey
  LOGFONTW font;                    // the stamp face's font
};

// The paper picture and the paper area inside the control.
struct StampPaper {
  WORD bitmapId;
  POINT bitmapAt;
  RECT area;
};
StampPaper StampPaperFor(std::int32_t orientation);

// The sixteen stamp colours: the table, the stamp colour, their light forms, all grey when asked.
std::array<COLORREF, 16> StampColors(const StampSettings& settings);

struct ScaledStampFont {
  LOGFONTW font;
  int penWidth;
};
// The font and pen scaled to the paper picture; nothing for a resolution of 0 or below.
std::optional<ScaledStampFont> uiStamp_GetLogFontAndLogPen(const StampSettings& settings);

// Draws the preview into the target over the client rectangle. Without a text or a usable
// resolution only the paper is drawn.
BmpResult uiStampDrawInto(HMODULE module, HWND window, HDC target, const RECT& client, const StampSettings& settings);

}  // namespace kvt::preview
