// The hidden-mark add-on client against the stand-in add-on, installed where the registry says.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/addons/qvzpk/qvzpk.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/addon/addon_location.h"
#include "winnt4.0/addon/zpk_ctrl.h"
#include "winnt4.0/addon/zpk_library.h"

namespace {

constexpr char kAddonPath[] = "C:\\Program Files\\Veltrace\\qvzpk.dll";

// The folder and the registry path are given to Install separately, so a test decides both where
// the files lie and what the client is told.
class HiddenMarkClientTest : public kvt::test::SandboxTest {
 protected:
  // Puts the stand-in at `windowsFolder` and names it in the registry as `registryPath`.
  void Install(const std::u16string& windowsFolder, const std::string& registryPath) {
    // The platform loads X.dll from libX.so; the installed-file check looks for the .dll name itself.
    for (const char16_t* name : {u"\\libqvzpk.so", u"\\qvzpk.dll"}) {
      ASSERT_TRUE(kvt::test::InstallFile(std::string(KVT_BIN_DIR) + "/libqvzpk.so", windowsFolder + name));
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kVeltraceKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The size of a REG_SZ value includes its terminating null, hence the extra byte.
    ASSERT_EQ(RegSetValueExA(key, kVeltracePathValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(registryPath.c_str()),
                             static_cast<DWORD>(registryPath.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  static void WriteFileA(const char* name, const std::string& bytes) {
    HANDLE file = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
  // A missing file reads as an empty string, the same as an empty one, and at most 256 bytes are
  // returned.
  static std::string ReadFileA(const char* name) {
    HANDLE file = CreateFileA(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    char buffer[256];
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    CloseHandle(file);
    return std::string(buffer, read);
  }
};

TEST_F(HiddenMarkClientTest, SerialsMarkedCopiesAndJobAttributes) {
  Install(u"C:\\Program Files\\Veltrace", kAddonPath);
  EXPECT_EQ(QVZPK_IsInstalled(), 1);
  ZpkHandleBlock* block = nullptr;
  ASSERT_EQ(zpk_ctrl_GetHandle(u"Office MFP", u"KV-C450", 0, 1041, &block), kZpkOk);
  ASSERT_NE(block, nullptr);

  // The first four bytes are the little-endian serial count, here 3, and the remaining bytes are
  // the mark text "TM".
  const BYTE settings[] = {3, 0, 0, 0, 'T', 'M'};
  const ZpkSettings zpk{sizeof settings, settings, 0, nullptr};
  DWORD serials = 0;
  ASSERT_EQ(zpk_ctrl_GetNumOfSerial(block, &zpk, &serials), kZpkOk);
  EXPECT_EQ(serials, 3u);
  // The count is read back from the block, where zpk_ctrl_GetNumOfSerial left it, so that call has
  // to come first.
  EXPECT_EQ(local_ExtractZPKNumOfSerial(block), 3u);

  WriteFileA("C:\\spool.tmp", "JOB");
  for (DWORD s = 1; s <= 3; ++s) {
    ASSERT_EQ(zpk_ctrl_AddTM(block, s, u"C:\\spool.tmp", u"C:\\marked.tmp", nullptr), kZpkOk);
    EXPECT_EQ(ReadFileA("C:\\marked.tmp"), "VELTRACE serial=" + std::to_string(s) + " mark=TM\nJOB");
  }
  // Serials run from 1 to the count, so 4 is out of range for a count of 3.
  EXPECT_EQ(zpk_ctrl_AddTM(block, 4, u"C:\\spool.tmp", u"C:\\marked.tmp", nullptr), kZpkSerialRange);
  EXPECT_EQ(zpk_ctrl_AddTM(block, 1, u"C:\\missing.tmp", u"C:\\marked.tmp", nullptr), kZpkRefused);

  // Client data: wide strings at 0, 522, 1044 and 1076; the one at 1044 is longer than its field.
  BYTE clientData[kZpkClientDataSize] = {};
  // No terminator is copied; the zeroed array supplies it. Each char16_t takes two bytes, hence
  // the doubled size.
  auto put = [&](size_t offset, const std::u16string& text) { std::memcpy(clientData + offset, text.data(), text.size() * 2); };
  put(0, u"report.doc");
  put(522, u"host-7");
  // These 19 characters fill 38 bytes, from 1044 up to 1082, and so spill into the field at 1076.
  // That field must be written afterwards: in the other order "alice" would become "QRSce".
  put(1044, u"ABCDEFGHIJKLMNOPQRS");
  put(1076, u"alice");
  // The third member is the day of the week, so 4 means Thursday and 17 is the day of the month.
  SYSTEMTIME at = {2026, 12, 4, 17, 1, 2, 3, 0};
  kvt::test::SetClock(at);
  EXPECT_EQ(zpk_ctrl_RegisterJobAttr(block, 2, clientData), kZpkBadLevel);
  ASSERT_EQ(zpk_ctrl_RegisterJobAttr(block, 1, clientData), kZpkOk);
  // The client's handle still keeps the library loaded, so this returns the same module with the
  // attributes just registered. The read therefore comes before zpk_ctrl_ReleaseHandle.
  HMODULE addon = LoadLibraryA(kAddonPath);
  ASSERT_NE(addon, nullptr);
  const auto jobInfo = kvt::ProcAs<PFN_qvzpk_test_JobInfo>(GetProcAddress(addon, "qvzpk_test_JobInfo"));
  ZpkJobAttrLevel1 seen = {};
  ASSERT_EQ(jobInfo(reinterpret_cast<BYTE*>(&seen)), 1);
  FreeLibrary(addon);
  EXPECT_EQ(seen.size, 800u);
  EXPECT_EQ(seen.time, 1797469323u);  // 2026-12-17 01:02:03 UTC
  EXPECT_STREQ(seen.field0, "report.doc");
  EXPECT_STREQ(seen.field522, "host-7");
  // The field spans 32 bytes, or 16 characters from A to P, and one place goes to the terminator,
  // which leaves 15 ending in O.
  EXPECT_STREQ(seen.field1044, "ABCDEFGHIJKLMNO");
  EXPECT_STREQ(seen.field1076, "alice");

  EXPECT_EQ(zpk_ctrl_ReleaseHandle(block), kZpkOk);
}

TEST_F(HiddenMarkClientTest, AddOnOutsideTheProtectedFolderIsNotLoaded) {
  // The files exist and the registry names them correctly, so the folder alone causes the refusal.
  Install(u"C:\\Temp\\Veltrace", "C:\\Temp\\Veltrace\\qvzpk.dll");
  EXPECT_EQ(QVZPK_IsInstalled(), 0);
  ZpkHandleBlock* block = nullptr;
  EXPECT_EQ(zpk_ctrl_GetHandle(u"Office MFP", u"KV-C450", 0, 1041, &block), kZpkGetHandleRefused);
  EXPECT_EQ(block, nullptr);
}

TEST_F(HiddenMarkClientTest, ArgumentAndHandleChecks) {
  Install(u"C:\\Program Files\\Veltrace", kAddonPath);
  ZpkHandleBlock* block = nullptr;
  // Each call spoils one argument: the mode, then the language identifier, then the printer name.
  // The block pointer stays null through all three.
  EXPECT_EQ(zpk_ctrl_GetHandle(u"P", u"M", 1, 1041, &block), kZpkGetHandleMode);
  EXPECT_EQ(zpk_ctrl_GetHandle(u"P", u"M", 0, 0, &block), kZpkGetHandleNoLangId);
  EXPECT_EQ(zpk_ctrl_GetHandle(nullptr, u"M", 0, 1041, &block), kZpkBadArguments);
  EXPECT_EQ(block, nullptr);
  // This block exists but holds no add-on handle, which is reported differently from a null block
  // pointer.
  auto* empty = new ZpkHandleBlock{nullptr, 0};
  DWORD count = 0;
  const ZpkSettings zpk{0, nullptr, 0, nullptr};
  EXPECT_EQ(zpk_ctrl_GetNumOfSerial(empty, &zpk, &count), kZpkEmptyHandle);
  EXPECT_EQ(zpk_ctrl_ReleaseHandle(empty), kZpkEmptyHandle);
  EXPECT_EQ(zpk_ctrl_ReleaseHandle(nullptr), kZpkBadArguments);
  // The add-on refuses settings too short to name a count.
  ASSERT_EQ(zpk_ctrl_GetHandle(u"P", u"M", 0, 1041, &block), kZpkOk);
  const BYTE shortSettings[] = {1};
  const ZpkSettings bad{1, shortSettings, 0, nullptr};
  EXPECT_EQ(zpk_ctrl_GetNumOfSerial(block, &bad, &count), kZpkRefused);
  // A refused request leaves the handle usable, so it still has to be released.
  EXPECT_EQ(zpk_ctrl_ReleaseHandle(block), kZpkOk);
}

// The check works on the path text alone and needs no sandbox. Letter case is ignored, but dot
// segments, doubled or forward slashes, stream names, other drives, relative paths and other
// extensions are refused. "Program FilesX" shows that the folder name must end at a separator.
TEST(AddonLocation, OnlyPathsInsideTheProtectedFolder) {
  const struct {
    const char* path;
    bool ok;
  } cases[] = {
      {"C:\\Program Files\\Veltrace\\qvzpk.dll", true},
      {"c:\\program files\\Halcyra\\PXAAPI.DLL", true},
      {"C:\\Program Files\\..\\Temp\\qvzpk.dll", false},
      {"C:\\Program Files\\Veltrace\\.\\qvzpk.dll", false},
      {"C:\\Program Files\\Veltrace\\\\qvzpk.dll", false},
      {"C:\\Program Files\\Veltrace/qvzpk.dll", false},
      {"C:\\Program Files\\Veltrace\\qvzpk.dll:stream.dll", false},
      {"C:\\Program FilesX\\qvzpk.dll", false},
      {"D:\\Program Files\\qvzpk.dll", false},
      {"qvzpk.dll", false},
      {"C:\\Program Files\\Veltrace\\qvzpk.exe", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsProtectedAddonPath(c.path), c.ok) << c.path;
}

}  // namespace
