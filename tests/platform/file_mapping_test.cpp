/*
 * Drives CreateFileMappingW and MapViewOfFile through three kinds of mapping: a read-only file, a
 * writable file that takes the mapping's size, and memory with no file behind it. The fixture's
 * host-file helpers prepare or check the bytes from outside the Win32 calls. Where a call must
 * fail, the test reads GetLastError at once, before a later call can replace it.
 */
#include <gtest/gtest.h>

#include "platform/win/file.h"
#include "platform/win/system.h"
#include "support/sandbox_fixture.h"

#include <cstring>

namespace {

using FileMappingTest = kvt::test::SandboxTest;

// The data-file reader maps a file, closes both handles, and keeps reading the view.
TEST_F(FileMappingTest, ReadOnlyViewOutlivesItsHandles) {
  WriteHostFile(kvt::HostPath(u"c:\\model.ddd"), "DDD-DATA");
  HANDLE file = CreateFileW(u"c:\\model.ddd", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  auto* view = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  // Both handles go before the view is read: the view alone must keep the bytes reachable.
  CloseHandle(mapping);
  CloseHandle(file);
  EXPECT_EQ(std::string(view, 8), "DDD-DATA");
  EXPECT_TRUE(UnmapViewOfFile(view));
  EXPECT_FALSE(UnmapViewOfFile(view));
}

TEST_F(FileMappingTest, ReadWriteViewWritesThroughAndGrowsTheFile) {
  HANDLE file = CreateFileW(u"c:\\rw.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  // Sizes 0, 0 ask for the file's current length, which is zero here.
  EXPECT_EQ(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr) << "an empty file cannot be mapped whole";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_INVALID));
  // An explicit size of 16 is allowed on the empty file and extends it to 16 bytes.
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READWRITE, 0, 16, nullptr);
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(GetFileSize(file, nullptr), 16u);
  // 4096 is a page multiple but not a multiple of the 64 KiB allocation granularity, so the offset
  // is refused.
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 4096, 4), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MAPPED_ALIGNMENT));
  auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  std::memcpy(view, "mapped", 6);
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  CloseHandle(file);
  EXPECT_EQ(ReadHostFile(kvt::HostPath(u"c:\\rw.bin")).substr(0, 6), "mapped");
}

TEST_F(FileMappingTest, MemoryBackedMappingIsSharedBetweenViews) {
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8192, nullptr);
  ASSERT_NE(mapping, nullptr);
  auto* first = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  auto* second = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 8192));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Index 8191 is the last of 8192 bytes, so this also proves that length 0 mapped the whole
  // object.
  first[8191] = 'z';
  EXPECT_EQ(second[8191], 'z');
  UnmapViewOfFile(first);
  UnmapViewOfFile(second);
  CloseHandle(mapping);
}

}  // namespace
