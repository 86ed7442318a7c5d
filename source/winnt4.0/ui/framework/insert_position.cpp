/*
 * Runs an edit that takes a list of page numbers such as 3,7,12 and keeps it in consecutive u16
 * items from UI_CVI_FIRST_ITEM, one page to an item, with 0 in the unused ones. Activation shows
 * the stored list and makes a keep record of the shown text, which EN_CHANGE uses to take back
 * text over the limit. Focus loss, the OK check and leaving the page go through CheckAndStore: it
 * checks the characters, parses with local_CheckDispString and writes only the items that differ.
 * A refused text changes no setting and brings the focus back to the edit.
 */
#include "framework/insert_position.h"

#include "core/devmode/ddm_access.h"
#include "core/util/resource_service.h"
#include "framework/button_child.h"
#include "framework/button_control.h"
#include "framework/control_common.h"
#include "framework/dispatch.h"
#include "framework/edit_control.h"
#include "framework/keep_data.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "framework/typed_text.h"
#include "framework/ui_numbers.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/res/resource.h"
#include "platform/user/propsheet.h"
#include "platform/win/codepage.h"
#include "platform/win/memory.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr UINT kAllowed1[] = {9219, 9227, 0};
constexpr UINT kAllowed2[] = {9233, 0};
constexpr LONG kMessageBadText = 4730, kMessageDuplicate = 4731, kMessageTooMany = 4732;
constexpr LONG kInsertPositionCaption = 265;
// At most nine digits, so the largest part is 999999999: it fits a LONG, and the casts in the
// range test cannot turn it negative.
constexpr size_t kPartBytes = 9;
constexpr LONG kInsertPositionDefaultsButton = 1090;
constexpr LONG kSortedDialog = 48;
// Without a range of the item: any page a u16 item can name (0 means no insert sheet).
constexpr LONG kLowestPage = 1, kHighestPage = 0xFFFF;

// The extra character holds the terminator GetWindowTextW writes; the text is then cut to the
// count actually read.
std::u16string InsertPositionControlText(HWND control) {
  const int length = GetWindowTextLengthW(control);
  std::u16string text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  const int read = GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(std::max(read, 0)));
  return text;
}

// The caller owns the copy and frees it with GlobalFree; null when memory runs out.
LPWSTR InsertPositionCopy(const std::u16string& text) {
  auto* copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, (text.size() + 1) * sizeof(WCHAR)));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return copy;
}

void Remember(UiEditKeepData* keep, const std::u16string& text) {
  // The new copy is made before the old text is freed, so a failed allocation leaves the last
  // accepted text in place.
  LPWSTR copy = InsertPositionCopy(text);
  if (copy == nullptr) return;
  GlobalFree(keep->shown);
  keep->shown = copy;
}

// A count below UI_CVI_POSITIONS leaves zeros at the end, and a larger one is cut. A single item
// that cannot be read fails the whole list, so a partial list is not taken for the setting.
bool ReadPositions(KVTDEVMODE* devmode, PrinterData* printerData, const DDMID* items, int count,
                   UiCviPositions* positions) {
  positions->fill(0);
  for (int i = 0; i < count && i < UI_CVI_POSITIONS; ++i) {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    if (ddm_GetValue(items[i], devmode, printerData, &type, &size, &value) != DdmOk) return false;
    (*positions)[static_cast<size_t>(i)] = static_cast<WORD>(value);
  }
  return true;
}

DDMID ItemOf(int i) { return static_cast<DDMID>(UI_CVI_FIRST_ITEM + i); }

// Stores the positions; true when an item changed (each changed item joins the changed-ID list).
bool local_CviSetDMValue(MsgInfo* info, const UiCviPositions& positions) {
  bool changed = false;
  for (int i = 0; i < UI_CVI_POSITIONS; ++i) {
    const DDMID id = ItemOf(i);
    DWORD type = 0, size = 0;
    ULONG_PTR current = 0;
    // An item that cannot be read or set is passed over, and the others are still stored.
    if (ddm_GetValue(id, info->devmode, info->printerData, &type, &size, &current) != DdmOk) continue;
    const WORD wanted = positions[static_cast<size_t>(i)];
    // Equal items are not written, so leaving the edit without a change adds nothing to the
    // changed-ID list and sends no update.
    if (static_cast<WORD>(current) == wanted) continue;
    const DWORD raw = wanted;
    if (ddm_SetValue(id, info->devmode, info->printerData, DdmTypeU16, sizeof(WORD), &raw) != DdmOk) continue;
    uiAddChangedId(info, &id, 1);
    changed = true;
  }
  return changed;
}

