// A sandbox with the sample model's printer, a still clock, and job scripts of data/jobs played
// through kvtrender into KVT streams.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "job_player.h"
#include "job_script.h"
#include "platform/engine/engine_hooks.h"
#include "platform/win/test_hooks.h"
#include "sandbox_printer.h"
#include "spool_process.h"
#include "support/sandbox_fixture.h"

namespace kvt::print {

class DeviceRoadTest : public test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    // Timing texts carry the clock: hold it still so every run writes the same bytes.
    test::SetClock(kClock);
    test::SetTickCount(kTicks);
    std::string error;
    ASSERT_TRUE(InstallSandboxPrinter({}, &printer_, &error)) << error;
    CloseSandboxPrinter(&printer_);
  }
  void TearDown() override {
    test::SetTickCount(std::nullopt);
    SandboxTest::TearDown();
  }

  static std::string JobText(const std::string& jobName) {
    std::ifstream in(std::string(KVT_SOURCE_DIR) + "/data/jobs/" + jobName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The KVT stream of a job script's text.
  std::vector<uint8_t> StreamOf(const std::string& script) {
    std::string error;
    EXPECT_TRUE(ParseJobScript(script, &job_, &error)) << error;
    engine::Reset();
    const PlayResult played = PlayJob(job_);
    EXPECT_TRUE(played.ok) << played.error;
    return played.stream;
  }

  std::vector<uint8_t> Stream(const std::string& jobName) { return StreamOf(JobText(jobName)); }

  // The stream through kvtspool in a process of its own, as the spooler runs it.
  DeviceOutput SpoolToDevice(const std::u16string& printerName, const std::u16string& documentName,
                             const std::vector<uint8_t>& stream, size_t pieceSize = kSpoolerBufferSize) {
    SpoolProcessRequest request;
    request.program = std::string(KVT_BIN_DIR) + "/kvtspoolplay";
    request.root = root();
    request.printerName = printerName;
    request.documentName = documentName;
    request.pieceSize = pieceSize;
    request.clock = kClock;
    request.ticks = kTicks;
    return SpoolInOwnProcess(request, stream);
  }

  static constexpr SYSTEMTIME kClock{2026, 12, 4, 17, 2, 30, 0, 0};
  static constexpr DWORD kTicks = 1000;

  SandboxPrinter printer_;
  JobScript job_;
};

}  // namespace kvt::print
