// Text conversion and resources of the kernel build: always the ANSI code page through the engine,
// and resource modules as engine modules from the driver directory.
#include <gtest/gtest.h>

#include "core/util/codepage_util.h"
#include "core/util/resource_service.h"
#include "core/util/user_paper.h"
#include "platform/win/codepage.h"
#include "platform/win/memory.h"
#include "platform/win/module.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

namespace kvt::test {
namespace {

class KernelTextTest : public SandboxTest {
 protected:
  void TearDown() override {
    SetAnsiCodePage(1252);
    SandboxTest::TearDown();
  }
};

TEST_F(KernelTextTest, ConversionsUseTheAnsiCodePageWhateverIsAsked) {
  ASSERT_TRUE(SetAnsiCodePage(932));
  EXPECT_EQ(GetValidCodePage(1252), 932u);
  EXPECT_EQ(GetValidCodePage(0), 932u);
  // "aアb" in Shift-JIS: the katakana is the two bytes 0x83 0x41, one character.
  const char text[] = "a\x83\x41" "b";
  EXPECT_EQ(CopyStr2WideChar(1252, nullptr, text, 0), 3);
  WCHAR out[3] = {1, 1, 1};
  EXPECT_EQ(CopyStr2WideChar(1252, out, text, 3), 3);
  EXPECT_EQ(std::u16string(out), u"a\u30A2") << "cut to capacity - 1 characters, never inside a character";
  INT characters = 0;
  LPWSTR copy = allocAndCopyMB2WC(1252, text, &characters);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(characters, 3);
  EXPECT_EQ(std::u16string(copy), u"a\u30A2b");
  GlobalFree(copy);
  LPSTR back = allocAndCopyWC2MB(1252, u"a\u30A2b");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::string(back), std::string(text));
  GlobalFree(back);
  EXPECT_EQ(copyWideCharStr2MultiByteStr(0, u"a\u30A2b", nullptr, 0), 5);
  char small[4];
  EXPECT_EQ(copyWideCharStr2MultiByteStr(0, u"a\u30A2b", small, 4), 0) << "a buffer short of the NUL";
}

TEST_F(KernelTextTest, ResourceServiceOverEngineModules) {
  // A driver module without string 32767 names no resource module: texts take their fallbacks.
  const std::u16string driverPath = DriverDirectory() + u"\\kvtrender.dll";
  ASSERT_TRUE(InstallFile(KVT_BIN_DIR "/kvtres.vrm", driverPath));
  EXPECT_TRUE(resource_startToUse(nullptr, driverPath.c_str()));
  EXPECT_TRUE(resource_startToUse(nullptr, driverPath.c_str()));
  EXPECT_NE(driver_get_hInstance(), nullptr) << "loaded from the recorded driver file";
  EXPECT_EQ(resource_get_hInstance(), nullptr);
  WCHAR name[40];
  ASSERT_TRUE(qvLib_GetUsrDefPap_DefaultName(2, name, 40));
  EXPECT_EQ(std::u16string(name), u"ユーザー定義3");

  WCHAR directory[260];
  EXPECT_FALSE(qvlib_GetDriverDirectory(directory, 518));
  ASSERT_TRUE(qvlib_GetDriverDirectory(directory, 520));
  EXPECT_EQ(std::u16string(directory), DriverDirectory() + u"\\");

  EXPECT_TRUE(resource_unload());
  EXPECT_NE(driver_get_hInstance(), nullptr) << "one use is left";
  EXPECT_TRUE(resource_unload());
  EXPECT_FALSE(resource_unload()) << "the count never goes below 0";
}

}  // namespace
}  // namespace kvt::test