// When the settings cannot be read the text is empty, just as for a list without pages.
std::u16string TextFromSettings(MsgInfo* info) {
  DDMID items[UI_CVI_POSITIONS];
  for (int i = 0; i < UI_CVI_POSITIONS; ++i) items[i] = ItemOf(i);
  UiCviPositions positions{};
  if (!ReadPositions(info->devmode, info->printerData, items, UI_CVI_POSITIONS, &positions)) return {};
  return uiCvi_PositionsText(positions);
}

void local_DisplayDmValue(MsgInfo* info, const UiControlTbl* row) {
  SetDlgItemTextW(info->dialog, row->controlId, TextFromSettings(info).c_str());
}

void local_MakeKeepData(MsgInfo* info, const UiControlTbl* row) {
  // A record from an earlier activation is kept, together with its last accepted text.
  if (uiEditGetKeepData(info->dialog, row->controlId) != nullptr) return;
  auto* keep = static_cast<UiEditKeepData*>(GlobalAlloc(GPTR, sizeof(UiEditKeepData)));
  if (keep == nullptr) return;
  // GPTR memory is zeroed, so the record starts with no stored text and with both of its flags
  // clear.
  keep->shown = InsertPositionCopy(InsertPositionControlText(GetDlgItem(info->dialog, row->controlId)));
  // A nonzero result means the list did not take the record, which must then be freed here.
  if (uiTabAddCtlKeepDataX(UI_KEEP_EDITTEXT, info->dialog, row->controlId, uiTabKeepKey(info->dialog), keep) != 0) {
    GlobalFree(keep->shown);
    GlobalFree(keep);
  }
}

void local_CviEditEnChange(MsgInfo* info, const UiControlTbl* row) {
  UiEditKeepData* keep = uiEditGetKeepData(info->dialog, row->controlId);
  if (keep == nullptr) return;
  HWND control = GetDlgItem(info->dialog, row->controlId);
  const std::u16string typed = InsertPositionControlText(control);
  // EM_LIMITTEXT counts characters while this counts ANSI bytes, so double-byte text can pass the
  // control's own limit and is caught here. Putting the old text back raises EN_CHANGE again, but
  // that text is within the limit, so it ends there.
  if (kvt::codepage::ToMultiByte(std::u16string_view(typed)).size() > UI_CVI_TEXT_LIMIT) {
    SetWindowTextW(control, keep->shown == nullptr ? u"" : keep->shown);
    return;
  }
  Remember(keep, typed);
}

void InsertPositionShowWarning(MsgInfo* info, UiEditKeepData* keep, LONG messageId) {
  // The message box takes the focus from the edit, and the EN_KILLFOCUS this causes would check
  // the same text again. The flag is set only while the box is open and stops a second message.
  if (messageId == 0 || (keep != nullptr && keep->messageOnScreen != 0)) return;
  WCHAR text[256] = {};
  WCHAR caption[256] = {};
  const HINSTANCE resource = resource_get_hInstance();
  LoadStringW(resource, static_cast<UINT>(messageId), text, 256);
  LoadStringW(resource, kInsertPositionCaption, caption, 256);
  if (keep != nullptr) keep->messageOnScreen = 1;
  MessageBoxW(info->dialog, text, caption, MB_OK | MB_ICONWARNING);
  if (keep != nullptr) keep->messageOnScreen = 0;
}

