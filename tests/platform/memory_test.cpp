/*
 * Exercises the Win32 global, local and heap allocation calls, checking sizes, zero filling,
 * handle identity and error codes. The test hooks supply what the API does not show: the number of
 * live blocks, and a failure at a chosen allocation. Error codes are read directly after the call
 * that sets them, since a later call may overwrite them.
 */
#include <gtest/gtest.h>

#include "platform/win/memory.h"
#include "platform/win/system.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

#include <cstring>

namespace {

using MemoryTest = kvt::test::SandboxTest;

// Callers ask GlobalSize of any pointer to learn whether it is a block of theirs.
TEST_F(MemoryTest, GlobalSizeAnswersZeroForAnythingButALiveBlock) {
  int onStack = 0;
  void* fromMalloc = std::malloc(16);
  HGLOBAL freed = GlobalAlloc(GPTR, 8);
  ASSERT_EQ(GlobalFree(freed), nullptr);
  HGLOBAL live = GlobalAlloc(GPTR, 24);

  // Only the exact start of a live block has a size: live + 4 lies within the 24 bytes and still
  // answers 0.
  struct Case {
    const char* what;
    const void* pointer;
    SIZE_T size;
  } cases[] = {
      {"null", nullptr, 0},
      {"stack", &onStack, 0},
      {"malloc", fromMalloc, 0},
      {"freed block", freed, 0},
      {"inside a block", static_cast<char*>(live) + 4, 0},
      {"live block", live, 24},
  };
  for (const Case& c : cases) EXPECT_EQ(GlobalSize(const_cast<void*>(c.pointer)), c.size) << c.what;
  GlobalFree(live);
  std::free(fromMalloc);
}

TEST_F(MemoryTest, TracksLiveBlocksAndZeroFills) {
  // The count is compared with its value at the start, so blocks that were already live do not
  // matter. Global and local blocks share it: one of each gives before + 2.
  size_t before = kvt::test::LiveGlobalBlocks();
  auto* zeroed = static_cast<unsigned char*>(GlobalAlloc(GPTR, 100));
  HLOCAL local = LocalAlloc(LPTR, 10);
  EXPECT_EQ(kvt::test::LiveGlobalBlocks(), before + 2);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(zeroed[i], 0) << i;
  EXPECT_EQ(LocalSize(local), 10u);
  EXPECT_EQ(GlobalFree(zeroed), nullptr);
  EXPECT_EQ(LocalFree(local), nullptr);
  EXPECT_EQ(kvt::test::LiveGlobalBlocks(), before);

  // A second free names no block: the handle comes back with ERROR_INVALID_HANDLE.
  EXPECT_EQ(GlobalFree(zeroed), zeroed);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(MemoryTest, MoveableBlocksHaveHandlesApartFromTheirAddress) {
  HGLOBAL handle = GlobalAlloc(GHND, 16);
  ASSERT_NE(handle, nullptr);
  auto* data = static_cast<char*>(GlobalLock(handle));
  ASSERT_NE(data, nullptr);
  EXPECT_NE(static_cast<void*>(data), handle);
  EXPECT_EQ(GlobalHandle(data), handle);
  EXPECT_EQ(GlobalSize(handle), 16u);
  // The handle and the locked address both name the block, so either one gives its size.
  EXPECT_EQ(GlobalSize(data), 16u);
  std::strcpy(data, "kept");
  // FALSE with NO_ERROR is the answer when the last lock is released, not a failure.
  EXPECT_FALSE(GlobalUnlock(handle));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));

  // Growing from 16 to 4096 bytes may move the data, so the old address is not used again and the
  // block is locked anew. GMEM_ZEROINIT covers the added bytes, of which 4095 is the last.
  HGLOBAL grown = GlobalReAlloc(handle, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT);
  ASSERT_EQ(grown, handle);  // the handle stays, the address may move
  auto* moved = static_cast<char*>(GlobalLock(grown));
  EXPECT_STREQ(moved, "kept");
  EXPECT_EQ(moved[4095], 0);
  GlobalUnlock(grown);
  EXPECT_EQ(GlobalFree(grown), nullptr);
}

