/*
 * Fills, redraws and reads list boxes and combo boxes for two kinds of row: a normal list, whose
 * lines are the choices of one setting, and a many-items list, whose lines are the row's settings
 * with title, value or both. uiComboBox and uiListBox pass messages to uiLbCbMessage, which sends
 * display work to uiLbCbDspApply and user input to StoreChoice and the change cycle. Display and
 * input share the row's shown entry and a per-window record of the choice behind a line.
 * Activation creates the icons before filling; kill-active, reset and apply release icons, record
 * and edit data, so typed text must be checked before that.
 */
#include "framework/list_control.h"

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_helpers.h"
#include "core/util/resource_service.h"
#include "framework/change_cycle.h"
#include "core/constraint/const_data.h"
#include "framework/control_common.h"
#include "framework/edit_control.h"
#include "framework/page_tables.h"
#include "framework/range_lines.h"
#include "framework/redisplay.h"
#include "framework/simple_controls.h"
#include "framework/ui_text.h"
#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/propsheet.h"
#include "platform/user/user_messages.h"
#include "platform/win/memory.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// An empty ID list, just the closing -1, for the picture calls that take bitmaps and icons as
// separate lists.
constexpr LONG kNoBitmaps[] = {-1};
constexpr UINT kStrNothingToList = 391;
constexpr UINT kStrFreeSetting = 5157;
constexpr int kFreeSettingChars = 16;
constexpr int kNothingChars = 256;
constexpr DDMID kStampColour = 300;
constexpr DDMID kStampOwnColour = 1855;
constexpr LONG kStampColourOwn = 8;
// Has the value of both LBN_DBLCLK and CBN_DBLCLK, so one test serves list boxes and combo boxes.
constexpr UINT kDoubleClick = 2;
constexpr UINT kDropDown = 7;

// The two constraint actions that keep a choice or an item out of the lists. A list box whose own
// item has one of them keeps its lines but shows no selection.
bool Disallowed(SHORT action) { return action == 1 || action == 6; }

// The choice each line of a normal list stands for, recorded when the list is filled, so that two
// allowed choices of the same name map back to their own values.
std::map<HWND, std::vector<LONG>>& LineChoices() {
  // Keyed by window handle and indexed by line; -1 marks a line that stands for no choice. Windows
  // can reuse a handle value, so ReleaseLines must erase the entry or a later control could
  // inherit these lines.
  static std::map<HWND, std::vector<LONG>> lines;
  return lines;
}

HWND ListControlControl(const MsgInfo* info, const UiControlTbl* row) { return GetDlgItem(info->dialog, row->controlId); }

// uiLbCbCmd turns a step into the list box or the combo box message, which lets the rest of the
// code serve both kinds. A step without a message for that kind reports UI_LBCB_ERR and sends
// nothing.
LRESULT ListControlSend(HWND control, int step, int index, WPARAM wParam = 0, LPARAM lParam = 0) {
  const UINT message = uiLbCbCmd(step, index);
  return message == 0 ? UI_LBCB_ERR : SendMessageW(control, message, wParam, lParam);
}

// A choice name up to its last carriage return (the rest explains it).
std::u16string uiLbCbCutStr(LPCWSTR name) {
  if (name == nullptr) return {};
  const std::u16string_view whole(name);
  // Searches from the end, so "A\rB\rC" becomes "A\rB". Lines are added with this cut name, and
  // lookups by text must cut the same way to match.
  const size_t cr = whole.rfind(u'\r');
  return std::u16string(cr == std::u16string_view::npos ? whole : whole.substr(0, cr));
}

