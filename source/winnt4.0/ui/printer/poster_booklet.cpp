/*
 * Runs one child dialog that serves both the poster and the booklet layout from a single row
 * table. The compose item 0x0141 decides what is seen: uiPosterBookletShowChange reads it at
 * activation and after it changes, and shows or hides the booklet controls to suit. The handlers
 * for the sheets text, the help text and the unit radios let the shared handler go first and then
 * correct the control on show messages, so that their change comes last. No layout is remembered
 * between calls; it is read from the item each time.
 */
#include "printer/poster_booklet.h"

#include "core/util/resource_service.h"
#include "framework/picture_row.h"
#include "framework/picture_tooltip_row.h"
#include "framework/control_common.h"
#include "framework/dispatch.h"
#include "framework/edit_info.h"
#include "framework/page_proc.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "framework/ui_device_queries.h"
#include "framework/ui_layout_queries.h"
#include "framework/ui_message.h"
#include "framework/unit_text.h"
#include "platform/res/resource.h"
#include "platform/user/dialog.h"
#include "platform/win/memory.h"
#include "printer/preview_items.h"
#include "printer/printer_list_params.h"
#include "printer/row_macros.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Both are read through uiCom_GetDmWordValue. A failed read counts as no layout for the first and
// as 0 sheets for the second.
constexpr DDMID kPosterBookletComposeType = 0x0141, kSheetsPerPart = 0x1426;
// Has a name of its own because it is the one control in the list that a poster shows too, under
// another title.
constexpr LONG kBookletGroup = 1519;
// The booklet controls: the group first, then what only a booklet shows.
constexpr std::array<LONG, 6> kBookletControls = {kBookletGroup, 1498, 1504, 1531, 1508, 1503};
// The two titles are plain strings for PosterBookletLoadText; the third is a message with two
// numbers to fill in, built by uiMakeMsg.
constexpr LONG kPosterTitle = 438, kBookletTitle = 439, kPartHelp = 1814;

// Hiding also disables, because the dialog manager still reacts to the keyboard mnemonic of a
// control that is hidden but enabled. Showing enables the control whatever its state was before.
// An ID without a window is skipped.
void Show(HWND dialog, LONG id, bool shown) {
  HWND control = GetDlgItem(dialog, id);
  if (control == nullptr) return;
  ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
  EnableWindow(control, shown ? TRUE : FALSE);
}

std::u16string PosterBookletLoadText(LONG id) {
  // Zeroed first, so a missing string gives an empty text. LoadStringW cuts a longer string to 255
  // characters and the terminator.
  WCHAR text[256] = {};
  LoadStringW(resource_get_hInstance(), static_cast<UINT>(id), text, 256);
  return text;
}

// The sheets-per-part text belongs to a booklet alone: its item's display state would show it
// again after the layout hid it, so it is hidden once more for any other layout.
int PartSheetsText(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param) {
  const int result = info != nullptr && info->common != nullptr ? info->common(info, message, wParam, lParam, row, param)
                                                                 : 0;
  // Other messages leave the visibility alone, so the layout is not read for them.
  if (info == nullptr || row == nullptr || !uiIsShowMessage(message, lParam)) return result;
  LONG compose = 0;
  // A failed read hides the text as well, in line with uiPosterBookletShowChange, which takes it
  // as no layout.
  if (!uiCom_GetDmWordValue(info, kPosterBookletComposeType, &compose) || uiPboLayoutOf(compose) != UiPboLayout::Booklet) {
    Show(info->dialog, row->controlId, false);
  }
  return result;
}

// Declared ahead because the row table names this handler, while its body searches that same table
// and so has to follow it.
int BookletUnitRadio(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param);

// --- Rows -----------------------------------------------------------------------------------------
constexpr UiDspInfo kDivision[] = {{0x0128, UI_PRN_PASS}};
constexpr UiDspInfo kCutLines[] = {{0x0505, UI_PRN_PASS}};
// Radios 1513 to 1515 set this item, and its change is what makes uiPosterBookletShowChange
// rearrange the dialog.
constexpr UiDspInfo kCompose[] = {{kPosterBookletComposeType, UI_PRN_PASS}};
constexpr UiDspInfo kDirection[] = {{0x0142, UI_PRN_PASS}};
constexpr UiDspInfo kSeparate[] = {{0x01BE, UI_PRN_PASS}};
// Four rows carry this item: the checkbox 1521 and the dummy rows 2980, 1777 and 1765. Row 1777
// depends on it, since its handler looks at the row's choices to learn whether the device can
// staple a booklet.
constexpr UiDspInfo kStapleBooklet[] = {{0x0530, UI_PRN_PASS}};
// Edit 1501, spin 1502 and text 1503 share this item, so the text changes along with the number.
constexpr UiDspInfo kSheets[] = {{0x0143, UI_PRN_PASS}};
constexpr UiDspInfo kPosterBookletBindingMargin[] = {{0x050B, UI_PRN_PASS}};
// Carried by the edit 1509, its spin 1510, the unit text 1533 and the limit text 1511, which
// therefore all follow one margin item.
constexpr UiDspInfo kMargin[] = {{0x0144, UI_PRN_PASS}};
constexpr UiDspInfo kCreep[] = {{0x050C, UI_PRN_PASS}};
constexpr UiDspInfo kUnit[] = {{0x901A, UI_PRN_PASS}};
constexpr UiDspInfo kPosterBookletOutputSide[] = {{0x01B5, UI_PRN_PASS}};
constexpr UiDspInfo kPosterBookletPageDirection[] = {{0x0126, UI_PRN_PASS}};
constexpr UiDspInfo kMixedSizes[] = {{0x0532, UI_PRN_PASS}};

