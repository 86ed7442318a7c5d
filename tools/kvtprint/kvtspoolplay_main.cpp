// kvtspoolplay: the spooler side of kvtprint's device road, in a process of its own. It spools a KVT
// stream file through kvtspool on a printer installed in the sandbox (KVT_ROOT) and writes the device
// bytes, and the size of each write (one a line), to files; the bytes of each further print job
// kvtspool started (a fax's further destinations) go to "<device file>-2", "<device file>-3" ...
// Usage: kvtspoolplay <printer> <document> <stream file> <device file> <sizes file>
//        [--piece N] [--code-page N] [--clock y,m,dow,d,h,min,s,ms] [--ticks N]
//        [--fail-job-start N] [--fail-job-end N]   the N-th job started / ended on the printer fails
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/spool/spool_hooks.h"
#include "platform/win/codepage.h"
#include "platform/win/path_map.h"
#include "platform/win/test_hooks.h"
#include "spool_road.h"

namespace {

struct Options {
  size_t piece = kvt::print::kSpoolerBufferSize;
  UINT codePage = 1252;
  std::optional<SYSTEMTIME> clock;
  std::optional<DWORD> ticks;
  std::optional<int> failJobStart;
  std::optional<int> failJobEnd;
};

bool ParseClock(const std::string& text, SYSTEMTIME* clock) {
  std::istringstream in(text);
  WORD* fields[] = {&clock->wYear, &clock->wMonth, &clock->wDayOfWeek, &clock->wDay,
                    &clock->wHour, &clock->wMinute, &clock->wSecond, &clock->wMilliseconds};
  for (size_t i = 0; i < std::size(fields); ++i) {
    char comma = ',';
    if ((i > 0 && !(in >> comma)) || comma != ',' || !(in >> *fields[i])) return false;
  }
  return in.eof() || in.peek() == EOF;
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 6; i < argc; i += 2) {
    if (i + 1 >= argc) return false;
    const std::string name = argv[i], value = argv[i + 1];
    try {
      if (name == "--piece") options->piece = std::stoul(value);
      else if (name == "--code-page") options->codePage = static_cast<UINT>(std::stoul(value));
      else if (name == "--ticks") options->ticks = static_cast<DWORD>(std::stoul(value));
      else if (name == "--fail-job-start") options->failJobStart = std::stoi(value);
      else if (name == "--fail-job-end") options->failJobEnd = std::stoi(value);
      else if (name == "--clock") {
        SYSTEMTIME clock{};
        if (!ParseClock(value, &clock)) return false;
        options->clock = clock;
      } else {
        return false;
      }
    } catch (const std::exception&) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (argc < 6 || !ParseOptions(argc, argv, &options)) {
    std::cerr << "usage: kvtspoolplay <printer> <document> <stream file> <device file> <sizes file> [--piece N] "
                 "[--code-page N] [--clock y,m,dow,d,h,min,s,ms] [--ticks N] [--fail-job-start N] [--fail-job-end N]\n";
    return 1;
  }
  std::ifstream in(argv[3], std::ios::binary);
  if (!in) {
    std::cerr << "kvtspoolplay: cannot read " << argv[3] << "\n";
    return 1;
  }
  const std::vector<uint8_t> stream{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The spooler side runs on the same system as the application.
  kvt::test::SetAnsiCodePage(options.codePage);
  if (options.clock) kvt::test::SetClock(*options.clock);
  if (options.ticks) kvt::test::SetTickCount(options.ticks);
  const std::u16string printer = kvt::win::FromUtf8(argv[1]);
  if (options.failJobStart) kvt::spool::FailJobStart(printer, *options.failJobStart);
  if (options.failJobEnd) kvt::spool::FailJobEnd(printer, *options.failJobEnd);
  const kvt::print::DeviceOutput device = kvt::print::SpoolToDevice(
      kvt::win::FromUtf8(argv[1]), kvt::win::FromUtf8(argv[2]), stream, options.piece);
  std::ofstream out(argv[4], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(device.bytes.data()), static_cast<std::streamsize>(device.bytes.size()));
  std::ofstream sizes(argv[5], std::ios::trunc);
  for (DWORD size : device.writeSizes) sizes << size << '\n';
  for (size_t i = 0; i < device.moreJobs.size(); ++i) {
    std::ofstream more(std::string(argv[4]) + "-" + std::to_string(i + 2), std::ios::binary | std::ios::trunc);
    more.write(reinterpret_cast<const char*>(device.moreJobs[i].data()),
               static_cast<std::streamsize>(device.moreJobs[i].size()));
    if (!more) out.setstate(std::ios::failbit);
  }
  if (!out || !sizes) {
    std::cerr << "kvtspoolplay: cannot write " << argv[4] << "\n";
    return 1;
  }
  if (!device.ok) {
    std::cerr << device.error << "\n";
    return 4;
  }
  return 0;
}
