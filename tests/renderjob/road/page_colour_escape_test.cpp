// The page colour escape (0x1073) on the sample colour model, a colour device of kind 2, the only kind
// that offers it: the switch is set before the document, each page's colour mode after it.
#include <array>
#include <cstring>

#include "sheets_model.h"

namespace kvt::test {
namespace {

constexpr ULONG kPageColour = 0x1073;
constexpr DWORD kItemNewerEscapes = 0x0534;

class PageColourEscapeTest : public JobRoadTest {
 protected:
  void OpenGate() {
    SetItem(pdev(), kItemNewerEscapes, 1);
    SetItem(pdev(), kItemLanguageVersion, 0x1020007);
    std::array<BYTE, 8> open{8, 0, 0, 0, 1, 0, 0, 0};
    ASSERT_EQ(Escape(kGate, open.data(), 8), 1u);
  }
  LONG Send(WORD value) { return Signed(Escape(kPageColour, &value, 2)); }

  // The colour-mode byte of every page start written so far.
  std::vector<int> PageColourModes() {
    std::vector<dump::KvtIssue> issues;
    std::vector<int> modes;
    for (const auto& c : dump::SplitStream(Output().data(), Output().size(), issues))
      if (dump::CodeText(c.code) == "FF ED") modes.push_back(c.payload[0]);
    return modes;
  }
};

TEST_F(PageColourEscapeTest, EachPageTakesTheModeTheApplicationSetBeforeIt) {
  OpenGate();
  EXPECT_EQ(Send(0x1203), -6) << "no mode while the switch is off";
  EXPECT_EQ(Send(0x1201), 1) << "switch on";
  EXPECT_EQ(Send(0x1203), 1) << "black and white";
  std::u16string name = u"Colours";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  EXPECT_EQ(Send(0x1202), -6) << "the switch stays as the document found it";
  EXPECT_EQ(Send(0x1299), -3);
  for (WORD mode : {WORD{0x1204}, WORD{0x1203}}) {
    ASSERT_TRUE(DrvStartPage(surface()));
    ASSERT_TRUE(Draw());
    ASSERT_TRUE(DrvSendPage(surface()));
    EXPECT_EQ(Send(mode), 1);
  }
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(Draw());
  ASSERT_TRUE(DrvSendPage(surface()));
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  ExpectWholeJobChecks();
  const std::vector<int> modes = PageColourModes();
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(modes[0], 1) << "black and white";
  EXPECT_NE(modes[1], 1) << "colour";
  EXPECT_EQ(modes[2], 1);
}

// The sheets model is a colour device of kind 1: the function is not offered there.
TEST_F(SheetsModelTest, PageColourEscapeIsNotOfferedOnOtherColourDevices) {
  SetItem(pdev(), kItemNewerEscapes, 1);
  SetItem(pdev(), kItemLanguageVersion, 0x1020007);
  std::array<BYTE, 8> open{8, 0, 0, 0, 1, 0, 0, 0};
  ASSERT_EQ(Escape(kGate, open.data(), 8), 1u);
  WORD on = 0x1201;
  EXPECT_EQ(Escape(kPageColour, &on, 2), 0u);
}

}  // namespace
}  // namespace kvt::test
