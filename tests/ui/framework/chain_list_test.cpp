/*
 * Exercises a list of caller-owned records, each stored under two keys, through its create, add,
 * search, walk, delete and destroy calls. New nodes go to the front of the chain, while index 0
 * means the oldest entry, so walks and indices run in opposite directions. Each test gets a fresh
 * list from the fixture, which also destroys it. The records are addresses of fixture or local
 * integers whose values are never read.
 */
#include "framework/chain_list.h"

#include "platform/win/test_hooks.h"
#include "ui/framework/leak_checked_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ChainListTest : public LeakCheckedTest {
 protected:
  void SetUp() override {
    LeakCheckedTest::SetUp();
    list_ = uiComChainListCreate();
    ASSERT_NE(list_, nullptr);
  }
  void TearDown() override {
    // Runs before the base class's TearDown, so the list is already gone when that one executes. A
    // null list_ is accepted here, which the destroy test relies on.
    uiComChainListDestroy(&list_);
    LeakCheckedTest::TearDown();
  }
  UiComChainList* list_ = nullptr;
  int a_ = 0, b_ = 0, c_ = 0;
};

TEST_F(ChainListTest, IndexCountsInOrderOfAdditionWhileWalksStartAtTheNewest) {
  ASSERT_TRUE(uiComChainListAdd(list_, 1, 10, &a_));
  ASSERT_TRUE(uiComChainListAdd(list_, 2, 20, &b_));
  ASSERT_TRUE(uiComChainListAdd(list_, 3, 30, &c_));
  EXPECT_EQ(uiComChainListGetDataByIndex(list_, 0), &a_);
  EXPECT_EQ(uiComChainListGetDataByIndex(list_, 2), &c_);
  EXPECT_EQ(uiComChainListGetDataByIndex(list_, 3), nullptr);
  EXPECT_EQ(uiComChainListGetDataByIndex(list_, -1), nullptr);

  std::vector<void*> walked;
  UiComChainNode* next = nullptr;
  // The position to continue from is kept in next, outside the list, so it is already known when
  // the body deletes the current node.
  for (void* record = uiComChainListSeqSearchStart(list_, &next); record != nullptr;
       record = uiComChainListSeqSearchNext(next, &next)) {
    walked.push_back(record);
    // Deleting the node just visited leaves the walk on its way.
    EXPECT_TRUE(uiComChainListDelete(list_, record == &a_ ? 1 : record == &b_ ? 2 : 3, UI_CHAIN_ANY_KEY2));
  }
  EXPECT_EQ(walked, (std::vector<void*>{&c_, &b_, &a_}));
  EXPECT_EQ(list_->count, 0);
  EXPECT_EQ(list_->first, nullptr);
}

// Inserting at a position of the order of addition: the first entry, between, the end, and an empty
// list; positions beyond the end are refused.
TEST_F(ChainListTest, AddByIndexPutsTheRecordAtThatPosition) {
  int d = 0;
  // The highest position accepted equals the count: 0 on an empty list, so 1 is refused here,
  // while 2 is accepted below once two entries exist.
  EXPECT_FALSE(uiComChainListAddByIndex(list_, 1, 0, 0, &a_));
  ASSERT_TRUE(uiComChainListAddByIndex(list_, 0, 1, 0, &a_));  // an empty list takes it at once
  ASSERT_TRUE(uiComChainListAddByIndex(list_, 0, 2, 0, &b_));  // b a
  ASSERT_TRUE(uiComChainListAddByIndex(list_, 2, 3, 0, &c_));  // b a c
  ASSERT_TRUE(uiComChainListAddByIndex(list_, 1, 4, 0, &d));   // b d a c
  std::vector<void*> order;
  for (LONG i = 0; i < list_->count; ++i) order.push_back(uiComChainListGetDataByIndex(list_, i));
  EXPECT_EQ(order, (std::vector<void*>{&b_, &d, &a_, &c_}));
  EXPECT_FALSE(uiComChainListAddByIndex(list_, 5, 5, 0, &d));
  EXPECT_FALSE(uiComChainListAddByIndex(list_, -1, 5, 0, &d));
  EXPECT_FALSE(uiComChainListAddByIndex(list_, 0, 5, 0, nullptr));
  EXPECT_EQ(list_->count, 4);
}

