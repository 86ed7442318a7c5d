#include <gtest/gtest.h>

#include "platform/user/msgbox.h"
#include "platform/win/codepage.h"
#include "platform/win/sandbox.h"
#include "platform/win/system.h"
#include "support/sandbox_fixture.h"

namespace {

class MessageBoxes : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    kvt::test::ResetMessageBoxes();
  }
};

// Without a script a box answers its default button.
TEST_F(MessageBoxes, UnscriptedBoxesAnswerTheirDefaultButton) {
  struct Case {
    UINT type;
    int answer;
  } cases[] = {
      {MB_OK | MB_ICONWARNING, IDOK},
      {MB_OKCANCEL | MB_ICONINFORMATION | MB_SETFOREGROUND, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_RETRYCANCEL | MB_DEFBUTTON4, IDRETRY},  // no fourth button: the first
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageBoxW(nullptr, u"t", u"c", c.type), c.answer) << c.type;
}

// Where no one can answer, a box answers the choice that ends what asked, never one that repeats or
// goes on; a scripted answer still comes first.
TEST_F(MessageBoxes, WithNoOneToAnswerABoxTakesTheChoiceThatDoesNotGoOn) {
  struct Case {
    UINT type;
    int answer;
  } cases[] = {
      {MB_OK | MB_ICONWARNING, IDOK},
      {MB_OKCANCEL | MB_ICONINFORMATION | MB_SETFOREGROUND, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDABORT},
      {MB_YESNOCANCEL, IDCANCEL},
      {MB_YESNO, IDNO},
      {MB_RETRYCANCEL, IDCANCEL},
      {MB_CANCELTRYCONTINUE | MB_DEFBUTTON2, IDCANCEL},
  };
  kvt::test::SetMessageBoxesAnswered(false);
  kvt::sandbox::SetRoot(root());  // a fact of the process: a new sandbox keeps it
  for (const Case& c : cases) EXPECT_EQ(MessageBoxW(nullptr, u"t", u"c", c.type), c.answer) << c.type;
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  EXPECT_EQ(MessageBoxW(nullptr, u"t", u"c", MB_OKCANCEL), IDOK);
  kvt::test::SetMessageBoxesAnswered(true);
  EXPECT_EQ(MessageBoxW(nullptr, u"t", u"c", MB_OKCANCEL), IDOK);
}

// A box shown again and again (a write repeated on OK) keeps the log to its size; the count goes on.
TEST_F(MessageBoxes, TheLogKeepsTheFirstBoxesAndCountsThemAll) {
  const size_t shown = kvt::test::kMessageBoxLogSize + 500;
  for (size_t i = 0; i < shown; ++i) MessageBoxW(nullptr, i == 0 ? u"first" : u"again", u"c", MB_OKCANCEL);
  const auto log = kvt::test::ShownMessageBoxes();
  ASSERT_EQ(log.size(), kvt::test::kMessageBoxLogSize);
  EXPECT_EQ(log.front().text, u"first");
  EXPECT_EQ(kvt::test::ShownMessageBoxCount(), shown);
  kvt::test::ResetMessageBoxes();
  EXPECT_EQ(kvt::test::ShownMessageBoxCount(), 0u);
}

TEST_F(MessageBoxes, ScriptedAnswersAndTheLog) {
  kvt::test::ScriptMessageBoxAnswers({IDCANCEL, 0});
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  const HWND owner = reinterpret_cast<HWND>(0x1234);
  EXPECT_EQ(MessageBoxW(owner, u"Disk full", u"\u8B66\u544A", MB_OKCANCEL | MB_ICONINFORMATION), IDCANCEL);
  EXPECT_EQ(MessageBoxW(nullptr, u"second", nullptr, MB_OK), 0);  // a box that fails
  EXPECT_EQ(kvt::test::PendingMessageBoxAnswers(), 1u);
  EXPECT_EQ(MessageBoxA(nullptr, "\xFC", "cap", MB_YESNO), IDOK);
  EXPECT_EQ(MessageBoxW(nullptr, u"fourth", u"c", MB_YESNO), IDYES);  // script used up

  const auto shown = kvt::test::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].owner, owner);
  EXPECT_EQ(shown[0].caption, u"\u8B66\u544A");
  EXPECT_EQ(shown[0].text, u"Disk full");
  EXPECT_EQ(shown[0].flags, static_cast<UINT>(MB_OKCANCEL | MB_ICONINFORMATION));
  EXPECT_EQ(shown[0].answer, IDCANCEL);
  EXPECT_EQ(shown[1].caption, u"Error");
  EXPECT_EQ(shown[1].answer, 0);
  EXPECT_EQ(shown[2].text, u"\u00FC");
  EXPECT_EQ(shown[3].answer, IDYES);
}

TEST_F(MessageBoxes, UnknownButtonSetFailsWithoutShowing) {
  SetLastError(0);
  EXPECT_EQ(MessageBoxW(nullptr, u"t", u"c", 7), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MSGBOX_STYLE));
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
}

TEST_F(MessageBoxes, NewSandboxRootForgetsScriptAndLog) {
  kvt::test::ScriptMessageBoxAnswers({IDNO});
  MessageBoxW(nullptr, u"t", u"c", MB_OK);
  kvt::test::ScriptMessageBoxAnswers({IDNO});
  kvt::sandbox::SetRoot(root());
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
  EXPECT_EQ(kvt::test::PendingMessageBoxAnswers(), 0u);
}

}  // namespace
