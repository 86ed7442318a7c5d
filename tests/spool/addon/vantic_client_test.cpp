// The document monitor client against the stand-in monitor library.
#include <gtest/gtest.h>

#include <string>

#include "platform/addons/pxaapi/pxa.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/spool/addon/addon_location.h"
#include "winnt4.0/spool/addon/vantic_client.h"

namespace {

constexpr char kApiPath[] = "C:\\Program Files\\Halcyra\\pxaapi.dll";
constexpr char kProgramPath[] = "C:\\Program Files\\Halcyra\\monitor.exe";

class VanticClientTest : public kvt::test::SandboxTest {
 protected:
  // Installs `library` (a built stand-in) as the monitor's API library and names the given paths.
  void Install(const std::string& library, const std::string& apiPath, bool withProgram = true) {
    for (const char16_t* name : {u"libpxaapi.so", u"pxaapi.dll"}) {
      ASSERT_TRUE(kvt::test::InstallFile(std::string(KVT_BIN_DIR) + "/lib" + library + ".so",
                                         std::u16string(u"C:\\Program Files\\Halcyra\\") + name));
    }
    if (withProgram) {
      const std::string host = root() + "/monitor.exe";
      WriteHostFile(host, "MZ");
      ASSERT_TRUE(kvt::test::InstallFile(host, u"C:\\Program Files\\Halcyra\\monitor.exe"));
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kVanticKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "", 0, REG_SZ, reinterpret_cast<const BYTE*>(kProgramPath), sizeof kProgramPath);
    RegSetValueExA(key, kVanticApiValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(apiPath.c_str()),
                   static_cast<DWORD>(apiPath.size() + 1));
    RegCloseKey(key);
  }
  static void Counts(LONG* open, LONG* started) {
    HMODULE library = LoadLibraryA(kApiPath);
    ASSERT_NE(library, nullptr);
    kvt::ProcAs<PFN_pxa_test_Counts>(GetProcAddress(library, "pxa_test_Counts"))(open, started);
    FreeLibrary(library);
  }
};

TEST_F(VanticClientTest, JobsStartOrResetAndEndTheirSessions) {
  Install("pxaapi", kApiPath);
  EXPECT_EQ(jqdm_IsValid(), 1);
  LONG open0 = 0, started0 = 0;
  Counts(&open0, &started0);

  // The session to reset keeps the library loaded, so that its counts survive the started job.
  PxaHandle reset = InitializeVantic(0);
  ASSERT_NE(reset, nullptr);
  PxaHandle job = InitializeVantic(0);
  ASSERT_NE(job, nullptr);
  EXPECT_EQ(jqdm_Go(job), kJqdmDone);
  LONG open = 0, started = 0;
  Counts(&open, &started);
  EXPECT_EQ(open, open0 + 1);
  EXPECT_EQ(started, started0 + 1);
  EXPECT_EQ(jqdm_Reset(reset), kJqdmDone);

  EXPECT_EQ(jqdm_Go(nullptr), kJqdmNoJob);
  EXPECT_EQ(jqdm_Reset(nullptr), kJqdmNoJob);
  EXPECT_EQ(UnInitializeVantic(nullptr), 0);  // the last session ended: the library is no longer bound
}

TEST_F(VanticClientTest, MonitorIsUnusableWhenNotProperlyInstalled) {
  Install("pxaapi", "C:\\Temp\\pxaapi.dll");
  EXPECT_EQ(jqdm_IsValid(), 0);  // library outside the protected folder
  Install("pxaapi", kApiPath);
  ASSERT_TRUE(DeleteFileA(kProgramPath));
  EXPECT_EQ(jqdm_IsValid(), 0);  // the monitor program is missing
  Install("qvzpk", kApiPath);
  EXPECT_EQ(jqdm_IsValid(), 0);  // a library without the monitor's functions
}

}  // namespace
