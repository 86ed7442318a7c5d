#include "core/constraint/const_check_devmode.h"

#include "constraint_fixture.h"
#include "core/constraint/const_edge.h"
#include "core/constraint/const_message.h"
#include "core/util/resource_service.h"
#include "platform/win/win32.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using constraint_test::ColorSource;
using testing::ElementsAre;

class CheckDevmodeTest : public constraint_test::ConstraintTest {
 protected:
  void SetUp() override {
    ConstraintTest::SetUp();
    ASSERT_NE(Open(ColorSource()), nullptr);
    ui_.printer = AddPrinter(u"Whole devmode", kvt::test::kColorModel);
    ui_.ddd = handle_;
  }

  // The repair with the bare changed-settings listing; the text, or "<none>".
  std::u16string Repair(WORD expected, BOOL formId = FALSE, const void* before = nullptr) {
    LPWSTR text = nullptr;
    EXPECT_EQ(const_CheckAndSolveDEVMODE(formId, resource_get_hInstance(), &ui_, handle_, dm(), before, pd(),
                                         kBareListing, nullptr, &text),
              expected);
    const std::u16string out = text != nullptr ? std::u16string(text) : u"<none>";
    if (text != nullptr) GlobalFree(text);
    return out;
  }

  UiData ui_{};
};

TEST_F(CheckDevmodeTest, AValidDevmodeIsLeftAlone) {
  EXPECT_EQ(Repair(kConstNothingWritten), u"<none>");
}

TEST_F(CheckDevmodeTest, UnknownPapersAreResetAndFormIdsMappedByName) {
  Set(0x0008, 999);
  EXPECT_EQ(Repair(kConstWritten), u"Paper size: A4\n");
  EXPECT_EQ(Get(0x0008), 9);
  // Form 8 of the forms database is named A3 like the model's paper: mapped, nothing to report.
  Set(0x0008, 8);
  EXPECT_EQ(Repair(kConstNothingWritten, TRUE), u"<none>");
  EXPECT_EQ(Get(0x0008), 8);
  // Form 2 (Letter Small) names no paper of the model.
  Set(0x0008, 2);
  EXPECT_EQ(Repair(kConstWritten, TRUE), u"Paper size: A4\n");
}

TEST_F(CheckDevmodeTest, RuleSolutionsAndSecurePrintWithoutUserAreReported) {
  Set(0x1001, 0);  // no duplex unit: 2-sided printing is switched off by its rule
  Set(0x0010, 2);
  SetText(0x1409, u"");
  Set(0x014E, 1);
  EXPECT_EQ(Repair(kConstWritten), u"2-sided printing: Off\nJob type: Normal print\n");
  EXPECT_EQ(Get(0x0010), 1);
  EXPECT_EQ(Get(0x014E), 0);
  // A user keeps secure printing.
  SetText(0x1409, u"alice");
  Set(0x014E, 1);
  EXPECT_EQ(Repair(kConstNothingWritten), u"<none>");
  EXPECT_EQ(Get(0x014E), 1);
}

TEST_F(CheckDevmodeTest, SettingsBackAtTheirValueFromBeforeTheSheetAreNotReported) {
  Set(0x1001, 0);
  const std::vector<BYTE> before = devmode_;  // 2-sided printing off before the sheet
  Set(0x0010, 2);
  EXPECT_EQ(Repair(kConstNothingWritten, FALSE, before.data()), u"<none>");
  Set(0x0010, 2);
  LPWSTR text = nullptr;
  ASSERT_EQ(const_CheckAndSolveDEVMODE(FALSE, resource_get_hInstance(), &ui_, handle_, dm(), nullptr, pd(), 712,
                                       nullptr, &text),
            kConstWritten);
  EXPECT_EQ(std::u16string(text), u"These settings were changed:\n\n2-sided printing: Off\n");
  GlobalFree(text);
}