std::u16string LineText(HWND control, int index, LONG line) {
  // The length is asked first because the text message has no buffer size and would write past a
  // short buffer. A negative answer, as for line -1, gives an empty text.
  const LRESULT length = ListControlSend(control, UI_LBCB_GETTEXTLEN, index, static_cast<WPARAM>(line));
  if (length < 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const LRESULT read = ListControlSend(control, UI_LBCB_GETTEXT, index, static_cast<WPARAM>(line),
                            reinterpret_cast<LPARAM>(text.data()));
  // Drops the terminator and keeps the smaller of the two lengths, since the length message may
  // report more than is copied.
  text.resize(read < 0 ? 0 : static_cast<size_t>(std::min(read, length)));
  return text;
}

// Gives -1 when nothing is selected, which callers must test before using it as a line.
LONG SelectedLine(HWND control, int index) { return static_cast<LONG>(ListControlSend(control, UI_LBCB_GETCURSEL, index)); }

std::u16string LoadText(UINT id, int chars) {
  std::u16string text(static_cast<size_t>(chars) + 1, u'\0');
  // The size passed counts the terminator, so chars = 16 loads at most 16 characters. A missing
  // string gives an empty text.
  const int length = LoadStringW(resource_get_hInstance(), id, text.data(), chars + 1);
  text.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return text;
}

// Two texts joined into one line of at most UI_LBCB_LINE_CHARS - 1 characters, cut at a character.
std::u16string JoinLine(const std::u16string& title, const std::u16string& value, bool tab) {
  // Starts zeroed because the first append needs an empty string to add to.
  WCHAR line[UI_LBCB_LINE_CHARS] = {};
  uiCom_StrCat_toMax(line, title.c_str(), UI_LBCB_LINE_CHARS);
  if (tab) uiCom_StrCat_toMax(line, u"\t", UI_LBCB_LINE_CHARS);
  uiCom_StrCat_toMax(line, value.c_str(), UI_LBCB_LINE_CHARS);
  return line;
}

// --- Filling ------------------------------------------------------------------------------------

BOOL uiLbCbNormalDisp(MsgInfo* info, const UiControlTbl* row, const UiLbCbParam* param, int index, SHORT action,
                      BOOL refill) {
  HWND control = ListControlControl(info, row);
  // Without select information there is nothing to list. A stored value that matches no choice is
  // an error too, except in an editable combo box, where a typed value need not be one of the
  // choices.
  const CdmSelectItemInfo* select = uiGetNowSelInfo(info->dialog, row);
  const DDMID id = uiTab_GetNowFuncID(info->dialog, row);
  const LONG selected = uiTabGetDspSelItemPosByShowPos(info->dialog, row);
  const bool editable = index == UI_LBCB_COMBOBOX && (param->flags & UI_LBCB_EDITABLE) != 0;
  if (select == nullptr || (selected < 0 && !editable)) return FALSE;
  std::vector<LONG>& lines = LineChoices()[control];
  if (refill) lines.clear();
  LONG selectedLine = -1;
  std::u16string selectedText;
  LONG line = 0;
  // The entries of a range or of a free input are its bounds, not choices: such an item lists none
  // and is typed (an editable combo box).
  const WORD method = cdmGetSelMethod(select);
  const LONG choices = method == kSelectRange || method == kSelectInput ? 0 : cdmGetSelectItemNum(select);
  for (LONG choice = 0; choice < choices; ++choice) {
    LPCWSTR name = cdmGetSelectItemName(select, choice);
    SHORT choiceAction = 0;
    if (name == nullptr || !uiTabGetItemConstAction(info->dialog, id, choice, &choiceAction, nullptr) ||
        Disallowed(choiceAction)) {
      continue;
    }
    const std::u16string shown = uiLbCbCutStr(name);
    if (refill) {
      const LRESULT added = ListControlSend(control, UI_LBCB_ADDSTRING, index, 0, reinterpret_cast<LPARAM>(shown.c_str()));
      if (added == UI_LBCB_ERR || added == UI_LBCB_ERRSPACE) return FALSE;
      // The control's answer is used as the line, not a running count, because a sorted box
      // chooses the position itself.
      line = static_cast<LONG>(added);
      if (lines.size() <= static_cast<size_t>(line)) lines.resize(static_cast<size_t>(line) + 1, -1);
      lines[static_cast<size_t>(line)] = choice;
      if (!Disallowed(action) && !uiLbCbInsertBitmap(info, row, param, index, uiTabGetDspPos(info->dialog, row),
                                                     choice, line)) {
        return FALSE;
      }
    }
    if (choice == selected) {
      // Without a refill no line numbers came from the control, so the line is left at -1 and
      // looked up in the record further down.
      selectedLine = refill ? line : -1;
      selectedText = shown;
    }
    ++line;
  }
  if (refill && editable && param->edit != nullptr) {
    // A typed range offers the usual sizes to pick; they stand for no choice of the item.
    const UiData* sheet = uiGetUiData(info->dialog);
    for (const std::u16string& size : uiLbCbRangeLines(select, *param->edit, id, sheet == nullptr ? 0 : sheet->displayUnit)) {
      const LRESULT added = ListControlSend(control, UI_LBCB_ADDSTRING, index, 0, reinterpret_cast<LPARAM>(size.c_str()));
      if (added == UI_LBCB_ERR || added == UI_LBCB_ERRSPACE) return FALSE;
      // Grows the record with -1 for the added size. uiLbCbDspApply relies on that mark to tell
      // these lines from real choices.
      if (lines.size() <= static_cast<size_t>(added)) lines.resize(static_cast<size_t>(added) + 1, -1);
    }
  }
  if (index == UI_LBCB_LISTBOX && Disallowed(action)) {
    // Index -1 clears the selection.
    ListControlSend(control, UI_LBCB_SETCURSEL, index, static_cast<WPARAM>(-1));
    return TRUE;
  }
  if (selectedLine < 0 && !selectedText.empty()) {
    // Without a refill the line is the one recorded for the selected choice.
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == selected) selectedLine = static_cast<LONG>(i);
    }
  }
  const bool sorted = (GetWindowLongPtrW(control, GWL_STYLE) & uiLbCbSortStyle(index)) != 0;
  // In a sorted box a later insertion moves earlier lines down, so selectedLine may be out of date
  // by now. The selection is therefore made by text.
  if (sorted && !selectedText.empty()) {
    ListControlSend(control, UI_LBCB_SELECTSTRING, index, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(selectedText.c_str()));
  } else {
    // A selectedLine still at -1, as for a typed value that is no choice, clears the selection.
    ListControlSend(control, UI_LBCB_SETCURSEL, index, static_cast<WPARAM>(selectedLine));
  }
  return TRUE;
}

// In-place refresh replaces the lines of items related to the shown one or changed just now.
bool InPlaceLine(MsgInfo* info, DDMID id, DDMID shown, const WORD* related, WORD count) {
  if (id == shown) return false;
  for (WORD i = 0; related != nullptr && i < count; ++i) {
    if (related[i] == id) return true;
  }
  // An item outside the related list still gets its line replaced if the change cycle recorded its
  // ID as changed.
  return uiSearchChangedId(info, id) != FALSE;
}