constexpr LONG kComposeRadios[] = {1513, 1514, 1515};
constexpr LONG kDirectionRadios[] = {1496, 1497};
constexpr LONG kSeparateRadios[] = {1507, 1517, 1518};
constexpr LONG kUnitRadios[] = {1752, 1753};
// The count in front of each list is typed by hand and has to equal the list's length: 3, 2, 3 and
// 2 for these four tables.
const UiRadioTbl RadioTblPboPageComposeType = {3, kComposeRadios};
const UiRadioTbl RadioTblPboBookletDirection = {2, kDirectionRadios};
const UiRadioTbl RadioTblPboBookletSeparate = {3, kSeparateRadios};
const UiRadioTbl RadioTblPboMMorInch = {2, kUnitRadios};

const UiEditNum kPosterBookletWhole = {0, 0};
const UiEditNum kWholeInUnit = {0, 1};
const UiEditInfo kBookletNumber = {UI_EDITF_NUMBER | UI_EDITF_UNSIGNED, 2, nullptr, &kPosterBookletWhole, UI_EDIT_CHECK_ALL};
// Adds the length-unit flag to those of kBookletNumber, because the margin is a length and follows
// the unit radios, while the sheet number is a plain count.
const UiEditInfo kBookletMargin = {UI_EDITF_NUMBER | UI_EDITF_UNSIGNED | UI_EDITF_LENGTH_UNIT, 3, nullptr,
                                   &kWholeInUnit, UI_EDIT_CHECK_ALL};
const UiEditTbl EditTblPboBookletNumber = {&kBookletNumber};
const UiEditTbl EditTblPboBookletMargin = {&kBookletMargin};
// The margin spin has a table of its own; the sheets spin 1502 uses the common one.
const UiSpinTbl SpinTblMarginValue = {1};
const UiTextParam TextPboHelp = {UI_TEXT_CHOICE_NAME, 0};

// `table` is the name of the UiRadioTbl itself, since the macro takes its address. The buttons of
// a group differ only in their ID.
#define KVT_RADIO(id, items, table) \
  {id, KVT_ITEMS(items), UI_CTL_RADIO, 0, nullptr, &table, UI_ID_NONE, UI_ID_NONE, nullptr}
// A dummy row gives a control its item without any control type of its own; pass nullptr when no
// handler is needed.
#define KVT_CARRIER(id, items, handler) \
  {id, KVT_ITEMS(items), UI_CTL_DUMMY, 0, handler, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr}

