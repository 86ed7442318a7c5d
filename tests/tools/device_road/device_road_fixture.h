// A sandbox with the sample model's printer, a still clock, and job scripts of data/jobs played
// through kvtrender into KVT streams.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "job_player.h"
#include "job_script.h"
#include "platform/engine/engine_hooks.h"
#include "platform/win/test_hooks.h"
#include "sandbox_printer.h"
#include "spool_process.h"
#include "stream_reader.h"
#include "support/sandbox_fixture.h"

namespace kvt::print {

// A stream changed at one command: a copy of the good stream with the bytes of the occurrence-th
// command of that code ("FF D9", "AD") replaced.
inline std::vector<uint8_t> Changed(const std::vector<uint8_t>& stream, const std::string& code, int occurrence,
                                    const std::function<std::vector<uint8_t>(const dump::KvtParsedCommand&)>& replace) {
  std::vector<dump::KvtIssue> issues;
  int seen = 0;
  for (const auto& c : dump::SplitStream(stream.data(), stream.size(), issues)) {
    if (dump::CodeText(c.code) != code || seen++ != occurrence) continue;
    std::vector<uint8_t> out(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(c.offset));
    const std::vector<uint8_t> replacement = replace(c);
    out.insert(out.end(), replacement.begin(), replacement.end());
    out.insert(out.end(), c.payload + c.length, stream.data() + stream.size());
    return out;
  }
  ADD_FAILURE() << code << " not found";
  return stream;
}

// A command of the same code with another payload.
inline std::vector<uint8_t> CommandBytes(const dump::KvtParsedCommand& c, std::vector<uint8_t> payload) {
  const auto length = static_cast<uint32_t>(payload.size());
  const uint8_t header[6] = {static_cast<uint8_t>(c.code & 0xFF), static_cast<uint8_t>(c.code >> 8),
                             static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                             static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
  payload.insert(payload.begin(), std::begin(header), std::end(header));
  return payload;
}

inline std::vector<uint8_t> Payload(const dump::KvtParsedCommand& c) { return {c.payload, c.payload + c.length}; }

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

  // The job scripts of data/jobs by name, each job that says "# after: JOB" right after that job: in
  // this order each finds in the sandbox what the job before it needs.
  static std::vector<std::string> SampleJobNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KVT_SOURCE_DIR) + "/data/jobs"))
      if (entry.path().extension() == ".job") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : std::vector<std::string>(names)) {
      const std::string prior = PriorJob(JobText(name));
      if (prior.empty()) continue;
      names.erase(std::find(names.begin(), names.end(), name));
      names.insert(std::find(names.begin(), names.end(), prior) + 1, name);
    }
    return names;
  }
  // The job a script's "# after: JOB" line names, or "".
  static std::string PriorJob(const std::string& script) {
    std::smatch prior;
    return std::regex_search(script, prior, std::regex("(^|\n)# after: ([^\n]+)")) ? prior[2].str() : "";
  }

  // The KVT stream of a job script's text; the jobs the printer interface sent of its own while it
  // played are kept in interfaceJobs_.
  std::vector<uint8_t> StreamOf(const std::string& script) {
    std::string error;
    EXPECT_TRUE(ParseJobScript(script, &job_, &error)) << error;
    engine::Reset();
    const PlayResult played = PlayJob(job_);
    EXPECT_TRUE(played.ok) << played.error;
    interfaceJobs_ = played.interfaceJobs;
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
  std::vector<std::vector<uint8_t>> interfaceJobs_;
};

}  // namespace kvt::print
