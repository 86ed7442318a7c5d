// Test helpers: small models compiled in memory and opened without files, and the sample models.
#pragma once

#include <string>

#include "compiler.h"
#include "core/ddd/ddd_open.h"

namespace ddd_test {

// A minimal valid model source; tests add or change records before compiling it.
YAML::Node minimalSource();

dddc::CompiledModel compile(const YAML::Node& source, uint32_t formatVersion = 0);

// A main file (and its linked file, when the model has one) opened from compiled bytes.
class OpenModel {
 public:
  explicit OpenModel(const dddc::CompiledModel& model);
  ~OpenModel();
  OpenModel(const OpenModel&) = delete;
  OpenModel& operator=(const OpenModel&) = delete;

  DddOpenFile* main() { return &main_; }
  DddOpenFile* linked() { return &linked_; }
  WORD result() const { return result_; }

 private:
  DddOpenFile main_{};
  DddOpenFile linked_{};
  WORD result_;
};

// Host path of a compiled sample model in the build's driver directory.
std::string sampleModelPath(const char* fileName);

}  // namespace ddd_test
