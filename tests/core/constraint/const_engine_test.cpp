/*
 * Tests how the rules of a model are evaluated for a candidate value and how their solutions are
 * applied. Many tests edit the YAML of ColorSource before Open, then set the devmode items that
 * the conditions read, and check the action, the matched rules and the item lists in the Outcome.
 * Rule ids count from 1, so conflicts[0] in the YAML is rule 1. Edits to the YAML therefore have
 * to come before Open, and Set after it.
 */
#include "constraint_fixture.h"

#include "core/constraint/const_builtin.h"
#include "platform/win/win32.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using constraint_test::ColorSource;
using constraint_test::Outcome;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

constexpr DDMID kDuplex = 0x0010, kDuplexUnit = 0x1001, kPaper = 0x0008, kOrientation = 0x0007;
constexpr DDMID kStaple = 0x0140, kOutputPaper = 0x0106, kCopies = 0x000C;

// Builds one condition of a rule. The join tells how it connects to the condition after it: 1 for
// and, 2 for or, 3 for the end of the group.
YAML::Node Cond(int op, int id, const char* type, long value, int join) {
  YAML::Node c;
  c["op"] = op;
  c["id"] = id;
  c["value"]["type"] = type;
  c["value"]["value"] = value;
  c["join"] = join;
  return c;
}

class EngineTest : public constraint_test::ConstraintTest {};

TEST_F(EngineTest, AnItemWithoutRulesLeavesTheCallersRecordAsItWas) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  ConstData* data = const_AllocConstData();
  // The record is filled beforehand so that both clearing it and adding to it would show up in the
  // checks below.
  data->action = kActionMargin;
  cnstUtil_Add(data->rules7, 3);
  cnstUtil_Add(data->related, 0x0108);
  BYTE landscape[4] = {2, 0, 0, 0};
  ASSERT_EQ(const_UpdateConstDataX(kPassNormal, nullptr, handle_, dm(), pd(), nullptr, kOrientation, DdmTypeI16, landscape,
                                   data, nullptr, FALSE),
            kConstOk);
  EXPECT_EQ(data->action, kActionMargin);
  EXPECT_EQ(data->rules7.array.count, 1);
  EXPECT_EQ(data->related.array.entries[0], 0x0108);
  const_FreeConstData(data);
  // Without a model handle and a record to fill, the call reports failure.
  EXPECT_EQ(const_UpdateConstDataX(0, nullptr, nullptr, dm(), pd(), nullptr, kDuplex, DdmTypeI16, nullptr, nullptr,
                                   nullptr, FALSE),
            kConstFailure);
}

TEST_F(EngineTest, DuplexWithoutTheUnitMatchesTheRequirementAndTheWarning) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  Set(kDuplexUnit, 0);
  const LONG longEdge = 2;
  Outcome o = Evaluate(kDuplex, DdmTypeI16, &longEdge);
  ASSERT_EQ(o.result, kConstOk);
  EXPECT_EQ(o.action, kActionNotOpen);  // 700 beats the warning's 300
  // The requirement and the warning are kept in separate lists, so both matches stay readable
  // although only the stronger action survives.
  EXPECT_THAT(o.rules7, ElementsAre(2));
  EXPECT_THAT(o.rules8, ElementsAre(1));
  EXPECT_THAT(o.related, ElementsAre(kDuplexUnit));
  EXPECT_THAT(o.involved, ElementsAre(kDuplexUnit, kDuplex));

  Set(kDuplexUnit, 1);
  o = Evaluate(kDuplex, DdmTypeI16, &longEdge);
  EXPECT_EQ(o.action, kActionNone);
  EXPECT_TRUE(o.rules7.empty());
  EXPECT_TRUE(o.rules8.empty());
  EXPECT_THAT(o.involved, ElementsAre(kDuplexUnit, kDuplex));  // an evaluated requirement is involved either way

  // The item as a whole carries the paper rule as well.
  Set(kPaper, 262);
  o = Evaluate(kDuplex, DdmTypeI16, &longEdge, kPassNormal, nullptr, TRUE);
  EXPECT_EQ(o.action, kActionError);
  // The duplex unit is present now, so its requirement does not match and only the paper rule
  // remains. The unit still appears among the related items.
  EXPECT_THAT(o.rules7, ElementsAre(1));
  EXPECT_THAT(o.related, UnorderedElementsAre(kPaper, kDuplexUnit));
}

