/*
 * Runs the two dialogs that create and edit a stamp. The stamp being worked on lives in the
 * dialog's devmode and printer data: the handlers read and write items there, and uiStampOK turns
 * them into a record and registers it at the end. For a new stamp, UiData also holds
 * stampKeptName, the last name the dialog itself gave, which lets uiStampString tell an automatic
 * name from a typed one. Handlers that change further items add them to the changed IDs, so that
 * the rows showing them are refreshed.
 */
#include "pages/stamp/stamp_editor.h"

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_helpers.h"
#include "core/stamps/stamp_store.h"
#include "framework/button_control.h"
#include "framework/control_common.h"
#include "framework/lparam_table.h"
#include "framework/msg_info_access.h"
#include "framework/page_proc.h"
#include "framework/page_tables.h"
#include "framework/redisplay.h"
#include "framework/simple_controls.h"
#include "framework/ui_message.h"
#include "pages/stamp/stamp_fonts.h"
#include "pages/stamp/stamp_record.h"
#include "platform/user/common_dialogs.h"
#include "platform/user/controls.h"
#include "platform/res/resource.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/win/memory.h"

#include <algorithm>
#include <string>

namespace {

constexpr LONG kNewDialog = 18, kEditDialog = 19;
constexpr LONG kStampEditorCaption = 265;
constexpr LONG kStampEditorNameEdit = 1369, kStampEditorDefaultsButton = 1406;
constexpr DDMID kStampEditorName = 0x0129, kStampEditorText = 0x012B, kStampEditorColorNumber = 0x012C, kStampEditorColor = 0x012D, kStampEditorFace = 0x0131,
                kStampEditorFreeColor = 0x073F;
// With this colour number the colour comes from the free colour item instead of the table behind
// cdmStampColorGet.
constexpr LONG kFreeColorChoice = 8;
constexpr int kStampEditorSampleControls[2] = {1435, 1436};
constexpr LONG kStampEditorPositionStatics[] = {1385, 1367, 1386, 1387, 1365};
constexpr COLORREF kStampEditorWhite = 0x00FFFFFF;

bool StampEditorIsClick(UINT message, WPARAM wParam) { return message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED; }

// A failed read gives 0, which a caller cannot tell from a stored 0; as a colour, 0 is black.
DWORD StampEditorReadNumber(MsgInfo* info, DDMID id) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  return ddm_GetValue(id, info->devmode, info->printerData, &type, &size, &value) == DdmOk ? static_cast<DWORD>(value)
                                                                                         : 0;
}

bool WriteColor(MsgInfo* info, DDMID id, COLORREF colour) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  // The read supplies the type and size that the write needs; the old value itself is not used. An
  // item that cannot be read is not written.
  if (ddm_GetValue(id, info->devmode, info->printerData, &type, &size, &value) != DdmOk) return false;
  return ddm_SetValue(id, info->devmode, info->printerData, type, size, &colour) == DdmOk;
}

// The IDs are added first, because the update notice is given the complete list of changed items.
void MarkChanged(MsgInfo* info, const UiControlTbl* row, std::initializer_list<DDMID> ids) {
  uiAddChangedId(info, ids.begin(), static_cast<LONG>(ids.size()));
  uiSetUpDateMsgInfo(info, TRUE, info->changedIds, row);
}

// uiStampInitData: the new stamp starts as the default stamp, whose name is kept so that the name
// can follow the text; an edited stamp whose face is not offered gets the font of its substitute.
void uiStampInitData(MsgInfo* info) {
  UiData* ui = uiGetUiData(info->dialog);
  if (ui == nullptr) return;
  // The dialog's title: string 423 for a new stamp, 424 for the edited one.
  WCHAR title[128] = {};
  if (LoadStringW(uiGetDlgHInst(nullptr), info->dialogNo == kNewDialog ? 423 : 424, title,
                  static_cast<int>(std::size(title))) > 0) {
    SetWindowTextW(info->dialog, title);
  }
  if (info->dialogNo == kNewDialog) {
    // The built-in entry must be loaded before the name is read below, since that name is the one
    // to be kept.
    uiStampEntryToDevmode(nullptr, info->dialog, UI_STAMP_ENTRY_BUILT_IN, info->ddd, info->devmode, info->printerData);
    const std::u16string name = uiStampReadText(kStampEditorName, info->devmode, info->printerData, kStampNameChars);
    // The buffer belongs to UiData and comes from GlobalAlloc, so an earlier one is released with
    // GlobalFree before it is replaced.
    if (ui->stampKeptName != nullptr) GlobalFree(ui->stampKeptName);
    // GPTR zeroes the memory, and the extra character stays zero as the terminator, because the
    // copy below writes none. If the allocation fails, the pointer is null and uiStampString
    // leaves the name alone.
    ui->stampKeptName = static_cast<LPWSTR>(GlobalAlloc(GPTR, (kStampNameChars + 1) * sizeof(WCHAR)));
    if (ui->stampKeptName != nullptr) name.copy(ui->stampKeptName, kStampNameChars);
    return;
  }
  if (!uiStampFaceListed(info, kStampEditorFace, FALSE)) {
    uiStampWriteFaceFont(info, kStampEditorFace, 1, FALSE);
    uiSetChangedID(info, nullptr);
  }
}

