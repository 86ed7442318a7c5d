// An application that knows the device sends a JPEG in three pieces and a PNG whole through the
// direct-image escape; the device gets the JPEG as it was coded and the PNG's pixels, and both come
// back to the source picture.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "coded_image.h"
#include "device_objects.h"
#include "device_road_fixture.h"

namespace kvt::print {
namespace {

// Sends coded pictures along the whole road from job script to device bytes and checks what
// arrives. The encoders make a JPEG or PNG of a small picture, WriteFile stores it for a job
// script to name, StreamOf and SpoolToDevice of the fixture turn the script into device output,
// and Images takes the image objects back out of it. The tests compare those bytes with the coded
// file or the source pixels. The last test needs no printer: it hands damaged palette PNGs
// straight to PngColorTable.
constexpr int kWidth = 24;
constexpr int kHeight = 16;

// Red across, green down, blue against red: every pixel tells where it stands.
std::vector<uint8_t> SourcePixels() {
  // At 24 x 16 all three channels stay within a byte: red ends at 230, green at 225 and blue falls
  // from 240 to 10. A picture wider than 25 pixels would make blue wrap.
  std::vector<uint8_t> rgb;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) rgb.insert(rgb.end(), {uint8_t(x * 10), uint8_t(y * 15), uint8_t(240 - x * 10)});
  return rgb;
}

std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& rgb) {
  jpeg_compress_struct c{};
  jpeg_error_mgr errors{};
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With out null and size 0 the library allocates the buffer itself and the caller owns it; the
  // free() below releases it.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = kWidth;
  c.image_height = kHeight;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  // The defaults would halve the colour resolution; full sampling keeps the colour of each pixel
  // near enough for the comparison. It must follow jpeg_set_defaults, which sets these factors.
  for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(rgb.data() + c.next_scanline * kWidth * 3);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<uint8_t> bytes(out, out + size);
  free(out);
  return bytes;
}

std::vector<uint8_t> DecodeJpeg(const uint8_t* data, size_t size) {
  jpeg_decompress_struct d{};
  jpeg_error_mgr errors{};
  d.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, data, size);
  jpeg_read_header(&d, TRUE);
  // This must stand between reading the header, which sets a default, and the start, which fixes
  // the output size used below.
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  std::vector<uint8_t> rgb(size_t{d.output_width} * d.output_height * 3);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = rgb.data() + d.output_scanline * d.output_width * 3;
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  return rgb;
}

// A PNG file of the picture's size: RGB pixels, or indexes into a colour map of RGB triples.
std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& pixels, const std::vector<uint8_t>& colormap = {}) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = colormap.empty() ? PNG_FORMAT_RGB : PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(colormap.size() / 3);
  const void* map = colormap.empty() ? nullptr : colormap.data();
  png_alloc_size_t size = 0;
  // With no buffer the call only reports the size needed; the second call writes. A row stride of
  // 0 means rows without gaps.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, map);
  std::vector<uint8_t> bytes(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, map));
  bytes.resize(size);
  return bytes;
}

// A PNG of 8-bit indexes into a colour table of twenty colours (more than 16, so the file keeps a
// byte a pixel).
constexpr int kPaletteEntries = 20;
std::array<uint8_t, 3> PaletteColour(int i) {
  return {static_cast<uint8_t>(i * 12), static_cast<uint8_t>(250 - i * 11), static_cast<uint8_t>((i * 77) % 256)};
}
// Runs of three pixels share an index and each row starts three entries further on, so the first
// five rows already use all twenty entries: row 4 runs from 12 to 19.
uint8_t PaletteIndex(int x, int y) { return static_cast<uint8_t>((x / 3 + y * 3) % kPaletteEntries); }

std::vector<uint8_t> EncodePalettePng() {
  std::vector<uint8_t> colormap;
  for (int i = 0; i < kPaletteEntries; ++i) {
    const auto rgb = PaletteColour(i);
    colormap.insert(colormap.end(), rgb.begin(), rgb.end());
  }
  std::vector<uint8_t> indexes;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) indexes.push_back(PaletteIndex(x, y));
  return EncodePng(indexes, colormap);
}