BOOL uiLbCbManyDisp(MsgInfo* info, const UiControlTbl* row, const UiLbCbParam* param, int index, bool inPlace) {
  HWND control = ListControlControl(info, row);
  const WORD* related = nullptr;
  WORD relatedCount = 0;
  const DDMID shown = inPlace ? uiTab_GetCnstRelationID(info->dialog, row, &related, &relatedCount) : 0;
  // A tab and its stop are needed just when title and value share the line; a single column is
  // written without a tab.
  const bool twoColumns = (param->columns & UI_LBCB_COLUMN_TITLE) != 0 && (param->columns & UI_LBCB_COLUMN_VALUE) != 0;
  if (twoColumns && index == UI_LBCB_LISTBOX) {
    const int stop = param->tabStop;
    uiLbCbSetTabStops(control, 1, &stop);
  }
  const LONG shownEntry = uiTabGetDspPos(info->dialog, row);
  LONG shownLine = -1;
  LONG line = 0;
  for (LONG entry = 0; entry < static_cast<LONG>(row->dspCount); ++entry) {
    const CdmSelectItemInfo* select = uiGetPosSelInfo(info->dialog, row, entry);
    // Items the device description does not describe (free text without a title) take no line.
    if (select == nullptr || cdmGetSelectFuncName(select) == nullptr) continue;
    const DDMID id = row->dsp[entry].ddmId;
    SHORT action = 0;
    if (!uiTabGetFuncConstAction(info->dialog, id, &action, nullptr)) return FALSE;
    // A disallowed item is left out without counting a line, so in-place numbering agrees with a
    // list filled by the same rule.
    if (Disallowed(action)) continue;
    UiDmData* data = uiGetPosDmData(info, row, entry);
    LPCWSTR title = uiGetPosFuncName(info->dialog, row, entry);
    const WORD method = cdmGetSelMethod(select);
    if (data == nullptr || title == nullptr || method == 0) return FALSE;
    if (entry == shownEntry) shownLine = line;
    if (inPlace && entry != shownEntry && !InPlaceLine(info, id, shown, related, relatedCount)) {
      // The line stays as it is but must be counted, or the following replacements would hit the
      // wrong lines.
      ++line;
      continue;
    }
    std::u16string value;
    if ((param->columns & UI_LBCB_COLUMN_VALUE) != 0) {
      // Under action 15 a fixed text from the resources stands in place of the stored choice's
      // name. uiLbCbToggle likewise refuses to step such an item.
      if (action == 15) {
        value = LoadText(kStrFreeSetting, kFreeSettingChars);
      } else if (method == kSelectInput && data->type == DdmTypeWStr) {
        // A free text input has no choice name to show, so the stored string itself is the value.
        value = reinterpret_cast<LPCWSTR>(data->value);
      } else {
        value = uiLbCbCutStr(cdmGetSelectItemName(select, uiTabGetDspSelItemPosByAppointTblPos(info->dialog, row, entry)));
      }
    }
    const std::u16string text =
        JoinLine((param->columns & UI_LBCB_COLUMN_TITLE) != 0 ? std::u16string(title) : std::u16string(), value,
                 twoColumns);
    LRESULT placed;
    if (inPlace) {
      // Delete and insert at the same index keep the line's place, since the insert message does
      // not sort as the add message does.
      ListControlSend(control, UI_LBCB_DELETESTRING, index, static_cast<WPARAM>(line));
      placed = ListControlSend(control, UI_LBCB_INSERTSTRING, index, static_cast<WPARAM>(line),
                    reinterpret_cast<LPARAM>(text.c_str()));
    } else {
      placed = ListControlSend(control, UI_LBCB_ADDSTRING, index, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    if (placed == UI_LBCB_ERR || placed == UI_LBCB_ERRSPACE) return FALSE;
    // A free input has no choice to take an icon or colour from.
    if (method != kSelectInput) {
      uiLbCbInsertBitmap(info, row, param, index, entry,
                         uiTabGetDspSelItemPosByAppointTblPos(info->dialog, row, entry), static_cast<LONG>(placed));
    }
    ++line;
  }
  if (line == 0) {
    // No item could be listed, so one explanatory line is added. It is left unselected and stands
    // for no entry.
    const std::u16string nothing = LoadText(kStrNothingToList, kNothingChars);
    ListControlSend(control, UI_LBCB_ADDSTRING, index, 0, reinterpret_cast<LPARAM>(nothing.c_str()));
    return TRUE;
  }
  // Setting the selection to -1 answers with the error value even when it works, so that answer
  // counts as a failure only if there was a line to select.
  return ListControlSend(control, UI_LBCB_SETCURSEL, index, static_cast<WPARAM>(shownLine)) != UI_LBCB_ERR || shownLine < 0;
}

bool Editable(const UiLbCbParam* param, int index) {
  return index == UI_LBCB_COMBOBOX && (param->flags & UI_LBCB_EDITABLE) != 0 && param->edit != nullptr;
}

// The typed text of an editable combo box checked strictly by its edit rules as free input: the
// method goes to the check, the sheet's select list stays as it is. 0 when the text was refused; 1
// when it was kept, and for any other list (nothing typed to check).
int uiLbCbKillFocus(MsgInfo* info, const UiControlTbl* row, const UiLbCbParam* param, int index) {
  // Method 0 means there is no usable select information, so there are no rules to check the text
  // against and it counts as kept.
  if (!Editable(param, index) || cdmGetSelMethod(uiGetNowSelInfo(info->dialog, row)) == 0) return 1;
  return uiEditKillChange(info, row, param->edit, TRUE, kSelectInput) == UI_SET_NOT_STORED ? 0 : 1;
}

// --- Input --------------------------------------------------------------------------------------

// Hands the choice's value (inverted for on/off lists when asked) to the change cycle; on a refusal
// the previous shown entry comes back and the stored value is reselected.
int StoreChoice(MsgInfo* info, const UiControlTbl* row, const UiLbCbParam* param, int index, LONG entry, LONG choice,
                bool invert, LONG previousEntry) {
  const CdmSelectItemInfo* select = uiGetPosSelInfo(info->dialog, row, entry);
  // Also catches the -1 that the name lookups and the position calls give when nothing matches, so
  // callers may pass their result on unchecked.
  if (select == nullptr || choice < 0 || choice >= cdmGetSelectItemNum(select)) return UI_SET_ERROR;
  const ULONG_PTR slot = cdmGetSelectItemDevData(select, choice);
  // A text setting's slot must be handed on at full pointer width; the LONG used for numbers would
  // cut it short on 64-bit.
  const bool text = select->valueType == DdmTypeWStr;
  const int result = text ? uiSetRowSlot(info, row, slot)
                          : uiSetRowValue(info, row, invert ? (slot == 0 ? 1 : 0) : static_cast<LONG>(slot));
  if (result == UI_SET_NOT_STORED) {
    // Callers move the shown entry before storing, so a refusal has to move it back before the
    // redraw reads it.
    if (param->kind == UI_LBCB_MANYITEMS) uiTabSetDspPos(info->dialog, row, previousEntry);
    uiLbCbDspApply(info, row, param, index, FALSE, FALSE);
  }
  return result;
}

int uiLbCbSelEndOK(MsgInfo* info, const UiControlTbl* row, const UiLbCbParam* param, int index) {
  HWND control = ListControlControl(info, row);
  const LONG line = SelectedLine(control, index);
  if (line < 0) return UI_SET_ERROR;
  const std::u16string text = LineText(control, index, line);
  if (Editable(param, index) && cdmGetSelMethod(uiGetNowSelInfo(info->dialog, row)) == kSelectRange) {
    // A size picked from a typed range's lines is taken as if it had been typed.
    SetWindowTextW(control, text.c_str());
    // The text has to be in the edit field first, because the check reads what the control holds.
    // A kept size is reported as unchanged since uiEditKillChange has already dealt with storing
    // it.
    return uiLbCbKillFocus(info, row, param, index) == 0 ? UI_SET_NOT_STORED : UI_SET_UNCHANGED;
  }
  // Read before the entry is moved below; StoreChoice needs it to undo a refused change.
  const LONG previous = uiTabGetDspPos(info->dialog, row);
  const bool onOff = (param->flags & UI_LBCB_ONOFF_ICON) != 0;
  if (param->kind == UI_LBCB_MANYITEMS) {
    // Many-items lines are not recorded in LineChoices, so the entry is found again by the title
    // at the start of the line.
    const LONG entry = uiLbCbDspNameToDevPos(info->dialog, row, param, text.c_str());
    if (entry < 0) return UI_SET_ERROR;
    uiTabSetDspPos(info->dialog, row, entry);
    // In a plain many-items list picking a line stores no value: it changes which item is shown,
    // and the change cycle is told so that other controls can follow.
    if (!onOff) {
      uiSetUpDateMsgInfo(info, TRUE, nullptr, row);
      return UI_SET_STORED;
    }
    // Passes the item's current choice with inversion on, so picking an on/off line flips it.
    return StoreChoice(info, row, param, index, entry, uiTabGetDspSelItemPosByAppointTblPos(info->dialog, row, entry),
                       true, previous);
  }
  return StoreChoice(info, row, param, index, previous, uiLbCbDspNameToSelItemPos(info, row, control, line, text.c_str()),
                     onOff, previous);
}

// A double click steps the line's item to its next allowed choice and wraps at the end.
int uiLbCbToggle(MsgInfo* info, const UiControlTbl* row, const UiLbCbParam* param, int index) {
  if ((param->flags & UI_LBCB_DBLCLK_NEXT) == 0) return UI_SET_UNCHANGED;
  HWND control = ListControlControl(info, row);
  const LONG line = SelectedLine(control, index);
  const LONG entry = param->kind == UI_LBCB_MANYITEMS
                         ? uiLbCbDspNameToDevPos(info->dialog, row, param, LineText(control, index, line).c_str())
                         : uiTabGetDspPos(info->dialog, row);
  const CdmSelectItemInfo* select = uiGetPosSelInfo(info->dialog, row, entry);
  if (entry < 0 || select == nullptr) return UI_SET_ERROR;
  const DDMID id = row->dsp[entry].ddmId;
  SHORT action = 0;
  uiTabGetFuncConstAction(info->dialog, id, &action, nullptr);
  // These items have no list of choices to step through, so the double click is accepted and does
  // nothing.
  if (action == 15 || cdmGetSelMethod(select) == kSelectInput) return UI_SET_UNCHANGED;
  const LONG count = cdmGetSelectItemNum(select);
  const LONG current = uiTabGetDspSelItemPosByAppointTblPos(info->dialog, row, entry);
  for (LONG step = 1; step <= count; ++step) {
    // With 3 choices and choice 2 current, step 1 gives (2 + 1) % 3 = 0; with no current choice
    // (-1) it gives 0 as well. The last step comes back to the current choice, so an item with a
    // single allowed choice stores that one again.
    const LONG choice = ((current < 0 ? -1 : current) + step) % count;
    SHORT choiceAction = 0;
    if (cdmGetSelectItemName(select, choice) == nullptr ||
        !uiTabGetItemConstAction(info->dialog, id, choice, &choiceAction, nullptr) || Disallowed(choiceAction)) {
      continue;
    }
    const LONG previous = uiTabGetDspPos(info->dialog, row);
    uiTabSetDspPos(info->dialog, row, entry);
    // No inversion here: the step has already picked the other value, and inverting would undo it.
    return StoreChoice(info, row, param, index, entry, choice, false, previous);
  }
  return UI_SET_ERROR;
}

// Answers WM_VKEYTOITEM, where -2 tells the list box that the key is fully handled and -1 asks for
// its default action. Keys handled here must end in -2, or the list box would move the selection a
// second time.
int uiLbCbVkeyToItem(MsgInfo* info, WPARAM wParam, const UiControlTbl* row, const UiLbCbParam* param, int index) {
  if (index != UI_LBCB_LISTBOX) return -2;
  const UINT key = LOWORD(wParam);
  // The virtual key codes from VK_SPACE to VK_DOWN are contiguous and hold the space, page, End,
  // Home and arrow keys, so one range test is enough.
  if (key < VK_SPACE || key > VK_DOWN) return -1;
  HWND control = ListControlControl(info, row);
  const auto count = static_cast<LONG>(SendMessageW(control, LB_GETCOUNT, 0, 0));
  const LONG current = SelectedLine(control, index);
  LONG target = current;
  switch (key) {
    case VK_HOME:
    // The page keys jump to the ends of the list, as Home and End do, and not by one screenful.
    case VK_PRIOR: target = 0; break;
    case VK_END:
    case VK_NEXT: target = count - 1; break;
    case VK_LEFT:
    case VK_UP: target = current - 1; break;
    case VK_RIGHT:
    case VK_DOWN: target = current + 1; break;
    default: break;
  }
  if (target < 0 || target >= count) return -2;
  const std::u16string text = LineText(control, index, target);
  const LONG previous = uiTabGetDspPos(info->dialog, row);
  const bool space = key == VK_SPACE;
  // Space keeps the line and flips an on/off value; the movement keys store the target's value as
  // it is.
  const bool invert = space && (param->flags & UI_LBCB_ONOFF_ICON) != 0;
  int result;
  if (param->kind == UI_LBCB_MANYITEMS) {
    const LONG entry = uiLbCbDspNameToDevPos(info->dialog, row, param, text.c_str());
    if (entry < 0) return -2;
    uiTabSetDspPos(info->dialog, row, entry);
    // A movement key in a many-items list changes just the shown item; space goes on to store a
    // value.
    if (!space) {
      uiSetUpDateMsgInfo(info, TRUE, nullptr, row);
      return -2;
    }
    result = StoreChoice(info, row, param, index, entry, uiTabGetDspSelItemPosByAppointTblPos(info->dialog, row, entry),
                         invert, previous);
  } else {
    result = StoreChoice(info, row, param, index, previous, uiLbCbDspNameToSelItemPos(info, row, control, target, text.c_str()),
                         invert, previous);
  }
  // The list box will not move its selection after -2, so it is moved here, and only after a
  // store. A refused change was already reselected by StoreChoice.
  if (result == UI_SET_STORED) ListControlSend(control, UI_LBCB_SETCURSEL, index, static_cast<WPARAM>(target));
  return -2;
}

int uiLbCbCommand(MsgInfo* info, WPARAM wParam, const UiControlTbl* row, const UiLbCbParam* param, int index) {
  const UINT code = HIWORD(wParam);
  int result = UI_SET_UNCHANGED;
  if (code == kDoubleClick) {
    result = uiLbCbToggle(info, row, param, index);
  } else if (code == uiLbCbCmd(UI_LBCB_NOTIFY_SELECT, index)) {
    result = uiLbCbSelEndOK(info, row, param, index);
  } else if (index == UI_LBCB_COMBOBOX && code == uiLbCbCmd(UI_LBCB_NOTIFY_CLOSEUP, index)) {
    // Redraws from the stored value, so a line that was highlighted but not accepted does not stay
    // selected when the list closes.
    uiLbCbDspApply(info, row, param, index, FALSE, FALSE);
  } else if (index == UI_LBCB_COMBOBOX && code == CBN_KILLFOCUS) {
    uiLbCbKillFocus(info, row, param, index);
  } else if (index == UI_LBCB_COMBOBOX && code == kDropDown) {
    const LONG entry = uiTabGetDspPos(info->dialog, row);
    const UiDmData* data = uiGetNowDmData(info->dialog, row);
    if (data != nullptr) {
      // Constraints are brought up to date before the refill, because they decide which choices
      // the opened list offers.
      uiConstraintsUpdate(info->dialog, info->devmode, info->printerData, row, data->ddmId, data->type,
                          uiGetNowSelInfo(info->dialog, row), entry, UI_CNST_PASS_ACTIVATE, nullptr);
    }
    uiLbCbDspApply(info, row, param, index, TRUE, FALSE);
    // The line selected by the refill goes through the same path as a pick by the user.
    result = uiLbCbSelEndOK(info, row, param, index);
  }
  return result == UI_SET_ERROR ? 1 : 0;
}

// Undoes what activation and filling set up for the row. The icon list must be the one given to
// uiCreatePicList.
void ReleaseLines(MsgInfo* info, const UiControlTbl* row) {
  LineChoices().erase(ListControlControl(info, row));
  uiLbCbForgetTabStops(ListControlControl(info, row));
  uiDestroyPicList(info, kNoBitmaps, UiLbCbIcons);
  uiEditFreeCtlData(info, row);
}

// Whether the model describes none of the row's items.
bool NoneDescribed(MsgInfo* info, const UiControlTbl* row) {
  for (DWORD d = 0; d < row->dspCount; ++d) {
    if (uiTabGetSelInfoTblPtr(info, row->dsp[d].ddmId) != nullptr) return false;
  }
  // A row without entries answers false, so it is not hidden as a setting the model lacks.
  return row->dspCount != 0;
}

}  // namespace

// Recomputes the constraints from the row's shown item and its current data, with the activation
// pass. A row without data is left alone and reported as FALSE.
BOOL uiLbCbConstUpDate(MsgInfo* info, const UiControlTbl* row) {
  const UiDmData* data = uiGetNowDmData(info->dialog, row);
  if (data == nullptr) return FALSE;
  return uiConstraintsUpdate(info->dialog, info->devmode, info->printerData, row, data->ddmId, data->type,
                             uiGetNowSelInfo(info->dialog, row), uiTabGetDspPos(info->dialog, row),
                             UI_CNST_PASS_ACTIVATE, nullptr);
}

// Closed by -1. Creation and release both use this list, so an icon that uiLbCbInsertBitmap may
// ask for belongs here.
const LONG UiLbCbIcons[] = {UI_ICON_CONFLICT, UI_ICON_WARNING, UI_ICON_OFF, UI_ICON_ON, -1};

// The common redraw: fills if asked or required, selects the stored value, sets the edit text and
// puts the scroll position back. It stores nothing itself, which makes it fit for undoing a
// refused input.
BOOL uiLbCbDspApply(MsgInfo* info, const UiControlTbl* row, const UiLbCbParam* param, int index, BOOL refill,
                    BOOL empty) {
  if (info == nullptr || row == nullptr || param == nullptr) return FALSE;
  HWND control = ListControlControl(info, row);
  if (param->kind == UI_LBCB_MANYITEMS && NoneDescribed(info, row)) {
    // A list of settings the model has none of: hidden with its label, as a single setting is.
    uiUpdateDisplayByConstAction(control, kActionHidden);
    if (row->labelId > 0) uiUpdateDisplayByConstAction(GetDlgItem(info->dialog, row->labelId), kActionHidden);
    return TRUE;
  }
  // Many-items lines contain values and constraint icons depend on other settings, so reselecting
  // alone would leave old content in the lines.
  if (param->kind == UI_LBCB_MANYITEMS || (param->flags & UI_LBCB_CONST_ICON) != 0) refill = TRUE;
  // Lines are replaced in place just during a redisplay, when the list already has its lines;
  // activation passes empty and rebuilds it.
  const bool inPlace = param->kind == UI_LBCB_MANYITEMS && (param->flags & UI_LBCB_REFRESH_IN_PLACE) != 0 &&
                       !empty && info->message == UIMSG_REDISPLAY;
  // Taken before the reset, which scrolls the list back to its first line.
  const auto top = index == UI_LBCB_LISTBOX ? static_cast<LONG>(SendMessageW(control, LB_GETTOPINDEX, 0, 0)) : 0;
  BOOL filled = TRUE;
  if (refill) {
    if (!inPlace) ListControlSend(control, UI_LBCB_RESETCONTENT, index);
    if ((param->flags & UI_LBCB_OWN_FILL) != 0) {
      const auto fill = reinterpret_cast<UiLbCbFillFunc>(const_cast<void*>(param->callback));
      filled = fill != nullptr && fill(info, row, param, index);
    } else if (param->kind == UI_LBCB_MANYITEMS) {
      filled = uiLbCbManyDisp(info, row, param, index, inPlace);
    }
  }
  // After a refill by the row's own callback nothing more is drawn here; without a refill the
  // selection is still set.
  if (param->kind == UI_LBCB_NORMAL && (!refill || (param->flags & UI_LBCB_OWN_FILL) == 0)) {
    if (uiGetNowSelInfo(info->dialog, row) == nullptr) {
      // With nothing to choose the control is hidden if the row's rules say so and otherwise
      // disabled. Both count as a successful display.
      if (!uiHideWithoutChoices(info->dialog, row)) EnableWindow(control, FALSE);
      return TRUE;
    }
    // Without permission the controls are dimmed by the page; the list is filled as enabled.
    SHORT action = 0;
    if (info->permission) uiCheckFuncConst(info->dialog, row, &action);
    filled = uiLbCbNormalDisp(info, row, param, index, action, refill);
  }
  if (Editable(param, index)) {
    // Comes after the fill because setting a combo box's selection also replaces the text in its
    // edit field.
    uiEditSetNowDataToControl(info, row, param->edit);
    // The line of the size shown, when the list offers it, is the one marked in the list.
    std::u16string shown(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, u'\0');
    shown.resize(static_cast<size_t>(GetWindowTextW(control, shown.data(), static_cast<int>(shown.size()))));
    const LRESULT line = SendMessageW(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(shown.c_str()));
    // A record of -1 marks one of the offered sizes; lines of real choices already had their
    // selection set by the fill.
    if (line >= 0 && static_cast<size_t>(line) < LineChoices()[control].size() && LineChoices()[control][static_cast<size_t>(line)] < 0) {
      SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(line), 0);
    }
  }
  if (index == UI_LBCB_LISTBOX) {
    const auto height = static_cast<LONG>(SendMessageW(control, LB_GETITEMHEIGHT, 0, 0));
    RECT area{};
    GetClientRect(control, &area);
    const LONG visible = height > 0 ? (area.bottom - area.top) / height : 0;
    const LONG selected = SelectedLine(control, index);
    SendMessageW(control, LB_SETTOPINDEX,
                 static_cast<WPARAM>(selected >= top + visible && visible > 0 ? selected - visible + 2 : top), 0);
  }
  return filled;
}

