/*
 * Paints one control with recording on and prints the recorded parts as indented lines of text.
 * PrintDrawn calls PaintDialogPicture for its side effect alone and drops the picture, then hands
 * the parts to PrintParts, which gets each line from PartText and skips the empty ones. List boxes
 * and combo boxes get a second pass, line by line, through the same PrintParts.
 */
#include "drawing_report.h"

#include "control_report.h"
#include "dialog_picture.h"

#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/test_driver.h"
#include "platform/user/window.h"

#include <cstdio>
#include <string>

namespace kvt::ui {
namespace {

using kvt::test::DrawnKind;
using kvt::test::DrawnPart;

// A colour as RRGGBB (a palette-relative one by its colour).
std::string Rgb(COLORREF color) {
  // COLORREF keeps red in its lowest byte, so 0x000000FF prints as FF0000. Six digits and the
  // ending zero fit the eight bytes.
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
  return text;
}

std::string At(POINT at) { return "at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")"; }

const char* PenStyle(UINT style) {
  // Indexed by the GDI PS_ values, from 0 for PS_SOLID to 6 for PS_INSIDEFRAME, so the order must
  // stay. Further style bits such as PS_GEOMETRIC push the value past the table and give "other".
  static const char* const kStyles[] = {"solid", "dash", "dot", "dash-dot", "dash-dot-dot", "null", "inside-frame"};
  return style < std::size(kStyles) ? kStyles[style] : "other";
}

// One part as a line; empty for what is no part of the picture: the control's standard look, a
// surface copied whole, the masks of a masked bitmap.
std::string PartText(const DrawnPart& part) {
  if (part.look) return "";
  switch (part.kind) {
    case DrawnKind::kText: {
      std::string text = "text \"" + OneLine(part.text) + "\" " + At(part.at) + " font \"" + OneLine(part.face) + "\" " +
                         std::to_string(part.fontHeight) + " weight " + std::to_string(part.fontWeight) + " colour " +
                         Rgb(part.color);
      // A font of its own shape or angle says so; a plain upright font says nothing more.
      if (part.fontWidth != 0 || part.fontEscapement != 0 || part.fontOrientation != 0) {
        text += " width " + std::to_string(part.fontWidth) + " escapement " + std::to_string(part.fontEscapement) +
                " orientation " + std::to_string(part.fontOrientation);
      }
      if (part.fontItalic) text += " italic";
      return text;
    }
    case DrawnKind::kIcon: return "[" + IconName(part.icon, part.width, part.height) + "] " + At(part.at);
    case DrawnKind::kBitmap:
      // Raster operations other than these two, such as the SRCAND that lays a mask, give no line.
      if (!part.image || (part.rop != SRCCOPY && part.rop != SRCPAINT)) return "";
      return (part.bitmapId != 0 ? "bitmap " + std::to_string(part.bitmapId) : std::string("bitmap (no resource)")) + " " +
             std::to_string(part.width) + "x" + std::to_string(part.height) + " " + At(part.at);
    case DrawnKind::kShape: {
      std::string shape = OneLine(part.text);
      for (const POINT& p : part.points) shape += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
      return shape + " pen " + PenStyle(part.penStyle) + " " + std::to_string(part.penWidth) + " colour " + Rgb(part.color);
    }
    case DrawnKind::kPalette: {
      // A table of red and green reads "colour table 2: FF0000 00FF00".
      std::string table = "colour table " + std::to_string(part.colours.size()) + ":";
      for (COLORREF colour : part.colours) table += " " + Rgb(colour);
      return table;
    }
  }
  return "";
}

void PrintParts(const std::vector<DrawnPart>& parts, const char* indent) {
  for (const DrawnPart& part : parts) {
    const std::string text = PartText(part);
    if (!text.empty()) std::printf("%s%s\n", indent, text.c_str());
  }
}

}  // namespace

void PrintDrawn(HWND control) {
  kvt::test::RecordDrawing(true);
  PaintDialogPicture(control);
  kvt::test::RecordDrawing(false);
  const std::vector<DrawnPart> parts = kvt::test::DrawnParts();
  bool drew = false;
  // A part with the standard look counts here though PartText leaves it out, so "drew" can stand
  // with no lines below it. A colour table alone does not count.
  for (const DrawnPart& part : parts) drew = drew || (part.onWindow && part.kind != DrawnKind::kPalette);
  std::printf("  drawn %d: %s\n", GetDlgCtrlID(control), drew ? "drew" : "nothing drawn");
  PrintParts(parts, "    ");
  const std::string cls = ClassOf(control);
  if (cls != "ListBox" && cls != "ComboBox") return;
  const bool combo = cls == "ComboBox";
  const auto count = static_cast<int>(SendMessageW(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
  const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
  const bool ownerDrawn = (style & (combo ? CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE : LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
  const std::vector<std::u16string> texts = kvt::test::Lines(control);
  // A count of -1, the message's answer to an error, leaves the loop without a single pass.
  for (int line = 0; line < count; ++line) {
    std::printf("    line %d height %d\n", line, LineHeight(control, combo, line));
    // A list without an owner has its lines drawn by the system: each its text.
    if (!ownerDrawn && static_cast<size_t>(line) < texts.size()) {
      std::printf("      text \"%s\" drawn by the system\n", OneLine(texts[static_cast<size_t>(line)]).c_str());
      continue;
    }
    // Reached for owner-drawn lines, and in a list without an owner for a line past the end of
    // texts.
    PrintParts(DrawnLineParts(control, combo, line), "      ");
  }
}

}  // namespace kvt::ui
