// Checks the model source the way the reader needs it before anything is written.
#pragma once

#include <yaml-cpp/yaml.h>

namespace dddc {

// Throws CompileError naming the first record that breaks a rule.
void checkModel(const YAML::Node& source);

}  // namespace dddc
