// The accounting prompt at document start, driven as a user answers dialog 3550.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "docevent_dc_fixture.h"
#include "platform/gdi/gdi_printer.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"

namespace kvt::test {
namespace {

constexpr int kSetPrinterData = 0x500B;
constexpr int kDialog = 3550;
// Where the accounting texts lie in the printer data.
constexpr size_t kConfirmUserAt = 4004, kConfirmPasswordAt = 4070, kAccountAt = 4104, kChargedUserAt = 4344;

std::u16string TextAt(const std::vector<BYTE>& printerData, size_t offset) {
  std::u16string text;
  for (size_t i = offset; i + 1 < printerData.size(); i += 2) {
    char16_t c;
    std::memcpy(&c, printerData.data() + i, 2);
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

class AccountingPrompt : public DocumentEventDcTest {
 protected:
  void TearDown() override {
    ResetMessageBoxes();
    DocumentEventDcTest::TearDown();
  }
  // Set 0 with its prompt on; the previous input kept.
  static DcJob PromptingJob() {
    DcJob job;
    job.settings = {Item(0x142B, 1), Item(0x142D, 1), Item(0x1431, 1)};
    return job;
  }
  std::vector<BYTE> SentPrinterData() const { return InputOf(DOCUMENTEVENT_STARTDOCPOST, kSetPrinterData); }
};

TEST_F(AccountingPrompt, TheEnteredIdentityGoesToTheJobWithThePasswordEncoded) {
  QueueDialogScript([](HWND) {
    EXPECT_TRUE(Visible(Control(kDialog, 1343)));
    EXPECT_FALSE(Visible(Control(kDialog, 3531))) << "the charged user's group is hidden";
    EXPECT_FALSE(Enabled(Control(kDialog, 1092))) << "OK waits for a user ID";
    Type(Control(kDialog, 1343), u"alice");
    EXPECT_TRUE(Enabled(Control(kDialog, 1092)));
    Type(Control(kDialog, 1347), u"1234");
    Type(Control(kDialog, 3523), u"77");
    Click(Control(kDialog, 1092));
  });
  std::string error;
  ASSERT_TRUE(Print({}, PromptingJob(), &error)) << error;
  EXPECT_EQ(PendingDialogScripts(), 0u);
  const std::vector<BYTE> sent = SentPrinterData();
  EXPECT_EQ(TextAt(sent, kConfirmUserAt), u"alice");
  EXPECT_EQ(TextAt(sent, kAccountAt), u"77");
  const std::u16string password = TextAt(sent, kConfirmPasswordAt);
  EXPECT_FALSE(password.empty());
  EXPECT_NE(password, u"1234") << "the password is stored encoded";
  EXPECT_TRUE(ShownMessageBoxes().empty());
}

TEST_F(AccountingPrompt, CancelStopsTheJob) {
  QueueDialogScript([](HWND dialog) { Cancel(dialog); });
  std::string error;
  EXPECT_FALSE(Print({}, PromptingJob(), &error));
  const auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"Printing was cancelled.");
  EXPECT_TRUE(CodesOf(DOCUMENTEVENT_STARTDOCPOST).empty()) << "no job data reach kvtrender";
}

TEST_F(AccountingPrompt, NoPromptWithoutTheSetsFlag) {
  DcJob job;
  job.settings = {Item(0x142B, 1), Item(0x142D, 0), Item(0x142C, 1)};  // set 1's flag does not count
  std::string error;
  // A dialog left without a script would be cancelled and fail the job.
  ASSERT_TRUE(Print({}, job, &error)) << error;
}

// A text outside the edit's character classes is refused with one message and the dialog stays
// open until it is put right.
TEST_F(AccountingPrompt, ARefusedEntryKeepsTheDialogOpen) {
  QueueDialogScript([](HWND) {
    Type(Control(kDialog, 1343), u"al ice");
    Click(Control(kDialog, 1092));
    EXPECT_EQ(ShownMessageBoxes().size(), 1u);
    EXPECT_NE(FindDialog(kDialog), nullptr);
    SetWindowTextW(Control(kDialog, 1343), u"");
    Type(Control(kDialog, 1343), u"alice");
    Click(Control(kDialog, 1092));
  });
  std::string error;
  ASSERT_TRUE(Print({}, PromptingJob(), &error)) << error;
  EXPECT_EQ(TextAt(SentPrinterData(), kConfirmUserAt), u"alice");
}

// The charged user: OK and the password wait for the user ID; OK clears the other group.
TEST_F(AccountingPrompt, ChargedUserTypeClearsTheConfirmationUser) {
  DcJob job = PromptingJob();
  QueueDialogScript([](HWND) {
    Type(Control(kDialog, 1343), u"old");
    Click(Control(kDialog, 3553));
    EXPECT_TRUE(Visible(Control(kDialog, 3531)));
    EXPECT_FALSE(Enabled(Control(kDialog, 1092)));
    EXPECT_FALSE(Enabled(Control(kDialog, 3532)));
    Type(Control(kDialog, 3531), u"bob");
    EXPECT_TRUE(Enabled(Control(kDialog, 1092)));
    EXPECT_TRUE(Enabled(Control(kDialog, 3532)));
    Type(Control(kDialog, 3532), u"42");
    Click(Control(kDialog, 1092));
  });
  std::string error;
  ASSERT_TRUE(Print({}, job, &error)) << error;
  const std::vector<BYTE> sent = SentPrinterData();
  EXPECT_EQ(TextAt(sent, kChargedUserAt), u"bob");
  EXPECT_EQ(TextAt(sent, kConfirmUserAt), u"");
}

}  // namespace
}  // namespace kvt::test
