// The full-scale printing tab: margins typed per side reach the devmode and, at Apply, the user's
// paper-margin store in its own order; a margin past the range or one that leaves no printable
// width is refused with its message; with full-scale printing off the edits show the model's (or,
// for the extended print area, zero) margins read-only.
#include "core/usersettings/paper_margin.h"
#include "core/usersettings/user_key.h"
#include "pages/paper/full_scale_tab.h"
#include "pages/paper/margin_table.h"
#include "pages/paper/paper_rows.h"
#include "paper_model.h"
#include "platform/user/controls.h"
#include "platform/user/test_driver.h"
#include "platform/win/memory.h"

#include <gtest/gtest.h>

namespace ui_test {
namespace {

constexpr int kTemplate = 2440;
constexpr LONG kLeft = 1666, kRight = 1681, kTop = 1676, kBottom = 1686, kPaperList = 1361;
constexpr DDMID kFullScale = 0x183, kPrintArea = 0x17F;
constexpr DWORD kA4 = 9;
constexpr LONG kA5 = 11;
constexpr LONG kPortrait = 1;

class FullScaleTabTest : public PaperSheetTest {
 protected:
  // A tab still open is cancelled, as its sheet does when it closes.
  void TearDown() override {
    for (HWND page : pages_) Notify(page, PSN_RESET);
    PaperSheetTest::TearDown();
  }
  HWND Open(LONG fullScale, LONG printArea = 0) {
    SetValue(kFullScale, fullScale);
    SetValue(kPrintArea, printArea);
    HWND page = OpenOwnPage(kTemplate, uiDlgFullScalePrinting);
    EXPECT_NE(page, nullptr);
    Messages();
    return page;
  }
  // Types a margin and leaves the edit for the paper list.
  void Enter(HWND page, LONG edit, const char16_t* text) {
    kvt::test::Focus(GetDlgItem(page, edit));
    SetWindowTextW(GetDlgItem(page, edit), text);
    kvt::test::Focus(GetDlgItem(page, kPaperList));
  }
  std::u16string Shown(HWND page, LONG edit) { return kvt::test::Text(GetDlgItem(page, edit)); }
  // The user's stored margins of A4 in the store's order {top, bottom, right, left}.
  std::vector<LONG> Stored() {
    LPWSTR base = userkey_GetKeyBase(ui_.ddd, 0);
    LONG margins[4] = {};
    const int read = PpMgn_GetUiMargin(printer_, ui_.ddd, kA4, margins, base, kPortrait);
    GlobalFree(base);
    return read == kMgnOk ? std::vector<LONG>(margins, margins + 4) : std::vector<LONG>{};
  }
};

TEST_F(FullScaleTabTest, FourDistinctMarginsAreStoredInTheStoresOrderAndReadBack) {
  HWND page = Open(1);
  Enter(page, kLeft, u"10.0");
  Enter(page, kTop, u"12.5");
  Enter(page, kRight, u"14.0");
  Enter(page, kBottom, u"16.5");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ((std::vector<LONG>{Value(0x721), Value(0x723), Value(0x722), Value(0x724)}),
            (std::vector<LONG>{100, 125, 140, 165}));
  Notify(page, PSN_APPLY);
  EXPECT_EQ(ui_.imageableArea, nullptr) << "the table goes with the Apply";
  EXPECT_EQ(Stored(), (std::vector<LONG>{125, 165, 140, 100}));

  // A new tab reads them back into the sides they were typed in.
  DestroyWindow(page);
  pages_.clear();
  page = Open(1);
  EXPECT_EQ(Shown(page, kLeft), u"10.0");
  EXPECT_EQ(Shown(page, kTop), u"12.5");
  EXPECT_EQ(Shown(page, kRight), u"14.0");
  EXPECT_EQ(Shown(page, kBottom), u"16.5");
}

TEST_F(FullScaleTabTest, RefusedMarginsKeepTheLastAcceptedValueAndSayWhy) {
  struct Case {
    LONG edit;
    const char16_t* typed;
    const char16_t* message;  // empty: accepted
  };
  // A5 is 148 mm wide: the left margin first takes 80 mm.
  const Case cases[] = {
      {kLeft, u"80.0", u""},
      {kRight, u"68.0", u"The value cannot be used here."},  // left plus right reach the width
      {kRight, u"67.9", u""},
      {kTop, u"90.0", u""},                                  // the maximum itself
      {kBottom, u"90.1", u"Bottom margin must lie between 0.0 and 90.0."},
      {kBottom, u"1x", u"Bottom margin must lie between 0.0 and 90.0."},
  };
  SetValue(0x8, kA5);
  HWND page = Open(1);
  for (const Case& c : cases) {
    const std::u16string before = Shown(page, c.edit);
    Enter(page, c.edit, c.typed);
    const std::vector<std::u16string> said = Messages();
    if (c.message[0] == u'\0') {
      EXPECT_TRUE(said.empty()) << (&c - cases);
      EXPECT_EQ(Shown(page, c.edit), c.typed);
    } else {
      EXPECT_EQ(said, std::vector<std::u16string>{c.message}) << (&c - cases);
      EXPECT_EQ(Shown(page, c.edit), before) << "the refused value never stays";
      EXPECT_EQ(kvt::test::Focused(), GetDlgItem(page, c.edit));
    }
  }
  EXPECT_EQ(Value(0x722), 679);
}

TEST_F(FullScaleTabTest, WithFullScaleOffTheEditsShowTheModelsOrZeroMarginsReadOnly) {
  for (const auto& [area, shown] : {std::pair{0L, u"4.2"}, std::pair{1L, u"0.0"}}) {
    HWND page = Open(0, area);
    for (LONG edit : {kLeft, kRight, kTop, kBottom}) {
      EXPECT_EQ(Shown(page, edit), shown) << area;
      EXPECT_NE(GetWindowLongW(GetDlgItem(page, edit), GWL_STYLE) & ES_READONLY, 0) << area;
    }
    Notify(page, PSN_RESET);
    DestroyWindow(page);
    pages_.clear();
  }
}

TEST_F(FullScaleTabTest, DefaultsThenApplyDeleteTheStoredMargins) {
  HWND page = Open(1);
  Enter(page, kLeft, u"30.0");
  Notify(page, PSN_APPLY);
  ASSERT_EQ(Stored()[3], 300);
  DestroyWindow(page);
  pages_.clear();
  page = Open(1);
  kvt::test::Click(GetDlgItem(page, 1090));
  EXPECT_EQ(Shown(page, kLeft), u"4.2") << "the defaults switch full-scale printing off";
  Notify(page, PSN_APPLY);
  EXPECT_TRUE(Stored().empty()) << "the user's margins are gone; the model's defaults apply again";
}

TEST_F(FullScaleTabTest, AStoreThatFailsIsReportedAndKeepsTheTab) {
  ui_.printer = printer_;  // a handle that may not give the printer its identifier: no user key
  HWND page = Open(1);
  Enter(page, kLeft, u"30.0");
  Notify(page, PSN_APPLY);
  const std::vector<std::u16string> said = Messages();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].rfind(u"The paper margins could not be saved.", 0), 0u);
  EXPECT_EQ(GetWindowLongPtrW(page, DWLP_MSGRESULT), PSNRET_INVALID_NOCHANGEPAGE);
  EXPECT_NE(ui_.imageableArea, nullptr) << "the margins stay for another try";
}

