// A sandbox with kvtspool in the driver directory and one installed printer, for host-driven tests.
#pragma once

#include <optional>

#include "platform/spool/spl_host.h"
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

// The printer sandbox with kvtspool loaded into the spooler-driver host.
class SplHostTest : public SplPrinterTest {
 protected:
  void SetUp() override {
    SplPrinterTest::SetUp();
    if (HasFatalFailure()) return;
    host_.emplace();
    ASSERT_TRUE(host_->Loaded());
  }
  void TearDown() override {
    host_.reset();
    SplPrinterTest::TearDown();
  }
  // A whole job on the test printer, fed in pieces of `piece` bytes (0: all at once).
  spool::SplJobOutcome Print(const std::vector<uint8_t>& stream, size_t piece = 0) {
    return host_->Print(kSplPrinter, stream, piece);
  }

  std::optional<spool::SplHost> host_;
};

}  // namespace kvt::test
