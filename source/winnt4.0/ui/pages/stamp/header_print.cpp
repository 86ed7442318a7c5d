/*
 * Runs the header print dialog, in which a list of header items decides what the other controls
 * show. Picking a line in the list moves the check box and the position buttons to the entry of
 * the same index, after which the common handler displays and stores their values. While the
 * settings are locked, the row handlers disable their controls after that handler has run. The
 * list itself stays usable for browsing, and its lines are built by uiDspHdr_HeaderListCustomDisp.
 */
#include "pages/stamp/header_print.h"

#include "core/devmode/ddm_access.h"
#include "framework/control_common.h"
#include "framework/list_control.h"
#include "framework/msg_info_access.h"
#include "framework/page_proc.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "framework/ui_queries.h"
#include "pages/stamp/stamp_fonts.h"
#include "platform/user/controls.h"
#include "platform/res/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/propsheet.h"

#include <string>

namespace {

constexpr LONG kHeaderDialog = 25;
constexpr LONG kHeaderList = 1578;
// Header items and position items run in parallel from their first IDs, so an offset in one range
// is valid in the other. Changing one range alone would pair headers with the wrong positions.
constexpr DDMID kLockItem = 0x1412, kHeaderPrintFace = 0x0166, kFirstHeaderItem = 0x0510, kFirstPositionItem = 0x015F;
constexpr int kHeaderPrintSampleControls[2] = {1584, 1585};
constexpr LONG kHeaderPrintPositionStatics[] = {1609, 1612, 1610, 1611, 1613};
constexpr int kHeaderPrintTabStops[] = {70, 100};
constexpr int kEmptyListChars = 256;
constexpr UINT kEmptyListString = 391;

// Callers run this after the common handler, which may set the control's state itself and could
// otherwise undo the disabling.
void LockControl(MsgInfo* info, const UiControlTbl* row, UINT message, LPARAM lParam) {
  if (uiIsShowMessage(message, lParam)) {
    local_DimoutHeaderPrintSettingChange(info, GetDlgItem(info->dialog, row->controlId));
  }
}

// The shown entry follows the header item chosen in the list.
void FollowList(MsgInfo* info, const UiControlTbl* row, UINT message, LPARAM lParam) {
  if (uiIsShowMessage(message, lParam)) {
    uiTabChangedDspInfoTblPosByOtherCtlId(info->dialog, nullptr, row, kHeaderDialog, kHeaderList);
  }
}

// The name of the choice an item holds now, or empty.
std::u16string ChoiceName(MsgInfo* info, DDMID id) {
  // The held value is looked up among the item's choices. An item without choices, a failed read,
  // a value that matches no choice and a choice without a name give an empty string.
  const CdmSelectItemInfo* select = uiTabGetSelInfoTblPtr(info, id);
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (select == nullptr || ddm_GetValue(id, info->devmode, info->printerData, &type, &size, &value) != DdmOk) return {};
  const LONG choice = uiSelectSearchSelPos(select, &value, static_cast<WORD>(type));
  const LPCWSTR name = choice >= 0 ? cdmGetSelectItemName(select, choice) : nullptr;
  return name != nullptr ? std::u16string(name) : std::u16string();
}

// One line of the list, its three columns cut to what a list line can hold.
std::u16string HeaderLine(std::u16string_view title, std::u16string_view value, std::u16string_view position) {
  std::u16string line;
  line.append(title).append(u"\t").append(value).append(u"\t").append(position);
  if (line.size() > static_cast<size_t>(UI_LBCB_LINE_CHARS - 1)) line.resize(UI_LBCB_LINE_CHARS - 1);
  return line;
}

}  // namespace

INT_PTR CALLBACK uiDlgHeaderPrint(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return uiFrameworkPageProc<kHeaderDialog, UI_WND_CHILDDLG>(dialog, message, wParam, lParam);
}

