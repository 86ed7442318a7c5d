/*
 * Follows layout settings on their way to a picture: items are read into an option record, the
 * record becomes an ordered list of bitmap rows, and the rows become a layer that is drawn. The
 * row tests need no resource module, as they compare bitmap IDs through the Ids helper. Two
 * further tests load the module to check that each filled table row names a real bitmap in a
 * sensible place, and that the drawn picture equals its parts laid over one another.
 */
#include "bmp_draw.h"
#include "layout_preview.h"
#include "preview_fixture.h"

#include "platform/res/resource.h"

#include <map>

namespace kvt::previewtest {
namespace {

using kvt::preview::BmpResult;
using kvt::preview::LayoutModel;
using kvt::preview::LayoutPreviewOption;

// Collects the rows and gives their IDs in drawing order. A wrong status is reported but does not
// stop the helper, so callers still get the IDs that were collected.
std::vector<std::uint32_t> Ids(const LayoutPreviewOption& o, BmpResult expected = BmpResult::kDone,
                               LayoutModel model = {false, false}) {
  std::vector<kvt::ui::UiLayerRow> rows;
  EXPECT_EQ(kvt::preview::bmp_CollectLayoutRows(o, model, rows), expected);
  std::vector<std::uint32_t> ids;
  for (const auto& row : rows) ids.push_back(row.bitmapId);
  return ids;
}

// Every other field keeps its default, so a test shows just the settings it changes. Colour mode 1
// leaves out the page colour row: the list has four rows here, against at least five in the colour
// case below.
LayoutPreviewOption Plain() {
  LayoutPreviewOption o;
  o.colorMode = 1;
  return o;
}

TEST(LayoutRows, SettingsChooseTheRows) {
  // One-sided portrait 1-up in black and white: paper, page, direction, collation.
  EXPECT_EQ(Ids(Plain()), (std::vector<std::uint32_t>{7000, 7002, 7706, 7714}));

  LayoutPreviewOption twoUp = Plain();
  twoUp.nup = 2;
  twoUp.nupOrder = 2;
  twoUp.sheetOrientation = 2;  // 2-up on portrait pages lies on landscape paper
  EXPECT_EQ(Ids(twoUp).front(), 7001u);
  // Order setting 2 becomes digit 1, which moves the choice by 4 rows: 7006 + 4 = 7010.
  EXPECT_EQ(Ids(twoUp)[1], 7006u + 4);  // orientation 0, order 1, page orientation 0, rotation 0

  // 32-up takes two page rows, a common one and one for the order. The order digit depends on the
  // N-up value: setting 4 is digit 1 here, while for 2-up setting 2 is.
  LayoutPreviewOption many = Plain();
  many.nup = 32;
  many.nupOrder = 4;
  many.sheetOrientation = 2;
  const auto manyIds = Ids(many);
  EXPECT_EQ(manyIds[1], 7118u);       // PageImageManyup
  EXPECT_EQ(manyIds[2], 7170u + 4);   // PageImage32up: order 4 is digit 1

  // Starts from the bare defaults rather than Plain, so the page colour row is present and pushes
  // collation from index 3 to index 4.
  LayoutPreviewOption colour;
  colour.collated = 1;
  const auto colourIds = Ids(colour);
  EXPECT_EQ(colourIds[2], 7126u);  // page colour
  EXPECT_EQ(colourIds[4], 7715u);  // collated
}

TEST(LayoutRows, BackSideStapleAndPunch) {
  LayoutPreviewOption o = Plain();
  o.duplex = 2;
  o.staple = 5;
  o.punch = 3;
  o.punchHoles = 1;
  // The indexes below also fix the drawing order: back page and background come before staple and
  // punch, so the finishing marks lie on top of the pages.
  const auto ids = Ids(o);
  // Back page (long edge, portrait, position 1), background, staple 5 -> 4, punch 3 -> 2 with 1 hole.
  EXPECT_EQ(ids[2], kvt::ui::PageImageBack1up[2].bitmapId);
  EXPECT_EQ(ids[3], kvt::ui::BackGround[1].bitmapId);
  // Each staple position has two rows, so position 4 starts at row 8.
  EXPECT_EQ(ids[4], kvt::ui::Staple[8].bitmapId);
  // Each punch position has six rows, two for each hole setting: 2 * 6 + 1 * 2 = row 14.
  EXPECT_EQ(ids[5], kvt::ui::Punch[2 * 6 + 1 * 2].bitmapId);
}

TEST(LayoutRows, ValuesOutsideTheTablesGiveNoPicture) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*set)(LayoutPreviewOption&);
    BmpResult status;
  };
  // Where a value matters only with another setting, the case turns that one on too, as with punch
  // 1 beside punch holes 3. An unknown layout kind has its own status, unlike the values outside a
  // table.
  const Case cases[] = {
      {"staple 12", [](LayoutPreviewOption& o) { o.staple = 12; }, BmpResult::kBadArgument},
      {"staple -1", [](LayoutPreviewOption& o) { o.staple = -1; }, BmpResult::kBadArgument},
      {"punch 6", [](LayoutPreviewOption& o) { o.punch = 6; }, BmpResult::kBadArgument},
      {"punch holes 3", [](LayoutPreviewOption& o) { o.punch = 1; o.punchHoles = 3; }, BmpResult::kBadArgument},
      {"folding 5", [](LayoutPreviewOption& o) { o.folding = 5; }, BmpResult::kBadArgument},
      {"folding side 2", [](LayoutPreviewOption& o) { o.folding = 1; o.foldingSide1 = 2; }, BmpResult::kBadArgument},
      {"N-up 3", [](LayoutPreviewOption& o) { o.nup = 3; }, BmpResult::kBadArgument},
      {"duplex 4", [](LayoutPreviewOption& o) { o.duplex = 4; }, BmpResult::kBadArgument},
      {"rotation 4", [](LayoutPreviewOption& o) { o.rotation = 4; }, BmpResult::kBadArgument},
      {"orientation 0", [](LayoutPreviewOption& o) { o.orientation = 0; }, BmpResult::kBadArgument},
      {"poster 0x505", [](LayoutPreviewOption& o) { o.layoutKind = 1; o.posterDivision = 0x505; }, BmpResult::kBadArgument},
      {"booklet direction 2", [](LayoutPreviewOption& o) { o.layoutKind = 2; o.bookletDirection = 2; }, BmpResult::kBadArgument},
      {"layout kind 3", [](LayoutPreviewOption& o) { o.layoutKind = 3; }, BmpResult::kSettingUnread},
  };
  for (const Case& c : cases) {
    // A fresh record for each case keeps one bad value from hiding the next.
    LayoutPreviewOption o = Plain();
    c.set(o);
    // Ids checks the status. The empty list shows that rows found before the bad value, such as
    // the paper, are not handed out.
    EXPECT_TRUE(Ids(o, c.status).empty()) << c.what;
  }
}

