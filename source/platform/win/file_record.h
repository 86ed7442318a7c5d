// What the process did to host files, kept for the test surface (kvt::test::LastWriteFailure,
// kvt::test::FilesMadeByThisProcess): a program that sees only a Windows error code can still tell the
// user which host file could not be written and why, and a run that is cut short can remove the
// files it made.
#pragma once

#include <shared_mutex>
#include <string>

namespace kvt::win {

// Notes a refused write to a host file; `reason` is the errno of the refusal.
void NoteWriteFailure(const std::string& hostPath, int reason);

// The Windows error of a refused write: a full disk (or a file the system will not let grow) as
// ERROR_DISK_FULL, anything else as ERROR_WRITE_FAULT.
unsigned WriteErrorOf(int reason);

// Notes a file the process made new, one it deleted, and one it moved (a file it made keeps being
// its own under the new name).
void NoteFileMade(const std::string& hostPath);
void NoteFileGone(const std::string& hostPath);
void NoteFileMoved(const std::string& from, const std::string& to);

// While one lives, the process may make files in the sandbox: every place that makes one holds it
// from the making to the note of it, so that kvt::test::StopMakingFiles finds each file noted.
class FileMaking {
 public:
  FileMaking();

 private:
  std::shared_lock<std::shared_mutex> lock_;
};

}  // namespace kvt::win
