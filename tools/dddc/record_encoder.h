// Encodes one record of the model source by the category's field table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "core/ddd/ddd_schema.h"

namespace dddc {

// The record's bytes: u32 length of what follows, u16 id, then the fields present at the version.
std::vector<uint8_t> encodeRecord(const DddCategoryDef& category, const YAML::Node& record, uint32_t formatVersion,
                                  const std::string& what);

}  // namespace dddc
