#include "winnt4.0/spool/pixel/image/image_rotation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ImageRotation, QuarterTurnClockwise) {
  ImgRotHandle* h = imgrot_CreateHandle();
  ASSERT_NE(h, nullptr);
  // 3 x 2, 8 bits, source rows padded to 4 bytes; destination rows of 2 pixels padded to 4.
  const std::vector<BYTE> src = {1, 2, 3, 0, 4, 5, 6, 0};
  BYTE* out = nullptr;
  ASSERT_EQ(imgrot_ImageRotation(h, 3, 2, 4, 8, src.data(), 4, &out), kImgRotDone);
  EXPECT_EQ(std::vector<BYTE>(out, out + 12), (std::vector<BYTE>{4, 1, 0, 0, 5, 2, 0, 0, 6, 3, 0, 0}));
  // 24 bits without padding: pixels move whole.
  const std::vector<BYTE> rgb = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
  ASSERT_EQ(imgrot_ImageRotation(h, 2, 2, 6, 24, rgb.data(), 1, &out), kImgRotDone);
  EXPECT_EQ(std::vector<BYTE>(out, out + 12), (std::vector<BYTE>{3, 3, 3, 1, 1, 1, 4, 4, 4, 2, 2, 2}));
  // 16 and 32 bits.
  const std::vector<BYTE> wide = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(imgrot_ImageRotation(h, 1, 2, 4, 32, wide.data(), 1, &out), kImgRotDone);
  EXPECT_EQ(std::vector<BYTE>(out, out + 8), (std::vector<BYTE>{5, 6, 7, 8, 1, 2, 3, 4}));
  ASSERT_EQ(imgrot_ImageRotation(h, 2, 1, 4, 16, wide.data(), 1, &out), kImgRotDone);
  EXPECT_EQ(std::vector<BYTE>(out, out + 4), (std::vector<BYTE>{1, 2, 3, 4}));
  imgrot_DeleteHandle(h);
}

TEST(ImageRotation, RefusesWhatItCannotTurn) {
  ImgRotHandle* h = imgrot_CreateHandle();
  const std::vector<BYTE> src(16, 1);
  BYTE* out = nullptr;
  EXPECT_EQ(imgrot_ImageRotation(h, 2, 2, 2, 1, src.data(), 1, &out), kImgRotNotDone);    // 1 bit per pixel
  EXPECT_EQ(imgrot_ImageRotation(h, 2, 2, 2, 24, src.data(), 1, &out), kImgRotNotDone);   // rows shorter than the width
  EXPECT_EQ(imgrot_ImageRotation(h, 2, 2, 6, 24, src.data(), 0, &out), kImgRotNotDone);   // no alignment
  EXPECT_EQ(imgrot_ImageRotation(h, -2, 2, 6, 24, src.data(), 1, &out), kImgRotNotDone);
  // A destination beyond 4 GB is refused before anything is read (sizes multiply without overflow).
  EXPECT_EQ(imgrot_ImageRotation(h, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 8, src.data(), 1, &out), kImgRotNotDone);
  EXPECT_EQ(imgrot_ImageRotation(h, 70000, 70000, 70000, 8, src.data(), 1, &out), kImgRotNotDone);
  EXPECT_EQ(h->size, 0u);
  imgrot_DeleteHandle(h);
}

}  // namespace
