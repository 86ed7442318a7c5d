// Every command-line tool answers alike: --help with its usage on standard output (exit 0), a bad
// argument with its usage on standard error (exit 2), and a missing, empty or damaged file with one
// line that names the file and what is wrong (non-zero exit).
#include <gtest/gtest.h>

#include "support/sandbox_fixture.h"
#include "support/tool_run.h"

namespace {

using kvt::test::ToolRun;

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

class ToolAnswers : public kvt::test::SandboxTest {
 protected:
  ToolRun Tool(const std::string& tool, const std::string& arguments) { return kvt::test::RunTool(root(), tool, arguments); }
};

// How a tool is called on one input file ({} stands for it) and what it says about a damaged one.
struct ToolCase {
  const char* tool;
  const char* call;
  const char* extension;    // of the input file
  const char* damaged;      // content of the damaged input
  const char* damageWords;  // what the line about it says
  const char* emptyWords;   // what the line about an empty file says
};

const ToolCase kTools[] = {
    {"dddc", "-o . {}", ".yaml", "papers: [", "end of sequence", "empty file"},
    {"ddddump", "{}", ".DDD", "short", "inside its 224-byte header", "empty file"},
    {"kvtdm", "print {}", ".dm", "0123456789", "holds 10 bytes", "holds 0 bytes"},
    {"kvtprint", "{} out.kvt", ".job", "no such command here", "line 1", "the job has no page"},
    {"kvtdump", "{}", ".kvt", "\x1b%-12345X@PJL garbage", "problem", "empty file"},
    {"kfmgen", "{}", ".ttf", "not a font", "not a font file", "not a font file"},
};

TEST_F(ToolAnswers, HelpAndBadArgumentsAnswerWithTheUsage) {
  for (const char* tool : {"dddc", "ddddump", "kvtdm", "kvtprint", "kvtdump", "kfmgen", "glyphsetgen", "kvtui"}) {
    SCOPED_TRACE(tool);
    const std::string usage = std::string("usage: ") + tool;
    const ToolRun help = Tool(tool, "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(FirstLine(help.out).rfind(usage, 0), 0u) << help.out;
    EXPECT_EQ(help.err, "");
    for (const char* arguments : {"", "--no-such-option", "--no-such-option x.DDD"}) {
      const ToolRun bad = Tool(tool, arguments);
      EXPECT_EQ(bad.exitCode, 2) << "'" << arguments << "'";
      EXPECT_EQ(bad.out, "") << arguments;
      EXPECT_NE(bad.err.find(usage), std::string::npos) << arguments << ": " << bad.err;
    }
  }
}

TEST_F(ToolAnswers, MissingEmptyAndDamagedFilesAreNamedWithANonZeroExit) {
  for (const ToolCase& c : kTools) {
    SCOPED_TRACE(c.tool);
    const std::string tool = c.tool;
    auto call = [&](const std::string& file) {
      std::string arguments = c.call;
      arguments.replace(arguments.find("{}"), 2, "'" + file + "'");
      return Tool(tool, arguments);
    };
    struct Input {
      const char* kind;
      const char* content;  // null: the file is not there
      const char* words;
    } inputs[] = {{"missing", nullptr, "cannot be read"}, {"empty", "", c.emptyWords}, {"damaged", c.damaged, c.damageWords}};
    for (const Input& in : inputs) {
      const std::string file = root() + "/" + in.kind + c.extension;
      if (in.content != nullptr) WriteHostFile(file, in.content);
      const ToolRun r = call(file);
      EXPECT_NE(r.exitCode, 0) << in.kind;
      if (tool != "kvtdump") {
        EXPECT_NE(r.exitCode, 2) << in.kind << ": 2 is kept for bad arguments";
      }
      const std::string line = FirstLine(r.err);
      EXPECT_EQ(line.rfind(tool + ": ", 0), 0u) << in.kind << ": " << r.err;
      EXPECT_NE(line.find(file), std::string::npos) << in.kind << ": " << r.err;
      EXPECT_NE(r.err.find(in.words), std::string::npos) << in.kind << ": " << r.err;
    }
  }
}

}  // namespace
