// The form-overlay controls of the stamp page: shown only for models that can store forms, the two
// form names checked strictly when their check box is on, and the register button that sends the
// document's form file to the device.
#include "core/devmode/ddm_access.h"
#include "docevent/form_reentry.h"
#include "framework/edit_control.h"
#include "framework/msg_info_access.h"
#include "framework/control_common.h"
#include "framework/page_tables.h"
#include "framework/simple_controls.h"
#include "framework/ui_message.h"
#include "framework/ui_queries.h"
#include "pages/stamp/stamp_page.h"
#include "pages/stamp/stamp_record.h"
#include "platform/user/controls.h"
#include "platform/res/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/win/memory.h"

#include <string>

namespace {

constexpr LONG kStampFormsCaption = 265;
constexpr DWORD kFormCapability = 0x200;
constexpr LONG kRegisterName = 1542;
constexpr DDMID kStampFormsRegister = 0x0150, kFolder = 0x0725, kRegisterNameItem = 0x0152, kUseForm = 0x0153,
                kUseName = 0x0154;
// The longest path these limits allow is 127 + 1 + 8 + 1 + 3 = 140 characters with both
// separators, well under the 259 left by MAX_PATH less its terminator. Raise one limit and this
// sum has to be checked again.
constexpr size_t kFolderChars = 127, kStampFormsNameChars = 8, kExtensionChars = 3, kStampFormsPathChars = MAX_PATH - 1;
constexpr UINT kExtensionString = 451;

// The controls whose items count as hidden on a model without forms.
struct FormItem {
  LONG controlId;
  DDMID id;
};
// Links a row's control to the item that has to be hidden with it. A control that is not listed
// here would lose its window and label on a model without forms, but its item would still count as
// shown.
constexpr FormItem kStampFormsFormItems[] = {
    {1537, kStampFormsRegister}, {1539, kFolder}, {kRegisterName, kRegisterNameItem}, {1544, kUseForm}, {1546, kUseName}};

bool StampFormsIsKillActive(UINT message, LPARAM lParam) {
  return message == WM_NOTIFY && lParam != 0 &&
         reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(PSN_KILLACTIVE);
}

// local_FormUnvisible: on a model without forms the control, its label and its item are hidden.
void local_FormUnvisible(MsgInfo* info, UINT message, LPARAM lParam, const UiControlTbl* row) {
  if (!uiIsShowMessage(message, lParam)) return;
  const UiData* ui = uiGetUiData(info->dialog);
  if (ui == nullptr || uiCom_CheckCapability(ui, kFormCapability)) return;
  uiUpdateDisplayByConstAction(GetDlgItem(info->dialog, row->controlId), 6);
  // A row may name its own control as its label; that window has been hidden by the line before,
  // so it is not handled twice.
  if (row->labelId != UI_ID_NONE && row->labelId != row->controlId) {
    uiUpdateDisplayByConstAction(GetDlgItem(info->dialog, row->labelId), 6);
  }
  for (const FormItem& item : kStampFormsFormItems) {
    if (item.controlId == row->controlId) uiTabSetFuncConstAction(info->dialog, item.id, 6);
  }
}

// Reads an item as a number and gives 0 when it cannot be read, so a check box whose item is
// unreadable counts as off and its name is not checked strictly.
DWORD ItemNumber(MsgInfo* info, DDMID id) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  return ddm_GetValue(id, info->devmode, info->printerData, &type, &size, &value) == DdmOk ? static_cast<DWORD>(value)
                                                                                         : 0;
}

// A form-name edit: strictly checked at deactivation while its form check box is on.
int FormNameEdit(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param,
                 DDMID checkItem) {
  UiData* ui = uiGetUiData(info->dialog);
  int result = 0;
  const auto* edit = static_cast<const UiEditTbl*>(param);
  // The strict check needs all of these: the page is being left, skipNullCheck is clear, the check
  // box item is 1 and the row has edit rules. In other cases the common handler alone decides.
  if (StampFormsIsKillActive(message, lParam) && ui != nullptr && !ui->skipNullCheck && ItemNumber(info, checkItem) == 1 &&
      edit != nullptr) {
    // A result of 2 from the strict check becomes 1, and the common handler is then not called, so
    // the refused text goes no further. With another result the common handler still runs and its
    // answer is the one returned.
    result = uiEditKillChange(info, row, edit->info, TRUE) == 2 ? 1 : 0;
    if (result == 0) result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  } else {
    result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  }
  local_FormUnvisible(info, message, lParam, row);
  return result;
}

}  // namespace

// Joins the parts into a path, adding a backslash only when the folder does not end in one:
// "C:\FORMS", "LOGO" and "FRM" give "C:\FORMS\LOGO.FRM". An empty folder gives "\LOGO.FRM". An
// empty result means refusal, for a missing name or a part over its limit; nothing is shortened to
// fit.
std::u16string uiStampFormPath(std::u16string_view folder, std::u16string_view name, std::u16string_view extension) {
  if (folder.size() > kFolderChars || name.empty() || name.size() > kStampFormsNameChars || extension.size() > kExtensionChars) {
    return {};
  }
  std::u16string path(folder);
  if (path.empty() || path.back() != u'\\') path += u'\\';
  path.append(name).append(u".").append(extension);
  return path.size() <= kStampFormsPathChars ? path : std::u16string();
}

