// What display contexts draw while a record runs: the texts and icons, in the order they are drawn.
// Tools that report what a window shows (owner-drawn list lines, say) read it; drawing is unchanged.
#pragma once

#include "platform/win/types.h"

#include <string>
#include <vector>

namespace kvt::test {

// A text (icon null) or an icon drawn, with the icon's size.
struct DrawnPart {
  std::u16string text;
  HICON icon = nullptr;
  LONG width = 0;
  LONG height = 0;
};

// Starts a record, forgetting what an earlier one held, or stops it (the record stays readable).
void RecordDrawing(bool on);
std::vector<DrawnPart> DrawnParts();

}  // namespace kvt::test

namespace kvt::gdi {

// Called by the drawing functions of display contexts.
void NoteDrawnText(const char16_t* text, size_t count);
void NoteDrawnIcon(HICON icon, LONG width, LONG height);

}  // namespace kvt::gdi