int local_IsHeaderPrintSettingON(MsgInfo* info) {
  const UiData* ui = info != nullptr ? uiGetUiData(info->dialog) : nullptr;
  if (ui == nullptr || (ui->sheetMode & UI_SHEETMODE_DOCUMENT) == 0) return UI_HEADER_UNLOCKED;
  // An administrator outside an application's sheet is answered before the lock item is read, so
  // its value plays no part there.
  if ((ui->sheetMode & UI_SHEETMODE_APPLICATION) == 0 && uiCom_IsAdmin()) return UI_HEADER_UNDECIDED;
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(kLockItem, info->devmode, info->printerData, &type, &size, &value) != DdmOk) {
    return UI_HEADER_UNDECIDED;
  }
  // Just the value 1 locks; other stored values count as unlocked.
  return value == 1 ? UI_HEADER_LOCKED : UI_HEADER_UNLOCKED;
}

// Acts on UI_HEADER_LOCKED alone, so the undecided state leaves a control as it was. It disables
// and does not enable again, and a null control is accepted.
void local_DimoutHeaderPrintSettingChange(MsgInfo* info, HWND control) {
  if (control != nullptr && local_IsHeaderPrintSettingON(info) == UI_HEADER_LOCKED) {
    uiUpdateDisplayByConstAction(control, 1);
  }
}

int uiHdrDspInit(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl*, const void*) {
  if (info == nullptr) return 0;
  // local_uiHdrInitData: a face that begins no offered face name takes the font of its substitute.
  if (message == WM_INITDIALOG && !uiStampFaceListed(info, kHeaderPrintFace, TRUE)) {
    uiStampWriteFaceFont(info, kHeaderPrintFace, 2, FALSE);
    uiSetChangedID(info, nullptr);
  }
  uiStampSampleFontsFollow(info, message, lParam, kHeaderPrintSampleControls);
  return 0;
}

int uiDspHdr_PrintSettingList(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                              const void* param) {
  if (info == nullptr) return 0;
  // A double click on a locked list is dropped before the common handler sees it. Other messages
  // pass, so lines can still be selected to look at their settings.
  if (message == WM_COMMAND && HIWORD(wParam) == LBN_DBLCLK &&
      local_IsHeaderPrintSettingON(info) == UI_HEADER_LOCKED) {
    return 0;
  }
  return uiCallCommonHandler(info, message, wParam, lParam, row, param);
}

int uiDspHdr_PrintCheckShowChange(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                                  const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  // The shown entry has to be switched before the common handler runs, or the check box would
  // display and store the previously chosen header item.
  FollowList(info, row, message, lParam);
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  LockControl(info, row, message, lParam);
  return result;
}

int uiDspHdr_PosShowChange(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                           const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  // The positions stand in the list's order of header items: the line chosen there picks the
  // position item shown.
  if (uiIsShowMessage(message, lParam)) {
    const UiControlTbl* list = uiSameIdTbl(info->dialog, kHeaderDialog, kHeaderList);
    const LONG line = list != nullptr ? uiTabGetDspPos(info->dialog, list) : -1;
    // A missing list row gives -1, and an index beyond the row's entries is refused too; in both
    // cases the position row keeps its shown entry.
    if (line >= 0 && line < static_cast<LONG>(row->dspCount)) uiTabSetDspPos(info->dialog, row, line);
  }
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  SHORT action = 0;
  // The labels belong to no row handler of their own, so they take the constraint action of the
  // position row here, and then the lock on top of it.
  if (uiIsShowMessage(message, lParam) && info->permission && uiCheckFuncConst(info->dialog, row, &action)) {
    for (LONG id : kHeaderPrintPositionStatics) {
      HWND label = GetDlgItem(info->dialog, id);
      uiUpdateDisplayByConstAction(label, action);
      local_DimoutHeaderPrintSettingChange(info, label);
    }
  }
  LockControl(info, row, message, lParam);
  return result;
}

int uiDspHdr_DimoutSettingChange(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                                 const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  LockControl(info, row, message, lParam);
  return result;
}