class CodedImageRoadTest : public DeviceRoadTest {
 protected:
  std::string WriteFile(const char* name, const std::vector<uint8_t>& bytes) {
    const std::string path = std::string(root()) + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  // The image bytes of every image object the device gets, with its compression method.
  struct DeviceImage {
    int method;
    std::vector<uint8_t> bytes;
  };
  static std::vector<DeviceImage> Images(const std::vector<uint8_t>& out) {
    std::vector<DeviceImage> images;
    const std::regex fields("method=(\\d+) image=(\\d+) bytes");
    // Skips the text in front of the first object. If EA is missing, at becomes npos and the loop
    // does not run.
    size_t at = std::string(out.begin(), out.end()).find("EA");
    while (at < out.size()) {
      dump::DeviceObject object;
      if (!dump::ReadDeviceObject(out.data(), out.size(), at, &object)) break;
      std::smatch m;
      if (object.name == "image" && std::regex_search(object.text, m, fields)) {
        const size_t length = std::stoul(m[2]);
        // The image data are the last bytes of the object: an object of 40 bytes at 100 with 12
        // image bytes yields 128 up to 140.
        images.push_back({std::stoi(m[1]), {out.begin() + at + object.size - length, out.begin() + at + object.size}});
      }
      at += object.size;
    }
    return images;
  }
};

TEST_F(CodedImageRoadTest, JpegInPiecesAndPngComeBackToTheSourcePicture) {
  const std::vector<uint8_t> source = SourcePixels();
  const std::vector<uint8_t> jpeg = EncodeJpeg(source);
  const std::string script = "document \"Coded\"\nset 0x010E 2\npage\n  coded_image 300 400 3 \"" +
                             WriteFile("picture.jpg", jpeg) + "\"\n  coded_image 300 1400 1 \"" +
                             WriteFile("picture.png", EncodePng(source)) + "\"\n";
  const DeviceOutput device = SpoolToDevice(printer_.name, u"Coded", StreamOf(script));
  ASSERT_TRUE(device.ok) << device.error;
  const auto images = Images(device.bytes);
  ASSERT_EQ(images.size(), 2u);

  EXPECT_EQ(images[0].method, 4);
  EXPECT_EQ(images[0].bytes, jpeg) << "the JPEG goes to the device as the application coded it";
  const std::vector<uint8_t> fromJpeg = DecodeJpeg(images[0].bytes.data(), images[0].bytes.size());
  ASSERT_EQ(fromJpeg.size(), source.size());
  // JPEG loses a little even at quality 100, so the decoded values may differ by up to 8.
  for (size_t i = 0; i < source.size(); ++i) EXPECT_NEAR(fromJpeg[i], source[i], 8) << "byte " << i;

  // The device has no PNG decoder: it gets the pixels, blue, green, red.
  EXPECT_EQ(images[1].method, 1);
  ASSERT_EQ(images[1].bytes.size(), source.size());
  // The first pixel is red 0, green 0, blue 240 in the source, so the device bytes begin 240, 0,
  // 0.
  for (size_t i = 0; i < source.size(); i += 3) {
    EXPECT_EQ(images[1].bytes[i], source[i + 2]);
    EXPECT_EQ(images[1].bytes[i + 1], source[i + 1]);
    EXPECT_EQ(images[1].bytes[i + 2], source[i]);
  }
}

TEST_F(CodedImageRoadTest, APalettePngPrintsInItsTableColours) {
  const std::vector<uint8_t> png = EncodePalettePng();
  // The 8-byte signature, chunk length, chunk type, width and height fill bytes 0 to 23, so the
  // bit depth stands at 24 and the colour type at 25.
  ASSERT_EQ(png[24], 8) << "a byte a pixel";
  ASSERT_EQ(png[25], 3) << "a palette PNG";
  std::vector<BYTE> table;
  ASSERT_TRUE(PngColorTable(std::string(png.begin(), png.end()), &table));
  ASSERT_EQ(table.size(), 4u * kPaletteEntries);
  // Each table entry is blue, green, red and a zero: entry 1, coloured 12, 239, 77, must read 77,
  // 239, 12, 0.
  for (int i = 0; i < kPaletteEntries; ++i) {
    const auto rgb = PaletteColour(i);
    EXPECT_EQ((std::vector<BYTE>(table.begin() + 4 * i, table.begin() + 4 * i + 4)),
              (std::vector<BYTE>{rgb[2], rgb[1], rgb[0], 0})) << "entry " << i;
  }
  const std::string script = "document \"Palette\"\nset 0x010E 2\npage\n  coded_image 300 400 2 \"" +
                             WriteFile("palette.png", png) + "\"\n";
  const DeviceOutput device = SpoolToDevice(printer_.name, u"Palette", StreamOf(script));
  ASSERT_TRUE(device.ok) << device.error;
  const auto images = Images(device.bytes);
  ASSERT_EQ(images.size(), 1u);
  ASSERT_EQ(images[0].bytes.size(), size_t{kWidth} * kHeight * 3);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto rgb = PaletteColour(PaletteIndex(x, y));
      // Rows follow each other without padding, top row first: x = 5, y = 2 starts at byte (2 * 24
      // + 5) * 3 = 159.
      const uint8_t* bgr = images[0].bytes.data() + (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 3;
      ASSERT_EQ((std::vector<uint8_t>{bgr[2], bgr[1], bgr[0]}), (std::vector<uint8_t>{rgb[0], rgb[1], rgb[2]}))
          << x << "," << y;
    }
  }
}

TEST(CodedImage, APalettePngWithoutAWholeColourTableIsRefused) {
  const std::vector<uint8_t> bytes = EncodePalettePng();
  const std::string png(bytes.begin(), bytes.end());
  const size_t plte = png.find("PLTE");
  ASSERT_NE(plte, std::string::npos);
  std::vector<BYTE> table;
  std::string damaged = png;
  // The chunk length stands in the four bytes before the name, high byte first. Its low byte falls
  // from 60, twenty entries of 3 bytes, to 4.
  damaged[plte - 1] = 4;  // a length no whole number of entries
  EXPECT_FALSE(PngColorTable(damaged, &table));
  damaged = png;
  damaged.replace(plte, 4, "pLTX");
  EXPECT_FALSE(PngColorTable(damaged, &table));
  // Keeps the name and 6 of the 60 colour bytes, so the length promises more than is there.
  EXPECT_FALSE(PngColorTable(png.substr(0, plte + 10), &table)) << "cut inside the chunk";
}

}  // namespace
}  // namespace kvt::print
