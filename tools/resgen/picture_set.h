// The fixed icons and bitmaps of the resource module (data/resources/pictures.yaml): our own simple
// drawings, each showing its resource ID.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tool_files.h"

namespace resgen {

struct PictureGroup {
  bool icon = false;
  std::vector<uint32_t> ids;
  int width = 0, height = 0;  // bitmaps; icons hold a 16 x 16 and a 32 x 32 image
  bool ramp = false;          // bitmaps: the colour-adjustment sample (256-entry table, object ranges)
  bool pattern = false;       // bitmaps: a small fill pattern
  bool grey = false;          // bitmaps: drawn in greys only (the pictures of black-and-white settings)
};

// Reads the description; throws DescriptionError on an empty or repeated ID.
std::vector<PictureGroup> LoadPictureSet(const std::string& path);

// Stages each picture for folder (made when missing) and returns the resource lines that name them;
// throws std::runtime_error when a picture cannot be written.
std::string WritePictures(const std::vector<PictureGroup>& groups, const std::string& folder, kvt::cli::OutputFiles& out);

}  // namespace resgen
