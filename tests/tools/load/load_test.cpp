// Many programs on one sandbox at once, as many applications print on one machine: kvtprint processes
// print the sample jobs side by side while store writers keep favourites, stamps, margins and a profile
// file busy. Every job succeeds and prints exactly as it prints alone (timing texts aside), and every
// value the writers stored is there at the end. KVT_LOAD_PROCESSES and KVT_LOAD_ROUNDS make the load
// heavier than the default (e.g. 16 and 10).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "device_decode.h"
#include "printer_hold.h"
#include "support/sandbox_fixture.h"
#include "support/tool_run.h"

namespace kvt::test {
namespace {

constexpr int kWriters = 2;
constexpr int kEntries = 5;

int Setting(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every sample job that stands alone; a light load still meets the hardest: a fax to three
// destinations, stored and replayed pages, a job that sets the printer up otherwise, another printer in
// another code page. A job that needs what another left in the sandbox ("# after: JOB", a stored form
// sent again) cannot print beside that job making it anew.
std::vector<std::string> SampleJobs() {
  std::vector<std::string> jobs = {"fax_three.job", "booklet.job", "collated_copies.job", "japanese.job"};
  std::vector<std::string> rest;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(KVT_SOURCE_DIR) + "/data/jobs")) {
    const std::string name = entry.path().filename().string();
    const bool alone = !std::regex_search(FileText(entry.path().string()), std::regex("(^|\n)# after: "));
    if (entry.path().extension() == ".job" && alone && std::find(jobs.begin(), jobs.end(), name) == jobs.end())
      rest.push_back(name);
  }
  std::sort(rest.begin(), rest.end());
  jobs.insert(jobs.end(), rest.begin(), rest.end());
  return jobs;
}

// The device output as decoded, without what changes from run to run: the timing texts, and the
// offsets and the byte count their lengths shift.
std::string DeviceText(const std::string& path) {
  const std::string bytes = FileText(path);
  std::ostringstream decoded;
  for (const auto& issue :
       dump::DecodeDeviceOutput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &decoded))
    ADD_FAILURE() << path << " at " << issue.offset << ": " << issue.message;
  static const std::regex shifted("^[0-9A-F]{8}  |^device output: [0-9]+ bytes");
  std::istringstream lines(decoded.str());
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (line.find("timing text") == std::string::npos) kept += std::regex_replace(line, shifted, "") + "\n";
  return kept;
}

ToolCall Print(const std::string& job, const std::string& out, const std::string& root) {
  const std::string script = std::string(KVT_SOURCE_DIR) + "/data/jobs/" + job;
  return {"kvtprint", {script, out + ".kvt", "--device", out + ".prn"}, root};
}

ToolCall Writer(const char* mode, int writer, int round, const std::string& root) {
  return {"kvtstorewriter", {mode, std::to_string(writer), std::to_string(kEntries), std::to_string(round)}, root};
}

class SandboxLoadTest : public SandboxTest {
 protected:
  // Each job printed alone, each in a sandbox of its own: its stream and its device output as decoded.
  void PrintAlone(const std::vector<std::string>& jobs) {
    std::vector<ToolCall> calls;
    for (const std::string& job : jobs) {
      const std::string folder = root() + "/alone/" + job;
      std::filesystem::create_directories(folder);
      calls.push_back(Print(job, folder + "/out", folder));
    }
    const std::vector<ToolRun> runs = RunToolsTogether(root(), calls);
    for (size_t i = 0; i < jobs.size(); ++i) {
      ASSERT_EQ(runs[i].exitCode, 0) << jobs[i] << ": " << runs[i].err;
      const std::string out = root() + "/alone/" + jobs[i] + "/out";
      alone_[jobs[i]] = {FileText(out + ".kvt"), DeviceText(out + ".prn")};
    }
  }

  std::map<std::string, std::pair<std::string, std::string>> alone_;
};

