// Builds a KFM font-metrics block from the font description of the model source.
#pragma once

#include <cstdint>
#include <vector>

#include <yaml-cpp/yaml.h>

namespace dddc {

std::vector<uint8_t> buildKfm(const YAML::Node& kfm, const std::string& what);

}  // namespace dddc