// The picture rows take the picture handlers of the shared pages; the margin limit text 1511 takes
// the length-limit handler of the margin pages.
const UiControlTbl kPosterBookletRows[] = {
    // The page's pseudo row: it carries the preview's items and follows the layout kind (the window
    // keeps one display state per control ID, so the two -3 rows are one).
    {UI_ID_NONE, KVT_ITEMS(kPreviewItems), UI_CTL_CUSTOM, 0, uiPosterBookletShowChange, nullptr, UI_ID_NONE,
     UI_ID_NONE, nullptr},
    {1476, KVT_ITEMS(kDivision), UI_CTL_COMBOBOX, 0, nullptr, &Lbcb_PboDivision, 1475, 9126, nullptr},
    {1477, KVT_ITEMS(kCutLines), UI_CTL_CHECKBOX, 0, nullptr, nullptr, UI_ID_NONE, 9127, nullptr},
    KVT_RADIO(1513, kCompose, RadioTblPboPageComposeType),
    KVT_RADIO(1514, kCompose, RadioTblPboPageComposeType),
    KVT_RADIO(1515, kCompose, RadioTblPboPageComposeType),
    KVT_RADIO(1496, kDirection, RadioTblPboBookletDirection),
    KVT_RADIO(1497, kDirection, RadioTblPboBookletDirection),
    KVT_CARRIER(1520, kSeparate, nullptr),
    KVT_RADIO(1507, kSeparate, RadioTblPboBookletSeparate),
    KVT_RADIO(1517, kSeparate, RadioTblPboBookletSeparate),
    KVT_RADIO(1518, kSeparate, RadioTblPboBookletSeparate),
    KVT_CARRIER(2980, kStapleBooklet, nullptr),
    {1521, KVT_ITEMS(kStapleBooklet), UI_CTL_CHECKBOX, 0, nullptr, nullptr, UI_ID_NONE, 9128, nullptr},
    KVT_CARRIER(1777, kStapleBooklet, uiPosterBookletMakeHelpText),
    KVT_CARRIER(1765, kStapleBooklet, nullptr),
    {1501, KVT_ITEMS(kSheets), UI_CTL_EDIT, 0, nullptr, &EditTblPboBookletNumber, 1500, 9129, nullptr},
    {1502, KVT_ITEMS(kSheets), UI_CTL_SPIN, 0, nullptr, &SpinTbl_Common, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1503, KVT_ITEMS(kSheets), UI_CTL_STATICTEXT, 0, PartSheetsText, &TextPboHelp, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1505, KVT_ITEMS(kPosterBookletBindingMargin), UI_CTL_CHECKBOX, 0, nullptr, nullptr, UI_ID_NONE, 9130, nullptr},
    {1533, KVT_ITEMS(kMargin), UI_CTL_STATICTEXT, 0, uiMmInchUnitTxtCtr, &TxtConst_Com, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1506, KVT_ITEMS(kCreep), UI_CTL_CHECKBOX, 0, nullptr, nullptr, UI_ID_NONE, 9131, nullptr},
    {1511, KVT_ITEMS(kMargin), UI_CTL_STATICTEXT, 0, uiMMInchLimitTxtCtr, &TxtConst_Com, UI_ID_NONE, 9132, nullptr},
    {1509, KVT_ITEMS(kMargin), UI_CTL_EDIT, 0, nullptr, &EditTblPboBookletMargin, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1510, KVT_ITEMS(kMargin), UI_CTL_SPIN, 0, nullptr, &SpinTblMarginValue, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1534, 0, nullptr, UI_CTL_CUSTOM, 0, uiBitmap_withToolTip, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1531, 0, nullptr, UI_CTL_CUSTOM, 0, uiBitmap, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1508, 0, nullptr, UI_CTL_CUSTOM, 0, uiBitmap, nullptr, UI_ID_NONE, UI_ID_NONE, nullptr},
    KVT_CARRIER(1751, kUnit, nullptr),
    {1752, KVT_ITEMS(kUnit), UI_CTL_DUMMY, 0, BookletUnitRadio, &RadioTblPboMMorInch, UI_ID_NONE, 9207, nullptr},
    {1753, KVT_ITEMS(kUnit), UI_CTL_DUMMY, 0, BookletUnitRadio, &RadioTblPboMMorInch, UI_ID_NONE, 9208, nullptr},
    {2982, KVT_ITEMS(kPosterBookletOutputSide), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormal, 2981, 9133, nullptr},
    {2984, KVT_ITEMS(kPosterBookletPageDirection), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormal, 2983, 9134, nullptr},
    {2986, KVT_ITEMS(kMixedSizes), UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormal, 2985, 9135, nullptr},
    {3838, 0, nullptr, UI_CTL_STATICTEXT, 0, uiZoomCondition, &TxtConst_Com, UI_ID_NONE, UI_ID_NONE, nullptr},
};
#undef KVT_RADIO
#undef KVT_CARRIER
// Ended by the "none" ID, as only the pointer is handed on.
constexpr LONG uiDimOutPosterbooklet[] = {kBookletGroup, UI_ID_NONE};
constexpr UiHelpPair kPosterBookletNoHelp[] = {{0, 0}};

// Has to stay the ID of a row in kPosterBookletRows, because BookletUnitRadio uses the row found
// by its search directly.
constexpr LONG kMarginEdit = 1509;

// The unit radios choose the unit of the booklet margin, the dialog's only length: a model that
// describes no booklet margin has nothing to show in a unit, and the radios are dimmed.
int BookletUnitRadio(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                     const void* param) {
  // The shared radio handler goes first, so that what it does to the radio cannot undo the dimming
  // below.
  const int result = uiMmInchUnitRadioCtr(info, message, wParam, lParam, row, param);
  if (info == nullptr || row == nullptr || !uiIsShowMessage(message, lParam)) return result;
  // Searches by control ID instead of using a fixed index, so rows can be moved or inserted
  // freely.
  const auto margin = std::find_if(std::begin(kPosterBookletRows), std::end(kPosterBookletRows),
                                   [](const UiControlTbl& r) { return r.controlId == kMarginEdit; });
  // No selection record for the margin row means the device describes no margin. The radio is only
  // ever dimmed here and not enabled again, so a radio dimmed for another reason stays that way.
  if (uiGetNowSelInfo(info->dialog, margin) == nullptr) EnableWindow(GetDlgItem(info->dialog, row->controlId), FALSE);
  return result;
}

