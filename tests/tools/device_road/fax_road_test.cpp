// Fax jobs end to end: the fax job script of data/jobs played through kvtrender (which repeats the
// job per destination), spooled through kvtspool (which sends one job per destination) and checked in
// the decoded device output of every print job; streams that order the fax commands wrongly fail the
// job and leave no temporary file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "device_decode.h"
#include "device_road_fixture.h"
#include "platform/spool/spool_hooks.h"
#include "platform/user/msgbox.h"
#include "spool/addon/monitor_fixture.h"
#include "stream_reader.h"
#include "support/tool_run.h"

namespace kvt::print {
namespace {

struct Destination {
  const char* number;
  const char* name;
};
constexpr Destination kDestinations[] = {
    {"0311112222", "Ann Lee"}, {"0622223333", "Bo Mori"}, {"0433334444", "Cy Dale"}};

class FaxRoadTest : public DeviceRoadTest {
 protected:
  void SetUp() override {
    DeviceRoadTest::SetUp();
    spool::ResetJobs();
  }
  void TearDown() override {
    spool::ResetJobs();
    DeviceRoadTest::TearDown();
  }
  // The three-destination job's stream, played once for the suite: its clock is held still, so every
  // play writes the same bytes.
  const std::vector<uint8_t>& FaxThreeStream() {
    static const std::pair<std::u16string, std::vector<uint8_t>> played = [this] {
      std::vector<uint8_t> stream = Stream("fax_three.job");
      return std::make_pair(job_.documentName, std::move(stream));
    }();
    job_.documentName = played.first;
    return played.second;
  }
  // The stream through kvtspool in this process, as the spooler's host runs it.
  DeviceOutput Spool(const std::vector<uint8_t>& stream, const std::u16string& documentName = u"Fax three") {
    return print::SpoolToDevice(printer_.name, documentName, stream);
  }
  // The decoded text of a device output; it must decode without an issue.
  static std::string Decoded(const std::vector<uint8_t>& bytes) {
    std::ostringstream text;
    for (const auto& issue : dump::DecodeDeviceOutput(bytes.data(), bytes.size(), &text))
      ADD_FAILURE() << issue.offset << ": " << issue.message;
    return text.str();
  }
  // The bytes of the spooler's print job n in the order they started (1 is the job the spooler gave
  // kvtspool); empty when fewer jobs started.
  static std::vector<uint8_t> JobFile(size_t n) {
    const std::vector<spool::JobRecord> jobs = spool::Jobs();
    return n <= jobs.size() ? spool::JobBytes(jobs[n - 1].id) : std::vector<uint8_t>{};
  }
  static bool JobFileExists(size_t n) { return spool::Jobs().size() >= n; }
  // Work files kvtspool left anywhere in the sandbox.
  size_t TemporaryFilesLeft() const {
    size_t n = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("QVP", 0) == 0 && entry.path().extension() == ".tmp") ++n;
    }
    return n;
  }
  static size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // A complete job for one destination: its attribute line alone, the version lines, its send sheet,
  // the two pages, the end of the job and the tail.
  static void ExpectDestinationJob(const std::string& decoded, const Destination& d) {
    SCOPED_TRACE(d.name);
    EXPECT_EQ(Occurrences(decoded, "@FANU="), 1u);
    EXPECT_EQ(Occurrences(decoded, std::string("@FANU=") + d.number), 1u);
    EXPECT_NE(decoded.find("%QVKVT-"), std::string::npos);
    EXPECT_NE(decoded.find("%WINNT-"), std::string::npos);
    EXPECT_EQ(Occurrences(decoded, "start job"), 1u);
    EXPECT_NE(decoded.find(std::string("text=\"") + d.name + "\""), std::string::npos);
    EXPECT_NE(decoded.find(std::string("text=\"") + d.number + "\""), std::string::npos);
    EXPECT_EQ(Occurrences(decoded, "page start"), 3u) << "send sheet and two pages";
    EXPECT_EQ(Occurrences(decoded, "end job"), 1u);
    EXPECT_NE(decoded.find("@PJL EOJ"), std::string::npos);
  }
  std::string FaxScript(const std::string& change = "") {
    std::string script = JobText("fax_three.job");
    return change.empty() ? script : std::regex_replace(script, std::regex("\npage"), "\n" + change + "\npage", std::regex_constants::format_first_only);
  }
};

