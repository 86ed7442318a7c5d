/*
 * Paints the classic 3D appearance of buttons, statics, edits, combo boxes, line fields, tracks,
 * tabs and window frames with plain GDI calls. Small helpers draw fills, one-pixel lines and
 * raised or sunken edges; the public functions work out rectangles and layer these pieces from
 * back to front. Control text goes through Text, which uses the font and colour already in the
 * context, so both must be set before a control is drawn. Captions go through Label, which
 * switches to a special ink while the shared g_probeInk is set. ComboLayout and FieldLinesArea
 * keep the geometry apart from the painting, so other code can ask for the same rectangles.
 */
#include "platform/user/control_look.h"

#include "platform/gdi/draw_record.h"

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"

#include <algorithm>
#include <utility>

namespace {

COLORREF g_probeInk = CLR_INVALID;  // the label probe's ink, CLR_INVALID when no probe runs

bool Probing() { return g_probeInk != CLR_INVALID; }

// FillRect leaves out the right and bottom edges, so rectangles that share an edge coordinate meet
// without overlapping.
void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// The parent's brush, or the given colour when the parent chose none.
void Background(HDC dc, const RECT& r, HBRUSH brush, COLORREF fallback) {
  if (brush != nullptr) {
    // The brush was handed in and stays its owner's, so unlike the one Fill creates it is not
    // deleted here.
    FillRect(dc, &r, brush);
  } else {
    Fill(dc, r, fallback);
  }
}

// LineTo stops before its end point, so (x1, y1) itself is not painted; the edge helpers count on
// this when they pass an exclusive right or bottom as the end.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  // The pen has to leave the context before it is deleted, because GDI does not delete an object
  // that is still selected.
  SelectObject(dc, old);
  DeleteObject(pen);
}

// A 3D edge: light on the top and left, shadow on the bottom and right (sunken swaps them).
void Edge(HDC dc, const RECT& r, bool sunken) {
  const COLORREF topLeft = sunken ? kvt::user::kShadowColour : kvt::user::kLightColour;
  const COLORREF bottomRight = sunken ? kvt::user::kLightColour : kvt::user::kShadowColour;
  // The order decides the corners. For a 10 x 10 rectangle at 0,0 the left line covers rows 9 to 1
  // and the top line columns 0 to 8; the right line then takes column 9 from row 0 to 9, and the
  // bottom line repaints the pixel at 0,9. Both shared corners so end up in the bottom-right
  // colour.
  Line(dc, r.left, r.bottom - 1, r.left, r.top, topLeft);
  Line(dc, r.left, r.top, r.right - 1, r.top, topLeft);
  Line(dc, r.right - 1, r.top, r.right - 1, r.bottom, bottomRight);
  Line(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, bottomRight);
}

// The raised two-pixel edge of buttons, arrows and thumbs: light and dark shadow outside, face and
// shadow inside.
void RaisedEdge(HDC dc, const RECT& r) {
  // No light inner line is drawn: the inner top and left show whatever is already there, so
  // callers fill the rectangle with the face colour first.
  Line(dc, r.left, r.bottom - 1, r.left, r.top, kvt::user::kLightColour);
  Line(dc, r.left, r.top, r.right - 1, r.top, kvt::user::kLightColour);
  Line(dc, r.right - 1, r.top, r.right - 1, r.bottom, kvt::user::kDarkShadowColour);
  Line(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, kvt::user::kDarkShadowColour);
  Line(dc, r.right - 2, r.top + 1, r.right - 2, r.bottom - 1, kvt::user::kShadowColour);
  Line(dc, r.left + 1, r.bottom - 2, r.right - 2, r.bottom - 2, kvt::user::kShadowColour);
}

// The sunken two-pixel edge of fields (edits, lists, combo boxes): shadow and light
// outside, dark shadow and face inside.
void ClientEdge(HDC dc, const RECT& r) {
  // The edge takes two pixels on each side, which is why FieldLinesArea insets the lines by two.
  Edge(dc, r, true);
  Line(dc, r.left + 1, r.bottom - 2, r.left + 1, r.top + 1, kvt::user::kDarkShadowColour);
  Line(dc, r.left + 1, r.top + 1, r.right - 2, r.top + 1, kvt::user::kDarkShadowColour);
  Line(dc, r.right - 2, r.top + 1, r.right - 2, r.bottom - 1, kvt::user::kFaceColour);
  Line(dc, r.left + 1, r.bottom - 2, r.right - 2, r.bottom - 2, kvt::user::kFaceColour);
}

