// The sandbox root a process makes for itself when none is given.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win/sandbox.h"

namespace {

// In a child process with no root given: makes the scratch root, writes its path to `out`, lets a
// forked grandchild exit first (it must leave the root alone), and exits 0 when the root is still there.
[[noreturn]] void MakeScratchRootAndExit(int out) {
  kvt::sandbox::SetRoot("");
  const std::string root = kvt::sandbox::Root();
  if (write(out, root.data(), root.size()) != static_cast<ssize_t>(root.size())) _exit(2);
  close(out);
  const pid_t grandchild = fork();
  if (grandchild == 0) std::exit(0);
  int status = 0;
  waitpid(grandchild, &status, 0);
  std::exit(std::filesystem::is_directory(root) ? 0 : 3);
}

TEST(SandboxRoot, AScratchRootGoesWithTheProcessThatMadeIt) {
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeEnds[0]);
    MakeScratchRootAndExit(pipeEnds[1]);
  }
  close(pipeEnds[1]);
  std::string root;
  char piece[256];
  for (ssize_t n; (n = read(pipeEnds[0], piece, sizeof piece)) > 0;) root.append(piece, static_cast<size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the root stays while its process runs, whatever its children do";
  ASSERT_NE(root.find("/kvtroot."), std::string::npos) << root;
  EXPECT_FALSE(std::filesystem::exists(root)) << root;
}

}  // namespace
