// Changing a model's source before a test compiles it.
#pragma once

#include <yaml-cpp/yaml.h>

#include <cstddef>

namespace kvt::test {

// Puts item into a list of the source (document_items, device_options, ...) in place of the entry
// with its id, or at the end when none has it: a test's own shape of an item the model describes.
inline void PutItem(YAML::Node list, const YAML::Node& item) {
  const long id = item["id"].as<long>();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]["id"].as<long>() == id) {
      list[i] = item;
      return;
    }
  }
  list.push_back(item);
}

}  // namespace kvt::test
