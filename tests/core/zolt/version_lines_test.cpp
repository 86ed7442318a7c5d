// The version lines that open the device-language part of a job.
#include <gtest/gtest.h>

#include "core/zolt/version_lines.h"

namespace {

TEST(VersionLines, CarryTheLanguageAndSystemVersions) {
  EXPECT_EQ(VersionLines(0x20100, 5, 1), "%QVKVT-2.1.0%\n%WINNT-5.1,KVTDRV-2552.1%\n");
  EXPECT_EQ(VersionLines(0x1020007, 10, 0), "%QVKVT-2.0.7%\n%WINNT-a.0,KVTDRV-2552.1%\n");
}

}  // namespace