int uiStpDsp_CommonFormUnvisible(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                                 const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  // The common handler runs first and the hiding last, so that on a model without forms the hiding
  // has the final word on how the control is shown.
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  local_FormUnvisible(info, message, lParam, row);
  return result;
}

int uiDspEditFormName(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  return FormNameEdit(info, message, wParam, lParam, row, param, kStampFormsRegister);
}

int uiDspEditUseFormName(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                         const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  const int result = FormNameEdit(info, message, wParam, lParam, row, param, kUseForm);
  // The flag is cleared once the page has tried to close, whatever the outcome, so it covers a
  // single attempt. FormNameEdit reads it for both names, so the handler of the register name has
  // to run before this one to see it set.
  if (StampFormsIsKillActive(message, lParam)) {
    if (UiData* ui = uiGetUiData(info->dialog); ui != nullptr) ui->skipNullCheck = FALSE;
  }
  return result;
}

int uiDspBtnFormReEnt(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  // Anything but a click on the button ends here; the sending below is done for BN_CLICKED alone.
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) {
    local_FormUnvisible(info, message, lParam, row);
    return result;
  }
  // The old cursor is kept and put back after the branches below. None of them returns early, and
  // a new one must not either, or the wait cursor would stay.
  HCURSOR cursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  // One character more than allowed is read, so that an over-long or unterminated value is refused
  // rather than cut into another path.
  const std::u16string name = uiStampReadText(kRegisterNameItem, info->devmode, info->printerData, kStampFormsNameChars + 1);
  const std::u16string folder = uiStampReadText(kFolder, info->devmode, info->printerData, kFolderChars + 1);
  WCHAR extension[kExtensionChars + 1] = {};
  // The buffer holds four characters with the terminator, so LoadStringW cuts the extension to
  // three and it cannot exceed the limit in uiStampFormPath. If the string cannot be loaded, the
  // extension stays empty.
  LoadStringW(uiGetDlgHInst(nullptr), kExtensionString, extension, static_cast<int>(std::size(extension)));
  HWND nameEdit = GetDlgItem(info->dialog, kRegisterName);
  if (name.empty()) {
    // The name's choice title and its length limits.
    LPWSTR text = nullptr;
    const LPCWSTR title = uiDoc_GetNowSelectItemNameByDdmID(info, kRegisterNameItem);
    // The text is allocated by uiMakeMsg and freed here after the box closes. If it cannot be
    // made, no box appears, but the focus still moves to the name.
    if (uiMakeMsg(nullptr, &text, 0, 447, title != nullptr ? title : u"", 1, static_cast<INT>(kStampFormsNameChars))) {
      uiMsgWindow(info->dialog, kStampFormsCaption, nullptr, MB_ICONWARNING | MB_OK, UI_MSG_NO_STRING, text);
      GlobalFree(text);
    }
    SetFocus(nameEdit);
  } else if (const std::u16string path = uiStampFormPath(folder, name, extension); path.empty()) {
    // A folder over its limit is refused with the folder's length message, never cut.
    LPWSTR text = nullptr;
    // A name of nine characters ends here as well, since uiStampFormPath refuses it just like a
    // long folder. The numbers passed are 1, 127, 127, 63 (127 / 2 in whole numbers) and 8.
    if (uiMakeMsg(nullptr, &text, 0, 448, 1, static_cast<INT>(kFolderChars), static_cast<INT>(kFolderChars),
                  static_cast<INT>(kFolderChars / 2), static_cast<INT>(kStampFormsNameChars))) {
      uiMsgWindow(info->dialog, kStampFormsCaption, nullptr, MB_ICONWARNING | MB_OK, UI_MSG_NO_STRING, text);
      GlobalFree(text);
    }
  } else {
    const UiData* ui = uiGetUiData(info->dialog);
    const int sent = FormReEntry_NT(info->ddd, reinterpret_cast<BYTE*>(info->devmode),
                                    reinterpret_cast<BYTE*>(info->printerData), path.c_str(),
                                    ui != nullptr ? ui->printerName : nullptr, ui != nullptr ? ui->portName : nullptr);
    if (sent == kFormReEntryNoFile) {
      uiMsgWindow(info->dialog, kStampFormsCaption, nullptr, MB_ICONWARNING | MB_OK, 458, nullptr);
      SetFocus(nameEdit);
    }
  }
  SetCursor(cursor);
  // UIMSG_REDISPLAY is passed in place of the click, so that the hiding step treats this as a
  // redisplay of the row.
  local_FormUnvisible(info, UIMSG_REDISPLAY, 0, row);
  return result;
}