// Finds the colour of a choice's swatch. For most items the choice's value is the colour itself;
// for kStampColour it is a number that has to be translated first.
BOOL local_GetIconColor(MsgInfo* info, const UiControlTbl* row, LONG entry, LONG choice, COLORREF* colour) {
  if (info == nullptr || row == nullptr || colour == nullptr) return FALSE;
  const CdmSelectItemInfo* select = uiGetPosSelInfo(info->dialog, row, entry);
  const CdmSelectItemData* data = cdmGetSelectItemData(select, choice);
  if (data == nullptr) return FALSE;
  if (select->id != kStampColour) {
    *colour = static_cast<COLORREF>(data->value);
    return TRUE;
  }
  const auto number = static_cast<LONG>(data->value);
  // This number means a colour held in a setting of its own, so it is read from the devmode and
  // can change while the list of choices stays the same.
  if (number == kStampColourOwn) {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    if (ddm_GetValue(kStampOwnColour, info->devmode, info->printerData, &type, &size, &value) != DdmOk) return FALSE;
    *colour = static_cast<COLORREF>(value);
    return TRUE;
  }
  LONG index = -1;
  // The call also reports an index, which is not needed here.
  return cdmStampColorGet(number, colour, &index);
}

// Puts a line's picture into its item data, as an icon or a colour. The number alone does not tell
// which, so drawing must go by the same flags. Constraint icons take precedence over on/off icons,
// and those over swatches.
BOOL uiLbCbInsertBitmap(MsgInfo* info, const UiControlTbl* row, const UiLbCbParam* param, int index, LONG entry,
                        LONG choice, LONG line) {
  if (info == nullptr || row == nullptr || param == nullptr) return FALSE;
  ULONG_PTR data = 0;
  bool found = false;
  if ((param->flags & UI_LBCB_CONST_ICON) != 0) {
    SHORT action = 0;
    // An entry outside the row becomes ID 0 and does not read past the table.
    const DDMID id = entry >= 0 && static_cast<DWORD>(entry) < row->dspCount ? row->dsp[entry].ddmId : 0;
    if (uiTabGetItemConstAction(info->dialog, id, choice, &action, nullptr)) {
      // Actions 2 and 10 to 13 show the conflict icon, 3 and 5 the warning icon, and the rest no
      // icon.
      const LONG icon = action == 2 || (action >= 10 && action <= 13) ? UI_ICON_CONFLICT
                        : action == 3 || action == 5                  ? UI_ICON_WARNING
                                                                      : 0;
      data = icon == 0 ? 0 : reinterpret_cast<ULONG_PTR>(uiGetCommonIcon(info, icon));
      found = data != 0;
    }
  } else if ((param->flags & UI_LBCB_ONOFF_ICON) != 0) {
    const CdmSelectItemData* item = cdmGetSelectItemData(uiGetPosSelInfo(info->dialog, row, entry), choice);
    if (item != nullptr) {
      data = reinterpret_cast<ULONG_PTR>(uiGetCommonIcon(info, item->value == 0 ? UI_ICON_OFF : UI_ICON_ON));
      found = data != 0;
    }
  } else if ((param->flags & UI_LBCB_SWATCH) != 0) {
    COLORREF colour = 0;
    found = local_GetIconColor(info, row, entry, choice, &colour);
    data = found ? colour : 0;
  }
  // A line without an icon keeps its item data and is no error. A swatch line is written even when
  // no colour was found, with 0.
  if (!found && (param->flags & UI_LBCB_SWATCH) == 0) return TRUE;
  return ListControlSend(ListControlControl(info, row), UI_LBCB_SETITEMDATA, index, static_cast<WPARAM>(line), static_cast<LPARAM>(data)) !=
         UI_LBCB_ERR;
}

