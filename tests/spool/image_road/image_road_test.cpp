// Images spooled through kvtspool on the sample colour model: each reaches the device output
// compressed by the method its request and the job's settings choose, and decodes back to the
// pixels that were sent (lossless methods exactly, JPEG closely).
#include <gtest/gtest.h>

#include <cstdlib>

#include "device_image_decode.h"
#include "platform/spool/spl_host.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/test_hooks.h"
#include "sandbox_printer.h"
#include "spool/job/kvt_stream_builder.h"
#include "spool/job/spl_model_printer.h"
#include "test_images.h"

namespace kvt::test {
namespace {

using dump::DeviceImage;

// The image object of the device output placed at x, y.
std::optional<DeviceImage> FindDeviceImage(const std::vector<uint8_t>& output, int16_t x, int16_t y,
                                           bool floatForm = false) {
  // Tries each byte position, since the two code bytes can also turn up inside other data. A
  // candidate that does not parse or has another placement is passed over, and the first one at x,
  // y is returned.
  for (size_t at = 0; at + 1 < output.size(); ++at) {
    if (output[at] != 'C' || output[at + 1] != (floatForm ? 'q' : 'Q')) continue;
    auto image = dump::ReadDeviceImage(output.data(), output.size(), at);
    if (image && image->placement[0] == x && image->placement[1] == y) return image;
  }
  return std::nullopt;
}

// A decoding failure is recorded here with the decoder's own message, but the test runs on with an
// empty result, so callers must check it before they dereference it.
dump::Pixels DecodeDeviceImage(const DeviceImage& image, const std::string& scratch) {
  std::string error;
  auto pixels = dump::DecodeDeviceImage(image, scratch, &error);
  EXPECT_TRUE(pixels.has_value()) << error;
  return pixels;
}

constexpr size_t kColorModeAt = 316;         // devmode item 270: 1 monochrome
constexpr size_t kLanguageVersionAt = 1124;  // printer-data item 0x200D
// Under this version the bi-level image is expected as MMR; under 0x1010801, which differs in one
// byte only, the same image is expected raw.
constexpr uint32_t kLanguageWithImageLibrary = 0x1010901;
constexpr uint8_t kAlla = 8, kJpeg = 4, kMmr = 7, kRaw = 1;
constexpr uint8_t kRopSourceCopy = 0xCC;

// What one image asks of the driver. The position doubles as the key by which a test finds the
// image again, so two images in one job need different positions. A palette that is not empty
// makes the payload indexed, and its model and bits must then be set to match.
struct ImageSpec {
  int16_t x = 0x0123;
  int16_t y = 0x0234;
  int width = 0;
  int height = 0;
  uint8_t model = 4;  // 4 RGB, 11 indexed
  uint8_t bits = 8;   // the bits field: 8 for RGB (per component), 1 for bi-level
  uint8_t requested = kAlla;
  bool floatForm = false;  // Cq
  bool rotate = false;
  std::vector<uint8_t> palette;
  std::vector<uint8_t> data;
};

// The CQ payload: placement, sizes, no mask, the palette and the image data.
std::vector<uint8_t> DrawImagePayload(const ImageSpec& s) {
  std::vector<uint8_t> p;
  for (int16_t v : {s.x, s.y, int16_t{1}, int16_t{0}, int16_t{0}, int16_t{1}, int16_t{0}, int16_t{0}}) {
    if (s.floatForm)
      PutF32(p, v);
    else
      PutU16(p, static_cast<uint16_t>(v));
  }
  PutU16(p, static_cast<uint16_t>(s.width));
  PutU16(p, static_cast<uint16_t>(s.height));
  p.push_back(1);
  p.push_back(0);
  PutU32(p, 0);
  const bool indexed = !s.palette.empty();
  p.push_back(2);
  p.push_back(s.model);
  p.push_back(indexed ? 8 : 0);
  PutU16(p, static_cast<uint16_t>(s.palette.size() / 3));
  PutU16(p, static_cast<uint16_t>(s.palette.size()));
  // The fixed part is 42 bytes after the placement, which takes 8 x 2 = 16 bytes or, as floats, 8
  // x 4 = 32: hence 58 and 74. With the 6-byte bi-level palette in the integer form, the palette
  // starts at 58 and the pixels at 64. A field added above must change both numbers.
  const uint32_t fixed = s.floatForm ? 74 : 58;  // the palette, then the pixels, follow the fixed part
  PutU32(p, indexed ? fixed : 0);
  p.push_back(1);
  p.push_back(s.bits);
  // The pixels always go in raw; the method wanted for the output is the separate request further
  // down.
  p.push_back(kRaw);
  PutU32(p, static_cast<uint32_t>(s.data.size()));
  PutU32(p, 0);
  PutU32(p, fixed + static_cast<uint32_t>(s.palette.size()));
  PutU16(p, s.requested);
  PutU32(p, s.rotate ? 1 : 0);
  p.insert(p.end(), s.palette.begin(), s.palette.end());
  p.insert(p.end(), s.data.begin(), s.data.end());
  return p;
}

// Holds the job's settings as copies of the sample printer's devmode and printer data. A test
// changes the copies first and then calls Spool, which sends them at the head of the job, so a
// change made after that call has no effect on its output.
class ImageRoadTest : public SplModelPrinterTest {
 protected:
  void SetUp() override {
    SplModelPrinterTest::SetUp();
    // A fatal assertion in the base class returns only from the base SetUp, so the failure has to
    // be asked for here before the printer's data is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(InstallModule("qvcmp"));
    devmode_ = printer_.devmode;
    printerData_ = printer_.printerData;
    SetLanguageVersion(kLanguageWithImageLibrary);
  }

