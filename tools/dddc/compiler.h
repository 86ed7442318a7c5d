// The model compiler: a YAML model description to the main and linked device-description files.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "core/ddd/ddd_format.h"

namespace dddc {

struct CompileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One written file and where its parts landed (the damage variants use the positions).
struct CompiledFile {
  std::string name;
  std::vector<uint8_t> bytes;
  uint32_t printerInfoEnd = 0;
  uint32_t categoryTable = 0;
  uint32_t dataTables[DDD_CATEGORY_COUNT] = {};
  std::vector<uint32_t> records;  // offsets of the records this file holds, in write order
};

struct CompiledModel {
  CompiledFile main;
  CompiledFile linked;  // empty name: no linked file
};

struct CompileOptions {
  uint32_t formatVersion = 0;  // 0: the version the source names
};

// Whether files of a format version can be written: the reader takes each stored byte as signed, so
// every byte must be below 0x80 to read back.
bool formatVersionWritable(uint32_t formatVersion);

// Checks the source and compiles it; throws CompileError naming the offending record.
CompiledModel compileModel(const YAML::Node& source, const CompileOptions& options);
CompiledModel compileModelFile(const std::string& path, const CompileOptions& options);
// The same for a source already read; messages start with label (the file's name).
CompiledModel compileModelText(const std::string& text, const std::string& label, const CompileOptions& options);

}  // namespace dddc
