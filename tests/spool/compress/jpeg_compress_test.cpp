// The JPEG coder against Debian's cjpeg with the same settings, and its failure paths.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/win/test_hooks.h"
#include "reference_decoders.h"
#include "support/sandbox_fixture.h"
#include "test_images.h"
#include "winnt4.0/spool/compress/image_comp.h"
#include "winnt4.0/spool/compress/image_temp_file.h"
#include "winnt4.0/spool/compress/job_image_temp_file.h"

namespace {

// Has ImageComp_CompressImageData code pixel buffers in place and compares the first byteCount
// bytes with what cjpeg writes for the same pixels. Each test fills an ImageCompRequest through
// RequestFor, points its tempFile at a temporary file object and then reads the outcome from the
// return code, the request's fields and the buffer. Since the coder overwrites the caller's
// buffer, the input for cjpeg or for the unchanged check is set aside before the call. The failure
// tests expect pixels still in the buffer and a colour model that describes them.
class JpegCompressTest : public kvt::test::SandboxTest {
 protected:
  // cjpeg -quality 83 -optimize -baseline over a PPM (3 components) or PGM of the same bytes.
  std::vector<uint8_t> Cjpeg(const std::vector<uint8_t>& pixels, int width, int height, int components) {
    const std::string in = root() + "/in.pnm", out = root() + "/out.jpg";
    // The PNM header is text, with 255 as the largest sample value, and the samples follow it as
    // raw bytes. The unnamed stream is destroyed at the end of the statement, which flushes and
    // closes the file before cjpeg opens it.
    std::ofstream(in, std::ios::binary) << (components == 3 ? "P6\n" : "P5\n") << width << ' ' << height << "\n255\n"
                                        << std::string(pixels.begin(), pixels.end());
    // The results are compared byte for byte, so these options have to match the coder's own
    // settings; a change on one side alone breaks the comparison.
    const std::string command = std::string(CJPEG_PATH) + " -quality 83 -optimize -baseline -outfile " + out + " " + in;
    // The ASSERT_ macros do not compile in a function that returns a value, so a failed run is
    // recorded here and the helper still returns whatever the output file holds.
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream file(out, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
  }
  // The request keeps only a pointer to this object, so it has to outlive the call. gtest builds a
  // new fixture for each test, so no file state carries over.
  HostImageTempFile tempFile_;
};

TEST_F(JpegCompressTest, ColourImageEqualsCjpegAndDecodes) {
  const int width = 300, height = 200;  // several 4096-byte blocks of output
  const std::vector<uint8_t> raw = SmoothPixels(width, height, 3);
  std::vector<uint8_t> data = raw;
  ImageCompRequest r = RequestFor(width, height, 24, kColorModelRgb, kCompMethodJpeg);
  r.tempFile = &tempFile_;
  ASSERT_EQ(ImageComp_CompressImageData(r, data.data()), kCompDone);
  EXPECT_EQ(r.method, kCompMethodJpeg);
  EXPECT_EQ(r.colorModel, kColorModelJpeg);
  // Only the first byteCount bytes are the coded stream; the buffer keeps its raw size of 300 x
  // 200 x 3 = 180000 bytes.
  const std::vector<uint8_t> coded(data.begin(), data.begin() + r.byteCount);
  const std::vector<uint8_t> expected = Cjpeg(raw, width, height, 3);
  // Guards the test's own premise: an output that fits one block would not exercise the join
  // between blocks.
  EXPECT_GT(expected.size(), 4096u);
  EXPECT_EQ(coded, expected);
  const auto decoded = DecodeJpeg(coded);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->width, width);
  EXPECT_EQ(decoded->height, height);
  EXPECT_EQ(decoded->components, 3);
  // Debian's djpeg reads it too.
  const std::string jpg = root() + "/coded.jpg", ppm = root() + "/decoded.ppm";
  std::ofstream(jpg, std::ios::binary) << std::string(coded.begin(), coded.end());
  ASSERT_EQ(std::system((std::string(DJPEG_PATH) + " -outfile " + ppm + " " + jpg).c_str()), 0);
  // rfind from position 0 can match only at the very start, so this is a prefix test on the header
  // djpeg wrote.
  EXPECT_EQ(ReadHostFile(ppm).rfind("P6\n300 200\n255\n", 0), 0u);
}

TEST_F(JpegCompressTest, JobTemporaryFileRecordGivesTheSameBytes) {
  const int width = 300, height = 200;
  const std::vector<uint8_t> raw = SmoothPixels(width, height, 3);
  std::vector<uint8_t> data = raw;
  JobImageTempFile jobFile(nullptr, u"Software\\KvtTest\\TempFiles");
  ImageCompRequest r = RequestFor(width, height, 24, kColorModelRgb, kCompMethodJpeg);
  r.tempFile = &jobFile;
  ASSERT_EQ(ImageComp_CompressImageData(r, data.data()), kCompDone);
  // The job's file is still open after a successful compression; it goes away only when
  // CloseAndDelete is called.
  EXPECT_TRUE(jobFile.IsOpen());
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + r.byteCount), Cjpeg(raw, width, height, 3));
  jobFile.CloseAndDelete();
  EXPECT_FALSE(jobFile.IsOpen());
}