// Text in the context's colour, grey when the control is disabled; the colour is left as it was.
void Text(HDC dc, HWND control, const std::u16string& text, RECT r, UINT format) {
  // A transparent background keeps the text from painting a box over the fill or highlight below
  // it.
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  // The disabled grey wins over any colour a caller set, including the light ink of a selected
  // line.
  const COLORREF ink = IsWindowEnabled(control) ? GetTextColor(dc) : kvt::user::kGreyTextColour;
  const COLORREF old = SetTextColor(dc, ink);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
  SetTextColor(dc, old);
  SetBkMode(dc, oldMode);
}

// A label (of a button, a static or a tab): under a probe, unclipped in the probe's ink.
void Label(HDC dc, HWND control, const std::u16string& text, RECT r, UINT format) {
  // Under a probe the ink replaces both the context's colour and the disabled grey, and DT_NOCLIP
  // lets a label that is too long show outside its rectangle.
  if (!Probing()) {
    Text(dc, control, text, r, format);
    return;
  }
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF old = SetTextColor(dc, g_probeInk);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_NOCLIP);
  SetTextColor(dc, old);
  SetBkMode(dc, oldMode);
}

std::u16string TextOf(HWND control) {
  const int length = GetWindowTextLengthW(control);
  // One extra character makes room for the terminator that GetWindowTextW writes. The resize then
  // keeps just the count it copied, so the terminator is dropped and a window without text gives
  // an empty string.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
  return text;
}

// Measures the font currently selected in the context, not the control's own, so the control's
// font must be selected beforehand.
LONG TextHeight(HDC dc) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  return metrics.tmHeight;
}

RECT ClientOf(HWND window) {
  RECT area{};
  GetClientRect(window, &area);
  return area;
}