  void SetLanguageVersion(uint32_t version) {
    // Stored low byte first: 0x1010901 becomes 01 09 01 01.
    for (int i = 0; i < 4; ++i) printerData_[kLanguageVersionAt + i] = static_cast<uint8_t>(version >> (8 * i));
  }

  // A job of one page drawing the images under the raster operation `rop`; the device output.
  std::vector<uint8_t> Spool(const std::vector<ImageSpec>& images, uint8_t rop = kRopSourceCopy) {
    KvtStream stream;
    stream.OpenJob().Command(0xFF, 0xFC, devmode_).Command(0xFF, 0xDB, printerData_).Command(0xFF, 0xDC);
    stream.Command(0xFF, 0xED, StartPagePayload(210.0f, 297.0f));
    // The raster operation is sent ahead of the images, so one value holds for all images of the
    // job.
    stream.Command('A', 'L', {2, rop, 0, 0, 0});
    for (const ImageSpec& image : images) stream.Command('C', image.floatForm ? 'q' : 'Q', DrawImagePayload(image));
    stream.Command(0xFF, 0xEB).Command(0xFF, 0xEA).CloseJob();
    spool::SplHost host;
    // EXPECT is used because the fatal ASSERT macros need a function that returns void; on a
    // failure the output is still returned.
    EXPECT_TRUE(host.Loaded());
    const auto outcome = host.Print(printer_.name, stream.bytes(), 4096);
    EXPECT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.allWritesOk);
    return outcome.output;
  }

  std::string Scratch() const { return root() + "/g4.tif"; }