TEST_F(JpegCompressTest, GrayPaletteImageIsConvertedInvertedAndEqualsCjpeg) {
  const int width = 120, height = 90;
  BYTE palette[256];
  // The palette runs from 40 to 167 and differs from both the identity and its inverse, so a
  // skipped lookup or a skipped inversion changes the result.
  for (int i = 0; i < 256; ++i) palette[i] = static_cast<BYTE>(i / 2 + 40);  // ink amounts
  std::vector<uint8_t> data = SmoothPixels(width, height, 1);
  std::vector<uint8_t> expectedPixels(data.size());
  // Worked out before the call, which overwrites the indices. Index 20 gives palette value 50 and
  // so the JPEG sample 205.
  for (size_t i = 0; i < data.size(); ++i) expectedPixels[i] = static_cast<uint8_t>(255 - palette[data[i]]);
  ImageCompRequest r = RequestFor(width, height, 8, kColorModelGrayPalette, kCompMethodJpeg);
  r.palette = palette;
  r.paletteBytes = 256;
  r.tempFile = &tempFile_;
  ASSERT_EQ(ImageComp_CompressImageData(r, data.data()), kCompDone);
  EXPECT_EQ(r.method, kCompMethodJpeg);
  EXPECT_EQ(r.colorModel, kColorModelJpeg);
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + r.byteCount), Cjpeg(expectedPixels, width, height, 1));
}

TEST_F(JpegCompressTest, WriteFailureLeavesTheImageRawInGrayModel) {
  const int width = 300, height = 200;
  BYTE palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = static_cast<BYTE>(255 - i);
  std::vector<uint8_t> data = SmoothPixels(width, height, 1);
  std::vector<uint8_t> model3(data.size());
  // The palette value without the inversion: index 20 becomes 235.
  for (size_t i = 0; i < data.size(); ++i) model3[i] = palette[data[i]];
  ImageCompRequest r = RequestFor(width, height, 8, kColorModelGrayPalette, kCompMethodJpeg);
  r.palette = palette;
  r.paletteBytes = 256;
  r.tempFile = &tempFile_;
  // The second 4096-byte block cannot be written.
  kvt::test::InjectWriteFault(u"KVI*.tmp", 4096, kvt::test::WriteFault::kShort, -1);
  EXPECT_EQ(ImageComp_CompressImageData(r, data.data()), kCompLeftRaw);
  EXPECT_EQ(r.method, kCompMethodNone);
  // The buffer now holds palette values instead of indices, so the model has to change with it;
  // left as gray palette, the lookup would be applied a second time.
  EXPECT_EQ(r.colorModel, kColorModelGray);
  EXPECT_EQ(r.byteCount, model3.size());
  EXPECT_EQ(data, model3);
}

TEST_F(JpegCompressTest, NoTemporaryFileOrLargerOutputLeavesTheImageRaw) {
  const int width = 8, height = 8;  // the JPEG stream's tables alone are larger than these pixels
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 3);
  // The fixed seed gives the same 192 noise bytes on each run.
  std::mt19937 random(5);
  for (auto& b : raw) b = static_cast<uint8_t>(random());
  std::vector<uint8_t> data = raw;
  ImageCompRequest r = RequestFor(width, height, 24, kColorModelRgb, kCompMethodJpeg);
  r.tempFile = &tempFile_;
  // The JPEG step is called directly, so the method choice has no say in so small an image.
  EXPECT_EQ(_ImageComp_CompressByJPEG(r, data.data()), kCompNotSmaller);
  EXPECT_EQ(data, raw);
  EXPECT_EQ(r.colorModel, kColorModelRgb);
  // The same request can be used again because the first refusal left its pixels and colour model
  // alone.
  r.tempFile = nullptr;
  EXPECT_EQ(_ImageComp_CompressByJPEG(r, data.data()), kCompTempFileFailed);
  EXPECT_EQ(data, raw);
}

}  // namespace