TEST(LayoutRows, BookletPosterAndFaxStrip) {
  LayoutPreviewOption booklet = Plain();
  booklet.layoutKind = 2;
  booklet.nup = 4;
  booklet.bookletStaple = 1;
  const auto ids = Ids(booklet);
  EXPECT_EQ(ids[0], 7537u);  // BookPage; no N-up table consulted
  EXPECT_EQ(ids[1], 7533u);  // BookStaple (BookPageRev row 0 is empty)

  LayoutPreviewOption poster = Plain();
  poster.layoutKind = 1;
  poster.posterDivision = 0x303;
  // Cut lines add a second row straight after the poster pages.
  poster.posterCutLines = 1;
  EXPECT_EQ(Ids(poster)[0], 7553u + 2);  // grey pages: first digit 0
  EXPECT_EQ(Ids(poster)[1], 7577u + 1);

  LayoutPreviewOption fax = Plain();
  fax.staple = 9;
  fax.folding = 1;
  // The option stores a bare pointer, so this string has to live until the rows are collected.
  const std::u16string stamp = u"Draft";
  fax.stampName = stamp.c_str();
  const auto faxIds = Ids(fax, BmpResult::kDone, {true, false});
  // Compares the end of the list alone. The collation row 7714, which closes the plain list, is
  // not among these three.
  EXPECT_EQ(std::vector<std::uint32_t>(faxIds.end() - 3, faxIds.end()),
            (std::vector<std::uint32_t>{7706, kvt::ui::Icon4[2].bitmapId, 7794}));
}

TEST(LayoutOption, ItemsAreNarrowedIntoTheirFields) {
  // Values are wider than their fields on purpose: 0xFFFF becomes -1 in the signed staple field,
  // and 0x103 keeps its low byte, 3, as the rotation.
  std::map<DWORD, ULONG_PTR> items = {{0x140, 0xFFFF}, {0x127, 2}, {0x12, 2}, {0x1B5, 0x103}, {0x513, 7}};
  std::vector<DWORD> asked;
  // Answers 1 for an item that is not in the map. The reading goes on after a 1, since the call
  // below still returns 0 with just five items known.
  const auto reader = [&](DWORD id, bool, ULONG_PTR* value) -> WORD {
    asked.push_back(id);
    const auto found = items.find(id);
    if (found == items.end()) return 1;
    *value = found->second;
    return 0;
  };
  LayoutPreviewOption o;
  ASSERT_EQ(kvt::preview::bmp_GetLayoutOption(reader, o), 0);
  EXPECT_EQ(o.staple, -1);
  EXPECT_EQ(o.rotation, 3);
  EXPECT_EQ(o.collated, 0u);
  EXPECT_EQ(o.sheetOrientation, 2);
  EXPECT_EQ(o.headerFooter, 7u);
  EXPECT_EQ(asked.back(), 0x513u);  // 0x514 and 0x515 are not read
  // Status 4 is passed on to the caller, whereas the 1 given for the other items is not.
  const auto failing = [](DWORD id, bool, ULONG_PTR*) -> WORD { return id == 0x10E ? 4 : 1; };
  EXPECT_EQ(kvt::preview::bmp_GetLayoutOption(failing, o), 4);
}

