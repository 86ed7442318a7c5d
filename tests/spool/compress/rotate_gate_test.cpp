// The rotation gate: which images turn, and how the placement follows.
#include <gtest/gtest.h>

#include "test_images.h"
#include "winnt4.0/spool/compress/image_rotate_gate.h"
#include "winnt4.0/spool/pixel/image/image_rotation.h"

namespace {

// Passes images through GetRotateImage and GetRotateImageF and tells from the returned pointer
// whether they were turned: the caller's own buffer means no, another one means yes. A turn also
// rewrites the request and the placement in place, so a test that needs the starting values again
// builds new ones. RotHandle holds the rotation handle for its scope, and the returned pixels are
// read while it is alive.
struct RotHandle {
  RotHandle() : handle(imgrot_CreateHandle()) {}
  ~RotHandle() { imgrot_DeleteHandle(handle); }
  ImgRotHandle* handle;
};

TEST(RotateGate, LargeImageTurnsAndPlacementFollows) {
  RotHandle rot;
  std::vector<uint8_t> data = SmoothPixels(100, 65, 3);
  ImageCompRequest r = RequestFor(100, 65, 24, kColorModelRgb, kCompMethodAlla);
  ImagePlacement<SHORT> p{10, 20, 3, 4, 5, -4, 6, 7};
  BYTE* out = GetRotateImage(rot.handle, 1, r, data.data(), p);
  ASSERT_NE(out, data.data());
  EXPECT_EQ(r.width, 65);
  EXPECT_EQ(r.height, 100);
  // Rows of the turned image are not padded: 65 x 3 = 195 bytes each, 19500 in all, where rounding
  // to four bytes would give 196 a row.
  EXPECT_EQ(r.byteCount, 65u * 3 * 100);
  // y + 65 / -4 truncates towards zero: 20 - 16.
  EXPECT_EQ(p.y, 4);
  // The 3 that went in as a comes out as b, and the -4 that went in as d comes out negated as c;
  // the four values checked below end as zero.
  EXPECT_EQ(p.b, 3);
  EXPECT_EQ(p.c, 4);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.a, 0);
  EXPECT_EQ(p.d, 0);
  EXPECT_EQ(p.e, 0);
  EXPECT_EQ(p.f, 0);
  // Source (column 0, row 0) lands at destination row 0, column height - 1.
  EXPECT_EQ(out[(65 - 1) * 3], data[0]);

  ImageCompRequest f = RequestFor(100, 65, 8, kColorModelGray, kCompMethodAlla);
  std::vector<uint8_t> gray = SmoothPixels(100, 65, 1);
  ImagePlacement<float> pf{0, 1.5f, 2, 0, 0, 2, 0, 0};
  ASSERT_NE(GetRotateImageF(rot.handle, 1, f, gray.data(), pf), gray.data());
  // The float placement keeps the fraction: 1.5 + 32.5 = 34, where a whole-number division would
  // give 33.5.
  EXPECT_FLOAT_EQ(pf.y, 1.5f + 65.0f / 2);
  EXPECT_FLOAT_EQ(pf.c, -2);
}

// Both sides turn from 65 pixels on, each side on its own.
TEST(RotateGate, EachSideTurnsFrom65Pixels) {
  struct Case {
    int width, height;
    bool turns;
  } cases[] = {{65, 65, true}, {65, 100, true}, {100, 65, true}, {64, 100, false}, {100, 64, false}};
  for (const Case& c : cases) {
    // A new handle for each case keeps one turn from influencing the next.
    RotHandle rot;
    std::vector<uint8_t> data = SmoothPixels(c.width, c.height, 1);
    ImageCompRequest r = RequestFor(c.width, c.height, 8, kColorModelGray, kCompMethodAlla);
    ImagePlacement<SHORT> p{0, 0, 1, 0, 0, 1, 0, 0};
    EXPECT_EQ(GetRotateImage(rot.handle, 1, r, data.data(), p) != data.data(), c.turns) << c.width << " x " << c.height;
    // A refused image must also keep its request: 64 x 100 stays 64 wide, while 65 x 100 becomes
    // 100 wide.
    EXPECT_EQ(r.width, c.turns ? c.height : c.width) << c.width << " x " << c.height;
  }
}

TEST(RotateGate, SmallUnflaggedBiLevelOrZeroScaleImages) {
  RotHandle rot;
  std::vector<uint8_t> data = SmoothPixels(64, 200, 3);
  ImageCompRequest r = RequestFor(64, 200, 24, kColorModelRgb, kCompMethodAlla);
  // The same placement serves the three refusals.
  ImagePlacement<SHORT> p{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(GetRotateImage(rot.handle, 1, r, data.data(), p), data.data());
  EXPECT_EQ(r.width, 64);
  EXPECT_EQ(p.y, 2);

  std::vector<uint8_t> big = SmoothPixels(100, 100, 3);
  ImageCompRequest unflagged = RequestFor(100, 100, 24, kColorModelRgb, kCompMethodAlla);
  // The sides are large enough, so the 0 passed as the second argument is what holds this image
  // back.
  EXPECT_EQ(GetRotateImage(rot.handle, 0, unflagged, big.data(), p), big.data());

  std::vector<uint8_t> bits = BiLevelPage(100, 100, 1);
  ImageCompRequest bilevel = RequestFor(100, 100, 1, kColorModelIndexed, kCompMethodMmr);
  EXPECT_EQ(GetRotateImage(rot.handle, 1, bilevel, bits.data(), p), bits.data());

  // A zero d would divide by zero; y stays.
  ImageCompRequest zero = RequestFor(100, 100, 24, kColorModelRgb, kCompMethodAlla);
  ImagePlacement<SHORT> pz{0, 9, 1, 0, 0, 0, 0, 0};
  // The image still turns; only the shift of y is left out.
  ASSERT_NE(GetRotateImage(rot.handle, 1, zero, big.data(), pz), big.data());
  EXPECT_EQ(pz.y, 9);
  ImagePlacement<float> pzf{0, 9, 1, 0, 0, 0, 0, 0};
  // A new request is needed because the turn before rewrote the sides and byte count of the other
  // one.
  ImageCompRequest zerof = RequestFor(100, 100, 24, kColorModelRgb, kCompMethodAlla);
  ASSERT_NE(GetRotateImageF(rot.handle, 1, zerof, big.data(), pzf), big.data());
  EXPECT_FLOAT_EQ(pzf.y, 9);
}

}  // namespace
