// Sample rasters for the pixel tests and benchmarks: text, line art and a photo-like image, in gray
// (1 byte per pixel) or B, G, R (3 bytes), rows packed without padding. Deterministic.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace pixeltest {

enum class Raster { kText, kLineArt, kPhoto };

inline const char* RasterName(Raster r) {
  return r == Raster::kText ? "text" : r == Raster::kLineArt ? "lineart" : "photo";
}

// A small linear congruential generator, so that images are the same on every run.
struct Lcg {
  uint32_t state;
  uint32_t Next() { return state = state * 1664525u + 1013904223u; }
};

inline void PutPixel(std::vector<uint8_t>& img, int width, int bytes, int x, int y, uint8_t b, uint8_t g, uint8_t r) {
  uint8_t* p = &img[(static_cast<size_t>(y) * width + x) * bytes];
  if (bytes == 1) {
    p[0] = static_cast<uint8_t>((b + g + r) / 3);
  } else {
    p[0] = b, p[1] = g, p[2] = r;
  }
}

inline std::vector<uint8_t> MakeRaster(Raster kind, int width, int height, int bytes) {
  std::vector<uint8_t> img(static_cast<size_t>(width) * height * bytes, 0xFF);
  Lcg rng{12345};
  switch (kind) {
    case Raster::kText:
      // Lines of 10 x 16 character cells with glyph-like strokes; one line in every four is red.
      for (int y = 0; y < height; ++y) {
        const int line = y / 16, cy = y % 16;
        if (cy < 2 || cy > 13) continue;
        for (int x = 0; x < width; ++x) {
          const int cell = x / 10, cx = x % 10;
          const uint32_t glyph = (static_cast<uint32_t>(cell) * 2654435761u) ^ (static_cast<uint32_t>(line) * 40503u);
          const bool stroke = cx < 8 && ((glyph >> ((cx + cy * 3) % 29)) & 1) && ((glyph >> 5) % 7 != 0);
          if (stroke) PutPixel(img, width, bytes, x, y, 0, 0, line % 4 == 3 ? 200 : 0);
        }
      }
      break;
    case Raster::kLineArt:
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          if (y % 40 == 0 || x % 64 == 0) PutPixel(img, width, bytes, x, y, 0, 0, 0);
          if ((x + y) % 97 == 0) PutPixel(img, width, bytes, x, y, 255, 0, 0);
          if ((x - y + 4096) % 131 < 2) PutPixel(img, width, bytes, x, y, 0, 160, 0);
          if ((x / 32 + y / 32) % 9 == 0) PutPixel(img, width, bytes, x, y, 200, 220, 240);
        }
      break;
    case Raster::kPhoto:
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
          auto channel = [&](double base) {
            const double noise = static_cast<double>(rng.Next() >> 29) - 3.5;
            return static_cast<uint8_t>(std::lround(std::fmin(255.0, std::fmax(0.0, base + noise))));
          };
          PutPixel(img, width, bytes, x, y, channel(255 * u), channel(128 + 100 * std::sin(6.0 * u + 4.0 * v)),
                   channel(255 * v * (1 - u * 0.5)));
        }
      break;
  }
  return img;
}

}  // namespace pixeltest
