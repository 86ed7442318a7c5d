// Playing kvtui scripts on a sandbox printer's sheets and reading what they print, for the kvtui
// tests of the sheets.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/sandbox_fixture.h"
#include "support/tool_run.h"

namespace kvt::test {

inline const std::string kPrinter = "--printer 'Ormix MF C4500' ";

class KvtuiSheet : public SandboxTest {
 protected:
  // Writes the script into the sandbox folder and plays it with these options.
  ToolRun Play(const std::string& options, const std::string& script, const std::string& name = "play") {
    const std::string path = root() + "/" + name + ".ui";
    std::ofstream(path) << script;
    return RunTool(root(), "kvtui", options + " --script " + path + " --out " + root() + "/out");
  }
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  // The colour model with one line of its source changed, compiled into a folder of the sandbox.
  std::string ChangedModel(const std::string& folderName, const std::string& from, const std::string& to) {
    const std::string folder = root() + "/" + folderName;
    std::ifstream in(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_mf_c4500.yaml");
    std::string yaml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    yaml.replace(yaml.find(from), from.size(), to);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/model.yaml") << yaml;
    const ToolRun compiled = RunTool(root(), "dddc", "-o " + folder + " " + folder + "/model.yaml");
    EXPECT_EQ(compiled.exitCode, 0) << compiled.err;
    return folder + "/MFC4500.DDD";
  }
  // The colour model with the accounting capability.
  std::string AccountingModel() {
    return ChangedModel("accounting", "capabilities_0: 0x0007000C", "capabilities_0: 0x0207000C");
  }
};

}  // namespace kvt::test