void PushButton(HWND button, HDC dc, const RECT& area, bool isDefault, bool pushed) {
  Fill(dc, area, kvt::user::kFaceColour);
  RECT inner = area;
  if (isDefault) {
    FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The black outline of a default button takes the outermost pixel, so the 3D edge and the
    // label move inside it.
    InflateRect(&inner, -1, -1);
  }
  if (pushed) {
    Edge(dc, inner, true);
  } else {
    RaisedEdge(dc, inner);
  }
  // The shift comes after the edge is drawn, so the label moves down and right by a pixel while
  // the frame stays put.
  if (pushed) OffsetRect(&inner, 1, 1);
  Label(dc, button, TextOf(button), inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void GroupBox(HWND button, HDC dc, const RECT& area, HBRUSH background) {
  const LONG height = TextHeight(dc);
  // The frame starts half a text line down, so that its top line runs through the middle of the
  // caption: with a text height of 16 it begins at row 8.
  const RECT frame{area.left, area.top + height / 2, area.right, area.bottom};
  Edge(dc, frame, true);
  // A raised edge one pixel inside the sunken one makes the outline look like an engraved groove.
  Edge(dc, RECT{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1}, false);
  const std::u16string text = TextOf(button);
  // Without a caption the top line stays unbroken.
  if (text.empty()) return;
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  // This strip erases the frame behind the caption and leaves two pixels free on each side. For a
  // text 40 wide it spans columns 6 to 50, and the text starts at 8 once label.left has moved. It
  // must be painted after the frame and before the text.
  RECT label{area.left + 6, area.top, area.left + 10 + size.cx, area.top + height};
  Background(dc, label, background, kvt::user::kFaceColour);
  label.left += 2;
  Label(dc, button, text, label, DT_SINGLELINE);
}

// The 13 x 13 box of a check box with its mark (three pixels thick: a short stroke down, a long one up).
void CheckBox(HWND button, HDC dc, const RECT& box, UINT check) {
  // The box is white just for an enabled control with a definite state; disabled and indeterminate
  // boxes get the grey face colour.
  Fill(dc, box, IsWindowEnabled(button) && check != BST_INDETERMINATE ? kvt::user::kFieldColour : kvt::user::kFaceColour);
  Edge(dc, box, true);
  if (check == BST_UNCHECKED) return;
  // An indeterminate box carries the same mark as a checked one, but in the shadow colour.
  const COLORREF ink = IsWindowEnabled(button) && check == BST_CHECKED ? kvt::user::kTextColour : kvt::user::kShadowColour;
  // Each pass draws the mark one pixel lower, which gives the thickness. With the box at 0,0 the
  // first pass paints 3,5 and 4,6, then climbs from 5,7 to 9,3; the second stroke starts on the
  // point the first one leaves out.
  for (int t = 0; t < 3; ++t) {
    Line(dc, box.left + 3, box.top + 5 + t, box.left + 5, box.top + 7 + t, ink);
    Line(dc, box.left + 5, box.top + 7 + t, box.left + 10, box.top + 2 + t, ink);
  }
}

void RadioDot(HWND button, HDC dc, const RECT& box, bool checked) {
  HPEN shadow = CreatePen(PS_SOLID, 1, kvt::user::kShadowColour);
  HBRUSH field = CreateSolidBrush(IsWindowEnabled(button) ? kvt::user::kFieldColour : kvt::user::kFaceColour);
  // Ellipse outlines with the selected pen and fills with the selected brush, so one call draws
  // both the ring and its field.
  HGDIOBJ oldBrush = SelectObject(dc, field), oldPen = SelectObject(dc, shadow);
  Ellipse(dc, box.left, box.top, box.right, box.bottom);
  if (checked) {
    HBRUSH dotBrush = CreateSolidBrush(IsWindowEnabled(button) ? kvt::user::kTextColour : kvt::user::kShadowColour);
    HPEN dotPen = CreatePen(PS_SOLID, 1, IsWindowEnabled(button) ? kvt::user::kTextColour : kvt::user::kShadowColour);
    SelectObject(dc, dotBrush);
    SelectObject(dc, dotPen);
    // An inset of 4 on each side of the 13-pixel box leaves a dot 5 pixels across in the middle.
    Ellipse(dc, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
    SelectObject(dc, shadow);
    DeleteObject(dotPen);
    DeleteObject(dotBrush);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(field);
  DeleteObject(shadow);
}

// One arrow button of a scroll bar, the arrow pointing up or down.
void ArrowButton(HDC dc, const RECT& r, bool up) {
  Fill(dc, r, kvt::user::kFaceColour);
  RaisedEdge(dc, r);
  const LONG cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  for (int step = 0; step < 4; ++step) {
    // Row number step is 2 * step + 1 pixels wide, so the rows are 1, 3, 5 and 7 wide. An up arrow
    // has its tip at cy - 2 and its base at cy + 1, a down arrow the reverse, so both fill the
    // same four rows.
    const LONG y = up ? cy - 2 + step : cy + 1 - step;
    Line(dc, cx - step, y, cx + step + 1, y, kvt::user::kTextColour);
  }
}

// A vertical scroll bar: arrows at both ends, a dotted track and a thumb sized by the share of the
// lines shown and placed by the first one.
void ScrollBar(HDC dc, const RECT& bar, int first, int shown, int total) {
  const LONG width = bar.right - bar.left;
  // Arrows are square unless the bar is too short for two of them; then each gets half. A bar 16
  // wide and 20 high has arrows 10 high and no track left.
  const LONG arrow = std::min(width, (bar.bottom - bar.top) / 2);
  ArrowButton(dc, RECT{bar.left, bar.top, bar.right, bar.top + arrow}, true);
  ArrowButton(dc, RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom}, false);
  const RECT track{bar.left, bar.top + arrow, bar.right, bar.bottom - arrow};
  for (LONG y = track.top; y < track.bottom; ++y) {
    for (LONG x = track.left; x < track.right; ++x) {
      SetPixel(dc, x, y, (x + y) % 2 == 0 ? kvt::user::kLightColour : kvt::user::kFaceColour);
    }
  }
  const LONG room = track.bottom - track.top;
  // Besides skipping a thumb that would not fit, this guards the steps below: total is a divisor,
  // and clamp needs room to be at least its lower bound of 8.
  if (total <= 0 || room < 8) return;
  // With a track of 100 and 10 of 40 lines shown, the thumb is 25 high.
  const LONG thumb = std::clamp<LONG>(room * shown / total, 8, room);
  // At least 1, because it divides below and would be zero or negative when all lines are shown.
  const int hidden = std::max(total - shown, 1);
  // The thumb travels over the room it does not fill itself. Continuing the example, 30 lines are
  // hidden and 75 pixels are free, so first = 15 puts it 75 * 15 / 30 = 37 pixels down. Clamping
  // first keeps the thumb inside the track.
  const LONG top = track.top + (room - thumb) * std::clamp(first, 0, hidden) / hidden;
  const RECT knob{track.left, top, track.right, top + thumb};
  Fill(dc, knob, kvt::user::kFaceColour);
  RaisedEdge(dc, knob);
}

}  // namespace

namespace kvt::user {

bool ProbingLabels() { return Probing(); }

ControlFont::ControlFont(HWND control, HDC dc) : dc_(dc), old_(nullptr) {
  const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
  // When the control reports no font, the context keeps the one it has, and old_ stays null so
  // that the destructor restores nothing.
  if (font != nullptr) old_ = SelectObject(dc, font);
}

ControlFont::~ControlFont() {
  if (old_ != nullptr) SelectObject(dc_, old_);
}

void DrawButtonLook(HWND button, HDC dc, HBRUSH background, UINT check, bool pushed) {
  const kvt::gdi::LookDrawing look;
  const RECT area = ClientOf(button);
  // The button type is a single number in the low style bits, not a set of flags, so it is masked
  // out and compared as a whole.
  const DWORD type = static_cast<DWORD>(GetWindowLongW(button, GWL_STYLE)) & BS_TYPEMASK;
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
    PushButton(button, dc, area, type == BS_DEFPUSHBUTTON, pushed);
    return;
  }
  if (type == BS_GROUPBOX) {
    GroupBox(button, dc, area, background);
    return;
  }
  // Check boxes and radio buttons: the mark at the left, the label beside it.
  Background(dc, area, background, kFaceColour);
  // Centres the 13-pixel box vertically: in an area 20 high it starts at row 3.
  const LONG top = (area.top + area.bottom - 13) / 2;
  const RECT box{area.left, top, area.left + 13, top + 13};
  if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
    RadioDot(button, dc, box, check == BST_CHECKED);
  } else {
    // A type not handled above also ends up here and is drawn as a check box.
    CheckBox(button, dc, box, check);
  }
  Label(dc, button, TextOf(button), RECT{box.right + 4, area.top, area.right, area.bottom}, DT_SINGLELINE | DT_VCENTER);
}

void DrawStaticLook(HWND control, HDC dc, HBRUSH background, HANDLE image) {
  const kvt::gdi::LookDrawing look;
  const RECT area = ClientOf(control);
  const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
  // Image, rectangle and frame types are finished inside this switch and return without background
  // or text; the remaining types fall through to the text drawing below.
  switch (style & SS_TYPEMASK) {
    case SS_ICON:
      if (image != nullptr) DrawIcon(dc, 0, 0, static_cast<HICON>(image));
      return;
    case SS_BITMAP: {
      BITMAP shape{};
      // GetObjectW answers 0 when the handle gives no bitmap data, and then nothing is drawn.
      if (image == nullptr || GetObjectW(image, sizeof shape, &shape) == 0) return;
      HDC memory = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(memory, image);
      // Copied at its own size from the top left corner, neither scaled nor centred.
      BitBlt(dc, 0, 0, shape.bmWidth, shape.bmHeight, memory, 0, 0, SRCCOPY);
      // The bitmap is taken out of the memory context before that context goes away; it is not
      // deleted, since it came from the caller.
      SelectObject(memory, old);
      DeleteDC(memory);
      return;
    }
    case SS_BLACKRECT: Fill(dc, area, kTextColour); return;
    case SS_GRAYRECT: Fill(dc, area, kShadowColour); return;
    case SS_WHITERECT: Fill(dc, area, kLightColour); return;
    case SS_BLACKFRAME: FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); return;
    case SS_GRAYFRAME: FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH))); return;
    case SS_WHITEFRAME: FrameRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); return;
    case SS_ETCHEDFRAME:
      Edge(dc, area, true);
      Edge(dc, RECT{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1}, false);
      return;
    default: break;
  }
  Background(dc, area, background, kFaceColour);
  if ((style & SS_SUNKEN) != 0) Edge(dc, area, true);
  // Without SS_NOPREFIX an ampersand is not shown but underlines the character after it.
  UINT format = (style & SS_NOPREFIX) != 0 ? DT_NOPREFIX : 0;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: format |= DT_SINGLELINE; break;
    default: format |= DT_WORDBREAK; break;
  }
  // DrawTextW centres vertically just for single lines, so word wrapping has to be taken out again
  // here.
  if ((style & SS_CENTERIMAGE) != 0) format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
  Label(dc, control, TextOf(control), area, format);
}

