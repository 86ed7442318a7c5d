/*
 * Lets the user pick a form file from a remembered list or by browsing. The chosen path lives in
 * item 0x726, while the combo carries the list: short names as text and full paths as item data. A
 * selection or a browsed file goes through TakeLine, which rebuilds the combo and writes the item.
 * The list is read from the registry when the dialog opens and written back by OK.
 */
#include "fax/forms/form_dialog.h"

#include "fax/button_file_fax.h"
#include "fax/forms/form_path_list.h"
#include "fax/helpers/fax_reg_list.h"
#include "fax/send_page/send_page_context.h"
#include "framework/button_child.h"
#include "framework/button_control.h"
#include "framework/list_param.h"
#include "framework/msg_info.h"
#include "framework/msg_info_access.h"
#include "framework/simple_controls.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/win/win32.h"

#include <vector>

namespace {

constexpr LONG kFolderEdit = 4201, kFormCombo = 4202;
constexpr DDMID kItemFormPath = 0x726;
// Characters with the ending NUL; the same size limits the paths read from the registry and the
// buffer of each line.
constexpr DWORD kFormPathBuffer = kFormPathChars + 1;
constexpr LONG kMsgBadForm = 5032;
constexpr LONG kMsgFormNotOpened = 5033;
constexpr LONG kFormDialogMsgListNotSaved = 5199;

DDMID FormChangeId[] = {kItemFormPath, 0};

HWND FormDialogCombo(const MsgInfo* info) { return GetDlgItem(info->dialog, kFormCombo); }

// The combo's lines as paths: a line's text is the form's short name, its item data the full path.
std::vector<std::u16string> FormDialogLines(const MsgInfo* info) {
  std::vector<std::u16string> paths;
  const auto count = static_cast<int>(SendMessageW(FormDialogCombo(info), CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const auto* path = reinterpret_cast<const WCHAR*>(SendMessageW(FormDialogCombo(info), CB_GETITEMDATA, i, 0));
    paths.emplace_back(path != nullptr && reinterpret_cast<LRESULT>(path) != CB_ERR ? path : u"");
  }
  return paths;
}

// The combo does not own its item data, so the buffers must be freed before CB_RESETCONTENT drops
// the only pointers to them. Afterwards the count is 0, so a second call, on PSN_RESET and then
// WM_DESTROY, frees nothing twice.
void FormDialogReleaseLines(const MsgInfo* info) {
  const auto count = static_cast<int>(SendMessageW(FormDialogCombo(info), CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const LRESULT data = SendMessageW(FormDialogCombo(info), CB_GETITEMDATA, i, 0);
    if (data != 0 && data != CB_ERR) GlobalFree(reinterpret_cast<HGLOBAL>(data));
  }
  SendMessageW(FormDialogCombo(info), CB_RESETCONTENT, 0, 0);
}

// Shows paths as the combo's lines (short names, each path in its own buffer), line 0 selected.
void ShowLines(const MsgInfo* info, const std::vector<std::u16string>& paths, bool select) {
  FormDialogReleaseLines(info);
  for (const std::u16string& path : paths) {
    std::u16string name;
    uiSplitFormPath(path, nullptr, &name);
    // The returned index is used for the item data instead of a running count, so each path stays
    // with its own name even if a line could not be added.
    const LRESULT line = SendMessageW(FormDialogCombo(info), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    auto* buffer = static_cast<LPWSTR>(GlobalAlloc(GPTR, kFormPathBuffer * sizeof(WCHAR)));
    // CB_ADDSTRING reports failure as a negative number. The buffer is freed here because no line
    // will carry it.
    if (line < 0 || buffer == nullptr) {
      if (buffer != nullptr) GlobalFree(buffer);
      continue;
    }
    lstrcpynW(buffer, path.c_str(), static_cast<int>(kFormPathBuffer));
    SendMessageW(FormDialogCombo(info), CB_SETITEMDATA, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer));
  }
  // Setting the selection by message sends no CBN_SELCHANGE, so this does not lead back into
  // uiFormNameConboBox.
  SendMessageW(FormDialogCombo(info), CB_SETCURSEL, select && !paths.empty() ? 0 : static_cast<WPARAM>(-1), 0);
  std::u16string folder;
  if (select && !paths.empty()) uiSplitFormPath(paths.front(), &folder, nullptr);
  SetDlgItemTextW(info->dialog, kFolderEdit, folder.c_str());
}

std::vector<std::u16string> StoredForms() { return uiFax_RegReadStrings(kFormKey, kFormStem, kFormPathBuffer); }

void TakeLine(MsgInfo* info, const std::u16string& path, const UiControlTbl* row) {
  std::vector<std::u16string> lines = FormDialogLines(info);
  uiFormTakePath(&lines, path);
  ShowLines(info, lines, true);
  uiFaxWriteText(info, kItemFormPath, path);
  uiFaxMarkChanged(info, FormChangeId, row);
}

int uiFormNameConboBox(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                       const void*) {
  if (info == nullptr) return 0;
  if (message == WM_INITDIALOG) {
    const std::u16string current = uiFaxReadText(info, kItemFormPath);
    // With no current form the list is still filled, but no line is selected and the folder stays
    // empty.
    ShowLines(info, uiFormOpeningLines(StoredForms(), current), !current.empty());
  } else if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELCHANGE) {
    const auto line = static_cast<int>(SendMessageW(FormDialogCombo(info), CB_GETCURSEL, 0, 0));
    const std::vector<std::u16string> lines = FormDialogLines(info);
    // The index is checked against the copied lines, which also covers CB_ERR, the answer when
    // nothing is selected.
    if (line >= 0 && static_cast<size_t>(line) < lines.size()) TakeLine(info, lines[line], row);
  } else if (uiNotifyCode(message, lParam) == static_cast<UINT>(PSN_RESET) || message == WM_DESTROY) {
    FormDialogReleaseLines(info);
  }
  return 0;
}

int uiFormRefButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                    const void* param) {
  if (info == nullptr || message != WM_COMMAND) return 0;
  // The choice is recognised by comparing the item before and after the common button handler. An
  // equal path means there is nothing new to take, and the combo is left as it was.
  const std::u16string remembered = uiFaxReadText(info, kItemFormPath);
  const int result = uiButton(info, message, wParam, lParam, row, param);
  const std::u16string chosen = uiFaxReadText(info, kItemFormPath);
  if (chosen == remembered) return result;
  if (uiIsErrForm(chosen)) {
    uiFaxMessage(info, kMsgBadForm, MB_OK | MB_ICONWARNING);
    // The item already holds the refused path, so the old one is written back; the combo was not
    // touched yet and still matches it.
    uiFaxWriteText(info, kItemFormPath, remembered);
    return 0;
  }
  TakeLine(info, chosen, row);
  return result;
}

int uiFormDefaultButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                        const void* param) {
  if (info == nullptr) return 0;
  // Clears the selection, the shown texts and the item, but not the combo's lines, so the
  // remembered forms can still be chosen.
  if (message == WM_COMMAND) {
    SetDlgItemTextW(info->dialog, kFolderEdit, u"");
    SendMessageW(FormDialogCombo(info), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SetWindowTextW(FormDialogCombo(info), u"");
    uiFaxWriteText(info, kItemFormPath, u"");
  }
  return uiButton(info, message, wParam, lParam, row, param);
}

int uiFormOKButton(MsgInfo* info, UINT message, WPARAM wParam, LPARAM lParam, const UiControlTbl* row,
                   const void* param) {
  if (info == nullptr) return 0;
  if (message != WM_COMMAND) return uiButton(info, message, wParam, lParam, row, param);
  const std::u16string path = uiFaxReadText(info, kItemFormPath);
  // Opened only to learn whether the form can be read, then closed at once. Sharing allows other
  // readers only, so a file another program holds open for writing is refused too.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    uiFaxMessage(info, kMsgFormNotOpened, MB_OK | MB_ICONWARNING);
    return 0;
  }
  CloseHandle(file);
  const std::vector<std::u16string> lines = FormDialogLines(info);
  // These pointers refer into lines, which must stay unchanged until the registry write is done.
  std::vector<LPCWSTR> texts;
  for (const std::u16string& line : lines) texts.push_back(line.c_str());
  // Saved before the common OK handler runs, while the combo still has its lines. A failed write
  // only warns; the choice itself is still accepted.
  if (!uiFax_RegWriteString(kFormKey, kFormStem, texts.data(), static_cast<int>(texts.size()))) {
    uiFaxMessage(info, kFormDialogMsgListNotSaved, MB_OK | MB_ICONWARNING);
  }
  return uiButton(info, message, wParam, lParam, row, param);
}