TEST_F(MemoryTest, FixedBlocksGrowOnlyWhenAllowedToMove) {
  HGLOBAL block = GlobalAlloc(GMEM_FIXED, 8);
  // Without GMEM_MOVEABLE the block may grow only where it lies. The refusal leaves it valid at 8
  // bytes.
  EXPECT_EQ(GlobalReAlloc(block, 1 << 20, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(GlobalSize(block), 8u);
  // For a fixed block the handle is its address, so a move gives a new handle and the old one must
  // not be used.
  HGLOBAL moved = GlobalReAlloc(block, 1 << 20, GMEM_MOVEABLE);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(GlobalSize(moved), 1u << 20);
  GlobalFree(moved);
}

TEST_F(MemoryTest, InjectedFailureHitsTheNthAllocationOnly) {
  // Global and heap allocations advance the same count: GlobalAlloc is 1, HeapAlloc 2, and the
  // next GlobalAlloc is the third and fails. The fourth succeeds, so the failure does not stay
  // armed.
  kvt::test::FailAllocationAt(3);
  HGLOBAL first = GlobalAlloc(GPTR, 4);
  LPVOID second = HeapAlloc(GetProcessHeap(), 0, 4);
  HGLOBAL third = GlobalAlloc(GPTR, 4);
  HGLOBAL fourth = GlobalAlloc(GPTR, 4);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(third, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_NE(fourth, nullptr);
  GlobalFree(first);
  HeapFree(GetProcessHeap(), 0, second);
  GlobalFree(fourth);
}

// A length read from damaged input must fail the allocation, as in a 32-bit process.
TEST_F(MemoryTest, BlocksOf2GiBAndMoreFail) {
  // 1 << 40 is 1 TiB, which a 64-bit host might well grant, so the refusal has to come from the
  // limit and not from the host running out.
  const SIZE_T huge = SIZE_T{1} << 40;
  EXPECT_EQ(GlobalAlloc(GPTR, huge), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  EXPECT_EQ(HeapAlloc(GetProcessHeap(), 0, huge), nullptr);
  HGLOBAL block = GlobalAlloc(GHND, 4);
  EXPECT_EQ(GlobalReAlloc(block, huge, GMEM_MOVEABLE), nullptr);
  // A failed reallocation neither frees nor resizes the old block, so the caller still owns it.
  EXPECT_EQ(GlobalSize(block), 4u);
  GlobalFree(block);
}

TEST_F(MemoryTest, HeapBlocksAreCountedAndDestroyedWithTheirHeap) {
  HANDLE heap = HeapCreate(0, 0, 0);
  ASSERT_NE(heap, nullptr);
  auto* zeroed = static_cast<unsigned char*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, 64));
  ASSERT_NE(zeroed, nullptr);
  EXPECT_EQ(zeroed[63], 0);
  LPVOID other = HeapAlloc(heap, 0, 10);
  EXPECT_EQ(kvt::test::LiveHeapBlocks(heap), 2u);
  EXPECT_EQ(HeapSize(heap, 0, other), 10u);
  // HeapSize reports a bad pointer as -1, not 0. An address one byte into the block is already
  // bad.
  EXPECT_EQ(HeapSize(heap, 0, zeroed + 1), static_cast<SIZE_T>(-1));
  // The block grows from 64 to 128 bytes and may move, so only the returned pointer is used from
  // here. It still counts as one block.
  auto* grown = static_cast<unsigned char*>(HeapReAlloc(heap, HEAP_ZERO_MEMORY, zeroed, 128));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown[127], 0);
  EXPECT_TRUE(HeapFree(heap, 0, other));
  EXPECT_FALSE(HeapFree(heap, 0, other));
  EXPECT_EQ(kvt::test::LiveHeapBlocks(heap), 1u);
  EXPECT_TRUE(HeapDestroy(heap));  // frees the block still in it (ASan would see a leak otherwise)
  EXPECT_FALSE(HeapDestroy(heap));
}

TEST_F(MemoryTest, BoundedHeapRefusesBeyondItsMaximum) {
  HANDLE heap = HeapCreate(0, 0, 1000);
  LPVOID first = HeapAlloc(heap, 0, 600);
  ASSERT_NE(first, nullptr);
  // The limit holds for the sum: 600 + 600 is more than 1000. Once the first block is freed, the
  // same request fits again.
  EXPECT_EQ(HeapAlloc(heap, 0, 600), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  HeapFree(heap, 0, first);
  // The pointer need not be kept, as HeapDestroy releases the block with its heap.
  EXPECT_NE(HeapAlloc(heap, 0, 600), nullptr);
  HeapDestroy(heap);
}

}  // namespace
