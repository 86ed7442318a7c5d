// The image-link run: held objects keep their order, the library's conversion reaches the images,
// the memory gate ends the run early; and the second stage's gray output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/spool/colorconv/color_param.h"
#include "winnt4.0/spool/colorconv/image_link_queue.h"
#include "winnt4.0/spool/colorconv/image_stage2.h"

namespace {

// A 24-bit image whose channels span 50..150, so that the library's stretch shows.
struct TestImage {
  explicit TestImage(LONG width = 32, LONG height = 32) : pixels(static_cast<size_t>(width) * height * 3) {
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<BYTE>(50 + (i * 7) % 101);
    request.imageFlag = 1;
    request.width = width;
    request.height = height;
    request.bitsPerPixel = 24;
    request.colorModel = kColorModelRgb;
    request.byteCount = static_cast<DWORD>(pixels.size());
    object.code = kObjectDrawImage;
    object.image = &request;
    object.data = pixels.data();
  }
  std::vector<BYTE> pixels;
  ImageCompRequest request;
  ColorObject object;
};

class ImageLinkTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    ASSERT_TRUE(kvt::test::InstallModule("ovrcolor"));
    ColorSettings s;
    s.libraryMode = 1;
    const ColorLibrarySource source{u"ovrcolor.dll", u"C:\\data\\ovr.dat"};
    ASSERT_EQ(ColorConv_CreateParam(&block_, s, nullptr, &source), kColorParamOk);
    ASSERT_NE(block_->library.handle, nullptr);
  }
  void TearDown() override {
    ColorConv_DisposeParam(&block_);
    SandboxTest::TearDown();
  }
  // A queue whose second stage records the order and runs the image stage.
  ImageLinkQueue MakeQueue(std::vector<std::string>& order, std::vector<ColorObject*> names, std::vector<std::string> labels) {
    return ImageLinkQueue(&block_->library, 1, [this, &order, names, labels](ColorObject& o) {
      for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == &o) order.push_back(labels[i]);
      }
      return ColorConv_DrawImageStage2(block_, accepted_, 0, o);
    });
  }
  ColorParamBlock* block_ = nullptr;
  bool accepted_ = false;
};

TEST_F(ImageLinkTest, HeldObjectsLeaveInOrderConvertedByTheLibrary) {
  TestImage first, second;
  ColorObject text, begin{kObjectImageLinkBegin}, end{kObjectImageLinkEnd};
  std::vector<std::string> order;
  ImageLinkQueue queue = MakeQueue(order, {&first.object, &text, &second.object}, {"image1", "text", "image2"});
  ASSERT_TRUE(queue.OvrSpool(begin));
  EXPECT_TRUE(queue.spooling());
  ASSERT_TRUE(queue.OvrSpool(first.object));
  ASSERT_TRUE(queue.OvrSpool(text));
  ASSERT_TRUE(queue.OvrSpool(second.object));
  EXPECT_TRUE(order.empty());
  accepted_ = queue.accepted();
  ASSERT_TRUE(queue.OvrSpool(end));
  EXPECT_EQ(order, (std::vector<std::string>{"image1", "text", "image2"}));
  EXPECT_FALSE(queue.spooling());
  // 50 and 150, the run's extremes, became 0 and 255.
  EXPECT_EQ(first.pixels[0], 0);
  EXPECT_EQ(*std::max_element(second.pixels.begin(), second.pixels.end()), 255);

  // Outside a run every object goes on at once.
  ColorObject later;
  ImageLinkQueue idle = MakeQueue(order, {&later}, {"later"});
  ASSERT_TRUE(idle.OvrSpool(later));
  EXPECT_EQ(order.back(), "later");
}

TEST_F(ImageLinkTest, WithoutPageFileTheRunEndsAndHeldObjectsGoFirst) {
  TestImage first, second;
  ColorObject text, begin{kObjectImageLinkBegin};
  std::vector<std::string> order;
  ImageLinkQueue queue = MakeQueue(order, {&first.object, &text, &second.object}, {"image1", "text", "image2"});
  ASSERT_TRUE(queue.OvrSpool(begin));
  ASSERT_TRUE(queue.OvrSpool(first.object));
  ASSERT_TRUE(queue.OvrSpool(text));
  MEMORYSTATUSEX low = {};
  low.dwLength = sizeof low;
  low.ullTotalPageFile = 1 << 20;
  low.ullAvailPageFile = 4096;  // less than four times the image
  low.ullTotalPhys = low.ullAvailPhys = 1 << 20;
  kvt::test::SetMemoryStatus(low);
  ASSERT_TRUE(queue.OvrSpool(second.object));
  EXPECT_FALSE(queue.spooling());
  EXPECT_EQ(order, (std::vector<std::string>{"image1", "text", "image2"}));
}

TEST_F(ImageLinkTest, MonochromeImagesBecomeGray) {
  TestImage image(2, 1);
  image.pixels = {255, 255, 255, 0, 0, 0};
  ASSERT_TRUE(ColorConv_DrawImageStage2(block_, false, kColorModeMonochrome, image.object));
  EXPECT_EQ(image.request.colorModel, kColorModelGray);
  EXPECT_EQ(image.request.byteCount, 2u);
  EXPECT_EQ(image.pixels[0], 0);    // white: no ink
  EXPECT_EQ(image.pixels[1], 255);  // black: full ink

  // A black-and-white palette under another raster operation becomes a gray palette in colour jobs.
  BYTE palette[6] = {0, 0, 0, 255, 255, 255};
  TestImage indexed(8, 8);
  indexed.request.colorModel = kColorModelIndexed;
  indexed.request.bitsPerPixel = 1;
  indexed.request.palette = palette;
  indexed.request.paletteBytes = 6;
  indexed.request.ropCode = 0x88;
  ASSERT_TRUE(ColorConv_DrawImageStage2(block_, false, 0, indexed.object));
  EXPECT_EQ(indexed.request.colorModel, kColorModelGrayPalette);
  EXPECT_EQ(indexed.request.paletteBytes, 2u);
  EXPECT_EQ(palette[0], 255);
  EXPECT_EQ(palette[1], 0);

  // Coded data is not touched.
  TestImage coded;
  coded.object.compression = kCompMethodJpeg;
  const std::vector<BYTE> before = coded.pixels;
  ASSERT_TRUE(ColorConv_DrawImageStage2(block_, true, kColorModeMonochrome, coded.object));
  EXPECT_EQ(coded.pixels, before);
}

}  // namespace
