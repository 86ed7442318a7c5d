// kvtprint: plays a job script through kvtrender and writes the KVT stream it makes to a file; the
// stream is checked as kvtdump checks it. With --device the stream then goes through kvtspool on the
// sandbox printer, and the device bytes it writes into the print job go to a second file; each further
// print job kvtspool sends (a fax's further destinations) goes to a file named like it with -2, -3 ...
// before the extension. Every file written is named on stdout.
// Usage: kvtprint <job script> <stream file> [--device <device file>]
// Exit status: 0 printed, 1 unreadable or unsound job script, failed job or unwritable output, 2 usage,
// 3 stream check problems, 4 sandbox printer or device road failed.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "cli_usage.h"
#include "job_player.h"
#include "job_script.h"
#include "platform/win/codepage.h"
#include "sandbox_printer.h"
#include "platform/win/sandbox.h"
#include "spool_process.h"
#include "stream_check.h"

namespace {

constexpr const char* kUsage =
    "usage: kvtprint <job script> <stream file> [--device <device file>]\n"
    "Plays a job script through kvtrender and writes its KVT stream; with --device the stream goes on\n"
    "through kvtspool on a sandbox printer and the device bytes go to the device file (a fax to several\n"
    "destinations: one file per destination, the device file's name with -2, -3 ... before its extension).\n";

bool WriteFile(const char* path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The name of the n-th device job's file (n from 2): "-n" before the extension of `path`.
std::string MoreJobPath(const std::string& path, size_t n) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  const size_t cut = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
  return path.substr(0, cut) + "-" + std::to_string(n) + path.substr(cut);
}

// The stream through kvtspool on the sandbox printer into `path` (and further files for further print
// jobs); 0, or the exit status of a failure.
int WriteDeviceOutput(const char* jobPath, const kvt::print::JobScript& job, const std::vector<uint8_t>& stream,
                      const char* path) {
  kvt::print::SandboxPrinter printer;
  std::string error;
  if (!kvt::print::InstallSandboxPrinter(kvt::print::PrinterOptionsOf(job), &printer, &error)) {
    std::cerr << "kvtprint: " << jobPath << ": the sandbox printer cannot be set up: " << error << "\n";
    return 4;
  }
  kvt::print::CloseSandboxPrinter(&printer);
  // kvtspool runs in a process of its own, as the spooler's; it prints on the same system as the
  // application, in its code page.
  kvt::print::SpoolProcessRequest request;
  request.program = kvt::print::SpoolProgramBesideThisOne();
  request.root = kvt::sandbox::Root();
  request.printerName = printer.name;
  request.documentName = job.documentName;
  request.codePage = job.codePage;
  const kvt::print::DeviceOutput device = kvt::print::SpoolInOwnProcess(request, stream);
  if (!WriteFile(path, device.bytes)) {
    std::cerr << "kvtprint: " << path << ": cannot be written\n";
    return 1;
  }
  std::vector<std::string> morePaths;
  for (size_t i = 0; i < device.moreJobs.size(); ++i) {
    morePaths.push_back(MoreJobPath(path, i + 2));
    if (!WriteFile(morePaths.back().c_str(), device.moreJobs[i])) {
      std::cerr << "kvtprint: " << morePaths.back() << ": cannot be written\n";
      return 1;
    }
  }
  if (!device.ok) {
    std::cerr << "kvtprint: " << jobPath << ": the device road failed: " << device.error << "\n";
    return 4;
  }
  std::cout << path << ": " << device.bytes.size() << " device bytes in " << device.writeSizes.size()
            << " writes\n";
  for (size_t i = 0; i < morePaths.size(); ++i)
    std::cout << morePaths[i] << ": " << device.moreJobs[i].size() << " device bytes\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (kvt::cli::AsksForHelp(argc, argv)) return kvt::cli::Usage(kUsage, true);
  const bool device = argc == 5 && std::strcmp(argv[3], "--device") == 0;
  if ((argc != 3 && !device) || argv[1][0] == '-' || argv[2][0] == '-' || (device && argv[4][0] == '-')) {
    return kvt::cli::Usage(kUsage);
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "kvtprint: " << argv[1] << ": cannot be read (" << std::strerror(errno) << ")\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  kvt::print::JobScript job;
  std::string error;
  if (!kvt::print::ParseJobScript(text.str(), &job, &error)) {
    std::cerr << "kvtprint: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  const kvt::print::PlayResult result = kvt::print::PlayJob(job);
  if (!WriteFile(argv[2], result.stream)) {
    std::cerr << "kvtprint: " << argv[2] << ": cannot be written\n";
    return 1;
  }
  if (!result.ok) {
    std::cerr << "kvtprint: " << argv[1] << ": the job failed: " << result.error << "\n";
    return 1;
  }
  const auto issues = kvt::dump::CheckStream(result.stream.data(), result.stream.size(), kvt::dump::KvtCheckScope::WholeJob);
  for (const auto& issue : issues) {
    std::cerr << "kvtprint: " << argv[1] << ": stream check at " << issue.offset << ": " << issue.message << "\n";
  }
  std::cout << argv[2] << ": " << result.stream.size() << " bytes, " << job.pages.size() << " pages\n";
  if (!issues.empty()) return 3;
  if (!device) return 0;
  return WriteDeviceOutput(argv[1], job, result.stream, argv[4]);
}