TEST_F(FullScaleTabTest, InchesAreTypedAndLabelledInTheirUnit) {
  HWND page = Open(1);
  EXPECT_NE(Shown(page, 1665).find(u"90.0"), std::u16string::npos) << "the range label in millimetres";
  kvt::test::Click(GetDlgItem(page, 1690));
  EXPECT_NE(Shown(page, 1665).find(u"3.54"), std::u16string::npos) << "and in inches";
  EXPECT_EQ(Shown(page, 1668), u"in");
  Enter(page, kLeft, u"1.00");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Value(0x721), 254) << "an inch typed is stored in tenths of a millimetre";
}

// A margin shown in inches that the user does not touch keeps its value: the rounding of the inch
// text (0.7 mm shows as 0.03 in, which reads back as 0.8 mm) is never read back.
TEST_F(FullScaleTabTest, AMarginTheUserDidNotTouchKeepsItsValueInInches) {
  HWND page = Open(1);
  Enter(page, kLeft, u"0.7");
  kvt::test::Click(GetDlgItem(page, 1690));
  EXPECT_EQ(Shown(page, kLeft), u"0.03");
  EXPECT_EQ(Value(0x721), 7) << "after the unit";
  kvt::test::Focus(GetDlgItem(page, kLeft));
  kvt::test::Focus(GetDlgItem(page, kPaperList));
  Notify(page, PSN_KILLACTIVE);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Value(0x721), 7);
  Enter(page, kLeft, u"0.04");
  EXPECT_EQ(Value(0x721), 10) << "a typed inch value is read";
}

TEST(MarginOrder, TheTabAndTheStoreTradeSidesBothWays) {
  const LONG store[4] = {1, 2, 3, 4};  // top, bottom, right, left
  LONG tab[4] = {}, back[4] = {};
  uiMgn_StoreToTab(store, tab);
  EXPECT_EQ((std::vector<LONG>(tab, tab + 4)), (std::vector<LONG>{4, 1, 3, 2}));
  uiMgn_TabToStore(tab, back);
  EXPECT_EQ((std::vector<LONG>(back, back + 4)), (std::vector<LONG>(store, store + 4)));
}

TEST(MarginLimitText, OneOrTwoDecimalsOfThe32BitValue) {
  EXPECT_EQ(local_MgnLimitText(2000, 1), u"200.0");
  EXPECT_EQ(local_MgnLimitText(787, 2), u"7.87");
  EXPECT_EQ(local_MgnLimitText(5, 2), u"0.05");
  EXPECT_EQ(local_MgnLimitText(-5, 1), u"-0.5");
  EXPECT_EQ(local_MgnLimitText(INT32_MAX, 1), u"214748364.7");
}

}  // namespace
}  // namespace ui_test
