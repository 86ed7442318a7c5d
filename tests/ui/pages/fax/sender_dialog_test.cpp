// The sender dialog as a user drives it: the devmode's sender and the stored list brought into
// agreement at opening, new, edit, register and OK with their questions, and a list that cannot
// be stored reported.
#include <gtest/gtest.h>

#include "core/devmode/ddm_access.h"
#include "fax/helpers/fax_reg_list.h"
#include "fax/sender/sender_dialog.h"
#include "fax_test_records.h"
#include "framework/page_fixture.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"
#include "platform/win/registry.h"
#include "platform/win/win32.h"

#include <string>
#include <vector>

namespace ui_test {
namespace {

constexpr int kSenderTemplate = 4300;
constexpr LONG kSenderCombo = 4301, kRegistName = 4302, kSenderName = 4303, kDelete = 4318, kNew = 4319, kRegister = 4320,
               kEdit = 4321;
constexpr WCHAR kSendersKey[] = u"Software\\Talvo Brennic\\QV KVT Printer Driver\\Telvane\\SenderInfo";
// Open passes this same 32 to OpenPage, so the two numbers must change together. MakeSheet takes
// the record's address, which is why it lives outside the function.
const UiWndInfo kSenderWindow = {32, &uiCtlInfoSender, nullptr};

using fax_test::Sender;
using fax_test::Stored;

class SenderDialogTest : public PageTest {
 protected:
  // The registry list and the devmode sender are written before the dialog opens, because its
  // set-up reconciles the two. A test whose opening raises a message box must therefore script the
  // answer before calling Open. A failed ASSERT returns from Open alone, which can leave dialog_
  // null.
  void Open(const std::vector<FaxSenderInfo>& stored, const FaxSenderInfo& current) {
    ASSERT_TRUE(uiFax_RegWriteStruct(kSendersKey, u"KVT_FAX_SENDER", stored.data(), static_cast<int>(stored.size())));
    ASSERT_TRUE(uiSetSenderInfoToDevmode(source_.devmode, source_.printerData, &current));
    MakeSheet({&kSenderWindow});
    dialog_ = OpenPage(32, UI_WND_CHILDDLG, kSenderTemplate, true);
    ASSERT_NE(dialog_, nullptr);
    ShowWindow(dialog_, SW_SHOW);
    Pump();
  }
  void TearDown() override {
    // The senders are freed while the dialog handle is still held, ahead of the base class's
    // teardown. The null check covers a test whose Open failed early.
    if (dialog_ != nullptr) uiFreeSenderInfo(dialog_, kSenderCombo);
    PageTest::TearDown();
  }
  // The posted messages of the set-up, as the modal loop would deliver them.
  static void Pump() {
    // PeekMessageW returns at once when the queue is empty, so the loop ends there; GetMessageW
    // would block the test.
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  // Returns the combo's lines from top to bottom, so a position in the result is also the index
  // that Selection reports. CB_GETLBTEXT is given no buffer size: a line must fit in 63 characters
  // and its terminator.
  std::vector<std::u16string> Lines() {
    std::vector<std::u16string> lines;
    HWND combo = GetDlgItem(dialog_, kSenderCombo);
    for (int i = 0; i < SendMessageW(combo, CB_GETCOUNT, 0, 0); ++i) {
      WCHAR text[64] = {};
      SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      lines.emplace_back(text);
    }
    return lines;
  }
  // Reads the table's current devmode, not source_, which Open filled, so it shows what the dialog
  // has made of the sender. A cleared sender reads as an empty registrationName. The check is an
  // EXPECT because ASSERT cannot be used in a function that returns a value.
  FaxSenderInfo Current() {
    FaxSenderInfo record{};
    EXPECT_TRUE(uiSenderInfoCopy(table_->current.devmode, table_->current.printerData, &record));
    return record;
  }
  HWND Item(LONG id) { return GetDlgItem(dialog_, id); }
  HWND dialog_ = nullptr;
};

TEST_F(SenderDialogTest, TheArrowPicturesPaintTheirBitmaps) {
  Open({}, FaxSenderInfo{});
  // The edit arrow points left, the register arrow right.
  EXPECT_EQ(PixelsNotShowingBitmap(Item(4308), 5062), 0);
  EXPECT_EQ(PixelsNotShowingBitmap(Item(4309), 5063), 0);
}

// Plays the joining half, with three of ten places taken; the next test plays the clearing. The
// unknown sender goes in front of the stored ones, and the none line stays last.
TEST_F(SenderDialogTest, AnUnknownSenderJoinsTheListOrIsClearedWhenTenAreStored) {
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  Open(Stored(3), Sender(u"Mine", u"Ormix"));
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"Mine", u"S0", u"S1", u"S2", u"(none)"}));
  ASSERT_EQ(kvt::test::ShownMessageBoxes().size(), 1u);
  EXPECT_NE(kvt::test::ShownMessageBoxes()[0].text.find(u"registered"), std::u16string::npos);
  EXPECT_TRUE(kvt::test::Enabled(Item(kEdit))) << "a chosen sender";
  EXPECT_EQ(std::u16string(Current().company), u"Ormix");
}

