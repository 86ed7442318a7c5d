// The image-link run through the job's colour stage: between FF FA and FF F9 every object is held
// back and leaves in arrival order when the run ends, the images converted by the colour library
// (the ovrcolor stand-in installed under the model's library name).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/win/module.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "sandbox_printer.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/spool/colorconv/color_conv.h"
#include "winnt4.0/spool/emit/out_image.h"

namespace kvt::test {
namespace {

constexpr size_t kColorModeAt = 316;    // item 270: 2 colour
constexpr size_t kLibraryModeAt = 375;  // item 291: colour-library mode
constexpr size_t kIcmModeAt = 377;      // item 0x125: the library mode counts under modes 2 and 4
constexpr WORD kSolidColor = 'A' | ('M' << 8);
constexpr WORD kDrawImage = 'C' | ('Q' << 8);

// What reached the cache's emitters, in order: the code and, for images, the first pixel byte.
std::vector<std::pair<WORD, BYTE>> g_emitted;

BOOL Record(SplJobContext* /*context*/, const KvtObject* object) {
  const BYTE* p = object->Payload();
  g_emitted.emplace_back(object->code, object->code == kDrawImage ? p[KvtU32(p + 48)] : 0);
  return TRUE;
}

class ImageLinkRoadTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    g_emitted.clear();
    std::string error;
    ASSERT_TRUE(print::InstallSandboxPrinter({}, &printer_, &error)) << error;
    ASSERT_TRUE(InstallModule("kvtspool"));
    ASSERT_TRUE(InstallFile(KVT_BIN_DIR "/libovrcolor.so", kvt::DriverDirectory() + u"\\libkvtovr.so"));
    module_ = LoadLibraryW(u"kvtspool.dll");
    ASSERT_NE(module_, nullptr);
    context_ = std::make_unique<SplJobContext>();
    context_->printer = printer_.handle;
    context_->jobId = 7;
    context_->heap = HeapCreate(0, 0, 0);
    std::memcpy(context_->receivedDevmode, printer_.devmode.data(), sizeof context_->receivedDevmode);
    std::memcpy(context_->printerData, printer_.printerData.data(), sizeof context_->printerData);
    context_->receivedDevmode[kColorModeAt] = 2;
    context_->receivedDevmode[kIcmModeAt] = 2;
    context_->receivedDevmode[kLibraryModeAt] = 1;
  }
  void TearDown() override {
    SplImage_DisposeJob(context_.get());
    HeapDestroy(context_->heap);
    print::CloseSandboxPrinter(&printer_);
    if (module_ != nullptr) FreeLibrary(module_);
    SandboxTest::TearDown();
  }

  // A 4 x 2 RGB image whose pixels all have the value `level`, small enough to stay raw.
  KvtObject* Image(BYTE level) {
    constexpr DWORD kPixels = 24;
    KvtObject* object = KVTAllocObj(context_.get(), 58 + kPixels, kDrawImage, Record);
    BYTE* p = object->Payload();
    std::memset(p, 0, 58);
    p[16] = 4;
    p[18] = 2;
    p[20] = 1;
    p[26] = 2;
    p[27] = 4;
    p[37] = 1;
    p[38] = 8;
    p[39] = 1;
    p[40] = kPixels;
    p[48] = 58;
    std::memset(p + 58, level, kPixels);
    return object;
  }
  KvtObject* Colour(BYTE red) {
    KvtObject* object = KVTAllocObj(context_.get(), 7, kSolidColor, Record);
    const BYTE payload[7] = {0, 2, 4, 10, 20, red, 0};
    std::memcpy(object->Payload(), payload, sizeof payload);
    return object;
  }

  print::SandboxPrinter printer_;
  HMODULE module_ = nullptr;
  std::unique_ptr<SplJobContext> context_;
};

TEST_F(ImageLinkRoadTest, HeldObjectsLeaveInOrderWhenTheRunEnds) {
  ASSERT_TRUE(SplImage_StartJob(context_.get()));
  ASSERT_TRUE(ColorConv_ImageLink(context_.get(), TRUE));
  ASSERT_TRUE(ColorConv(context_.get(), Image(100)));
  ASSERT_TRUE(ColorConv(context_.get(), Colour(30)));
  ASSERT_TRUE(ColorConv(context_.get(), Image(150)));
  EXPECT_TRUE(g_emitted.empty());
  ASSERT_TRUE(ColorConv_ImageLink(context_.get(), FALSE));
  ASSERT_EQ(g_emitted.size(), 3u);
  EXPECT_EQ(g_emitted[0].first, kDrawImage);
  EXPECT_EQ(g_emitted[1].first, kSolidColor);
  EXPECT_EQ(g_emitted[2].first, kDrawImage);
  // The library learnt the levels 100 to 150 of the run and stretched them apart.
  EXPECT_LT(g_emitted[0].second, 100);
  EXPECT_GT(g_emitted[2].second, 150);
  // After the run, objects go straight through.
  ASSERT_TRUE(ColorConv(context_.get(), Colour(40)));
  EXPECT_EQ(g_emitted.size(), 4u);
}

TEST_F(ImageLinkRoadTest, ObjectsStillHeldWhenTheJobEndsAreFreed) {
  ASSERT_TRUE(SplImage_StartJob(context_.get()));
  ASSERT_TRUE(ColorConv_ImageLink(context_.get(), TRUE));
  ASSERT_TRUE(ColorConv(context_.get(), Image(100)));
  ASSERT_TRUE(ColorConv(context_.get(), Colour(30)));
  SplImage_DisposeJob(context_.get());
  EXPECT_TRUE(g_emitted.empty());
}

}  // namespace
}  // namespace kvt::test
