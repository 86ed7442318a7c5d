/*
 * Checks banner, cover and insert sheets at two points: in the job record built from the devmode
 * items, and in the command stream of a printed job. The first test rebuilds the record for each
 * row of settings and compares its fields. The second prints three pages per row, splits the
 * output into commands and reduces them to a list of short names. Rows share one PDEV, so each
 * puts the saved devmode back before it sets the language version and its own items.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "sheets_model.h"
#include "winnt4.0/render/doc/job_records_seed.h"

namespace kvt::test {
namespace {

struct Item {
  DWORD id, value;
};

void SetItems(render::Pdev* pdev, const std::vector<Item>& items) {
  for (const Item& item : items) SetItem(pdev, item.id, item.value);
}

// On a model with tray sheets the banner, cover and insert settings come from the tray-sheet items; a
// job stored in a box turns all three off.
TEST_F(SheetsModelTest, BuilderTakesTheSheetsFromTheTraySheetItems) {
  struct Case {
    const char* what;
    std::vector<Item> items;
    DWORD bannerMode;
    WORD bannerTray;
    DWORD cover;
    WORD coverTray;
    DWORD inserts;
    WORD insertTray;
    WORD firstInsert;
  };
  // In these rows banner mode 1 feeds the first sheet from the banner tray and 2 makes a white
  // sheet. Trays 2, 3 and 4 are expected for banner, cover and inserts when a row switches them on
  // without naming a tray. A box job clears the banner mode but keeps banner tray 2, and inserts
  // without a sheet number leave the first number at 0.
  const Case cases[] = {
      {"model defaults: no tray sheets", {}, 0, 0, 0, 0, 0, 0, 0},
      {"banner sheet fed from its tray", {{kItemTraySheets, 1}, {kItemBannerFromTray, 1}}, 1, 2, 0, 0, 0, 0, 0},
      {"white banner sheet", {{kItemTraySheets, 1}}, 2, 2, 0, 0, 0, 0, 0},
      {"banner tray 264 has no banner to feed",
       {{kItemTraySheets, 1}, {kItemBannerFromTray, 1}, {kItemSheetBannerTray, 264}}, 2, 264, 0, 0, 0, 0, 0},
      {"without tray sheets the banner items of older models hold", {{0x014C, 1}, {0x014D, 3}}, 1, 3, 0, 0, 0, 0, 0},
      {"cover and inserts need no tray-sheet switch",
       {{kItemBackCover, 1}, {kItemInsertSheets, 1}, {kItemInsertTray, 4}, {kItemFirstInsertSheet, 2}},
       0, 0, 1, 3, 1, 4, 2},
      {"cover tray read only with a cover", {{kItemBackCoverTray, 2}, {kItemInsertTray, 2}}, 0, 0, 0, 0, 0, 0, 0},
      {"box job: no banner, cover or inserts",
       {{kItemStoredJobType, kBoxJob}, {kItemTraySheets, 1}, {kItemBannerFromTray, 1}, {kItemBackCover, 1},
        {kItemInsertSheets, 1}, {kItemFirstInsertSheet, 2}},
       0, 2, 0, 0, 0, 0, 0},
      {"other stored jobs keep them",
       {{kItemStoredJobType, 2}, {kItemTraySheets, 1}, {kItemBackCover, 1}, {kItemInsertSheets, 1}},
       2, 2, 1, 3, 1, 4, 0},
  };
  const std::vector<BYTE> defaults(pdev()->devmode, pdev()->devmode + render::kDevmodeLongSize);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::copy(defaults.begin(), defaults.end(), pdev()->devmode);
    SetItem(pdev(), kItemLanguageVersion, 0x1020007);
    SetItems(pdev(), c.items);
    // The rebuild reads the devmode, so it must follow the items; if it fails, the fields below
    // would say nothing about this row.
    ASSERT_EQ(render::RebuildJobRecords(pdev()), 0);
    const stream::JobInfo& job = pdev()->jobInfo;
    EXPECT_EQ(job.bannerMode, c.bannerMode);
    EXPECT_EQ(job.bannerTray, c.bannerTray);
    EXPECT_EQ(job.backCover, c.cover);
    EXPECT_EQ(job.backCoverTray, c.coverTray);
    EXPECT_EQ(job.insertSheets, c.inserts);
    EXPECT_EQ(job.insertTray, c.insertTray);
    EXPECT_EQ(job.insertSheetNumbers[0], c.firstInsert);
  }
}

// A job of three one-sided pages on tray 1 with a banner sheet, an insert sheet before the second sheet
// and a closing cover: what each sheet side is fed from, in stream order. "page N" is a drawn page
// start with input-bin byte N, "white N" a white one, "break" a section break, "notice" the
// orientation notice.
TEST_F(SheetsModelTest, BannerInsertAndCoverSheetsTakeTheirPlacesInTheStream) {
  struct Case {
    const char* what;
    std::vector<Item> items;
    std::vector<std::string> sheets;
  };
  const std::vector<Item> insertAndCover = {
      {kItemTraySheets, 1}, {kItemBackCover, 1}, {kItemInsertSheets, 1}, {kItemInsertTray, 4}, {kItemFirstInsertSheet, 2}};
  // Takes its list by value and puts the shared items in front, so a row's own items are set last.
  auto with = [&](std::vector<Item> more) {
    more.insert(more.begin(), insertAndCover.begin(), insertAndCover.end());
    return more;
  };
  // In the first row page 1 uses banner tray 2, the insert from tray 4 precedes sheet 2, and the
  // cover comes from tray 3, whose input-bin byte is 5. In the second the white banner does not
  // count as a sheet, so the insert still precedes the second drawn page; the cover shares tray 1
  // with the pages and gets a break before it.
  const Case cases[] = {
      {"first sheet from the banner tray; the orientation notice goes with each drawn page",
       with({{kItemBannerFromTray, 1}, {kItemOrientationNotice, 1}}),
       {"header", "notice", "page 2", "white 4", "break", "notice", "page 1", "notice", "page 1", "white 5",
        "footer"}},
      {"white banner sheet, cover from the current tray", with({{kItemBackCoverTray, 1}}),
       {"header", "white 2", "break", "page 1", "white 4", "break", "page 1", "page 1", "break", "white 1", "footer"}},
      {"box job", with({{kItemStoredJobType, kBoxJob}, {kItemBannerFromTray, 1}}),
       {"header", "page 1", "page 1", "page 1", "footer"}},
  };
  const std::vector<BYTE> defaults(pdev()->devmode, pdev()->devmode + render::kDevmodeLongSize);
  // Saved beside the devmode because a whole job is printed per row, and each must start from the
  // same bytes.
  const std::vector<BYTE> printerData(pdev()->printerData, pdev()->printerData + render::kPrinterDataSize);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Reset();
    engine::BindDevice(device(), printer());
    std::copy(defaults.begin(), defaults.end(), pdev()->devmode);
    std::copy(printerData.begin(), printerData.end(), pdev()->printerData);
    SetItem(pdev(), kItemLanguageVersion, 0x1020007);
    SetItems(pdev(), c.items);
    std::u16string name = u"Sheets";
    ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
    // A fatal failure inside a helper only returns from the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(PrintPagesAndEnd(3));

    std::vector<dump::KvtIssue> issues;
    std::vector<std::string> sheets;
    for (const auto& command : dump::SplitStream(Output().data(), Output().size(), issues)) {
      const std::string code = dump::CodeText(command.code);
      // Commands with other codes are passed over, so the list keeps just the sheet order.
      if (code == "E A") sheets.push_back("header");
      if (code == "E B") sheets.push_back("footer");
      if (code == "F C") sheets.push_back("break");
      if (code == "F I") sheets.push_back("notice");
      if (code == "FF ED") {
        // White pages start with colour argument 3 (the job is not automatic colour).
        const bool white = command.payload[0] == 3;
        // The second payload byte is the input bin: a payload starting 3, 4 becomes "white 4".
        sheets.push_back((white ? "white " : "page ") + std::to_string(command.payload[1]));
      }
    }
    EXPECT_EQ(sheets, c.sheets);
  }
}

}  // namespace
}  // namespace kvt::test
