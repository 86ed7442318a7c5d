// The files a tool reads and writes. "-" is standard input or output. Outputs are written whole or not
// at all: each goes to a temporary file in the folder of its name and takes that name only when the
// run commits, so a failed or interrupted run leaves neither a half-written file nor a stale one
// under the name (a signal's clean-up removes the temporary files too). Errors name the file and the reason: "out.kvt: cannot be written (No space left
// on device)".
//
//   kvt::cli::OutputFiles outputs;
//   if (!outputs.Stage(streamPath, stream, &error) || !outputs.Stage(devicePath, device, &error) ||
//       !outputs.Commit(&error)) return kvt::cli::Failure(kTool, error);   // nothing is left behind
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "signal_end.h"

namespace kvt::cli {

// How a file operand is named in messages: "standard input" or "standard output" for "-".
std::string FileLabel(const std::string& path, bool output = false);

// The most a file of one format can hold. Reading stops past it, so an endless input (/dev/zero, a
// pipe that never ends) is refused, not read until memory runs out: "/dev/zero: is larger than a
// devmode can be (5348 bytes)".
struct InputLimit {
  const char* format;  // "a devmode"
  uint64_t bytes;
  // When set, whether the first bytes (256, or all there are) can start a file of the format:
  // reading stops at a start that cannot, and the reader's own check refuses what was read.
  bool (*mayStart)(std::string_view head) = nullptr;
};

// The largest text source a tool reads (a job script, a model, form or dialog source, a ui script,
// expectations): far above any written by hand or generated.
inline constexpr uint64_t kLargestTextSource = uint64_t{64} << 20;
// A file whose sizes and offsets are 32-bit counts: a print job and the KVT stream it carries, a
// font, a coded image.
inline constexpr uint64_t kLargest32BitFile = 0xFFFFFFFF;

// The whole of a file, or of standard input for "-"; false with *error set.
bool ReadInput(const std::string& path, const InputLimit& limit, std::string* bytes, std::string* error);

// Why the file at path cannot be read as a file ("is a folder, not a file", "cannot be read (No
// such file or directory)"); "" when it can. For a file a library opens by name itself.
std::string UnreadableReason(const std::string& path);

// Whether two output operands name one file: the same path however written ("a/../x", "./x"), the
// same file under two names (a link, followed to its end even where nothing is there yet), or "-"
// twice.
bool SameOutput(const std::string& a, const std::string& b);

// A file a run reads, with what it is to the run ("the job script").
struct InputFile {
  std::string role;
  std::string path;  // "-" (standard input) and "" never name a file an output could replace
};

// Why an output of the run would replace one of its inputs, as a wrong command line says it:
// "job.kvt: is the job script (page.job); an output never replaces an input"; "" when none would.
// An output names an input as SameOutput finds two outputs one file, a dangling link to it too.
std::string OutputOverInput(const std::vector<std::string>& outputs, const std::vector<InputFile>& inputs);

// An output that names a file, staged: written beside the file a link leads to and put in its place
// (the link stays a link), with the mode of the file it replaces.
class OutputFiles {
 public:
  OutputFiles() = default;
  // Outputs staged later (a fax's further files) are refused where they name one of these inputs.
  explicit OutputFiles(std::vector<InputFile> inputs) : inputs_(std::move(inputs)) {}
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;
  // Removes what was staged and not committed.
  ~OutputFiles();

  // Writes the bytes for the file at path (standard output for "-", at commit); false with *error set,
  // also for a path that an output staged before or an input names.
  bool Stage(const std::string& path, std::string_view bytes, std::string* error);
  // Writes what goes in place (standard output, a device), then gives every staged file its name,
  // each in the order staged; false with *error set (the files after the one that failed are
  // removed). A pipe that is closed ends the run as SIGPIPE does (signal_end.h).
  bool Commit(std::string* error);

 private:
  struct Staged {
    std::string path;
    std::string target;     // the file the path leads to, through its links
    std::string temporary;  // empty: written in place at commit (standard output, a device file)
    std::string bytes;      // what goes in place at commit
    Cleanup removal;        // of the temporary file, should a signal end the run first
  };
  bool Place(Staged& s, std::string* error);
  std::vector<InputFile> inputs_;
  std::vector<Staged> staged_;
};

// One output written whole or not at all.
bool WriteOutput(const std::string& path, std::string_view bytes, std::string* error);

// Keeps standard output for the data written to "-" and sends whatever the tool prints on standard
// output from here on (a log, a summary) to standard error, so that the data stands alone. For a tool
// whose text comes from many places; call it before printing anything. False with *error set.
bool KeepStandardOutputForData(std::string* error);

// Flushes what the tool printed on standard output; false with *error set when it could not be
// written (a full disk), a failure it tells once; a closed pipe ends the run as SIGPIPE does.
bool FlushStandardOutput(std::string* error);

}  // namespace kvt::cli
