// A sandbox with a printer of the sample model (its device description, devmode and printer data)
// and kvtspool in the driver directory, for jobs that need the model's settings.
#pragma once

#include <string>

#include "platform/spool/spool_hooks.h"
#include "platform/win/test_hooks.h"
#include "sandbox_printer.h"
#include "support/sandbox_fixture.h"

namespace kvt::test {

class SplModelPrinterTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    std::string error;
    ASSERT_TRUE(print::InstallSandboxPrinter({}, &printer_, &error)) << error;
    print::CloseSandboxPrinter(&printer_);
    ASSERT_TRUE(InstallModule("kvtspool"));
    spool::ResetJobs();
  }
  void TearDown() override {
    spool::ResetJobs();
    SandboxTest::TearDown();
  }

  print::SandboxPrinter printer_;
};

}  // namespace kvt::test