TEST_F(SandboxLoadTest, ProcessesPrintAndStoreAtOnceOnOneSandbox) {
  const int processes = Setting("KVT_LOAD_PROCESSES", 6);
  const int rounds = Setting("KVT_LOAD_ROUNDS", 1);
  const std::vector<std::string> jobs = SampleJobs();
  std::vector<std::string> used;
  for (int i = 0; i < std::min<int>(processes * rounds, static_cast<int>(jobs.size())); ++i) used.push_back(jobs[i]);
  PrintAlone(used);
  if (HasFatalFailure()) return;

  const std::string shared = root() + "/shared";
  std::filesystem::create_directories(shared + "/out");
  // The sandbox printer is set up once, as an installation leaves it, before the programs start.
  ASSERT_EQ(RunToolsTogether(shared, {Print(jobs.front(), shared + "/warm", shared)})[0].exitCode, 0);
  for (int round = 0; round < rounds; ++round) {
    std::vector<ToolCall> calls;
    std::vector<std::string> printed;
    for (int i = 0; i < processes; ++i) {
      printed.push_back(jobs[(round * processes + i) % jobs.size()]);
      calls.push_back(Print(printed.back(), shared + "/out/" + std::to_string(i), shared));
    }
    for (int writer = 0; writer < kWriters; ++writer) calls.push_back(Writer("store", writer, round, shared));
    const std::vector<ToolRun> runs = RunToolsTogether(shared + "/out", calls);
    for (size_t i = 0; i < runs.size(); ++i) {
      SCOPED_TRACE("round " + std::to_string(round) + ", run " + std::to_string(i));
      ASSERT_EQ(runs[i].exitCode, 0) << runs[i].err;
      if (i >= printed.size()) continue;
      const std::string out = shared + "/out/" + std::to_string(i);
      EXPECT_TRUE(FileText(out + ".kvt") == alone_[printed[i]].first) << printed[i] << ": the stream differs";
      EXPECT_EQ(DeviceText(out + ".prn"), alone_[printed[i]].second) << printed[i];
    }
  }
  std::vector<ToolCall> checks;
  for (int writer = 0; writer < kWriters; ++writer) checks.push_back(Writer("check", writer, rounds - 1, shared));
  for (const ToolRun& run : RunToolsTogether(shared, checks)) EXPECT_EQ(run.exitCode, 0) << run.err;
}

// A printer's sheet played by kvtui sets the printer up as its lines and Apply say: it waits while any
// job holds the printer, even one that shares it as installed; kvtdm, which reads the model as
// installed, prints beside such a job.
class PrinterHoldTest : public SandboxTest {};

TEST_F(PrinterHoldTest, ASheetSessionHoldsThePrinterAloneAndTheModelToolSharesIt) {
  const std::string sheet = root() + "/sheet.ui";
  WriteHostFile(sheet, "open 520\nok\n");
  const std::string shell = "export KVT_ROOT='" + root() + "'; ";
  auto held = std::make_unique<print::PrinterHold>();
  held->Share();
  EXPECT_EQ(RunTool(root(), "kvtdm", "new shared.dm", shell).exitCode, 0) << "a shared hold lets it print";
  std::atomic<bool> ended{false};
  ToolRun session;
  std::thread player([&] {
    session = RunTool(root(), "kvtui", "--printer 'Ormix MF C4500' --script sheet.ui --out pictures", shell);
    ended = true;
  });
  const std::string picture = root() + "/pictures/sheet-open.png";
  for (int waited = 0; waited < 100 && !ended && !std::filesystem::exists(picture); ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(ended) << "the session went on while a job held the printer";
  EXPECT_FALSE(std::filesystem::exists(picture));
  held.reset();
  player.join();
  EXPECT_EQ(session.exitCode, 0) << session.err;
  EXPECT_TRUE(std::filesystem::exists(picture));
}

}  // namespace
}  // namespace kvt::test