int uiDspHdr_FontName(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  // Without this test a redisplay caused by another item would run the face list through the
  // common handler again.
  if (message == UIMSG_REDISPLAY && !uiSearchChangedId(info, kHeaderPrintFace)) return 0;
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  // Runs after the common handler, because the font is derived from the face that handler has just
  // stored. The updated flag limits it to commands that changed something.
  if (message == WM_COMMAND && info->updated) uiStampWriteFaceFont(info, kHeaderPrintFace, 2, TRUE);
  LockControl(info, row, message, lParam);
  return result;
}

// Builds the lines in entry order, leaving out items without choices and items under constraint
// action 1 or 6. A missing title or a failed insertion ends the fill with FALSE. If no line
// results, a single text line is added and no selection is set.
BOOL uiDspHdr_HeaderListCustomDisp(MsgInfo* info, const UiControlTbl* row, const UiLbCbParam* param, int index) {
  if (info == nullptr || row == nullptr || param == nullptr) return FALSE;
  HWND list = GetDlgItem(info->dialog, row->controlId);
  if (list == nullptr) return FALSE;
  uiLbCbSetTabStops(list, static_cast<int>(std::size(kHeaderPrintTabStops)), kHeaderPrintTabStops);
  const LONG shownEntry = uiTabGetDspPos(info->dialog, row);
  LONG shownLine = -1, lines = 0;
  for (LONG entry = 0; entry < static_cast<LONG>(row->dspCount); ++entry) {
    const DDMID id = row->dsp[entry].ddmId;
    // An item the model does not offer has no line.
    const CdmSelectItemInfo* select = uiGetPosSelInfo(info->dialog, row, entry);
    if (select == nullptr) continue;
    SHORT action = 0;
    uiTabGetFuncConstAction(info->dialog, id, &action, nullptr);
    if (action == 1 || action == 6) continue;
    const LPCWSTR title = uiGetPosFuncName(info->dialog, row, entry);
    if (title == nullptr) return FALSE;
    const LONG choice = uiTabGetDspSelItemPosByAppointTblPos(info->dialog, row, entry);
    const LPCWSTR value = choice >= 0 ? cdmGetSelectItemName(select, choice) : nullptr;
    DWORD type = 0, size = 0;
    // Starts at 0, so a read that leaves it untouched counts as switched off and the position
    // column stays empty.
    ULONG_PTR on = 0;
    ddm_GetValue(id, info->devmode, info->printerData, &type, &size, &on);
    // The position item is found by offset: header item 0x0512 is 2 past 0x0510, and 2 past 0x015F
    // gives 0x0161.
    const std::u16string position =
        on == 1 ? ChoiceName(info, static_cast<DDMID>(kFirstPositionItem + (id - kFirstHeaderItem))) : u"";
    const std::u16string line = HeaderLine(title, value != nullptr ? value : u"", position);
    const LRESULT placed =
        SendMessageW(list, uiLbCbCmd(UI_LBCB_ADDSTRING, index), 0, reinterpret_cast<LPARAM>(line.c_str()));
    if (placed == UI_LBCB_ERR || placed == UI_LBCB_ERRSPACE) return FALSE;
    if (entry == shownEntry) shownLine = static_cast<LONG>(placed);
    if (cdmGetSelMethod(select) != kSelectInput) uiLbCbInsertBitmap(info, row, param, index, entry, choice, placed);
    ++lines;
  }
  if (lines == 0) {
    // The buffer has one element more than kEmptyListChars and is zeroed, so a failed load still
    // gives a terminated, empty text.
    WCHAR text[kEmptyListChars + 1] = {};
    LoadStringW(uiGetDlgHInst(nullptr), kEmptyListString, text, kEmptyListChars + 1);
    SendMessageW(list, uiLbCbCmd(UI_LBCB_ADDSTRING, index), 0, reinterpret_cast<LPARAM>(text));
    return TRUE;
  }
  // If the shown entry was itself left out, shownLine is still -1 and the first line is selected
  // instead.
  SendMessageW(list, uiLbCbCmd(UI_LBCB_SETCURSEL, index), static_cast<WPARAM>(shownLine < 0 ? 0 : shownLine), 0);
  return TRUE;
}