TEST_F(FaxRoadTest, ThreeDestinationsGetAJobEachWithTheirOwnHeaderAndSendSheet) {
  const std::vector<uint8_t> stream = FaxThreeStream();
  const DeviceOutput device = Spool(stream, job_.documentName);
  ASSERT_TRUE(device.ok) << device.error;
  ExpectDestinationJob(Decoded(device.bytes), kDestinations[0]);
  for (int i = 1; i < 3; ++i) ExpectDestinationJob(Decoded(JobFile(i + 1)), kDestinations[i]);
  EXPECT_EQ(Occurrences(Decoded(device.bytes), "name=\"Cover1\""), 1u) << "the user's form";
  EXPECT_EQ(TemporaryFilesLeft(), 0u);
}

// kvtprint as a user runs it: every destination's job reaches a file of its own, each named on stdout,
// and each decodes as that destination's complete job.
TEST_F(FaxRoadTest, KvtprintWritesEveryDestinationsJobToAFileOfItsOwn) {
  const std::string job = std::string(KVT_SOURCE_DIR) + "/data/jobs/fax_three.job";
  const test::ToolRun run = test::RunTool(root(), "kvtprint", "'" + job + "' fax.kvt --device fax.prn");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (int i = 0; i < 3; ++i) {
    const std::string name = i == 0 ? "fax.prn" : "fax-" + std::to_string(i + 1) + ".prn";
    EXPECT_NE(run.out.find(name + ": "), std::string::npos) << run.out;
    std::ifstream in(std::filesystem::path(root()) / name, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ExpectDestinationJob(Decoded(bytes), kDestinations[i]);
  }
}

TEST_F(FaxRoadTest, EveryDestinationsJobCarriesTheDocumentName) {
  spool::ResetJobs();
  const DeviceOutput device = Spool(FaxThreeStream());
  ASSERT_TRUE(device.ok) << device.error;
  const std::vector<spool::JobRecord> jobs = spool::Jobs();
  ASSERT_EQ(jobs.size(), 3u);
  for (const spool::JobRecord& job : jobs) {
    EXPECT_EQ(job.document, u"Fax three");
    EXPECT_EQ(job.datatype, u"RAW");
    EXPECT_TRUE(job.ended);
  }
  spool::ResetJobs();
}

TEST_F(FaxRoadTest, OneJobForAllDestinationsAnnouncesThemAllWithOneSheet) {
  const DeviceOutput device = Spool(StreamOf(FaxScript("set 0x017B 1")));
  ASSERT_TRUE(device.ok) << device.error;
  const std::string decoded = Decoded(device.bytes);
  EXPECT_EQ(Occurrences(decoded, "@FANU="), 3u);
  EXPECT_EQ(Occurrences(decoded, "page start"), 3u);
  EXPECT_FALSE(JobFileExists(2));
}

// The destinations each job's header announces (kvtspool builds the headers itself: the job carries
// none prepared), in the order of the jobs: a job per destination announces its own, one job for all
// of them (asked for, with no send sheet, or a single destination) announces every one through the
// last, the send sheet alone none. The record's words are read as flags: any value but 0 marks a fax
// device and a job per destination, only 1 the send sheet alone.
TEST_F(FaxRoadTest, EachHeaderAnnouncesTheDestinationsOfItsJob) {
  const auto numbers = [](const std::string& decoded) {
    static const std::regex fanu("@FANU=([0-9]+)");
    std::vector<std::string> found;
    for (auto m = std::sregex_iterator(decoded.begin(), decoded.end(), fanu); m != std::sregex_iterator(); ++m) {
      found.push_back((*m)[1]);
    }
    return found;
  };
  const std::string one = std::regex_replace(
      std::regex_replace(FaxScript(), std::regex("\nfax \"0[64][^\n]*"), ""), std::regex("set 0x017C 3"), "set 0x017C 1");
  // The fax information record with one of its words (at `at`) set to a value kvtrender never writes.
  const auto recordWord = [](size_t at, uint8_t value) {
    return [at, value](const dump::KvtParsedCommand& c) {
      std::vector<uint8_t> p = Payload(c);
      p[at] = value;
      return CommandBytes(c, p);
    };
  };
  const std::vector<std::string> all{"0311112222", "0622223333", "0433334444"};
  using Jobs = std::vector<std::vector<std::string>>;
  struct Case {
    const char* what;
    std::vector<uint8_t> stream;
    Jobs jobs;
  };
  const std::vector<uint8_t> allInOne = StreamOf(FaxScript("set 0x017B 1"));
  const Case cases[] = {
      {"a job per destination", FaxThreeStream(), {{all[0]}, {all[1]}, {all[2]}}},
      {"one job for all", allInOne, {all}},
      {"without a send sheet", StreamOf(FaxScript("set 0x0178 0")), {all}},
      {"one destination", StreamOf(one), {{all[0]}}},
      {"the send sheet alone", StreamOf(FaxScript("set 0x017D 1")), {{}}},
      {"a fax-device word of 2", Changed(allInOne, "FF DF", 0, recordWord(4, 2)), {all}},
      {"a send-sheet-alone word of 2", Changed(allInOne, "FF DF", 0, recordWord(8, 2)), {all}},
      {"a job-per-destination word of 2", Changed(FaxThreeStream(), "FF DF", 0, recordWord(24, 2)),
       {{all[0]}, {all[1]}, {all[2]}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<dump::KvtIssue> issues;
    for (const auto& command : dump::SplitStream(c.stream.data(), c.stream.size(), issues))
      ASSERT_NE(dump::CodeText(command.code), "FF D7") << "a header prepared in the stream";
    spool::ResetJobs();
    const DeviceOutput device = Spool(c.stream);
    EXPECT_TRUE(device.ok) << device.error;
    Jobs jobs;
    for (size_t n = 1; JobFileExists(n); ++n) jobs.push_back(numbers(Decoded(JobFile(n))));
    EXPECT_EQ(jobs, c.jobs);
  }
}

TEST_F(FaxRoadTest, TheDefaultFormIsCopiedIntoEverySendSheet) {
  const DeviceOutput device = Spool(StreamOf(FaxScript("set 0x0179 0")));
  ASSERT_TRUE(device.ok) << device.error;
  for (const std::vector<uint8_t>& job : {device.bytes, JobFile(2), JobFile(3)}) {
    const std::string decoded = Decoded(job);
    EXPECT_EQ(Occurrences(decoded, "rectangle"), 5u) << "the form's frame and rule";
    EXPECT_EQ(Occurrences(decoded, "form overlay"), 0u);
  }
}

TEST_F(FaxRoadTest, ADefaultFormThatTheModelNamesWithAFolderIsNeverRead) {
  const std::vector<uint8_t> stream = StreamOf(FaxScript("set 0x0179 0"));
  // The same model, whose default form reaches out of the driver directory.
  const std::string folder = root() + "/model";
  std::filesystem::create_directories(folder);
  const std::string model = std::regex_replace(
      [] {
        std::ifstream in(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_mf_c4500.yaml");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }(),
      std::regex("fax_form_files: \\[faxform.zfd\\]"), "fax_form_files: ['..\\faxform.zfd']");
  ASSERT_NE(model.find("'..\\faxform.zfd'"), std::string::npos);
  std::ofstream(folder + "/model.yaml") << model;
  const test::ToolRun compiled = test::RunTool(folder, "dddc", "-o " + folder + " model.yaml");
  ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
  SandboxPrinterOptions options;
  options.modelFolder = folder;
  std::string error;
  ASSERT_TRUE(InstallSandboxPrinter(options, &printer_, &error)) << error;
  CloseSandboxPrinter(&printer_);
  const DeviceOutput device = Spool(stream);
  EXPECT_FALSE(device.ok);
  EXPECT_EQ(TemporaryFilesLeft(), 0u);
}

TEST_F(FaxRoadTest, TheSendSheetAloneHasNoApplicationPage) {
  const DeviceOutput device = Spool(StreamOf(FaxScript("set 0x017D 1")));
  ASSERT_TRUE(device.ok) << device.error;
  const std::string decoded = Decoded(device.bytes);
  EXPECT_EQ(Occurrences(decoded, "page start"), 1u);
  EXPECT_EQ(decoded.find("Fax page"), std::string::npos);
  EXPECT_EQ(Occurrences(decoded, "end job"), 1u);
}

TEST_F(FaxRoadTest, ADestinationWhoseJobCannotOpenFailsAloneAndTheJobReportsIt) {
  const std::vector<uint8_t> stream = FaxThreeStream();
  spool::FailJobStart(printer_.name, 2);  // the spooler's own job is the first, destination 1's the second
  const DeviceOutput device = Spool(stream, job_.documentName);
  EXPECT_FALSE(device.ok);
  EXPECT_NE(device.error.find("reported the job failed"), std::string::npos) << device.error;
  ExpectDestinationJob(Decoded(JobFile(1)), kDestinations[0]);
  ExpectDestinationJob(Decoded(JobFile(2)), kDestinations[2]);
  EXPECT_FALSE(JobFileExists(3));
  EXPECT_EQ(TemporaryFilesLeft(), 0u);
}

// Through kvtspoolplay's --fail-job-end, as the spooler's own process runs the job: the first job to
// end on the printer, destination 1's, is lost at its end.
TEST_F(FaxRoadTest, ADestinationWhoseJobCannotEndFailsTheJobAndTheOthersStillArrive) {
  const std::vector<uint8_t> stream = FaxThreeStream();
  SpoolProcessRequest request;
  request.program = std::string(KVT_BIN_DIR) + "/kvtspoolplay";
  request.root = root();
  request.printerName = printer_.name;
  request.documentName = job_.documentName;
  request.failJobEnd = 1;
  const DeviceOutput device = SpoolInOwnProcess(request, stream);
  EXPECT_FALSE(device.ok);
  EXPECT_NE(device.error.find("reported the job failed"), std::string::npos) << device.error;
  const auto hostJob = [this](int n) {
    std::ifstream in(std::filesystem::path(root()) / "spool" / "jobs" / ("job-" + std::to_string(n) + ".prn"),
                     std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  ExpectDestinationJob(Decoded(hostJob(1)), kDestinations[0]);
  ExpectDestinationJob(Decoded(hostJob(3)), kDestinations[2]);
  EXPECT_EQ(TemporaryFilesLeft(), 0u);
}

// The headers go into one temporary file, each gathered until its FF E6 closes it. Destination 1's
// header (well within one gathering, so written at its close) meets a full disk, and the user
// cancels the retry: that header cannot be closed whole, so destination 1 gets nothing rather than
// the body alone, and the others arrive complete.
TEST_F(FaxRoadTest, ADestinationWhoseHeaderCannotBeClosedGetsNothingAndTheOthersArrive) {
  const std::vector<uint8_t> stream = FaxThreeStream();
  test::InjectWriteFault(u"QVP*.tmp", 2000, test::WriteFault::kFail, 1);
  test::ScriptMessageBoxAnswers({IDCANCEL});
  const DeviceOutput device = Spool(stream, job_.documentName);
  test::ClearWriteFaults();
  EXPECT_EQ(test::ShownMessageBoxes().size(), 1u) << "the retry was asked once";
  EXPECT_FALSE(device.ok);
  EXPECT_NE(device.error.find("reported the job failed"), std::string::npos) << device.error;
  const std::vector<spool::JobRecord> jobs = spool::Jobs();
  ASSERT_EQ(jobs.size(), 3u);
  ExpectDestinationJob(Decoded(JobFile(1)), kDestinations[0]);
  EXPECT_TRUE(jobs[1].aborted);
  EXPECT_EQ(jobs[1].bytes, 0u) << "no body without its header";
  ExpectDestinationJob(Decoded(JobFile(3)), kDestinations[2]);
  EXPECT_EQ(TemporaryFilesLeft(), 0u);
}

TEST_F(FaxRoadTest, TheCoverSheetTitleAndCommentReachEverySendSheet) {
  const DeviceOutput device = Spool(FaxThreeStream());
  ASSERT_TRUE(device.ok) << device.error;
  for (const std::vector<uint8_t>& job : {device.bytes, JobFile(2), JobFile(3)}) {
    const std::string decoded = Decoded(job);
    EXPECT_EQ(Occurrences(decoded, "text=\"Quarterly figures\""), 1u);
    EXPECT_EQ(Occurrences(decoded, "text=\"Two pages follow\""), 1u);
  }
}

TEST_F(FaxRoadTest, CoverSheetLinesOfJobScriptsAreCheckedAsTheAddressBlockHoldsThem) {
  const std::string fax = "fax \"1\" \"A\" \"B\" 0\n";
  struct Case {
    std::string script;
    const char* error;
  };
  const Case cases[] = {
      {fax + "fax_title \"" + std::string(41, 'T') + "\"\npage\n", "line 2: fax_title holds at most 40 characters"},
      {fax + "fax_comment \"" + std::string(671, 'C') + "\"\npage\n",
       "line 2: fax_comment holds at most 670 characters"},
      {fax + "fax_title \"a\"\nfax_title \"b\"\npage\n", "line 3: fax_title comes once, before the first page"},
      {fax + "page\nfax_comment \"late\"\n", "line 3: fax_comment comes once, before the first page"},
      {fax + "fax_title Quarterly\npage\n", "line 2: fax_title needs one \"text\""},
  };
  for (const Case& c : cases) {
    JobScript job;
    std::string error;
    EXPECT_FALSE(ParseJobScript(c.script, &job, &error)) << c.script;
    EXPECT_EQ(error, c.error);
  }
  JobScript job;
  std::string error;
  ASSERT_TRUE(ParseJobScript(fax + "fax_title \"" + std::string(40, 'T') + "\"\npage\n", &job, &error)) << error;
  EXPECT_EQ(job.faxTitle, std::u16string(40, u'T'));
}

// The document monitor's sessions as the stand-in logged them, in the order they ended.
std::vector<std::string> MonitorSessions(const std::string& root) {
  std::ifstream in(std::filesystem::path(root) / "monitor" / "sessions");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(FaxRoadTest, EachDestinationsMonitorJobIsStartedWhenSentAndResetWhenNot) {
  ASSERT_NO_FATAL_FAILURE(InstallDocumentMonitor(root(), "pxaapi", {u"pxaapi.dll"}, kMonitorApiPath));
  const std::vector<uint8_t> stream = StreamOf(FaxScript("set 0x2009 1\nset 0x0529 1"));
  // Only the spooler side's sessions count here.
  std::filesystem::remove(std::filesystem::path(root()) / "monitor" / "sessions");
  const DeviceOutput sent = Spool(stream);
  ASSERT_TRUE(sent.ok) << sent.error;
  EXPECT_EQ(MonitorSessions(root()), (std::vector<std::string>{"started", "started", "started"}));

  std::filesystem::remove(std::filesystem::path(root()) / "monitor" / "sessions");
  spool::ResetJobs();
  spool::FailJobStart(printer_.name, 2);
  EXPECT_FALSE(Spool(stream).ok);
  EXPECT_EQ(MonitorSessions(root()), (std::vector<std::string>{"started", "reset", "started"}));
}

TEST_F(FaxRoadTest, ANameThatFillsItsFieldWithoutEndIsCutThere) {
  const std::vector<uint8_t> good = FaxThreeStream();
  // Destination 1's recipient name: 41 characters and no terminator, right before its company.
  const std::vector<uint8_t> stream = Changed(good, "FF D9", 0, [](const dump::KvtParsedCommand& c) {
    std::vector<uint8_t> p = Payload(c);
    const size_t name = 1442 + 742 + 262;
    for (size_t i = 0; i < 41; ++i) {
      p[name + 2 * i] = 'A';
      p[name + 2 * i + 1] = 0;
    }
    return CommandBytes(c, p);
  });
  const DeviceOutput device = Spool(stream);
  ASSERT_TRUE(device.ok) << device.error;
  const std::string decoded = Decoded(JobFile(2));
  EXPECT_NE(decoded.find("text=\"" + std::string(41, 'A') + "\""), std::string::npos);
  EXPECT_EQ(decoded.find(std::string(41, 'A') + "Mori"), std::string::npos);
}

TEST_F(FaxRoadTest, HostileFaxCommandsFailTheJobAndLeaveNoTemporaryFile) {
  const std::vector<uint8_t> good = FaxThreeStream();
  using Edit = std::function<std::vector<uint8_t>(const dump::KvtParsedCommand&)>;
  const Edit drop = [](const dump::KvtParsedCommand&) { return std::vector<uint8_t>{}; };
  const auto twice = [](const dump::KvtParsedCommand& c) {
    std::vector<uint8_t> once = CommandBytes(c, Payload(c));
    std::vector<uint8_t> both = once;
    both.insert(both.end(), once.begin(), once.end());
    return both;
  };
  const auto patch = [](size_t at, uint8_t value) {
    return Edit([at, value](const dump::KvtParsedCommand& c) {
      std::vector<uint8_t> p = Payload(c);
      p[at] = value;
      return CommandBytes(c, p);
    });
  };
  const auto trailing = [](const dump::KvtParsedCommand& c) {
    std::vector<uint8_t> p = Payload(c);
    p.push_back(0);
    return CommandBytes(c, p);
  };
  const auto shortHeader = [](const dump::KvtParsedCommand& c) {
    std::vector<uint8_t> p = Payload(c);
    p.resize(100);
    return CommandBytes(c, p);
  };
  const auto empty = [](const dump::KvtParsedCommand& c) { return CommandBytes(c, {}); };
  struct Case {
    const char* what;
    std::string code;
    int occurrence;
    Edit edit;
  };
  const Case cases[] = {
      {"FF E4 beyond the count", "FF E4", 1, patch(0, 3)},
      {"FF DA without FF E6", "FF E6", 0, drop},
      {"FF E5 twice", "FF E5", 1, twice},
      {"destination 1 marked failed", "FF E5", 1, patch(0, 0)},
      {"FF E6 for a destination twice", "FF E6", 1, twice},
      {"empty FF D9", "FF D9", 0, empty},
      {"FF D9 with a wrong tag", "FF D9", 0, patch(0, 'X')},
      {"FF D9 with a short header", "FF D9", 0, shortHeader},
      {"FF D9 with trailing bytes", "FF D9", 0, trailing},
      {"FF D9 counting more than it holds", "FF D9", 0, patch(16, 4)},
      {"FF D9 counting none", "FF D9", 0, patch(16, 0)},
      {"FF DF count unlike the block's", "FF DF", 0, patch(20, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // In this process: every case fails while parsing, before any job of a destination is sent.
    const DeviceOutput device =
        Spool(Changed(good, c.code, c.occurrence, c.edit));
    EXPECT_FALSE(device.ok);
    EXPECT_TRUE(std::regex_search(device.error, std::regex("kvtspool (failed|reported) the job"))) << device.error;
    EXPECT_EQ(TemporaryFilesLeft(), 0u);
  }
}

}  // namespace
}  // namespace kvt::print