// The text of the stamp a new stamp starts as.
std::u16string DefaultStampText(MsgInfo* info) {
  const UiData* ui = uiGetUiData(info->dialog);
  StampInfo record{};
  if (ui == nullptr || qvStamp_GetStampInfo(ui->printer, nullptr, &record, TRUE, info->ddd) != kStampOk) return {};
  // Ends the text at its maximum length, so that building the string cannot run past the field.
  record.szText[kStampTextChars] = u'\0';
  return record.szText;
}

// The steps depend on each other: the record is filled from the dialog's data first and registered
// only if that worked. Nothing is stored when either step fails.
bool StampEditorRegister(MsgInfo* info) {
  const UiData* ui = uiGetUiData(info->dialog);
  StampInfo record{};
  return ui != nullptr &&
         uiStampGetInfoFromDevmode(info->dialog, info->ddd, info->devmode, info->printerData, &record) &&
         qvStamp_Registration(ui->printer, &record, info->ddd) == kStampOk;
}

// The name the dialog opened with (its cancel copy).
std::u16string OpeningName(MsgInfo* info) {
  // The cancel copy still holds the data from before the user's changes, while info->devmode
  // already contains what was typed.
  const UiLParamTbl* table = uiTabGetUiLParamTblPtr(info->dialog);
  if (table == nullptr) return {};
  return uiStampReadText(kStampEditorName, table->cancel.devmode, table->cancel.printerData, kStampNameChars);
}

// The 1 tells the caller that the OK check was refused; the focus goes to the name edit so that
// the user can correct the entry.
int RefuseAtName(MsgInfo* info) {
  SetFocus(GetDlgItem(info->dialog, kStampEditorNameEdit));
  return 1;
}

}  // namespace

INT_PTR CALLBACK uiDlgStampNew(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return uiFrameworkPageProc<kNewDialog, UI_WND_CHILDDLG>(dialog, message, wParam, lParam);
}

INT_PTR CALLBACK uiDlgStampEdit(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return uiFrameworkPageProc<kEditDialog, UI_WND_CHILDDLG>(dialog, message, wParam, lParam);
}

int uiStampDisplayInit(MsgInfo* info, UINT message, WPARAM, LPARAM lParam, const UiControlTbl*, const void*) {
  if (info == nullptr) return 0;
  // Comes before the sample fonts are updated, because it can change the face and font they are
  // drawn with.
  if (message == WM_INITDIALOG) uiStampInitData(info);
  uiStampSampleFontsFollow(info, message, lParam, kStampEditorSampleControls);
  return 0;
}

