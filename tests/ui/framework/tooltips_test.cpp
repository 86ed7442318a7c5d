// Tooltips of the tray and layout pictures: which trays get tools, the fit that picks a tray's
// words, bounded texts, the layout icons' texts from item and choice names, and the tips a user sees.
#include "framework/tooltips.h"

#include "platform/res/data_module.h"
#include "platform/user/controls.h"
#include "platform/user/test_driver.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using kvt::preview::LayoutPreviewOption;

// Checks the way from tray and layout data to the tips on screen. For trays, bins become a mask, a
// fit value selects the words and the text is joined into a bounded buffer. For the layout
// picture, option values are looked up as item and choice names and written into one slot per
// icon, with ChoiceLists answering the lookups. The last test adds the tools to a real tooltip
// window, gives them rectangles and texts, and probes points of the page.
TEST(TrayTips, InstalledMaskHasOneBitPerKnownBin) {
  // Six different bins give four bits: the repeated 1 sets its bit once, and two of the bins add
  // no bit of their own. A null list gives 0 even with a count of 3.
  const WORD bins[] = {1, 4, 5, 11, 268, 267, 1};
  EXPECT_EQ(local_SetdwTray(bins, 7), 0x1u | 0x800u | 0x40u | 0x200u);
  EXPECT_EQ(local_SetdwTray(nullptr, 3), 0u);
}

TEST(TrayTips, FitDecidesBetweenSizeWithOrientationAndFirstChoice) {
  // Each entry is a paper size and the way it is fed. Size 9 appears twice; its later entry has
  // feed 0, which would give fit 3 as size 8 does, so the results 2 and 1 show that the first
  // entry decides.
  const TrayPaperEntry entries[] = {{9, 1}, {8, 0}, {11, 3}, {5, 2}, {13, 7}, {9, 0}};
  struct Row {
    SHORT size, orientation;
    BOOL swapped;
    int fit;
  };
  // Feeds 1 and 2 fit the orientation of the same number, and swapped exchanges them: size 5 with
  // feed 2 fits orientation 2, or orientation 1 when swapped.
  const Row rows[] = {
      {9, 1, FALSE, 2},  {9, 2, FALSE, 1},  // A4 fed short edge first: only portrait fits; the first entry decides
      {9, 2, TRUE, 2},   {9, 1, TRUE, 1},   // the model swaps the feed directions
      {5, 2, FALSE, 2},  {5, 1, TRUE, 2},  {5, 1, FALSE, 1},
      {8, 1, FALSE, 3},  {11, 2, FALSE, 2}, {13, 1, FALSE, 1},  // unknown feed
      {70, 1, FALSE, 1},  // a paper the tray does not list
  };
  for (const Row& row : rows) {
    EXPECT_EQ(local_TrayAblePaperOrient(entries, 6, row.size, row.orientation, row.swapped), row.fit)
        << row.size << " " << row.orientation << " " << row.swapped;
  }
}

TEST(TrayTips, TextsJoinNamesWithinTheirBuffer) {
  WCHAR text[UI_TRAY_TEXT_CHARS];
  ASSERT_TRUE(local_SetToolText(text, 3, u"A4 ", u"Portrait", u"Letter"));
  EXPECT_EQ(std::u16string(text), u"A4 Portrait");
  ASSERT_TRUE(local_SetToolText(text, 1, u"A4 ", u"Portrait", u"Letter"));
  EXPECT_EQ(std::u16string(text), u"Letter");
  // Long device-description names are cut to 127 characters, never inside a surrogate pair.
  const std::u16string first(126, u'a');
  // 126 units leave room for one more, but the next character needs two, so the pair is dropped
  // whole.
  ASSERT_TRUE(local_SetToolText(text, 2, first.c_str(), u"\U0001F4C4bbbb", u""));
  EXPECT_EQ(std::u16string(text), first);
  const std::u16string second(200, u'b');
  ASSERT_TRUE(local_SetToolText(text, 2, u"A4", second.c_str(), u""));
  EXPECT_EQ(std::u16string(text), u"A4" + std::u16string(125, u'b'));
  EXPECT_FALSE(local_SetToolText(text, 2, nullptr, u"x", u"y"));
  // The tray rectangle is shifted by the picture's origin: right is 10 + 30 = 40.
  EXPECT_EQ(local_SetToolRect({10, 20}, {1, 2, 30, 40}).right, 40);
}