constexpr SHORT kFormDialogPasses = UI_PASS_ACTIVATION | UI_PASS_CHANGE;
constexpr UiDspInfo kFormDialogFormPath[] = {{kItemFormPath, kFormDialogPasses}};
const UiButtonParam kButtonRefSelectForm = {UI_BTN_OPENFILE, &BtnOpenFileTblSelectForm, 0};
const UiButtonParam kFrmDefaultButton = {UI_BTN_DEFAULT, nullptr, 0};
const UiButtonParam kFrmOKButton = {UI_BTN_OK, nullptr, 0};

// The folder edit has no handler: ShowLines and uiFormDefaultButton set its text directly.
const UiControlTbl kFormDialogRows[] = {
    {kFolderEdit, 0, nullptr, UI_CTL_CUSTOM, 0, nullptr, nullptr, 4204, UI_ID_NONE, nullptr},
    {kFormCombo, 1, kFormDialogFormPath, UI_CTL_COMBOBOX, 0, uiFormNameConboBox, nullptr, 4205, 9180, nullptr},
    {4209, 0, nullptr, UI_CTL_BUTTON, 0, uiFormRefButton, &kButtonRefSelectForm, UI_ID_NONE, 9181, nullptr},
    {1090, 0, nullptr, UI_CTL_BUTTON, 0, uiFormDefaultButton, &kFrmDefaultButton, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1092, 0, nullptr, UI_CTL_BUTTON, 0, uiFormOKButton, &kFrmOKButton, UI_ID_NONE, UI_ID_NONE, nullptr},
};

constexpr DWORD kFormDialogHelpContext = 38000;
// The numbers 4201, 4202 and 4209 are the folder, the combo and the browse button of the rows
// above; a pair of zeros ends the list.
constexpr UiHelpPair kUiHelpSelectForm[] = {{4201, 38001}, {4202, 38002}, {4209, 38003}, {0, 0}};

}  // namespace

const UiControlInfo uiCtlInfoSelectForm = {kFormDialogRows, static_cast<WORD>(std::size(kFormDialogRows)), 0, kFormDialogHelpContext,
                                           kUiHelpSelectForm, nullptr, 0};
