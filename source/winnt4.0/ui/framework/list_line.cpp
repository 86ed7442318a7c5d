/*
 * Paints the lines of owner-drawn list and combo boxes. uiLbCbReadAndDrawLine fetches a line's
 * text and item data from the control and passes them to Lcbx_OwnerDrawItem, which fills the
 * background, then draws the left mark, the picture and the text in that order. Pictures come from
 * small value tables, reached through a selector that the line record carries. The tab stops are
 * the one state kept between calls: uiLbCbSetTabStops stores them per window, drawing looks them
 * up, and uiLbCbForgetTabStops drops them.
 */
#include "framework/list_line.h"

#include "core/devmode/ddm_access.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/images.h"
#include "platform/user/sys_colors.h"
#include "platform/user/window.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// This list settles only the line height. Whether a picture is drawn depends on
// UI_LBCB_ITEM_PICTURE in the line's flags, so a control that gets the flag but is not listed here
// has 15-pixel lines and a picture shrunk to fit them.
constexpr LONG kLcbxWithItemIcon[] = {0x3F4, 0x547, 0x3EF, 0x64F, 0x5C4, 0x3FA, 0x3FB, 0x3FC, 0x437, 0x4C9};

constexpr DDMID kItemOrientation = 7;
constexpr DDMID kItem321 = 321;
constexpr DDMID kItem295 = 295;

constexpr SHORT kPortrait = 1;
constexpr SHORT kLandscape = 2;

// The row with value -1 ends the scan in uiItemIcon_Pick, so every table needs one, and -1 itself
// can never be a value with a picture.
constexpr UiItemIconRow ResID_Dup[] = {{1, 2354, 2405}, {2, 2355, 2406}, {3, 2356, 2407}, {-1, 0, 0}};
constexpr UiItemIconRow ResID_Nup[] = {{1, 2357, 2357},  {2, 2358, 2359},  {4, 2360, 2361}, {8, 2362, 2363},
                                       {16, 2364, 2365}, {32, 2366, 2367}, {-1, 0, 0}};
// The row for 0 holds icon 0, which callers treat the same as a value that is not found: no
// picture is drawn.
constexpr UiItemIconRow ResID_NupOrient[] = {{0, 0, 0},       {1, 2369, 2371},  {2, 2368, 2370}, {3, 2375, 2375},
                                             {4, 2374, 2374}, {5, 2373, 2373}, {6, 2372, 2372}, {-1, 0, 0}};
// Single-column tables: the same icon in both columns, picked with the portrait orientation.
constexpr UiItemIconRow ResID_ColorMode[] = {{0, 2376, 2376}, {1, 2377, 2377}, {2, 2378, 2378}, {-1, 0, 0}};
constexpr UiItemIconRow ResID_Ovr[] = {{0, 2400, 2400}, {3, 2401, 2401}, {4, 2402, 2402},
                                       {5, 2403, 2403}, {6, 2404, 2404}, {-1, 0, 0}};

// Pixels: the left mark's width, how far the mark is lowered beside an item picture, and the text
// positions.
constexpr int kMarkWidth = 16;
constexpr int kMarkLowered = 6;
constexpr int kTextPlain = 4;
// Both text offsets add up when a line has a mark and a picture: 20 + 27 = 47.
constexpr int kTextAfterMark = 20;
constexpr int kTextAfterPicture = 27;
constexpr int kItemPictureSide = 32;

// Sets the DC's colours for one line and puts them back when the line is done.
class LineColours {
 public:
  // SetTextColor and SetBkColor return the previous colours, so the initializers save the old
  // state while setting the new one.
  LineColours(HDC dc, COLORREF text, COLORREF background)
      : dc_(dc), text_(SetTextColor(dc, text)), background_(SetBkColor(dc, background)) {}
  ~LineColours() {
    SetTextColor(dc_, text_);
    SetBkColor(dc_, background_);
  }
  // A copy would put the saved colours back a second time, possibly in the middle of another line.
  LineColours(const LineColours&) = delete;
  LineColours& operator=(const LineColours&) = delete;

