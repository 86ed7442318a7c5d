/*
 * Drives two tabs of a child sheet from row tables, in which each control is tied to settings
 * items and, where needed, a handler. When the balance tab is shown, the edit and spin handler
 * points its row at the level item of the chosen colour before the generic handler runs. The
 * picture handler reads the same items, turns each level into a run of lit swatches, paints them
 * off screen and leaves the bitmap with the picture control. The rows, the level table and the
 * swatch table share one order of colours and ranges, so a change to one must be made in the
 * others.
 */
#include "pages/graphics/colour_tabs.h"

#include "core/fields/cdm_item_io.h"
#include "framework/control_common.h"
#include "framework/edit_info.h"
#include "framework/list_param.h"
#include "framework/page_tables.h"
#include "framework/picture_row.h"
#include "framework/simple_controls.h"
#include "pages/graphics/graphics_page.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/images.h"
#include "platform/user/propsheet.h"

#include <iterator>

namespace colour_tabs {
namespace {

constexpr DDMID kBalanceOn = 0x523, kBalanceColour = 0x187;
constexpr LONG kBalanceCheck = 1227, kBalancePicture = 2607;
constexpr int kBalanceColours = 4;

// Level items by colour position (black, cyan, magenta, yellow) and tone range.
constexpr DDMID wIDtable[kBalanceColours][kBalanceRanges] = {
    {0x191, 0x192, 0x193}, {0x188, 0x189, 0x18A}, {0x18B, 0x18C, 0x18D}, {0x18E, 0x18F, 0x190}};
// The swatch colour of each colour and range.
constexpr COLORREF dwColorToDensity[kBalanceColours][kBalanceRanges] = {{0x787878, 0x464646, 0x000000},
                                                                        {0xF9F9A4, 0xFFFF00, 0xCDCD30},
                                                                        {0xF9A4F9, 0xFF00FF, 0xCD1ECD},
                                                                        {0xA4F9F9, 0x00FFFF, 0x30CDCD}};
// The first of the seven level bits of each range.
constexpr DWORD dwRangeToDEVMODE[kBalanceRanges] = {0x1, 0x100, 0x10000};
// COLORREF keeps red in the low byte and blue in the third, so the swatch value 0xFFFF00 above is
// cyan, and 0x00FFFF is yellow.
constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0x000000;

const UiEditTbl EditTblClrLight = {&EditInfoNumSigned};
const UiEditTbl EditTblClrChromad = {&EditInfoNumSigned};
const UiEditTbl EditTblClrContrast = {&EditInfoNumSigned};
const UiEditTbl EditTblClb = {&EditInfoClb};
constexpr LONG kEachObjectButtons[] = {1311, 1317};
const UiRadioTbl UiRadioTblClrEachObj = {2, kEachObjectButtons};

constexpr UiDspInfo kEachObjectItem[] = {{0x522, 3}};
constexpr UiDspInfo kObjectItem[] = {{0x110, 3}};
// Entries are indexed by object position and the common item comes last, because
// uiHVC_ChangeDspInfoPos takes entry dspCount - 1 when objects are not adjusted separately. That
// is why 0x112 follows 0x115.
constexpr UiDspInfo kLightnessItems[] = {{0x113, 3}, {0x114, 3}, {0x115, 3}, {0x112, 3}};
constexpr UiDspInfo kChromaItems[] = {{0x117, 3}, {0x118, 3}, {0x119, 3}, {0x116, 3}};
constexpr UiDspInfo kContrastItems[] = {{0x11B, 3}, {0x11C, 3}, {0x11D, 3}, {0x11A, 3}};

// The level items of one range, by colour position.
constexpr UiDspInfo kRange0Items[] = {{0x191, 3}, {0x188, 3}, {0x18B, 3}, {0x18E, 3}};
// This is column 1 of wIDtable, as the other two lists are columns 0 and 2. If they differed, the
// edits would change one item while the picture showed another.
constexpr UiDspInfo kRange1Items[] = {{0x192, 3}, {0x189, 3}, {0x18C, 3}, {0x18F, 3}};
constexpr UiDspInfo kRange2Items[] = {{0x193, 3}, {0x18A, 3}, {0x18D, 3}, {0x190, 3}};
constexpr UiDspInfo kBalanceOnItem[] = {{kBalanceOn, 3}};
constexpr UiDspInfo kBalanceColourItem[] = {{kBalanceColour, 3}};

// Edit, spin and scroll bar of one setting share the item list and the handler, so all three move
// to the same item together. Only the edit row carries the label and the help key.
#define KVT_LCC_ROWS(edit, spin, scroll, items, table, label, key)                                              \
  {edit, 4, items, UI_CTL_EDIT, 0, uiHVC_ChangeDspInfoPos, &table, label, key, nullptr},                         \
      {spin, 4, items, UI_CTL_SPIN, 0, uiHVC_ChangeDspInfoPos, &SpinTbl_Common, UI_ID_NONE, UI_ID_NONE, nullptr}, \
      {scroll, 4, items, UI_CTL_SCROLL, 0, uiHVC_ChangeDspInfoPos, &LCCScrollTbl, UI_ID_NONE, UI_ID_NONE, nullptr}

const UiControlTbl kLccRows[] = {
    {1311, 1, kEachObjectItem, UI_CTL_RADIO, 0, nullptr, &UiRadioTblClrEachObj, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1317, 1, kEachObjectItem, UI_CTL_RADIO, 0, nullptr, &UiRadioTblClrEachObj, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1098, 1, kObjectItem, UI_CTL_LISTBOX, 0, nullptr, &LbCbNormal, 3530, 9002, nullptr},
    KVT_LCC_ROWS(1094, 3531, 1097, kLightnessItems, EditTblClrLight, 1173, 9003),
    KVT_LCC_ROWS(1099, 3533, 1101, kChromaItems, EditTblClrChromad, 1106, 9004),
    KVT_LCC_ROWS(1103, 3532, 1104, kContrastItems, EditTblClrContrast, 1107, 9005),
    {1282, 0, nullptr, UI_CTL_CUSTOM, 0, uiBitmap, nullptr, UI_ID_NONE, UI_ID_NONE, &SubIdTbl_Admin},
};
#undef KVT_LCC_ROWS

// The edit and the spin of a range get the same four items, one for each colour, so the colour
// position can index either row directly.
#define KVT_CLB_ROWS(edit, spin, items)                                                                          \
  {edit, 4, items, UI_CTL_EDIT, 0, uiDspClb_ChangeDspInfoPos, &EditTblClb, UI_ID_NONE, UI_ID_NONE, nullptr},     \
      {spin, 4, items, UI_CTL_SPIN, 0, uiDspClb_ChangeDspInfoPos, &SpinTblClb, UI_ID_NONE, UI_ID_NONE, nullptr}

const UiControlTbl kBalanceRows[] = {
    {kBalanceCheck, 1, kBalanceOnItem, UI_CTL_CHECKBOX, 0, nullptr, nullptr, 1227, 9000, nullptr},
    {1228, 1, kBalanceColourItem, UI_CTL_LISTBOX, 0, nullptr, &LbCbNormal, 2606, 9001, nullptr},
    KVT_CLB_ROWS(2600, 2603, kRange0Items),
    KVT_CLB_ROWS(2601, 2604, kRange1Items),
    KVT_CLB_ROWS(2602, 2605, kRange2Items),
    {kBalancePicture, 0, nullptr, UI_CTL_CUSTOM, 0, uiDspClb_Bitmap, nullptr, UI_ID_NONE, UI_ID_NONE,
     &SubIdTbl_Admin},
    {1260, 1, kBalanceColourItem, UI_CTL_STATICTEXT, 0, nullptr, &TxtConst_Com, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1261, 1, kBalanceColourItem, UI_CTL_STATICTEXT, 0, nullptr, &TxtConst_Com, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1262, 1, kBalanceColourItem, UI_CTL_STATICTEXT, 0, nullptr, &TxtConst_Com, UI_ID_NONE, UI_ID_NONE, nullptr},
};
#undef KVT_CLB_ROWS

// Help lists close with a {0, 0} pair and the list of controls below with UI_ID_NONE; new entries
// go before those.
constexpr UiHelpPair kLccHelp[] = {{1098, 9002}, {1094, 9003}, {1099, 9004}, {1103, 9005}, {0, 0}};
constexpr UiHelpPair kBalanceHelp[] = {{kBalanceCheck, 9000}, {1228, 9001}, {0, 0}};
constexpr LONG kLccDimOut[] = {1147, 1149, 1151, 1146, 1150, 1148, UI_ID_NONE};
constexpr DWORD kChildTabHelpContext = 8888;

// Only a result of exactly TRUE counts as read; callers treat any other result as a failure.
bool ReadNumber(const MsgInfo* info, DDMID id, LONG* value) {
  return cdm_ReadNumber(id, info->devmode, info->printerData, value) == TRUE;
}

// The brush lives for one call only. FillRect leaves out the right and bottom edges, so areas that
// share an edge do not overlap.
void FillArea(HDC dc, const RECT& area, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
}

// Takes one pixel off each side: {0, 0, 20, 10} becomes {1, 1, 19, 9}. Filling an area black and
// then its inset in another colour leaves a frame one pixel wide.
RECT Inset(const RECT& area) { return RECT{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1}; }

// The swatch control's place in the picture's client coordinates.
RECT SwatchArea(HWND dialog, HWND picture, LONG swatchId) {
  RECT area{};
  GetWindowRect(GetDlgItem(dialog, swatchId), &area);
  // GetWindowRect answers in screen coordinates. Mapping from a null window converts both corners
  // to the picture's client area, where the painting happens.
  POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
  MapWindowPoints(nullptr, picture, corners, 2);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Paints the frame and the swatches into a bitmap of the picture's client size.
HBITMAP PaintSwatches(HWND dialog, HWND picture, HDC target, const BalanceSwatches& colours) {
  RECT client{};
  GetClientRect(picture, &client);
  // Drawing off screen and copying once keeps the intermediate black and white fills from
  // flickering on the display.
  HDC memory = CreateCompatibleDC(target);
  // The bitmap is made from the target and not from the memory context: a new memory context holds
  // a monochrome bitmap, and a bitmap compatible with that would lose the colours. A client
  // rectangle starts at 0, 0, so right and bottom are its width and height.
  HBITMAP bitmap = memory != nullptr ? CreateCompatibleBitmap(target, client.right, client.bottom) : nullptr;
  if (bitmap == nullptr) {
    if (memory != nullptr) DeleteDC(memory);
    return nullptr;
  }
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  FillArea(memory, client, kBlack);
  FillArea(memory, Inset(client), kWhite);
  for (int range = 0; range < kBalanceRanges; ++range) {
    for (int level = 0; level < kBalanceLevels; ++level) {
      // The place of each swatch comes from a control in the dialog, so the picture follows the
      // dialog's layout without coordinates in the code.
      const RECT swatch = SwatchArea(dialog, picture, iRangeToBitmapID[range][level]);
      FillArea(memory, swatch, kBlack);
      FillArea(memory, Inset(swatch), colours[range][level]);
    }
  }
  BitBlt(target, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
  // The bitmap must leave the memory context before it is handed on, since a bitmap can be
  // selected into only one context at a time. The caller then owns the returned bitmap.
  SelectObject(memory, previous);
  DeleteDC(memory);
  return bitmap;
}

// The picture control keeps the last painting as its bitmap, so that it shows it whenever it
// repaints itself; the bitmap it held before is deleted.
void KeepPainting(HWND picture, HBITMAP bitmap) {
  // A static control accepts STM_SETIMAGE with a bitmap only in the SS_BITMAP style. Just the type
  // bits are replaced; the other style bits stay as they are.
  const LONG style = GetWindowLongW(picture, GWL_STYLE);
  if ((style & SS_TYPEMASK) != SS_BITMAP) SetWindowLongW(picture, GWL_STYLE, (style & ~SS_TYPEMASK) | SS_BITMAP);
  const auto previous = reinterpret_cast<HBITMAP>(
      SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
  // The message returns the bitmap that was held before, which the sender has to delete. Passing a
  // null bitmap therefore empties the control and releases the last painting. The comparison keeps
  // a bitmap that is set twice from being deleted while in use.
  if (previous != nullptr && previous != bitmap) DeleteObject(previous);
}

// Covers the three ways off the page: switching away, applying and cancelling. The kept bitmap is
// released at each of them.
bool LeavesPage(UINT message, LPARAM lParam) {
  const UINT code = uiNotifyCode(message, lParam);
  return code == static_cast<UINT>(PSN_KILLACTIVE) || code == static_cast<UINT>(PSN_APPLY) ||
         code == static_cast<UINT>(PSN_RESET);
}

}  // namespace
}  // namespace colour_tabs

using namespace colour_tabs;

// The control ids run downwards: index 0 of the first range, its first level, is 1242 and index 6
// is 1236. The header's extern declaration gives this const table external linkage, so the include
// must stay.
const LONG iRangeToBitmapID[kBalanceRanges][kBalanceLevels] = {{1242, 1241, 1240, 1239, 1238, 1237, 1236},
                                                               {1249, 1248, 1247, 1246, 1245, 1244, 1243},
                                                               {1256, 1255, 1254, 1253, 1252, 1251, 1250}};

// The row count is taken from the array, so a row can be added without touching this record.
const UiControlInfo uiCtlInfoLccColor = {kLccRows, static_cast<WORD>(std::size(kLccRows)), 0, kChildTabHelpContext,
                                         kLccHelp, kLccDimOut, 0};
const UiControlInfo uiCtlInfoBalance = {kBalanceRows, static_cast<WORD>(std::size(kBalanceRows)), 0,
                                        kChildTabHelpContext, kBalanceHelp, nullptr, 0};

// The lowest set bit decides. For range 1 the bits start at 0x100, so value 0x400 matches at 0x100
// << 2 and gives level 3. Bits that belong to other ranges are ignored.
int uiDspClb_LevelOfRange(DWORD value, int range) {
  if (range < 0 || range >= kBalanceRanges) return 0;
  for (int level = 0; level < kBalanceLevels; ++level) {
    if ((value & (dwRangeToDEVMODE[range] << level)) != 0) return level + 1;
  }
  return 0;
}

bool uiDspClb_SwatchColours(MsgInfo* info, BalanceSwatches* colours) {
  if (info == nullptr || colours == nullptr) return false;
  // Everything is white before the first read, so the caller holds defined colours even when false
  // is returned.
  for (auto& range : *colours) range.fill(kWhite);
  LONG on = 0, colour = -1;
  // With the check box disabled nothing is read, `on` stays 0 and the result is an all-white
  // picture, not a failure.
  if (IsWindowEnabled(GetDlgItem(info->dialog, kBalanceCheck))) {
    if (!ReadNumber(info, kBalanceOn, &on) || !uiDoc_GetNowSelectItemByDdmID(info, kBalanceColour, &colour)) {
      return false;
    }
  }
  // This exit comes before the colour is checked, so an unusable colour position is an error only
  // while the balance is on.
  if (on == 0 || !info->permission) return true;
  if (colour < 0 || colour >= kBalanceColours) return false;
  for (int range = 0; range < kBalanceRanges; ++range) {
    LONG value = 0;
    if (!ReadNumber(info, wIDtable[colour][range], &value)) return false;
    const int lit = uiDspClb_LevelOfRange(static_cast<DWORD>(value), range);
    // Level 3 colours indices 0, 1 and 2 and leaves the other four white; level 0 leaves the whole
    // range white.
    for (int level = 0; level < lit; ++level) (*colours)[range][level] = dwColorToDensity[colour][range];
  }
  return true;
}

// On a show message, selects the row's entry by colour position, then lets the generic handler do
// the work. The selection has to come first, because that handler is to act on the chosen colour's
// item. If a setting cannot be read, the result is 1 and the generic handler is not called.
int uiDspClb_ChangeDspInfoPos(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                              const void* param) {
  if (info == nullptr || row == nullptr) return 1;
  if (uiIsShowMessage(message, lParam)) {
    LONG on = 0, colour = -1;
    if (!ReadNumber(info, kBalanceOn, &on) || !uiDoc_GetNowSelectItemByDdmID(info, kBalanceColour, &colour)) return 1;
    // The bound against dspCount keeps both the position and the dsp index below within the row. A
    // colour outside it leaves the position as it was.
    if (colour >= 0 && static_cast<DWORD>(colour) < row->dspCount) {
      uiTabSetDspPos(info->dialog, row, colour);
      SHORT action = 0;
      // The level item takes over the action recorded for the colour item, so that edits and spins
      // follow the constraint on the colour. Without a recorded action the level item keeps its
      // own.
      if (uiTabGetFuncConstAction(info->dialog, kBalanceColour, &action, nullptr)) {
        uiTabSetFuncConstAction(info->dialog, row->dsp[colour].ddmId, action);
      }
    }
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

int uiDspClb_Bitmap(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl* row, const void*) {
  if (info == nullptr || row == nullptr) return 1;
  HWND picture = GetDlgItem(info->dialog, row->controlId);
  if (picture == nullptr) return 1;
  // Tested first, so that leaving the page frees the bitmap without reading settings or painting.
  if (LeavesPage(message, lParam)) {
    KeepPainting(picture, nullptr);
    return 0;
  }
  const bool paint = message == WM_PAINT;
  if (!paint && !uiIsShowMessage(message, lParam)) return 0;
  BalanceSwatches colours{};
  const bool read = uiDspClb_SwatchColours(info, &colours);
  PAINTSTRUCT painting{};
  // During WM_PAINT only BeginPaint marks the picture's area as drawn; without it the message
  // would keep coming. On a show message there may be nothing to repaint, so GetDC supplies an
  // unclipped context. Each must be given back by its own counterpart below.
  HDC target = paint ? BeginPaint(picture, &painting) : GetDC(picture);
  HBITMAP bitmap = read && target != nullptr ? PaintSwatches(info->dialog, picture, target, colours) : nullptr;
  // When reading or painting fails, the control keeps its earlier bitmap.
  if (bitmap != nullptr) KeepPainting(picture, bitmap);
  // A paint ends also when the settings could not be read.
  if (paint) {
    EndPaint(picture, &painting);
  } else if (target != nullptr) {
    ReleaseDC(picture, target);
  }
  return read ? 0 : 1;
}
