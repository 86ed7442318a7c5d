#include <algorithm>
#include <functional>

#include "sheets_model.h"
#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/doc/job_control.h"
#include "winnt4.0/render/doc/job_records_seed.h"
#include "winnt4.0/render/doc/page_arguments.h"
#include "winnt4.0/render/doc/white_pages.h"
#include "winnt4.0/render/storing/page_storing.h"

namespace kvt::test {
namespace {

using Codes = std::vector<std::string>;

constexpr DWORD kItemFormSourceTray = 0x0109;

struct WhitePageItem {
  DWORD id, value;
};

// A job on a PDEV of the sheets model whose devmode asks for two-sided (or one-sided) printing. The
// devmode items a test gives are set before the document starts, so the job records take them from
// the devmode; what the records cannot take from it yet is laid in by hand once the job is set up.
class WhitePagesTest : public SheetsModelTest {
 protected:
  using Settings = std::function<void(stream::JobInfo&)>;

  void UseDuplex(bool twoSided) {
    DrvDisablePDEV(pdev_);
    std::vector<BYTE> devmode = Devmode();
    reinterpret_cast<DEVMODEW*>(devmode.data())->dmDuplex = twoSided ? 2 : 1;
    pdev_ = Enable(devmode);
    ASSERT_NE(pdev_, nullptr);
    surface_.dhpdev = pdev_;
  }

  // The tray of the next sheet, whichever devmode word the model reads it from.
  void SelectTray(WORD tray) {
    reinterpret_cast<DEVMODEW*>(pdev()->devmode)->dmDefaultSource = tray;
    SetItem(pdev(), kItemFormSourceTray, tray);
  }

  // Pages with drawing; trays[i], when given, feeds page i.
  void PrintPages(int pages, const std::vector<WhitePageItem>& items, const std::vector<WORD>& trays = {},
                  const Settings& byHand = {}) {
    for (const WhitePageItem& item : items) SetItem(pdev(), item.id, item.value);
    std::u16string name = u"Sheets";
    ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
    for (int i = 0; i < pages; ++i) {
      if (static_cast<size_t>(i) < trays.size()) SelectTray(trays[i]);
      ASSERT_TRUE(DrvStartPage(surface()));
      ASSERT_TRUE(Draw());
      if (i == 0 && byHand) byHand(pdev()->jobInfo);
      ASSERT_TRUE(DrvSendPage(surface()));
    }
    ASSERT_TRUE(DrvEndDoc(surface(), 0));
    ExpectWholeJobChecks();
  }