int uiStampString(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                  const void* param) {
  if (info == nullptr) return 0;
  if (message == UIMSG_REDISPLAY && !uiSearchChangedId(info, kStampEditorText)) return 0;
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  UiData* ui = uiGetUiData(info->dialog);
  const WORD code = HIWORD(wParam);
  // With the focus on the defaults button the text is being replaced by uiStampDefaultSet and not
  // typed, so the name must not follow it.
  if (message != WM_COMMAND || (code != EN_CHANGE && code != EN_KILLFOCUS) || ui == nullptr ||
      ui->stampKeptName == nullptr || GetFocus() == GetDlgItem(info->dialog, kStampEditorDefaultsButton)) {
    return result;
  }
  // Texts are stored as they are typed. While the name is the one the dialog gave the new stamp (or
  // the one the text gave it since), it follows the text; a name the user typed stays.
  const std::u16string name = uiStampReadText(kStampEditorName, info->devmode, info->printerData, kStampNameChars);
  const std::u16string text = uiStampReadText(kStampEditorText, info->devmode, info->printerData, kStampTextChars);
  // A name that differs from the kept one was typed by the user. A text equal to the default
  // stamp's text does not rename the stamp either.
  if (name != std::u16string_view(ui->stampKeptName) || text == DefaultStampText(info)) return result;
  const std::u16string followed = uiStampNameFromText(text);
  // An empty or unchanged result is not written. The kept name is updated only after the write
  // succeeded, so it stays equal to the stored name.
  if (followed.empty() || followed == name || !uiStampWriteText(kStampEditorName, info->devmode, info->printerData, followed)) {
    return result;
  }
  // The copy writes no terminator, so the old name is cleared first. Otherwise "Top" copied over
  // "Draft" would read "Topft" and would no longer match the stored name.
  std::fill(ui->stampKeptName, ui->stampKeptName + kStampNameChars + 1, u'\0');
  followed.copy(ui->stampKeptName, kStampNameChars);
  MarkChanged(info, row, {kStampEditorName});
  return result;
}

int uiStampFontName(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param) {
  if (info == nullptr) return 0;
  if (message == UIMSG_REDISPLAY && !uiSearchChangedId(info, kStampEditorFace)) return 0;
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  // The common handler has stored the new face by now, and the font written here is derived from
  // it.
  if (message == WM_COMMAND && info->updated) uiStampWriteFaceFont(info, kStampEditorFace, 1, TRUE);
  return result;
}

int uiStampSetColor(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param) {
  if (info == nullptr) return 0;
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  // The stored colour number is current only after the common handler has run, and the colour
  // needs to be derived again only if that handler changed something.
  if (message != WM_COMMAND || !info->updated) return result;
  const auto number = static_cast<LONG>(StampEditorReadNumber(info, kStampEditorColorNumber));
  COLORREF colour = 0;
  if (number == kFreeColorChoice) {
    colour = StampEditorReadNumber(info, kStampEditorFreeColor);
  } else if (!cdmStampColorGet(number, &colour, nullptr)) {
    return result;
  }
  // The colour number and the colour itself are separate items, so a new number has to be carried
  // over to the colour.
  if (WriteColor(info, kStampEditorColor, colour)) MarkChanged(info, row, {kStampEditorColor});
  return result;
}

int uiStampSetFreeColor(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  if (info == nullptr) return 0;
  if (!StampEditorIsClick(message, wParam)) return uiCallCommonHandler(info, message, wParam, lParam, row, param);
  const UiControlTbl* rows = nullptr;
  WORD count = 0;
  if (!uiGetControlTblPtrAndNum(info->dialog, info->dialogNo, &rows, &count)) return 0;
  // Pending input is taken (or refused) before the colour dialog shows.
  const int refused = uiAllControl(info, UIMSG_OKCHECK, 0, 0, rows, count, 0);
  // Changes made by that pass are displayed now and the flag is reset, so they are not mixed with
  // the colour change marked further down.
  if (info->updated) {
    info->updated = FALSE;
    uiUpdateDisplay(info, info->changedIds);
    uiSetChangedID(info, nullptr);
  }
  // A refusing row stops the action before the colour dialog opens.
  if (refused == 1) return 0;
  const COLORREF free = StampEditorReadNumber(info, kStampEditorFreeColor);
  // ChooseColorW expects an array of 16 custom colours. The first holds the current free colour
  // and the rest are white; the array is local, so custom colours the user defines are gone after
  // the call.
  COLORREF custom[16];
  custom[0] = free;
  std::fill(custom + 1, custom + 16, kStampEditorWhite);
  CHOOSECOLORW request{};
  request.lStructSize = sizeof request;
  request.hwndOwner = info->dialog;
  request.rgbResult = free;
  request.lpCustColors = custom;
  request.Flags = CC_FULLOPEN | CC_RGBINIT;
  // Zero means the user cancelled or the dialog failed, and the stored colours stay as they were.
  if (!ChooseColorW(&request)) return 0;
  // The chosen value goes to the free colour and to the colour in use. The rows are told about the
  // change only when both writes succeeded.
  if (WriteColor(info, kStampEditorFreeColor, request.rgbResult) && WriteColor(info, kStampEditorColor, request.rgbResult)) {
    MarkChanged(info, row, {kStampEditorColor, kStampEditorFreeColor});
  }
  return 0;
}

int uiDspStampPosButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  const int result = uiCallCommonHandler(info, message, wParam, lParam, row, param);
  HWND control = GetDlgItem(info->dialog, row->controlId);
  SHORT action = 0;
  // Tested after the common handler, which may have disabled the button. The position labels take
  // over the row's action only while the button is enabled.
  if (uiIsShowMessage(message, lParam) && control != nullptr && IsWindowEnabled(control) &&
      uiCheckFuncConst(info->dialog, row, &action)) {
    for (LONG id : kStampEditorPositionStatics) uiUpdateDisplayByConstAction(GetDlgItem(info->dialog, id), action);
  }
  return result;
}

int uiStampDefaultSet(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                      const void* param) {
  if (info == nullptr || row == nullptr) return 0;
  if (!StampEditorIsClick(message, wParam)) return uiCallCommonHandler(info, message, wParam, lParam, row, param);
  // Has to come before the items are replaced: uiStampString checks for the focus on this button
  // and then leaves the name alone.
  SetFocus(GetDlgItem(info->dialog, row->controlId));
  // Loading the entry may overwrite the name, so it is saved here and written back afterwards; the
  // button resets the other settings and keeps the name.
  const std::u16string name = uiStampReadText(kStampEditorName, info->devmode, info->printerData, kStampNameChars);
  // A new stamp has no entry of its own yet and passes null, as at its start, while an edited one
  // passes its name.
  uiStampEntryToDevmode(info->dialogNo == kNewDialog ? nullptr : name.c_str(), info->dialog, UI_STAMP_ENTRY_BUILT_IN,
                        info->ddd, info->devmode, info->printerData);
  uiStampWriteText(kStampEditorName, info->devmode, info->printerData, name);
  uiAddStampChangedId(info);
  uiSetUpDateMsgInfo(info, TRUE, info->changedIds, row);
  return 0;
}

int uiStampOK(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row, const void* param) {
  if (info == nullptr) return 0;
  if (message != UIMSG_OKCHECK) return uiCallCommonHandler(info, message, wParam, lParam, row, param);
  // The OK check is also sent by uiStampSetFreeColor, so the button kind is tested to keep the
  // registration to the OK button.
  if (uiGetDialogButtonKind(info) != UI_BTN_OK) return 0;
  const UiData* ui = uiGetUiData(info->dialog);
  const std::u16string name = uiStampReadText(kStampEditorName, info->devmode, info->printerData, kStampNameChars);
  switch (qvStamp_RegistrationCheck(ui != nullptr ? ui->printer : nullptr, name.c_str(), info->ddd)) {
    case kStampOk: break;
    case kStampNameInUse: {
      // An edited stamp that kept its name finds its own entry in use. That is no conflict, so it
      // is replaced without asking.
      if (info->dialogNo == kEditDialog && name == OpeningName(info)) break;
      LPWSTR text = nullptr;
      // The message contains the name and is built in allocated memory, which is released below as
      // soon as the answer is known. If it cannot be built, the user cannot be asked, and the OK
      // is refused.
      if (!uiMakeMsg(nullptr, &text, 0, 428, name.c_str())) return RefuseAtName(info);
      const int answer =
          uiMsgWindow(info->dialog, kStampEditorCaption, nullptr, MB_ICONWARNING | MB_OKCANCEL, UI_MSG_NO_STRING, text);
      GlobalFree(text);
      // Anything but OK counts as a no, so the existing stamp of that name is not overwritten.
      if (answer != IDOK) return RefuseAtName(info);
      break;
    }
    case kStampTooMany:
      uiMsgWindow(info->dialog, kStampEditorCaption, nullptr, MB_ICONWARNING | MB_OK, 427, nullptr);
      // No question is asked here, because confirming would not make room for another stamp.
      return RefuseAtName(info);
    default: return 0;
  }
  // Reached when the name is free, when it is the edited stamp's own, or after the user agreed to
  // replace the other entry.
  if (StampEditorRegister(info)) return 0;
  // A stamp that could not be stored keeps the dialog open instead of closing as if saved.
  uiMsgWindow(info->dialog, kStampEditorCaption, nullptr, MB_ICONWARNING | MB_OK, 432, nullptr);
  return RefuseAtName(info);
}
