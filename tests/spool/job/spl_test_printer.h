// A sandbox with kvtspool in the driver directory and one installed printer of the sample model (its
// device description only: the printer data starts empty), for host-driven tests.
#pragma once

#include <cstring>
#include <optional>
#include <string>

#include "platform/spool/spl_host.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/module.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

namespace kvt::test {

inline constexpr char16_t kSplPrinter[] = u"KVT Spool Test";

class SplPrinterTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    ASSERT_TRUE(InstallModule("kvtspool")) << "libkvtspool.so is built beside libkvtplatform.so";
    // kvtspool starts no job for a printer whose device description it cannot read.
    for (const char* model : {"MFC4500.DDD", "MFC4500L.DDD"}) {
      ASSERT_TRUE(InstallFile(ModelFolder() + "/" + model,
                              DriverDirectory() + u"\\" + std::u16string(model, model + std::strlen(model))));
    }
    kvt::spool::PrinterSetup printer;
    printer.name = kSplPrinter;
    printer.dataFile = u"MFC4500.DDD";
    ASSERT_TRUE(kvt::spool::InstallPrinter(printer));
    kvt::spool::ResetJobs();
  }
  void TearDown() override {
    kvt::spool::ResetJobs();
    SandboxTest::TearDown();
  }
  // The host folder of the model's compiled files: the build's sample model unless a test has its own.
  virtual std::string ModelFolder() const { return KVT_BIN_DIR; }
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
