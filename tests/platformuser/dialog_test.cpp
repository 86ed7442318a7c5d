// Dialogs from templates: layout in dialog units, the order of messages when a dialog opens, modal
// runs driven by scripts, and damaged or missing templates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/res/dialog_template.h"
#include "platform/res/resource.h"
#include "platform/user/msgbox.h"
#include "platform/win/system.h"
#include "platformuser/user_fixture.h"

#include <string>
#include <vector>

namespace kvt::test {
namespace {

using ::testing::ElementsAre;

class DialogTest : public UserTest {};

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Gives DialogBoxParamW its result: the id passed to EndDialog comes back from the modal call, so
// a test can tell IDOK from IDCANCEL. An empty optional means that the hook has no answer for this
// message.
std::optional<INT_PTR> EndOnOkCancel(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return std::nullopt;
}

TEST_F(DialogTest, ControlsAreLaidOutByTheDialogFontsBaseUnits) {
  HWND dialog = OpenControls();
  ASSERT_NE(dialog, nullptr);
  // Position and size are scaled separately: 10 x 6 / 4 = 15 and 20 x 13 / 8 = 32.5 for the
  // corner, then 300 x 6 / 4 = 450 and 200 x 13 / 8 = 325 for the extent.
  RECT frame{};
  GetWindowRect(dialog, &frame);
  // 8-point dialog font: 6 x 13 pixels per 4 x 8 dialog units; (10, 20, 300, 200) units.
  EXPECT_EQ(frame.left, 15);
  EXPECT_EQ(frame.top, 33);  // 32.5 rounds away from zero, as MulDiv does
  EXPECT_EQ(frame.right - frame.left, 450);
  EXPECT_EQ(frame.bottom - frame.top, 325);
  RECT edit{};
  GetWindowRect(GetDlgItem(dialog, kNameEdit), &edit);
  // A RECT is two POINTs in memory, so a count of 2 moves both corners from screen to dialog
  // client coordinates.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&edit), 2);
  EXPECT_EQ(edit.left, 11);
  EXPECT_EQ(edit.top, 11);
  EXPECT_EQ(edit.right - edit.left, 150);
  EXPECT_EQ(edit.bottom - edit.top, 23);
  // MapDialogRect scales the four edges one by one: 7 units across give 10.5, rounded to 11, 107
  // give 160.5, rounded to 161, and 21 down give 34.125, rounded to 34.
  RECT units{7, 7, 107, 21};
  ASSERT_TRUE(MapDialogRect(dialog, &units));
  EXPECT_EQ(units.left, 11);
  EXPECT_EQ(units.right, 161);
  EXPECT_EQ(units.bottom, 34);
  // A control is no dialog: it keeps its own state.
  CheckDlgButton(dialog, kStapleCheck, BST_CHECKED);
  EXPECT_FALSE(MapDialogRect(GetDlgItem(dialog, kStapleCheck), &units));
  EXPECT_FALSE(EndDialog(GetDlgItem(dialog, kStapleCheck), 1));
  EXPECT_EQ(IsDlgButtonChecked(dialog, kStapleCheck), static_cast<UINT>(BST_CHECKED));
  DestroyWindow(dialog);
}

TEST_F(DialogTest, TheTemplatesFontGoesToEveryControlAndGoesWithTheDialog) {
  HWND dialog = OpenControls();
  const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(SendMessageW(GetDlgItem(dialog, kNameEdit), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
  LOGFONTW described{};
  ASSERT_EQ(GetObjectW(font, sizeof(described), &described), static_cast<int>(sizeof(described)));
  // 8 x 96 / 72 = 10.67 rounds to 11; the minus sign asks for character height instead of cell
  // height.
  EXPECT_EQ(described.lfHeight, -11);  // 8 points at 96 pixels per inch
  EXPECT_EQ(described.lfWeight, 400);
  EXPECT_EQ(std::u16string(described.lfFaceName), u"MS Shell Dlg");
  DestroyWindow(dialog);
  // The dialog owns the font it made from the template, so destroying the dialog must delete it;
  // GetObjectType answers 0 for a handle that names no object.
  EXPECT_EQ(GetObjectType(font), 0u);
}

TEST_F(DialogTest, OpeningSendsFontThenMeasuresOwnerDrawnListsThenInitialisesThenDeliversPosts) {
  SetHook([](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
    // Posting from inside WM_INITDIALOG proves the order: the message has to wait in the queue
    // until the modal loop runs, yet it must arrive before the script gets control.
    if (message == WM_INITDIALOG) PostMessageW(dialog, WM_USER + 7, 0, 0);
    return EndOnOkCancel(dialog, message, wParam, lParam);
  });
  QueueDialogScript([](HWND dialog) {
    Log().push_back("script");
    Ok(dialog);
  });
  EXPECT_EQ(DialogBoxParamW(module(), MAKEINTRESOURCEW(kControlsDialog), nullptr, RecordingProc, 0), IDOK);
  // Pressing OK may log more messages, so the comparison stops after the sixth entry, the script
  // itself.
  EXPECT_THAT(std::vector<std::string>(Log().begin(), Log().begin() + 6),
              ElementsAre("WM_SETFONT", "WM_MEASUREITEM 208", "WM_MEASUREITEM 209", "WM_INITDIALOG", "POSTED", "script"));
}

TEST_F(DialogTest, InitialisationFocusesTheFirstTabStopOnlyWhenTheProcedureAnswersTrue) {
  HWND dialog = OpenControls();  // the recording procedure answers FALSE
  EXPECT_EQ(Focused(), nullptr);
  DestroyWindow(dialog);
  // The hook's TRUE replaces the FALSE of the first half; it has to be set before the second
  // dialog opens, since the focus is decided during WM_INITDIALOG.
  SetHook([](HWND, UINT message, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) return TRUE;
    return std::nullopt;
  });
  dialog = OpenControls();
  EXPECT_EQ(Focused(), GetDlgItem(dialog, kNameEdit));
  DestroyWindow(dialog);
}

TEST_F(DialogTest, AModalDialogWithoutScriptIsCancelledAndItsOwnerEnabledAgain) {
  HWND owner = OpenControls();
  SetHook(EndOnOkCancel);
  // No script is queued, so nothing here presses a button, and the run must still return by itself
  // with IDCANCEL instead of waiting for input.
  EXPECT_EQ(DialogBoxParamW(module(), MAKEINTRESOURCEW(kControlsDialog), owner, RecordingProc, 0), IDCANCEL);
  // A modal run disables its owner while it lasts; leaving it disabled would make the owner
  // unusable for later input.
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

TEST_F(DialogTest, ChildDialogsAndMessageBoxesTakeTheQueuedAnswersInOrder) {
  // A click on Staple opens a child dialog, whose Help button asks a question in a message box.
  int childResult = 0;
  int boxAnswer = 0;
  // Both dialogs come from the same template and procedure, so this one hook serves parent and
  // child. The captured locals outlive both, because the outer DialogBoxParamW returns before the
  // test does.
  SetHook([&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
    if (message == WM_COMMAND && LOWORD(wParam) == kStapleCheck) {
      // The child runs its whole modal loop inside the parent's WM_COMMAND, so the parent's click
      // does not return until the child has ended.
      childResult = static_cast<int>(DialogBoxParamW(module(), MAKEINTRESOURCEW(kControlsDialog), dialog, RecordingProc, 0));
      return TRUE;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDHELP) {
      boxAnswer = MessageBoxW(dialog, u"Really?", u"Question", MB_YESNO);
      return TRUE;
    }
    return EndOnOkCancel(dialog, message, wParam, lParam);
  });
  ScriptMessageBoxAnswers({IDNO});
  // Scripts are taken in the order in which dialogs open: this one goes to the parent and the next
  // to the child. It ends without pressing OK or Cancel, which is why the parent later returns
  // IDCANCEL while the child returns IDOK.
  QueueDialogScript([](HWND) { Click(Control(kControlsDialog, kStapleCheck)); });
  QueueDialogScript([](HWND child) {
    Help(child);
    Ok(child);
  });
  EXPECT_EQ(DialogBoxParamW(module(), MAKEINTRESOURCEW(kControlsDialog), nullptr, RecordingProc, 0), IDCANCEL);
  EXPECT_EQ(childResult, IDOK);
  EXPECT_EQ(boxAnswer, IDNO);
  EXPECT_EQ(PendingDialogScripts(), 0u);
}

TEST_F(DialogTest, AScriptErrorCancelsTheDialogAndReachesTheTest) {
  SetHook(EndOnOkCancel);
  QueueDialogScript([](HWND) { Click(Control(kControlsDialog, kDisabledButton)); });
  // The error is thrown inside the script, within the modal loop, and must pass through
  // DialogBoxParamW to the caller.
  EXPECT_THROW(DialogBoxParamW(module(), MAKEINTRESOURCEW(kControlsDialog), nullptr, RecordingProc, 0), DriverError);
  EXPECT_THROW(FindDialog(kControlsDialog), DriverError);  // the dialog is gone
}

// Once the procedure has ended the dialog, it takes no further input, though it lies there until
// its loop returns: a second Enter cannot press OK again.
TEST_F(DialogTest, AnEndedDialogTakesNoFurtherInput) {
  int oks = 0;
  SetHook([&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) ++oks;
    return EndOnOkCancel(dialog, message, wParam, lParam);
  });
  QueueDialogScript([](HWND) {
    // Enter in the edit field presses OK, which counts one and ends the dialog; the second Enter
    // must then throw.
    Key(Control(kControlsDialog, kNameEdit), VK_RETURN);
    Key(Control(kControlsDialog, kNameEdit), VK_RETURN);
  });
  // A plain EXPECT_THROW would accept a DriverError for another reason, so the text of the error
  // is checked too.
  try {
    DialogBoxParamW(module(), MAKEINTRESOURCEW(kControlsDialog), nullptr, RecordingProc, 0);
    ADD_FAILURE() << "the second Enter was taken";
  } catch (const DriverError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("its window has closed"));
  }
  EXPECT_EQ(oks, 1);
}

TEST_F(DialogTest, DialogItemNumbersReadOnlyWholeNumbersInRange) {
  HWND dialog = OpenControls();
  // Blanks around a number are accepted, trailing letters are not. The limits depend on the sign
  // flag: 4294967295 is the largest unsigned value, and -2147483648 the smallest signed one,
  // returned as the bit pattern 0x80000000.
  const struct {
    const char16_t* text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
  } cases[] = {
      {u"42", TRUE, 42, TRUE},
      {u" -7 ", TRUE, static_cast<UINT>(-7), TRUE},
      {u"-7", FALSE, 0, FALSE},
      {u"12a", TRUE, 0, FALSE},
      {u"", TRUE, 0, FALSE},
      {u"4294967295", FALSE, 4294967295u, TRUE},
      {u"4294967296", FALSE, 0, FALSE},
      {u"-2147483648", TRUE, 0x80000000u, TRUE},
      {u"2147483648", TRUE, 0, FALSE},
  };
  for (const auto& row : cases) {
    SetDlgItemTextW(dialog, kNameEdit, row.text);
    // Starts as neither TRUE nor FALSE, so a call that fails to write the flag cannot pass the
    // comparison.
    BOOL translated = -1;
    EXPECT_EQ(GetDlgItemInt(dialog, kNameEdit, &translated, row.isSigned), row.value) << Narrow(row.text);
    EXPECT_EQ(translated, row.translated) << Narrow(row.text);
  }
  SetDlgItemInt(dialog, kNameEdit, static_cast<UINT>(-5), TRUE);
  EXPECT_EQ(Text(GetDlgItem(dialog, kNameEdit)), u"-5");
  DestroyWindow(dialog);
}

TEST_F(DialogTest, MissingOrDamagedTemplatesFailWithoutCallingTheProcedure) {
  // Clears any earlier error, so that the code checked below must come from this call.
  SetLastError(0);
  EXPECT_EQ(DialogBoxParamW(module(), MAKEINTRESOURCEW(999), nullptr, RecordingProc, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  // Template 500 claims three controls and holds one.
  EXPECT_EQ(DialogBoxParamW(module(), MAKEINTRESOURCEW(500), nullptr, RecordingProc, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  // The modeless call reports the same damage with a null window, where the modal one returns -1.
  EXPECT_EQ(CreateDialogParamW(module(), MAKEINTRESOURCEW(500), nullptr, RecordingProc, 0), nullptr);
  // The recording procedure would have logged a WM_SETFONT or WM_INITDIALOG had a dialog been
  // started before the damage was noticed.
  EXPECT_TRUE(Log().empty());
}

TEST_F(DialogTest, EveryTruncationOfATemplateIsRefused) {
  HRSRC found = FindResourceW(module(), MAKEINTRESOURCEW(kControlsDialog), RT_DIALOG);
  ASSERT_NE(found, nullptr);
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module(), found)));
  const size_t size = SizeofResource(module(), found);
  kvt::res::DialogTemplate whole;
  // The complete template must parse first, since its control count is the yardstick for the
  // prefixes below.
  ASSERT_TRUE(kvt::res::ParseDialogTemplate(bytes, size, whole));
  ASSERT_EQ(whole.controls.size(), 25u);
  for (size_t length = 0; length < size; ++length) {
    // Each prefix in a buffer of its own, so that a read past it is caught.
    std::vector<BYTE> prefix(bytes, bytes + length);
    kvt::res::DialogTemplate parsed;
    // With a size of 100, lengths 0 to 96 must be refused; 97 to 99 may pass, but only if all 25
    // controls were read.
    const bool ok = kvt::res::ParseDialogTemplate(prefix.data(), prefix.size(), parsed);
    // Only the DWORD padding after the last control may be missing.
    EXPECT_EQ(ok, length + 3 >= size && parsed.controls.size() == whole.controls.size()) << "length " << length;
    // A refusal must not leave a half-read template behind.
    if (!ok) {
      EXPECT_TRUE(parsed.controls.empty());
      EXPECT_TRUE(parsed.title.empty());
    }
  }
}

TEST_F(DialogTest, TheModulesSettingsTemplateIsDrivenHeadless) {
  HMODULE kvtres = kvt::res::LoadDataModule(std::string(KVT_BIN_DIR) + "/kvtres.vrm");
  ASSERT_NE(kvtres, nullptr);
  std::u16string name;
  std::u16string paper;
  UINT collate = 0;
  SetHook([&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
    if (message == WM_INITDIALOG) {
      // The list is filled while the dialog initialises, because the script selects A3 from it
      // afterwards.
      for (const char16_t* line : {u"Letter", u"A4", u"A3"}) SendDlgItemMessageW(dialog, 1004, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
      SendDlgItemMessageW(dialog, 1004, CB_SETCURSEL, 0, 0);
      return TRUE;
    }
    // The fields are read before EndOnOkCancel ends the dialog, while its controls still hold what
    // the script entered.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
      WCHAR text[64] = {};
      GetDlgItemTextW(dialog, 1002, text, 64);
      name = text;
      GetDlgItemTextW(dialog, 1004, text, 64);
      paper = text;
      collate = IsDlgButtonChecked(dialog, 1005);
    }
    return EndOnOkCancel(dialog, message, wParam, lParam);
  });
  QueueDialogScript([](HWND dialog) {
    RECT frame{};
    GetWindowRect(dialog, &frame);
    // 186 x 6 / 4 = 279, and 92 x 13 / 8 = 149.5, which rounds to 150.
    EXPECT_EQ(frame.right - frame.left, 279);  // 186 x 92 units
    EXPECT_EQ(frame.bottom - frame.top, 150);
    EXPECT_EQ(Text(dialog), u"Printer Settings");
    Type(Control(100, 1002), u"Office");
    Select(Control(100, 1004), u"A3");
    Click(Control(100, 1005));
    Ok(dialog);
  });
  EXPECT_EQ(DialogBoxParamW(kvtres, MAKEINTRESOURCEW(100), nullptr, RecordingProc, 0), IDOK);
  EXPECT_EQ(name, u"Office");
  EXPECT_EQ(paper, u"A3");
  EXPECT_EQ(collate, static_cast<UINT>(BST_CHECKED));
  // Freed last, since the dialog template is read from this module.
  kvt::res::FreeDataModule(kvtres);
}

}  // namespace
}  // namespace kvt::test
