// kvtspoolplay: the spooler side of kvtprint's device road, in a process of its own. It spools a KVT
// stream file through kvtspool on a printer installed in the sandbox (KVT_ROOT) and writes the device
// bytes, and the size of each write (one a line), to files; the bytes of each further print job
// kvtspool started (a fax's further destinations) go to "<device file>-2", "<device file>-3" ...
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "platform/spool/spool_hooks.h"
#include "platform/user/msgbox.h"
#include "platform/win/codepage.h"
#include "platform/win/path_map.h"
#include "platform/win/test_hooks.h"
#include "sandbox_root.h"
#include "spool_road.h"
#include "stream_check.h"
#include "stream_reader.h"
#include "tool_files.h"

namespace {

// The default piece size and the two code pages are spelled out here as text, while ReadOptions
// takes them from constants: a change on one side needs the same change on the other.
constexpr const char* kUsage =
    "usage: kvtspoolplay [options] PRINTER DOCUMENT STREAM DEVICE SIZES\n"
    "Spools the KVT stream file STREAM (- reads standard input) through kvtspool on PRINTER, installed in\n"
    "the sandbox KVT_ROOT, as the document DOCUMENT; writes the device bytes to DEVICE and the size of\n"
    "each write, one a line, to SIZES: both when the job succeeds, neither when it fails. Each further\n"
    "print job kvtspool starts (a fax's further destinations) goes to DEVICE-2, DEVICE-3 ...\n"
    "  --piece N                       hand the stream on in pieces of N bytes (0: whole; 4096)\n"
    "  --code-page N                   the system's ANSI code page: 1252 (the default) or 932\n"
    "  --clock Y,M,DOW,D,H,MIN,S,MS    a fixed system clock\n"
    "  --ticks N                       a fixed tick count\n"
    "  --fail-job-start N              the N-th job started on the printer fails\n"
    "  --fail-job-end N                the N-th job ended on the printer fails\n"
    "  --parent PID                    end when the process PID (the one that started this) ends\n"
    "  -h, --help                      this text; --version the package version\n"
    "Exit status: 0 spooled; 1 the stream cannot be read, the job failed or an output cannot be\n"
    "written; 2 wrong command line; 128 + N ended by signal N (SIGINT, SIGTERM, SIGHUP, SIGPIPE), with\n"
    "what it made removed.\n";

// Each of these takes a value, which ReadOptions looks up by the same spelling; a name added here
// has no effect until it is read there as well.
constexpr kvt::cli::Option kOptions[] = {
    {"--piece", kvt::cli::kTakesValue},          {"--code-page", kvt::cli::kTakesValue},
    {"--clock", kvt::cli::kTakesValue},          {"--ticks", kvt::cli::kTakesValue},
    {"--fail-job-start", kvt::cli::kTakesValue}, {"--fail-job-end", kvt::cli::kTakesValue},
    {"--parent", kvt::cli::kTakesValue}};

// The code pages the system stands in for.
constexpr UINT kCodePages[] = {1252, 932};
constexpr kvt::cli::ToolSpec kTool{"kvtspoolplay", kUsage, kOptions};

// What the command line settled. An empty optional means that the option was not given, and Run
// then leaves the matching hook uncalled.
struct Options {
  size_t piece = kvt::print::kSpoolerBufferSize;
  UINT codePage = 1252;
  std::optional<SYSTEMTIME> clock;
  std::optional<DWORD> ticks;
  std::optional<int> failJobStart;
  std::optional<int> failJobEnd;
  std::optional<pid_t> parent;
};

// Reads eight numbers with commas between them, in the field order of SYSTEMTIME, where the day of
// the week stands before the day: "2024,5,3,15,10,30,0,0" is Wednesday, 15 May 2024, 10:30. Fields
// read before a failure stay written in *clock, so callers use it only on true.
bool ParseClock(const std::string& text, SYSTEMTIME* clock) {
  std::istringstream in(text);
  WORD* fields[] = {&clock->wYear, &clock->wMonth, &clock->wDayOfWeek, &clock->wDay,
                    &clock->wHour, &clock->wMinute, &clock->wSecond, &clock->wMilliseconds};
  for (size_t i = 0; i < std::size(fields); ++i) {
    char comma = ',';
    // The comma is preset on every pass, so the first number, which has none before it, passes the
    // same test as the others.
    if ((i > 0 && !(in >> comma)) || comma != ',' || !(in >> *fields[i])) return false;
  }
  // The text must end with the eighth number: a ninth field or a trailing letter makes the whole
  // clock invalid.
  return in.eof() || in.peek() == EOF;
}

// A whole number from 0 to high; false for anything else.
bool Number(const std::string& text, unsigned long long high, unsigned long long* value) {
  char* end = nullptr;
  // strtoull tells an overflow through errno and does not clear it on success, so an old value
  // would look like an error.
  errno = 0;
  const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
  // The sign is tested by hand because strtoull accepts "-1" and wraps it to its largest value.
  // The empty text needs its own test too: its end pointer stands on the closing null, just as
  // after a good number.
  if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || n > high) return false;
  *value = n;
  return true;
}

