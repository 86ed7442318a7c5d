/*
 * Draws a control with plain GDI calls, going only by its window class, style bits and current
 * state. DrawControlLook reads the class and style, selects the font and hands the client
 * rectangle to one routine per class, and those routines build their pictures from Fill, Line,
 * Edge and Text. Data such as texts, lines, check marks and positions is fetched from the control
 * at the moment of drawing, so nothing is cached between calls. The one piece of shared state is
 * the probing flag, which DrawControlLook sets before drawing and clears afterwards, and which
 * Text reads to switch ink and clipping.
 */
#include "control_look.h"

#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/images.h"
#include "platform/user/test_driver.h"

#include <string>

namespace kvt::ui {
namespace {

// Fixed colours instead of system ones, so the picture does not vary with the desktop's colour
// scheme. kLight also serves as the text colour on a highlighted line.
constexpr COLORREF kFace = RGB(192, 192, 192), kShadow = RGB(128, 128, 128), kLight = RGB(255, 255, 255);
constexpr COLORREF kDark = RGB(0, 0, 0), kField = RGB(255, 255, 255), kHighlight = RGB(0, 0, 128);
constexpr COLORREF kGreyText = RGB(128, 128, 128);

// FillRect leaves out the right column and bottom row, so a rectangle from 0 to 10 fills pixels 0
// to 9.
void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// LineTo does not paint its end point, so callers pass an end one pixel beyond the last one they
// want. The old pen goes back before the delete, because a pen must not be deleted while it is
// selected into a device context.
void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

// A 3D edge: light on the top and left, shadow on the bottom and right (sunken swaps them).
void Edge(HDC dc, const RECT& r, bool sunken) {
  const COLORREF topLeft = sunken ? kShadow : kLight, bottomRight = sunken ? kLight : kShadow;
  // For a rectangle from (0,0) to (10,10) the strokes run along x = 0, y = 0, x = 9 and y = 9, all
  // inside it. The order settles the shared corners: the last two strokes give the top right and
  // bottom left pixels the bottomRight colour.
  Line(dc, r.left, r.bottom - 1, r.left, r.top, topLeft);
  Line(dc, r.left, r.top, r.right - 1, r.top, topLeft);
  Line(dc, r.right - 1, r.top, r.right - 1, r.bottom, bottomRight);
  Line(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1, bottomRight);
}

// Only Text looks at this flag; a class whose routine sets its own text colour, as ListField does,
// would not show the probe ink.
bool g_probing = false;  // while a label probe draws

// The rectangle is taken by value because DrawTextW wants one it may write to. Without DT_NOPREFIX
// in the format an ampersand underlines the next character, which suits labels; callers showing
// entered text add that flag.
void Text(HDC dc, HWND control, const std::u16string& text, RECT r, UINT format) {
  SetBkMode(dc, TRANSPARENT);
  // Probe ink wins over the grey of a disabled control, so a probe finds the label in either
  // state.
  SetTextColor(dc, g_probing ? kProbeInk : IsWindowEnabled(control) ? kDark : kGreyText);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | (g_probing ? DT_NOCLIP : 0));
}

// A sunken white field with its lines; the selected line highlighted.
void ListField(HDC dc, HWND control, const RECT& area, int selected) {
  Fill(dc, area, kField);
  Edge(dc, area, true);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // Lines start two pixels inside the edge and advance by the font height: at 16 pixels the tops
  // are 2, 18, 34 and so on, until one reaches the bottom. Since index starts at 0, a selected
  // value of -1 highlights nothing.
  int y = area.top + 2, index = 0;
  for (const std::u16string& line : kvt::test::Lines(control)) {
    if (y >= area.bottom) break;
    RECT row{area.left + 2, y, area.right - 2, y + metrics.tmHeight};
    if (index == selected) Fill(dc, row, kHighlight);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, index == selected ? kLight : IsWindowEnabled(control) ? kDark : kGreyText);
    DrawTextW(dc, line.c_str(), static_cast<int>(line.size()), &row, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
    y += metrics.tmHeight;
    ++index;
  }
}

// Push buttons and group boxes return from inside the switch; the remaining types fall out of it
// to the mark-and-label drawing below. The check state is not asked of a group box.
void DrawButton(HWND control, HDC dc, const RECT& area, DWORD style) {
  const DWORD type = style & BS_TYPEMASK;
  const std::u16string text = kvt::test::Text(control);
  const bool checked = (type != BS_GROUPBOX) && kvt::test::Checked(control) == BST_CHECKED;
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  switch (type) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: {
      Fill(dc, area, kFace);
      RECT inner = area;
      // The default button gives its outermost pixel to a black frame, and the raised edge moves
      // in by one so that it is not drawn over the frame.
      if (type == BS_DEFPUSHBUTTON) {
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        FrameRect(dc, &area, black);
        InflateRect(&inner, -1, -1);
      }
      Edge(dc, inner, false);
      Text(dc, control, text, inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      return;
    }
    case BS_GROUPBOX: {
      // The frame's top runs through the middle of the label: with a text height of 16 it lies 8
      // pixels below the top of the area. The inside is not filled, so what is already on dc there
      // stays.
      RECT frame{area.left, area.top + metrics.tmHeight / 2, area.right, area.bottom};
      HBRUSH shadow = CreateSolidBrush(kShadow);
      FrameRect(dc, &frame, shadow);
      DeleteObject(shadow);
      SIZE size{};
      GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
      // The patch is the text width plus 4: a 40-pixel text gets 6 to 50 from the left. Filling it
      // breaks the frame line, and moving its left side by 2 leaves two pixels free on each side
      // of the text. It has to follow FrameRect, or the line would cross the label.
      RECT label{area.left + 6, area.top, area.left + 10 + size.cx, area.top + metrics.tmHeight};
      Fill(dc, label, kFace);
      label.left += 2;
      Text(dc, control, text, label, DT_SINGLELINE);
      return;
    }
    default: break;
  }
  // Check boxes and radio buttons: a 13 x 13 mark at the left, the text beside it.
  const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
  // Centres the mark vertically: an area 20 pixels high puts it at (20 - 13) / 2 = 3.
  const int top = (area.top + area.bottom - 13) / 2;
  const RECT box{area.left, top, area.left + 13, top + 13};
  if (radio) {
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    HPEN shadow = CreatePen(PS_SOLID, 1, kShadow);
    // Both originals are saved once, before the dot swaps in stock objects, so the restore below
    // brings back the caller's brush and pen and frees the shadow pen for deletion.
    HGDIOBJ oldBrush = SelectObject(dc, white), oldPen = SelectObject(dc, shadow);
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
    if (checked) {
      SelectObject(dc, GetStockObject(BLACK_BRUSH));
      SelectObject(dc, GetStockObject(BLACK_PEN));
      // Four pixels off each side of the 13 leave a dot 5 pixels across.
      Ellipse(dc, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(shadow);
  } else {
    Fill(dc, box, IsWindowEnabled(control) ? kField : kFace);
    Edge(dc, box, true);
    if (checked) {
      // The check mark: a short stroke down and a long one up, three pixels thick.
      for (int t = 0; t < 3; ++t) {
        // With the box at (0,0) the first pass paints (3,5) and (4,6), then climbs from (5,7) to
        // (9,3). The second stroke starts where the first one ends, as that end point is not
        // painted by it; t moves both down a pixel.
        Line(dc, box.left + 3, box.top + 5 + t, box.left + 5, box.top + 7 + t, kDark);
        Line(dc, box.left + 5, box.top + 7 + t, box.left + 10, box.top + 2 + t, kDark);
      }
    }
  }
  RECT label{box.right + 4, area.top, area.right, area.bottom};
  Text(dc, control, text, label, DT_SINGLELINE | DT_VCENTER);
}

// Icon and bitmap are fetched from the control by message and remain the control's own, so neither
// is destroyed here. Styles without a case are drawn as left-aligned, wrapped text.
void DrawStatic(HWND control, HDC dc, const RECT& area, DWORD style) {
  switch (style & SS_TYPEMASK) {
    case SS_ICON: {
      HICON icon = reinterpret_cast<HICON>(SendMessageW(control, STM_GETICON, 0, 0));
      if (icon != nullptr) DrawIcon(dc, 0, 0, icon);
      return;
    }
    case SS_BITMAP: {
      HBITMAP bitmap = reinterpret_cast<HBITMAP>(SendMessageW(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
      BITMAP shape{};
      // The bitmap's own size is needed because it is copied unscaled; without a bitmap, or when
      // its size cannot be read, nothing is drawn.
      if (bitmap == nullptr || GetObjectW(bitmap, sizeof shape, &shape) == 0) return;
      HDC memory = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(memory, bitmap);
      BitBlt(dc, 0, 0, shape.bmWidth, shape.bmHeight, memory, 0, 0, SRCCOPY);
      // The bitmap must leave the memory context before that is deleted, since the control goes on
      // using it.
      SelectObject(memory, old);
      DeleteDC(memory);
      return;
    }
    case SS_CENTER: Text(dc, control, kvt::test::Text(control), area, DT_CENTER | DT_WORDBREAK); return;
    case SS_RIGHT: Text(dc, control, kvt::test::Text(control), area, DT_RIGHT | DT_WORDBREAK); return;
    default: Text(dc, control, kvt::test::Text(control), area, DT_LEFT | DT_WORDBREAK); return;
  }
}

// Takes ShownText rather than Text, so a password field yields its masked form. Read-only turns
// the field grey but leaves the text dark; only a disabled edit gets grey text.
void DrawEdit(HWND control, HDC dc, const RECT& area, DWORD style) {
  const bool readOnly = (style & ES_READONLY) != 0;
  Fill(dc, area, IsWindowEnabled(control) && !readOnly ? kField : kFace);
  Edge(dc, area, true);
  RECT inner{area.left + 3, area.top + 1, area.right - 3, area.bottom - 1};
  const std::u16string shown = kvt::test::ShownText(control);
  const UINT format = (style & ES_MULTILINE) != 0 ? DT_WORDBREAK | DT_NOPREFIX : DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  Text(dc, control, shown, inner, format);
}

void DrawCombo(HWND control, HDC dc, const RECT& area) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The field is at most one text line plus 6 pixels high, however tall the client area is;
  // anything below it is left untouched.
  RECT field{area.left, area.top, area.right, std::min<LONG>(area.bottom, area.top + metrics.tmHeight + 6)};
  Fill(dc, field, IsWindowEnabled(control) ? kField : kFace);
  Edge(dc, field, true);
  // The button is a square inside the field's edge: a field 22 high gives a side of 18, from 20 to
  // 2 pixels before the right end.
  const LONG side = field.bottom - field.top - 4;
  RECT button{field.right - 2 - side, field.top + 2, field.right - 2, field.bottom - 2};
  Fill(dc, button, kFace);
  Edge(dc, button, false);
  // The drop-down arrow.
  const LONG cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
  // Each row loses a pixel at both ends, giving widths of 7, 5, 3 and 1 around cx.
  for (int i = 0; i < 4; ++i) Line(dc, cx - 3 + i, cy - 1 + i, cx + 4 - i, cy - 1 + i, kDark);
  RECT text{field.left + 3, field.top, button.left - 1, field.bottom};
  Text(dc, control, kvt::test::Text(control), text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// A track with its thumb at pos within [low, high], across or down the rectangle.
void DrawTrack(HDC dc, const RECT& area, int pos, int low, int high, bool vertical) {
  // An empty or reversed range counts as 1, which keeps the division below from dividing by zero.
  const int span = high > low ? high - low : 1;
  if (vertical) {
    const LONG cx = (area.left + area.right) / 2;
    Edge(dc, RECT{cx - 2, area.top + 4, cx + 2, area.bottom - 4}, true);
    // The thumb's centre travels between 4 pixels from either end, so the 8-pixel thumb just stays
    // inside. In a height of 108, position 5 of 0 to 10 gives 4 + 100 * 5 / 10 = 54. The product
    // comes first, as dividing first would round the fraction to 0. pos is not clamped here.
    const LONG y = area.top + 4 + (area.bottom - area.top - 8) * (pos - low) / span;
    RECT thumb{area.left + 2, y - 4, area.right - 2, y + 4};
    Fill(dc, thumb, kFace);
    Edge(dc, thumb, false);
  } else {
    const LONG cy = (area.top + area.bottom) / 2;
    Edge(dc, RECT{area.left + 4, cy - 2, area.right - 4, cy + 2}, true);
    const LONG x = area.left + 4 + (area.right - area.left - 8) * (pos - low) / span;
    RECT thumb{x - 4, area.top + 2, x + 4, area.bottom - 2};
    Fill(dc, thumb, kFace);
    Edge(dc, thumb, false);
  }
}

// A row of tabs along the top, the current one raised and joined to the page's frame below.
void DrawTabs(HWND control, HDC dc, const RECT& area) {
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const LONG tabHeight = metrics.tmHeight + 6;
  RECT page{area.left, area.top + tabHeight, area.right, area.bottom};
  // The page frame is drawn before the tabs, so that the current tab can paint over its top line.
  Edge(dc, page, false);
  const int count = static_cast<int>(SendMessageW(control, TCM_GETITEMCOUNT, 0, 0));
  const int current = static_cast<int>(SendMessageW(control, TCM_GETCURSEL, 0, 0));
  LONG x = area.left;
  for (int i = 0; i < count; ++i) {
    WCHAR text[128] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 128;
    SendMessageW(control, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)), &size);
    const LONG lift = i == current ? 0 : 2;
    // With a text height of 16 the current tab spans 0 to 23 and the others 2 to 22; that extra
    // row at the bottom covers the page's top line. The 12 added pixels leave 6 on each side of
    // the centred title.
    RECT tab{x, area.top + lift, x + size.cx + 12, area.top + tabHeight + (i == current ? 1 : 0)};
    Fill(dc, tab, kFace);
    Edge(dc, RECT{tab.left, tab.top, tab.right, tab.bottom + 2}, false);
    if (i == current) Line(dc, tab.left + 1, tab.bottom, tab.right - 1, tab.bottom, kFace);
    Text(dc, control, text, tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    x = tab.right;
  }
}

}  // namespace

// Any DriverError becomes -1, a value that matches no line index.
int SelectedLine(HWND control) {
  try {
    return kvt::test::Selection(control);
  } catch (const kvt::test::DriverError&) {
    return -1;  // a tree with nothing selected
  }
}

bool DrawControlLook(HWND control, HDC dc, HFONT font, bool probeLabels) {
  WCHAR buffer[64] = {};
  GetClassNameW(control, buffer, 64);
  const std::u16string cls = buffer;
  // Refused before the flag, the font or dc is touched, so there is nothing to undo.
  if (probeLabels && cls != WC_BUTTONW && cls != WC_STATICW) return false;
  g_probing = probeLabels;
  const DWORD style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
  RECT area{};
  GetClientRect(control, &area);
  HGDIOBJ oldFont = SelectObject(dc, font);
  bool drawn = true;
  if (cls == WC_BUTTONW && (style & BS_TYPEMASK) != BS_OWNERDRAW) {
    DrawButton(control, dc, area, style);
  } else if (cls == WC_STATICW && (style & SS_TYPEMASK) != SS_OWNERDRAW) {
    DrawStatic(control, dc, area, style);
  } else if (cls == WC_EDITW) {
    DrawEdit(control, dc, area, style);
  } else if (cls == WC_COMBOBOXW && (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) == 0) {
    DrawCombo(control, dc, area);
  } else if ((cls == WC_LISTBOXW && (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == 0) || cls == WC_TREEVIEWW) {
    // Trees share the list drawing: their lines appear as flat rows.
    ListField(dc, control, area, SelectedLine(control));
  } else if (cls == TRACKBAR_CLASSW) {
    const int pos = static_cast<int>(SendMessageW(control, TBM_GETPOS, 0, 0));
    DrawTrack(dc, area, pos, static_cast<int>(SendMessageW(control, TBM_GETRANGEMIN, 0, 0)),
              static_cast<int>(SendMessageW(control, TBM_GETRANGEMAX, 0, 0)), (style & TBS_VERT) != 0);
  } else if (cls == WC_SCROLLBARW) {
    // The scroll bar fills its own background, because DrawTrack paints only the groove and the
    // thumb.
    Fill(dc, area, RGB(224, 224, 224));
    INT low = 0, high = 0;
    SendMessageW(control, SBM_GETRANGE, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    DrawTrack(dc, area, static_cast<int>(SendMessageW(control, SBM_GETPOS, 0, 0)), low, high, (style & SBS_VERT) != 0);
  } else if (cls == WC_TABCONTROLW) {
    DrawTabs(control, dc, area);
  } else if (cls == UPDOWN_CLASSW) {
    // With an odd height the lower half gets the extra pixel: 21 splits into 0 to 10 and 10 to 21.
    const LONG middle = (area.top + area.bottom) / 2;
    for (RECT half : {RECT{area.left, area.top, area.right, middle}, RECT{area.left, middle, area.right, area.bottom}}) {
      Fill(dc, half, kFace);
      Edge(dc, half, false);
    }
  } else {
    drawn = false;
  }
  // Reached on the unknown-class path too, so the caller's font is back in dc whether or not
  // anything was drawn.
  SelectObject(dc, oldFont);
  g_probing = false;
  return drawn;
}

}  // namespace kvt::ui