// Algorithm of the focus loss: the text read and, when accepted, stored. The result code.
int CheckAndStore(MsgInfo* info, const UiControlTbl* row) {
  HWND control = GetDlgItem(info->dialog, row->controlId);
  const std::u16string typed = InsertPositionControlText(control);
  int result = UI_CVI_OK;
  UiCviPositions positions{};
  // An empty text skips the checks and keeps all positions at 0, so accepting it clears the stored
  // list.
  if (!typed.empty()) {
    UiTextMarks marks{};
    const HMODULE resource = resource_get_hInstance();
    if (!uiLoadTextMarks(resource, &marks) ||
        uiEditCheckChars(resource, marks, &EditStrInsertPosition, typed.c_str(), EditInfoInsertPosition.flags, 0) !=
            UI_EDIT_VALID) {
      result = UI_CVI_BAD_TEXT;
    } else {
      LONG minimum = kLowestPage, maximum = kHighestPage;
      // The defaults are set again after a failure, in case the call had already written to them.
      if (!uiGetMinMax(info, row, &minimum, &maximum)) {
        minimum = kLowestPage;
        maximum = kHighestPage;
      }
      // A stored page is a u16: a range beyond it is held to it.
      minimum = std::max(minimum, kLowestPage);
      // A range of 0 to 70000 becomes 1 to 65535: 0 would end the stored list, and a larger page
      // would lose its upper bits in the WORD.
      maximum = std::min(maximum, kHighestPage);
      // Dialog 48 stores its pages in rising order; elsewhere the typed order has a meaning and is
      // kept.
      const LONG kind = info->dialogNo == kSortedDialog ? UI_CVI_KIND_SORTED : UI_CVI_KIND_ORDERED;
      result = local_CheckDispString(kvt::codepage::ToMultiByte(std::u16string_view(typed)), kind, minimum, maximum,
                                     &positions);
    }
  }
  UiEditKeepData* keep = uiEditGetKeepData(info->dialog, row->controlId);
  // Nothing has been stored at this point, so a refusal leaves the earlier positions in the
  // settings while the typed text stays for correction.
  if (result != UI_CVI_OK) {
    InsertPositionShowWarning(info, keep, uiCvi_MessageOf(result));
    SetFocus(control);
    return result;
  }
  if (local_CviSetDMValue(info, positions)) uiSetUpDateMsgInfo(info, TRUE, info->changedIds, row);
  return result;
}

// Leaving the page or OK: 1 refuses.
int local_CviEditKillActive(MsgInfo* info, const UiControlTbl* row) {
  // Cancel discards the input, so it is neither checked nor stored.
  if (uiGetDialogButtonKind(info) == UI_BTN_CANCEL) return 0;
  if (CheckAndStore(info, row) != UI_CVI_OK) return 1;
  HWND control = GetDlgItem(info->dialog, row->controlId);
  // CheckAndStore accepts an empty text, which lets the focus move off an empty edit, but the page
  // cannot be left that way while the edit is enabled. A disabled edit may stay empty.
  if (IsWindowEnabled(control) && GetWindowTextLengthW(control) == 0) {
    InsertPositionShowWarning(info, uiEditGetKeepData(info->dialog, row->controlId), kMessageBadText);
    SetFocus(control);
    return 1;
  }
  return 0;
}

void SelectAndApplyState(MsgInfo* info, const UiControlTbl* row) {
  uiTabSetDspPos(info->dialog, row, 0);
  SHORT action = 0;
  uiCheckFuncConst(info->dialog, row, &action);
}

}  // namespace

const UiEditStr EditStrInsertPosition = {kAllowed1, kAllowed2, nullptr, nullptr, kMessageBadText, 0};
const UiEditInfo EditInfoInsertPosition = {UI_EDITF_TEXT | UI_EDITF_NO_BLANK_ONLY | UI_EDITF_LOOSE, UI_CVI_TEXT_LIMIT,
                                           &EditStrInsertPosition, nullptr, 0};
const UiEditTbl EditTblInsertPosition = {&EditInfoInsertPosition};

// Skips zeros at the front and stops at the next zero: 0,3,7,0,9 gives "3,7".
std::u16string uiCvi_PositionsText(const UiCviPositions& positions) {
  std::u16string text;
  size_t i = 0;
  while (i < positions.size() && positions[i] == 0) ++i;
  for (; i < positions.size() && positions[i] != 0; ++i) {
    if (!text.empty()) text += u',';
    for (char c : std::to_string(positions[i])) text += static_cast<char16_t>(c);
  }
  return text;
}

BOOL uiCvi_MakeDispPosStrByDmValue(LPWSTR out, int outChars, KVTDEVMODE* devmode, PrinterData* printerData,
                                   const DDMID* items, int count) {
  if (out == nullptr || outChars <= 0 || items == nullptr) return FALSE;
  // Set first so that the caller has an empty string when a later step fails.
  out[0] = u'\0';
  UiCviPositions positions{};
  if (!ReadPositions(devmode, printerData, items, count, &positions)) return FALSE;
  const std::u16string text = uiCvi_PositionsText(positions);
  // Equality is refused too, since the terminator needs a place: "3,7" takes a buffer of four
  // characters.
  if (text.size() >= static_cast<size_t>(outChars)) return FALSE;
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = u'\0';
  return TRUE;
}

