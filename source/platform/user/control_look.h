// The standard look of the predefined controls, drawn by their own WM_PAINT on the context BeginPaint
// handed out, after the parent chose colours (WM_CTLCOLOR*): 3D frames, labels in the control's font,
// check marks and radio dots, fields with their lines, tracks, arrows and tabs. Text takes the
// context's text colour; a disabled control's text is grey. Internal to the platform layer, except the
// label probe of the tests.
#pragma once

#include "platform/user/window.h"

#include <string>
#include <vector>

namespace kvt::user {

// While the label probe of the tests runs (kvt::test::SetLabelProbeInk).
bool ProbingLabels();

// The classic system colours the looks use.
constexpr COLORREF kFaceColour = 0x00C0C0C0, kShadowColour = 0x00808080, kLightColour = 0x00FFFFFF;
constexpr COLORREF kTextColour = 0x00000000, kFieldColour = 0x00FFFFFF, kHighlightColour = 0x00800000;
constexpr COLORREF kGreyTextColour = 0x00808080, kDarkShadowColour = 0x00404040;

// A line a control shows in a field: its text, whether it is selected and how far it is indented.
struct FieldLine {
  std::u16string text;
  bool selected = false;
  int indent = 0;  // pixels
};

// Selects the control's font (WM_GETFONT) for one painting and puts the old one back.
class ControlFont {
 public:
  ControlFont(HWND control, HDC dc);
  ~ControlFont();
  ControlFont(const ControlFont&) = delete;
  ControlFont& operator=(const ControlFont&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

void DrawButtonLook(HWND button, HDC dc, HBRUSH background, UINT check, bool pushed);
void DrawStaticLook(HWND control, HDC dc, HBRUSH background, HANDLE image);
void DrawEditLook(HWND edit, HDC dc, HBRUSH background, const std::u16string& shown);

// Where the parts of a drop-down combo box sit: its field (fieldHeight high), the arrow button inside
// the field's right edge, as wide as a scroll bar, and the area left of the button that shows the
// current line (the owner-drawn line's rectangle).
struct ComboParts {
  RECT field;
  RECT button;
  RECT text;
};
ComboParts ComboLayout(HWND combo, LONG fieldHeight);
// The selection field with its arrow button; shown goes in the text area, cut at the button. An
// editable combo box's text is its edit's, which scrolls within the field and is no label.
void DrawComboLook(HWND combo, HDC dc, HBRUSH background, const std::u16string& shown, LONG fieldHeight);

// The lines of a field: how many there are in all, the first one shown and their height.
struct FieldRows {
  int first = 0;
  int total = 0;
  LONG lineHeight = 0;
};
// The area inside a field's sunken edge that its lines take: narrower by a scroll bar when the control
// has WS_VSCROLL and its lines do not all fit.
RECT FieldLinesArea(HWND control, const FieldRows& rows);
// A sunken field with lines (list boxes, tree views), the selected one highlighted, and its scroll bar
// when FieldLinesArea leaves room for one. Lines start at the first one shown; owner-drawn fields
// pass none and draw theirs in FieldLinesArea.
void DrawFieldLook(HWND control, HDC dc, HBRUSH background, const std::vector<FieldLine>& lines, const FieldRows& rows);
// A track with its thumb at pos within [low, high] on the parent's brush (trackbars and scroll bars).
void DrawTrackLook(HWND control, HDC dc, HBRUSH background, int pos, int low, int high, bool vertical);
// Two arrow buttons, their arrows grey when the control is disabled.
void DrawUpDownLook(HDC dc, const RECT& area, bool horizontal, bool enabled);
// A row of tabs along the top, the current one raised and joined to the frame below.
void DrawTabsLook(HWND tabs, HDC dc, const std::vector<std::u16string>& labels, int current);
// A top-level window's frame and caption, on its whole-window context.
void DrawWindowFrame(HWND window, HDC dc);

}  // namespace kvt::user

namespace kvt::test {

// While set (not CLR_INVALID), the labels of buttons, statics and tabs are drawn unclipped in this
// ink, so that a picture shows a label that runs out of its control. Answers the ink set before.
COLORREF SetLabelProbeInk(COLORREF ink);

}  // namespace kvt::test
