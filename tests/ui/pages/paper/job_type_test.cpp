// The job-type dialogs: cancelling with an empty user ID says so (711) and falls back
// to job type 0; box numbers are checked with bounds against the model's largest number.
#include "pages/paper/job_type.h"
#include "pages/paper/paper_rows.h"
#include "paper_model.h"
#include "core/util/resource_service.h"
#include "platform/user/test_driver.h"

#include <gtest/gtest.h>

namespace ui_test {
namespace {

constexpr DDMID kJobType = 0x14E;
constexpr int kSampleTemplate = 3340;

class JobTypeTest : public PaperSheetTest {};

// The sample model's secure print needs an option the sheet does not have (its opening check would
// take it back): sample print shares the user ID row.
TEST_F(JobTypeTest, CancellingWithAnEmptyUserIdFallsBackToJobTypeZero) {
  HWND dialog = CreateDialogParamW(resource_get_hInstance(), MAKEINTRESOURCEW(kSampleTemplate), nullptr,
                                   uiDlgSamplePrint, reinterpret_cast<LPARAM>(table_));
  ASSERT_NE(dialog, nullptr);
  pages_.push_back(dialog);
  ShowWindow(dialog, SW_SHOW);
  SetValue(kJobType, 2);
  Messages();
  kvt::test::Click(GetDlgItem(dialog, 1091));
  const std::vector<std::u16string> said = Messages();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find(u"Job type: Normal print"), std::u16string::npos);
  EXPECT_EQ(Value(kJobType), 0);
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
