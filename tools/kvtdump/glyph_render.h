// Renders the glyphs a KVT stream places on the page: direct glyph data ('D','E'/'D','e', 'D','F'/'D','f')
// and glyphs registered in the device's glyph memory ('D','L'/'D','H') and shown from it ('D','M'/'D','m',
// 'D','I'/'D','i'). Bitmap records are copied; outline records are filled (non-zero winding) at pixel
// centres, as a device would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kvt::dump {

// A 1-bit page area in device pixels; ink outside it is dropped.
struct GlyphCanvas {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> ink;  // one byte per pixel, row by row

  GlyphCanvas(int32_t l, int32_t t, int32_t w, int32_t h)
      : left(l), top(t), width(w), height(h), ink(static_cast<size_t>(w) * static_cast<size_t>(h)) {}
  void Set(int32_t x, int32_t y) {
    if (x >= left && y >= top && x < left + width && y < top + height)
      ink[static_cast<size_t>(y - top) * static_cast<size_t>(width) + static_cast<size_t>(x - left)] = 1;
  }
  bool At(int32_t x, int32_t y) const {
    return x >= left && y >= top && x < left + width && y < top + height &&
           ink[static_cast<size_t>(y - top) * static_cast<size_t>(width) + static_cast<size_t>(x - left)] != 0;
  }
};

// Draws every placed glyph into the canvas. Answers "" or the first problem (a bad record, a glyph
// shown from memory that was never registered).
std::string RenderStreamGlyphs(const uint8_t* stream, size_t size, GlyphCanvas* canvas);

// Renders the stream's glyphs on an A4 page at 600 dots per inch and writes it as a PBM image; "" or
// the first problem.
std::string WriteGlyphPage(const uint8_t* stream, size_t size, const std::string& path);

}  // namespace kvt::dump