TEST_F(ChainListTest, AnyKey2MatchesOnlyWhenSearchedNotWhenStored) {
  ASSERT_TRUE(uiComChainListAdd(list_, 7, 5, &a_));
  ASSERT_TRUE(uiComChainListAdd(list_, 8, UI_CHAIN_ANY_KEY2, &b_));
  EXPECT_EQ(uiComChainListSearch(list_, 7, UI_CHAIN_ANY_KEY2), &a_);
  EXPECT_EQ(uiComChainListSearch(list_, 7, 5), &a_);
  EXPECT_EQ(uiComChainListSearch(list_, 7, 6), nullptr);
  // The wildcard stored with key 8 is an ordinary value here, so a search for second key 5 does
  // not match it.
  EXPECT_EQ(uiComChainListSearch(list_, 8, 5), nullptr);
  UiComChainNode* previous = nullptr;
  EXPECT_EQ(uiComChainListSearchForChainList(list_, 7, 5, &previous)->record, &a_);
  EXPECT_EQ(previous, list_->first);  // the newer node of key 8 stands before it
  EXPECT_FALSE(uiComChainListDelete(list_, 9, UI_CHAIN_ANY_KEY2));
}

TEST_F(ChainListTest, DeleteByIndexAndRefusals) {
  ASSERT_TRUE(uiComChainListAdd(list_, 1, 1, &a_));
  EXPECT_FALSE(uiComChainListDeleteByIndex(list_, 1));
  EXPECT_FALSE(uiComChainListDeleteByIndex(list_, -1));
  EXPECT_TRUE(uiComChainListDeleteByIndex(list_, 0));
  EXPECT_EQ(list_->count, 0);
  EXPECT_EQ(list_->first, nullptr);

  ASSERT_TRUE(uiComChainListAdd(list_, 1, 1, &a_));
  ASSERT_TRUE(uiComChainListAdd(list_, 2, 2, &b_));
  ASSERT_TRUE(uiComChainListAdd(list_, 3, 3, &c_));
  // Later entries close up after a deletion: c moves from index 2 to index 1.
  EXPECT_TRUE(uiComChainListDeleteByIndex(list_, 1));  // the middle node, b
  EXPECT_EQ(uiComChainListGetDataByIndex(list_, 0), &a_);
  EXPECT_EQ(uiComChainListGetDataByIndex(list_, 1), &c_);

  EXPECT_FALSE(uiComChainListAdd(list_, 4, 4, nullptr));
  EXPECT_FALSE(uiComChainListAdd(nullptr, 4, 4, &a_));
  // Makes the next allocation fail; the refused add must leave the count at 2.
  kvt::test::FailAllocationAt(1);
  EXPECT_FALSE(uiComChainListAdd(list_, 4, 4, &a_));
  EXPECT_EQ(list_->count, 2);
}

TEST_F(ChainListTest, DestroyClearsThePointerSoASecondDestroyIsHarmless) {
  ASSERT_TRUE(uiComChainListAdd(list_, 1, 1, &a_));
  UiComChainList* list = list_;
  // The local pointer takes over the list, so TearDown finds null and does not destroy it again.
  list_ = nullptr;
  EXPECT_TRUE(uiComChainListDestroy(&list));
  EXPECT_EQ(list, nullptr);
  // A null list counts as already destroyed and succeeds; only a null address of the pointer is
  // refused.
  EXPECT_TRUE(uiComChainListDestroy(&list));
  EXPECT_FALSE(uiComChainListDestroy(nullptr));
}

}  // namespace
