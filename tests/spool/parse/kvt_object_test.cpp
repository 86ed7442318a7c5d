// Objects on the job heap: a freed small object's block comes back for the next object of its size
// class as a new, zeroed object; chains and large objects go back to the heap.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "winnt4.0/spool/parse/kvt_object.h"

namespace {

class KvtObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context_ = std::make_unique<SplJobContext>();
    context_->heap = HeapCreate(0, 0, 0);
    ASSERT_NE(context_->heap, nullptr);
  }
  void TearDown() override { HeapDestroy(context_->heap); }

  KvtObject* Filled(DWORD size, WORD code) {
    KvtObject* object = KVTAllocObj(context_.get(), size, code, nullptr);
    std::memset(object->Payload(), 0xA5, size);
    return object;
  }

  std::unique_ptr<SplJobContext> context_;
};

TEST_F(KvtObjectTest, AReusedBlockIsANewZeroedObject) {
  KvtObject* first = Filled(20, 0x4141);
  ASSERT_NE(KVTAllocMore(context_.get(), first, 30), nullptr);
  first->next->Payload()[0] = 0xA5;
  KVTFreeObj(context_.get(), first);
  EXPECT_EQ(kvt::test::LiveHeapBlocks(context_->heap), 2u) << "both chunks kept for reuse";

  // 17 to 32 bytes share a class: the blocks of 20 and 30 bytes serve objects of 32.
  KvtObject* reused = KVTAllocObj(context_.get(), 32, 0x4242, nullptr);
  KvtObject* other = KVTAllocObj(context_.get(), 32, 0x4343, nullptr);
  EXPECT_EQ(kvt::test::LiveHeapBlocks(context_->heap), 2u) << "no new block for either";
  for (KvtObject* object : {reused, other}) {
    EXPECT_EQ(object->size, 32u);
    EXPECT_EQ(object->next, nullptr);
    EXPECT_EQ(object->previous, nullptr);
    for (DWORD i = 0; i < object->size; ++i) ASSERT_EQ(object->Payload()[i], 0) << "byte " << i;
  }
  EXPECT_EQ(reused->code, 0x4242);
  KVTFreeObj(context_.get(), reused);
  KVTFreeObj(context_.get(), other);
}

// An object the parser fills whole reuses a block as a new object too, with its old chain let go.
TEST_F(KvtObjectTest, AnObjectToFillReusesABlockWithAFreshHeader) {
  KvtObject* first = Filled(20, 0x4141);
  ASSERT_NE(KVTAllocMore(context_.get(), first, 30), nullptr);
  KVTFreeObj(context_.get(), first);

  KvtObject* reused = KVTAllocObjToFill(context_.get(), 32, 0x4242, nullptr);
  EXPECT_EQ(kvt::test::LiveHeapBlocks(context_->heap), 2u) << "no new block";
  EXPECT_EQ(reused->size, 32u);
  EXPECT_EQ(reused->code, 0x4242);
  EXPECT_EQ(reused->next, nullptr);
  EXPECT_EQ(reused->previous, nullptr);
  std::memset(reused->Payload(), 0x5A, reused->size);
  KVTFreeObj(context_.get(), reused);
}

TEST_F(KvtObjectTest, LargeObjectsAndCopiesGoBackToTheHeap) {
  KvtObject* large = Filled(4000, 0x5050);
  KvtObject* copy = KVTCopyObj(context_.get(), large);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy->Payload(), large->Payload(), 4000), 0);
  KVTFreeObj(context_.get(), large);
  KVTFreeObj(context_.get(), copy);
  EXPECT_EQ(kvt::test::LiveHeapBlocks(context_->heap), 0u);
}

}  // namespace
