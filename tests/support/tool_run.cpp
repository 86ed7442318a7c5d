// Tool runs through the shell, output kept in files.
#include "support/tool_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/win/registry_flush.h"

namespace kvt::test {

namespace {

// A file that cannot be opened gives an empty text.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// argv or envp of a child: the texts and a null at the end.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  // The pointers lead into the strings of texts, which must stay alive and unchanged until the
  // spawn is done.
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// This process's environment with KVT_ROOT naming root.
std::vector<std::string> EnvironmentFor(const std::string& root) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    // An inherited KVT_ROOT is left out, so that the child finds just the one added below; 9 is
    // the length of "KVT_ROOT=".
    if (std::strncmp(*e, "KVT_ROOT=", 9) != 0) env.emplace_back(*e);
  }
  env.push_back("KVT_ROOT=" + root);
  return env;
}

}  // namespace

ToolRun RunTool(const std::string& folder, const std::string& tool, const std::string& arguments,
                const std::string& shell) {
  // The braces put the words of shell and the tool under one redirection, in the same shell
  // process, so a limit set there holds for the tool. The cd comes first because the output names
  // are relative to folder. Folder stands in single quotes and must not contain one.
  const std::string command = "cd '" + folder + "' && { " + shell + "'" + std::string(KVT_BIN_DIR) + "/" + tool + "' " +
                              arguments + "; } >tool-out.txt 2>tool-err.txt";
  kvt::registry::FlushRegistryFile();  // the tool reads what this test set up
  const int status = std::system(command.c_str());
  ToolRun r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = FileText(folder + "/tool-out.txt");
  r.err = FileText(folder + "/tool-err.txt");
  return r;
}

std::vector<ToolRun> RunToolsTogether(const std::string& folder, const std::vector<ToolCall>& calls) {
  kvt::registry::FlushRegistryFile();  // the tools read what this test set up
  std::vector<pid_t> children(calls.size(), -1);
  // Call 0 writes run-0.out.txt and run-0.err.txt; the index keeps calls of the same tool apart.
  const auto outputOf = [&folder](size_t i, const char* kind) {
    return folder + "/run-" + std::to_string(i) + "." + kind + ".txt";
  };
  for (size_t i = 0; i < calls.size(); ++i) {
    std::vector<std::string> args{std::string(KVT_BIN_DIR) + "/" + calls[i].tool};
    args.insert(args.end(), calls[i].arguments.begin(), calls[i].arguments.end());
    std::vector<std::string> env = EnvironmentFor(calls[i].root);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputOf(i, "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, outputOf(i, "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv = Pointers(args), envp = Pointers(env);
    // A call that could not be started is marked -1, and the others still run.
    if (posix_spawn(&children[i], argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) children[i] = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  std::vector<ToolRun> runs(calls.size());
  // Waiting begins only after every start, or the runs would follow one another. A child that ends
  // before its turn keeps its status until waitpid collects it.
  for (size_t i = 0; i < calls.size(); ++i) {
    int status = 0;
    while (children[i] > 0 && waitpid(children[i], &status, 0) < 0 && errno == EINTR) {
    }
    // For a call that never started, status is still 0 and would read as a normal exit with 0,
    // hence the check of the pid.
    runs[i].exitCode = children[i] > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    runs[i].out = FileText(outputOf(i, "out"));
    runs[i].err = FileText(outputOf(i, "err"));
  }
  return runs;
}

}  // namespace kvt::test
