// The fixed icons and bitmaps of the resource module (data/resources/pictures.yaml): our own simple
// drawings of what each picture stands for.
#pragma once

#include "picture_art.h"

#include <cstdint>
#include <string>
#include <vector>

#include "tool_files.h"

namespace resgen {

struct PictureGroup {
  bool icon = false;
  std::vector<uint32_t> ids;
  std::string draw;       // the drawing (picture_art.h)
  PictureFacts facts;     // what it shows
  int width = 0, height = 0;  // bitmaps; icons hold a 16 x 16 and a 32 x 32 image
};

// Reads the description; throws DescriptionError on an empty or repeated ID, an unknown drawing or a
// bitmap without a size.
std::vector<PictureGroup> LoadPictureSet(const std::string& path);

// Stages each picture for folder (made when missing) and returns the resource lines that name them;
// throws std::runtime_error when a picture cannot be written.
std::string WritePictures(const std::vector<PictureGroup>& groups, const std::string& folder, kvt::cli::OutputFiles& out);

}  // namespace resgen
