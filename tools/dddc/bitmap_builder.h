// Builds the pictures of the model source: bitmap files for images, DIBs with a mask for icons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

namespace dddc {

// {width, height, fill: [r, g, b], border: [r, g, b], parts: [{at: [x, y, width, height], fill, border}]}: a
// 24-bit bitmap file (with its 14-byte header); the parts are drawn in order over the picture, from its
// top left, each framed in its border colour when it names one.
std::vector<uint8_t> buildBitmapFile(const YAML::Node& picture, const std::string& what);
// A bitmap file around a DIB (information header, colour table, bits).
std::vector<uint8_t> bitmapFileOf(const std::vector<uint8_t>& dib, const std::string& what);
// The same picture as icon data: a DIB whose height holds the colour image and its AND mask.
std::vector<uint8_t> buildIconDib(const YAML::Node& picture, const std::string& what);

}  // namespace dddc
