/*
 * Holds the forked child at a one-byte read on a pipe until the parent writes. Wait sends that
 * byte itself if Go was not called, then reaps the child.
 */
#include "support/child_process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kvt::test {

ChildProcess::ChildProcess(const std::function<int()>& part) {
  int pipe[2];
  if (::pipe(pipe) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    ::close(pipe[1]);
    char word = 0;
    while (::read(pipe[0], &word, 1) < 0 && errno == EINTR) {
    }
    std::exit(part());
  }
  ::close(pipe[0]);
  go_ = pipe[1];
}

ChildProcess::~ChildProcess() { Wait(); }

void ChildProcess::Go() {
  if (go_ < 0) return;
  const char word = 1;
  while (::write(go_, &word, 1) < 0 && errno == EINTR) {
  }
  ::close(go_);
  go_ = -1;
}

int ChildProcess::Wait() {
  Go();
  if (pid_ <= 0) return -1;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A later Wait, such as the destructor's after an explicit one, returns -1 instead of waiting
  // twice.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kvt::test
