/*
 * Checks the trace log from its configuration value to the text that reaches the file or the
 * debugger. The fixture loads a driver module, because the configuration file lies beside it, and
 * Configure changes the value and has it read again. Tests then write lines and compare the whole
 * output. They also cover the length limit, nested opening, one file per module, a symbolic link
 * at the log path and when the configuration is read.
 */
#include "core/trace/trace_log.h"

#include "core/util/resource_service.h"
#include "platform/win/file.h"
#include "platform/win/module.h"
#include "platform/win/path_map.h"
#include "platform/win/profile.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr const char16_t* kLogPath = u"c:\\DEBUG_LOG\\WINNT\\DDI_UM_TRACE_LOG.txt";

// A driver module in the driver directory (so the configuration file is found beside it).
class TraceLogTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    ASSERT_TRUE(kvt::test::InstallModule("kvtutiltestdrv"));
    driver_ = LoadLibraryW(u"kvtutiltestdrv.dll");
    ASSERT_NE(driver_, nullptr);
    resource_startToUse(driver_, nullptr);
    Logout_SetModuleFile(TraceLogFile::kSpool);
  }
  void TearDown() override {
    // A test that stops halfway may leave the file open twice, so closing is repeated before the
    // module goes.
    for (int nested = 0; nested < 3; ++nested) Logout_CloseFile();
    resource_finishToUse();
    FreeLibrary(driver_);
    SandboxTest::TearDown();
  }
  // No log folder, no debugger output.
  static void ForgetOutput() {
    // The order matters: RemoveDirectoryW takes only empty folders, so the file goes first, then
    // the inner folder, then the outer.
    DeleteFileW(kLogPath);
    RemoveDirectoryW(u"c:\\DEBUG_LOG\\WINNT");
    RemoveDirectoryW(u"c:\\DEBUG_LOG");
    kvt::test::ResetPlatformState();
  }

  // Writes the configuration value (or removes the file) and has it read again.
  void Configure(const char16_t* value) {
    const std::u16string config = kvt::DriverDirectory() + u"\\kvtpkg.cfg";
    if (value == nullptr) {
      DeleteFileW(config.c_str());
    } else {
      ASSERT_TRUE(WritePrivateProfileStringW(u"DEFAULT", u"Log", value, config.c_str()));
    }
    Logout_SetLogoutStatus();
  }

  // A log that does not exist reads as empty text, which the cases without output rely on.
  static std::string LogText(const char16_t* path = kLogPath) { return ReadHostFile(kvt::HostPath(path)); }

  // One of each kind of line.
  static void WriteEachKind() {
    // Each call must answer true even when the configuration lets nothing be written.
    EXPECT_TRUE(Logout_InDDIFunctionTraceLog(u"DrvDocumentEvent"));
    EXPECT_TRUE(Logout_OutputString(u"free %d", 5));
    EXPECT_TRUE(Logout_OutDDIFunctionTraceLog(u"DrvDocumentEvent RetValue = %d", 1));
  }

  HMODULE driver_ = nullptr;
};

TEST_F(TraceLogTest, TheConfigurationChoosesWhatIsWrittenAndWhere) {
  // Bit 0 turns logging on, bit 1 adds the IN and OUT lines, and bit 31 sends the output to the
  // debugger instead of the file. Bit 1 alone writes nothing. 0xFFFFFFFD has bits 0 and 31 but not
  // bit 1, so only the free line reaches the debugger. The value needs a lower-case 0x followed by
  // at most eight hexadecimal digits and nothing else; otherwise logging stays off.
  struct Case {
    const char16_t* value;
    std::string file;
    std::u16string debugger;
  } cases[] = {
      {u"0x3", "IN <<DrvDocumentEvent\nfree 5\nOUT>>DrvDocumentEvent RetValue = 1\n\n", u""},
      {u"0x1", "free 5\n", u""},
      {u"0xFFFFFFFD", "", u"free 5\n"},  // other bits have no effect
      {u"0x80000003", "", u"IN <<DrvDocumentEvent\nfree 5\nOUT>>DrvDocumentEvent RetValue = 1\n\n"},
      {u"0x80000001", "", u"free 5\n"},
      {u"0x2", "", u""},
      {u"0x0", "", u""},
      {u"0x123456789", "", u""},  // nine digits
      {u"3", "", u""},            // no prefix
      {u"0X3", "", u""},
      {u"0x3g", "", u""},
      {u"0x", "", u""},
      {nullptr, "", u""},  // no configuration file
  };
  for (const Case& c : cases) {
    ForgetOutput();
    Configure(c.value);
    WriteEachKind();
    const std::string what = c.value == nullptr ? "no file" : std::string(c.value, c.value + std::char_traits<char16_t>::length(c.value));
    EXPECT_EQ(LogText(), c.file) << what;
    EXPECT_EQ(kvt::test::DebugOutput(), c.debugger) << what;
    // Without file output not even the folder may appear, so it has to be made only when a line is
    // due.
    if (c.file.empty()) {
      EXPECT_EQ(GetFileAttributesW(u"c:\\DEBUG_LOG"), INVALID_FILE_ATTRIBUTES) << what << ": made the folder";
    }
  }
}