  static long Count(const Codes& codes, const char* code) { return std::count(codes.begin(), codes.end(), code); }
};

TEST_F(WhitePagesTest, BackFaceAtDocumentEndOnlyWhereTheDeviceNeedsIt) {
  struct Case { const char* what; bool twoSided; int pages; bool reverse; bool driverCopies; DWORD version; long sides; };
  const Case cases[] = {
      {"odd pages in order", true, 3, false, false, 0x1020007, 3},
      {"odd pages in reverse order", true, 3, true, false, 0x1020007, 4},
      {"even pages in reverse order", true, 2, true, false, 0x1020007, 2},
      {"one-sided job in reverse order", false, 3, true, false, 0x1020007, 3},
      {"driver copies on an old device", true, 3, false, true, 0x1010902, 4},
      {"driver copies on a device with sections", true, 3, false, true, 0x1010903, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseDuplex(c.twoSided);
    engine::Reset();
    engine::BindDevice(device(), printer());
    // The builder makes no driver copies on this model: they are laid in by hand.
    PrintPages(c.pages, {{kItemReverseOrder, c.reverse ? 1u : 0u}, {kItemLanguageVersion, c.version}}, {},
               [&](stream::JobInfo& job) { job.driverCollate = c.driverCopies ? 1 : 0; });
    const Codes codes = Written();
    EXPECT_EQ(Count(codes, "FF EA"), c.sides);
    if (c.sides > c.pages) {
      // The white back face comes after the last page and before the job footer.
      const auto footer = std::find(codes.rbegin(), codes.rend(), "E B");
      const auto lastEnd = std::find(codes.rbegin(), codes.rend(), "FF EA");
      EXPECT_GT(lastEnd - codes.rbegin(), footer - codes.rbegin());
      EXPECT_EQ(pdev()->stream.pageCtrl.face, 0);
    }
  }
}

TEST_F(WhitePagesTest, TrayChangeStartsANewSheetAndWhitensTheBackOnlyInReverseOrder) {
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "reverse order" : "in order");
    UseDuplex(true);
    engine::Reset();
    engine::BindDevice(device(), printer());
    PrintPages(2, {{kItemReverseOrder, reverse ? 1u : 0u}}, {1, 2});
    const Codes codes = Written();
    // In reverse order: the first sheet's back and, at the end, the second sheet's back are white.
    EXPECT_EQ(Count(codes, "FF EA"), reverse ? 4 : 2);
    const stream::PageCtrl& c = pdev()->stream.pageCtrl;
    EXPECT_EQ(c.sheetNumber, reverse ? 2 : 1);
    EXPECT_EQ(c.face, reverse ? 0 : 1) << "the second page is the front of a new sheet";
    EXPECT_EQ(c.pageTray, 2);
  }
}

// A sheet that still holds a page cannot be fed again: the page start is refused and the job ends,
// rather than the change skipping a back face that holds that page.
TEST_F(WhitePagesTest, TrayChangeIsRefusedWhileAPageIsOnTheSheet) {
  UseDuplex(true);
  SelectTray(1);
  std::u16string name = u"Sheets";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(Draw());
  ASSERT_TRUE(DrvSendPage(surface()));
  pdev()->stream.pageCtrl.logicalPagesOnSheet = 1;
  SelectTray(2);
  ASSERT_TRUE(DrvStartPage(surface()));
  EXPECT_FALSE(Draw());
  EXPECT_NE(render::JobFlags(pdev()) & render::kJobAborted, 0u);
  EXPECT_EQ(pdev()->stream.pageCtrl.face, 1) << "the back face was not skipped";
  DrvSendPage(surface());
  DrvEndDoc(surface(), 0);
  const Codes codes = Written();
  EXPECT_EQ(Count(codes, "FF ED"), 1);
  EXPECT_EQ(Count(codes, "FF F3"), 1);
}

TEST_F(WhitePagesTest, SameTrayKeepsBothFacesOfASheet) {
  UseDuplex(true);
  PrintPages(2, {}, {1, 1});
  EXPECT_EQ(Count(Written(), "FF EA"), 2);
  EXPECT_EQ(pdev()->stream.pageCtrl.sheetNumber, 1);
  EXPECT_EQ(pdev()->stream.pageCtrl.face, 0);
}

TEST_F(WhitePagesTest, InsertSheetNamedTwiceIsMadeOnceBeforeItsSheet) {
  UseDuplex(false);
  PrintPages(4, {{kItemInsertSheets, 1}, {kItemInsertTray, 2}, {kItemFirstInsertSheet, 3},
                {kItemFirstInsertSheet + 5, 3}, {kItemLanguageVersion, 0x1020007}},
             {1, 1, 1, 1});
  const Codes codes = Written();
  EXPECT_EQ(Count(codes, "FF EA"), 5);
  EXPECT_EQ(Count(codes, "F C"), 1) << "a section break follows the insert sheet";
  // Page starts (FF ED) between the starts of the physical pages: the insert goes with the third.
  std::vector<long> startsPerPage;
  for (const std::string& code : codes) {
    if (code == "FF E7") startsPerPage.push_back(0);
    if (code == "FF ED" && !startsPerPage.empty()) ++startsPerPage.back();
  }
  EXPECT_EQ(startsPerPage, (std::vector<long>{1, 1, 2, 1}));
  const stream::JobInfo& job = pdev()->jobInfo;
  EXPECT_TRUE(std::all_of(std::begin(job.insertSheetNumbers), std::end(job.insertSheetNumbers),
                          [](WORD n) { return n == 0; }));
  EXPECT_EQ(pdev()->stream.pageCtrl.pageTray, 1) << "the pages keep their own tray";
}

// In reverse page order an insert sheet is stored with the page before which it belongs, after that
// page's end: the page and its insert come back together, so the reversed stack keeps the insert in
// front of its sheet.
TEST_F(WhitePagesTest, ReverseOrderStoresTheInsertSheetWithItsPage) {
  UseDuplex(false);
  PrintPages(3, {{kItemInsertSheets, 1}, {kItemInsertTray, 2}, {kItemFirstInsertSheet, 2},
                {kItemReverseOrder, 1}, {kItemLanguageVersion, 0x1020007}},
             {1, 1, 1});
  const Codes codes = Written();
  // Page starts (FF ED) between a stored page's start (FF F1) and its end (FF F0).
  std::vector<long> startsPerStoredPage;
  bool stored = false;
  for (const std::string& code : codes) {
    if (code == "FF F1") {
      startsPerStoredPage.push_back(0);
      stored = true;
    }
    if (code == "FF F0") stored = false;
    if (code == "FF ED") {
      EXPECT_TRUE(stored) << "every sheet is stored";
      if (stored) ++startsPerStoredPage.back();
    }
  }
  EXPECT_EQ(startsPerStoredPage, (std::vector<long>{1, 2, 1})) << "the insert before sheet 2 goes with page 2";
  EXPECT_EQ(Count(codes, "00 EE"), 3) << "the pages come back once each";
}

// Booklet and poster pages are stored for their layout: in page order each insert sheet goes out at
// the start of the page before whose sheet it belongs, ahead of that page's storing (so ahead of the
// folded booklet, and between the poster pages' tiles); in reverse order the page would have to be
// stored with all pages, which a booklet or poster cannot, and the job stops at its first page.
TEST_F(WhitePagesTest, BookletAndPosterPagesTakeInsertsInPageOrderAndStopInReverseOrder) {
  constexpr DWORD kItemLayoutKind = 0x0141, kItemPosterSize = 0x0128, kItemColorMode = 0x010E;
  struct Case {
    const char* what;
    std::vector<WhitePageItem> layout;
    DWORD reverse;
  };
  const Case cases[] = {
      {"booklet in order", {{kItemLayoutKind, 2}}, 0},
      {"booklet in reverse order", {{kItemLayoutKind, 2}}, 1},
      {"poster in order", {{kItemLayoutKind, 1}, {kItemPosterSize, 0x202}}, 0},
      {"poster in reverse order", {{kItemLayoutKind, 1}, {kItemPosterSize, 0x202}}, 1},
      // Automatic colour stores no poster or booklet page of its own: the insert still goes out ahead.
      {"booklet in automatic colour", {{kItemLayoutKind, 2}, {kItemColorMode, 0}}, 0},
      {"poster in automatic colour", {{kItemLayoutKind, 1}, {kItemPosterSize, 0x202}, {kItemColorMode, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseDuplex(false);
    engine::Reset();
    engine::BindDevice(device(), printer());
    std::vector<WhitePageItem> items = {{kItemInsertSheets, 1}, {kItemInsertTray, 2}, {kItemFirstInsertSheet, 2},
                                        {kItemReverseOrder, c.reverse}, {kItemLanguageVersion, 0x1020007}};
    items.insert(items.end(), c.layout.begin(), c.layout.end());
    for (const WhitePageItem& item : items) SetItem(pdev(), item.id, item.value);
    std::u16string name = u"Laid out";
    ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
    bool drawn = true;
    for (int page = 0; page < 3 && drawn; ++page) {
      SelectTray(1);
      ASSERT_TRUE(DrvStartPage(surface()));
      drawn = Draw();
      if (drawn) {
        ASSERT_TRUE(DrvSendPage(surface()));
      }
    }
    if (c.reverse != 0) {
      EXPECT_FALSE(drawn) << "the first page stops the job";
      EXPECT_NE(render::JobFlags(pdev()) & render::kJobAborted, 0u);
      DrvEndDoc(surface(), 0);
      const Codes codes = Written();
      EXPECT_EQ(Count(codes, "FF F1"), 0) << "no page stored";
      EXPECT_EQ(Count(codes, "F E"), 0) << "no insert sheet";
      continue;
    }
    ASSERT_TRUE(drawn);
    ASSERT_TRUE(DrvEndDoc(surface(), 0));
    ExpectWholeJobChecks();
    const Codes codes = Written();
    // The insert's uncharged white page: outside every stored page, before the second page (the
    // one-sided job's sheet 2) is stored.
    const auto insert = std::find(codes.begin(), codes.end(), "F E");
    ASSERT_NE(insert, codes.end());
    EXPECT_EQ(Count(codes, "F E"), 1);
    long open = 0, storedBefore = 0;
    for (auto at = codes.begin(); at != insert; ++at) {
      if (*at == "FF F1") ++open, ++storedBefore;
      if (*at == "FF F0") --open;
    }
    EXPECT_EQ(open, 0) << "the insert is no part of a stored page";
    EXPECT_EQ(storedBefore, 1) << "it goes before the second page, whose sheet it precedes";
    EXPECT_EQ(Count(codes, "FF F1"), 3);
  }
}

// On a device without section breaks, an insert sheet in a two-sided job gets a white back when its
// own tray prints both faces (else the next page would land on it), and none from a one-sided tray,
// whatever the banner tray can do.
TEST_F(WhitePagesTest, InsertSheetBackIsWhitenedByWhatItsOwnTrayCanDo) {
  struct Case { const char* what; WORD insertTray; WORD bannerTray; long sides; };
  const Case cases[] = {
      {"two-sided insert tray, one-sided banner tray", 2, 4, 5},
      {"one-sided insert tray, two-sided banner tray", 4, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseDuplex(true);
    engine::Reset();
    engine::BindDevice(device(), printer());
    // Three pages: the third starts sheet 2, after the insert.
    PrintPages(3, {{kItemInsertSheets, 1}, {kItemInsertTray, c.insertTray}, {kItemFirstInsertSheet, 2},
                   {0x014D, c.bannerTray}, {kItemLanguageVersion, 0x1010902}},
               {1, 1, 1});
    EXPECT_EQ(Count(Written(), "FF EA"), c.sides);
  }
}

TEST_F(WhitePagesTest, BackCoverComesBeforeTheFooterWithABreakOnTheCurrentTray) {
  struct Case { const char* what; WORD coverTray; long breaks; };
  for (const Case& c : {Case{"cover from the current tray", 1, 1}, Case{"cover from another tray", 2, 0}}) {
    SCOPED_TRACE(c.what);
    UseDuplex(false);
    engine::Reset();
    engine::BindDevice(device(), printer());
    PrintPages(1, {{kItemBackCover, 1}, {kItemBackCoverTray, c.coverTray}, {kItemLanguageVersion, 0x1020007}}, {1});
    const Codes codes = Written();
    EXPECT_EQ(Count(codes, "FF EA"), 2);
    EXPECT_EQ(Count(codes, "F C"), c.breaks);
    EXPECT_EQ(*(std::find(codes.rbegin(), codes.rend(), "E B") + 2), "FF EA") << "cover, then E P 5 and E B";
  }
}

// On a device without section breaks the cover from the last page's tray must start a sheet of its
// own: a last sheet printed on its front only gets a white back first, a full one nothing.
TEST_F(WhitePagesTest, CoverOnAnOldDeviceNeverLandsOnTheLastPagesBack) {
  struct Case { int pages; long sides; };
  for (const Case& c : {Case{1, 3}, Case{2, 3}}) {
    SCOPED_TRACE(c.pages);
    UseDuplex(true);
    engine::Reset();
    engine::BindDevice(device(), printer());
    PrintPages(c.pages, {{kItemBackCover, 1}, {kItemBackCoverTray, 1}, {kItemLanguageVersion, 0x1010902}},
               std::vector<WORD>(c.pages, 1));
    EXPECT_EQ(Count(Written(), "FF EA"), c.sides);
  }
}

// A white page, then the break after a banner or insert sheet, written after a page of the job.
TEST_F(WhitePagesTest, WhitePageAndSectionBreakFollowTheDeviceVersion) {
  struct Case {
    const char* what; bool twoSided; DWORD version; DWORD colorMode; BYTE colorArgument; Codes written;
  };
  const Codes whiteNew = {"FF D5", "FF D4", "FF ED", "FF EC", "F E", "FF EA"};
  const Codes whiteOld = {"FF D5", "FF D4", "FF ED", "FF EC", "FF EB", "FF EA"};
  auto then = [](Codes a, const Codes& b) { a.insert(a.end(), b.begin(), b.end()); return a; };
  const Case cases[] = {
      {"new device: uncharged page, section break", true, 0x1020000, 0, 1, then(whiteNew, {"F C"})},
      {"sections but charged pages", true, 0x1010903, 2, 3, then(whiteOld, {"F C"})},
      {"old device, two-sided: a white back", true, 0x1010902, 1, 3, then(whiteOld, whiteOld)},
      {"old device, one-sided: nothing more", false, 0x1010902, 1, 3, whiteOld},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseDuplex(c.twoSided);
    engine::Reset();
    engine::BindDevice(device(), printer());
    std::u16string name = u"Sheets";
    ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
    ASSERT_TRUE(DrvStartPage(surface()));
    ASSERT_TRUE(Draw());
    ASSERT_TRUE(DrvSendPage(surface()));
    stream::JobInfo& job = pdev()->jobInfo;
    job.languageVersion = c.version;
    job.colorMode = c.colorMode;
    job.bannerTray = 1;
    EXPECT_EQ(render::OutputWhitePage(pdev(), 2), 0);
    EXPECT_EQ(render::OutputWhitePagePdl(pdev(), 1), 0);
    EXPECT_EQ(render::JobFlags(pdev()) & render::kJobPhysicalPageOpen, 0u) << "no page is left open";
    ASSERT_TRUE(DrvEndDoc(surface(), 0));
    ExpectWholeJobChecks();

    std::vector<dump::KvtIssue> issues;
    const auto commands = dump::SplitStream(Output().data(), Output().size(), issues);
    // The page ends with FF EA and E P 3; what was added follows.
    const auto pageEnd = std::find_if(commands.begin(), commands.end(),
                                      [](const dump::KvtParsedCommand& p) { return dump::CodeText(p.code) == "FF EA"; });
    ASSERT_NE(pageEnd, commands.end());
    const size_t before = static_cast<size_t>(pageEnd - commands.begin()) + 2;
    Codes added;
    for (size_t i = before; i < commands.size(); ++i) added.push_back(dump::CodeText(commands[i].code));
    // What follows the break is the document end: FF D4, E P, E B, FF F3, FF F5.
    ASSERT_GE(added.size(), 5u);
    added.resize(added.size() - 5);
    EXPECT_EQ(added, c.written);
    const auto startPage = std::find_if(commands.begin() + static_cast<long>(before), commands.end(),
                                        [](const dump::KvtParsedCommand& p) { return dump::CodeText(p.code) == "FF ED"; });
    ASSERT_NE(startPage, commands.end());
    EXPECT_EQ(startPage->payload[0], c.colorArgument);
    EXPECT_EQ(startPage->payload[1], render::InputBinArgument(pdev(), 2)) << "fed from the tray asked for";
  }
}

// With all pages stored, the skipped back face is kept as an empty page of its own; without a storing
// run there is nowhere to keep it.
TEST_F(WhitePagesTest, StoredJobKeepsTheSkippedBackFaceAsAPage) {
  UseDuplex(true);
  std::u16string name = u"Sheets";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(Draw());
  ASSERT_TRUE(DrvSendPage(surface()));
  pdev()->jobInfo.storeAllPages = 1;
  const stream::PageCtrl& c = pdev()->stream.pageCtrl;
  ASSERT_EQ(c.face, 1);
  EXPECT_EQ(render::SkipBackfaceInDuplex(pdev(), FALSE), -1) << "no storing run";
  ASSERT_EQ(render::_storeAllPage_start(pdev()), 0);
  EXPECT_EQ(c.face, 1) << "a refused skip leaves the sheet as it was";
  EXPECT_EQ(c.physicalPagesEnded, 1);
  EXPECT_EQ(render::SkipBackfaceInDuplex(pdev(), FALSE), 0);
  EXPECT_EQ(c.storedPages, 1);
  EXPECT_EQ(c.physicalPagesEnded, 2) << "the next page is stored without a gap";
  EXPECT_EQ(c.face, 0);
  EXPECT_EQ(render::_pageStoring_dispose(pdev()), 0);
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  ExpectWholeJobChecks();
  const Codes codes = Written();
  const auto stored = std::find(codes.begin(), codes.end(), "FF F1");
  ASSERT_NE(stored, codes.end());
  EXPECT_EQ(*(stored + 1), "FF F0") << "an empty page";
  EXPECT_EQ(Count(codes, "FF EA"), 1) << "no white page is printed";
}

// Banner mode 1: the first sheet comes from the banner tray, both its faces only when the banner paper
// takes two sides there; the page after the banner reads its own tray again.
TEST_F(WhitePagesTest, BannerTrayFeedsOnlyTheFirstSheet) {
  struct Case { const char* what; bool twoSided; WORD bannerTray; std::vector<WORD> trays; DWORD simplexBanner; };
  const Case cases[] = {
      {"one-sided job", false, 2, {2, 1, 1}, 0},
      {"two-sided banner paper", true, 2, {2, 2, 1}, 0},
      {"banner tray that prints one side", true, 4, {4, 1, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseDuplex(c.twoSided);
    SelectTray(1);
    reinterpret_cast<DEVMODEW*>(pdev()->devmode)->dmDefaultSource = 15;  // paper by form
    SetItem(pdev(), kItemTraySheets, 1);
    SetItem(pdev(), kItemBannerFromTray, 1);
    SetItem(pdev(), kItemSheetBannerTray, c.bannerTray);
    ASSERT_EQ(render::RebuildJobRecords(pdev()), 0);
    const stream::JobInfo& job = pdev()->jobInfo;
    ASSERT_EQ(job.bannerMode, 1u);
    std::vector<WORD> trays;
    for (WORD page = 0; page < 3; ++page) {
      pdev()->stream.pageCtrl.physicalPagesEnded = page;
      trays.push_back(render::GetInputTray(pdev()));
    }
    EXPECT_EQ(trays, c.trays);
    EXPECT_EQ(job.bannerMode, 0u);
    EXPECT_EQ(job.bannerSimplex, c.simplexBanner);
  }
}

}  // namespace
}  // namespace kvt::test
