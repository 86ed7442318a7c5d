// A picture as a list of bitmaps with their places, drawn first to last. The layer owns its bitmaps
// and deletes them when it goes, whatever the builder's result; the shared palette of a picture is
// owned the same way.
#pragma once

#include "platform/gdi/gdi.h"

#include <cstdint>
#include <vector>

namespace kvt::preview {

struct UiLayerPart {
  HBITMAP bitmap;
  std::int32_t x;
  std::int32_t y;
};

class UiLayer {
 public:
  UiLayer() = default;
  UiLayer(const UiLayer&) = delete;
  UiLayer& operator=(const UiLayer&) = delete;
  ~UiLayer();

  // Takes ownership of the bitmap (a null one is ignored).
  void Add(HBITMAP bitmap, std::int32_t x, std::int32_t y);
  const std::vector<UiLayerPart>& Parts() const { return parts_; }
  // Moves the other layer's parts to the end of this one.
  void Take(UiLayer& other);

 private:
  std::vector<UiLayerPart> parts_;
};

// The picture's palette: null until the first 256-colour bitmap makes it, deleted with the picture.
class UiPalette {
 public:
  UiPalette() = default;
  UiPalette(const UiPalette&) = delete;
  UiPalette& operator=(const UiPalette&) = delete;
  ~UiPalette();

  HPALETTE Get() const { return palette_; }
  void Reset(HPALETTE palette);
  // Gives the palette up without deleting it.
  HPALETTE Release() {
    HPALETTE kept = palette_;
    palette_ = nullptr;
    return kept;
  }

 private:
  HPALETTE palette_ = nullptr;
};

}  // namespace kvt::preview