TEST_F(EngineTest, ConditionGroupsJoinByAndOrAndEndAtJoinThreeOrFour) {
  // Rule: staple not none is refused when copies = 5 AND (orientation = 2 OR output paper = 3).
  YAML::Node source = ColorSource();
  // A YAML::Node refers to shared data, so replacing the conditions through this variable changes
  // the source that Open reads.
  YAML::Node rule = source["conflicts"][2];
  rule["conditions"] = YAML::Node(YAML::NodeType::Sequence);
  rule["conditions"].push_back(Cond(1, kCopies, "i16", 5, 1));
  rule["conditions"].push_back(Cond(1, kOrientation, "i16", 2, 2));
  rule["conditions"].push_back(Cond(1, kOutputPaper, "u16", 3, 3));
  ASSERT_NE(Open(source), nullptr);
  Set(0x1002, 1);  // the finisher that stapling requires
  const LONG oneStaple = 1;  // read in the width of the type given
  struct Case {
    LONG copies, orientation, outputPaper;
    SHORT action;
  } cases[] = {{5, 2, 1, kActionError}, {5, 1, 3, kActionError}, {5, 1, 1, kActionNone}, {4, 2, 3, kActionNone}};
  // The last row shows the grouping: with 4 copies, landscape and output paper 3, reading strictly
  // from left to right would give a match through the final or. The expected result is no action,
  // because the or belongs inside the and.
  for (const Case& c : cases) {
    Set(kCopies, c.copies);
    Set(kOrientation, c.orientation);
    Set(kOutputPaper, c.outputPaper);
    const Outcome o = Evaluate(kStaple, DdmTypeU16, &oneStaple);
    EXPECT_EQ(o.action, c.action) << c.copies << " " << c.orientation << " " << c.outputPaper;
  }
}

TEST_F(EngineTest, AGroupThatNothingClosesNeverMatches) {
  YAML::Node source = ColorSource();
  // Join 1 announces another condition, but none follows, so the group stays open. Paper 262 would
  // otherwise make rule 1 match.
  source["conflicts"][0]["conditions"][0]["join"] = 1;
  ASSERT_NE(Open(source), nullptr);
  Set(kPaper, 262);
  const LONG longEdge = 2;
  EXPECT_TRUE(Evaluate(kDuplex, DdmTypeI16, &longEdge, kPassNormal, nullptr, TRUE).rules7.empty());
}

TEST_F(EngineTest, AValueListTriesOnlyTheEqualValue) {
  // Rule 1 names the duplex values {1, 2, 4} through a group instead of the single value 2.
  YAML::Node source = ColorSource();
  YAML::Node group;
  // The next group after the model's own.
  const int id = static_cast<int>(source["grouped_values"].size()) + 1;
  group["id"] = id;
  group["kept_u16"] = 0;
  group["element_type"] = 2;
  group["element_size"] = 2;
  group["elements"].push_back(1);
  group["elements"].push_back(2);
  group["elements"].push_back(4);
  source["grouped_values"].push_back(group);
  source["conflicts"][0]["rule"]["value"]["type"] = "group";
  // With the type set to group, this number is the id of the list and no longer a duplex value.
  source["conflicts"][0]["rule"]["value"]["value"] = id;
  ASSERT_NE(Open(source), nullptr);
  Set(kPaper, 262);
  // Keeps the duplex unit requirement out of rules7, so that only rule 1 can appear there.
  Set(kDuplexUnit, 1);
  const LONG three = 3, two = 2;
  // 3 is not among 1, 2 and 4, so the rule is not tried, although its paper condition holds.
  EXPECT_TRUE(Evaluate(kDuplex, DdmTypeI16, &three, kPassNormal, nullptr, TRUE).rules7.empty());
  EXPECT_THAT(Evaluate(kDuplex, DdmTypeI16, &two, kPassNormal, nullptr, TRUE).rules7, ElementsAre(1));
}