void DrawEditLook(HWND edit, HDC dc, HBRUSH background, const std::u16string& shown) {
  const kvt::gdi::LookDrawing look;
  const RECT area = ClientOf(edit);
  const DWORD style = static_cast<DWORD>(GetWindowLongW(edit, GWL_STYLE));
  Background(dc, area, background, kFieldColour);
  ClientEdge(dc, area);
  const RECT inner{area.left + 3, area.top + 1, area.right - 3, area.bottom - 1};
  // DT_NOPREFIX shows typed ampersands as they are. Multi-line text wraps from the top, a single
  // line is centred vertically.
  UINT format = (style & ES_MULTILINE) != 0 ? DT_WORDBREAK | DT_NOPREFIX : DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  if ((style & ES_CENTER) != 0) format |= DT_CENTER;
  if ((style & ES_RIGHT) != 0) format |= DT_RIGHT;
  // An edit's content is no label, so it goes straight to Text and the probe does not change it.
  Text(dc, edit, shown, inner, format);
}

ComboParts ComboLayout(HWND combo, LONG fieldHeight) {
  const RECT area = ClientOf(combo);
  // The field never reaches below the client area, even if fieldHeight asks for more.
  const RECT field{area.left, area.top, area.right, std::min<LONG>(area.bottom, area.top + fieldHeight)};
  const LONG side = GetSystemMetrics(SM_CXVSCROLL);
  // With a field 100 wide and 24 high and a scroll bar width of 16, the button spans columns 82 to
  // 98 and rows 2 to 22, and the text area columns 3 to 81. In a field too narrow for that, the
  // max calls shrink the button and leave the text area with zero width instead of a negative one.
  const RECT button{std::max(field.left + 2, field.right - 2 - side), field.top + 2, field.right - 2, field.bottom - 2};
  return {field, button, RECT{field.left + 3, field.top + 3, std::max(field.left + 3, button.left - 1), field.bottom - 3}};
}