  std::vector<uint8_t> devmode_;
  std::vector<uint8_t> printerData_;
};

ImageSpec Rgb(int width, int height, uint8_t requested) {
  ImageSpec s;
  s.width = width;
  s.height = height;
  s.requested = requested;
  s.data = SmoothPixels(width, height, 3);
  return s;
}

// One bit per pixel with palette entry 0 white and entry 1 black, so a set bit means black. The
// MMR decoder must give its rows in that same sense for the result to equal the sent bytes.
ImageSpec BiLevel(int width, int height, uint8_t requested) {
  ImageSpec s;
  s.width = width;
  s.height = height;
  s.model = 11;
  s.bits = 1;
  s.requested = requested;
  s.palette = {0xFF, 0xFF, 0xFF, 0, 0, 0};
  s.data = BiLevelPage(width, height, 7);
  return s;
}

// The sizes matter here: 64 x 40 RGB is 7680 bytes and the 256 x 64 bi-level image 2048, both
// above the 1024-byte limit, while 17 x 20 RGB is 1020 and stays raw. The requested method is not
// always the one expected, so each case names its own.
TEST_F(ImageRoadTest, LosslessMethodsDecodeToTheSentPixels) {
  struct Case {
    const char* name;
    ImageSpec image;
    uint8_t rop;
    uint8_t method;
  };
  ImageSpec floatForm = Rgb(64, 40, kAlla);
  floatForm.floatForm = true;
  const Case cases[] = {
      {"ALLA as asked", Rgb(64, 40, kAlla), kRopSourceCopy, kAlla},
      {"float form", floatForm, kRopSourceCopy, kAlla},
      {"JPEG asked under another operation: ALLA", Rgb(64, 40, kJpeg), 0x88, kAlla},
      {"bi-level image: MMR", BiLevel(256, 64, kAlla), kRopSourceCopy, kMmr},
      {"below 1024 bytes: raw", Rgb(17, 20, kAlla), kRopSourceCopy, kRaw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto image = FindDeviceImage(Spool({c.image}, c.rop), c.image.x, c.image.y, c.image.floatForm);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->method, c.method);
    EXPECT_EQ(image->width, c.image.width);
    const auto pixels = DecodeDeviceImage(*image, Scratch());
    ASSERT_TRUE(pixels.has_value());
    EXPECT_EQ(*pixels, c.image.data);
  }
}

// A quarter turn clockwise of packed 3-byte pixels: source (column i, row j) to row i, column h-1-j.
std::vector<uint8_t> Turned(const ImageSpec& s) {
  std::vector<uint8_t> out(s.data.size());
  // The result's rows are s.height pixels long. For 100 x 65, source pixel (0, 0) lands in row 0,
  // column 64, and source pixel (99, 64) in row 99, column 0.
  for (int j = 0; j < s.height; ++j)
    for (int i = 0; i < s.width; ++i)
      for (int c = 0; c < 3; ++c)
        out[3 * (static_cast<size_t>(i) * s.height + (s.height - 1 - j)) + c] =
            s.data[3 * (static_cast<size_t>(j) * s.width + i) + c];
  return out;
}

// Both images ask for a turn and differ by one row, 65 against 64, which pins the limit. The
// turned one is looked up at y = 564 + 65 = 629 and has its sides exchanged; the other must keep
// its place, size and pixels.
TEST_F(ImageRoadTest, LargeImagesAreTurnedWhenAskedThenCompressed) {
  ImageSpec turned = Rgb(100, 65, kAlla);
  turned.rotate = true;
  ImageSpec small = Rgb(100, 64, kAlla);  // 64 rows: too small to turn
  small.rotate = true;
  small.x = 0x0345;
  const auto output = Spool({turned, small});
  // The turn moves the image down by its former height over the matrix's d (1 here).
  const auto image = FindDeviceImage(output, turned.x, static_cast<int16_t>(turned.y + 65));
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 65);
  EXPECT_EQ(image->height, 100);
  EXPECT_EQ(image->method, kAlla);
  const auto pixels = DecodeDeviceImage(*image, Scratch());
  ASSERT_TRUE(pixels.has_value());
  EXPECT_EQ(*pixels, Turned(turned));
  const auto kept = FindDeviceImage(output, small.x, small.y);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->width, 100);
  // An empty result compares unequal to the data, so no separate check is needed.
  EXPECT_EQ(DecodeDeviceImage(*kept, Scratch()), small.data);
}

TEST_F(ImageRoadTest, JpegUnderSourceCopyComesCloseToTheSentPixels) {
  ImageSpec sent = Rgb(64, 48, kJpeg);
  // Gentle gradients without edges, which JPEG keeps within a few levels.
  for (int y = 0; y < sent.height; ++y)
    for (int x = 0; x < sent.width; ++x) {
      uint8_t* px = &sent.data[3 * (static_cast<size_t>(y) * sent.width + x)];
      // No component wraps at 64 x 48: the largest values are 126, 188 and 170.
      px[0] = static_cast<uint8_t>(2 * x);
      px[1] = static_cast<uint8_t>(4 * y);
      px[2] = static_cast<uint8_t>(60 + x + y);
    }
  const auto image = FindDeviceImage(Spool({sent}), sent.x, sent.y);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->method, kJpeg);
  // The image was sent as model 4 but leaves as 5 once it is JPEG, though its components still
  // compare in the order sent.
  EXPECT_EQ(image->space, 5);
  const auto pixels = DecodeDeviceImage(*image, Scratch());
  ASSERT_TRUE(pixels.has_value());
  // The sizes must agree before the loop below indexes both buffers.
  ASSERT_EQ(pixels->size(), sent.data.size());
  for (size_t i = 0; i < sent.data.size(); ++i) ASSERT_NEAR((*pixels)[i], sent.data[i], 12) << i;
}

