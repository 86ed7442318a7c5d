// The cover-sheet form list and the sender list: names, ordering and the choices made at opening.
#include <gtest/gtest.h>

#include "fax/forms/form_path_list.h"
#include "fax/sender/sender_list.h"
#include "fax_test_records.h"

#include <string>

namespace {

TEST(FaxFormList, FormNamesFollowTheEightThreeRule) {
  std::u16string folder, name;
  uiSplitFormPath(u"c:\\forms\\cover.zfd", &folder, &name);
  EXPECT_EQ(folder, u"c:\\forms");
  EXPECT_EQ(name, u"cover");
  uiSplitFormPath(u"cover.zfd", &folder, &name);
  EXPECT_EQ(folder, u"cover.zfd");
  EXPECT_EQ(name, u"cover");
  struct Row {
    const char16_t* path;
    BOOL refused;
  };
  const Row rows[] = {
      {u"c:\\forms\\cover.zfd", FALSE},     {u"c:\\forms\\covering.zfd", FALSE}, {u"c:\\forms\\coverings.zfd", TRUE},
      {u"c:\\my.forms\\cover.zfd", TRUE},   {u"c:\\forms\\cover", TRUE},         {u"", TRUE},
  };
  for (const Row& row : rows) EXPECT_EQ(uiIsErrForm(row.path), row.refused) << std::string(row.path, row.path + 3);
  const std::u16string longest = u"c:\\" + std::u16string(kFormPathChars - 9, u'f') + u"\\a.zfd";
  ASSERT_EQ(longest.size(), kFormPathChars);
  EXPECT_FALSE(uiIsErrForm(longest));
  EXPECT_TRUE(uiIsErrForm(u"c" + longest)) << "longer than the item holds: refused, never cut";
}

TEST(FaxFormList, TheCurrentFormLeadsOnceAndTheTenthFalls) {
  std::vector<std::u16string> stored;
  for (int i = 0; i < 10; ++i) stored.push_back(u"f" + std::u16string(1, static_cast<char16_t>(u'0' + i)) + u".zfd");
  EXPECT_EQ(uiFormOpeningLines(stored, u"f3.zfd").front(), u"f3.zfd");
  EXPECT_EQ(uiFormOpeningLines(stored, u"f3.zfd").size(), 10u);
  std::vector<std::u16string> lines = uiFormOpeningLines(stored, u"new.zfd");
  EXPECT_EQ(lines.front(), u"new.zfd");
  EXPECT_EQ(lines.back(), u"f8.zfd") << "the tenth stored form is dropped";
  EXPECT_EQ(uiFormOpeningLines(stored, u""), stored);
  uiFormTakePath(&lines, u"f5.zfd");
  EXPECT_EQ(lines.front(), u"f5.zfd");
  EXPECT_EQ(lines.size(), 10u);
  uiFormTakePath(&lines, u"other.zfd");
  EXPECT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines.front(), u"other.zfd");
}

using fax_test::Sender;
using fax_test::Stored;

TEST(FaxSenderList, OpeningBringsDevmodeAndListIntoAgreement) {
  // A stored sender moves to the top; the devmode takes the stored values when they differ.
  SenderListPlan plan = uiSenderListPlan(Stored(3), Sender(u"S2", u"old"), 0);
  EXPECT_EQ(plan.selected, 0);
  EXPECT_EQ(std::u16string(plan.lines[0].registrationName), u"S2");
  EXPECT_TRUE(plan.itemsTakeSelected);
  EXPECT_EQ(plan.result, 1);
  // An unknown sender is added at the top with 5025, or cleared with 5026 when ten are stored.
  plan = uiSenderListPlan(Stored(3), Sender(u"New"), 0);
  EXPECT_EQ(plan.lines.size(), 4u);
  EXPECT_EQ(plan.message, 5025u);
  EXPECT_EQ(plan.result, 1);
  plan = uiSenderListPlan(Stored(10), Sender(u"New"), 0);
  EXPECT_EQ(plan.lines.size(), 10u);
  EXPECT_EQ(plan.message, 5026u);
  EXPECT_TRUE(plan.clearItems);
  EXPECT_EQ(plan.result, 0);
  // The cover sheet's combo selects the none line.
  plan = uiSenderListPlan(Stored(3), Sender(u"New"), 1);
  EXPECT_EQ(plan.selected, 3);
  EXPECT_EQ(plan.message, 5044u);
  plan = uiSenderListPlan(Stored(3), Sender(u"S1"), 1);
  EXPECT_EQ(plan.selected, 1) << "the cover sheet's combo keeps the stored order";
  EXPECT_EQ(plan.result, 0);
  // Without a sender chosen the dialog's combo, as the cover sheet's, shows its none line.
  plan = uiSenderListPlan(Stored(3), Sender(u""), 0);
  EXPECT_TRUE(plan.clearItems);
  EXPECT_EQ(plan.selected, 3);
  EXPECT_EQ(uiSenderListPlan(Stored(10), Sender(u"New"), 0).selected, 10);
  // More than ten stored records never make more than ten lines.
  EXPECT_EQ(uiSenderListPlan(Stored(11), Sender(u""), 1).lines.size(), 10u);
}

TEST(FaxSenderList, ButtonStatesAndCaseBlindNames) {
  const SenderButtons editing = uiSenderButtonsOf(kSenderEditing, TRUE);
  EXPECT_FALSE(editing.edit);
  EXPECT_TRUE(editing.regist);
  EXPECT_EQ(editing.mask, 0xFF);
  EXPECT_EQ(uiSenderButtonsOf(kSenderTyping, TRUE).mask, 0x3F);
  EXPECT_TRUE(uiSenderButtonsOf(kSenderChosen, TRUE).remove);
  const SenderButtons locked = uiSenderButtonsOf(kSenderChosen, FALSE);
  EXPECT_FALSE(locked.edit || locked.remove || locked.regist || locked.create);
  EXPECT_EQ(locked.mask, 0x20);
  EXPECT_EQ(uiSenderFindName(Stored(3), u"s1"), 1);
  EXPECT_EQ(uiSenderFindName(Stored(3), u"S9"), -1);
}

}  // namespace
