// kvtui --picture: draws one preview picture for settings given item by item and writes it as PNG.
#pragma once

#include <map>
#include <string>

namespace kvt::ui {

struct PictureOptions {
  std::string module;
  std::string picture;  // "layout" or "graphics"
  std::map<unsigned long, unsigned long> items;  // item ID -> value
  int bitsPerPixel = 32;
  std::string png;
};

// Parses "ID=value" (both decimal or 0x hexadecimal) into the items; false for anything else.
bool AddItemSetting(const std::string& text, PictureOptions& options);

// 0 when the picture was drawn and written; messages go to stderr.
int RenderPicture(const PictureOptions& options);

}  // namespace kvt::ui