BOOL uiLbCbDrawItem(MsgInfo* info, const DRAWITEMSTRUCT* draw, const UiControlTbl* row, const UiLbCbParam* param,
                    int index, UiLbCbTextFunc textFunc) {
  if (info == nullptr || draw == nullptr || row == nullptr || param == nullptr) return FALSE;
  // Filled by position, so the values must stay in the order of LcbxLine's fields.
  LcbxLine line{param->flags, index, nullptr, 0, resource_get_hInstance(), param->selector,
                uiGetNowSelInfo(info->dialog, row), info->devmode, info->printerData, param->tabStop};
  return uiLbCbReadAndDrawLine(*draw, line, info, row, textFunc);
}

LONG uiLbCbDspNameToSelItemPos(MsgInfo* info, const UiControlTbl* row, HWND control, LONG line, LPCWSTR text) {
  const CdmSelectItemInfo* select = uiGetNowSelInfo(info->dialog, row);
  if (select == nullptr || text == nullptr) return -1;
  const auto recorded = LineChoices().find(control);
  if (recorded != LineChoices().end() && line >= 0 && static_cast<size_t>(line) < recorded->second.size()) {
    const LONG choice = recorded->second[static_cast<size_t>(line)];
    // The record is believed only if its choice still has the line's text, since a sorted insert
    // may have moved the lines after they were recorded.
    if (choice >= 0 && uiLbCbCutStr(cdmGetSelectItemName(select, choice)) == text) return choice;
  }
  for (LONG choice = 0; choice < cdmGetSelectItemNum(select); ++choice) {
    if (uiLbCbCutStr(cdmGetSelectItemName(select, choice)) == text) return choice;
  }
  return -1;
}

