/*
 * Works out where a tree's columns lie and draws its dotted lines and buttons. TreeTextIndent and
 * the drawing share RootsHaveColumn, so the text starts just right of the lines. DrawTreeLines
 * walks the shown lines downward and draws each row by itself from its shape, so a long vertical
 * line is made of row segments that meet.
 */
#include "platform/user/treeview_lines.h"

#include "platform/gdi/draw_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"

#include <algorithm>

namespace kvt::user {
namespace {

constexpr COLORREF kLineColour = 0x00808080;
constexpr COLORREF kButtonFrame = 0x00808080;
constexpr COLORREF kButtonFace = 0x00FFFFFF;
constexpr COLORREF kButtonMark = 0x00000000;
constexpr LONG kButtonHalf = 4;  // a 9 by 9 box around the column's centre
constexpr LONG kMarkHalf = 2;    // the plus and minus are 5 pixels long

bool RootsHaveColumn(DWORD style) {
  return (style & TVS_LINESATROOT) != 0 && (style & (TVS_HASLINES | TVS_HASBUTTONS)) != 0;
}

// The centre of the column of a level; lines stay left of the text of that level.
LONG Column(DWORD style, const RECT& area, int level) {
  // Without a column for the roots each level moves one step left: level 2 is centred at 24
  // instead of 40 from area.left, and level 0 falls outside the area.
  const int columns = RootsHaveColumn(style) ? level : level - 1;
  return area.left + columns * kTreeIndentStep + kTreeIndentStep / 2;
}

// Every other pixel, as Windows dots its tree lines.
void DottedLine(HDC dc, LONG x0, LONG y0, LONG x1, LONG y1, const RECT& clip) {
  const bool across = y0 == y1;
  const LONG from = across ? std::min(x0, x1) : std::min(y0, y1), to = across ? std::max(x0, x1) : std::max(y0, y1);
  for (LONG at = from; at <= to; ++at) {
    // Testing the coordinate and not the distance from the start keeps the dots in step where two
    // segments meet.
    if ((at & 1) != 0) continue;
    const LONG x = across ? at : x0, y = across ? y0 : at;
    if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) SetPixel(dc, x, y, kLineColour);
  }
}

void FillBox(HDC dc, const RECT& box, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &box, brush);
  DeleteObject(brush);
}

void Button(HDC dc, LONG x, LONG y, bool expanded) {
  // FillRect leaves out the right and bottom edges, hence the + 1 to get 9 pixels.
  FillBox(dc, RECT{x - kButtonHalf, y - kButtonHalf, x + kButtonHalf + 1, y + kButtonHalf + 1}, kButtonFrame);
  FillBox(dc, RECT{x - kButtonHalf + 1, y - kButtonHalf + 1, x + kButtonHalf, y + kButtonHalf}, kButtonFace);
  FillBox(dc, RECT{x - kMarkHalf, y, x + kMarkHalf + 1, y + 1}, kButtonMark);
  if (!expanded) FillBox(dc, RECT{x, y - kMarkHalf, x + 1, y + kMarkHalf + 1}, kButtonMark);
}

}  // namespace

int TreeTextIndent(DWORD style, int level) {
  const int columns = RootsHaveColumn(style) ? level + 1 : level;
  // With a root column, level 1 gives 2 * 16 + 2 = 34, two pixels right of where its branch line
  // ends.
  return columns * kTreeIndentStep + ((style & (TVS_HASLINES | TVS_HASBUTTONS)) != 0 ? 2 : 0);
}

void DrawTreeLines(HDC dc, DWORD style, const RECT& area, LONG lineHeight, const std::vector<TreeLineShape>& lines) {
  if ((style & (TVS_HASLINES | TVS_HASBUTTONS)) == 0 || lineHeight <= 0) return;
  const kvt::gdi::LookDrawing look;
  const bool rootsLined = RootsHaveColumn(style);
  LONG top = area.top;
  for (const TreeLineShape& line : lines) {
    if (top >= area.bottom) break;
    const LONG middle = top + lineHeight / 2, bottom = top + lineHeight - 1;
    const bool hasColumn = line.level > 0 || rootsLined;
    const LONG x = Column(style, area, line.level);
    if ((style & TVS_HASLINES) != 0) {
      for (int level = rootsLined ? 0 : 1; level < line.level; ++level) {
        if (level < static_cast<int>(line.ancestorContinues.size()) && line.ancestorContinues[static_cast<size_t>(level)]) {
          DottedLine(dc, Column(style, area, level), top, Column(style, area, level), bottom, area);
        }
      }
      if (hasColumn) {
        // The first root has nothing above to join and a last sibling nothing below, so the line
        // starts or stops at the middle of the row.
        DottedLine(dc, x, line.firstRoot ? middle : top, x, line.lastSibling ? middle : bottom, area);
        DottedLine(dc, x, middle, x + kTreeIndentStep / 2, middle, area);
      }
    }
    // FillBox does not clip to area as DottedLine does, so a button that would cross the top,
    // bottom or right edge is left out whole.
    const bool buttonFits = middle - kButtonHalf >= area.top && middle + kButtonHalf < area.bottom && x + kButtonHalf < area.right;
    if ((style & TVS_HASBUTTONS) != 0 && hasColumn && line.hasChildren && buttonFits) Button(dc, x, middle, line.expanded);
    top += lineHeight;
  }
}

}  // namespace kvt::user
