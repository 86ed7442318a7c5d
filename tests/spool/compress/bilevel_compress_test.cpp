// The outside compression library through its client: loading rules, and MMR and delta-row images
// checked by independent decoders.
#include <gtest/gtest.h>

#include "platform/win/test_hooks.h"
#include "device_image_codecs.h"
#include "support/sandbox_fixture.h"
#include "test_images.h"
#include "winnt4.0/spool/compress/compress_library.h"
#include "winnt4.0/spool/compress/image_comp.h"
#include "winnt4.0/spool/compress/image_comp_job.h"

namespace {

// Loads the outside compression library from the sandbox and drives it at three levels: the client
// functions, the image compressor that borrows the library through the request, and a job that
// loads it according to its language version. Coded images are decoded by separate MMR and
// delta-row decoders and compared with the raw pixels. The fixture owns the library handle;
// requests only point to it, so it has to outlive them.
class BiLevelCompressTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    ASSERT_TRUE(kvt::test::InstallModule("qvcmp"));
    library_ = Compress_LoadCompress32(u"qvcmp.dll");
    ASSERT_NE(library_, nullptr);
  }
  void TearDown() override {
    // TearDown also runs when an assertion in SetUp failed, and then there may be no library to
    // free.
    if (library_ != nullptr) {
      EXPECT_EQ(Compress_FreeCompress32(library_), 0);
    }
    SandboxTest::TearDown();
  }
  CompressLibrary* library_ = nullptr;
};

