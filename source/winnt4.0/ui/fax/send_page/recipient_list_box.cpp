/*
 * Shows the send page's recipients in an owner-drawn list box and carries the user's selection
 * back to the recipient vector. Line i of the box stands for recipients[i], so adding, deleting
 * and clearing change both, and new lines go to the end unsorted. uiAdrListBoxInit must run first:
 * it loads the icons, empties the box and drops or adjusts records the device cannot take. Each
 * line carries its icon's resource number as item data, which the drawing routine reads back to
 * choose the picture.
 */
#include "fax/send_page/recipient_list_box.h"

#include "core/util/resource_service.h"
#include "fax/fax_page_items.h"
#include "fax/helpers/fax_edit_helpers.h"
#include "fax/helpers/fax_text_fit.h"
#include "fax/send_page/send_page_context.h"
#include "framework/ui_accessors.h"
#include "framework/ui_message.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/sys_colors.h"
#include "platform/user/dialog.h"
#include "platform/win/win32.h"

#include <algorithm>

namespace {

constexpr DDMID kRecipientListBoxItemHighestShortNumber = 0x200F;
constexpr DDMID kItemOutsideAccess = 0x1415;
constexpr DDMID kItemExtensionAccess = 0x1417;
constexpr LONG kIconFaxNumber = 4521;
constexpr LONG kIconShortNumber = 4522;
constexpr UINT kShortNumberMark = 4650;
constexpr int kTextLeft = 16;
constexpr int kRecipientListBoxLineChars = 256;

// Communication-mode strings: mode 0, 1 (plain controller), 2; mode 1 of the simple controller.
constexpr UINT kModeStrings[] = {5065, 5066, 5067};
constexpr UINT kModeSimpleFine = 5198;
constexpr UINT kBoxFormat = 5068;
constexpr UINT kRecipientListBoxRelay = 5069;
constexpr UINT kFCode = 5070;
constexpr UINT kFCodePassword = 5071;
constexpr UINT kLineStrings[] = {5072, 5073, 5074};

// The icons the box draws, loaded at every initialisation; the last load wins.
HICON g_faxNumberIcon = nullptr;
HICON g_shortNumberIcon = nullptr;

// Padding is on for list lines, whose columns must line up in the fixed font, and off for texts
// placed in messages.
std::u16string Fitted(const std::u16string& text, int width, BOOL pad = TRUE) {
  WCHAR out[kRecipientListBoxLineChars] = {};
  uiAdrMakeString(text.c_str(), out, kRecipientListBoxLineChars, width, pad);
  return out;
}

SHORT ColumnWidth(HWND window, int column) {
  // These widths are the starting values handed to uiData_GetFaxAdrListInfo, whose result is not
  // tested; column must be below UI_FAX_LIST_COLUMNS.
  SHORT widths[UI_FAX_LIST_COLUMNS] = {14, 10, 12};
  uiData_GetFaxAdrListInfo(uiGetUiData(window), widths);
  return widths[column];
}

HWND ListBox(const MsgInfo* info, LONG id) { return GetDlgItem(info->dialog, id); }

std::string RecipientListBoxAnsi(const WCHAR* text) { return kvt::codepage::ToMultiByte(text); }

void uiAdrListBoxDisp(MsgInfo* info, LONG listBoxId, const FaxAddressData& record, bool front) {
  HWND box = ListBox(info, listBoxId);
  const std::u16string line = uiAdrListLine(info, record);
  const auto at = static_cast<WPARAM>(front ? 0 : -1);
  // LB_INSERTSTRING does not sort, even in a box with a sorting style, and -1 appends.
  // LB_ADDSTRING could break the match between line and vector index.
  const LRESULT index = SendMessageW(box, LB_INSERTSTRING, at, reinterpret_cast<LPARAM>(line.c_str()));
  if (index < 0) return;
  const LONG icon = record.numberKind == 1 ? kIconShortNumber : kIconFaxNumber;
  SendMessageW(box, LB_SETITEMDATA, static_cast<WPARAM>(index), icon);
  // Scrolled only as far as needed to show the line at the bottom.
  RECT client{};
  GetClientRect(box, &client);
  const LRESULT height = SendMessageW(box, LB_GETITEMHEIGHT, 0, 0);
  const LRESULT visible = height > 0 ? std::max<LRESULT>(1, (client.bottom - client.top) / height) : 1;
  const LRESULT top = SendMessageW(box, LB_GETTOPINDEX, 0, 0);
  if (index < top || index >= top + visible) {
    SendMessageW(box, LB_SETTOPINDEX, static_cast<WPARAM>(std::max<LRESULT>(0, index - visible + 1)), 0);
  }
  // LB_SETSEL with -1 deselects every line of a multiple-selection box; a single-selection box
  // answers LB_ERR and is cleared through LB_SETCURSEL instead.
  if (SendMessageW(box, LB_SETSEL, FALSE, -1) == LB_ERR) SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

}  // namespace

UINT uiShortNumberCheck(MsgInfo* info, const char* number) {
  LONG highest = 0;
  // When the highest number cannot be read, no range is known and the number passes;
  // uiAdrListBoxInit then keeps the record.
  if (!uiFaxReadItem(info, kRecipientListBoxItemHighestShortNumber, &highest)) return 0;
  WORD kind = 0;
  uiCom_GetFaxControlerKind(info->dialog, &kind);
  return uiShortNumberRule(number, highest, kind == 1);
}

std::u16string uiAdrListLine(MsgInfo* info, const FaxAddressData& record) {
  std::u16string number;
  if (record.numberKind == 1) {
    number = record.number;
    // Short numbers are shown with at least three digits: "7" becomes "007" and "12" becomes
    // "012". Only the displayed text is padded, not the record.
    if (number.size() < 3) number.insert(0, 3 - number.size(), u'0');
    number += uiFaxString(kShortNumberMark);
  } else {
    // The access number of the recipient's line is put in front for display only; other line kinds
    // show the bare number.
    if (record.lineKind == 2) number = uiFaxReadText(info, kItemOutsideAccess);
    if (record.lineKind == 1) number = uiFaxReadText(info, kItemExtensionAccess);
    number += record.number;
  }
  return Fitted(number, ColumnWidth(info->dialog, 0)) + u" " + Fitted(record.name, ColumnWidth(info->dialog, 1)) +
         u" " + Fitted(record.company, ColumnWidth(info->dialog, 2)) + u" ";
}

BOOL uiAdrListBoxInit(MsgInfo* info, LONG listBoxId, UiFaxAdrInfo* list) {
  if (info == nullptr || list == nullptr) return FALSE;
  HWND box = ListBox(info, listBoxId);
  uiAdrListBoxSetFixedFont(info->dialog, listBoxId);
  // LoadIconW returns shared icons, so loading them again at each initialisation needs no
  // DestroyIcon.
  g_faxNumberIcon = LoadIconW(resource_get_hInstance(), MAKEINTRESOURCEW(kIconFaxNumber));
  g_shortNumberIcon = LoadIconW(resource_get_hInstance(), MAKEINTRESOURCEW(kIconShortNumber));
  SendMessageW(box, LB_RESETCONTENT, 0, 0);
  // An empty list needs no device queries and succeeds without them. For a filled list a negative
  // answer from either query makes the call fail, leaving the box empty and the vector as it was.
  const int g4 = list->recipients.empty() ? 0 : uiIsG4Kit(info->dialog);
  const bool ok = list->recipients.empty() || (g4 >= 0 && uiIsExtMemory(info->dialog) >= 0);
  if (ok) {
    std::vector<FaxAddressData> kept;
    for (FaxAddressData& record : list->recipients) {
      // Mode 2 is kept only with the G4 kit; otherwise the caller's record itself falls back to
      // mode 0.
      if (g4 != 1 && record.commMode == 2) record.commMode = 0;
      if (record.numberKind == 1 && uiShortNumberCheck(info, RecipientListBoxAnsi(record.number).c_str()) != 0) continue;
      kept.push_back(record);
    }
    // The filtered vector replaces the caller's list before any line is shown, so a dropped short
    // number leaves no gap between line and vector indexes.
    list->recipients = std::move(kept);
    for (const FaxAddressData& record : list->recipients) uiAdrListBoxDisp(info, listBoxId, record, false);
  }
  return ok ? TRUE : FALSE;
}

BOOL uiAdrListBoxAdd(MsgInfo* info, LONG listBoxId, UiFaxAdrInfo* list, const FaxAddressData& record) {
  // This bounds the list by the fixed capacity only; the model's own limit and the duplicate rule
  // belong to uiCheckAdrInfo. The record must not be an element of this list, because push_back
  // may move the elements before the line is built from it.
  if (info == nullptr || list == nullptr || list->recipients.size() >= kFaxMaxDestinations) return FALSE;
  list->recipients.push_back(record);
  uiAdrListBoxDisp(info, listBoxId, record, false);
  return TRUE;
}

std::vector<int> uiAdrListBoxSelection(MsgInfo* info, LONG listBoxId) {
  HWND box = ListBox(info, listBoxId);
  const LRESULT count = SendMessageW(box, LB_GETSELCOUNT, 0, 0);
  if (count == LB_ERR) {  // a box of single selection
    const LRESULT line = SendMessageW(box, LB_GETCURSEL, 0, 0);
    return line < 0 ? std::vector<int>() : std::vector<int>{static_cast<int>(line)};
  }
  std::vector<int> lines(static_cast<size_t>(std::max<LRESULT>(count, 0)));
  if (!lines.empty()) {
    const LRESULT got = SendMessageW(box, LB_GETSELITEMS, lines.size(), reinterpret_cast<LPARAM>(lines.data()));
    lines.resize(static_cast<size_t>(std::max<LRESULT>(got, 0)));
  }
  return lines;
}

int uiAdrListBoxSelected(MsgInfo* info, LONG listBoxId) {
  const std::vector<int> lines = uiAdrListBoxSelection(info, listBoxId);
  // Several selected lines give -1 just as none does, so callers act only on a single, unambiguous
  // recipient.
  return lines.size() == 1 ? lines.front() : -1;
}

BOOL uiAdrListBoxDelete(MsgInfo* info, LONG listBoxId, UiFaxAdrInfo* list) {
  if (info == nullptr || list == nullptr) return FALSE;
  std::vector<int> lines = uiAdrListBoxSelection(info, listBoxId);
  // From the last line up, so that the lines still to go keep their places.
  std::sort(lines.rbegin(), lines.rend());
  for (int line : lines) {
    if (line < 0 || static_cast<size_t>(line) >= list->recipients.size()) continue;
    list->recipients.erase(list->recipients.begin() + line);
    SendMessageW(ListBox(info, listBoxId), LB_DELETESTRING, static_cast<WPARAM>(line), 0);
  }
  // TRUE means that something was selected, even if a line beyond the vector was skipped.
  return lines.empty() ? FALSE : TRUE;
}

BOOL uiAdrListBoxAllDelete(MsgInfo* info, LONG listBoxId, UiFaxAdrInfo* list) {
  if (info == nullptr || list == nullptr) return FALSE;
  list->recipients.clear();
  SendMessageW(ListBox(info, listBoxId), LB_RESETCONTENT, 0, 0);
  return TRUE;
}

std::u16string uiMakeAdrComModeString(const FaxAddressData& record, LPCWSTR separator, WORD controllerKind) {
  const std::u16string end = separator == nullptr ? u"" : separator;
  std::u16string text;
  // Mode 1 has its own string on controller kind 1. Other values are clamped to the table, so a
  // mode of 5 reads the entry for 2 instead of running past the end; lineKind is treated the same
  // way below.
  const UINT mode = record.commMode == 1 && controllerKind == 1 ? kModeSimpleFine
                                                               : kModeStrings[std::min<WORD>(record.commMode, 2)];
  text += uiFaxString(mode) + end;
  if (record.commSetting == 1) {
    LPWSTR box = nullptr;
    // uiMakeMsg allocates the text and it is released here; if it fails, the box number is simply
    // left out.
    if (uiMakeMsg(nullptr, &box, 0, kBoxFormat, static_cast<int>(record.boxNumber))) {
      text += std::u16string(box) + end;
      GlobalFree(box);
    }
  } else if (record.commSetting == 2) {
    text += uiFaxString(kRecipientListBoxRelay) + end;
  }
  if (record.fCode[0] != u'\0') text += uiFaxString(kFCode) + end;
  if (record.pCode[0] != u'\0') text += uiFaxString(kFCodePassword) + end;
  // The line kind closes the text without a separator: with ", " a plain recipient reads as mode,
  // then ", ", then line.
  text += uiFaxString(kLineStrings[std::min<WORD>(record.lineKind, 2)]);
  return text;
}

void uiAdrListBoxSetComModeString(MsgInfo* info, LONG listBoxId, LONG textId, LPCWSTR separator,
                                  const UiFaxAdrInfo* list) {
  if (info == nullptr || list == nullptr) return;
  const int line = uiAdrListBoxSelected(info, listBoxId);
  // A single blank overwrites the previous text when no line, several lines or a short number is
  // selected.
  std::u16string text = u" ";
  if (line >= 0 && static_cast<size_t>(line) < list->recipients.size() && list->recipients[line].numberKind != 1) {
    WORD kind = 0;
    uiCom_GetFaxControlerKind(info->dialog, &kind);
    text = uiMakeAdrComModeString(list->recipients[line], separator, kind);
  }
  SetDlgItemTextW(info->dialog, textId, text.c_str());
}

void uiSetButtonAttrib(MsgInfo* info) {
  if (info == nullptr) return;
  // The selection is read from the box at the moment of the call. Selection changes made by
  // message, as when a line is added, send the page no LBN_SELCHANGE, so the buttons follow them
  // only if this is called afterwards.
  const size_t selected = uiAdrListBoxSelection(info, kSendList).size();
  EnableWindow(GetDlgItem(info->dialog, kSendDelete), selected >= 1);
  EnableWindow(GetDlgItem(info->dialog, kSendEdit), selected == 1);
}

BOOL uiQvtErrString(HWND window, UINT stringId, const FaxAddressData& record, LPWSTR out, int outChars) {
  if (out == nullptr || outChars <= 0) return FALSE;
  // Emptied first, so that a failed message leaves a terminated, empty text.
  out[0] = u'\0';
  const std::u16string number = Fitted(record.number, ColumnWidth(window, 0), FALSE);
  const std::u16string name = Fitted(record.name, ColumnWidth(window, 1), FALSE);
  const std::u16string company = Fitted(record.company, ColumnWidth(window, 2), FALSE);
  LPWSTR text = nullptr;
  if (!uiMakeMsg(nullptr, &text, outChars, stringId, number.c_str(), name.c_str(), company.c_str())) return FALSE;
  // Copies at most outChars - 1 characters and always ends the text; the allocated message can be
  // freed only after this.
  lstrcpynW(out, text, outChars);
  GlobalFree(text);
  return TRUE;
}

BOOL uiDispOwnerDrawListBox(const DRAWITEMSTRUCT* draw) {
  // An item number of -1 comes from an empty box, where there is no line to draw.
  if (draw == nullptr || draw->itemID == static_cast<UINT>(-1)) return FALSE;
  // A change of focus alone is reported as handled without drawing anything.
  if ((draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) == 0) return TRUE;
  const bool selected = (draw->itemState & ODS_SELECTED) != 0;
  WCHAR text[kRecipientListBoxLineChars] = {};
  const LRESULT length = SendMessageW(draw->hwndItem, LB_GETTEXTLEN, draw->itemID, 0);
  // A text that would not fit with its end, or an LB_ERR length, leaves the buffer empty and the
  // line is drawn blank.
  if (length >= 0 && length < kRecipientListBoxLineChars) {
    SendMessageW(draw->hwndItem, LB_GETTEXT, draw->itemID, reinterpret_cast<LPARAM>(text));
  }
  SetTextColor(draw->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  SetBkColor(draw->hDC, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SIZE extent{};
  GetTextExtentPoint32W(draw->hDC, u"0", 1, &extent);
  const RECT& area = draw->rcItem;
  // Centres by the height of "0", one pixel lower: a row from 0 to 16 with a text height of 13
  // gives 3 / 2 + 1 = 2.
  const int y = (area.top + area.bottom - extent.cy) / 2 + 1;
  // ETO_OPAQUE fills the whole row with the background colour, so the icon has to be drawn after
  // this call or it would be painted over.
  ExtTextOutW(draw->hDC, area.left + kTextLeft, y, ETO_CLIPPED | ETO_OPAQUE, &area, text, lstrlenW(text), nullptr);
  HICON icon = draw->itemData == static_cast<ULONG_PTR>(kIconShortNumber) ? g_shortNumberIcon : g_faxNumberIcon;
  // The icon fills the square left of the text.
  const int side = std::min<int>(kTextLeft - 1, area.bottom - area.top);
  if (icon != nullptr) DrawIconEx(draw->hDC, area.left, area.top, icon, side, side, 0, nullptr, DI_NORMAL);
  return TRUE;
}
