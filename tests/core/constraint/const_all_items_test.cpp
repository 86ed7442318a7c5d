#include "core/constraint/const_all_items.h"

#include "constraint_fixture.h"
#include "core/util/resource_service.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using constraint_test::ColorSource;

class AllItemsTest : public constraint_test::ConstraintTest {
 protected:
  // Runs the pass as the defaults button does, while it answers 2; the answers in order.
  std::vector<INT> RunUntilSettled() {
    CdmSkipEntry entries[8] = {};
    CdmSkipList skip{entries, 0, 8};
    WORD last = 0;
    std::vector<INT> answers;
    for (int guard = 0; guard < 50; ++guard) {
      LPWSTR message = nullptr;
      const INT r = cdmAllDataConstUpdate(resource_get_hInstance(), handle_, nullptr, dm(), pd(), &message, nullptr,
                                          &skip, &last);
      answers.push_back(r);
      messages_.push_back(message != nullptr ? std::u16string(message) : u"<none>");
      if (message != nullptr) GlobalFree(message);
      if (r != 2) break;
    }
    return answers;
  }

  std::vector<std::u16string> messages_;
};

TEST_F(AllItemsTest, SettledDefaultsAnswerOneAtOnce) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  EXPECT_EQ(RunUntilSettled(), std::vector<INT>{1});
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
}

TEST_F(AllItemsTest, ASolutionIsAppliedOnceAndThePassSettles) {
  ASSERT_NE(Open(ColorSource()), nullptr);
  Set(0x1001, 0);
  Set(0x0010, 2);  // duplex without the unit: the warning's solution turns it off
  EXPECT_EQ(RunUntilSettled(), (std::vector<INT>{2, 1}));
  EXPECT_EQ(Get(0x0010), 1);
  // The change is explained by the rule's warning, as the settings were when it was found.
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0],
            u"2-sided printing cannot be set to Long edge with the following settings:\n\nDuplex unit: Not installed\n"
            u"\nThese settings will be changed:\n\n2-sided printing: Off\n\nDo you want to continue?");
  EXPECT_EQ(messages_[1], u"<none>");
}

TEST_F(AllItemsTest, RulesThatKeepFlippingAnItemEndWithAnErrorBox) {
  // Long edge asks for short edge and short edge for long edge: the pass can never settle.
  YAML::Node source = ColorSource();
  const int next = static_cast<int>(source["conflicts"].size()) + 1;
  for (int i = 0; i < 2; ++i) {
    YAML::Node rule = YAML::Load("{action: 3, message: flip, conditions: []}");
    rule["id"] = next + i;
    rule["rule"] = YAML::Load(i == 0 ? "{op: 1, id: 0x0010, value: {type: i16, value: 2}}"
                                     : "{op: 1, id: 0x0010, value: {type: i16, value: 3}}");
    rule["solutions"].push_back(YAML::Load(i == 0 ? "{op: 1, id: 0x0010, value: {type: i16, value: 3}}"
                                                  : "{op: 1, id: 0x0010, value: {type: i16, value: 2}}"));
    source["conflicts"].push_back(rule);
    source["document_option_items"][17 + i]["conflicts"].push_back(next + i);
  }
  ASSERT_NE(Open(source), nullptr);
  Set(0x0010, 2);
  const std::vector<INT> answers = RunUntilSettled();
  EXPECT_EQ(answers, (std::vector<INT>{2, 2, -1}));
  const auto boxes = kvt::test::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Default Set Err");
  EXPECT_EQ(boxes[0].text.substr(0, 13), u"DDMID = 0x10 ");
}

}  // namespace
