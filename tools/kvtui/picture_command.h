// kvtui --picture: draws one preview picture for a model's settings and writes it as PNG. The
// settings are the model's default devmode and printer data (or a devmode file) with items set by
// identifier on top, read as the property pages read them.
#pragma once

#include <map>
#include <string>

namespace kvt::ui {

struct PictureOptions {
  std::string module;
  std::string picture;  // layout, graphics, mixsize, hardware, logo, colour or stamp
  std::string model = "colour";  // colour (MF-C4500) or mono (P-M2200)
  std::string devmode;  // a devmode file (1540 or 5348 bytes) instead of the model's defaults
  std::map<unsigned long, unsigned long> items;  // item ID -> value
  int bitsPerPixel = 32;
  std::string png;
};

// Parses "ID=value" (both decimal or 0x hexadecimal) into the items; false for anything else.
bool AddItemSetting(const std::string& text, PictureOptions& options);

// 0 when the picture was drawn and written, 1 when it could not be, 2 for options that make no
// sense; messages go to stderr.
int RenderPicture(const PictureOptions& options);

}  // namespace kvt::ui