// This bi-level image comes out as MMR in the lossless test; here only the language version is
// lowered. As raw data needs no decoding, the bytes are compared directly.
TEST_F(ImageRoadTest, WithoutTheImageLanguageVersionBiLevelImagesStayRaw) {
  SetLanguageVersion(0x1010801);  // the library serves fonts only
  const ImageSpec sent = BiLevel(256, 64, kAlla);
  const auto image = FindDeviceImage(Spool({sent}), sent.x, sent.y);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->method, kRaw);
  EXPECT_EQ(image->data, sent.data);
}

TEST_F(ImageRoadTest, MonochromeJobSendsRgbImagesAsInkGray) {
  devmode_[kColorModeAt] = 1;
  ImageSpec sent = Rgb(40, 30, kAlla);
  for (size_t i = 0; i < 3 * 40; ++i) sent.data[i] = 0xFF;  // a white first row
  const auto image = FindDeviceImage(Spool({sent}), sent.x, sent.y);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->space, 3);
  const auto pixels = DecodeDeviceImage(*image, Scratch());
  ASSERT_TRUE(pixels.has_value());
  ASSERT_EQ(pixels->size(), size_t{40} * 30);
  for (size_t i = 0; i < pixels->size(); ++i) {
    const unsigned b = sent.data[3 * i], g = sent.data[3 * i + 1], r = sent.data[3 * i + 2];
    // The weights add up to 256, so white gives 255 and then 0 ink. The division rounds down
    // before the subtraction: a pixel of b = 255 alone gives 7140 / 256 = 27 and thus 228.
    ASSERT_EQ((*pixels)[i], 255 - (28 * b + 151 * g + 77 * r) / 256) << i;
  }
  EXPECT_EQ((*pixels)[0], 0);  // white takes no ink
}

}  // namespace
}  // namespace kvt::test

namespace kvt::test {
namespace {

// The hand-made object is 38 bytes long. The cuts fall inside the two-byte code, inside the
// placement and one byte before the end of the data, and each must give no image. The whole object
// is then reused with other method numbers to make the decoder refuse it.
TEST(DeviceImageDecode, CutObjectsAndUnknownMethodsAreRefused) {
  // CQ, placement, 2 x 1, no mask, RGB, bits 8, raw, 6 data bytes.
  std::vector<uint8_t> object{'C', 'Q'};
  object.resize(2 + 16, 0);
  object.insert(object.end(), {0, 2, 0, 1, 1, 2, 4, 1, 8, 1, 0, 0, 0, 6, 1, 2, 3, 4, 5, 6});
  const auto whole = dump::ReadDeviceImage(object.data(), object.size(), 0);
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(whole->data, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  for (size_t cut : {size_t{1}, size_t{10}, object.size() - 1})
    EXPECT_FALSE(dump::ReadDeviceImage(object.data(), cut, 0).has_value()) << cut;
  DeviceImage unknown = *whole;
  unknown.method = 9;
  std::string error;
  EXPECT_FALSE(dump::DecodeDeviceImage(unknown, "", &error).has_value());
  EXPECT_NE(error.find("method 9"), std::string::npos);
  DeviceImage badAlla = *whole;
  // The six bytes are plain pixels, not ALLA data, so naming that method must make decoding fail.
  badAlla.method = 8;
  EXPECT_FALSE(dump::DecodeDeviceImage(badAlla, "", &error).has_value());
}

}  // namespace
}  // namespace kvt::test
