// Every command-line tool answers alike, as users of lp, lpoptions and Ghostscript expect: -h/--help
// with its usage and exit status on standard output (exit 0), --version, a wrong command line with
// the usage on standard error (exit 2); options in any order, as --opt value or --opt=value; "-" for
// standard input and output; a missing, empty or damaged file named with what is wrong (exit 1); no
// output left behind, or half-written, by a failed run; a sandbox root that cannot be used named
// with the reason, and no scratch root left behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>

#include "support/sandbox_fixture.h"
#include "support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using kvt::test::ToolRun;

const std::string kBin = KVT_BIN_DIR;
const std::string kSource = KVT_SOURCE_DIR;

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// A run of a tool that succeeds in the fixture's folder, written with its options first (and as
// --opt=value where it has one) and with them last.
struct ToolCall {
  const char* tool;
  const char* optionsFirst;
  const char* optionsLast;
  const char* output;  // a file the run writes, or "" for standard output only
};

const ToolCall kCalls[] = {
    {"dddc", "-o=. model.yaml", "model.yaml -o .", "PM2200.DDD"},
    {"ddddump", "'" KVT_BIN_DIR "/PM2200.DDD'", "'" KVT_BIN_DIR "/PM2200.DDD'", ""},
    {"formgen", "form.form form.zfd", "form.form form.zfd", "form.zfd"},
    {"kfmgen", "sans.ttf 65 70", "sans.ttf 65 70", ""},
    {"glyphsetgen", "glyphs.bin", "glyphs.bin", "glyphs.bin"},
    {"kvtdm", "--model=PM2200.DDD new mono.dm", "new mono.dm --model PM2200.DDD", "mono.dm"},
    {"kvtdump", "--check-only job.kvt", "job.kvt --check-only", ""},
    {"kvtprint", "--device=job.prn page.job job.kvt", "page.job job.kvt --device job.prn", "job.prn"},
    {"kvtspoolplay", "--piece=0 'Ormix MF C4500' doc job.kvt spooled.prn sizes.txt",
     "'Ormix MF C4500' doc job.kvt spooled.prn sizes.txt --piece 0", "spooled.prn"},
    {"rescheck", "'" KVT_BIN_DIR "/kvtres.vrm' expect.yaml", "'" KVT_BIN_DIR "/kvtres.vrm' expect.yaml", ""},
    {"resgen", "dialogs dialogs.rc dialog.yaml", "dialogs dialogs.rc dialog.yaml", "dialogs.rc"},
};

class ToolAnswers : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    std::error_code error;
    fs::copy_file(kSource + "/data/models/ormix_p_m2200.yaml", Path("model.yaml"));
    fs::copy_file(kSource + "/data/models/faxform.form", Path("form.form"));
    fs::copy_file("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf", Path("sans.ttf"));
    fs::copy_file(kSource + "/data/resources/dialogs/detail.yaml", Path("dialog.yaml"));
    WriteHostFile(Path("expect.yaml"), "strings:\n  - {id: 3}\n");
    WriteHostFile(Path("page.job"), "page\ntext 100 100 \"Hello\"\n");
    WriteHostFile(Path("sheet.ui"), "open 520\nok\n");
  }

  std::string Path(const std::string& name) const { return root() + "/" + name; }

  ToolRun Tool(const std::string& tool, const std::string& arguments, const std::string& shell = "") {
    return kvt::test::RunTool(root(), tool, arguments, shell);
  }

  // The stream kvtspoolplay and kvtdump read, printed on the sandbox printer they spool on.
  void PrintJob() { ASSERT_EQ(Tool("kvtprint", "page.job job.kvt").exitCode, 0); }

  // The names of a folder's files, the tool runs' own output files aside.
  static std::set<std::string> Files(const std::string& folder) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (name != "tool-out.txt" && name != "tool-err.txt") names.insert(fs::relative(entry.path(), folder).string());
    }
    return names;
  }
};

