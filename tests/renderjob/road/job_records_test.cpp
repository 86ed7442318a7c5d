/*
 * Checks the records the driver builds when a job is set up, namely the job, layout and paper
 * records and the page control, against the devmode and printer data they are derived from. Some
 * tests print a short document and read the records off the PDEV or the commands out of the
 * recorded stream; others call RebuildJobRecords directly, with no document. Settings that enter
 * through a devmode need a new PDEV, which must also be put into the surface, while items set on
 * the living PDEV have to be in place before the document starts. Cases that share a PDEV restore
 * or clear what the previous one left.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "job_fixture.h"
#include "win_ddm/dma_item_core.h"
#include "winnt4.0/render/doc/job_records_seed.h"

namespace kvt::test {
namespace {

constexpr DWORD kItemOrientationNotice = 0x141D;
constexpr size_t kOutputPaperOffset = 296;  // devmode item 0x106
constexpr size_t kFormSourceTrayOffset = 302;  // devmode item 0x109
// The same item as the offset above, for the test that sets it through SetItem instead of copying
// bytes into a devmode.
constexpr DWORD kItemFormSourceTrayId = 0x0109;

// StartJob leaves the document open with its records built, so a test can inspect them and must
// then send the page and end the document itself.
class JobRecordsTest : public JobRoadTest {
 protected:
  // Starts the document and the job with one drawing call.
  void StartJob() {
    std::u16string name = u"Records";
    ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
    ASSERT_TRUE(DrvStartPage(surface()));
    // The first drawing call is what opens the page, so the records are read after it and not
    // straight after DrvStartPage.
    ASSERT_TRUE(Draw());
  }
};

TEST_F(JobRecordsTest, LanguageVersionComesFromThePrinterDataWithinTheDriversRange) {
  struct Case { DWORD stored; DWORD used; };
  // Versions are held between 0x1010501 and 0x1020007: 0x1010903 passes unchanged, 0x1030000 comes
  // down to the upper end, and 0x1010500 and an unset 0 come up to the lower.
  const Case cases[] = {{0x1010903, 0x1010903}, {0x1030000, 0x1020007}, {0x1010500, 0x1010501}, {0, 0x1010501}};
  for (const Case& c : cases) {
    SetItem(pdev(), kItemLanguageVersion, c.stored);
    // All cases run on one PDEV, so the flags left by the previous document are cleared before the
    // next one starts.
    JobFlags(pdev()) = 0;
    std::u16string name = u"v";
    ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
    ASSERT_TRUE(DrvStartPage(surface()));
    ASSERT_TRUE(Draw());
    EXPECT_EQ(pdev()->jobInfo.languageVersion, c.used) << std::hex << c.stored;
    ASSERT_TRUE(DrvSendPage(surface()));
    ASSERT_TRUE(DrvEndDoc(surface(), 0));
  }
}

TEST_F(JobRecordsTest, PaperRecordsComeFromTheFormsInTenthsOfAMillimetre) {
  struct Case { WORD outputPaper; WORD recordPaper; WORD width; WORD length; };
  // As the input paper: the sheet takes the input record at its start; A3 chosen on its own.
  const Case cases[] = {{267, 9, 2100, 2970}, {8, 8, 2970, 4200}};
  for (const Case& c : cases) {
    std::vector<BYTE> dm = Devmode();
    // The item has no member in the public DEVMODEW, so it is copied by offset, and before Enable,
    // which takes the devmode in.
    std::memcpy(dm.data() + kOutputPaperOffset, &c.outputPaper, sizeof(c.outputPaper));
    DrvDisablePDEV(pdev_);
    pdev_ = Enable(dm);
    ASSERT_NE(pdev_, nullptr);
    surface_.dhpdev = pdev_;
    StartJob();
    const stream::KvtPaperRecord& in = pdev()->layoutInfo.inputPaper;
    EXPECT_EQ(in.width, 2100);
    EXPECT_EQ(in.length, 2970);
    EXPECT_EQ(in.imageableWidth, 2016);
    EXPECT_EQ(in.imageableLength, 2886);
    EXPECT_EQ(in.xOffset, 42);
    // The margins and the printable width must fill the sheet exactly: 2016 of 2100 leaves 84 for
    // both sides, and the offset of 42 is half of that.
    EXPECT_EQ(in.leftMargin + in.rightMargin + in.imageableWidth, in.width);
    EXPECT_EQ(in.twoSided, 1u);
    const stream::KvtPaperRecord& out = pdev()->layoutInfo.outputPaper;
    EXPECT_EQ(out.paper, c.recordPaper);
    EXPECT_EQ(pdev()->jobInfo.outputFollowsInput, c.outputPaper == 267 ? 1u : 0u);
    EXPECT_EQ(out.width, c.width);
    EXPECT_EQ(out.length, c.length);
    EXPECT_EQ(out.twoSided, 1u) << "A4 and A3 can be printed on both faces";
    DrvSendPage(surface());
    DrvEndDoc(surface(), 0);
  }
}

TEST_F(JobRecordsTest, LandscapeInputPaperKeepsItsPortraitSizes) {
  std::vector<BYTE> dm = Devmode();
  auto* pub = reinterpret_cast<DEVMODEW*>(dm.data());
  pub->dmOrientation = DMORIENT_LANDSCAPE;
  // A DEVMODE member counts only when its bit in dmFields is set, so the orientation needs both
  // lines.
  pub->dmFields |= DM_ORIENTATION;
  DrvDisablePDEV(pdev_);
  pdev_ = Enable(dm);
  ASSERT_NE(pdev_, nullptr);
  surface_.dhpdev = pdev_;
  StartJob();
  EXPECT_EQ(pdev()->layoutInfo.inputPaper.width, 2100);
  EXPECT_EQ(pdev()->layoutInfo.inputPaper.length, 2970);
  // The turn is carried by this word, 1 for landscape, although the devmode's own constant is 2;
  // width and length are not swapped.
  EXPECT_EQ(pdev()->layoutInfo.orientation, 1u);
  DrvSendPage(surface());
  DrvEndDoc(surface(), 0);
}

TEST_F(JobRecordsTest, OrientationNoticePrecedesThePageStart) {
  SetItem(pdev(), kItemOrientationNotice, 1);
  StartJob();
  ASSERT_TRUE(DrvSendPage(surface()));
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  const std::vector<std::string> codes = Written();
  const auto notice = std::find(codes.begin(), codes.end(), "F I");
  ASSERT_NE(notice, codes.end());
  EXPECT_LT(std::find(codes.begin(), codes.end(), "FF E7"), notice);
  // The search starts at the notice, so it proves a page start after it, not merely one somewhere
  // in the stream.
  EXPECT_NE(std::find(notice, codes.end(), "FF ED"), codes.end());
  ExpectWholeJobChecks();
}

TEST_F(JobRecordsTest, PaperDirectionFollowsTheSheetTheLayoutMakes) {
  struct Case { DWORD pagesPerSide; SHORT orientation; DWORD turns; DWORD direction; };
  // Direction 1 is upright and 3 is turned. Two pages on a side turn a portrait page, giving 3
  // with turns 1; four pages keep the page's own orientation, so portrait stays 1 and landscape 3.
  const Case cases[] = {{1, 1, 0, 1}, {1, 2, 0, 3}, {2, 1, 1, 3}, {4, 1, 0, 1}, {4, 2, 0, 3}};
  for (const Case& c : cases) {
    SetItem(pdev(), 0x0127, c.pagesPerSide);
    // The orientation is changed in the PDEV's own devmode, without a new PDEV; the job set-up
    // reads it when StartJob draws.
    render::PublicDevmode(pdev())->dmOrientation = c.orientation;
    JobFlags(pdev()) = 0;
    StartJob();
    EXPECT_EQ(pdev()->layoutInfo.nupTurnsPage, c.turns) << c.pagesPerSide << " " << c.orientation;
    EXPECT_EQ(pdev()->stream.pageCtrl.paperDirection, c.direction) << c.pagesPerSide << " " << c.orientation;
    ASSERT_TRUE(DrvSendPage(surface()));
    ASSERT_TRUE(DrvEndDoc(surface(), 0));
  }
}

TEST_F(JobRecordsTest, LayoutTakesZoomBindingOriginAndAdjustmentFromTheDevmode) {
  // An offset of 0 means the item is set the normal way; any other value is the devmode byte to
  // overwrite.
  struct Setting { DWORD id; DWORD value; size_t rawOffset = 0; };  // raw: a byte the item check would refuse
  struct Case { const char* what; std::vector<Setting> settings; bool starts; };
  const Case cases[] = {
      {"zoom 50", {{0x0501, 1}, {0x0107, 50}}, true},
      {"zoom 401", {{0x0501, 1}, {0x0107, 401}}, false},
      {"binding side 5 is the bottom", {{0x010B, 5}, {0x010C, 120}}, true},
      {"binding side 9 is unknown", {{0x010B, 9, 308}}, false},
      {"origin centre, adjusted print position", {{0x017E, 4}, {0x01CB, 1}, {0x01CC, 30}}, true},
  };
  for (const Case& c : cases) {
    // A new PDEV for each case keeps a refused zoom or binding side from reaching the cases that
    // follow.
    DrvDisablePDEV(pdev_);
    pdev_ = Enable(Devmode());
    ASSERT_NE(pdev_, nullptr);
    surface_.dhpdev = pdev_;
    for (const Setting& s : c.settings) {
      if (s.rawOffset != 0) {
        pdev()->devmode[s.rawOffset] = static_cast<BYTE>(s.value);
      } else {
        SetItem(pdev(), s.id, s.value);
      }
    }
    std::u16string name = u"layout";
    // A layout the job cannot use stops the job before any page.
    const bool started = DrvStartDoc(surface(), name.data(), 1) && DrvStartPage(surface()) && Draw();
    EXPECT_EQ(started, c.starts) << c.what;
    DrvSendPage(surface());
    DrvEndDoc(surface(), 0);
  }
  // The records outlive the document, and the last PDEV is disabled in TearDown, so they can still
  // be read here. The order of the table matters: the origin case must stay last. Its zoom of 100
  // is the default, as that case sets none.
  const stream::LayoutInfo& l = pdev()->layoutInfo;  // the last case
  EXPECT_EQ(l.printOrigin, 4u);
  EXPECT_EQ(l.positionAdjust, 1u);
  EXPECT_EQ(l.positionAdjustX, 30);
  EXPECT_EQ(l.zoomPercent, 100);
}

// FF ED names the tray by the model's byte for it and the paper by the model's code, its size then
// left out.
TEST_F(JobRecordsTest, PageStartNamesTheTrayAndThePaperAsTheModelDoes) {
  struct Case { SHORT tray; BYTE inputBin; };
  // The tray number and the byte sent differ: 257 goes out as 3, and 99 goes out as 0.
  const Case cases[] = {{1, 1}, {257, 3}, {4, 4}, {99, 0}};
  for (const Case& c : cases) {
    std::vector<BYTE> dm = Devmode();
    reinterpret_cast<DEVMODEW*>(dm.data())->dmDefaultSource = c.tray;
    // The tray is written both to the public source member and to the driver's own item, so that
    // the two agree.
    std::memcpy(dm.data() + kFormSourceTrayOffset, &c.tray, sizeof(c.tray));
    const WORD asInput = 267;
    std::memcpy(dm.data() + kOutputPaperOffset, &asInput, sizeof(asInput));
    DrvDisablePDEV(pdev_);
    // Resetting between the two PDEVs empties the recorded output, so the search below sees this
    // case's job alone.
    engine::Reset();
    pdev_ = Enable(dm);
    ASSERT_NE(pdev_, nullptr);
    surface_.dhpdev = pdev_;
    StartJob();
    ASSERT_TRUE(DrvSendPage(surface()));
    ASSERT_TRUE(DrvEndDoc(surface(), 0));
    std::vector<dump::KvtIssue> issues;
    bool found = false;
    std::vector<WORD> layoutTrays;  // the current tray of each layout record
    for (const auto& command : dump::SplitStream(Output().data(), Output().size(), issues)) {
      const dump::PayloadView p(command.payload, command.length);
      if (dump::CodeText(command.code) == "FF D5") layoutTrays.push_back(p.u16(96));
      if (dump::CodeText(command.code) != "FF ED") continue;
      EXPECT_EQ(p.u8(1), c.inputBin) << c.tray;
      EXPECT_EQ(p.u8(2), 2) << "A4's own code";
      EXPECT_EQ(p.u32(3), 0u) << "no size with a named paper";
      found = true;
    }
    EXPECT_TRUE(found) << c.tray;
    EXPECT_EQ(pdev()->layoutInfo.currentTray, static_cast<WORD>(c.tray));
    // The layout record keeps the tray number as the devmode gives it, so 99 stays 99 here even
    // though the page start carries 0. The expected vector has two equal entries and so checks the
    // number of records as well.
    EXPECT_EQ(layoutTrays, std::vector<WORD>(2, static_cast<WORD>(c.tray))) << "at set-up and at the page start";
  }
}

// Thin lines and subpaths are switched per page on devices that know the drawing-mode command.
TEST_F(JobRecordsTest, DrawingModesGoToEveryPageOfDevicesThatKnowThem) {
  struct Case { DWORD version; DWORD thinLines; DWORD subpaths; LONG thinWord; LONG subpathWord; int modeByte; };
  // The switch lies between 0x1010700 and 0x1010701. From the later one the job words hold 0 or 1
  // and the page gets a mode byte, bit 0x1 for thin lines or 0x4 for subpaths; with the earlier
  // one both words are -1, even with both settings on.
  const Case cases[] = {
      {0x1010701, 1, 0, 1, 0, 0x1},
      {0x1010701, 0, 1, 0, 1, 0x4},
      {0x1010700, 1, 1, -1, -1, -1},  // -1: no command
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    engine::Reset();
    // The PDEV is kept across the reset, so the device is bound to the printer again before
    // anything is written.
    engine::BindDevice(device(), printer());
    SetItem(pdev(), kItemLanguageVersion, c.version);
    SetItem(pdev(), 0x050D, c.thinLines);
    SetItem(pdev(), 0x050E, c.subpaths);
    StartJob();
    EXPECT_EQ(pdev()->jobInfo.thinLineMode, c.thinWord);
    EXPECT_EQ(pdev()->jobInfo.subpathMode, c.subpathWord);
    ASSERT_TRUE(DrvSendPage(surface()));
    ASSERT_TRUE(DrvEndDoc(surface(), 0));
    ExpectWholeJobChecks();
    std::vector<dump::KvtIssue> issues;
    std::vector<int> modes;
    for (const auto& command : dump::SplitStream(Output().data(), Output().size(), issues)) {
      if (dump::CodeText(command.code) == "F F") modes.push_back(command.payload[0]);
    }
    // One page must give exactly one mode command, or none at all when the expected byte is
    // negative.
    EXPECT_EQ(modes, c.modeByte < 0 ? std::vector<int>{} : std::vector<int>{c.modeByte});
  }
}

// With blank pages skipped, a page without drawing leaves nothing in the stream; a job of blank pages
// only is a document without pages.
TEST_F(JobRecordsTest, SkippedBlankPagesLeaveNothing) {
  struct Case { DWORD skip; std::vector<bool> drawn; WORD pages; };
  // The same three pages count 3 without skipping and 2 with it, as the undrawn middle page is
  // dropped; two undrawn pages leave 0.
  const Case cases[] = {{0, {true, false, true}, 3}, {1, {true, false, true}, 2}, {1, {false, false}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pages);
    engine::Reset();
    engine::BindDevice(device(), printer());
    SetItem(pdev(), 0x0536, c.skip);
    std::u16string name = u"Blank";
    ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
    for (const bool drawn : c.drawn) {
      ASSERT_TRUE(DrvStartPage(surface()));
      // A blank page is still started and sent like the others; what makes it blank is that no
      // drawing call comes between.
      if (drawn) {
        ASSERT_TRUE(Draw());
      }
      ASSERT_TRUE(DrvSendPage(surface()));
    }
    ASSERT_TRUE(DrvEndDoc(surface(), 0));
    ExpectWholeJobChecks();
    EXPECT_EQ(pdev()->stream.pageCtrl.logicalPagesEnded, c.pages);
    const std::vector<std::string> codes = Written();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "FF ED"), c.pages);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), "E B"), c.pages > 0 ? 1 : 0) << "a footer only after pages";
  }
}

// A stamp with both its name and its text goes on every sheet or on every logical page; without either
// the job has no stamp.
TEST_F(JobRecordsTest, StampSettingsNeedTheStampsNameAndText) {
  // The first line of members holds what is set and the second the four job words expected from
  // it.
  struct Case {
    const char* what; std::u16string name, text; DWORD everySheetFlag, firstPage, transparent;
    DWORD sheet, page, first, seeThrough;
  };
  // The every-sheet flag chooses between the two words: 1 sets stampEverySheet, 0 sets
  // stampEveryPage. With the name or the text empty all four words are 0, although the three flags
  // are on.
  const Case cases[] = {
      {"every sheet", u"Draft", u"DRAFT", 1, 0, 1, 1, 0, 0, 1},
      {"every page, first page only", u"Draft", u"DRAFT", 0, 1, 0, 0, 1, 1, 0},
      {"no text", u"Draft", u"", 1, 1, 1, 0, 0, 0, 0},
      {"no name", u"", u"DRAFT", 1, 1, 1, 0, 0, 0, 0},
  };
  // The untouched devmode is saved once and copied back before each case, so a stamp name or text
  // set by one case cannot complete the stamp of another.
  const std::vector<BYTE> defaults(pdev()->devmode, pdev()->devmode + render::kDevmodeLongSize);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::copy(defaults.begin(), defaults.end(), pdev()->devmode);
    for (const auto& [id, text] : {std::pair{0x0129u, c.name}, std::pair{0x012Bu, c.text}}) {
      const char16_t* p = text.c_str();
      // A string item is passed as the address of a pointer to the text, and its size in bytes
      // includes the closing zero: "Draft" takes (5 + 1) * 2 = 12 and an empty text 2.
      ASSERT_EQ(dma_SetValue(id, pdev()->devmode, pdev()->printerData, DdmTypeWStr,
                             static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)), &p), 0);
    }
    SetItem(pdev(), 0x0508, c.everySheetFlag);
    SetItem(pdev(), 0x0506, c.firstPage);
    SetItem(pdev(), 0x0507, c.transparent);
    ASSERT_EQ(render::RebuildJobRecords(pdev()), 0);
    const stream::JobInfo& job = pdev()->jobInfo;
    EXPECT_EQ(job.stampEverySheet, c.sheet);
    EXPECT_EQ(job.stampEveryPage, c.page);
    EXPECT_EQ(job.stampFirstPage, c.first);
    EXPECT_EQ(job.stampTransparent, c.seeThrough);
  }
}

// Sheet settings come from the devmode at set-up; the sample model feeds cover and insert sheets from
// trays of their own (capability bit 38), so those items reach the job record too.
TEST_F(JobRecordsTest, SheetSettingsComeFromTheDevmode) {
  struct Item { DWORD id, value; };
  struct Case {
    const char* what;
    std::vector<Item> items;
    DWORD reverse, bannerMode;
    WORD bannerTray;
    DWORD storedType;
    // One expected value serves two words, so a case has to switch the back cover and the insert
    // sheets on or off together.
    DWORD sheets;  // back cover and insert sheets on
    WORD coverTray, insertTray, firstInsert;
  };
  // Banner mode 1 takes effect when the paper source item is 1; without that the mode falls to 0
  // while the banner tray 3 is still recorded. The white sheet, mode 2, needs neither item. In the
  // last case 0x0198 gives cover tray 2 and 0x0199 insert tray 4.
  const Case cases[] = {
      {"defaults", {}, 0, 0, 0, 0, 0, 0, 0, 0},
      {"reverse page order", {{0x0520, 1}}, 1, 0, 0, 0, 0, 0, 0, 0},
      {"banner from its tray", {{0x014C, 1}, {0x014D, 3}, {kItemFormSourceTrayId, 1}}, 0, 1, 3, 0, 0, 0, 0, 0},
      {"no banner to feed when the paper source names the tray", {{0x014C, 1}, {0x014D, 3}}, 0, 0, 3, 0, 0, 0, 0, 0},
      {"white banner sheet", {{0x014C, 2}}, 0, 2, 0, 0, 0, 0, 0, 0},
      {"banner before the language knows it", {{kItemLanguageVersion, 0x1010903}, {0x014C, 1}}, 0, 0, 0, 0, 0, 0, 0, 0},
      {"stored job", {{0x014E, 3}}, 0, 0, 0, 3, 0, 0, 0, 0},
      {"cover and inserts from their trays",
       {{0x0195, 1}, {0x0196, 1}, {0x0198, 2}, {0x0199, 4}, {0x072A, 2}}, 0, 0, 0, 0, 1, 2, 4, 2},
  };
  const std::vector<BYTE> defaults(pdev()->devmode, pdev()->devmode + render::kDevmodeLongSize);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::copy(defaults.begin(), defaults.end(), pdev()->devmode);
    // The version is set before the case's own items, so that a case can lower it again, as the
    // one with 0x1010903 does.
    SetItem(pdev(), kItemLanguageVersion, 0x1020007);
    for (const Item& item : c.items) SetItem(pdev(), item.id, item.value);
    ASSERT_EQ(render::RebuildJobRecords(pdev()), 0);
    const stream::JobInfo& job = pdev()->jobInfo;
    EXPECT_EQ(job.reversePageOrder, c.reverse);
    EXPECT_EQ(job.bannerMode, c.bannerMode);
    EXPECT_EQ(job.bannerTray, c.bannerTray);
    EXPECT_EQ(job.storedJobType, c.storedType);
    EXPECT_EQ(job.backCover, c.sheets);
    EXPECT_EQ(job.backCoverTray, c.coverTray);
    EXPECT_EQ(job.insertSheets, c.sheets);
    EXPECT_EQ(job.insertTray, c.insertTray);
    EXPECT_EQ(job.insertSheetNumbers[0], c.firstInsert);
    // One insert position was given, so the rest of the array must stay zero.
    EXPECT_TRUE(std::all_of(std::begin(job.insertSheetNumbers) + 1, std::end(job.insertSheetNumbers),
                            [](WORD n) { return n == 0; }));
  }
  // A banner value the driver does not know fails the set-up.
  SetItem(pdev(), 0x014C, 3);
  // The devmode is that of the last case, at a version that knows banners, so the unknown value 3
  // is what turns the result from 0 to -1.
  EXPECT_EQ(render::RebuildJobRecords(pdev()), -1);
}

}  // namespace
}  // namespace kvt::test