// Item titles and choices as the device description gives them.
class ChoiceLists {
 public:
  void Add(DDMID id, const char16_t* title, std::vector<std::pair<LONG, std::u16string>> choices) {
    Item& item = items_[id];
    item.title = title;
    item.names.clear();
    // The names are all stored before pointers to them are taken below, since a growing vector may
    // move its strings and leave such pointers dangling.
    for (auto& [value, name] : choices) item.names.push_back(name);
    item.data.clear();
    for (size_t i = 0; i < choices.size(); ++i) {
      item.data.push_back({static_cast<ULONG_PTR>(choices[i].first), item.names[i].data(), nullptr, nullptr});
    }
    item.info = {id, kSelectList, 2, static_cast<LONG>(item.data.size()), item.data.data(), item.title.data()};
  }
  const CdmSelectItemInfo* Find(DDMID id) {
    auto found = items_.find(id);
    return found == items_.end() ? nullptr : &found->second.info;
  }

 private:
  // info points into the other members, so an Item must stay where it is. The map keeps its nodes
  // in place when further items are added; adding the same id again replaces the texts behind
  // earlier pointers.
  struct Item {
    std::u16string title;
    std::vector<std::u16string> names;
    std::vector<CdmSelectItemData> data;
    CdmSelectItemInfo info{};
  };
  std::map<DDMID, Item> items_;
};

class LayoutTipsTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    module_ = kvt::res::LoadDataModule(std::string(KVT_BIN_DIR) + "/kvtres.vrm");
    ASSERT_NE(module_, nullptr);
    lists_.Add(0x0007, u"Orientation", {{1, u"Portrait\rUpright pages"}, {2, u"Landscape"}});
    lists_.Add(0x01B5, u"Rotate", {{1, u"180 degrees"}});
    lists_.Add(0x0012, u"Collate", {{1, u"On"}});
    // Staple 3 has a name here, so the empty tip for it in a later test comes from the mixed-size
    // rule and not from a missing choice.
    lists_.Add(0x0140, u"Staple", {{3, u"Top left"}, {9, u"Mixed top"}, {10, u"Mixed left"}});
    lists_.Add(0x0155, u"Punch", {{5, u"Mixed"}});
    lists_.Add(0x014C, u"Banner sheet", {{1, u"Front"}});
    lists_.Add(0x0194, u"Front cover", {{1, u"On"}});
    lists_.Add(0x0153, u"Form overlay", {{1, u"On"}});
    // The lookup runs at each request, so a list that a test adds again later is seen without
    // rebuilding source_.
    source_ = {module_, [this](DDMID id) { return lists_.Find(id); }, FALSE, FALSE};
  }
  void TearDown() override {
    kvt::res::FreeDataModule(module_);
    SandboxTest::TearDown();
  }
  std::vector<std::u16string> Texts(const LayoutPreviewOption& option) {
    UiLayoutToolTip record{};
    EXPECT_TRUE(local_MakeIconStrings(option, source_, &record));
    std::vector<std::u16string> texts;
    for (const UiLayoutToolSlot& slot : record.slots) {
      EXPECT_EQ(slot.hasText != 0, slot.text[0] != u'\0');
      texts.emplace_back(slot.text);
    }
    return texts;
  }
  HMODULE module_ = nullptr;
  ChoiceLists lists_;
  UiLayoutTextSource source_{};
};

TEST_F(LayoutTipsTest, EachIconTellsItsSettings) {
  LayoutPreviewOption option;
  option.orientation = 1;
  option.rotation = 1;
  option.collated = 1;
  option.staple = 9;
  option.punch = 5;
  option.bannerSheet = 1;
  option.formOverlay = 1;
  option.headerFooter = 1;
  const WCHAR stamp[] = u"DRAFT";
  option.stampName = stamp;
  const std::vector<std::u16string> texts = Texts(option);
  EXPECT_EQ(texts[0], u"Orientation: Portrait, Rotate: 180 degrees") << "the name ends at its carriage return";
  EXPECT_EQ(texts[1], u"Collate: On");
  EXPECT_EQ(texts[2], u"Banner sheet: Front");
  EXPECT_EQ(texts[3], u"Stamp: DRAFT, Header and footer: on, Form overlay: On");
  EXPECT_EQ(texts[4], u"Staple: Mixed top, Punch: Mixed");
  EXPECT_EQ(texts[5], u"");

  // A fax model has no collation tip; staple 3 is no mixed-size setting; with the extended banner
  // capability the covers are told instead of the banner sheet.
  source_.faxModel = TRUE;
  source_.extendedBanner = TRUE;
  option.staple = 3;
  option.punch = 0;
  option.item194 = 1;
  // collated and bannerSheet keep their values from above, so their missing tips come from the two
  // flags set on source_.
  const std::vector<std::u16string> fax = Texts(option);
  EXPECT_EQ(fax[1], u"");
  EXPECT_EQ(fax[2], u"Front cover: On");
  EXPECT_EQ(fax[4], u"");
}

