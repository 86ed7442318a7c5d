#include <gtest/gtest.h>

#include "platform/win/types.h"

// Windows integer widths must hold on 64-bit Linux: records written with them leave the process.
TEST(PlatformTypes, WindowsWidthsOn64Bit) {
  EXPECT_EQ(sizeof(DWORD), 4u);
  EXPECT_EQ(sizeof(LONG), 4u);
  EXPECT_EQ(sizeof(ULONG), 4u);
  EXPECT_EQ(sizeof(WCHAR), 2u);
  EXPECT_EQ(sizeof(LONG_PTR), sizeof(void*));
  EXPECT_EQ(sizeof(LPARAM), sizeof(void*));
}
