// Test helpers of the job-header writer: models compiled from the sample sources (with changes), a
// long devmode and printer data reached through kvtdma, and the job-owner library in the driver
// directory.
#pragma once

#include "compiler.h"
#include "core/ddd/ddd.h"
#include "core/zolt/zolt.h"
#include "platform/win/win32.h"
#include "support/sandbox_fixture.h"

#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

namespace zolt_test {

// A sample model's source (data/models/<name>.yaml).
YAML::Node SampleSource(const std::string& name);

class Model {
 public:
  explicit Model(const YAML::Node& source);
  ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;
  DddOpenFile* main() { return &main_; }
  DddOpenFile* linked() { return hasLinked_ ? &linked_ : nullptr; }

 private:
  DddOpenFile main_{};
  DddOpenFile linked_{};
  bool hasLinked_ = false;
};

class ZoltTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override;
  void TearDown() override;


 public:
  // Writes an item of any numeric type, or a text.
  void Set(DDMID id, LONG value);
  void SetText(DDMID id, const std::u16string& text);

  // The header, or the code as "code <n>".
  std::string Head(Model& model, DWORD bufferSize = 0);
  std::string Tail(Model& model);
  // Calls a test-surface export of the job-owner library.
  void JobOwnerRefuses(const char* function);

  std::vector<BYTE> devmode_ = std::vector<BYTE>(kDevmodeLongSize);
  std::vector<BYTE> printerData_ = std::vector<BYTE>(kPrinterDataSize);
  ZoltHeadInput input_{};
  HMODULE driver_ = nullptr;
  HMODULE jobOwner_ = nullptr;
};

}  // namespace zolt_test
