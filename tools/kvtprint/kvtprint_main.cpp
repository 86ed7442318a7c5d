// kvtprint: plays a job script through kvtrender and writes the KVT stream it makes to a file; the
// stream is checked as kvtdump checks it. With --device the stream then goes through kvtspool on the
// sandbox printer, and the device bytes it writes into the print job go to a second file; each further
// print job kvtspool sends (a fax's further destinations) goes to a file named like it with -2, -3 ...
// before the extension, and a job the printer interface sent of its own (a stored form sent again) to
// one with -form. Every file written is named in the summary.
#include <cstring>
#include <iostream>
#include <string>

#include "command_line.h"
#include "job_player.h"
#include "job_script.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/sandbox.h"
#include "sandbox_printer.h"
#include "sandbox_root.h"
#include "spool_process.h"
#include "stream_check.h"
#include "tool_files.h"

namespace {

constexpr const char* kUsage =
    "usage: kvtprint [--device DEVICE] [--devmode FILE] JOB STREAM\n"
    "Plays a job script through kvtrender and writes its KVT stream to STREAM; with --device the stream\n"
    "goes on through kvtspool on a sandbox printer and the device bytes go to DEVICE (a fax to several\n"
    "destinations: one file per destination, DEVICE's name with -2, -3 ... before its extension; a stored\n"
    "form the printer interface sent again: DEVICE's name with -form). JOB - reads\n"
    "standard input; STREAM or DEVICE - writes standard output (the summary then goes to standard\n"
    "error). The sandbox is KVT_ROOT, or a scratch folder of the run's own when it is unset.\n"
    "  --device DEVICE   also spool the stream into device output\n"
    "  --devmode FILE    the devmode the application prints with (a sheet's, 1540 or 5348 bytes, as\n"
    "                    kvtui --save-devmode or kvtdm writes it) instead of the model's default; the\n"
    "                    script's settings go on top of it\n"
    "  -h, --help        this text; --version the package version\n"
    "Exit status: 0 printed; 1 the job script cannot be read or is wrong, the job or the device road\n"
    "failed (nothing is written), the stream check found problems (the stream is written for kvtdump,\n"
    "the device road is not taken), or an output cannot be written; 2 wrong command line; 128 + N ended\n"
    "by signal N (SIGINT, SIGTERM, SIGHUP, SIGPIPE: a reader of standard output that went away), with\n"
    "its outputs, folders and spooler process gone.\n";

constexpr kvt::cli::Option kOptions[] = {{"--device", kvt::cli::kTakesValue}, {"--devmode", kvt::cli::kTakesValue}};
constexpr kvt::cli::ToolSpec kTool{"kvtprint", kUsage, kOptions};

std::string_view Bytes(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// `path` with "-" and the mark before its extension: the n-th device job's file (mark n, from 2), or
// that of a job the printer interface sent of its own (mark "form").
std::string MarkedPath(const std::string& path, const std::string& mark) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  const size_t cut = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot : path.size();
  return path.substr(0, cut) + "-" + mark + path.substr(cut);
}

// The jobs the printer interface sent of its own while the job played (a stored form sent again),
// staged beside `path`; "" or what failed.
std::string StageInterfaceJobs(const std::string& job, const kvt::print::PlayResult& played, const std::string& path,
                               kvt::cli::OutputFiles* outputs, std::string* summary) {
  if (played.interfaceJobs.empty()) return "";
  if (path == "-") return job + ": the printer interface sent a job of its own: --device needs a file name";
  std::string error;
  for (size_t i = 0; i < played.interfaceJobs.size(); ++i) {
    const std::string file = MarkedPath(path, i == 0 ? "form" : "form-" + std::to_string(i + 1));
    if (!outputs->Stage(file, Bytes(played.interfaceJobs[i]), &error)) return error;
    *summary += kvt::cli::FileLabel(file, true) + ": " + std::to_string(played.interfaceJobs[i].size()) +
                " device bytes the printer interface sent\n";
  }
  return "";
}

// The stream through kvtspool on the sandbox printer, staged for `path`; "" or what failed.
std::string SpoolDevice(const std::string& job, const kvt::print::JobScript& script, const std::vector<uint8_t>& stream,
                        const std::string& path, kvt::cli::OutputFiles* outputs, std::string* summary) {
  kvt::print::SandboxPrinter printer;
  std::string error;
  if (!kvt::print::InstallSandboxPrinter(kvt::print::PrinterOptionsOf(script), &printer, &error)) {
    return job + ": the sandbox printer cannot be set up: " + error;
  }
  kvt::print::CloseSandboxPrinter(&printer);
  // kvtspool runs in a process of its own, as the spooler's; it prints on the same system as the
  // application, in its code page.
  kvt::print::SpoolProcessRequest request;
  request.program = kvt::print::SpoolProgramBesideThisOne();
  request.root = kvt::sandbox::Root();
  request.printerName = printer.name;
  request.documentName = script.documentName;
  request.codePage = script.codePage;
  const kvt::print::DeviceOutput device = kvt::print::SpoolInOwnProcess(request, stream);
  if (!device.ok) return job + ": the device road failed: " + device.error;
  if (!outputs->Stage(path, Bytes(device.bytes), &error)) return error;
  *summary += kvt::cli::FileLabel(path, true) + ": " + std::to_string(device.bytes.size()) + " device bytes in " +
              std::to_string(device.writeSizes.size()) + " writes\n";
  if (!device.moreJobs.empty() && path == "-") {
    return job + ": the job sent " + std::to_string(device.moreJobs.size() + 1) +
           " device jobs, one file each: --device needs a file name";
  }
  for (size_t i = 0; i < device.moreJobs.size(); ++i) {
    const std::string more = MarkedPath(path, std::to_string(i + 2));
    if (!outputs->Stage(more, Bytes(device.moreJobs[i]), &error)) return error;
    *summary += kvt::cli::FileLabel(more, true) + ": " + std::to_string(device.moreJobs[i].size()) + " device bytes\n";
  }
  return "";
}

// The application's devmode file: the driver's short or long form; "" or what is wrong with it.
std::string ReadApplicationDevmode(const std::string& path, std::vector<uint8_t>* devmode) {
  std::string bytes, error;
  if (!kvt::cli::ReadInput(path, {"a devmode", kDevmodeLongSize}, &bytes, &error)) return error;
  const std::string file = kvt::cli::FileLabel(path);
  if (bytes.size() != kDevmodeShortSize && bytes.size() != kDevmodeLongSize) {
    return file + ": holds " + std::to_string(bytes.size()) + " bytes; a devmode of this driver has " +
           std::to_string(kDevmodeShortSize) + " or " + std::to_string(kDevmodeLongSize);
  }
  DEVMODEW head{};
  std::memcpy(&head, bytes.data(), sizeof head);
  if (head.dmSize != sizeof(DEVMODEW) || head.dmSize + head.dmDriverExtra != kDevmodeShortSize) {
    return file + ": dmSize " + std::to_string(head.dmSize) + " and dmDriverExtra " + std::to_string(head.dmDriverExtra) +
           " are not this driver's (" + std::to_string(sizeof(DEVMODEW)) + " and " +
           std::to_string(kDevmodeShortSize - sizeof(DEVMODEW)) + ")";
  }
  devmode->assign(bytes.begin(), bytes.end());
  return "";
}

// The image files the job reads: a relative name in the script is taken from the job's folder (from
// the current folder for a job read from standard input), as the player opens it.
std::vector<kvt::cli::InputFile> PlaceImages(const std::string& jobPath, kvt::print::JobScript* script) {
  const size_t slash = jobPath.rfind('/');
  const std::string folder = jobPath == "-" || slash == std::string::npos ? "" : jobPath.substr(0, slash + 1);
  std::vector<kvt::cli::InputFile> images;
  for (auto& page : script->pages) {
    for (kvt::print::DrawOp& op : page) {
      if (op.file.empty()) continue;
      if (op.file[0] != '/') op.file = folder + op.file;
      images.push_back({"an image of the job", op.file});
    }
  }
  return images;
}

// The jobs the printer interface sends of its own while the job plays leave the spooler when the run
// ends, as printed jobs do: their bytes went to their files, or nowhere.
struct InterfaceJobsLeave {
  InterfaceJobsLeave() = default;
  InterfaceJobsLeave(const InterfaceJobsLeave&) = delete;
  InterfaceJobsLeave& operator=(const InterfaceJobsLeave&) = delete;
  ~InterfaceJobsLeave() {
    for (const kvt::spool::JobRecord& job : kvt::spool::Jobs()) kvt::spool::DeleteJob(job.id);
  }
};

int Run(const kvt::cli::CommandLine& line) {
  if (line.operands().size() != 2) return kvt::cli::UsageError(kTool, "takes a job script and a stream file");
  const std::string& jobPath = line.operands()[0];
  const std::string& streamPath = line.operands()[1];
  const std::string* devicePath = line.Value("--device");
  if (devicePath != nullptr && kvt::cli::SameOutput(*devicePath, streamPath)) {
    return kvt::cli::UsageError(kTool, "the stream and the device output cannot both go to " +
                                           kvt::cli::FileLabel(streamPath, true));
  }
  const std::string* devmodePath = line.Value("--devmode");
  if (devmodePath != nullptr && *devmodePath == "-" && jobPath == "-") {
    return kvt::cli::UsageError(kTool, "the job script and the devmode cannot both come from standard input");
  }

  std::vector<kvt::cli::InputFile> inputs{{"the job script", jobPath}};
  if (devmodePath != nullptr) inputs.push_back({"the devmode", *devmodePath});
  std::vector<std::string> outputs{streamPath};
  if (devicePath != nullptr) outputs.push_back(*devicePath);
  if (const std::string over = kvt::cli::OutputOverInput(outputs, inputs); !over.empty()) {
    return kvt::cli::UsageError(kTool, over);
  }

  const std::string job = kvt::cli::FileLabel(jobPath);
  std::string text, error;
  if (!kvt::cli::ReadInput(jobPath, {"a job script", kvt::cli::kLargestTextSource}, &text, &error)) {
    return kvt::cli::Failure(kTool, error);
  }
  kvt::print::JobScript script;
  if (!kvt::print::ParseJobScript(text, &script, &error)) return kvt::cli::Failure(kTool, job + ": " + error);
  const std::vector<kvt::cli::InputFile> images = PlaceImages(jobPath, &script);
  inputs.insert(inputs.end(), images.begin(), images.end());
  if (const std::string over = kvt::cli::OutputOverInput(outputs, images); !over.empty()) {
    return kvt::cli::UsageError(kTool, over);
  }
  if (devmodePath != nullptr) {
    error = ReadApplicationDevmode(*devmodePath, &script.applicationDevmode);
    if (!error.empty()) return kvt::cli::Failure(kTool, error);
  }
  kvt::cli::SandboxRoot sandbox;
  if (!sandbox.Prepare(&error)) return kvt::cli::Failure(kTool, error);

  // Other processes may print on the sandbox printer at the same time: the hold keeps a job that sets
  // the printer up otherwise apart from them until its device output is written.
  kvt::print::PrinterHold hold;
  const InterfaceJobsLeave interfaceJobs;
  const kvt::print::PlayResult result = kvt::print::PlayJob(script, &hold);
  if (!result.ok) return kvt::cli::Failure(kTool, job + ": the job failed: " + result.error);
  kvt::cli::OutputFiles staged(inputs);
  if (!staged.Stage(streamPath, Bytes(result.stream), &error)) return kvt::cli::Failure(kTool, error);
  std::string summary = kvt::cli::FileLabel(streamPath, true) + ": " + std::to_string(result.stream.size()) + " bytes, " +
                        std::to_string(script.pages.size()) + " pages\n";
  const auto issues = kvt::dump::CheckStream(result.stream.data(), result.stream.size(), kvt::dump::KvtCheckScope::WholeJob);
  for (const auto& issue : issues) {
    kvt::cli::Failure(kTool, job + ": stream check at " + std::to_string(issue.offset) + ": " + issue.message);
  }
  // A stream with problems is still written whole, for kvtdump to show them; it goes no further.
  if (issues.empty() && devicePath != nullptr) {
    error = StageInterfaceJobs(job, result, *devicePath, &staged, &summary);
    if (error.empty()) error = SpoolDevice(job, script, result.stream, *devicePath, &staged, &summary);
    if (!error.empty()) return kvt::cli::Failure(kTool, error);
  }
  if (!staged.Commit(&error)) return kvt::cli::Failure(kTool, error);
  // What the run says about its outputs goes where they do not.
  const bool dataOnStandardOutput = streamPath == "-" || (devicePath != nullptr && *devicePath == "-");
  (dataOnStandardOutput ? std::cerr : std::cout) << summary;
  return issues.empty() ? kvt::cli::kExitOk : kvt::cli::kExitFailure;
}

}  // namespace

int main(int argc, char** argv) { return kvt::cli::ToolMain(argc, argv, kTool, Run); }
