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

#include <string>
#include <string_view>
#include <vector>

#include "signal_end.h"

namespace kvt::cli {

// How a file operand is named in messages: "standard input" or "standard output" for "-".
std::string FileLabel(const std::string& path, bool output = false);

// The whole of a file, or of standard input for "-"; false with *error set.
bool ReadInput(const std::string& path, std::string* bytes, std::string* error);

// Why the file at path cannot be read as a file ("is a folder, not a file", "cannot be read (No
// such file or directory)"); "" when it can. For a file a library opens by name itself.
std::string UnreadableReason(const std::string& path);

// Whether two output operands name one file: the same path however written ("a/../x", "./x"), the
// same file under two names (a link), or "-" twice.
bool SameOutput(const std::string& a, const std::string& b);

class OutputFiles {
 public:
  OutputFiles() = default;
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;
  // Removes what was staged and not committed.
  ~OutputFiles();

  // Writes the bytes for the file at path (standard output for "-", at commit); false with *error set,
  // also for a path that an output staged before names.
  bool Stage(const std::string& path, std::string_view bytes, std::string* error);
  // Gives every staged file its name, in the order staged; false with *error set (the files after
  // the one that failed are removed).
  bool Commit(std::string* error);

 private:
  struct Staged {
    std::string path;
    std::string temporary;  // empty: written in place at commit (standard output, a device file)
    std::string bytes;      // what goes in place at commit
    Cleanup removal;        // of the temporary file, should a signal end the run first
  };
  std::vector<Staged> staged_;
};

// One output written whole or not at all.
bool WriteOutput(const std::string& path, std::string_view bytes, std::string* error);

// Keeps standard output for the data written to "-" and sends whatever the tool prints on standard
// output from here on (a log, a summary) to standard error, so that the data stands alone. For a tool
// whose text comes from many places; call it before printing anything. False with *error set.
bool KeepStandardOutputForData(std::string* error);

// Flushes what the tool printed on standard output; false with *error set when it could not be
// written (a closed pipe, a full disk).
bool FlushStandardOutput(std::string* error);

}  // namespace kvt::cli