// Every table row names a bitmap of the module placed in the page area or the icon strip.
TEST_F(PreviewTest, GeneratedTablesMatchTheModule) {
  HMODULE module = Resources();
  ASSERT_NE(module, nullptr);
  for (const auto& table : kvt::ui::kUiLayerTables) {
    // A table has one row for each combination of its digits, so the row count is the product of
    // the bases. A base of 0 marks an unused digit and counts as 1: bases 4, 2 and 0 need 8 rows.
    std::size_t product = 1;
    for (std::uint32_t base : table.bases) product *= base == 0 ? 1 : base;
    EXPECT_EQ(product, table.rowCount) << table.name;
    for (std::size_t r = 0; r < table.rowCount; ++r) {
      const auto& row = table.rows[r];
      // ID 0 marks a combination without a picture, so there is no resource to look for.
      if (row.bitmapId == 0) continue;
      EXPECT_TRUE(row.bitmapId >= table.firstId && row.bitmapId <= table.lastId) << table.name << " " << r;
      EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(row.bitmapId), RT_BITMAP), nullptr) << row.bitmapId;
      // Icons stand in two columns, at x = 2 and x = 36, with 32 pixels from one to the next. Any
      // other row has to start inside the page area.
      const bool strip = (row.x == 2 || row.x == 36) && row.y % 32 == 0 && row.y <= 96;
      const bool page = row.x >= 79 && row.x <= 180 && row.y >= 3 && row.y <= 108;
      EXPECT_TRUE(strip || page) << table.name << " " << r;
    }
  }
}

// The whole picture at 24 and 32 bits equals its bitmaps put together by a plain compositor.
TEST_F(PreviewTest, LayoutPictureEqualsItsComposite) {
  HMODULE module = Resources();
  ASSERT_NE(module, nullptr);
  LayoutPreviewOption o;
  o.duplex = 2;
  o.staple = 1;
  std::vector<kvt::ui::UiLayerRow> rows;
  // The rows do not depend on the screen, so one list serves both depths. The layer and its
  // bitmaps are made again for each.
  ASSERT_EQ(kvt::preview::bmp_CollectLayoutRows(o, {false, true}, rows), BmpResult::kDone);
  for (int bits : {24, 32}) {
    ASSERT_TRUE(kvt::test::SetScreen(bits, 96));
    kvt::preview::UiPalette palette;
    kvt::preview::UiLayer layer;
    ASSERT_EQ(kvt::preview::bmp_MakeLayerFromRows(module, module, nullptr, rows, palette, layer), BmpResult::kDone);
    constexpr int kW = 200, kH = 130;
    // The literal button face colour is enough here because 24 and 32 bits hold it exactly; at 8
    // or 16 bits it could be rounded.
    std::vector<DWORD> expected(kW * kH, 0xC0C0C0);
    for (const auto& part : layer.Parts()) {
      // The expected picture is built from the layer's own bitmaps, so this test checks placing,
      // order and masking, not whether the right bitmap was loaded.
      const auto picture = kvt::test::InspectBitmap(part.bitmap).value();
      for (LONG y = 0; y < picture.height; ++y) {
        for (LONG x = 0; x < picture.width; ++x) {
          const DWORD c = picture.At(x, y);
          const LONG px = part.x + x, py = part.y + y;
          // Same rules as in drawing: later parts cover earlier ones, magenta leaves what is
          // below, and pixels past the right or bottom edge are dropped.
          if (c != 0xFF00FF && px < kW && py < kH) expected[static_cast<std::size_t>(py * kW + px)] = c;
        }
      }
    }
    Surface surface(kW, kH);
    ASSERT_EQ(kvt::preview::bmp_DrawLayerOnSpecifiedDC(module, nullptr, surface.dc, RECT{0, 0, kW, kH}, layer,
                                                       palette.Get(),
                                                       {true, true, kvt::preview::Background::kPlain}),
              BmpResult::kDone);
    EXPECT_EQ(surface.Pixels(), expected) << bits << " bits";
  }
}

}  // namespace
}  // namespace kvt::previewtest
