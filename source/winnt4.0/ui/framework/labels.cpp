#include "framework/labels.h"

#include "caption.h"
#include "core/constraint/const_engine.h"
#include "core/util/resource_service.h"
#include "framework/control_common.h"
#include "framework/page_tables.h"
#include "platform/user/dialog.h"
#include "platform/user/window.h"

namespace {

constexpr DDMID kLabelPseudoItemsStart = 0x9000;
constexpr DDMID kLastEvaluatedPseudoItem = 0x9028;
constexpr DDMID kNoShownItem = 0x9029;
// Suffixes of label captions: after a list's name, after a button's name.
constexpr int kListSuffix = 466;
constexpr int kButtonSuffix = 477;

int SuffixOf(const UiControlTbl& row, bool ddTitle) {
  if (row.type == UI_CTL_CHECKBOX) return kvt::preview::kNoString;
  if (ddTitle && row.type == UI_CTL_BUTTON) return kButtonSuffix;
  return kListSuffix;
}

// The action of a pseudo item from the constraint engine alone.
SHORT PseudoItemAction(const MsgInfo& info, DDMID id) {
  const UiData* data = uiGetUiData(info.dialog);
  ConstData* record = const_AllocConstData();
  SHORT action = kActionNone;
  if (record != nullptr && data != nullptr &&
      const_UpdateConstDataX(kPassNormal, const_cast<UiData*>(data), data->ddd, info.devmode, info.printerData, nullptr,
                             id, 0, nullptr, record, nullptr, FALSE) == kConstOk) {
    action = record->action;
  }
  if (record != nullptr) const_FreeConstData(record);
  return action;
}

// The label's new caption, or false when it keeps its text; the action found goes to *action.
bool Caption(MsgInfo& info, const UiControlTbl& row, BOOL onlyChanged, WCHAR (&text)[UI_LABEL_CHARS],
             SHORT* action, bool* known) {
  const DDMID shown = uiTab_GetNowFuncID(info.dialog, &row);
  if (shown == 0) return false;  // the control shows no item
  const HMODULE module = resource_get_hInstance();
  // An item with a list of choices takes its caption from that list; a pseudo item whose record
  // lists no choices (the buttons that open a dialog) is titled by its name as the third case does.
  const CdmSelectItemInfo* select = uiGetNowSelInfo(info.dialog, &row);
  const bool hasList = select != nullptr && (shown < kLabelPseudoItemsStart || cdmGetSelectItemNum(select) > 0);
  const bool hasAction = hasList && uiGetNowFuncConst(info.dialog, &row, action, nullptr);
  const bool evaluated = !hasAction && shown >= kLabelPseudoItemsStart && shown <= kLastEvaluatedPseudoItem;
  if (evaluated) *action = PseudoItemAction(info, shown);
  *known = hasAction || evaluated;
  if (onlyChanged && row.dspCount == 1 && !uiSearchChangedId(&info, shown)) return false;
  if (hasAction) {
    if (onlyChanged && *action == kActionHidden && row.accessKeyId == UI_ID_NONE) return false;
    // A typed item the device description does not name keeps the label's own text.
    const LPCWSTR title = cdmGetSelectFuncName(select);
    if (title == nullptr || *title == u'\0') return false;
    return kvt::preview::uiDspCom_MakeTitle(module, text, UI_LABEL_CHARS, title,
                                            row.accessKeyId, SuffixOf(row, false), nullptr) != FALSE;
  }
  // A control that shows nothing keeps its label's text: an item shown later whose name the device
  // description does not give would otherwise find it empty.
  if (shown == kNoShownItem) return false;
  if (evaluated && *action == kActionHidden) return false;
  return kvt::preview::uiDspCom_MakeDDDTitle(info.dialog, text, UI_LABEL_CHARS, shown, row.accessKeyId,
                                             SuffixOf(row, true), nullptr) != FALSE;
}

}  // namespace

void uiFuncNameSet(MsgInfo* info, const UiControlTbl* rows, WORD count, BOOL onlyChanged) {
  if (info == nullptr || rows == nullptr) return;
  for (WORD r = 0; r < count; ++r) {
    const UiControlTbl& row = rows[r];
    if (row.labelId == UI_ID_NONE) continue;
    HWND label = GetDlgItem(info->dialog, row.labelId);
    if (label == nullptr) continue;
    SHORT action = kActionNone;
    bool known = false;
    WCHAR text[UI_LABEL_CHARS] = {};
    if (Caption(*info, row, onlyChanged, text, &action, &known)) SetWindowTextW(label, text);
    // A push button that is its own label keeps the state its handler gave it (its item's
    // constraint state, or disabled when the window it opens cannot open).
    if (row.labelId == row.controlId && row.type == UI_CTL_BUTTON) continue;
    // Without a constraint state of its item a label follows its control, which its handler shows
    // or hides (a control that is its own label is left as the handler made it).
    if (!known) {
      HWND control = GetDlgItem(info->dialog, row.controlId);
      if (row.labelId != row.controlId && control != nullptr) {
        // The control's own state: while its dialog is still hidden (at set-up) no control is visible.
        const bool shown = (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
        ShowWindow(label, shown ? SW_SHOW : SW_HIDE);
        EnableWindow(label, IsWindowEnabled(control));
      }
      continue;
    }
    local_UpdateDisplyByConstAction(label, &row, info->permission, action);
    // With the right to change, a label is never clearer than its control: one its handler dimmed (a
    // dialog state that leaves an edit unusable) dims its label too. Without the right the label's
    // state above already follows the control or the rights.
    HWND control = GetDlgItem(info->dialog, row.controlId);
    if (info->permission && row.labelId != row.controlId && control != nullptr && !IsWindowEnabled(control)) {
      EnableWindow(label, FALSE);
    }
  }
}

void local_UpdateDisplyByConstAction(HWND label, const UiControlTbl* row, BOOL permission, SHORT action) {
  if (label == nullptr || row == nullptr) return;
  if (permission) {
    uiUpdateDisplayByConstAction(label, action);
    return;
  }
  const bool hidden = action == kActionHidden;
  if (row->subId == nullptr) {
    EnableWindow(label, FALSE);
    ShowWindow(label, hidden ? SW_HIDE : SW_SHOW);
    return;
  }
  const WORD word = *row->subId;
  if ((word & UI_SUBID_ADMIN) != 0 || (word & UI_SUBID_DSP_BY_CONTROL) == 0) return;
  // The label follows its control.
  const HWND control = GetDlgItem(GetParent(label), row->controlId);
  ShowWindow(label, hidden ? SW_HIDE : SW_SHOW);
  EnableWindow(label, control != nullptr && IsWindowEnabled(control));
}