 private:
  HDC dc_;
  COLORREF text_;
  COLORREF background_;
};

void FillBackground(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// The square is centred in the line's height: for a line from 30 to 45 and a side of 13, top is
// (75 - 13) / 2 = 31.
void DrawSwatch(HDC dc, const RECT& rect, int side, COLORREF colour) {
  const int top = (rect.top + rect.bottom - side) / 2;
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, rect.left, top, rect.left + side, top + side);
  // The old pen and brush go back first, because a brush must not be deleted while it is selected
  // into a DC. The stock pen needs no deletion.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

// The tab stops each list box was given, in dialog units.
std::map<HWND, std::vector<int>>& KeptTabStops() {
  static std::map<HWND, std::vector<int>> stops;
  return stops;
}

// Where the columns after the first start, in pixels from the text's start: the list's kept tab
// stops, else the record's one; a stop the dialog cannot map ends the list.
std::vector<int> ColumnStarts(const DRAWITEMSTRUCT& draw, int tabStop) {
  // A kept list wins even when it is empty: a list box given zero stops has no columns, and the
  // record's tabStop is then ignored.
  const auto kept = KeptTabStops().find(draw.hwndItem);
  std::vector<int> units;
  if (kept != KeptTabStops().end()) {
    units = kept->second;
  } else if (tabStop > 0) {
    units.push_back(tabStop);
  }
  std::vector<int> starts;
  for (int unit : units) {
    // Dialog units depend on the dialog's font, so they are turned into pixels through the parent
    // dialog at each drawing; the horizontal distance comes back in right.
    RECT stop{0, 0, unit, 0};
    if (unit <= 0 || !MapDialogRect(GetParent(draw.hwndItem), &stop)) break;
    starts.push_back(stop.right);
  }
  return starts;
}

// Without DT_NOPREFIX an ampersand in a name would vanish and underline the next character.
constexpr UINT kColumnFormat = DT_EXPANDTABS | DT_SINGLELINE | DT_NOPREFIX;

// Draws the tab-separated columns of a text from x, each starting at its column and cut before the
// next; the last column holds the rest of the text. False when the first stop lies outside the line.
bool DrawColumns(const DRAWITEMSTRUCT& draw, int x, int y, std::u16string_view text, const std::vector<int>& starts) {
  // Nothing has been drawn yet when this returns false, so the caller can draw the whole text its
  // own way.
  if (starts.empty() || starts.front() <= 0 || x + starts.front() >= draw.rcItem.right) return false;
  int left = x;
  for (size_t column = 0;; ++column) {
    // Once the stops are used up no tab is searched for, so the rest of the text, tabs included,
    // becomes the last column.
    const size_t tab = column < starts.size() ? text.find(u'\t') : std::u16string_view::npos;
    const std::u16string_view part = text.substr(0, tab);
    // With x 4 and starts 60 and 120, "A\tB\tC" puts A in 4 to 64, B in 64 to 124 and C from 124
    // to the line's edge. The max keeps a stop that does not rise from moving backwards, which
    // gives an empty column; the min holds columns inside the line.
    const int right = tab == std::u16string_view::npos
                          ? static_cast<int>(draw.rcItem.right)
                          : std::min<int>(draw.rcItem.right, std::max(left, x + starts[column]));
    if (tab == std::u16string_view::npos) {
      // The last column's own tabs go to the standard tab positions.
      RECT rest{left, y, right, draw.rcItem.bottom};
      if (right > left) DrawTextW(draw.hDC, part.data(), static_cast<int>(part.size()), &rest, kColumnFormat);
      return true;
    }
    RECT clip{left, draw.rcItem.top, right, draw.rcItem.bottom};
    if (right > left) {
      ExtTextOutW(draw.hDC, left, y, ETO_CLIPPED, &clip, part.data(), static_cast<UINT>(part.size()), nullptr);
    }
    // Each pass either returns or uses up one tab, so the loop ends. A column without width is
    // skipped, but its text is still consumed.
    text.remove_prefix(tab + 1);
    left = right;
  }
}

}  // namespace

