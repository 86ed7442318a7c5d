/*
 * Compares a made file with its stored golden one, or stores it when goldens are being updated.
 * Pictures are decoded to packed RGB bytes and compared pixel by pixel; texts are split into lines
 * and aligned by their longest common subsequence. Both comparisons try StoredAsGolden first and
 * return when it took the file. On a mismatch they keep the made file in FailureFolder and record
 * a test failure.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace kvt::test {
namespace {

namespace fs = std::filesystem;

// Stores the made file as the golden one; true when updating.
bool StoredAsGolden(const std::string& made, const std::string& golden) {
  if (!UpdatingGoldens()) return false;
  fs::create_directories(fs::path(golden).parent_path());
  // Without overwrite_existing the copy would throw for a golden file that is already there.
  fs::copy_file(made, golden, fs::copy_options::overwrite_existing);
  return true;
}

// Where a failed comparison leaves its pictures: the golden file's path under the source tree,
// under the build's golden-failures folder.
fs::path FailureFolder(const std::string& golden) {
  // A golden file tests/ui/a.png under the source tree gives the folder golden-failures/tests/ui
  // beside the build's program folder.
  const fs::path relative = fs::path(golden).lexically_relative(KVT_SOURCE_DIR);
  const fs::path folder = fs::path(KVT_BIN_DIR).parent_path() / "golden-failures" / relative.parent_path();
  fs::create_directories(folder);
  return folder;
}

std::string Hex(const png_byte* rgb) {
  // Exactly the mark, six hex digits and the closing null.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
  return text;
}

constexpr char kRestore[] = "; after a wanted change store the goldens again with scripts/update-goldens.sh";

std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

// Only the variable's presence counts: a value of 0 turns updating on as well.
bool UpdatingGoldens() { return std::getenv("KVT_UPDATE_GOLDEN") != nullptr; }

std::vector<png_byte> ReadPng(const std::string& path, png_uint_32* width, png_uint_32* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Set between the two read calls, this makes libpng convert any kind of PNG to three bytes a
  // pixel, which the comparison's indexing relies on.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows without padding, so pixel (x, y) starts at (y * width + x) * 3.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  *width = image.width;
  if (height != nullptr) *height = image.height;
  return pixels;
}

void ExpectPictureLikeGolden(const std::string& made, const std::string& golden) {
  if (StoredAsGolden(made, golden)) return;
  png_uint_32 width = 0, height = 0, goldenWidth = 0, goldenHeight = 0;
  const std::vector<png_byte> ours = ReadPng(made, &width, &height);
  const std::vector<png_byte> theirs = ReadPng(golden, &goldenWidth, &goldenHeight);
  // A failed ASSERT returns from this function, so the empty result of an unreadable file is never
  // indexed below.
  ASSERT_FALSE(theirs.empty()) << "no golden picture " << golden << kRestore;
  ASSERT_FALSE(ours.empty()) << "no picture " << made;
  const fs::path failures = FailureFolder(golden);
  const fs::path kept = failures / fs::path(golden).filename();
  // The loop below walks both buffers with one width and height, so unequal sizes must end here.
  if (width != goldenWidth || height != goldenHeight) {
    fs::copy_file(made, kept, fs::copy_options::overwrite_existing);
    ADD_FAILURE() << golden << ": the picture is " << width << "x" << height << ", the golden one " << goldenWidth << "x"
                  << goldenHeight << "; the made picture is " << kept << kRestore;
    return;
  }
  // The golden picture faded, with the pixels that differ in red.
  Picture differences{static_cast<LONG>(width), static_cast<LONG>(height), std::vector<DWORD>(size_t{width} * height)};
  size_t differing = 0;
  // The box starts inside out, so the first differing pixel sets all four edges.
  LONG left = static_cast<LONG>(width), top = static_cast<LONG>(height), right = -1, bottom = -1;
  std::string first;
  for (LONG y = 0; y < static_cast<LONG>(height); ++y) {
    for (LONG x = 0; x < static_cast<LONG>(width); ++x) {
      // Byte offset of the pixel: in a picture 10 wide, (2, 1) is at (10 + 2) * 3 = 36, and 36 / 3
      // = 12 is its index among the pixels.
      const size_t at = (static_cast<size_t>(y) * width + x) * 3;
      DWORD& shown = differences.pixels[at / 3];
      if (std::equal(&ours[at], &ours[at] + 3, &theirs[at])) {
        shown = 0;
        // Fading squeezes each channel into 192 to 255: black 0 becomes 192, white 255 becomes 192
        // + 63 = 255. The shifts pack the three as 0xRRGGBB, the same layout as the red below.
        for (int c = 0; c < 3; ++c) shown = (shown << 8) | static_cast<DWORD>(192 + theirs[at + c] / 4);
        continue;
      }
      shown = 0xFF0000;
      if (differing++ == 0) {
        first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + Hex(&ours[at]) + ", golden " + Hex(&theirs[at]);
      }
      left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    }
  }
  if (differing == 0) return;
  const fs::path marked = failures / (fs::path(golden).stem().string() + "-differences.png");
  fs::copy_file(made, kept, fs::copy_options::overwrite_existing);
  WritePngOfPicture(differences, marked.string(), PngEffort::kQuick);
  ADD_FAILURE() << golden << ": " << differing << " pixels differ, within x " << left << " to " << right << ", y " << top
                << " to " << bottom << "; the first, " << first << ". The made picture is " << kept
                << ", its differences in red " << marked << kRestore;
}

void ExpectTextLikeGolden(const std::string& made, const std::string& golden) {
  if (StoredAsGolden(made, golden)) return;
  ASSERT_TRUE(fs::exists(golden)) << "no golden text " << golden << kRestore;
  const std::vector<std::string> ours = Lines(made), theirs = Lines(golden);
  if (ours == theirs) return;
  // The longest common run of lines, so that one line changed, added or dropped reads as that.
  const size_t n = theirs.size(), m = ours.size();
  // common[i][j] is the length of the longest common subsequence of the golden lines from i on and
  // the made lines from j on. The extra row and column stay 0 for the empty tails. Each cell reads
  // its neighbours at i + 1 and j + 1, so the table is filled from the end backwards.
  std::vector<std::vector<size_t>> common(n + 1, std::vector<size_t>(m + 1, 0));
  for (size_t i = n; i-- > 0;) {
    for (size_t j = m; j-- > 0;) {
      common[i][j] = theirs[i] == ours[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  std::ostringstream changes;
  size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && theirs[i] == ours[j]) {
      ++i, ++j;
    } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
      changes << "\n  - golden line " << i + 1 << ": " << theirs[i];
      ++i;
    } else {
      changes << "\n  + line " << j + 1 << ": " << ours[j];
      ++j;
    }
  }
  const fs::path kept = FailureFolder(golden) / fs::path(golden).filename();
  fs::copy_file(made, kept, fs::copy_options::overwrite_existing);
  ADD_FAILURE() << golden << " differs from the made text " << kept << kRestore << " (- golden, + made):" << changes.str();
}

}  // namespace kvt::test
