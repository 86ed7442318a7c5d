// Encoders of the model source's value forms: texts, typed values, items, numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "byte_writer.h"

namespace dddc {

// A value the source gives (absent and null values are not given).
inline bool given(const YAML::Node& node) { return node && !node.IsNull(); }

// An integer of the source (decimal or 0x hex); throws CompileError outside [min, max].
int64_t number(const YAML::Node& node, const std::string& what, int64_t min, int64_t max);
uint32_t numberOr(const YAML::Node& node, const std::string& what, uint32_t fallback, uint32_t max);

// UTF-8 source text as ANSI bytes (code page 1252); only characters the code page shares with
// Unicode's first 256 are accepted.
std::string ansi(const std::string& utf8, const std::string& what);

// A NegativeString body (without its u16 length): inverted text and NUL, and for the resource form
// {module, string} appended. An empty result stands for an absent text.
std::vector<uint8_t> negativeStringBody(const YAML::Node& text, const std::string& what);
void writeText(ByteWriter& out, const YAML::Node& text, const std::string& what);

// Value type names of the source.
uint8_t valueType(const YAML::Node& node, const std::string& what);
// The source's name of a value type, or null for a type without one.
const char* valueTypeName(uint8_t type);
void writeDevValue(ByteWriter& out, const YAML::Node& value, const std::string& what);
void writeItem(ByteWriter& out, const YAML::Node& item, const std::string& what);

std::vector<uint8_t> hexBytes(const YAML::Node& node, const std::string& what);

}  // namespace dddc