// The options' values; "" or what is wrong with one.
std::string ReadOptions(const kvt::cli::CommandLine& line, Options* options) {
  unsigned long long n = 0;
  // An option that was not given returns "" without calling apply, which is how the defaults in
  // Options survive. One out of range is reported and not applied either.
  const auto number = [&](const char* name, unsigned long long high, auto apply) -> std::string {
    const std::string* text = line.Value(name);
    if (text == nullptr) return "";
    if (!Number(*text, high, &n)) return std::string(name) + " takes a number up to " + std::to_string(high);
    apply(n);
    return "";
  };
  // Zero passes, as it stands for handing the stream on whole. From here on the first problem
  // stops the chain: later options are neither read nor reported.
  std::string problem = number("--piece", 1ull << 30, [&](auto v) { options->piece = v; });
  if (problem.empty()) problem = number("--code-page", 0xFFFF, [&](auto v) { options->codePage = static_cast<UINT>(v); });
  // Tested even when the option is absent, where the default 1252 passes. A number such as 1250 is
  // within the range above and is refused only here.
  const bool knownCodePage = std::find(std::begin(kCodePages), std::end(kCodePages), options->codePage) != std::end(kCodePages);
  if (problem.empty() && !knownCodePage) {
    problem = "--code-page " + std::to_string(options->codePage) + " is not a code page of the system: 1252 or 932";
  }
  if (problem.empty()) problem = number("--parent", 0x7FFFFFFF, [&](auto v) { options->parent = static_cast<pid_t>(v); });
  if (problem.empty()) problem = number("--ticks", 0xFFFFFFFF, [&](auto v) { options->ticks = static_cast<DWORD>(v); });
  if (problem.empty()) problem = number("--fail-job-start", 0x7FFFFFFF, [&](auto v) { options->failJobStart = static_cast<int>(v); });
  if (problem.empty()) problem = number("--fail-job-end", 0x7FFFFFFF, [&](auto v) { options->failJobEnd = static_cast<int>(v); });
  // Parsed into a local first, so that options->clock is set only from a clock that was read to
  // its end.
  if (const std::string* clock = line.Value("--clock"); problem.empty() && clock != nullptr) {
    SYSTEMTIME parsed{};
    if (!ParseClock(*clock, &parsed)) return "--clock takes eight numbers: year,month,day of week,day,hour,minute,second,ms";
    options->clock = parsed;
  }
  return problem;
}

// A stream starts with a command: other bytes are not read on.
bool MayStartAsStream(std::string_view head) {
  return kvt::dump::StartsAsKvtStream(reinterpret_cast<const uint8_t*>(head.data()), head.size());
}