TEST_F(ToolAnswers, HelpVersionAndAWrongCommandLine) {
  for (const ToolCall& call : kCalls) {
    SCOPED_TRACE(call.tool);
    const std::string tool = call.tool;
    for (const char* help : {"-h", "--help"}) {
      const ToolRun r = Tool(tool, help);
      EXPECT_EQ(r.exitCode, 0);
      EXPECT_EQ(FirstLine(r.out).rfind("usage: " + tool, 0), 0u) << r.out;
      EXPECT_NE(r.out.find("Exit status: 0 "), std::string::npos) << r.out;
      EXPECT_NE(r.out.find("2 wrong command line"), std::string::npos) << r.out;
      EXPECT_EQ(r.err, "");
    }
    const ToolRun version = Tool(tool, "--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, tool + " (KVT driver package) 1.0.0\n");
    for (const char* arguments : {"", "--no-such-option", "--no-such-option x.DDD", "--help=yes"}) {
      const ToolRun bad = Tool(tool, arguments);
      EXPECT_EQ(bad.exitCode, 2) << "'" << arguments << "'";
      EXPECT_EQ(bad.out, "") << arguments;
      EXPECT_EQ(bad.err.rfind(tool + ": ", 0), 0u) << arguments << ": " << bad.err;
      EXPECT_NE(bad.err.find("usage: " + tool), std::string::npos) << arguments << ": " << bad.err;
    }
  }
  // kvtui answers help and a wrong command line the same way.
  EXPECT_EQ(Tool("kvtui", "--help").exitCode, 0);
  EXPECT_EQ(Tool("kvtui", "--no-such-option").exitCode, 2);
  // Every tool's help names the signals that end its run as they all end it, a broken pipe's too.
  std::vector<std::string> tools{"kvtui"};
  for (const ToolCall& call : kCalls) tools.emplace_back(call.tool);
  for (const std::string& tool : tools) {
    const std::string help = std::regex_replace(Tool(tool, "--help").out, std::regex("\\s+"), " ");
    EXPECT_NE(help.find("128 + N ended by signal N (SIGINT, SIGTERM, SIGHUP, SIGPIPE"), std::string::npos)
        << tool << ": " << help;
  }
}

// What a run writes with its clock readings (the job's date and time, the spooler's timings) blanked.
std::string WithoutClock(const std::string& bytes) {
  static const std::regex clock(R"(\[\d{4},\d\d/\d\d,\d\d:\d\d:\d\d\]|\[\d+ms\])");
  return std::regex_replace(bytes, clock, "[clock]");
}

// Written either way, a command line does the same: the same answer and the same output file.
TEST_F(ToolAnswers, OptionsGoAnywhereAndTakeTheirValueEitherWay) {
  PrintJob();
  for (const ToolCall& call : kCalls) {
    SCOPED_TRACE(call.tool);
    std::vector<std::string> answers, outputs;
    for (const char* arguments : {call.optionsFirst, call.optionsLast}) {
      if (*call.output != '\0') fs::remove(Path(call.output));
      const ToolRun r = Tool(call.tool, arguments);
      EXPECT_EQ(r.exitCode, 0) << arguments << ": " << r.err;
      EXPECT_TRUE(*call.output == '\0' || fs::exists(Path(call.output))) << arguments;
      answers.push_back(r.out + r.err);
      if (*call.output != '\0') outputs.push_back(WithoutClock(ReadHostFile(Path(call.output))));
    }
    EXPECT_EQ(answers[0], answers[1]);
    if (!outputs.empty()) {
      EXPECT_FALSE(outputs[0].empty());
      EXPECT_TRUE(outputs[0] == outputs[1]) << call.output << " differs";
    }
  }
  const ToolRun twice = Tool("kvtprint", "page.job job.kvt --device a.prn --device=b.prn");
  EXPECT_EQ(twice.exitCode, 2);
  EXPECT_NE(twice.err.find("--device is given twice"), std::string::npos) << twice.err;
}

TEST_F(ToolAnswers, ADashReadsStandardInputAndWritesStandardOutput) {
  PrintJob();
  ASSERT_EQ(Tool("formgen", "form.form form.zfd").exitCode, 0);
  ASSERT_EQ(Tool("glyphsetgen", "glyphs.bin").exitCode, 0);
  ASSERT_EQ(Tool("kvtdm", "new fresh.dm").exitCode, 0);
  ASSERT_EQ(Tool("resgen", "dialogs dialogs.rc dialog.yaml").exitCode, 0);
  struct Case {
    const char* tool;
    const char* arguments;
    const char* sameAsFile;  // what standard output holds, or null
    const char* outputWords;
  } cases[] = {
      {"formgen", "- - <form.form", "form.zfd", nullptr},
      {"glyphsetgen", "-", "glyphs.bin", nullptr},
      {"kvtdm", "new -", "fresh.dm", nullptr},
      {"kvtdm", "print - <fresh.dm", nullptr, "0x0007 dmOrientation"},
      {"kvtdm", "set - Orientation Landscape <fresh.dm | '" KVT_BIN_DIR "/kvtdm' print -", nullptr,
       "0x0007 dmOrientation                i16      2"},
      {"resgen", "dialogs - dialog.yaml", "dialogs.rc", nullptr},
      {"kvtdump", "- <job.kvt", nullptr, "check: stream is sound"},
      {"kvtprint", "- - <page.job | '" KVT_BIN_DIR "/kvtdump' --check-only -", nullptr, ""},
      {"kfmgen", "- 65 70 <sans.ttf", nullptr, "ascent: "},
      {"dddc", "-o . - <model.yaml", nullptr, ""},
      {"rescheck", "'" KVT_BIN_DIR "/kvtres.vrm' - <expect.yaml", nullptr, ""},
      {"kvtspoolplay", "'Ormix MF C4500' doc - spooled.prn sizes.txt <job.kvt", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
    const ToolRun r = Tool(c.tool, c.arguments);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(c.sameAsFile == nullptr || r.out == ReadHostFile(Path(c.sameAsFile)));
    EXPECT_TRUE(c.outputWords == nullptr || r.out.find(c.outputWords) != std::string::npos) << r.out;
  }
  EXPECT_TRUE(ReadHostFile(Path("PM2200.DDD")) == ReadHostFile(kBin + "/PM2200.DDD"));
  EXPECT_EQ(Tool("kvtprint", "page.job - --device -").exitCode, 2);
}

// kvtui's data on standard output stands alone there: what the session or the picture says goes to
// standard error.
TEST_F(ToolAnswers, KvtuiWritesItsDataAloneOnStandardOutput) {
  const std::string module = "--module '" + kBin + "/kvtres.vrm'";
  ASSERT_EQ(Tool("kvtui", module + " --picture graphics --png graphics.png").exitCode, 0);
  const ToolRun picture = Tool("kvtui", module + " --picture graphics --png -");
  EXPECT_EQ(picture.exitCode, 0) << picture.err;
  EXPECT_TRUE(picture.out == ReadHostFile(Path("graphics.png"))) << picture.out.size() << " bytes on standard output";
  EXPECT_NE(picture.err.find("picture graphics: 1 parts -> -"), std::string::npos) << picture.err;
  // The devmode alone (its document-property file's name differs from run to run): kvtdm reads it.
  for (const char* more : {"", " --dump-settings"}) {
    const std::string call = "--printer 'Ormix MF C4500' --script sheet.ui --out pictures --save-devmode -" + std::string(more);
    SCOPED_TRACE(call);
    const ToolRun r = Tool("kvtui", call);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.size(), 1540u);
    EXPECT_NE(r.err.find("sheet ended with 1"), std::string::npos) << r.err;
    EXPECT_TRUE(*more == '\0' || r.err.find("0x0007 Orientation (dmOrientation) = 1") != std::string::npos) << r.err;
    EXPECT_EQ(Tool("kvtui", call + " | '" + kBin + "/kvtdm' print - >/dev/null").exitCode, 0);
  }
}

// kvtui names what is wrong with the files it is given, by the names the user gave them.
TEST_F(ToolAnswers, KvtuiSaysWhyItsFilesCannotBeUsed) {
  WriteHostFile(Path("foreign.dm"), std::string(1540, 'x'));
  fs::create_directories(Path("models"));
  WriteHostFile(Path("models/damaged.DDD"), std::string(20000, 'x'));
  WriteHostFile(Path("damaged.DDD"), std::string(20000, 'x'));
  const std::string module = "--module '" + kBin + "/kvtres.vrm'";
  struct Case {
    std::string arguments;
    int exitCode;
    std::string words;
  } cases[] = {
      {module + " --picture graphics --devmode foreign.dm --png out.png", 1,
       "kvtui: foreign.dm: not a devmode of this driver (dmSpecVersion 0x7878, dmSize 30840, dmDriverExtra 30840, "
       "driver version 0x7878; this driver's devmodes have 0x0401, 220, 1320 and 0x2174)"},
      {"--printer 'Ormix MF C4500' --ddd models/damaged.DDD --script sheet.ui --out pictures", 1,
       "kvtui: " + Path("models/damaged.DDD") + ": damaged: "},
      {"--printer 'Ormix MF C4500' --ddd damaged.DDD --script sheet.ui --out pictures", 1,
       "kvtui: " + Path("damaged.DDD") + ": damaged: "},
      {"--printer 'Ormix MF C4500' --script sheet.ui --out -", 2, "kvtui: --out names the folder for the pictures: a folder cannot be standard output (-)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun r = Tool("kvtui", c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("C:\\"), std::string::npos) << "a sandbox path is no file of the user's: " << r.err;
  }
  EXPECT_FALSE(fs::exists(Path("-")));
  EXPECT_FALSE(fs::exists(Path("out.png")));
}

// How a tool is called on one input file ({} stands for it) and what it says about a damaged one.
struct InputCase {
  const char* tool;
  const char* call;
  const char* extension;    // of the input file
  const char* damaged;      // content of the damaged input
  const char* damageWords;  // what the line about it says
  const char* emptyWords;   // what the line about an empty file says
};

const InputCase kInputs[] = {
    {"dddc", "-o . {}", ".yaml", "papers: [", "end of sequence", "empty file"},
    {"ddddump", "{}", ".DDD", "short", "inside its 224-byte header", "empty file"},
    {"formgen", "{} out.zfd", ".form", "ABC h:1", "line 1: an object starts with its two code letters", ""},
    {"kvtdm", "print {}", ".dm", "0123456789", "holds 10 bytes", "holds 0 bytes"},
    {"kvtprint", "{} out.kvt", ".job", "no such command here", "line 1", "the job has no page"},
    {"kvtdump", "{}", ".kvt", "\x1b%-12345X@PJL garbage", "problem", "not a KVT stream or device output (empty file)"},
    {"kvtdump", "{}", ".txt", "This is text.", "not a KVT stream or device output", ""},
    {"kfmgen", "{}", ".ttf", "not a font", "not a font file", "not a font file"},
    {"rescheck", "'" KVT_BIN_DIR "/kvtres.vrm' {}", ".yaml", "strings: [", "end of sequence", ""},
    {"kvtspoolplay", "printer doc {} out.prn sizes.txt", ".kvt", "", "", ""},
};

TEST_F(ToolAnswers, MissingEmptyAndDamagedFilesAreNamedWithTheReason) {
  for (const InputCase& c : kInputs) {
    SCOPED_TRACE(c.tool);
    const std::string tool = c.tool;
    struct Input {
      const char* kind;
      const char* content;  // null: the file is not there
      const char* words;
    } inputs[] = {{"missing", nullptr, "cannot be read (No such file or directory)"},
                  {"empty", "", c.emptyWords},
                  {"damaged", c.damaged, c.damageWords}};
    for (const Input& in : inputs) {
      if (in.content != nullptr && *in.words == '\0') continue;  // a file the tool takes as it is
      const std::string file = Path(std::string(in.kind) + c.extension);
      if (in.content != nullptr) WriteHostFile(file, in.content);
      std::string arguments = c.call;
      arguments.replace(arguments.find("{}"), 2, "'" + file + "'");
      const ToolRun r = Tool(tool, arguments);
      EXPECT_EQ(r.exitCode, 1) << in.kind << ": " << r.err;
      const std::string line = FirstLine(r.err);
      EXPECT_EQ(line.rfind(tool + ": ", 0), 0u) << in.kind << ": " << r.err;
      EXPECT_NE(line.find(file), std::string::npos) << in.kind << ": " << r.err;
      EXPECT_NE(r.err.find(in.words), std::string::npos) << in.kind << ": " << r.err;
    }
  }
}

// Every file argument of every tool, given a folder: the folder is named as one (exit 1), never
// taken for an empty or a short file, never a crash.
TEST_F(ToolAnswers, AFolderGivenForAFileIsNamedAsOne) {
  fs::create_directories(Path("D"));
  WriteHostFile(Path("image.job"), "page\nimage 1 1 10 10 \"D\"\n");
  WriteHostFile(Path("coded.job"), "page\ncoded_image 1 1 1 \"D\"\n");
  PrintJob();
  const std::string module = "'" + kBin + "/kvtres.vrm'";
  const std::string calls[] = {
      "dddc -o . D",
      "ddddump D",
      "formgen D out.zfd",
      "formgen form.form D",
      "kfmgen D 65 70",
      "glyphsetgen D",
      "kvtdm --model ./D new out.dm",
      "kvtdm print D",
      "kvtdm new D",
      "kvtdm set D Orientation 2",
      "kvtdump D",
      "kvtprint D out.kvt",
      "kvtprint page.job D",
      "kvtprint page.job out.kvt --device D",
      "kvtprint image.job out.kvt",
      "kvtprint coded.job out.kvt",
      "kvtspoolplay 'Ormix MF C4500' doc D out.prn sizes.txt",
      "kvtspoolplay 'Ormix MF C4500' doc job.kvt D sizes.txt",
      "rescheck D expect.yaml",
      "rescheck " + module + " D",
      "resgen dialogs D dialog.yaml",
      "resgen dialogs out.rc D",
      "resgen layout D out",
      "resgen pictures D out",
      "kvtui --module " + module + " --script D",
      "kvtui --module D --script sheet.ui",
      "kvtui --module D --picture layout --png out.png",
      "kvtui --module " + module + " --picture layout --devmode D --png out.png",
      "kvtui --module " + module + " --picture layout --png D",
  };
  for (const std::string& call : calls) {
    SCOPED_TRACE(call);
    const std::string tool = call.substr(0, call.find(' '));
    const ToolRun r = Tool(tool, call.substr(tool.size() + 1));
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(tool + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("D: is a folder, not a file"), std::string::npos) << r.err;
  }
}

// Two outputs of a run never go to one file, however the path is written: the command line is
// refused (exit 2), and so is a fax's further destination file that the stream's name takes (exit 1);
// neither run writes anything.
TEST_F(ToolAnswers, OnePathForTwoOutputsIsRefused) {
  fs::copy_file(kSource + "/data/jobs/fax_three.job", Path("fax.job"));
  fs::create_directories(Path("out"));
  struct Case {
    const char* tool;
    const char* arguments;
    int exitCode;
    const char* words;
  } cases[] = {
      {"kvtprint", "page.job out/a.prn --device out/a.prn", 2, "the stream and the device output cannot both go to out/a.prn"},
      {"kvtprint", "page.job out/a.prn --device ./out/../out/a.prn", 2, "cannot both go to out/a.prn"},
      {"kvtprint", "fax.job out/a-2.prn --device out/a.prn", 1, "out/a-2.prn: is named for two outputs"},
      {"kvtspoolplay", "'Ormix MF C4500' doc job.kvt out/a.prn out/a.prn", 2, "the device bytes and the write sizes cannot both go to"},
  };
  PrintJob();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ToolRun r = Tool(c.tool, c.arguments);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
    EXPECT_EQ(Files(Path("out")), std::set<std::string>{});
  }
}

// An output that is one of the run's inputs, however its path is written, through a link or a link
// that leads nowhere yet, is a wrong command line: nothing is written, the input stays as it was.
TEST_F(ToolAnswers, AnOutputThatNamesAnInputIsRefusedAndTouchesNothing) {
  PrintJob();
  ASSERT_EQ(Tool("kvtdm", "new kept.dm").exitCode, 0);
  const std::string module = "--module '" + kBin + "/kvtres.vrm' ";
  ASSERT_EQ(Tool("kvtui", module + "--picture layout --png picture.png").exitCode, 0);
  WriteHostFile(Path("image.job"), "page\nimage 1 1 10 10 \"picture.png\"\n");
  fs::copy_file(kBin + "/PM2200.DDD", Path("copy.DDD"));
  fs::copy_file(Path("model.yaml"), Path("PM2200.yaml"));
  fs::create_directories(Path("sub"));
  fs::create_symlink("page.job", Path("job-link"));
  fs::create_symlink("../page.job", Path("sub/job-link"));
  fs::create_symlink("job-link", Path("link-to-link"));
  fs::create_symlink("form.form", Path("form-link"));
  fs::create_symlink("job.kvt", Path("stream-link"));
  struct Case {
    const char* tool;
    std::string arguments;
    const char* input;  // the file that must stay as it was
    const char* words;
  } cases[] = {
      {"kvtprint", "page.job page.job", "page.job", "page.job: is the job script (page.job)"},
      {"kvtprint", "page.job out.kvt --device ./sub/../page.job", "page.job", "is the job script"},
      {"kvtprint", "page.job out.kvt --device job-link", "page.job", "job-link: is the job script (page.job)"},
      {"kvtprint", "page.job out.kvt --device sub/job-link", "page.job", "is the job script"},
      {"kvtprint", "page.job link-to-link", "page.job", "is the job script"},
      {"kvtprint", "--devmode kept.dm page.job kept.dm", "kept.dm", "kept.dm: is the devmode (kept.dm)"},
      {"kvtprint", "image.job picture.png", "picture.png", "picture.png: is an image of the job (picture.png)"},
      {"kvtspoolplay", "'Ormix MF C4500' doc job.kvt job.kvt sizes.txt", "job.kvt", "job.kvt: is the stream (job.kvt)"},
      {"kvtspoolplay", "'Ormix MF C4500' doc job.kvt out.prn stream-link", "job.kvt", "stream-link: is the stream"},
      {"kvtdump", "--glyphs job.kvt job.kvt", "job.kvt", "is the stream"},
      {"formgen", "form.form form.form", "form.form", "form.form: is the form source (form.form)"},
      {"formgen", "form.form form-link", "form.form", "form-link: is the form source"},
      {"kvtdm", "new copy.DDD --model ./copy.DDD", "copy.DDD", "copy.DDD: is the model (./copy.DDD)"},
      {"kvtdm", "set copy.DDD Orientation 2 --model " + Path("copy.DDD"), "copy.DDD", "is the model"},
      {"dddc", "-o . PM2200.DDD", "PM2200.DDD", "is the model source"},
      {"resgen", "dialogs dialog.yaml dialog.yaml", "dialog.yaml", "dialog.yaml: is a dialog description (dialog.yaml)"},
      {"kvtui", module + "--picture layout --devmode kept.dm --png kept.dm", "kept.dm", "kept.dm: is the devmode"},
      {"kvtui", "--printer 'Ormix MF C4500' --script sheet.ui --save-devmode sheet.ui", "sheet.ui", "sheet.ui: is the ui script"},
      {"kvtui", "--printer 'Ormix MF C4500' --devmode kept.dm --script sheet.ui --out kept.dm", "kept.dm", "kept.dm: is the devmode"},
  };
  // dddc names its output after the model (PM2200.DDD): a source of that name is what it would replace.
  fs::copy_file(Path("model.yaml"), Path("PM2200.DDD"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
    const std::string before = ReadHostFile(Path(c.input));
    const std::set<std::string> files = Files(root());
    const ToolRun r = Tool(c.tool, c.arguments);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("an output never replaces an input"), std::string::npos) << r.err;
    EXPECT_TRUE(ReadHostFile(Path(c.input)) == before) << c.input << " was touched";
    EXPECT_EQ(Files(root()), files) << "nothing is written";
  }
  // A further file named after the device output (a fax's second destination) that is the job script:
  // the job fails before anything is written.
  fs::copy_file(kSource + "/data/jobs/fax_three.job", Path("fax-2.prn"));
  const std::string job = ReadHostFile(Path("fax-2.prn"));
  const ToolRun fax = Tool("kvtprint", "fax-2.prn out.kvt --device fax.prn");
  EXPECT_EQ(fax.exitCode, 1) << fax.err;
  EXPECT_NE(fax.err.find("fax-2.prn: is the job script (fax-2.prn); an output never replaces an input"), std::string::npos)
      << fax.err;
  EXPECT_EQ(ReadHostFile(Path("fax-2.prn")), job);
  EXPECT_FALSE(fs::exists(Path("out.kvt")) || fs::exists(Path("fax.prn")) || fs::exists(Path("fax-3.prn")));
  // A session's last picture (sheet.ui's sheet-final.png, with its state in sheet-final.txt) whose file
  // in the out folder is one of the inputs: a link to the script or the model, the resource module or
  // the devmode kept under the picture's name. The session fails at that picture, naming it; the input
  // stays and the picture's other file is not written either.
  const std::string printer = "--printer 'Ormix MF C4500' --script sheet.ui ";
  struct Picture {
    const char* file;  // in the out folder "out/<n>"
    const char* link;  // where it leads, or "" for a copy of `copy`
    std::string copy;
    std::string arguments;
    const char* words;
  } pictures[] = {
      {"sheet-final.png", "../../sheet.ui", "", printer, "sheet-final.png: is the ui script (sheet.ui)"},
      {"sheet-final.png", "", kBin + "/kvtres.vrm", "--module out/1/sheet-final.png --script sheet.ui ",
       "sheet-final.png: is the resource module (out/1/sheet-final.png)"},
      {"sheet-final.txt", "", Path("kept.dm"), printer + "--devmode out/2/sheet-final.txt ",
       "sheet-final.txt: is the devmode (out/2/sheet-final.txt)"},
      {"sheet-final.png", "../../copy.DDD", "", printer + "--ddd copy.DDD ", "sheet-final.png: is the model (copy.DDD)"},
  };
  for (size_t n = 0; n < std::size(pictures); ++n) {
    const Picture& p = pictures[n];
    SCOPED_TRACE(p.arguments);
    const std::string out = "out/" + std::to_string(n);
    const std::string file = Path(out + "/" + p.file);
    fs::create_directories(Path(out));
    if (*p.link != '\0') fs::create_symlink(p.link, file);
    else fs::copy_file(p.copy, file);
    const std::string before = ReadHostFile(file);
    const ToolRun r = Tool("kvtui", p.arguments + "--out " + out);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("picture not written: " + out + "/" + p.words + "; an output never replaces an input"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(ReadHostFile(file), before);
    EXPECT_TRUE(fs::is_symlink(file) == (*p.link != '\0'));
    const std::string other = fs::path(file).extension() == ".png" ? "sheet-final.txt" : "sheet-final.png";
    EXPECT_FALSE(fs::exists(Path(out + "/" + other))) << "the picture's other file is not written";
  }
}

// A tool that read an endless input whole would grow until the bound ends it. The sanitizers reserve
// their shadow memory up front, which an address-space limit forbids, so under them their own
// resident-memory limit bounds it.
#if defined(__SANITIZE_ADDRESS__)
constexpr const char* kMemoryBound = "ASAN_OPTIONS=\"$ASAN_OPTIONS:hard_rss_limit_mb=4000\" timeout 60 ";
#else
constexpr const char* kMemoryBound = "ulimit -v 4000000; timeout 60 ";
#endif

// An endless input (/dev/zero) is read no further than its format can reach: the run ends at once with
// the file and the limit, or with what its first bytes are not.
TEST_F(ToolAnswers, AnEndlessInputEndsAtItsFormatsLimit) {
  PrintJob();
  fs::create_symlink("/dev/zero", Path("zero.DDD"));
  const std::string module = "--module '" + kBin + "/kvtres.vrm' ";
  struct Case {
    const char* tool;
    std::string arguments;
    const char* words;
  } cases[] = {
      {"kvtdm", "print /dev/zero", "/dev/zero: is larger than a devmode can be (5348 bytes)"},
      {"kvtdm", "set - Orientation 2 </dev/zero", "standard input: is larger than a devmode can be (5348 bytes)"},
      {"kvtprint", "/dev/zero out.kvt", "/dev/zero: is larger than a job script can be (67108864 bytes)"},
      {"kvtprint", "--devmode /dev/zero page.job out.kvt", "/dev/zero: is larger than a devmode can be (5348 bytes)"},
      {"kvtdump", "/dev/zero", "/dev/zero: not a KVT stream or device output"},
      {"kvtdump", "- </dev/zero", "standard input: not a KVT stream or device output"},
      {"kvtspoolplay", "'Ormix MF C4500' doc /dev/zero out.prn sizes.txt", "/dev/zero: not a KVT stream"},
      {"formgen", "/dev/zero out.zfd", "/dev/zero: is larger than a form source can be (67108864 bytes)"},
      {"dddc", "-o . /dev/zero", "/dev/zero: is larger than a model source can be"},
      {"ddddump", "zero.DDD", "zero.DDD: damaged: the version text"},
      {"kfmgen", "/dev/zero 65 70", "not a font file"},
      {"rescheck", "'" + kBin + "/kvtres.vrm' /dev/zero", "/dev/zero: is larger than an expectation file can be"},
      {"resgen", "dialogs out.rc /dev/zero", "/dev/zero: is larger than a description can be"},
      {"kvtui", module + "--script /dev/zero", "/dev/zero: is larger than a ui script can be"},
      {"kvtui", module + "--picture layout --devmode /dev/zero --png out.png", "/dev/zero: is larger than a devmode can be"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
    const ToolRun r = Tool(c.tool, c.arguments, kMemoryBound);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("out.kvt")) || fs::exists(Path("out.prn")) || fs::exists(Path("out.zfd")));
  }
}

// A file written again keeps its mode, and a link named as the output stays a link: the file it leads
// to takes the bytes.
TEST_F(ToolAnswers, AFileWrittenAgainKeepsItsModeAndItsLink) {
  ASSERT_EQ(Tool("kvtdm", "new private.dm").exitCode, 0);
  fs::permissions(Path("private.dm"), fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directories(Path("sub"));
  fs::create_symlink("../private.dm", Path("sub/link.dm"));
  const ToolRun set = Tool("kvtdm", "set sub/link.dm Orientation Landscape");
  ASSERT_EQ(set.exitCode, 0) << set.err;
  EXPECT_TRUE(fs::is_symlink(Path("sub/link.dm")));
  EXPECT_EQ(fs::status(Path("private.dm")).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_NE(Tool("kvtdm", "print private.dm").out.find("0x0007 dmOrientation                i16      2"), std::string::npos);
  std::set<std::string> beside;
  for (const auto& entry : fs::directory_iterator(Path("sub"))) beside.insert(entry.path().filename().string());
  EXPECT_EQ(beside, std::set<std::string>{"link.dm"}) << "no temporary file beside the link";
  // A link that leads nowhere yet makes the file it names.
  fs::create_symlink("made.zfd", Path("dangling.zfd"));
  ASSERT_EQ(Tool("formgen", "form.form dangling.zfd").exitCode, 0);
  EXPECT_TRUE(fs::is_symlink(Path("dangling.zfd")));
  EXPECT_FALSE(ReadHostFile(Path("made.zfd")).empty());
}

// A relative image name in a job is taken from the job's folder, wherever the job is printed from.
TEST_F(ToolAnswers, AJobsImagesAreTakenFromItsFolder) {
  fs::create_directories(Path("jobs"));
  const ToolRun picture = Tool("kvtui", "--module '" + kBin + "/kvtres.vrm' --picture layout --png jobs/picture.png");
  ASSERT_EQ(picture.exitCode, 0) << picture.err;
  WriteHostFile(Path("jobs/image.job"), "page\nimage 1 1 10 10 \"picture.png\"\n");
  const ToolRun r = Tool("kvtprint", "jobs/image.job out.kvt");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  const ToolRun missing = Tool("kvtprint", "- out.kvt <jobs/image.job");
  EXPECT_EQ(missing.exitCode, 1) << "from standard input the current folder holds no picture.png";
  EXPECT_NE(missing.err.find("picture.png"), std::string::npos) << missing.err;
}

// What is wrong is named as it is: the option rather than the file, the limit, the encoding or the
// range a value breaks, the reason a file cannot be used, the control that is not there; input
// quoted in a message is shown escaped, never as raw bytes.
TEST_F(ToolAnswers, MessagesNameWhatIsWrong) {
  WriteHostFile(Path("long.job"), "page\ntext 1 1 \"" + std::string(1500, 'x') + "\"\n");
  WriteHostFile(Path("utf8.job"), "page\ntext 1 1 \"a\xFF\"\n");
  WriteHostFile(Path("range.job"), "page\nrect 1 2 3 99999999\n");
  WriteHostFile(Path("binary.job"), "\x01\x02zz\xFE 1 2\npage\n");
  WriteHostFile(Path("click.ui"), "open 869\nclick 65000\nok\n");
  std::string polygon = "page\npolygon";
  for (int i = 0; i < 200001; ++i) polygon += " " + std::to_string(i % 1000) + " " + std::to_string(i % 7);
  WriteHostFile(Path("polygon.job"), polygon + "\n");
  // Printer data of the right size that is no printer data: its head names no size or version of it.
  std::string noise(4460, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
  WriteHostFile(Path("noise.pd"), noise);
  PrintJob();
  // A stream that starts as one and goes on as no stream: kvtspool fails it, the check says why.
  WriteHostFile(Path("cut.kvt"), ReadHostFile(Path("job.kvt")).substr(0, 12) + std::string(3000, '\xAB'));
  WriteHostFile(Path("finding.yaml"), "strings:\n  - {id: 999999}\n");
  fs::create_directories(Path("lonely"));
  fs::copy_file(kBin + "/MFC4500.DDD", Path("lonely/MFC4500.DDD"));
  fs::copy_file(kSource + "/data/jobs/form_resend.job", Path("form_resend.job"));
  const std::string module = "--module '" + kBin + "/kvtres.vrm'";
  struct Case {
    std::string call;
    int exitCode;
    const char* words;
  } cases[] = {
      {"dddc --format-version 0x9999 -o . model.yaml", 2, "dddc: --format-version 0x9999: every byte of a format version must be below 0x80"},
      {"kvtdm --model= new out.dm", 2, "kvtdm: --model needs a value: it is empty"},
      {"kvtprint long.job out.kvt", 1, "line 2: the text \"xxxx"},
      {"kvtprint long.job out.kvt", 1, "...\" holds 1500 characters; a text holds at most 1024"},
      {"kvtprint utf8.job out.kvt", 1, "line 2: the text \"a\\xFF\" is not UTF-8 (byte 0xFF at 2)"},
      {"kvtprint range.job out.kvt", 1, "line 2: '99999999' is not a number from -1000000 to 1000000"},
      {"kvtprint binary.job out.kvt", 1, "line 1: unknown statement '\\x01\\x02zz\\xFE'"},
      {"kvtui --module missing.vrm --script sheet.ui", 1, "kvtui: missing.vrm: cannot be read (No such file or directory)"},
      {"kvtui " + module + " --printer 'Ormix MF C4500' --script sheet.ui", 2, "--module plays on a dialog template"},
      {"kvtui " + module + " --script click.ui", 1, "no control 65000"},
      {"kvtprint polygon.job out.kvt", 1, "line 2: polygon needs 3 to 200000 points (it has 200001)"},
      {"kvtdm print noise.pd", 1, "noise.pd: not printer data of this driver (size "},
      {"kvtspoolplay --code-page 437 'Ormix MF C4500' doc job.kvt out.prn sizes.txt", 2,
       "--code-page 437 is not a code page of the system: 1252 or 932"},
      {"kvtspoolplay 'Ormix MF C4500' doc cut.kvt out.prn sizes.txt", 1, "kvtspool failed the job after 1 stream buffers; cut.kvt is not a sound KVT stream: at byte "},
      {"rescheck '" + kBin + "/kvtres.vrm' finding.yaml >/dev/null", 1, "kvtres.vrm: 1 finding, the first: missing string 999999"},
      {"ddddump lonely/MFC4500.DDD", 1,
       "lonely/MFC4500.DDD: its linked file MFC4500L.DDD: cannot be read (No such file or directory)"},
      {"kvtprint form_resend.job out.kvt", 1,
       "the stored form C:\\Forms\\LETTER.zfd the job chose (item 0x0726) is not in the sandbox (error 3); print the job "
       "that registers it with --device first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    const std::string tool = c.call.substr(0, c.call.find(' '));
    const ToolRun r = Tool(tool, c.call.substr(tool.size() + 1));
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
    for (char byte : r.err) EXPECT_TRUE(byte == '\n' || static_cast<unsigned char>(byte) >= 0x20) << r.err;
  }
}

TEST_F(ToolAnswers, AFailedRunLeavesNoOutputBehind) {
  WriteHostFile(Path("coded.job"), "page\ncoded_image 100 100 1 \"missing.jpg\"\n");
  WriteHostFile(Path("model.job"), "printer \"Other\" \"NOSUCH.DDD\"\npage\n");
  std::string fax;
  for (int i = 0; i < 87; ++i) fax += "fax \"0312\" \"Ann\" \"Co\" 0\n";
  WriteHostFile(Path("fax.job"), fax + "page\n");
  WriteHostFile(Path("orientation.job"), "set Orientation 99\npage\n");
  WriteHostFile(Path("bad.form"), "ABC\n");
  WriteHostFile(Path("bad.yaml"), "file_name: X.DDD\n");
  ASSERT_EQ(Tool("kvtdm", "new kept.dm").exitCode, 0);
  const std::string kept = ReadHostFile(Path("kept.dm"));
  // A sheet's short devmode carries no non-device part for a job's setting to go into.
  ASSERT_EQ(Tool("kvtdm", "new short.dm --short").exitCode, 0);
  WriteHostFile(Path("insert.job"), "set 0x072A 2\npage\n");
  WriteHostFile(Path("tiny.dm"), std::string(100, 'x'));
  struct Case {
    const char* tool;
    const char* arguments;
    const char* words;  // of the reason
    const char* shell;
  } cases[] = {
      {"kvtprint", "coded.job out/a.kvt --device out/a.prn", "missing.jpg: cannot be read (No such file or directory)", ""},
      {"kvtprint", "model.job out/a.kvt", "no model file NOSUCH.DDD in ", ""},
      {"kvtprint", "fax.job out/a.kvt --device out/a.prn", "87 fax destinations: a job takes at most 86", ""},
      {"kvtprint", "orientation.job out/a.kvt",
       "item 0x0007 Orientation: 99 is not allowed; the model allows Portrait (1) | Landscape (2)", ""},
      {"kvtprint", "page.job out/missing/a.kvt", "out/missing/a.kvt: cannot be written (No such file or directory)", ""},
      {"kvtprint", "--devmode tiny.dm page.job out/a.kvt", "tiny.dm: holds 100 bytes; a devmode of this driver has 1540 or 5348", ""},
      {"kvtprint", "--devmode short.dm insert.job out/a.kvt",
       "a setting of the non-device part: the application's devmode of 1540 bytes has none", ""},
      {"kvtdm", "set kept.dm Orientation 2 Copies -5", "item 0x000C Copies: -5 is not allowed; the model allows 1 to 999", ""},
      {"formgen", "bad.form out/a.zfd", "bad.form: line 1", ""},
      {"dddc", "-o out bad.yaml", "bad.yaml: ", ""},
      // A disk that fills: the file cannot be written whole.
      {"glyphsetgen", "out/glyphs.bin", "out/glyphs.bin: cannot be written (File too large)", "ulimit -f 40; trap '' XFSZ; "},
  };
  fs::create_directories(Path("out"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
    const ToolRun r = Tool(c.tool, c.arguments, c.shell);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.rfind(std::string(c.tool) + ": ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.words), std::string::npos) << r.err;
    EXPECT_EQ(Files(Path("out")), std::set<std::string>{}) << "no output and no temporary file";
  }
  EXPECT_EQ(ReadHostFile(Path("kept.dm")), kept) << "a refused setting leaves the file as it was";
}

TEST_F(ToolAnswers, ASandboxRootThatCannotBeUsedIsNamedWithTheReason) {
  const std::string file = Path("plain-file");
  WriteHostFile(file, "x");
  const std::string readOnly = Path("read-only");
  fs::create_directories(readOnly);
  // As root, permissions do not stop a write: the folder is mounted read-only in a namespace of its own.
  const bool root = geteuid() == 0;
  if (!root) fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string readOnlyShell =
      root ? "unshare -m sh -c 'mount --bind \"$KVT_ROOT\" \"$KVT_ROOT\" && mount -o remount,ro,bind \"$KVT_ROOT\" && "
             "exec \"$0\" \"$@\"' "
           : "";
  const bool canMount = !root || std::system(("unshare -m sh -c 'mount --bind " + readOnly + " " + readOnly + "' 2>/dev/null").c_str()) == 0;
  struct Case {
    std::string root;
    std::string shell;
    std::string words;
  } cases[] = {
      {Path("missing"), "", "KVT_ROOT " + Path("missing") + ": cannot be used (No such file or directory)"},
      {file, "", "KVT_ROOT " + file + ": is not a folder"},
      {readOnly, readOnlyShell, "KVT_ROOT " + readOnly + ": cannot be written (" + (root ? "Read-only file system" : "Permission denied") + ")"},
      // A root that fills: the first file that does not fit is named with the reason.
      {Path("full"), "ulimit -f 200; trap '' XFSZ; ", "cannot install kvtres.vrm in the driver directory " + Path("full") + "/drive_c/"},
  };
  fs::create_directories(Path("full"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    if (c.root == readOnly && !canMount) continue;
    for (const char* call : {"kvtprint page.job out.kvt", "kvtdm new out.dm",
                             "kvtui --printer 'Ormix MF C4500' --script sheet.ui --out out.pictures"}) {
      const std::string tool = std::string(call).substr(0, std::string(call).find(' '));
      const ToolRun r = Tool(tool, std::string(call).substr(tool.size() + 1), "export KVT_ROOT='" + c.root + "'; " + c.shell);
      EXPECT_EQ(r.exitCode, 1) << call << ": " << r.err;
      EXPECT_NE(r.err.find(c.words), std::string::npos) << call << ": " << r.err;
      EXPECT_FALSE(fs::exists(Path("out.kvt")) || fs::exists(Path("out.dm")) || fs::exists(Path("out.pictures/sheet-open.png")))
          << call;
    }
  }
}

// A sandbox another user set up: what this user may read is read (the model), and what it would have
// to write there is named with the reason, not taken for a file that cannot be read.
TEST_F(ToolAnswers, ASandboxAnotherUserSetUpIsReadAndWhatCannotBeWrittenIsNamed) {
  if (geteuid() != 0 || std::system("setpriv --version >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "a second user's files need root and setpriv here";
  }
  const std::string shared = Path("shared");
  fs::create_directories(shared);
  fs::permissions(root(), fs::perms::all);  // the other user reaches the test's folder
  fs::permissions(shared, fs::perms::all);
  ASSERT_EQ(Tool("kvtdm", "new first.dm", "export KVT_ROOT='" + shared + "'; ").exitCode, 0);
  const std::string asOther = "export KVT_ROOT='" + shared + "'; setpriv --reuid=65534 --regid=65534 --clear-groups ";
  // The other user runs the build's tools: a build in a folder only its owner may enter (a clone in a
  // private temporary folder) leaves nothing to test.
  if (Tool("kvtdm", "--version", asOther).exitCode != 0) GTEST_SKIP() << "the other user cannot run this build's tools";
  const ToolRun reads = Tool("kvtdm", "new " + Path("other.dm"), asOther);
  EXPECT_EQ(reads.exitCode, 0) << reads.err;
  // A module of the driver directory that differs from the build's must be installed anew.
  const std::string driverFolder = shared + "/drive_c/WINDOWS/system32/spool/drivers/w32x86/3";
  WriteHostFile(driverFolder + "/kvtres.vrm", "older");
  const ToolRun refused = Tool("kvtdm", "new " + Path("refused.dm"), asOther);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("cannot install kvtres.vrm in the driver directory " + driverFolder + " (Permission denied)"),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(fs::exists(Path("refused.dm")));
}

TEST_F(ToolAnswers, WithoutKvtRootNoScratchRootOutlivesTheRun) {
  WriteHostFile(Path("fails.job"), "page\ncoded_image 100 100 1 \"missing.jpg\"\n");
  const std::string temporary = Path("tmp");
  fs::create_directories(temporary);
  const std::string shell = "unset KVT_ROOT; TMPDIR='" + temporary + "' ";
  EXPECT_EQ(Tool("kvtprint", "page.job a.kvt --device a.prn", shell).exitCode, 0);
  EXPECT_EQ(Tool("kvtprint", "fails.job b.kvt", shell).exitCode, 1);
  EXPECT_EQ(Tool("kvtdm", "new a.dm", shell).exitCode, 0);
  EXPECT_EQ(Tool("kvtui", "--printer 'Ormix MF C4500' --script sheet.ui --out pictures", shell).exitCode, 0);
  EXPECT_EQ(Files(temporary), std::set<std::string>{});
}

}  // namespace
