// The kernel build's trace log (to the debugger, configured by kvtpkg.cfg of the spooler's driver
// folder) and its device-description open (mapped through the engine).
#include <gtest/gtest.h>

#include "core/ddd/ddd_open.h"
#include "core/trace/trace_log.h"
#include "platform/engine/engine_hooks.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

namespace kvt::test {
namespace {

constexpr char16_t kConfigPath[] = u"c:\\SystemRoot\\system32\\spool\\drivers\\w32x86\\2\\kvtpkg.cfg";

class KernelSeamsTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    engine::Reset();
  }
  void Configure(const std::string& text) {
    WriteHostFile(root() + "/kvtpkg.cfg", text);
    ASSERT_TRUE(InstallFile(root() + "/kvtpkg.cfg", kConfigPath));
    // The log keeps its status between calls, so it has to take in the new file here; otherwise
    // each case would run under the configuration of the one before.
    Logout_SetLogoutStatus();
  }
};

TEST_F(KernelSeamsTest, TraceLinesGoToTheDebugger) {
  struct Case {
    const char* config;
    bool on;
  };
  // A trailing newline is accepted, but a trailing blank turns the entry lines off. LOG=0x1 leaves
  // them off as well.
  const Case cases[] = {{"LOG=0x3", true}, {"LOG=0x3\n", true}, {"LOG=0x3 ", false}, {"LOG=0x1", false}};
  for (const Case& c : cases) {
    // The expected list is exact, so lines captured in the preceding case have to be dropped
    // first.
    engine::Reset();
    Configure(c.config);
    // The call returns true even when the configuration suppresses the line, so its result does
    // not tell whether anything was written.
    EXPECT_TRUE(Logout_InDDIFunctionTraceLog(u"DrvEnablePDEV"));
    const std::vector<std::string> expected = c.on ? std::vector<std::string>{"IN <<DrvEnablePDEV\n"} : std::vector<std::string>{};
    EXPECT_EQ(engine::DebugLines(), expected) << c.config;
  }
  Configure("LOG=0x1");
  // Free text still comes out under LOG=0x1, with a newline appended by the log. No reset is
  // needed before it, as the last case left no lines.
  EXPECT_TRUE(Logout_OutputString(u"page %d", 3));
  EXPECT_EQ(engine::DebugLines(), std::vector<std::string>{"page 3\n"});
  EXPECT_FALSE(Logout_InDDIFunctionTraceLog(std::u16string(600, u'x').c_str())) << "lines over 513 characters";
  // Turns the log off for tests that run later in the same process.
  Configure("LOG=0x0");
}

TEST_F(KernelSeamsTest, DeviceDescriptionOpensThroughTheEngine) {
  const std::u16string path = u"c:\\drivers\\PM2200.DDD";
  ASSERT_TRUE(InstallFile(KVT_BIN_DIR "/PM2200.DDD", path));
  DddOpenFile main{};
  DddOpenFile linked{};
  // The open returns 0 for success, so any nonzero answer for the missing file below is a failure.
  ASSERT_EQ(ddd_OpenFile(path.c_str(), 0, &main, &linked), 0);
  ddd_CloseFile(&main, &linked);
  EXPECT_NE(ddd_OpenFile(u"c:\\drivers\\MISSING.DDD", 0, &main, &linked), 0);
}

}  // namespace
}  // namespace kvt::test