TEST_F(EngineTest, ChangedListFilterSkipsItemsTheChangeDidNotTouch) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  Set(kDuplexUnit, 0);
  const LONG longEdge = 2;
  const WORD unrelated[] = {0x0108, 0};
  const WORD touching[] = {kDuplex, 0};
  // The list of changed items ends with a 0. Nothing in this one concerns duplex, so the missing
  // unit goes unreported until the list names duplex itself.
  EXPECT_EQ(Evaluate(kDuplex, DdmTypeI16, &longEdge, kPassNormal, unrelated).action, kActionNone);
  EXPECT_EQ(Evaluate(kDuplex, DdmTypeI16, &longEdge, kPassNormal, touching).action, kActionNotOpen);
}

TEST_F(EngineTest, DefaultsPassKeepsALockedCurrentValue) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  Set(kDuplexUnit, 0);
  Set(kDuplex, 2);  // the current value itself is not openable (kind 7)
  const LONG shortEdge = 3;
  // The unit is missing, yet the candidate 3 draws no action in this pass, since the stored value
  // 2 is already locked.
  const Outcome o = Evaluate(kDuplex, DdmTypeI16, &shortEdge, kPassDefaults);
  EXPECT_EQ(o.action, kActionNone);
}

TEST_F(EngineTest, SizeConditionAndSizeCheckKindFlagUserPapersOutsideTheirRange) {
  // Rule 4 (size condition on Tray 1, kind-1 size check) moved from A5 to the first user paper.
  YAML::Node source = ColorSource();
  source["conflicts"][3]["rule"]["value"]["value"] = 262;
  // The rule now concerns paper, so its id must also stand in the list of rules kept by that
  // option item.
  source["document_option_items"][8]["conflicts"].push_back(4);
  ASSERT_NE(Open(source), nullptr);
  Set(0x1701, 1000);  // user paper 1: 100 x 150 mm, below Tray 1's smallest paper
  Set(0x1715, 1500);
  Set(kOutputPaper, 267);
  Set(0x0109, 1);
  Set(0x000D, 1);
  const LONG user = 262;
  Outcome o = Evaluate(kPaper, DdmTypeI16, &user);
  EXPECT_EQ(o.action, kActionWarning);
  EXPECT_THAT(o.rules7, ElementsAre(4));
  // Only the low four bits are compared; higher flags may be set without failing the test.
  EXPECT_EQ(o.flags & 0xF, 0xF);  // the size condition's 0x2 and the kind-1 read bits

  Set(0x0109, 4);  // bypass tray takes 90 x 148 mm and up
  // Now 200 x 280 mm, well above the smallest size of the bypass tray, so rule 4 no longer
  // matches.
  Set(0x1701, 2000);
  Set(0x1715, 2800);
  o = Evaluate(kPaper, DdmTypeI16, &user);
  EXPECT_TRUE(o.rules7.empty());
}

TEST_F(EngineTest, SolutionsWriteValuesAndStandInsForDefaults) {
  YAML::Node source = ColorSource();
  YAML::Node solution;
  solution["op"] = 1;
  solution["id"] = kPaper;
  solution["value"]["type"] = "i16";
  solution["value"]["value"] = -32767;  // 0x8001 in an i16
  // Appended behind the solution the rule already has, so applying rule 1 writes two items: duplex
  // goes to 1 and the paper to its default.
  source["conflicts"][0]["solutions"].push_back(solution);
  ASSERT_NE(Open(source), nullptr);
  Set(kDuplex, 2);
  Set(kPaper, 262);
  const ConstContext ctx = Ctx();
  ConstChangedList changed{};
  // The list must be initialised before use and freed by its owner afterwards.
  cnstUtil_Init(changed);
  const WORD rules[] = {1};
  EXPECT_EQ(cnstDDD_ApplySolution(TRUE, ctx, &changed, 1, rules), kConstWritten);
  EXPECT_EQ(Get(kDuplex), 1);
  EXPECT_EQ(Get(kPaper), 9);  // the model's default paper, not 0x8001
  EXPECT_EQ(changed.array.count, 2);
  cnstUtil_Free(changed);
  const WORD noSolutions[] = {4};
  // Rule 4 exists but has no solutions, which counts as nothing written, whereas the unknown rule
  // 400 is a failure. Both calls may leave out the list of changes.
  EXPECT_EQ(cnstDDD_ApplySolution(TRUE, ctx, nullptr, 1, noSolutions), kConstNothingWritten);
  const WORD missing[] = {400};
  EXPECT_EQ(cnstDDD_ApplySolution(TRUE, ctx, nullptr, 1, missing), kConstFailure);
}

}  // namespace
