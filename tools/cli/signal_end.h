// How a tool's run ends on SIGINT, SIGTERM, SIGHUP or SIGPIPE: the child processes it started are ended, the
// files and folders it made and has not handed over are removed, and it exits with 128 + the signal's
// number. ToolMain watches for the signals from its start on a thread of its own (every other thread
// has them blocked), so the clean-up runs as ordinary code while the run's own threads stand still
// at their next registration. What a run makes it names as it makes it:
//
//   kvt::cli::Cleanup removal;
//   {
//     kvt::cli::CleanupPause pause;   // a signal waits until the file is made and named
//     fd = mkostemp(name.data(), O_CLOEXEC);
//     if (fd >= 0) removal = kvt::cli::Cleanup::RemovePath(name);
//   }
//   ...
//   removal.Release();                // the file took its final name: it stays
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>

namespace kvt::cli {

// Blocks the four signals in the calling thread (and so in the threads it starts later) and starts
// the thread that takes them. Call it once, before any other thread starts; ToolMain does.
void EndRunOnSignals();

// A child started with these attributes has the signals unblocked, whatever this process blocks.
void UnblockSignalsInChild(posix_spawnattr_t* attributes);

// A write to a pipe whose reader has gone (EPIPE: the signal itself is held back in the writing
// thread) ends the run as SIGPIPE from outside does. Returns only where no thread takes SIGPIPE (a
// test, a library caller, a run started with it ignored): the caller then fails the write.
void EndRunOnBrokenPipe();

// A child process started by another tool's run ends with it (SIGTERM, as a signal's clean-up ends
// it), also when `parent` ended before this was called; the parent's own number is handed down
// because the process that takes over an orphan is not always number 1.
void EndRunWithParent(pid_t parent);

// The signal that ended a child, from its wait status: one that killed it, or one it ended its run
// on as these tools do (exit status 128 + the signal); 0 when it ended by itself.
int EndingSignalOf(int waitStatus);

// While one lives, a signal's clean-up waits: what is made inside is named before it runs.
class CleanupPause {
 public:
  CleanupPause();
  ~CleanupPause();
  CleanupPause(const CleanupPause&) = delete;
  CleanupPause& operator=(const CleanupPause&) = delete;
};

// A step of the clean-up, run if a signal ends the run while the object lives; steps run newest
// first. Without a watching thread (a test, a library caller) nothing ever runs it.
class Cleanup {
 public:
  Cleanup() = default;
  // Removes a file, or a folder with everything in it.
  static Cleanup RemovePath(std::string path);
  // Ends a child process: SIGTERM, SIGKILL when it has not ended within two seconds, and reaps it.
  // The run reaps the child itself only after releasing this (see WaitForChild).
  static Cleanup EndChild(pid_t child);
  static Cleanup Run(std::function<void()> step);

  Cleanup(Cleanup&& other) noexcept;
  Cleanup& operator=(Cleanup&& other) noexcept;
  ~Cleanup();  // forgets the step
  void Release();
  bool Active() const { return id_ != 0; }

 private:
  explicit Cleanup(std::function<void()> step);
  uint64_t id_ = 0;
};

// Waits for a child that `ending` (Cleanup::EndChild) ends on a signal, and reaps it: its wait
// status, or -1 when it cannot be waited for. The child is never reaped while a signal's clean-up
// could still send it a signal, so that a number the system gives to another process is never hit.
int WaitForChild(pid_t child, Cleanup* ending);

}  // namespace kvt::cli