BOOL Lcbx_IsItemIconCtr(LONG controlId) {
  return std::find(std::begin(kLcbxWithItemIcon), std::end(kLcbxWithItemIcon), controlId) !=
         std::end(kLcbxWithItemIcon);
}

UINT uiLcbx_SetHeight(LONG controlId) {
  return Lcbx_IsItemIconCtr(controlId) ? UI_LCBX_HEIGHT_PICTURE : UI_LCBX_HEIGHT_PLAIN;
}

// For example, value 4 with orientation 2 in ResID_Nup gives 2361. An orientation that could not
// be read arrives as 0 and gives no icon.
WORD uiItemIcon_Pick(const UiItemIconRow* table, SHORT value, SHORT orientation) {
  if (table == nullptr || (orientation != kPortrait && orientation != kLandscape)) return 0;
  for (const UiItemIconRow* row = table; row->value != -1; ++row) {
    if (row->value == value) return orientation == kPortrait ? row->portrait : row->landscape;
  }
  return 0;
}

// Only the low 16 bits are kept, and a failed read looks the same as a stored 0.
SHORT local_GetWordValue(DDMID id, void* devmode, void* printerData) {
  DWORD type = 0;
  DWORD size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &value) != DdmOk) return 0;
  return static_cast<SHORT>(value);
}

// Orientation 1 with item 321 at 1 and item 295 at 2 is turned to 2. Turning maps everything
// except portrait to portrait, so an unreadable orientation (0) becomes 1 when turned but stays 0,
// and so without a picture, when kept.
SHORT uiItemIcon_OutOrientation(SHORT orientation, SHORT item321, SHORT item295) {
  if (item321 == 2 || item295 == 1 || item295 == 4 || item295 == 16) return orientation;
  return orientation == kPortrait ? kLandscape : kPortrait;
}

SHORT local_IsOutPaperOrient(void* devmode, void* printerData) {
  const SHORT item321 = local_GetWordValue(kItem321, devmode, printerData);
  const SHORT orientation = local_GetWordValue(kItemOrientation, devmode, printerData);
  // Item 295 cannot change the result when item 321 is 2, so it is not read then.
  const SHORT item295 = item321 == 2 ? 0 : local_GetWordValue(kItem295, devmode, printerData);
  return uiItemIcon_OutOrientation(orientation, item321, item295);
}

// Picks by the turned orientation, unlike the Nup selectors, which use item 7 as stored. Value 2
// with item 7 at 1 gives 2406 when the orientation is turned, and 2355 when it is not.
WORD ItemIcon_SelectIconResID_Duplex(LONG, const SHORT* value, void* devmode, void* printerData) {
  if (value == nullptr) return 0;
  return uiItemIcon_Pick(ResID_Dup, *value, local_IsOutPaperOrient(devmode, printerData));
}

WORD ItemIcon_SelectIconResID_Nup(LONG, const SHORT* value, void* devmode, void* printerData) {
  if (value == nullptr) return 0;
  return uiItemIcon_Pick(ResID_Nup, *value, local_GetWordValue(kItemOrientation, devmode, printerData));
}

WORD ItemIcon_SelectIconResID_NupOrient(LONG, const SHORT* value, void* devmode, void* printerData) {
  if (value == nullptr) return 0;
  return uiItemIcon_Pick(ResID_NupOrient, *value, local_GetWordValue(kItemOrientation, devmode, printerData));
}

WORD ItemIcon_SelectIconResID_ColorMode(LONG, const SHORT* value, void*, void*) {
  return value == nullptr ? 0 : uiItemIcon_Pick(ResID_ColorMode, *value, kPortrait);
}

WORD ItemIcon_SelectIconResID_Ovr(LONG, const SHORT* value, void*, void*) {
  return value == nullptr ? 0 : uiItemIcon_Pick(ResID_Ovr, *value, kPortrait);
}

