// The ALLA coder on image buffers: in memory, and through the temporary file without memory.
#include <gtest/gtest.h>

#include "device_image_codecs.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"
#include "test_images.h"
#include "winnt4.0/spool/compress/image_comp.h"
#include "winnt4.0/spool/compress/image_comp_job.h"
#include "winnt4.0/spool/compress/image_temp_file.h"

namespace {

// Compresses image buffers in place with ALLA and decodes the result with a separate decoder to
// compare it with the raw pixels. The tests go through three levels: the coder itself, the
// function that chooses a method and falls back to raw data, and a whole job that turns the image
// first. An allocation hook forces the coder onto its temporary file, which the fixture owns and
// lends to a request by pointer.
class AllaCompressTest : public kvt::test::SandboxTest {
 protected:
  HostImageTempFile tempFile_;
};

TEST_F(AllaCompressTest, SmallestCompressedImageAndOneByteLess) {
  std::vector<uint8_t> data(1024, 17);
  // 32 x 32 pixels of one byte make 1024 bytes, the smallest size that is coded.
  ImageCompRequest gray = RequestFor(32, 32, 8, kColorModelGray, kCompMethodAlla);
  ASSERT_EQ(ImageComp_CompressImageData(gray, data.data()), kCompDone);
  EXPECT_EQ(gray.method, kCompMethodAlla);
  EXPECT_LT(gray.byteCount, 1024u);
  const auto decoded = kvt::dump::DecodeAlla(std::vector<uint8_t>(data.begin(), data.begin() + gray.byteCount), 32, 32, 8, nullptr);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, std::vector<uint8_t>(1024, 17));

  std::vector<uint8_t> short_(1023, 17);
  // 341 pixels of three bytes make 1023, one byte under the limit. The image stays raw, and the
  // request has to say so through kCompMethodNone, even though such uniform data would shrink
  // well.
  ImageCompRequest rgb = RequestFor(341, 1, 24, kColorModelRgb, kCompMethodAlla);
  EXPECT_EQ(ImageComp_CompressImageData(rgb, short_.data()), kCompLeftRaw);
  EXPECT_EQ(rgb.method, kCompMethodNone);
  EXPECT_EQ(short_, std::vector<uint8_t>(1023, 17));
}

TEST_F(AllaCompressTest, WithoutMemoryTheFilePathGivesTheSameBytes) {
  const int width = 150, height = 80;
  const std::vector<uint8_t> raw = SmoothPixels(width, height, 3);
  std::vector<uint8_t> inMemory = raw;
  ImageCompRequest a = RequestFor(width, height, 24, kColorModelRgb, kCompMethodAlla);
  // The coder itself reports kCompReplaced; kCompDone comes from the functions above it.
  ASSERT_EQ(_ImageComp_CompressByALLA(a, inMemory.data()), kCompReplaced);

  std::vector<uint8_t> throughFile = raw;
  ImageCompRequest b = RequestFor(width, height, 24, kColorModelRgb, kCompMethodAlla);
  b.tempFile = &tempFile_;
  // Makes an allocation fail, which leaves the coder only the temporary file in the request.
  kvt::test::FailAllocationAt(1);
  ASSERT_EQ(_ImageComp_CompressByALLA(b, throughFile.data()), kCompReplaced);
  // Turns the hook off again before later code allocates.
  kvt::test::FailAllocationAt(0);
  // Shows that the file was really used; without this check, equal bytes could just mean that both
  // runs worked in memory.
  EXPECT_TRUE(tempFile_.IsOpen());
  ASSERT_EQ(b.byteCount, a.byteCount);
  EXPECT_EQ(b.method, kCompMethodAlla);
  EXPECT_TRUE(std::equal(inMemory.begin(), inMemory.begin() + a.byteCount, throughFile.begin()));
  const auto decoded = kvt::dump::DecodeAlla(std::vector<uint8_t>(inMemory.begin(), inMemory.begin() + a.byteCount), width, height, 24, nullptr);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, raw);
}

TEST_F(AllaCompressTest, NoiseIsKeptRawOnBothPaths) {
  const int width = 64, height = 64;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height);
  // The fixed seed gives the same noise on every run, so the outcome does not vary.
  std::mt19937 random(11);
  for (auto& b : raw) b = static_cast<uint8_t>(random());
  for (bool withoutMemory : {false, true}) {
    std::vector<uint8_t> data = raw;
    ImageCompRequest r = RequestFor(width, height, 8, kColorModelGray, kCompMethodAlla);
    r.tempFile = &tempFile_;
    if (withoutMemory) kvt::test::FailAllocationAt(1);
    EXPECT_EQ(_ImageComp_CompressByALLA(r, data.data()), kCompNotSmaller);
    kvt::test::FailAllocationAt(0);
    EXPECT_EQ(r.byteCount, raw.size());
    // Coding happens in the caller's buffer, so a result that is not smaller must leave both the
    // pixels and byteCount as they were on either path.
    EXPECT_EQ(data, raw);
  }
}

TEST_F(AllaCompressTest, JobTurnsThenCodesTheImage) {
  ImageCompJob job;
  ASSERT_TRUE(ImageComp_StartJob(job, nullptr, u"Software\\KvtTest\\TempFiles"));
  const int width = 100, height = 65;
  std::vector<uint8_t> raw = SmoothPixels(width, height, 3);
  ImageCompRequest r = RequestFor(width, height, 24, kColorModelRgb, kCompMethodAlla);
  ImagePlacement<SHORT> placement{0, 0, 1, 0, 0, 1, 0, 0};
  // The pointer is passed by address because the job puts the turned image into another buffer and
  // redirects it there; raw no longer holds the result.
  BYTE* data = raw.data();
  ASSERT_EQ(ImageComp_DrawImage(job, 1, r, &data, placement), kCompDone);
  ASSERT_NE(data, raw.data());
  EXPECT_EQ(r.width, height);
  EXPECT_EQ(r.height, width);
  EXPECT_EQ(r.method, kCompMethodAlla);
  // Source (column i, row j) is destination row i, column height - 1 - j.
  std::vector<uint8_t> turned(raw.size());
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      // With width 100 and height 65, source pixel (0, 0) goes to row 0, column 64, at byte 192,
      // and source pixel (99, 64) goes to row 99, column 0, at byte 19305.
      for (int c = 0; c < 3; ++c) turned[(i * height + height - 1 - j) * 3 + c] = raw[(j * width + i) * 3 + c];
    }
  }
  const auto decoded = kvt::dump::DecodeAlla(std::vector<uint8_t>(data, data + r.byteCount), height, width, 24, nullptr);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, turned);
  // The coded bytes are read before this call, because data points outside raw and the job gives
  // up its rotation here.
  ImageComp_EndJob(job);
  EXPECT_EQ(job.rotation, nullptr);
}

TEST(AllaCompress, BadArgumentsAreRefused) {
  std::vector<uint8_t> data(100);
  ImageCompRequest r = RequestFor(64, 64, 8, kColorModelGray, kCompMethodAlla);
  // The rows need 64 x 64 = 4096 bytes, so a coder that trusted the dimensions would read past the
  // buffer.
  r.byteCount = 100;  // smaller than the rows
  EXPECT_EQ(_ImageComp_CompressByALLA(r, data.data()), kCompBadArguments);
  EXPECT_EQ(_ImageComp_CompressByJPEG(r, data.data()), kCompBadArguments);
}

}  // namespace
