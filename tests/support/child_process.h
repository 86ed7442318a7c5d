// A second process of the same sandbox for tests of what processes share: a fork of the test that
// waits for the word to go, runs its part and exits with the part's answer (the platform's exit steps,
// such as writing the registry back, run as in any process).
#pragma once

#include <sys/types.h>

#include <functional>

namespace kvt::test {

class ChildProcess {
 public:
  // Forks; the child waits for Go(), then exits with what part answers.
  explicit ChildProcess(const std::function<int()>& part);
  ~ChildProcess();  // lets a child that was never told to go run and waits for it
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void Go();
  // The child's exit status; -1 when it did not exit normally.
  int Wait();

 private:
  pid_t pid_ = -1;
  int go_ = -1;  // the write end of the pipe the child waits on
};

}  // namespace kvt::test
