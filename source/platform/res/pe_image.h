// Reads the resource tree of a PE image held in memory. Every header, section, directory and data
// range is checked against the image; a damaged image is refused as a whole with a reason.
#pragma once

#include "platform/res/resource_index.h"

#include <string>
#include <vector>

namespace kvt::res {

// Fills entries with the image's resources (data pointers into image); an image without a
// resource directory gives no entries. False, with a reason, for a damaged image.
bool ReadPeResources(const BYTE* image, size_t size, std::vector<ResourceEntry>& entries, std::string& reason);

}  // namespace kvt::res
