// DrvDocumentProperties and DrvAdvancedDocumentProperties as applications call them: the size
// query, the merge of the application's devmode and the output sizes.
#include "core/devmode/kvtdevmode.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "ui_module_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace kvt::test {
namespace {

constexpr WORD kOrientation = 0x0007;
constexpr WORD kOutputByBlockSize = 0x053D;
constexpr short kPortrait = 1;
constexpr short kLandscape = 2;

class DocumentPropertiesTest : public UiModuleTest {
 protected:
  void SetUp() override {
    UiModuleTest::SetUp();
    Load();
    defaults_ = DefaultDevmode();
  }
  LONG Call(DEVMODEW* output, const std::vector<BYTE>* input, DWORD mode) {
    std::u16string name = kUiPrinter;
    auto* in = input != nullptr ? reinterpret_cast<DEVMODEW*>(const_cast<BYTE*>(input->data())) : nullptr;
    return ui_.documentProperties(nullptr, Printer(), name.data(), output, in, mode);
  }
  // Our devmode turned to landscape (the model's default is portrait).
  std::vector<BYTE> Landscape() {
    std::vector<BYTE> devmode = defaults_;
    SetDevmodeItem(devmode.data(), kOrientation, kLandscape);
    return devmode;
  }
  std::vector<BYTE> defaults_;
};

TEST_F(DocumentPropertiesTest, SizeQueryAndModesWithoutUpdateOrCopy) {
  std::vector<BYTE> output(kDevmodeShortSize, kUntouched);
  auto* out = reinterpret_cast<DEVMODEW*>(output.data());
  EXPECT_EQ(Call(out, nullptr, 0), 1540);
  EXPECT_EQ(Call(nullptr, nullptr, DM_COPY), 1540);
  EXPECT_EQ(Call(out, nullptr, DM_MODIFY), -1);
  EXPECT_EQ(output, std::vector<BYTE>(kDevmodeShortSize, kUntouched)) << "nothing written";
  std::u16string name = kUiPrinter;
  EXPECT_TRUE(ui_.advancedDocumentProperties(nullptr, Printer(), name.data(), nullptr, nullptr));
}

// The application's devmode is merged unless it fails the item check or the caller asks for the
// stored defaults; a public-only devmode gets the public part only.
TEST_F(DocumentPropertiesTest, MergesTheApplicationsDevmode) {
  std::vector<BYTE> landscape = Landscape();
  std::vector<BYTE> badSize = landscape;
  reinterpret_cast<DEVMODEW*>(badSize.data())->dmSize = 100;
  std::vector<BYTE> publicOnly = landscape;
  reinterpret_cast<DEVMODEW*>(publicOnly.data())->dmDriverExtra = 0;
  struct Case {
    const char* what;
    const std::vector<BYTE>* input;
    DWORD mode;
    short orientation;
    DWORD bytes;  // written to the output
  } cases[] = {
      {"merged", &landscape, DM_COPY, kLandscape, 1540},
      {"failed dmSize check", &badSize, DM_COPY, kPortrait, 1540},
      {"stored defaults", &landscape, DM_COPY | DM_USER_DEFAULT, kPortrait, 1540},
      {"public part only", &publicOnly, DM_COPY | DM_UPDATE, kLandscape, 220},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> output(kDevmodeShortSize, kUntouched);
    auto* out = reinterpret_cast<DEVMODEW*>(output.data());
    EXPECT_EQ(Call(out, c.input, c.mode), 1) << c.what;
    EXPECT_EQ(out->dmOrientation, c.orientation) << c.what;
    EXPECT_EQ(out->dmDriverExtra, c.bytes == 1540 ? 1320 : 0) << c.what;
    if (c.bytes < kDevmodeShortSize) {
      EXPECT_EQ(output[c.bytes], kUntouched) << c.what;
    }
  }
}

// With item 0x53D the output is as large as the caller's global block: the whole devmode, the
// public part, or nothing for a block that cannot hold even that; never past the block.
TEST_F(DocumentPropertiesTest, OutputFollowsTheCallersBlock) {
  std::vector<BYTE> input = Landscape();
  SetDevmodeItem(input.data(), kOutputByBlockSize, 1);
  struct Case {
    SIZE_T block;
    DWORD mode;
    LONG result;
    DWORD bytes;
  } cases[] = {
      {100, DM_COPY, -1, 0}, {220, DM_COPY, 1, 220}, {1539, DM_COPY, 1, 220}, {5348, DM_COPY, 1, 1540},
      // Without the item a block too small for the devmode is refused as well.
      {100, DM_COPY | DM_USER_DEFAULT, -1, 0},
  };
  for (const Case& c : cases) {
    auto* block = static_cast<BYTE*>(GlobalAlloc(GMEM_FIXED, c.block));
    ASSERT_NE(block, nullptr);
    std::memset(block, kUntouched, c.block);
    EXPECT_EQ(Call(reinterpret_cast<DEVMODEW*>(block), &input, c.mode), c.result) << c.block;
    if (c.bytes != 0) {
      EXPECT_EQ(reinterpret_cast<DEVMODEW*>(block)->dmDriverExtra, c.bytes == 1540 ? 1320 : 0) << c.block;
      if (c.bytes < c.block) {
        EXPECT_EQ(block[c.bytes], kUntouched) << c.block;
      }
    } else {
      EXPECT_EQ(block[0], kUntouched) << c.block;
    }
    GlobalFree(block);
  }
}

// Without the common property-sheet library (it is taken from the system folder only) the
// prompting paths fail cleanly.
TEST_F(DocumentPropertiesTest, PromptWithoutCompstuiFails) {
  SetFolder(Folder::kSystem, std::nullopt);
  std::vector<BYTE> output(kDevmodeShortSize, kUntouched);
  auto* out = reinterpret_cast<DEVMODEW*>(output.data());
  EXPECT_EQ(Call(out, nullptr, DM_PROMPT | DM_COPY), -1);
  std::u16string name = kUiPrinter;
  EXPECT_FALSE(ui_.advancedDocumentProperties(nullptr, Printer(), name.data(), out, nullptr));
  EXPECT_FALSE(ui_.printerProperties(nullptr, Printer()));
  EXPECT_EQ(output, std::vector<BYTE>(kDevmodeShortSize, kUntouched));
}

// A model cut short (the colour model's 28,203 bytes cut to 27,000) is refused when its sheet would
// open: the user is told which file is damaged and where, and no sheet opens on part of it.
TEST_F(DocumentPropertiesTest, ADamagedModelIsNamedToTheUserAndOpensNoSheet) {
  HANDLE printer = InstalledPrinter();
  std::ifstream in(std::string(KVT_BIN_DIR) + "/MFC4500.DDD", std::ios::binary);
  std::string model{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_GT(model.size(), 27000u);
  model.resize(27000);
  WriteDriverFile(u"MFC4500.DDD", model);
  bool sheetOpened = false;
  QueueDialogScript([&sheetOpened](HWND) { sheetOpened = true; });
  std::vector<BYTE> output(kDevmodeShortSize, kUntouched);
  std::u16string name = kUiPrinter;
  EXPECT_EQ(ui_.documentProperties(nullptr, printer, name.data(), reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                                   DM_PROMPT | DM_COPY),
            -1);
  EXPECT_FALSE(sheetOpened);
  const std::vector<MessageBoxRecord> boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(u"\\MFC4500.DDD: damaged: "), std::u16string::npos);
  EXPECT_NE(boxes[0].text.find(u"(27000 bytes)"), std::u16string::npos);
  EXPECT_EQ(boxes[0].flags & MB_ICONSTOP, UINT{MB_ICONSTOP});
}

}  // namespace
}  // namespace kvt::test
