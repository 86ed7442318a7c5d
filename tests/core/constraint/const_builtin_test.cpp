/*
 * Tests the checks that are coded as functions instead of model rules: the poster zoom check, the
 * verdicts on stamp, poster and colour items, and the choice of the output bin. The fixture tests
 * open a model from ColorSource, put the surrounding settings in place and then ask for the
 * verdict on one candidate value. The bin table passes plain option values to local_GetOutputBin
 * and so needs no open model, while the last test takes the same computation through the devmode.
 */
#include "core/constraint/const_builtin.h"

#include "constraint_fixture.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using constraint_test::ColorSource;
using constraint_test::Outcome;
using testing::ElementsAre;

class BuiltinTest : public constraint_test::ConstraintTest {};

TEST_F(BuiltinTest, PosterTilesAgainstTheZoomedDocument) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  Set(0x0141, 1);
  Set(0x0128, 0x0202);
  Set(0x0501, 1);
  Set(0x0008, 9);
  Set(0x0106, 267);
  struct Case {
    LONG zoom;
    WORD verdict;
  } cases[] = {{200, 0}, {250, kPosterTooSmall}, {100, kPosterTooLarge}};
  for (const Case& c : cases) {
    // The item is declared DdmTypeU16, so the value is narrowed to a WORD before its address is
    // passed.
    const WORD zoom = static_cast<WORD>(c.zoom);
    const ConstItemValue test{0x0107, DdmTypeU16, &zoom};
    WORD* involved = nullptr;
    EXPECT_EQ(cnst_HardCheckPOSTERCheck(Ctx(), test, &involved), c.verdict) << c.zoom;
    if (c.verdict != 0) {
      ASSERT_NE(involved, nullptr);
      // The list ends with a 0, so five entries are read for four item ids.
      EXPECT_THAT(std::vector<WORD>(involved, involved + 5), ElementsAre(0x0008, 0x0106, 0x0128, 0x0501, 0));
      // The list belongs to the caller once the check has returned a verdict; without a verdict
      // the pointer stays null and there is nothing to free.
      GlobalFree(involved);
    } else {
      EXPECT_EQ(involved, nullptr);
    }
  }
  Set(0x0501, 0);  // without zoom nothing is checked
  const WORD zoom = 250;
  EXPECT_EQ(cnst_HardCheckPOSTERCheck(Ctx(), ConstItemValue{0x0107, DdmTypeU16, &zoom}, nullptr), 0);
}

TEST_F(BuiltinTest, FixedAndStampRules) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  EXPECT_EQ(Evaluate(0x0504, DdmTypeFlag, nullptr).action, kActionHidden);
  const LONG poster = 1;
  SetText(0x0129, u"");
  EXPECT_EQ(Evaluate(0x0141, DdmTypeU16, &poster).action, kActionNone);
  // An empty text counts as no stamp, so only this text turns the same poster value from no action
  // into a warning.
  SetText(0x0129, u"Draft");
  const Outcome o = Evaluate(0x0141, DdmTypeU16, &poster);
  EXPECT_EQ(o.action, kActionWarning);
  EXPECT_THAT(o.involved, ElementsAre(0x0129, 0x0141));
  // The opposite direction: with the poster value already stored, item 0x0506 is disabled, and the
  // related list names the items behind it.
  Set(0x0141, 1);
  const Outcome stamp = Evaluate(0x0506, DdmTypeFlag, nullptr);
  EXPECT_EQ(stamp.action, kActionDisabled);
  EXPECT_THAT(stamp.related, ElementsAre(0x0128, 0x0129));
}

TEST_F(BuiltinTest, IcmModeThreeNeedsThePlatformsColourManagement) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  const LONG three = 3, two = 2;
  kvt::test::SetOsVersion(4, 0, 1381);
  EXPECT_EQ(Evaluate(0x0125, DdmTypeU16, &three).action, kActionDisabled);
  // The old platform version blocks only the value 3; the value 2 stays available on it.
  EXPECT_EQ(Evaluate(0x0125, DdmTypeU16, &two).action, kActionNone);
  kvt::test::SetOsVersion(5, 1, 2600);
  EXPECT_EQ(Evaluate(0x0125, DdmTypeU16, &three).action, kActionNone);
}

TEST(OutputBin, FromFinishingOptions) {
  struct Case {
    OutputBinOptions o;
    WORD bin;
  } cases[] = {
      {{7, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 6},   {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 12},
      {{2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 15},  {{14, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 23},
      {{13, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 25}, {{13, 1, 0, 1, 0, 0, 0, 0, 0, 0}, 1},
      {{15, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1},  {{0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 26},
      {{0, 1, 0, 0, 0, 1, 0, 0, 0, 0}, 12},  {{0, 1, 0, 0, 0, 11, 0, 0, 0, 0}, 1},
      {{0, 1, 0, 0, 1, 0, 0, 0, 0, 0}, 12},  {{0, 1, 1, 0, 1, 0, 0, 0, 0, 0}, 1},
      {{0, 2, 0, 0, 0, 0, 0, 0, 0, 0}, 24},  {{0, 3, 0, 0, 0, 11, 0, 0, 0, 0}, 21},
      {{0, 3, 0, 0, 0, 0, 2, 1, 0, 0}, 21},  {{0, 3, 0, 0, 0, 0, 0, 0, 0, 0}, 23},
      {{0, 4, 0, 0, 0, 0, 0, 0, 0, 3}, 20},  {{0, 4, 0, 0, 0, 0, 0, 0, 0, 4}, 21},
      {{0, 4, 0, 0, 0, 2, 0, 0, 0, 0}, 12},  {{0, 4, 0, 0, 0, 0, 0, 0, 0, 0}, 1},
      {{0, 5, 0, 0, 0, 1, 0, 0, 0, 0}, 1},
  };
  // Single fields can overturn a result: the first field 13 with the fourth at 1 gives bin 25, but
  // setting the second field to 1 as well gives bin 1.
  for (const Case& c : cases) {
    EXPECT_EQ(local_GetOutputBin(c.o), c.bin) << int(c.o.outputKind) << "/" << int(c.o.finisher);
  }
}

TEST_F(BuiltinTest, OutputBinIsWrittenOnlyWhenItChanges) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  Set(0x01BC, 7);
  WORD bin = 0;
  ASSERT_TRUE(const_HardUpdateOutputBin(handle_, dm(), pd(), &bin));
  EXPECT_EQ(bin, 6);
  // The bin goes both to the out parameter and into the devmode; 7 leads to 6 as in the first row
  // of the table above.
  EXPECT_EQ(Get(0x010A), 6);
  EXPECT_FALSE(const_HardUpdateOutputBin(handle_, nullptr, pd(), &bin));
}

}  // namespace