// The first answer is for the box at opening, the second for the one New raises. With ten senders
// at indexes 0 to 9, the none line is index 10, and its selection shows that the unknown sender
// was cleared rather than added.
TEST_F(SenderDialogTest, TenStoredSendersClearAnUnknownOneAndRefuseANewOne) {
  kvt::test::ScriptMessageBoxAnswers({IDOK, IDOK});
  Open(Stored(10), Sender(u"Mine"));
  EXPECT_EQ(Lines().size(), 11u) << "ten senders and the none line";
  EXPECT_EQ(kvt::test::Selection(Item(kSenderCombo)), 10);
  EXPECT_EQ(std::u16string(Current().registrationName), u"");
  kvt::test::Click(Item(kNew));
  const auto boxes = kvt::test::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].text.find(u"already 10"), std::u16string::npos);
  EXPECT_NE(boxes[1].text.find(u"already 10"), std::u16string::npos);
}

// S1 is known, so opening moves it to the front. Edit takes it out of the list, and confirming the
// question at OK gives it up: of S0, S1 and S2 two records are stored, with S0 first.
TEST_F(SenderDialogTest, OkWithAnUnregisteredEditAsksAndDropsIt) {
  Open(Stored(3), Sender(u"S1"));
  EXPECT_EQ(Lines().front(), u"S1");
  kvt::test::Click(Item(kEdit));
  EXPECT_TRUE(kvt::test::Enabled(Item(kSenderName)));
  EXPECT_TRUE(kvt::test::Enabled(Item(kRegister)));
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  kvt::test::Click(Item(kDialogOk));
  ASSERT_EQ(kvt::test::ShownMessageBoxes().size(), 1u);
  EXPECT_EQ(std::u16string(Current().registrationName), u"");
  FaxSenderInfo read[10] = {};
  EXPECT_EQ(uiFax_RegReadStruct(kSendersKey, u"KVT_FAX_SENDER", read, 10), 2);
  EXPECT_EQ(std::u16string(read[0].registrationName), u"S0");
}

// Names are matched without regard to case: s2 takes the place of S2 instead of standing beside
// it. The new spelling moves to the front, S0 and S1 keep their order, and the count stays at
// three senders and the none line.
TEST_F(SenderDialogTest, RegisteringANameOfAnotherCaseReplacesItAfterAsking) {
  Open(Stored(3), Sender(u""));
  kvt::test::Click(Item(kNew));
  kvt::test::Type(Item(kRegistName), u"s2");
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  kvt::test::Click(Item(kRegister));
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"s2", u"S0", u"S1", u"(none)"}));
  EXPECT_TRUE(kvt::test::Enabled(Item(kDelete)));
}

// While no sender is chosen the combo shows its none line: at opening, while a sender is edited
// (the other senders stay listed) and once the user chooses it, which leaves no sender.
TEST_F(SenderDialogTest, TheNoneLineShowsWhileNoSenderIsChosen) {
  Open(Stored(2), Sender(u""));
  HWND combo = Item(kSenderCombo);
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"S0", u"S1", u"(none)"})) << "the opening's Delete keeps it";
  EXPECT_EQ(kvt::test::Selection(combo), 2);
  kvt::test::Select(combo, u"S1");
  // Edit removes S1 from the combo, so the none line moves from index 2 to index 1 and is selected
  // there, while the devmode still holds S1. Register then puts S1 back at the front, ahead of S0.
  kvt::test::Click(Item(kEdit));
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"S0", u"(none)"}));
  EXPECT_EQ(kvt::test::Selection(combo), 1);
  EXPECT_EQ(std::u16string(Current().registrationName), u"S1") << "the edited sender stays in the edits";
  kvt::test::Click(Item(kRegister));
  EXPECT_EQ(Lines(), (std::vector<std::u16string>{u"S1", u"S0", u"(none)"}));
  kvt::test::Select(combo, u"(none)");
  EXPECT_EQ(std::u16string(Current().registrationName), u"");
  EXPECT_FALSE(kvt::test::Enabled(Item(kEdit)));
  EXPECT_FALSE(kvt::test::Enabled(Item(kDelete)));
  kvt::test::Click(Item(kDialogOk));
  FaxSenderInfo read[10] = {};
  EXPECT_EQ(uiFax_RegReadStruct(kSendersKey, u"KVT_FAX_SENDER", read, 10), 2) << "the none line is not stored";
}

TEST_F(SenderDialogTest, AListThatCannotBeStoredIsReported) {
  Open(Stored(2), Sender(u"S0"));
  // The rights are cut after Open, which has to write the same key itself. KEY_READ does not
  // include the right to set values, so the write at OK fails.
  ASSERT_TRUE(kvt::test::SetRegistryKeyRights(HKEY_CURRENT_USER, kSendersKey, KEY_READ));
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  kvt::test::Click(Item(kDialogOk));
  ASSERT_EQ(kvt::test::ShownMessageBoxes().size(), 1u);
  EXPECT_NE(kvt::test::ShownMessageBoxes()[0].text.find(u"could not be saved"), std::u16string::npos);
}

}  // namespace
}  // namespace ui_test
