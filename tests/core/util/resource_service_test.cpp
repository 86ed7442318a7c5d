/*
 * Drives the resource service through its life: start with a driver module, load the resource
 * module on first request, read texts and language from it, finish. The fixture supplies a loaded
 * driver module with bound strings but leaves the resource module out, so each test decides
 * whether there is one to find. Bound strings name the module, and the driver directory is where
 * it is looked for. The state is shared by the process, so each start has to be ended before the
 * next test.
 */
#include "core/util/resource_service.h"

#include "core/ddd/ddd_services.h"
#include "core/util/driver_module_strings.h"
#include "core/util/user_locale.h"
#include "core/util/user_paper.h"
#include "platform/res/data_module.h"
#include "platform/res/module_strings.h"
#include "platform/res/resource.h"
#include "platform/win/module.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A driver module in the driver directory carrying the driver modules' own strings.
class ResourceServiceTest : public kvt::test::SandboxTest {
 protected:
  // The order matters: the sandbox must exist before the module is installed, and the strings are
  // bound to the handle that loading returns.
  void SetUp() override {
    SandboxTest::SetUp();
    ASSERT_TRUE(kvt::test::InstallModule("kvtutiltestdrv"));
    driver_ = LoadLibraryW(u"kvtutiltestdrv.dll");
    ASSERT_NE(driver_, nullptr);
    driver_bindModuleStrings(driver_);
    directory_ = kvt::DriverDirectory() + u"\\";
    modulePath_ = u"C:\\elsewhere\\ignored.dll";  // the system knows the module: this is not used
  }
  // Undoes SetUp backwards. The service ends and the strings are unbound while the driver handle
  // is still valid; only then is the library freed. Finishing again is fine for a test that has
  // already done so.
  void TearDown() override {
    resource_finishToUse();
    driver_unbindModuleStrings(driver_);
    if (driver_ != nullptr) FreeLibrary(driver_);
    SandboxTest::TearDown();
  }

  void InstallResourceModule() {
    ASSERT_TRUE(kvt::test::InstallFile(std::string(KVT_BIN_DIR) + "/kvtres.vrm", directory_ + u"kvtres.vrm"));
  }

  // Passes the size in bytes, 520 for 260 characters. The call succeeds even before the service
  // starts and then gives an empty text.
  static std::u16string DriverDirectory() {
    WCHAR buffer[260];
    EXPECT_TRUE(qvlib_GetDriverDirectory(buffer, sizeof(buffer)));
    return buffer;
  }

  HINSTANCE driver_ = nullptr;
  std::u16string directory_;
  std::u16string modulePath_;
};

TEST_F(ResourceServiceTest, TheResourceModuleIsLoadedAsDataOnFirstUseFromTheDriverDirectory) {
  InstallResourceModule();
  EXPECT_EQ(DriverDirectory(), u"");
  ASSERT_TRUE(resource_startToUse(driver_, modulePath_.c_str()));
  EXPECT_EQ(DriverDirectory(), directory_);
  EXPECT_EQ(driver_get_hInstance(), driver_);
  HINSTANCE resources = resource_get_hInstance();
  ASSERT_NE(resources, nullptr);
  EXPECT_TRUE(kvt::res::IsDataModule(resources));
  EXPECT_EQ(resource_get_hInstance(), resources);
  EXPECT_EQ(resource_get_hInstance_forIcon(), resources);
  WCHAR text[64];
  EXPECT_GT(LoadStringW(resources, 265, text, 64), 0);
  WORD language = 0;
  EXPECT_TRUE(qvLib_GetLANGID(&language));
  EXPECT_EQ(language, 1033);
  WCHAR name[40];
  ASSERT_TRUE(qvLib_GetUsrDefPap_DefaultName(0, name, 40));
  EXPECT_EQ(std::u16string(name), u"User Paper 1");
  // The device-description reader gets the same directory and language.
  EXPECT_EQ(std::u16string(dddResourceServices()->driverDirectory()), directory_);
  // Cleared so that 1033 must come from the locale service and not from the earlier call.
  language = 0;
  EXPECT_TRUE(dddLocaleServices()->langId(&language));
  EXPECT_EQ(language, 1033);

  // A second use counts; finishing ends the service at once and frees the module.
  resource_startToUse(driver_, modulePath_.c_str());
  EXPECT_TRUE(resource_finishToUse());
  EXPECT_FALSE(kvt::res::IsDataModule(resources));
  EXPECT_EQ(driver_get_hInstance(), nullptr);
  EXPECT_EQ(resource_get_hInstance(), nullptr) << "loaded while the service is not in use";
  EXPECT_TRUE(resource_finishToUse()) << "a service not in use answers 1";
}

// A failed load is not remembered: once the module is installed, the same running service finds it
// without a restart. Until then the language call fails and overwrites 99 with 0, and paper names
// come from the built-in text, where index 6 gives number 7.
TEST_F(ResourceServiceTest, AMissingResourceModuleLeavesTextsEmptyAndIsRetried) {
  ASSERT_TRUE(resource_startToUse(driver_, modulePath_.c_str()));
  EXPECT_EQ(resource_get_hInstance(), nullptr);
  WORD language = 99;
  EXPECT_FALSE(qvLib_GetLANGID(&language));
  EXPECT_EQ(language, 0);
  WCHAR name[40];
  ASSERT_TRUE(qvLib_GetUsrDefPap_DefaultName(6, name, 40));
  EXPECT_EQ(std::u16string(name), u"ユーザー定義7");
  EXPECT_FALSE(resource_finishToUse()) << "nothing was loaded";

  ASSERT_TRUE(resource_startToUse(driver_, modulePath_.c_str()));
  EXPECT_EQ(resource_get_hInstance(), nullptr);
  InstallResourceModule();
  EXPECT_NE(resource_get_hInstance(), nullptr);
}

TEST_F(ResourceServiceTest, OnlyABareNameThatFitsAPathIsLoaded) {
  InstallResourceModule();
  // Puts a real module at the absolute name, so a null handle there means the name was refused.
  ASSERT_TRUE(kvt::test::InstallFile(std::string(KVT_BIN_DIR) + "/kvtres.vrm", u"C:\\other\\kvtres.vrm"));
  // Directory and name make exactly 260 characters, which leaves no room for the NUL in a
  // 260-character path.
  const std::u16string longName(260 - directory_.size(), u'n');  // with the directory, longer than a path
  const std::u16string names[] = {longName, u"..\\..\\..\\..\\..\\..\\other\\kvtres.vrm", u"C:\\other\\kvtres.vrm",
                                  u"sub/kvtres.vrm"};
  for (const std::u16string& name : names) {
    kvt::res::ModuleString strings[] = {{kResourceModuleNameString, name.c_str()}};
    kvt::res::BindModuleStrings(driver_, strings);
    ASSERT_TRUE(resource_startToUse(driver_, modulePath_.c_str()));
    EXPECT_EQ(resource_get_hInstance(), nullptr) << std::string(name.begin(), name.end());
    resource_finishToUse();
  }
}

TEST_F(ResourceServiceTest, DriverDirectoryBufferRules) {
  ASSERT_TRUE(resource_startToUse(driver_, modulePath_.c_str()));
  WCHAR buffer[260];
  // 518 bytes is one 16-bit character short of the required 520.
  EXPECT_FALSE(qvlib_GetDriverDirectory(buffer, 518));
  EXPECT_FALSE(qvlib_GetDriverDirectory(nullptr, 520));
  EXPECT_TRUE(qvlib_GetDriverDirectory(buffer, 520));
  EXPECT_EQ(std::u16string(buffer), directory_);
}

}  // namespace
