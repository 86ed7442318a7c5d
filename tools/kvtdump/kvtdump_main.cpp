// kvtdump: decodes a KVT command stream into text (images into PNM files) and checks it; device
// output (what kvtspool writes into a print job, told by its leading universal exit) is decoded
// frame and object by object; --glyphs draws the stream's glyphs on a PBM page.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "device_decode.h"
#include "glyph_render.h"
#include "stream_check.h"
#include "stream_decode.h"
#include "stream_reader.h"
#include "tool_files.h"

namespace {

// Reads one input, tells from its bytes whether it is device output or a command stream, and sends
// it down one of two paths. Device output is decoded and checked in a single call; a stream is
// checked first, then optionally drawn as a glyph page, then listed. Both paths gather problems
// instead of stopping at them, and Finish turns what was gathered into error lines and the exit
// status.
constexpr const char* kUsage =
    "usage: kvtdump [--check-only] [--images PREFIX] [--glyphs PAGE.pbm] FILE\n"
    "Decodes and checks a KVT command stream, or device output as kvtspool writes it into a print job.\n"
    "FILE - reads standard input.\n"
    "  --check-only       list only the problems the check finds\n"
    "  --images PREFIX    write the stream's images to PREFIX-OFFSET.pbm or .ppm\n"
    "  --glyphs PAGE.pbm  draw the stream's glyphs on an A4 page at 600 dpi\n"
    "  -h, --help         this text; --version the package version\n"
    "Exit status: 0 sound; 1 problems found, or the file cannot be read, is not a KVT stream or\n"
    "device output, or an image cannot be written; 2 wrong command line; 128 + N ended by signal N (SIGINT,\n"
    "SIGTERM, SIGHUP, SIGPIPE), with what it made removed.\n";

// Run looks these options up by the same spelling, so a name changed here must change there too. A
// kTakesValue option is fetched with Value, which gives null when it is absent; the flag is asked
// for with Has.
constexpr kvt::cli::Option kOptions[] = {
    {"--check-only", kvt::cli::kFlag}, {"--images", kvt::cli::kTakesValue}, {"--glyphs", kvt::cli::kTakesValue}};
constexpr kvt::cli::ToolSpec kTool{"kvtdump", kUsage, kOptions};

// After the listing: a line on standard error for each output not written and one that sums the
// problems up.
int Finish(const std::string& file, const std::vector<kvt::dump::KvtIssue>& issues,
           const std::vector<std::string>& unwritten) {
  for (const std::string& problem : unwritten) kvt::cli::Failure(kTool, problem);
  if (!issues.empty()) {
    // The emptiness test above is what makes front() valid here.
    kvt::cli::Failure(kTool, file + ": " + std::to_string(issues.size()) +
                                 (issues.size() == 1 ? " problem" : " problems") + ", the first at offset " +
                                 std::to_string(issues.front().offset) + ": " + issues.front().message);
  }
  // A sound stream still ends in failure when an output could not be written, so scripts can rely
  // on the status alone.
  return issues.empty() && unwritten.empty() ? kvt::cli::kExitOk : kvt::cli::kExitFailure;
}

// Whether a file's first bytes start a stream or device output: others are not read on.
bool MayStartAsStreamOrDevice(std::string_view head) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(head.data());
  return kvt::dump::IsDeviceOutput(bytes, head.size()) || kvt::dump::StartsAsKvtStream(bytes, head.size());
}

void ListIssues(const std::vector<kvt::dump::KvtIssue>& issues) {
  for (const auto& issue : issues) std::cout << issue.offset << ": " << issue.message << '\n';
}

int Run(const kvt::cli::CommandLine& line) {
  if (line.operands().size() != 1) return kvt::cli::UsageError(kTool, "takes one file");
  const std::string& path = line.operands()[0];
  const std::string* glyphPage = line.Value("--glyphs");
  if (glyphPage != nullptr && *glyphPage == "-") {
    return kvt::cli::UsageError(kTool, "--glyphs needs a file: the listing goes to standard output");
  }
  if (glyphPage != nullptr) {
    // A non-empty answer ends the run as a usage error at this point, before the stream is read
    // and before the page file is opened.
    if (const std::string over = kvt::cli::OutputOverInput({*glyphPage}, {{"the stream", path}}); !over.empty()) {
      return kvt::cli::UsageError(kTool, over);
    }
  }
  const bool checkOnly = line.Has("--check-only");
  kvt::dump::KvtDumpOptions options;
  if (const std::string* prefix = line.Value("--images")) options.imagePrefix = *prefix;
  options.streamPath = path;

  const std::string file = kvt::cli::FileLabel(path);
  std::string text, error;
  // The limit carries the head test along with the size, so the reader can turn down an unsuitable
  // file from its first bytes.
  constexpr kvt::cli::InputLimit kLimit{"a KVT stream or device output", kvt::cli::kLargest32BitFile, MayStartAsStreamOrDevice};
  if (!kvt::cli::ReadInput(path, kLimit, &text, &error)) return kvt::cli::Failure(kTool, error);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  if (kvt::dump::IsDeviceOutput(bytes, text.size())) {
    // A null output stream asks for the problems without the listing. This branch returns before
    // the stream steps below, so the glyph page and image options play no part in it.
    const auto issues = kvt::dump::DecodeDeviceOutput(bytes, text.size(), checkOnly ? nullptr : &std::cout);
    ListIssues(issues);
    return Finish(file, issues, {});
  }
  // The whole text is tested again here; an input without bytes gets its own remark in the
  // message.
  if (!kvt::dump::StartsAsKvtStream(bytes, text.size())) {
    return kvt::cli::Failure(kTool, file + ": not a KVT stream or device output" +
                                        (text.empty() ? std::string(" (empty file)") : ""));
  }
  // The check runs before any output is made, but what it finds does not hold back the page or the
  // listing: it waits in the list for Finish.
  const auto issues = kvt::dump::CheckStream(bytes, text.size(), kvt::dump::KvtCheckScope::WholeJob);
  std::vector<std::string> unwritten;
  // The page is drawn under --check-only as well, since that option replaces just the listing. A
  // failure is kept for later so that the listing still appears.
  if (glyphPage != nullptr) {
    const std::string problem = kvt::dump::WriteGlyphPage(bytes, text.size(), *glyphPage);
    if (!problem.empty()) unwritten.push_back("glyphs: " + problem);
  }
  if (checkOnly) {
    ListIssues(issues);
  } else {
    const std::vector<std::string> images = kvt::dump::DumpStream(std::cout, bytes, text.size(), options);
    // Failed images join a failed glyph page in one list, with the page first.
    unwritten.insert(unwritten.end(), images.begin(), images.end());
  }
  return Finish(file, issues, unwritten);
}

}  // namespace

int main(int argc, char** argv) { return kvt::cli::ToolMain(argc, argv, kTool, Run); }
