// What display contexts draw while a record runs, in the order it is drawn: the texts with their
// font and colour, the icons, the bitmaps with the resource they were made from, the outlined shapes
// with their pen, the palettes selected into windows' contexts; each where it was drawn. Tools that
// report what a window shows (owner-drawn list lines, pictures, previews) read it; drawing is
// unchanged.
#pragma once

#include "platform/win/types.h"

#include <string>
#include <vector>

namespace kvt::test {

enum class DrawnKind { kText, kIcon, kBitmap, kShape, kPalette };

struct DrawnPart {
  DrawnKind kind = DrawnKind::kText;
  std::u16string text;  // kText; kShape: the shape ("line", "polygon", "rectangle", "ellipse", "round rectangle")
  HICON icon = nullptr;         // kIcon
  LONG width = 0;               // kIcon, kBitmap: the size drawn
  LONG height = 0;
  POINT at{};                   // where, in the logical coordinates of the context drawn on
  bool onWindow = false;        // the context was a window's, not a memory one
  bool look = false;            // drawn by the window system's own look of a control (frames, arrows)
  // kBitmap: whether the bitmap drawn from was made from a picture's bits (a surface drawn on is
  // not), the bitmap resource those bits came from (0: none), and the raster operation.
  bool image = false;
  WORD bitmapId = 0;
  DWORD rop = 0;
  std::u16string face;          // kText: the selected font's face, height, weight, width,
  LONG fontHeight = 0;          // escapement and orientation (tenths of a degree) and italic flag
  LONG fontWeight = 0;
  LONG fontWidth = 0;
  LONG fontEscapement = 0;
  LONG fontOrientation = 0;
  bool fontItalic = false;
  COLORREF color = 0;           // kText: the text colour; kShape: the pen's colour
  LONG penWidth = 0;            // kShape: the pen
  UINT penStyle = 0;
  std::vector<POINT> points;    // kShape: its points (a box: its two corners)
  std::vector<COLORREF> colours;  // kPalette: the palette's entries
};

// Starts a record, forgetting what an earlier one held, or stops it (the record stays readable).
void RecordDrawing(bool on);
std::vector<DrawnPart> DrawnParts();

}  // namespace kvt::test

namespace kvt::gdi {

// Called by the drawing functions of display contexts, with the GDI's lock held; positions are
// logical ones of dc.
void NoteDrawnText(HDC dc, POINT at, const char16_t* text, size_t count);
void NoteDrawnIcon(HDC dc, POINT at, HICON icon, LONG width, LONG height);
void NoteDrawnBitmap(HDC dc, POINT at, LONG width, LONG height, HDC source, DWORD rop);
void NoteDrawnShape(HDC dc, const char16_t* shape, const POINT* points, size_t count);
void NoteSelectedPalette(HDC dc, HPALETTE palette);

// While one lives on a thread, what it draws is the window system's own look of a control.
class LookDrawing {
 public:
  LookDrawing();
  ~LookDrawing();
  LookDrawing(const LookDrawing&) = delete;
  LookDrawing& operator=(const LookDrawing&) = delete;
};

}  // namespace kvt::gdi