TEST_F(CheckDevmodeTest, EdgePositionsFollowOrientationAndPagesPerSheet) {
  struct Case {
    LONG orientation, pages, marginEdge, stapleEdge;
    WORD result;
    LONG margin, staple;
  } cases[] = {{1, 2, 1, 0, 0, 5, 0}, {2, 2, 1, 0, 0, 6, 0}, {2, 1, 0, 0x0103, 0, 0, 4}, {1, 6, 1, 0, 1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pages);
    Set(0x0007, c.orientation);
    Set(0x0127, c.pages);
    Set(0x010B, 0);  // positions first: writing a position rewrites its edge
    Set(0x0140, 0);
    Set(0x0145, c.marginEdge);
    Set(0x0146, c.stapleEdge);
    ConstChangedList changed{};
    cnstUtil_Init(changed);
    EXPECT_EQ(cnstDev_CheckDDD(&ui_, Ctx(), &changed), c.result);
    if (c.result == 0) {
      EXPECT_EQ(Get(0x010B), c.margin);
      EXPECT_EQ(Get(0x0140), c.staple);
      std::vector<WORD> expected;
      if (c.margin != 0) expected.push_back(0x010B);
      if (c.staple != 0) expected.push_back(0x0140);
      EXPECT_EQ(std::vector<WORD>(changed.array.entries, changed.array.entries + changed.array.count), expected);
    }
    cnstUtil_Free(changed);
  }
  // After an orientation change every position is rewritten, even when it stays the same.
  Set(0x0127, 2);
  Set(0x0145, 1);
  const SHORT portrait = 1;
  EXPECT_EQ(const_TransEdge(Ctx(), ConstItemValue{0x0007, DdmTypeI16, &portrait}), 0);
  EXPECT_EQ(Get(0x010B), 5);
  const BYTE six = 6;
  EXPECT_EQ(const_TransEdge(Ctx(), ConstItemValue{0x0127, DdmTypeByte, &six}), 1);
}

}  // namespace

namespace {

TEST_F(CheckDevmodeTest, OutputBinFollowsTheFinisherWhereTheDeviceSaysSo) {
  YAML::Node source = ColorSource();
  source["printer_info"]["capabilities_1"][0] = 0x00000183;  // capability 40: the bin follows the finisher
  ASSERT_NE(Open(source), nullptr);
  Set(0x01BC, 0);
  Set(0x101E, 1);
  struct Case {
    LONG finisher;
    LONG bin;
  } cases[] = {{0, 26}, {15, 3}};
  for (const Case& c : cases) {
    Set(0x1107, c.finisher);
    Set(0x010A, 3);
    EXPECT_EQ(Repair(kConstNothingWritten), u"<none>");  // the bin is not reported
    EXPECT_EQ(Get(0x010A), c.bin) << c.finisher;
  }
  // Without the capability nothing is recomputed.
  ASSERT_NE(Open(ColorSource()), nullptr);
  Set(0x1107, 0);
  Set(0x101E, 1);
  Set(0x010A, 3);
  EXPECT_TRUE(const_UpdateOutputBin(handle_, dm(), pd()));
  EXPECT_EQ(Get(0x010A), 3);
}

}  // namespace

namespace {

TEST_F(CheckDevmodeTest, RulesAreWalkedUnderTheTurnedOrientation) {
  // Long edge refused in landscape: a portrait devmode meets the rule, a landscape one does not.
  YAML::Node source = ColorSource();
  YAML::Node rule = YAML::Clone(source["conflicts"][1]);
  rule["id"] = static_cast<int>(source["conflicts"].size()) + 1;
  rule["conditions"][0]["id"] = 0x0007;
  rule["conditions"][0]["value"]["type"] = "i16";
  rule["conditions"][0]["value"]["value"] = 2;
  source["conflicts"].push_back(rule);
  source["document_option_items"][17]["conflicts"].push_back(rule["id"]);
  ASSERT_NE(Open(source), nullptr);
  Set(0x1001, 1);
  Set(0x0010, 2);
  Set(0x0007, 1);
  EXPECT_EQ(Repair(kConstWritten), u"2-sided printing: Off\n");
  EXPECT_EQ(Get(0x0007), 1);
  Set(0x0010, 2);
  Set(0x0007, 2);
  EXPECT_EQ(Repair(kConstNothingWritten), u"<none>");
  EXPECT_EQ(Get(0x0010), 2);
}

}  // namespace