void DrawComboLook(HWND combo, HDC dc, HBRUSH background, const std::u16string& shown, LONG fieldHeight) {
  const kvt::gdi::LookDrawing look;
  const ComboParts parts = ComboLayout(combo, fieldHeight);
  // The kind is a two-bit number: CBS_DROPDOWNLIST has both bits set, so testing single bits would
  // mistake it for the other kinds.
  const auto kind = static_cast<DWORD>(GetWindowLongW(combo, GWL_STYLE)) & 0x3;
  const bool editable = kind == CBS_SIMPLE || kind == CBS_DROPDOWN;
  if (Probing()) {
    // Only the text, unclipped: whatever runs out of the text area runs under the arrow.
    if (!editable) Label(dc, combo, shown, parts.text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    return;
  }
  // A disabled field is grey, as every disabled control.
  Background(dc, parts.field, background, IsWindowEnabled(combo) ? kFieldColour : kFaceColour);
  ClientEdge(dc, parts.field);
  Fill(dc, parts.button, kFaceColour);
  RaisedEdge(dc, parts.button);
  const LONG cx = (parts.button.left + parts.button.right) / 2, cy = (parts.button.top + parts.button.bottom) / 2;
  const COLORREF arrow = IsWindowEnabled(combo) ? kTextColour : kShadowColour;
  // The rows shrink from 7 pixels to 1, from cy - 1 down to cy + 2, which makes a triangle
  // pointing down.
  for (int i = 0; i < 4; ++i) Line(dc, cx - 3 + i, cy - 1 + i, cx + 4 - i, cy - 1 + i, arrow);
  Text(dc, combo, shown, parts.text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

RECT FieldLinesArea(HWND control, const FieldRows& rows) {
  const RECT area = ClientOf(control);
  RECT inside{area.left + 2, area.top + 2, area.right - 2, area.bottom - 2};
  // A line height of zero or less counts as 1, here and in DrawFieldLook, where the height is also
  // a divisor.
  const LONG height = std::max<LONG>(rows.lineHeight, 1);
  const bool overflows = static_cast<LONG>(rows.total) * height > inside.bottom - inside.top;
  if (overflows && (static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & WS_VSCROLL) != 0) {
    inside.right = std::max(inside.left, inside.right - GetSystemMetrics(SM_CXVSCROLL));
  }
  return inside;
}

void DrawFieldLook(HWND control, HDC dc, HBRUSH background, const std::vector<FieldLine>& lines, const FieldRows& rows) {
  const kvt::gdi::LookDrawing look;
  const RECT area = ClientOf(control);
  Background(dc, area, background, kFieldColour);
  ClientEdge(dc, area);
  const RECT inside = FieldLinesArea(control, rows);
  // A right edge further in than the sunken edge alone explains means that FieldLinesArea reserved
  // the strip for a scroll bar; reading it from there keeps that decision in one place.
  if (inside.right < area.right - 2) {
    const LONG height = std::max<LONG>(rows.lineHeight, 1);
    ScrollBar(dc, RECT{inside.right, inside.top, area.right - 2, inside.bottom}, rows.first,
              static_cast<int>((inside.bottom - inside.top) / height), rows.total);
  }
  LONG y = inside.top;
  constexpr UINT kFormat = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_EXPANDTABS;
  // lines[0] is the first visible line, not the first of all; rows.first serves just to place the
  // thumb.
  for (size_t index = 0; index < lines.size() && y < inside.bottom; ++index, y += rows.lineHeight) {
    const FieldLine& line = lines[index];
    // The last row may be cut off by the field's bottom; it is drawn in part, though the scroll
    // bar counts whole rows only.
    RECT row{inside.left + line.indent, y, inside.right, std::min(y + rows.lineHeight, inside.bottom)};
    if (!line.selected) {
      Text(dc, control, line.text, row, kFormat);
      continue;
    }
    // The highlight starts at the line's indent, so the space left of an indented line stays
    // unmarked.
    Fill(dc, row, kHighlightColour);
    const COLORREF old = SetTextColor(dc, kLightColour);
    Text(dc, control, line.text, row, kFormat);
    SetTextColor(dc, old);
  }
}

void DrawTrackLook(HWND control, HDC dc, HBRUSH background, int pos, int low, int high, bool vertical) {
  const kvt::gdi::LookDrawing look;
  const RECT area = ClientOf(control);
  Background(dc, area, background, kFaceColour);
  // Computed in long long because high - low can exceed an int. An empty or reversed range counts
  // as 1, which avoids dividing by zero.
  const long long span = high > low ? static_cast<long long>(high) - low : 1;
  const long long offset = std::clamp<long long>(static_cast<long long>(pos) - low, 0, span);
  if (vertical) {
    const LONG cx = (area.left + area.right) / 2;
    Edge(dc, RECT{cx - 2, area.top + 4, cx + 2, area.bottom - 4}, true);
    // The rail ends 4 pixels short of the area and the thumb reaches 4 pixels to each side of y,
    // so it just touches the area's ends at low and high. In an area 108 high with range 0 to 100,
    // pos 25 gives y = 29 and a thumb from 25 to 33. Low is at the top.
    const LONG y = area.top + 4 + static_cast<LONG>((area.bottom - area.top - 8) * offset / span);
    const RECT thumb{area.left + 2, y - 4, area.right - 2, y + 4};
    Fill(dc, thumb, kFaceColour);
    RaisedEdge(dc, thumb);
  } else {
    const LONG cy = (area.top + area.bottom) / 2;
    Edge(dc, RECT{area.left + 4, cy - 2, area.right - 4, cy + 2}, true);
    // The same calculation along the width, with low at the left.
    const LONG x = area.left + 4 + static_cast<LONG>((area.right - area.left - 8) * offset / span);
    const RECT thumb{x - 4, area.top + 2, x + 4, area.bottom - 2};
    Fill(dc, thumb, kFaceColour);
    RaisedEdge(dc, thumb);
  }
}

void DrawUpDownLook(HDC dc, const RECT& area, bool horizontal, bool enabled) {
  const kvt::gdi::LookDrawing look;
  const COLORREF arrow = enabled ? kTextColour : kShadowColour;
  const LONG middleX = (area.left + area.right) / 2, middleY = (area.top + area.bottom) / 2;
  // Both halves share the middle coordinate, so no gap opens between them; with an odd size
  // starting at 0, such as 17, the second half is one pixel larger (8 and 9).
  const RECT halves[2] = {horizontal ? RECT{area.left, area.top, middleX, area.bottom} : RECT{area.left, area.top, area.right, middleY},
                          horizontal ? RECT{middleX, area.top, area.right, area.bottom} : RECT{area.left, middleY, area.right, area.bottom}};
  for (int i = 0; i < 2; ++i) {
    const RECT& half = halves[i];
    Fill(dc, half, kFaceColour);
    RaisedEdge(dc, half);
    // The arrow: up and down, or left and right.
    const LONG cx = (half.left + half.right) / 2, cy = (half.top + half.bottom) / 2;
    for (int step = 0; step < 3; ++step) {
      if (horizontal) {
        // The first half's arrow has its tip at the left or top, the second's at the right or
        // bottom; the three lines are 1, 3 and 5 pixels long.
        const LONG x = i == 0 ? cx - 1 + step : cx + 1 - step;
        Line(dc, x, cy - step, x, cy + step + 1, arrow);
      } else {
        const LONG y = i == 0 ? cy - 1 + step : cy + 1 - step;
        Line(dc, cx - step, y, cx + step + 1, y, arrow);
      }
    }
  }
}

void DrawTabsLook(HWND tabs, HDC dc, const std::vector<std::u16string>& labels, int current) {
  const kvt::gdi::LookDrawing look;
  const RECT area = ClientOf(tabs);
  const LONG tabHeight = TextHeight(dc) + 6;
  // The page frame comes first, so that the current tab can be painted over its top line.
  Edge(dc, RECT{area.left, area.top + tabHeight, area.right, area.bottom}, false);
  LONG x = area.left;
  for (size_t i = 0; i < labels.size(); ++i) {
    // A negative current matches no tab, and none is raised.
    const bool isCurrent = static_cast<int>(i) == current;
    SIZE size{};
    GetTextExtentPoint32W(dc, labels[i].c_str(), static_cast<int>(labels[i].size()), &size);
    // The current tab starts 2 pixels higher and reaches 1 lower than the others. With a text
    // height of 13 the frame's top line is row 19; the current tab fills rows 0 to 19 and so
    // covers it, the others fill rows 2 to 18. The 12 extra columns leave 6 on each side of the
    // centred label.
    const RECT tab{x, area.top + (isCurrent ? 0 : 2), x + size.cx + 12, area.top + tabHeight + (isCurrent ? 1 : 0)};
    Fill(dc, tab, kFaceColour);
    Edge(dc, RECT{tab.left, tab.top, tab.right, tab.bottom + 2}, false);
    if (isCurrent) Line(dc, tab.left + 1, tab.bottom, tab.right - 1, tab.bottom, kFaceColour);
    Label(dc, tabs, labels[i], tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    x = tab.right;
  }
}

void DrawWindowFrame(HWND window, HDC dc) {
  const kvt::gdi::LookDrawing look;
  RECT rect{};
  GetWindowRect(window, &rect);
  const RECT whole{0, 0, rect.right - rect.left, rect.bottom - rect.top};
  POINT client{0, 0};
  ClientToScreen(window, &client);
  RECT clientArea{};
  GetClientRect(window, &clientArea);
  // Moves the client rectangle into window coordinates, which the whole-window context uses. For a
  // window at 100,50 whose client origin is at 104,73 on the screen, the offset is 4,23.
  OffsetRect(&clientArea, client.x - rect.left, client.y - rect.top);
  // The border around the client area (which the window paints itself).
  for (const RECT& band : {RECT{0, 0, whole.right, clientArea.top}, RECT{0, clientArea.bottom, whole.right, whole.bottom},
                           RECT{0, clientArea.top, clientArea.left, clientArea.bottom},
                           RECT{clientArea.right, clientArea.top, whole.right, clientArea.bottom}}) {
    // A side without a border gives an empty band, which is skipped.
    if (band.right > band.left && band.bottom > band.top) Fill(dc, band, kFaceColour);
  }
  // The bands reach the window's outer edge, so the black outline has to be drawn after them.
  FrameRect(dc, &whole, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Four pixels or less above the client area are taken as plain border, with no caption to draw.
  if (clientArea.top <= 4) return;
  // The caption above the client area.
  RECT caption{2, 2, whole.right - 2, clientArea.top - 1};
  Fill(dc, caption, kHighlightColour);
  // Lives until the function returns, so the old font comes back only after the title is drawn.
  const ControlFont font(window, dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kLightColour);
  caption.left += 4;
  const std::u16string title = TextOf(window);
  DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &caption, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

}  // namespace kvt::user

namespace kvt::test {

// Passing the answer back in restores the earlier state; CLR_INVALID ends the probe.
COLORREF SetLabelProbeInk(COLORREF ink) { return std::exchange(g_probeInk, ink); }

}  // namespace kvt::test