// Item 0x901B is the one the opening button 1352 carries on the paper page, and
// uiDlgBoxPosterBooklet names it too.
const UiButtonMakeDisp kOpenPosterBooklet = {&uiDlgBoxPosterBooklet, 1, 0x901B, 0};

}  // namespace

// The row count follows the table. The sixth field hands over the dim-out list, which holds only
// the booklet group.
const UiControlInfo uiCtlInfoPosterBooklet = {kPosterBookletRows, static_cast<WORD>(std::size(kPosterBookletRows)),
                                              0, 1730, kPosterBookletNoHelp, uiDimOutPosterbooklet, 0};
// The dialog number 16 stands twice, as template argument of the procedure and as third field;
// change both together.
const UiDialogBox uiDlgBoxPosterBooklet = {529, uiFrameworkPageProc<16, UI_WND_CHILDDLG>, 16, UI_ID_NONE, 0x901B, 0};
// Not in the unnamed namespace, because row 1352 of the paper page points to it.
const UiButtonParam ButtonPprPosterBooklet = {UI_BTN_DIALOG, &kOpenPosterBooklet, 0};

// Every value other than 1 and 2, such as 0 or a negative one, counts as no layout, so callers
// need no range check of their own.
UiPboLayout uiPboLayoutOf(LONG composeType) {
  if (composeType == 1) return UiPboLayout::Poster;
  if (composeType == 2) return UiPboLayout::Booklet;
  return UiPboLayout::None;
}

int uiPosterBookletShowChange(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl*, const void*) {
  if (info == nullptr) return 0;
  const bool activation = uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_SETACTIVE);
  // Activation sets the controls even when nothing has changed, since they must match the item
  // when the page appears. A redisplay matters only if the compose item is among the changed ones;
  // skipping the rest saves needless hiding and showing.
  if (!activation && !(message == UIMSG_REDISPLAY && uiSearchChangedId(info, kPosterBookletComposeType))) return 0;
  LONG compose = 0;
  // An unreadable item gives no layout, which hides all the controls in the list.
  const UiPboLayout layout = uiCom_GetDmWordValue(info, kPosterBookletComposeType, &compose) ? uiPboLayoutOf(compose)
                                                                                : UiPboLayout::None;
  for (LONG id : kBookletControls) {
    // Compose type 1 shows 1519 and hides the other five; type 2 shows all six; any other value
    // hides all six.
    const bool shown = layout == UiPboLayout::Booklet || (layout == UiPboLayout::Poster && id == kBookletGroup);
    Show(info->dialog, id, shown);
  }
  // Without a layout the group has just been hidden, so its title can stay as it was.
  if (layout != UiPboLayout::None) {
    SetDlgItemTextW(info->dialog, kBookletGroup, PosterBookletLoadText(layout == UiPboLayout::Poster ? kPosterTitle : kBookletTitle).c_str());
  }
  return 0;
}

int uiPosterBookletMakeHelpText(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                                const void* param) {
  // The row is a dummy row, so its standard handling is called by name and its result is returned
  // on every path.
  const int result = uiCtDmy(info, message, wParam, lParam, row, param);
  if (info == nullptr || row == nullptr || !uiIsShowMessage(message, lParam)) return result;
  // Without a booklet staple the model makes no booklet parts: the text stays empty and dimmed.
  if (uiHideWithoutChoices(info->dialog, row)) return result;
  LONG sheets = 0;
  // Sets the value to 0 again so that the text does not depend on what a failed read left in the
  // variable.
  if (!uiCom_GetDmWordValue(info, kSheetsPerPart, &sheets)) sheets = 0;
  // Keeps the low 16 bits, so the product below cannot overflow a LONG: at most 4 * 65535 =
  // 262140.
  const auto n = static_cast<WORD>(sheets);
  LPWSTR text = nullptr;
  // A folded sheet carries four booklet pages, so the message gets the sheets and four times their
  // number: 5 sheets give 5 and 20. If the message cannot be built, the control keeps its text.
  if (uiMakeMsg(nullptr, &text, 0, kPartHelp, static_cast<LONG>(n), 4 * static_cast<LONG>(n))) {
    SetDlgItemTextW(info->dialog, row->controlId, text);
    // The buffer belongs to this function once uiMakeMsg has succeeded. It can be freed at once
    // because setting a control's text makes a copy.
    GlobalFree(text);
  }
  return result;
}