// The order matters: the command line is settled first, then the stream is read and checked, and
// only then is the sandbox prepared and the system set up for the job. Outputs are staged after
// the job succeeded and put in place together at the end, so each earlier failure returns before
// there is anything to commit.
int Run(const kvt::cli::CommandLine& line) {
  const std::vector<std::string>& operands = line.operands();
  if (operands.size() != 5) return kvt::cli::UsageError(kTool, "takes a printer, a document, a stream and two outputs");
  if (kvt::cli::SameOutput(operands[3], operands[4])) {
    return kvt::cli::UsageError(kTool, "the device bytes and the write sizes cannot both go to " +
                                           kvt::cli::FileLabel(operands[3], true));
  }
  Options options;
  if (const std::string problem = ReadOptions(line, &options); !problem.empty()) {
    return kvt::cli::UsageError(kTool, problem);
  }
  // Done before the stream is read, since a read from standard input can wait for as long as its
  // writer likes.
  if (options.parent) kvt::cli::EndRunWithParent(*options.parent);
  const std::vector<kvt::cli::InputFile> inputs{{"the stream", operands[2]}};
  // Only the two outputs named on the command line can be compared here. How many "-2", "-3" files
  // follow is known after spooling, and OutputFiles is given the inputs as well.
  if (const std::string over = kvt::cli::OutputOverInput({operands[3], operands[4]}, inputs); !over.empty()) {
    return kvt::cli::UsageError(kTool, over);
  }
  std::string text, error;
  const std::string streamFile = kvt::cli::FileLabel(operands[2]);
  if (!kvt::cli::ReadInput(operands[2], {"a KVT stream", kvt::cli::kLargest32BitFile, MayStartAsStream}, &text, &error)) {
    return kvt::cli::Failure(kTool, error);
  }
  // ReadInput has the same test to stop early on other data; repeating it on the text that was
  // read gives the message its reason, with an empty file told apart.
  if (!MayStartAsStream(text)) {
    return kvt::cli::Failure(kTool, streamFile + ": not a KVT stream (" +
                                        (text.empty() ? "empty file" : "it does not start with a command") + ")");
  }
  // Prepared only for a stream that passed its first check, and kept as a local so that it lives
  // through all the spooler calls below.
  kvt::cli::SandboxRoot sandbox;
  if (!sandbox.Prepare(&error)) return kvt::cli::Failure(kTool, error);
  const std::vector<uint8_t> stream(text.begin(), text.end());
  // The spooler side runs on the same system as the application, where no one answers its boxes.
  kvt::test::SetMessageBoxesAnswered(false);
  // These settings must be in place before SpoolToDevice runs the job. The code page is set on
  // every run, the clock and the tick count only when given.
  kvt::test::SetAnsiCodePage(options.codePage);
  if (options.clock) kvt::test::SetClock(*options.clock);
  if (options.ticks) kvt::test::SetTickCount(options.ticks);
  const std::u16string printer = kvt::win::FromUtf8(operands[0]);
  // The failures are tied to the printer's name and to a count of its jobs, so N above 1 reaches
  // the further jobs that one stream can start.
  if (options.failJobStart) kvt::spool::FailJobStart(printer, *options.failJobStart);
  if (options.failJobEnd) kvt::spool::FailJobEnd(printer, *options.failJobEnd);
  const kvt::print::DeviceOutput device =
      kvt::print::SpoolToDevice(printer, kvt::win::FromUtf8(operands[1]), stream, options.piece);
  // A job that did not end whole leaves the spooler: no cut job stays in the sandbox.
  for (const kvt::spool::JobRecord& job : kvt::spool::Jobs()) {
    // This runs before the result is looked at, so it covers failed runs too. Jobs that ended
    // whole stay until the outputs are committed.
    if (!job.ended || job.aborted || job.damaged) kvt::spool::DeleteJob(job.id);
  }
  if (!device.ok) {
    // kvtspool learns no more than that a buffer failed: what is wrong with the stream, as kvtdump
    // checks it, says why.
    const auto issues = kvt::dump::CheckStream(stream.data(), stream.size(), kvt::dump::KvtCheckScope::WholeJob);
    // When the check finds nothing wrong, the cause lies elsewhere, and the device's own error
    // stands alone.
    if (issues.empty()) return kvt::cli::Failure(kTool, device.error);
    return kvt::cli::Failure(kTool, device.error + "; " + streamFile + " is not a sound KVT stream: at byte " +
                                        std::to_string(issues.front().offset) + ": " + issues.front().message);
  }
  std::string sizes;
  for (DWORD size : device.writeSizes) sizes += std::to_string(size) + '\n';
  kvt::cli::OutputFiles outputs(inputs);
  if (!outputs.Stage(operands[3], std::string_view(reinterpret_cast<const char*>(device.bytes.data()), device.bytes.size()),
                     &error) ||
      !outputs.Stage(operands[4], sizes, &error)) {
    return kvt::cli::Failure(kTool, error);
  }
  // The first job went to the plain device name, so numbering starts at 2: index 0 goes to "-2",
  // index 1 to "-3".
  for (size_t i = 0; i < device.moreJobs.size(); ++i) {
    const std::vector<uint8_t>& more = device.moreJobs[i];
    if (!outputs.Stage(operands[3] + "-" + std::to_string(i + 2),
                       std::string_view(reinterpret_cast<const char*>(more.data()), more.size()), &error)) {
      return kvt::cli::Failure(kTool, error);
    }
  }
  // All files are staged by now, so a failure at any one of them has returned before the first was
  // put in place. The jobs are deleted only after this succeeds.
  if (!outputs.Commit(&error)) {
    return kvt::cli::Failure(kTool, error);
  }
  // The jobs went whole to their files: they leave the spooler, as printed jobs do.
  for (const kvt::spool::JobRecord& job : kvt::spool::Jobs()) kvt::spool::DeleteJob(job.id);
  return kvt::cli::kExitOk;
}

}  // namespace

int main(int argc, char** argv) { return kvt::cli::ToolMain(argc, argv, kTool, Run); }