TEST_F(BiLevelCompressTest, LibraryLoadsOnlyByBareNameFromTheDriverDirectory) {
  // SetUp has already installed this module, so the refusal is due to the path in the name and not
  // to a missing file.
  EXPECT_EQ(Compress_LoadCompress32(u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\qvcmp.dll"), nullptr);
  EXPECT_EQ(Compress_LoadCompress32(u"..\\qvcmp.dll"), nullptr);
  EXPECT_EQ(Compress_LoadCompress32(u"missing.dll"), nullptr);
  EXPECT_EQ(Compress_LoadCompress32(u""), nullptr);
  // A library without the six functions is not used.
  ASSERT_TRUE(kvt::test::InstallModule("qvzpk"));
  EXPECT_EQ(Compress_LoadCompress32(u"qvzpk.dll"), nullptr);
  LONG size = 0;
  // Each client function answers 1 for a null library, so a caller whose load failed gets an error
  // code and not a crash.
  EXPECT_EQ(Compress_InitBitmap32(nullptr, 1, 8, 1, 1), 1);
  EXPECT_EQ(Compress_CompressBitmap32(nullptr, nullptr, 1, &size), 1);
  EXPECT_EQ(Compress_GetBitmap32(nullptr, nullptr), 1);
  EXPECT_EQ(Compress_FinishBitmap32(nullptr), 1);
  EXPECT_EQ(Compress_FreeCompress32(nullptr), 1);
}

struct BiLevelCase {
  int width;
  int height;
  BYTE requested;
  BYTE colorModel;
};

// Widths cover a partial last byte, runs longer than the longest make-up code, and a single column.
class BiLevelImages : public BiLevelCompressTest, public ::testing::WithParamInterface<BiLevelCase> {};

// Codes a generated page in a copy of the buffer and decodes exactly byteCount bytes of it. The
// method in the request is checked as well, because the compressor may change it: an ALLA request
// for a one-bit image has to come back as MMR.
TEST_P(BiLevelImages, CodedImageDecodesToTheSamePixels) {
  const BiLevelCase c = GetParam();
  std::vector<uint8_t> raw = BiLevelPage(c.width, c.height, 7);
  std::vector<uint8_t> data = raw;
  ImageCompRequest r = RequestFor(c.width, c.height, 1, c.colorModel, c.requested);
  r.compressLibrary = library_;
  ASSERT_EQ(ImageComp_CompressImageData(r, data.data()), kCompDone);
  ASSERT_LE(r.byteCount, raw.size());
  const std::vector<uint8_t> coded(data.begin(), data.begin() + r.byteCount);
  std::optional<std::vector<uint8_t>> decoded;
  if (c.requested == kCompMethodDeltaRow) {
    EXPECT_EQ(r.method, kCompMethodDeltaRow);
    // Rows are padded to whole bytes: a width of 203 gives (203 + 7) / 8 = 26 bytes, with three
    // pixels in the last one.
    decoded = kvt::dump::DecodeDeltaRows(coded, c.height, (c.width + 7) / 8, nullptr);
  } else {
    EXPECT_EQ(r.method, kCompMethodMmr);
    decoded = kvt::dump::DecodeMmr(coded, c.width, c.height, root() + "/g4.tif", nullptr);
  }
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, raw);
}

// The widths 640, 4000 and 6000 fill whole bytes, while 203 and 1 leave padding bits. The single
// column has 9000 rows of one byte each, so nearly all of its data is padding.
INSTANTIATE_TEST_SUITE_P(Sizes, BiLevelImages,
                         ::testing::Values(BiLevelCase{203, 97, kCompMethodMmr, kColorModelIndexed},
                                           BiLevelCase{6000, 3, kCompMethodMmr, kColorModelGrayPalette},
                                           BiLevelCase{1, 9000, kCompMethodMmr, kColorModelIndexed},
                                           // A fallback from ALLA goes to MMR.
                                           BiLevelCase{640, 40, kCompMethodAlla, kColorModelIndexed},
                                           BiLevelCase{203, 97, kCompMethodDeltaRow, kColorModelIndexed},
                                           BiLevelCase{4000, 5, kCompMethodDeltaRow, kColorModelGrayPalette}));

TEST_F(BiLevelCompressTest, UniformPagesAndLongDeltaOffsetsRoundTrip) {
  const int width = 8000, height = 12, rowBytes = (width + 7) / 8;
  for (uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
    std::vector<uint8_t> raw(static_cast<size_t>(rowBytes) * height, fill);
    // Changes after gaps of 30, 31, 286 and 541 bytes test the offset bytes of delta rows (31 + 255k).
    for (int y = 1; y < height; ++y) {
      // The bytes between the changed positions give the gaps: 0 to 29 is 30, 31 to 61 is 31, 63
      // to 348 is 286, which is 31 + 255, and 350 to 890 is 541, which is 31 + 510. Using the row
      // number as the mask makes each row differ from the one before it, so a delta row always has
      // something to code.
      for (int at : {30, 62, 349, 891}) raw[static_cast<size_t>(y) * rowBytes + at] ^= static_cast<uint8_t>(y);
    }
    // Both methods start from the same raw page, which is why each works on its own copy.
    for (BYTE method : {kCompMethodMmr, kCompMethodDeltaRow}) {
      std::vector<uint8_t> data = raw;
      ImageCompRequest r = RequestFor(width, height, 1, kColorModelIndexed, method);
      r.compressLibrary = library_;
      ASSERT_EQ(ImageComp_CompressImageData(r, data.data()), kCompDone);
      const std::vector<uint8_t> coded(data.begin(), data.begin() + r.byteCount);
      const auto decoded = method == kCompMethodMmr ? kvt::dump::DecodeMmr(coded, width, height, root() + "/u.tif", nullptr)
                                                    : kvt::dump::DecodeDeltaRows(coded, height, rowBytes, nullptr);
      ASSERT_TRUE(decoded.has_value()) << int(method);
      EXPECT_EQ(*decoded, raw) << int(method);
    }
  }
}

TEST_F(BiLevelCompressTest, NoiseThatDoesNotShrinkStaysRaw) {
  const int width = 256, height = 64;
  std::vector<uint8_t> raw(static_cast<size_t>(width / 8) * height);
  std::mt19937 random(3);
  for (auto& b : raw) b = static_cast<uint8_t>(random());
  std::vector<uint8_t> data = raw;
  ImageCompRequest r = RequestFor(width, height, 1, kColorModelIndexed, kCompMethodMmr);
  r.compressLibrary = library_;
  // 32 bytes in 64 rows give 2048 bytes of noise. The coder's failure to shrink them is not an
  // error for the caller: the method becomes kCompMethodNone, and size and pixels are unchanged.
  EXPECT_EQ(ImageComp_CompressImageData(r, data.data()), kCompLeftRaw);
  EXPECT_EQ(r.method, kCompMethodNone);
  EXPECT_EQ(r.byteCount, raw.size());
  EXPECT_EQ(data, raw);
}

TEST_F(BiLevelCompressTest, JobLoadsTheLibraryFromItsLanguageVersion) {
  ImageCompJob job;
  // One version below the first that compresses fonts, nothing is loaded, and freeing then returns
  // 1 because there is no library.
  ImageComp_LoadCompressLibrary(job, kPdlVersionCompressFonts - 1, u"qvcmp.dll");
  EXPECT_EQ(job.compressLibrary, nullptr);
  EXPECT_EQ(ImageComp_FreeCompressLibrary(job), 1);
  // Loaded for font bitmaps, but images are left to a later version.
  ASSERT_TRUE(ImageComp_StartJob(job, nullptr, u"Software\\KvtTest\\TempFiles"));
  // Both versions load the library, so the handle alone does not decide about images; the job has
  // to remember the version too.
  for (DWORD version : {kPdlVersionCompressFonts, kPdlVersionCompressImages}) {
    ImageComp_LoadCompressLibrary(job, version, u"qvcmp.dll");
    ASSERT_NE(job.compressLibrary, nullptr);
    std::vector<uint8_t> page = BiLevelPage(400, 40, 2);
    BYTE* data = page.data();
    ImageCompRequest r = RequestFor(400, 40, 1, kColorModelIndexed, kCompMethodMmr);
    ImagePlacement<SHORT> placement{};
    // With the font version the page is left raw although the library is present; from the image
    // version on it is coded.
    const DWORD expected = version >= kPdlVersionCompressImages ? kCompDone : kCompLeftRaw;
    EXPECT_EQ(ImageComp_DrawImage(job, 0, r, &data, placement), expected) << std::hex << version;
    // Freeing clears the job's pointer, so the next round starts without a library and has to load
    // its own.
    EXPECT_EQ(ImageComp_FreeCompressLibrary(job), 0);
    EXPECT_EQ(job.compressLibrary, nullptr);
  }
  ImageComp_EndJob(job);
}

TEST(BiLevelWithoutLibrary, ImageStaysRaw) {
  std::vector<uint8_t> raw = BiLevelPage(400, 40, 1);
  std::vector<uint8_t> data = raw;
  ImageCompRequest r = RequestFor(400, 40, 1, kColorModelIndexed, kCompMethodAlla);
  // Called directly, the coder refuses a request without a library. The same request then goes
  // through the compressor, which turns that refusal into a raw image, so a missing library costs
  // size but not the picture.
  EXPECT_EQ(_ImageComp_CompressByDeltaRowMMR(r, data.data(), kCompMethodMmr), kCompBadArguments);
  EXPECT_EQ(ImageComp_CompressImageData(r, data.data()), kCompLeftRaw);
  EXPECT_EQ(r.method, kCompMethodNone);
  EXPECT_EQ(data, raw);
}

}  // namespace
