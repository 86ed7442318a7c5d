/*
 * Runs the font dialog from a table of control rows and a dialog procedure built on the shared
 * message dispatcher. uiDlgFont looks up the standard handler for a message and offers
 * uiFntInitDialog as the replacement for WM_INITDIALOG. That function runs the standard opening
 * itself and then writes the note, which uiFnt_BuildNote joins from three string resources within
 * a fixed size.
 */
#include "pages/detail/font_dialog.h"

#include "core/util/resource_service.h"
#include "framework/list_param.h"
#include "framework/simple_controls.h"
#include "framework/typed_text.h"
#include "platform/res/resource.h"
#include "framework/edit_info.h"

#include <algorithm>
#include <iterator>

namespace font_dialog {
namespace {

constexpr LONG kFontDialogNo = 4, kNote = 1315;
constexpr LONG kNoteFirst = 9256, kNoteSecond = 9257, kNoteThird = 9258;
// The first text may fill the buffer up to its end: 385 - 1 = 384 characters. At that length
// neither further text fits, not even an empty one, because its line feed needs a place too.
constexpr size_t kFirstChars = kFontNoteChars - 1, kFurtherChars = 127;

const UiEditNum kSizeNumber = {1, 0};
const UiEditInfo kFontSizeEdit = {UI_EDITF_NUMBER | UI_EDITF_SIGNED | UI_EDITF_DECIMAL | UI_EDIT_EMPTY_ALLOWED, 4, nullptr, &kSizeNumber,
                                  UI_EDIT_CHECK_ALL};
const UiLbCbParam LbCbTblFntFontSize = {UI_LBCB_NORMAL, 0, 0, UI_LBCB_EDITABLE, &kFontSizeEdit, nullptr, nullptr, 0};
// The three radio rows share this list and the same item, so the IDs here and in the rows must
// stay in step.
constexpr LONG kSubstitutionButtons[] = {1035, 1036, 1037};
const UiRadioTbl UiRadioTblFnt = {3, kSubstitutionButtons};

constexpr UiDspInfo kSubstitution[] = {{0x124, 3}};
constexpr UiDspInfo kFontType[] = {{0x537, 3}};
constexpr UiDspInfo kFace[] = {{0x180, 3}};
constexpr UiDspInfo kSize[] = {{0x181, 3}};

const UiControlTbl kFontDialogRows[] = {
    {1035, 1, kSubstitution, UI_CTL_RADIO, 0, nullptr, &UiRadioTblFnt, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1036, 1, kSubstitution, UI_CTL_RADIO, 0, nullptr, &UiRadioTblFnt, UI_ID_NONE, UI_ID_NONE, nullptr},
    {1037, 1, kSubstitution, UI_CTL_RADIO, 0, nullptr, &UiRadioTblFnt, UI_ID_NONE, UI_ID_NONE, nullptr},
    {3140, 1, kFontType, UI_CTL_CHECKBOX, 0, nullptr, nullptr, UI_ID_NONE, 9273, nullptr},
    {871, 1, kFace, UI_CTL_COMBOBOX, 0, nullptr, &LbCbNormal, 870, 9044, nullptr},
    {1390, 1, kSize, UI_CTL_COMBOBOX, 0, nullptr, &LbCbTblFntFontSize, 872, 9034, nullptr},
};
constexpr UiHelpPair kFontDialogHelp[] = {{3140, 9273}, {871, 9044}, {1390, 9034}, {0, 0}};
// Ended by UI_ID_NONE, while the help pairs end with {0, 0}.
constexpr LONG kDimOut[] = {1314, 1068, 1315, 1069, 1071, 1073, 869, UI_ID_NONE};
constexpr DWORD kFontHelpContext = 3080;

std::u16string LoadText(LONG id, size_t limit) {
  std::u16string text(limit + 1, u'\0');
  // LoadStringW counts the terminator in the buffer size and leaves it out of its result, hence
  // limit + 1. A longer resource is cut to limit characters, and a missing one gives an empty
  // text.
  const int n = LoadStringW(resource_get_hInstance(), static_cast<UINT>(id), text.data(), static_cast<int>(limit + 1));
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text;
}

}  // namespace
}  // namespace font_dialog

using namespace font_dialog;

const UiControlInfo uiCtlInfoFont = {kFontDialogRows, static_cast<WORD>(std::size(kFontDialogRows)), 0, kFontHelpContext, kFontDialogHelp,
                                     kDimOut, 0};

std::u16string uiFnt_BuildNote(const std::u16string& first, const std::u16string& second,
                               const std::u16string& third) {
  const std::u16string one = first.substr(0, kFirstChars);
  const std::u16string two = second.substr(0, kFurtherChars);
  const std::u16string three = third.substr(0, kFurtherChars);
  std::u16string note = one;
  // Each further text with its line feed, and the end, must fit in the buffer.
  if (one.size() + 1 + two.size() + 1 <= kFontNoteChars) note += u"\n" + two;
  // The second text is counted even if it was left out, so the third cannot appear without it.
  // With lengths 200, 100 and 100 the second fits (302), but the third would need 403 of 385 and
  // is dropped.
  if (one.size() + two.size() + three.size() + 2 + 1 <= kFontNoteChars) note += u"\n" + three;
  return note;
}

INT_PTR uiFntInitDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LONG dialogNo, DspPrpInfo* prp) {
  UiMsgFunc standard = nullptr;
  int slot = -1;
  INT_PTR result = 0;
  // The standard opening is looked up again because this function stands in its place. If none is
  // found, the note is still written and the result is 0.
  if (uiMsg_GetMsgFncTemplete(message, wParam, lParam, UI_WND_CHILDDLG, &standard, &slot) && standard != nullptr) {
    result = standard(dialog, message, wParam, lParam, dialogNo, prp);
  }
  const std::u16string note = uiFnt_BuildNote(LoadText(kNoteFirst, kFirstChars), LoadText(kNoteSecond, kFurtherChars),
                                              LoadText(kNoteThird, kFurtherChars));
  SetDlgItemTextW(dialog, kNote, note.c_str());
  return result;
}

INT_PTR CALLBACK uiDlgFont(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  UiMsgFunc function = nullptr;
  int slot = -1;
  if (!uiMsg_GetMsgFncTemplete(message, wParam, lParam, UI_WND_CHILDDLG, &function, &slot)) return FALSE;
  uiMsg_ReplaceMsgFnc(uiFntInitDialog, local_GetMsgIndex(WM_INITDIALOG, 0), &function, slot);
  return uiMsg_CallMsgFnc(dialog, message, wParam, lParam, kFontDialogNo, UI_WND_CHILDDLG, function);
}
