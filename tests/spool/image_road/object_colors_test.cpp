// Colours of text and graphics objects through the job's colour stage, with the settings read from
// the sample model's devmode: gray text as ink, black output, and the object kinds they cover.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "sandbox_printer.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/spool/colorconv/color_conv.h"
#include "winnt4.0/spool/colorconv/color_job.h"
#include "winnt4.0/spool/colorconv/object_colors.h"

namespace kvt::test {
namespace {

constexpr size_t kModeItemAt = 316;      // item 270
constexpr size_t kBlackHandlingAt = 1506;  // item 454
constexpr size_t kGrayHandlingAt = 1507;   // item 455
constexpr WORD kSolidColorObject = 'A' | ('M' << 8);

class ObjectColorsTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    std::string error;
    ASSERT_TRUE(print::InstallSandboxPrinter({}, &printer_, &error)) << error;
    // Loading the module by name runs its start-up: the devmode access it reads the settings with.
    ASSERT_TRUE(InstallModule("kvtspool"));
    module_ = LoadLibraryW(u"kvtspool.dll");
    ASSERT_NE(module_, nullptr);
    context_ = std::make_unique<SplJobContext>();
    context_->printer = printer_.handle;
    context_->jobId = 1;
    context_->heap = HeapCreate(0, 0, 0);
    ASSERT_EQ(printer_.devmode.size(), sizeof context_->receivedDevmode);
    std::memcpy(context_->receivedDevmode, printer_.devmode.data(), sizeof context_->receivedDevmode);
    std::memcpy(context_->printerData, printer_.printerData.data(), sizeof context_->printerData);
  }
  void TearDown() override {
    SplImage_DisposeJob(context_.get());
    HeapDestroy(context_->heap);
    print::CloseSandboxPrinter(&printer_);
    if (module_ != nullptr) FreeLibrary(module_);
    SandboxTest::TearDown();
  }

  // An AM object of the given kind and colour after the colour stage; its space and colour bytes.
  bool Convert(BYTE kind, std::array<BYTE, 3> colour, std::array<BYTE, 4>* result) {
    KvtObject* object = KVTAllocObj(context_.get(), 7, kSolidColorObject, nullptr);
    if (object == nullptr) return false;
    const BYTE payload[7] = {kind, 2, 4, colour[0], colour[1], colour[2], 0};
    std::memcpy(object->Payload(), payload, sizeof payload);
    SplColorJob* job = SplColorJob_Find(context_.get());
    const bool ok = job != nullptr && ColorConv_ObjectColors(context_.get(), job, object);
    std::memcpy(result->data(), object->Payload() + 2, 4);
    KVTFreeObj(context_.get(), object);
    return ok;
  }

  print::SandboxPrinter printer_;
  HMODULE module_ = nullptr;
  std::unique_ptr<SplJobContext> context_;
};

TEST_F(ObjectColorsTest, GrayAndBlackHandlingByObjectKind) {
  struct Case {
    const char* name;
    BYTE mode;   // item 270: 1 monochrome (black handling counts only there)
    BYTE gray;   // item 455
    BYTE black;  // item 454
    BYTE kind;   // 0 text, 1 graphics
    std::array<BYTE, 3> colour;
    std::array<BYTE, 4> expected;  // space and colour bytes
  };
  const Case cases[] = {
      {"gray text becomes ink", 2, 1, 0, 0, {80, 80, 80}, {3, 175, 0, 0}},
      {"gray handling for text leaves graphics", 2, 1, 0, 1, {80, 80, 80}, {4, 80, 80, 80}},
      {"coloured text is not gray", 2, 3, 0, 0, {10, 200, 30}, {4, 10, 200, 30}},
      {"monochrome: no gray handling", 1, 3, 0, 0, {80, 80, 80}, {4, 80, 80, 80}},
      {"black for both kinds", 1, 0, 3, 1, {10, 200, 30}, {4, 0, 0, 0}},
      {"black for graphics leaves text", 1, 0, 2, 0, {10, 200, 30}, {4, 10, 200, 30}},
      {"black keeps white", 1, 0, 3, 0, {255, 255, 255}, {4, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    context_->receivedDevmode[kModeItemAt] = c.mode;
    context_->receivedDevmode[kGrayHandlingAt] = c.gray;
    context_->receivedDevmode[kBlackHandlingAt] = c.black;
    ColorConv_SettingsChanged(context_.get());  // as a devmode arriving in the stream announces itself
    ASSERT_TRUE(SplImage_StartJob(context_.get()));
    std::array<BYTE, 4> result{};
    ASSERT_TRUE(Convert(c.kind, c.colour, &result));
    EXPECT_EQ(result, c.expected);
  }
}

TEST_F(ObjectColorsTest, SolidColourOfAnUnknownKindFails) {
  ASSERT_TRUE(SplImage_StartJob(context_.get()));
  std::array<BYTE, 4> result{};
  EXPECT_FALSE(Convert(2, {80, 80, 80}, &result));
}

}  // namespace
}  // namespace kvt::test
