// The job-type dialogs: cancelling with an empty user ID says so (711) and falls back
// to job type 0; box numbers are checked with bounds against the model's largest number.
#include "core/devmode/ddm_access.h"
#include "pages/paper/job_type.h"
#include "pages/paper/paper_rows.h"
#include "paper_model.h"
#include "core/util/resource_service.h"
#include "platform/user/controls.h"
#include "platform/user/propsheet.h"
#include "platform/user/test_driver.h"

#include <gtest/gtest.h>

namespace ui_test {
namespace {

constexpr DDMID kJobType = 0x14E, kDocumentNameKind = 0x14F;
constexpr int kSampleTemplate = 3340;

class JobTypeTest : public PaperSheetTest {
 protected:
  // A job-type dialog on the sheet's settings, shown and (with activate) activated.
  HWND OpenDialog(int templateId, DLGPROC procedure, bool activate = true) {
    HWND dialog = CreateDialogParamW(resource_get_hInstance(), MAKEINTRESOURCEW(templateId), nullptr, procedure,
                                     reinterpret_cast<LPARAM>(table_));
    if (dialog == nullptr) return nullptr;
    pages_.push_back(dialog);
    ShowWindow(dialog, SW_SHOW);
    NMHDR header{dialog, 0, static_cast<UINT>(PSN_SETACTIVE)};
    if (activate) SendMessageW(dialog, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    return dialog;
  }
  std::u16string Text(DDMID id) {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    if (ddm_GetValue(id, table_->current.devmode, table_->current.printerData, &type, &size, &value) != DdmOk) return u"?";
    return value == 0 ? std::u16string() : std::u16string(reinterpret_cast<LPCWSTR>(value));
  }
};

// The sample model's secure print needs an option the sheet does not have (its opening check would
// take it back): sample print shares the user ID row.
TEST_F(JobTypeTest, CancellingWithAnEmptyUserIdFallsBackToJobTypeZero) {
  HWND dialog = OpenDialog(kSampleTemplate, uiDlgSamplePrint, false);
  ASSERT_NE(dialog, nullptr);
  SetValue(kJobType, 2);
  Messages();
  kvt::test::Click(GetDlgItem(dialog, 1091));
  const std::vector<std::u16string> said = Messages();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find(u"Job type: Normal print"), std::u16string::npos);
  EXPECT_EQ(Value(kJobType), 0);
}

TEST_F(JobTypeTest, ARefusedUserIdNamesTheItemAndItsLengthsInTheMessage) {
  SetValue(kDocumentNameKind, 1);  // a typed name, whose edit takes the focus below
  HWND dialog = OpenDialog(kSampleTemplate, uiDlgSamplePrint);
  ASSERT_NE(dialog, nullptr);
  HWND user = GetDlgItem(dialog, 1549);
  kvt::test::Focus(user);
  SetWindowTextW(user, u"a\u00e9");
  Messages();
  kvt::test::Focus(GetDlgItem(dialog, 1552));
  EXPECT_EQ(Messages(),
            std::vector<std::u16string>{u"User ID must be 1 to 8 single-byte characters long.\n\n\"\u00e9\" cannot be typed here."});
  EXPECT_EQ(kvt::test::Text(user), u"") << "the stored value comes back";
}

TEST_F(JobTypeTest, BoxNumbersOutsideOneToTheModelsLargestAreRefusedOnce) {
  SetValue(kJobType, 3);
  HWND dialog = OpenDialog(3400, uiDlgStowelPrint);
  ASSERT_NE(dialog, nullptr);
  HWND box = GetDlgItem(dialog, 1557);
  const auto enter = [&](const char16_t* typed) {
    kvt::test::Focus(box);
    SetWindowTextW(box, typed);
    kvt::test::Focus(GetDlgItem(dialog, 1552));
    return Messages();
  };
  const std::u16string refused = u"Box number must be a number from 1 to 200.";
  EXPECT_EQ(enter(u"201"), std::vector<std::u16string>{refused});
  EXPECT_EQ(enter(u"0"), std::vector<std::u16string>{refused});
  // Past the item's length the text is taken back at the keystroke: nothing is stored.
  enter(u"99999999999");
  EXPECT_EQ(kvt::test::Text(box), u"");
  EXPECT_EQ(Text(0x1B3), u"");
  EXPECT_TRUE(enter(u"150").empty());
  EXPECT_TRUE(enter(u"").empty()) << "an empty box number passes";
}

TEST_F(JobTypeTest, TheDelayTimeIsPaddedAndWrapsRoundAtItsEnds) {
  SetValue(0x1C3, 7);
  SetValue(0x1C4, 0);
  HWND dialog = OpenDialog(3377, uiDlgDelayPrint);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, 3371)), u"07");
  EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, 3374)), u"00");
  // The minute at its minimum scrolled to the minimum again jumps to the maximum.
  HWND spin = GetDlgItem(dialog, 3375);
  SendMessageW(dialog, WM_VSCROLL, static_cast<WPARAM>(SB_THUMBPOSITION), reinterpret_cast<LPARAM>(spin));
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 59);
  EXPECT_EQ(Value(0x1C4), 59);
  EXPECT_EQ(kvt::test::Text(GetDlgItem(dialog, 3374)), u"59");
}

TEST(BoxNumber, TypedNumbersAreBoundedByTheLargestNumber) {
  struct Case {
    const char16_t* typed;
    LONG largest;
    BOOL valid;
  };
  const Case cases[] = {
      {u"1", 500, TRUE},          {u"500", 500, TRUE},  {u"501", 500, FALSE},          {u"0", 500, FALSE},
      {u"", 500, FALSE},          {u"12a", 500, FALSE}, {u"99999999999", 500, FALSE},  {u"99999999999", INT32_MAX, FALSE},
      {u"2147483647", INT32_MAX, TRUE},
  };
  for (const Case& c : cases) EXPECT_EQ(local_IsBoxNumberInRange(c.typed, c.largest), c.valid) << (&c - cases);
}

TEST(BoxNumber, TheLargestNumberComesAfterTheLastCarriageReturnOr500) {
  EXPECT_EQ(local_LargestBoxNumber(u"Boxes\r200"), 200);
  EXPECT_EQ(local_LargestBoxNumber(u"Boxes\r1\r999"), 999);
  EXPECT_EQ(local_LargestBoxNumber(u"Boxes"), UI_LARGEST_BOX_DEFAULT);
  EXPECT_EQ(local_LargestBoxNumber(u"Boxes\r99999999999"), UI_LARGEST_BOX_DEFAULT);
  EXPECT_EQ(local_LargestBoxNumber(u"Boxes\r0"), UI_LARGEST_BOX_DEFAULT);
  EXPECT_EQ(local_LargestBoxNumber(nullptr), UI_LARGEST_BOX_DEFAULT);
}

TEST(JobTypeText, CarriageReturnsSplitNameAndExplanation) {
  EXPECT_EQ(local_CutStr(u"Secure\rKept until you print it"), u"Secure");
  EXPECT_EQ(local_AfterLastCR(u"Secure\rKept\rin the device"), u"in the device");
  EXPECT_EQ(local_CutStr(u"Plain"), u"Plain");
  EXPECT_EQ(local_AfterLastCR(u"Plain"), u"Plain");
}

}  // namespace
}  // namespace ui_test