TEST_F(LayoutTipsTest, AMissingChoiceClearsItsSlotAndLongTextsAreCut) {
  LayoutPreviewOption option;
  option.orientation = 2;
  option.rotation = 2;  // no such choice
  option.folding = 1;   // no such item
  std::vector<std::u16string> texts = Texts(option);
  // Orientation 2 has a name, yet one failed lookup empties the whole slot rather than its own
  // part.
  EXPECT_EQ(texts[0], u"");
  EXPECT_EQ(texts[5], u"");

  const std::u16string longName(300, u'x');
  lists_.Add(0x0007, u"Orientation", {{2, longName}});
  option.rotation = 0;
  texts = Texts(option);
  EXPECT_EQ(texts[0].size(), UI_LAYOUT_TEXT_CHARS - 1u);
  EXPECT_EQ(texts[0].substr(0, 13), u"Orientation: ");
}

TEST_F(LayoutTipsTest, UsersSeeTrayAndIconTipsWhereThePicturesAre) {
  HWND page = CreateWindowExW(0, u"STATIC", u"", WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(page, nullptr);
  HWND tooltip = uiTltp_InitToolTip(page, UI_TOOLTIP_MAXWIDTH, module_);
  ASSERT_NE(tooltip, nullptr);

  UiTrayToolTip trays{tooltip, local_SetdwTray(std::vector<WORD>{1, 3}.data(), 2), {}};
  ASSERT_TRUE(uiAddtooltoToolTip(page, trays, module_));
  ASSERT_TRUE(local_SetToolText(trays.texts[0], 3, u"A4 ", u"Portrait", u""));
  // Gives {100, 50, 140, 60}: the probe at (110, 55) lies inside, the one at (0, 0) outside.
  const RECT tray1 = local_SetToolRect({100, 50}, {0, 0, 40, 10});
  ASSERT_TRUE(uiTltp_NewToolRect(page, tooltip, 1, TTF_SUBCLASS, tray1));
  ASSERT_TRUE(uiTltp_UpdateText(page, tooltip, 1, TTF_SUBCLASS, trays.texts[0]));
  // Tray 3 is not loaded: its tool keeps an empty rectangle, so nothing is shown for it.
  ASSERT_TRUE(uiTltp_NewToolRect(page, tooltip, 3, TTF_SUBCLASS, RECT{}));
  EXPECT_EQ(kvt::test::TooltipAt(page, {110, 55}), u"A4 Portrait");
  EXPECT_EQ(kvt::test::TooltipAt(page, {0, 0}), std::nullopt);

  LayoutPreviewOption option;
  option.staple = 10;
  UiLayoutToolTip icons{};
  ASSERT_TRUE(local_MakeIconStrings(option, source_, &icons));
  ASSERT_TRUE(uiLayoutToolsAdd(page, tooltip, icons, module_));
  // The tools are added first, so that there is something to give rectangles and texts to. The
  // icons start at (200, 10), so the probe at (210, 20) hits the first one.
  ASSERT_TRUE(uiLayoutToolsUpdate(page, tooltip, {200, 10}, icons));
  // Slot 0 (orientation) is the top-left icon; slot 4 (mixed sizes) heads the second column.
  EXPECT_EQ(kvt::test::TooltipAt(page, {210, 20}), u"Orientation: Portrait");
  EXPECT_EQ(kvt::test::TooltipAt(page, {240, 20}), u"Staple: Mixed left");
  EXPECT_EQ(kvt::test::TooltipAt(page, {210, 50}), std::nullopt) << "no collation: no rectangle";
  EXPECT_FALSE(uiTltp_AddTool(page, tooltip, 7100, TTF_SUBCLASS, nullptr, module_));
  DestroyWindow(page);
}

}  // namespace