TEST_F(TraceLogTest, OverlongLinesAreDroppedAndNeverOverrunTheLine) {
  Configure(u"0x3");
  const std::u16string fits(kLogLineChars - 5, u'a');  // "IN <<" + 508 = 513
  EXPECT_TRUE(Logout_InDDIFunctionTraceLog(fits.c_str()));
  EXPECT_FALSE(Logout_InDDIFunctionTraceLog(std::u16string(514, u'b').c_str()));
  // The prefix counts towards the limit: 5 + 509 = 514 characters, one too many.
  EXPECT_FALSE(Logout_InDDIFunctionTraceLog((fits + u"c").c_str()));
  const std::u16string long1000(1000, u'd');
  EXPECT_FALSE(Logout_OutputString(u"%s", long1000.c_str()));
  EXPECT_FALSE(Logout_OutDDIFunctionTraceLog(u"%s", long1000.c_str()));
  // A free line has no prefix, so its text may use all 513 characters.
  EXPECT_TRUE(Logout_OutputString(u"%s", std::u16string(kLogLineChars, u'e').c_str()));
  const std::string text = LogText();
  EXPECT_EQ(text, "IN <<" + std::string(508, 'a') + "\n" + std::string(kLogLineChars, 'e') + "\n");
  // The length is tested before the configuration.
  Configure(u"0x0");
  EXPECT_FALSE(Logout_OutDDIFunctionTraceLog(u"%s", long1000.c_str()));
  EXPECT_FALSE(Logout_InDDIFunctionTraceLog(std::u16string(514, u'b').c_str()));
  // The free line differs from the other two: with logging off it answers true before its length
  // matters.
  EXPECT_TRUE(Logout_OutputString(u"%s", long1000.c_str())) << "logging off answers 1";
}

TEST_F(TraceLogTest, KeptOpenByTheInterfaceModulesAndPerFileByModule) {
  Configure(u"0x1");
  Logout_SetModuleFile(TraceLogFile::kFaxUi);
  // Opens nest, so two need two closes. "two" is written between the closes and "three" after
  // both, and all the lines must end up in one file in order.
  ASSERT_TRUE(Logout_OpenFile());
  ASSERT_TRUE(Logout_OpenFile());
  EXPECT_TRUE(Logout_OutputString(u"one"));
  EXPECT_TRUE(Logout_CloseFile());
  EXPECT_TRUE(Logout_OutputString(u"two"));
  EXPECT_TRUE(Logout_CloseFile());
  EXPECT_TRUE(Logout_OutputString(u"three"));  // opened and closed for the line
  EXPECT_EQ(LogText(u"c:\\DEBUG_LOG\\WINNT\\DDI_FAXUI_TRACE_LOG.txt"), "one\ntwo\nthree\n");
  // Changing the module moves later lines to another file without reading the configuration again.
  Logout_SetModuleFile(TraceLogFile::kPrnUi);
  EXPECT_TRUE(Logout_OutputString(u"printer"));
  EXPECT_EQ(LogText(u"c:\\DEBUG_LOG\\WINNT\\DDI_PRNUI_TRACE_LOG.txt"), "printer\n");
  EXPECT_EQ(LogText(), "");
}

TEST_F(TraceLogTest, ALinkPlantedAtTheLogPathIsNotFollowed) {
  // The folders are made by hand so that the link is in place before the log is first opened.
  Configure(u"0x1");
  ASSERT_TRUE(CreateDirectoryW(u"c:\\DEBUG_LOG", nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"c:\\DEBUG_LOG\\WINNT", nullptr));
  const std::string target = root() + "/outside.txt";
  WriteHostFile(target, "keep\n");
  ASSERT_EQ(symlink(target.c_str(), kvt::HostPath(kLogPath).c_str()), 0);
  // Both ways of opening the log must fail, the one for a single line and the lasting one, and the
  // link's target must keep its text.
  EXPECT_FALSE(Logout_OutputString(u"planted"));
  EXPECT_FALSE(Logout_OpenFile());
  EXPECT_EQ(ReadHostFile(target), "keep\n");
}

TEST_F(TraceLogTest, TheConfigurationIsReadOncePerProcessUntilAskedAgain) {
  Configure(u"0x1");
  const std::u16string config = kvt::DriverDirectory() + u"\\kvtpkg.cfg";
  // Written directly, not through Configure, so the value already read stays in force until
  // Logout_SetLogoutStatus runs.
  ASSERT_TRUE(WritePrivateProfileStringW(u"DEFAULT", u"Log", u"0x0", config.c_str()));
  EXPECT_TRUE(Logout_OutputString(u"still on"));
  Logout_SetLogoutStatus();
  EXPECT_TRUE(Logout_OutputString(u"now off"));
  EXPECT_EQ(LogText(), "still on\n");
}

}  // namespace