// The four possible results are 4 (text alone), 20 (a mark), 31 (a picture) and 47 (both).
int Lcbx_TextX(WORD flags) {
  int x = (flags & (UI_LBCB_ONOFF_ICON | UI_LBCB_CONST_ICON | UI_LBCB_SWATCH)) != 0 ? kTextAfterMark : kTextPlain;
  if ((flags & UI_LBCB_ITEM_PICTURE) != 0) x += kTextAfterPicture;
  return x;
}

// Finds the choice by comparing names exactly. The first match decides: with two choices of the
// same name the second is never reached, even when the first has no icon.
BOOL local_DrawItemIcon(const DRAWITEMSTRUCT& draw, int left, int top, const LcbxLine& line) {
  if (line.selector == nullptr || line.choices == nullptr || line.text == nullptr || line.resource == nullptr) {
    return FALSE;
  }
  const LONG count = cdmGetSelectItemNum(line.choices);
  for (LONG i = 0; i < count; ++i) {
    LPCWSTR name = cdmGetSelectItemName(line.choices, i);
    if (name == nullptr || std::u16string_view(name) != std::u16string_view(line.text)) continue;
    const SHORT value = static_cast<SHORT>(cdmGetSelectItemDevData(line.choices, i));
    const WORD iconId = line.selector(static_cast<LONG>(draw.CtlID), &value, line.devmode, line.printerData);
    if (iconId == 0) return FALSE;
    HICON icon = LoadIconW(line.resource, MAKEINTRESOURCEW(iconId));
    // The picture fits the line: a line lower than the icon gets it scaled to its height.
    const int side = std::min<int>(kItemPictureSide, draw.rcItem.bottom - top - 1);
    return icon != nullptr && side > 0 && DrawIconEx(draw.hDC, left, top, icon, side, side, 0, nullptr, DI_NORMAL);
  }
  return FALSE;
}

BOOL uiLbCbSetTabStops(HWND list, int count, const int* stops) {
  if (list == nullptr || count < 0 || (count > 0 && stops == nullptr)) return FALSE;
  // An owner-drawn list (no LBS_USETABSTOPS) refuses the message: its lines are drawn here, from the
  // kept stops.
  SendMessageW(list, LB_SETTABSTOPS, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(stops));
  // The stops are copied, so the caller's array need not outlive the call. A count of 0 stores an
  // empty list, which still overrides a record's tabStop.
  KeptTabStops()[list].assign(stops, stops + count);
  return TRUE;
}

// Windows can reuse a window handle, so an entry left behind could give its columns to a later,
// unrelated list. Forgetting a list that has no entry does nothing.
void uiLbCbForgetTabStops(HWND list) { KeptTabStops().erase(list); }

