#include "core/constraint/const_all_items.h"

#include "constraint_fixture.h"
#include "core/ddd/ddd_id_index.h"
#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/util/resource_service.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using constraint_test::ColorSource;

class AllItemsTest : public constraint_test::ConstraintTest {
 protected:
  // Runs the pass as the defaults button does, while it answers 2; the answers in order.
  std::vector<INT> RunUntilSettled() {
    CdmSkipListEntry entries[8] = {};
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

// The engine's answers on a sample model as the property pages and the defaults button ask for them:
// every choice of every item in the normal and the defaults pass, every item as a whole, and the
// all-items pass (from the defaults, or with every item on its last choice) with its messages and
// the settings it leaves.
class PlainWalkTest : public AllItemsTest {
 protected:
  struct Answers {
    std::vector<constraint_test::Outcome> evaluations;
    std::vector<INT> passes;
    std::vector<std::u16string> messages;
    std::vector<BYTE> devmode, printerData;
    bool operator==(const Answers&) const = default;
  };

  Answers Collect(bool lastChoices) {
    EXPECT_TRUE(cdm_SetDefaultDevmode(handle_, dm(), pd(), u"Constraint test"));
    Answers a;
    std::vector<std::pair<DDMID, LONG>> last;
    for (const CdmHandlerRow& row : cdmRowsInKeyOrder()) {
      const WORD type = static_cast<WORD>(ddm_FindItem(row.id)->type);
      LPWSTR name = nullptr;
      void* value = nullptr;
      WORD valueType = 0;
      for (WORD n = 1; ddma_GetNameAndDEVMODE(handle_->main, handle_->linked, row.id, n, &name, &value, &valueType) ==
                       DDD_OK;
           ++n) {
        LONG number = 0;
        if (valueType != DDD_TYPE_TEXT) {
          std::memcpy(&number, value, valueType == DDD_TYPE_U8 ? 1 : valueType == DDD_TYPE_I16 || valueType == DDD_TYPE_U16 ? 2 : 4);
          a.evaluations.push_back(Evaluate(row.id, type, &number, kPassNormal));
          a.evaluations.push_back(Evaluate(row.id, type, &number, kPassDefaults));
          if (lastChoices) last.emplace_back(row.id, number);
        }
        dddFreeBlock(name);
        dddFreeBlock(value);
      }
      a.evaluations.push_back(Evaluate(row.id, type, nullptr, kPassNormal, nullptr, TRUE));
    }
    for (const auto& [id, number] : last) {
      const DdmItemInfo* item = ddm_FindItem(id);
      if (item->type == DdmTypeWStr || item->type == DdmTypeLogFont) continue;
      const DWORD raw = static_cast<DWORD>(number);
      ddm_SetValue(id, dm(), pd(), item->type, item->type == DdmTypeFlag ? 4 : ddm_StoredBytes(*item), &raw);
    }
    messages_.clear();
    a.passes = RunUntilSettled();
    a.messages = messages_;
    a.devmode.assign(dm(), dm() + kDevmodeLongSize);
    a.printerData.assign(pd(), pd() + kPrinterDataSize);
    return a;
  }
};

TEST_F(PlainWalkTest, TheIdIndexGivesTheAnswersOfThePlainWalkOnEverySampleModel) {
  for (const char* model : {"ormix_mf_c4500.yaml", "ormix_p_m2200.yaml", "ormix_p_j3000.yaml"}) {
    SCOPED_TRACE(model);
    ASSERT_NE(Open(YAML::LoadFile(std::string(KVT_SOURCE_DIR) + "/data/models/" + model)), nullptr);
    ASSERT_NE(handle_->main->idIndex, nullptr);
    const Answers indexed[] = {Collect(false), Collect(true)};
    EXPECT_GT(indexed[0].evaluations.size(), 40u);
    dddReleaseIdIndex(handle_->main);
    dddReleaseIdIndex(handle_->linked);
    EXPECT_TRUE(Collect(false) == indexed[0]);
    EXPECT_TRUE(Collect(true) == indexed[1]);
  }
}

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
