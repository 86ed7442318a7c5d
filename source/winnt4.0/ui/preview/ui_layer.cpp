/*
 * Deletes the GDI handles a picture holds when their single owner goes or gets a new one.
 */
#include "ui_layer.h"

namespace kvt::preview {

UiLayer::~UiLayer() {
  for (const UiLayerPart& part : parts_) DeleteObject(part.bitmap);
}

void UiLayer::Add(HBITMAP bitmap, std::int32_t x, std::int32_t y) {
  if (bitmap != nullptr) parts_.push_back({bitmap, x, y});
}

void UiLayer::Take(UiLayer& other) {
  parts_.insert(parts_.end(), other.parts_.begin(), other.parts_.end());
  // Without this both layers would own the same bitmaps and delete them twice.
  other.parts_.clear();
}

UiPalette::~UiPalette() { Reset(nullptr); }

void UiPalette::Reset(HPALETTE palette) {
  if (palette_ != nullptr) DeleteObject(palette_);
  palette_ = palette;
}

}  // namespace kvt::preview