BOOL Lcbx_OwnerDrawItem(const DRAWITEMSTRUCT& draw, const LcbxLine& line, MsgInfo* info, const UiControlTbl* row,
                   UiLbCbTextFunc textFunc) {
  // Windows names item -1 for a box without lines. An action of ODA_FOCUS alone is skipped because
  // no focus rectangle is drawn here.
  if (draw.itemID == static_cast<UINT>(-1) || (draw.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0) return FALSE;
  HDC dc = draw.hDC;
  COLORREF background = GetSysColor(COLOR_WINDOW);
  COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  // Disabled is tested before selected, so the selected line of a disabled control is greyed and
  // not highlighted.
  if ((draw.itemState & ODS_DISABLED) != 0) {
    background = GetSysColor(line.index == UI_LBCB_COMBOBOX ? COLOR_BTNFACE : COLOR_WINDOW);
    ink = GetSysColor(COLOR_GRAYTEXT);
  } else if ((draw.itemState & ODS_SELECTED) != 0) {
    background = GetSysColor(COLOR_HIGHLIGHT);
    ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  // This must be a named object: it holds the colours until the function returns, so a text
  // callback draws with them too.
  LineColours colours(dc, ink, background);
  FillBackground(dc, draw.rcItem, background);

  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  RECT area = draw.rcItem;
  const bool picture = (line.flags & UI_LBCB_ITEM_PICTURE) != 0;
  const int markTop = area.top + (picture ? kMarkLowered : 0);
  // The same item data is an icon handle or a colour; the flags alone tell which.
  HICON mark = reinterpret_cast<HICON>(line.itemData);
  if ((line.flags & (UI_LBCB_CONST_ICON | UI_LBCB_ONOFF_ICON)) != 0 && mark != nullptr) {
    DrawIcon(dc, area.left, (line.flags & UI_LBCB_CONST_ICON) != 0 ? markTop : area.top, mark);
  } else if ((line.flags & UI_LBCB_SWATCH) != 0) {
    DrawSwatch(dc, area, metrics.tmHeight, static_cast<COLORREF>(line.itemData));
  }
  if (picture) {
    // Moves the picture past the constraint icon. Only this copy of the rectangle shifts; the text
    // position below is taken from draw.rcItem.
    if ((line.flags & UI_LBCB_CONST_ICON) != 0) area.left += kMarkWidth;
    area.top += 1;
    // The result is ignored: when no picture is found its space stays blank, and the text still
    // lines up with the other lines.
    local_DrawItemIcon(draw, area.left, area.top, line);
  }

  const int x = draw.rcItem.left + Lcbx_TextX(line.flags);
  const int y = (draw.rcItem.top + draw.rcItem.bottom - metrics.tmHeight) / 2;
  if (textFunc != nullptr) {
    textFunc(info, row, &draw, line.index, x, y);
  } else if (line.text != nullptr) {
    const std::u16string_view text(line.text);
    if (text.find(u'\t') == std::u16string_view::npos) {
      // A line longer than its field ends with an ellipsis at the field's edge, as Windows ends it.
      RECT field{x, y, draw.rcItem.right, y + metrics.tmHeight};
      DrawTextW(dc, line.text, static_cast<int>(text.size()), &field, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    } else if (!DrawColumns(draw, x, y, text, ColumnStarts(draw, line.tabStop))) {
      // Without usable stops the tabs go to the standard tab positions.
      RECT columns{x, y, draw.rcItem.right, draw.rcItem.bottom};
      DrawTextW(dc, line.text, static_cast<int>(text.size()), &columns,
                DT_EXPANDTABS | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
  }
  return TRUE;
}

// The record is taken by value, so the text and item data filled in here never reach the caller's
// copy.
BOOL uiLbCbReadAndDrawLine(const DRAWITEMSTRUCT& draw, LcbxLine line, MsgInfo* info, const UiControlTbl* row,
                           UiLbCbTextFunc textFunc) {
  if (draw.itemID == static_cast<UINT>(-1) || (draw.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0) return FALSE;
  const WPARAM lineNo = draw.itemID;
  const LRESULT length = SendMessageW(draw.hwndItem, uiLbCbCmd(UI_LBCB_GETTEXTLEN, line.index), lineNo, 0);
  if (length < 0) return FALSE;
  // The text is read to its full length: a device-description name may be longer than any fixed line.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  // The buffer has one character more than the reported length, for the terminating null that the
  // control writes.
  const LRESULT read = SendMessageW(draw.hwndItem, uiLbCbCmd(UI_LBCB_GETTEXT, line.index), lineNo,
                                    reinterpret_cast<LPARAM>(text.data()));
  if (read < 0) return FALSE;
  text.resize(static_cast<size_t>(std::min(read, length)));
  line.itemData = static_cast<ULONG_PTR>(
      SendMessageW(draw.hwndItem, uiLbCbCmd(UI_LBCB_GETITEMDATA, line.index), lineNo, 0));
  // An error reply must not be used as an icon handle; 0 means no mark, or black for a swatch.
  if (static_cast<LRESULT>(line.itemData) == UI_LBCB_ERR) line.itemData = 0;
  line.text = text.c_str();
  // line.text points into the local string, which therefore has to live until this call returns.
  return Lcbx_OwnerDrawItem(draw, line, info, row, textFunc);
}
