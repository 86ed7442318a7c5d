/*
 * Draws one owner-drawn line through the framework's list drawing. The caller's dialog, tab stops
 * and list kind travel in a temporary control row, and the framework hands that row back to the
 * callback that splits the text into columns.
 */
#include "pages/device_dialogs/plain_lines.h"

#include "framework/list_line.h"
#include "framework/list_param.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"

#include <string>

namespace {

struct PlainLinesColumns {
  HWND dialog;
  std::span<const int> tabStops;
  bool combo;
};

void DrawColumns(MsgInfo*, const UiControlTbl* row, const DRAWITEMSTRUCT* draw, int, int x, int y) {
  const auto* columns = static_cast<const PlainLinesColumns*>(row->param);
  const UINT lengthMessage = columns->combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
  const UINT textMessage = columns->combo ? CB_GETLBTEXT : LB_GETTEXT;
  const LRESULT length = SendMessageW(draw->hwndItem, lengthMessage, draw->itemID, 0);
  // Covers an empty line as well as the negative error result, which would otherwise become a huge
  // string size.
  if (length <= 0) return;
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendMessageW(draw->hwndItem, textMessage, draw->itemID, reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  size_t start = 0;
  for (size_t column = 0;; ++column) {
    const size_t end = text.find(u'\t', start);
    // Without a further tab, end is npos and substr stops at the end of the text: "A4\t210" gives
    // "A4" from 0 to 2, then "210" from 3.
    const std::u16string_view piece = std::u16string_view(text).substr(start, end - start);
    int left = x;
    if (column > 0 && column <= columns->tabStops.size()) {
      RECT stop{columns->tabStops[column - 1], 0, 0, 0};
      MapDialogRect(columns->dialog, &stop);
      left = draw->rcItem.left + stop.left;
    }
    TextOutW(draw->hDC, left, y, piece.data(), static_cast<int>(piece.size()));
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
}

}  // namespace

BOOL uiDrawPlainLine(HWND dialog, LPARAM lParam, bool combo, std::span<const int> tabStops) {
  const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
  if (draw == nullptr) return FALSE;
  // The row keeps only a pointer to this local, so it must live until the drawing call returns.
  const PlainLinesColumns columns{dialog, tabStops, combo};
  UiControlTbl row{};
  row.controlId = static_cast<LONG>(draw->CtlID);
  row.param = &columns;
  LcbxLine line{};
  line.index = combo ? UI_LBCB_COMBOBOX : UI_LBCB_LISTBOX;
  return uiLbCbReadAndDrawLine(*draw, line, nullptr, &row, DrawColumns);
}
