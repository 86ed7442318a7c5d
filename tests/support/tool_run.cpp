// Tool runs through the shell, output kept in files.
#include "support/tool_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/win/registry_flush.h"

namespace kvt::test {

namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

ToolRun RunTool(const std::string& folder, const std::string& tool, const std::string& arguments,
                const std::string& shell) {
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

}  // namespace kvt::test