// Splits at the commas and writes positions only once all parts have passed; on a refusal they
// stay all zero. "7,3" is stored as 3,7 for the sorted kind and as 7,3 for the ordered one.
int local_CheckDispString(const std::string& text, LONG kind, LONG minimum, LONG maximum, UiCviPositions* positions) {
  positions->fill(0);
  if (text.empty()) return UI_CVI_OK;
  std::vector<WORD> numbers;
  size_t start = 0;
  while (start <= text.size()) {
    // Without a further comma the part runs to the end of the text; start then lies beyond the
    // size and ends the loop.
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string part = text.substr(start, comma - start);
    start = comma + 1;
    // Empty parts do not count: "3,,7," is read as 3 and 7.
    if (part.empty()) continue;
    // Tested before the number is added, so exactly UI_CVI_POSITIONS numbers pass and the next one
    // is refused.
    if (numbers.size() == UI_CVI_POSITIONS) return UI_CVI_TOO_MANY;
    if (part.size() > kPartBytes) return UI_CVI_OUT_OF_RANGE;
    DWORD value = 0;
    if (!uiComAtoDW(part.c_str(), &value)) return UI_CVI_NOT_A_NUMBER;
    if (static_cast<LONG>(value) < minimum || static_cast<LONG>(value) > maximum) return UI_CVI_OUT_OF_RANGE;
    numbers.push_back(static_cast<WORD>(value));
  }
  // Reached with a text made only of commas, which names no page.
  if (numbers.empty()) return UI_CVI_BAD_TEXT;
  if (kind == UI_CVI_KIND_SORTED) {
    std::sort(numbers.begin(), numbers.end());
  } else {
    // Sorting a copy brings equal pages together for adjacent_find while numbers keeps the typed
    // order. Only the ordered kind is searched for duplicates.
    std::vector<WORD> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return UI_CVI_DUPLICATE;
  }
  // The places after the last number keep the 0 from the fill at the top, which ends the list for
  // uiCvi_PositionsText.
  std::copy(numbers.begin(), numbers.end(), positions->begin());
  return UI_CVI_OK;
}

LONG uiCvi_MessageOf(int result) {
  switch (result) {
    case UI_CVI_TOO_MANY: return kMessageTooMany;
    case UI_CVI_DUPLICATE: return kMessageDuplicate;
    case UI_CVI_OUT_OF_RANGE:
    case UI_CVI_BAD_TEXT: return kMessageBadText;
    // For 0 InsertPositionShowWarning returns at once and shows nothing.
    default: return 0;
  }
}

int uiDspCvi_InsertPositionEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                                const void*) {
  if (info == nullptr || row == nullptr) return 0;
  const UINT code = uiNotifyCode(message, lParam);
  switch (message) {
    case WM_INITDIALOG:
      // This limit counts characters; local_CviEditEnChange holds the text to the same number of
      // ANSI bytes.
      SendDlgItemMessageW(info->dialog, row->controlId, EM_LIMITTEXT, UI_CVI_TEXT_LIMIT, 0);  // local_InitCviEdit
      return 0;
    case UIMSG_REDISPLAY:
      // local_CviEditUpDate: the restored defaults reach the edit; typing in progress stays.
      if (GetFocus() == GetDlgItem(info->dialog, kInsertPositionDefaultsButton)) local_DisplayDmValue(info, row);
      SelectAndApplyState(info, row);
      return 0;
    case UIMSG_OKCHECK: return local_CviEditKillActive(info, row);
    case WM_COMMAND:
      if (LOWORD(wParam) != row->controlId) return 0;
      if (HIWORD(wParam) == EN_CHANGE) local_CviEditEnChange(info, row);
      // local_CviEditKillFocus; a user who moves on to Cancel is not held back by a warning.
      if (HIWORD(wParam) == EN_KILLFOCUS && uiEditGetKeepData(info->dialog, row->controlId) != nullptr &&
          !uiFocusOnCancel(info->dialog)) {
        CheckAndStore(info, row);
      }
      return 0;
    default: break;
  }
  if (code == static_cast<UINT>(PSN_SETACTIVE)) {
    // The order matters: on the first activation no keep record exists yet, so the EN_CHANGE
    // raised by setting the text is ignored, and the record is then made from the text the control
    // really shows.
    local_DisplayDmValue(info, row);
    local_MakeKeepData(info, row);
    SelectAndApplyState(info, row);
  } else if (code == static_cast<UINT>(PSN_KILLACTIVE)) {
    // The keep data goes with the page; a refusal keeps the page, and the edit keeps its checks.
    const int refused = local_CviEditKillActive(info, row);
    if (refused == 0) uiEditFreeCtlData(info, row);
    return refused;
  }
  return 0;
}
