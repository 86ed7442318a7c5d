// A sandbox with kvtspool in the driver directory and one installed printer, for host-driven tests.
#pragma once

#include "platform/spool/spool_hooks.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

namespace kvt::test {

inline constexpr char16_t kSplPrinter[] = u"KVT Spool Test";

class SplPrinterTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    ASSERT_TRUE(InstallModule("kvtspool")) << "libkvtspool.so is built beside libkvtplatform.so";
    kvt::spool::PrinterSetup printer;
    printer.name = kSplPrinter;
    ASSERT_TRUE(kvt::spool::InstallPrinter(printer));
    kvt::spool::ResetJobs();
  }
  void TearDown() override {
    kvt::spool::ResetJobs();
    SandboxTest::TearDown();
  }
};

}  // namespace kvt::test
