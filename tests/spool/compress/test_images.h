// Small deterministic images for the coder tests.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "winnt4.0/spool/compress/image_comp.h"

// A bi-level page: black bars and blobs on white, with a few noise pixels so every coding mode occurs.
inline std::vector<uint8_t> BiLevelPage(int width, int height, unsigned seed) {
  const int rowBytes = (width + 7) / 8;
  std::vector<uint8_t> bits(static_cast<size_t>(rowBytes) * height, 0);
  std::mt19937 random(seed);
  auto set = [&](int x, int y) { bits[static_cast<size_t>(y) * rowBytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8)); };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool bar = (x / 13 + y / 7) % 5 == 0;
      const bool disc = (x - width / 2) * (x - width / 2) + (y - height / 2) * (y - height / 2) < width * height / 9;
      if (bar != disc || random() % 97 == 0) set(x, y);
    }
  }
  return bits;
}

// Smooth colour or gray pixels that JPEG codes well.
inline std::vector<uint8_t> SmoothPixels(int width, int height, int components) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * components);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < components; ++c) {
        pixels[(static_cast<size_t>(y) * width + x) * components + c] = static_cast<uint8_t>((x * (c + 1) + y * 2) & 0xFF);
      }
    }
  }
  return pixels;
}

inline ImageCompRequest RequestFor(int width, int height, DWORD bits, BYTE colorModel, BYTE requested) {
  ImageCompRequest r;
  r.imageFlag = 1;
  r.width = width;
  r.height = height;
  r.bitsPerPixel = bits;
  r.colorModel = colorModel;
  r.requestedMethod = requested;
  r.byteCount = ImageComp_RowBytes(r) * static_cast<DWORD>(height);
  r.ropKind = kRopKindCode;
  r.ropCode = kRopSourceCopy;
  return r;
}