LONG uiLbCbDspNameToDevPos(HWND dialog, const UiControlTbl* row, const UiLbCbParam* param, LPCWSTR text) {
  if (row == nullptr || param == nullptr || text == nullptr) return -1;
  std::u16string_view title(text);
  // Cuts at the tab, so "Title\tValue" is compared as "Title". Without a tab the whole text is
  // kept.
  if ((param->columns & UI_LBCB_COLUMN_VALUE) != 0) title = title.substr(0, title.find(u'\t'));
  for (LONG entry = 0; entry < static_cast<LONG>(row->dspCount); ++entry) {
    LPCWSTR name = uiGetPosFuncName(dialog, row, entry);
    // The first match wins, so two entries of a row with the same title could not be told apart.
    if (name != nullptr && title == name) return entry;
  }
  return -1;
}

int uiLbCbMessage(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const UiLbCbParam* param, int index) {
  if (info == nullptr || info->dialog == nullptr || row == nullptr || param == nullptr) return 0;
  switch (message) {
    case WM_DRAWITEM:
      if ((param->flags & UI_LBCB_OWN_DRAW) != 0) {
        // The callback field holds a text function here but a fill function under
        // UI_LBCB_OWN_FILL. A parameter block must not set both flags, as one pointer cannot have
        // both signatures.
        const auto draw = reinterpret_cast<UiLbCbTextFunc>(const_cast<void*>(param->callback));
        return uiLbCbDrawItem(info, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), row, param, index, draw);
      }
      return uiLbCbDrawItem(info, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), row, param, index, nullptr);
    case WM_VKEYTOITEM: return uiLbCbVkeyToItem(info, wParam, row, param, index);
    case WM_COMMAND: uiLbCbCommand(info, wParam, row, param, index); return 0;
    case UIMSG_REDISPLAY: {
      if (info->changedRow == nullptr) return 0;
      if (param->kind == UI_LBCB_NORMAL && index == UI_LBCB_LISTBOX) uiLbCbConstUpDate(info, row);
      // The list the user has just changed asks for no refill, and neither does a list box marked
      // to keep its lines. uiLbCbDspApply may still force one.
      const bool itself = info->changedRow->controlId == row->controlId;
      const bool keep = index == UI_LBCB_LISTBOX && (param->flags & UI_LBCB_NO_REFILL) != 0;
      return uiLbCbDspApply(info, row, param, index, !itself && !keep, FALSE) ? 1 : 0;
    }
    case UIMSG_CANCEL: return uiLbCbDspApply(info, row, param, index, FALSE, FALSE);
    // The answer is turned round: 1 reports a refused text and 0 lets the check pass.
    case UIMSG_OKCHECK: return uiLbCbKillFocus(info, row, param, index) == 0 ? 1 : 0;
    default: break;
  }
  const UINT code = uiNotifyCode(message, lParam);
  if (code == static_cast<UINT>(PSN_SETACTIVE)) {
    // Icons must exist before the fill below, which attaches them to the lines.
    uiCreatePicList(info, kNoBitmaps, UiLbCbIcons);
    if (param->kind == UI_LBCB_NORMAL && index == UI_LBCB_LISTBOX) uiLbCbConstUpDate(info, row);
    // On the re-activation after a refused kill-active the redraw is skipped, because it would
    // replace the rejected text that the user still has to correct.
    if (wParam != static_cast<WPARAM>(PSN_KILLACTIVE)) uiLbCbDspApply(info, row, param, index, TRUE, TRUE);
    if (Editable(param, index)) uiEditSetActive(info, row, param->edit);
  } else if (code == static_cast<UINT>(PSN_KILLACTIVE)) {
    // Checked before ReleaseLines, which frees the edit data. The release happens even on a
    // refusal; the activation that follows sets the icons and edit state up again.
    const bool refused = uiLbCbKillFocus(info, row, param, index) == 0;
    ReleaseLines(info, row);
    return refused ? 1 : 0;
  } else if (code == static_cast<UINT>(PSN_RESET) || code == static_cast<UINT>(PSN_APPLY)) {
    ReleaseLines(info, row);  // a reset validates nothing
  }
  return 0;
}

// Entry point for combo box rows; param must point to a UiLbCbParam, as the cast is unchecked.
int uiComboBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param) {
  return uiLbCbMessage(info, message, wParam, lParam, row, static_cast<const UiLbCbParam*>(param), UI_LBCB_COMBOBOX);
}

int uiListBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param) {
  return uiLbCbMessage(info, message, wParam, lParam, row, static_cast<const UiLbCbParam*>(param), UI_LBCB_LISTBOX);
}

INT_PTR uiMsg_MeasureItem(HWND, UINT message, WPARAM, LPARAM lParam, LONG, DspPrpInfo*) {
  auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
  if (message != WM_MEASUREITEM || measure == nullptr) return FALSE;
  // The height is found from the control ID alone, because for fixed-height owner-drawn lists
  // Windows sends this message before WM_INITDIALOG, when the dialog has no page data yet.
  measure->itemHeight = uiLcbx_SetHeight(static_cast<LONG>(measure->CtlID));
  return TRUE;
}
