#include <algorithm>
#include <cstring>

#include "job_fixture.h"
#include "platform/engine/engine_draw_hooks.h"
#include "winnt4.0/render/doc/job_control.h"
#include "winnt4.0/render/fontmatch/font_matching.h"
#include "winnt4.0/render/text/text_context.h"

namespace kvt::test {
namespace {

using Codes = std::vector<std::string>;

std::u16string Name() { return u"Report"; }

TEST_F(JobRoadTest, TwoPagesOneDrawnOneBlankFollowTheJobOrder) {
  std::u16string name = Name();
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(Draw());
  ASSERT_TRUE(Draw());  // the page is open already: nothing more of the job
  ASSERT_TRUE(DrvSendPage(surface()));
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(DrvSendPage(surface()));  // a blank page is still a page
  ASSERT_TRUE(DrvEndDoc(surface(), 0));

  // The sample model's language knows the drawing modes: every page says them.
  const Codes page = {"FF E7", "FF D5", "FF D4", "FF ED", "E P", "FF EC", "F F", "A I", "E P", "FF EB", "FF EA", "E P"};
  Codes expected = {"FF F6", "FF F4", "FF FC", "FF FB",                                    // start doc, first page
                    "FF DC", "FF DB", "FF D6", "FF D5", "FF D4", "FF FC", "FF FB",         // job set-up
                    "E A",   "E P",   "E P",   "F A"};                                     // job header
  expected.insert(expected.end(), page.begin(), page.end());
  expected.insert(expected.end(), page.begin(), page.end());
  for (const char* c : {"FF D4", "E P", "E B", "FF F3", "FF F5"}) expected.push_back(c);
  EXPECT_EQ(Written(), expected);
  ExpectWholeJobChecks();
  EXPECT_EQ(pdev()->stream.pageCtrl.logicalPagesEnded, 2);
}

// The job takes the alias table of the model's font set: the sample model names neither font set, so
// the 15-group table (which groups Bookman faces) serves the job whatever was chosen before.
TEST_F(JobRoadTest, JobStartChoosesTheModelsAliasTable) {
  using render::DEVFONTINFO;
  const std::vector<DEVFONTINFO> fonts = {{u"Plain", 0x21, 0, 400, 0}, {u"Bookman", 0x21, 0, 400, 0}};
  const render::MatchRequest request{u"Bookman Old Style", 0, 0x22, 400, false};
  ULONG index = 99;
  render::common_set_Fontset(0);
  std::u16string name = Name();
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  ASSERT_EQ(render::common_selectDevFont(u"\0", u"Bookman Old Style", request, fonts, &index), render::kMatchFound);
  EXPECT_EQ(index, 1u);
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
}

// The job header tells the device whether it keeps downloaded glyphs (the model has glyph memory) and
// the resolution patterns are made at: the devmode's pattern resolution, or the print quality when the
// devmode asks for it, 200 when neither says.
class JobHeaderTest : public JobRoadTest {
 protected:
  struct Header { BYTE job; WORD patternResolution; };
  Header PrintAndReadHeader(const std::vector<std::pair<DWORD, DWORD>>& items) {
    for (const auto& [id, value] : items) SetItem(pdev(), id, value);
    engine::Reset();
    engine::BindDevice(device(), printer());
    std::u16string name = Name();
    EXPECT_TRUE(DrvStartDoc(surface(), name.data(), 1));
    EXPECT_TRUE(DrvStartPage(surface()));
    EXPECT_TRUE(Draw());
    EXPECT_TRUE(DrvSendPage(surface()));
    EXPECT_TRUE(DrvEndDoc(surface(), 0));
    Header header{};
    std::vector<dump::KvtIssue> issues;
    for (const auto& command : dump::SplitStream(Output().data(), Output().size(), issues)) {
      const dump::PayloadView p(command.payload, command.length);
      if (dump::CodeText(command.code) == "E A") header.job = p.u8(0);
      if (dump::CodeText(command.code) == "F A") header.patternResolution = p.u16(1);
    }
    return header;
  }
};

TEST_F(JobHeaderTest, PatternResolutionComesFromTheDevmode) {
  struct Case { const char* what; DWORD atPrintQuality; DWORD patternResolution; WORD expected; };
  const Case cases[] = {
      {"the devmode's pattern resolution", 0, 300, 300},
      {"none given", 0, 0, 200},
      {"the print quality", 1, 300, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Header header = PrintAndReadHeader({{0x0182, c.atPrintQuality}, {0x015C, c.patternResolution}});
    EXPECT_EQ(header.job, 0x91) << "the colour model has glyph memory";
    EXPECT_EQ(header.patternResolution, c.expected);
  }
}

class MonoModelHeaderTest : public JobHeaderTest {
 protected:
  print::SandboxPrinterOptions PrinterOptions() override {
    print::SandboxPrinterOptions options;
    options.printerName = u"Ormix P-M2200";
    options.dataFile = u"PM2200.DDD";
    return options;
  }
};

TEST_F(MonoModelHeaderTest, ModelWithoutGlyphMemoryKeepsNoGlyphs) {
  EXPECT_EQ(PrintAndReadHeader({}).job, 0x90);
}

// Four pages a side, six pages: the second sheet holds two and is ended by the document end, which
// marks it before its show page.
TEST_F(JobRoadTest, DocumentEndClosesAPartlyFilledSheet) {
  SetItem(pdev(), 0x0127, 4);
  std::u16string name = Name();
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  ASSERT_NO_FATAL_FAILURE(PrintPagesAndEnd(6));
  std::vector<dump::KvtIssue> issues;
  Codes marked;  // page-end commands with the timing marks named by their point
  for (const auto& command : dump::SplitStream(Output().data(), Output().size(), issues)) {
    std::string code = dump::CodeText(command.code);
    if (code == "E P") code += " " + std::to_string(command.payload[0]);
    if (code == "E P 4" || code == "E P 5" || code == "FF EB") marked.push_back(code);
  }
  const Codes expected = {"E P 4", "E P 4", "E P 4", "E P 4", "FF EB",   // a full sheet
                           "E P 4", "E P 4", "E P 5", "FF EB", "E P 5"};  // ended by the document; footer
  EXPECT_EQ(marked, expected);
  EXPECT_EQ(pdev()->stream.pageCtrl.physicalPagesEnded, 2);
}

// A form overlay: devices that know form declarations hear of the form in the job header; every page
// lays the overlay under its drawing. An overlay without a form name stops the job.
TEST_F(JobRoadTest, FormOverlayIsDeclaredInTheHeaderAndLaidUnderEveryPage) {
  struct Case { const char* what; DWORD version; std::u16string form; Codes written; };
  const Case cases[] = {
      {"device with form declarations", 0x1020007, u"LOGO", {"E A", "E H", "F A", "E g", "E g"}},
      {"device before them", 0x1010901, u"LOGO", {"E A", "F A", "E g", "E g"}},
      {"no form named", 0x1020007, u"", {"E A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Reset();
    engine::BindDevice(device(), printer());
    SetItem(pdev(), 0x200D, c.version);
    SetItem(pdev(), 0x0153, 1);
    const char16_t* form = c.form.c_str();
    ASSERT_EQ(dma_SetValue(0x0154, pdev()->devmode, pdev()->printerData, DdmTypeWStr,
                           static_cast<DWORD>((c.form.size() + 1) * sizeof(char16_t)), &form), 0);
    std::u16string name = Name();
    ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
    for (int page = 0; page < 2; ++page) {
      DrvStartPage(surface());
      EXPECT_EQ(Draw(), !c.form.empty());
      DrvSendPage(surface());
    }
    DrvEndDoc(surface(), 0);
    Codes written;
    for (const std::string& code : Written()) {
      if (code == "E A" || code == "E H" || code == "F A" || code == "E g") written.push_back(code);
    }
    EXPECT_EQ(written, c.written);
    if (!c.form.empty()) ExpectWholeJobChecks();
  }
}

// Glyphs downloaded in one job are gone with it: a second document on the same PDEV starts with an
// empty glyph memory, whether the first ended or was aborted.
TEST_F(JobRoadTest, DocumentEndReleasesTheGlyphMemory) {
  for (ULONG endFlags : {0u, static_cast<ULONG>(ED_ABORTDOC)}) {
    std::u16string name = Name();
    ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
    ASSERT_TRUE(DrvStartPage(surface()));
    render::page_InitFontCache_StartPage_pdl(pdev());
    ASSERT_NE(render::FontsOf(pdev()).cache, nullptr) << "the colour model has glyph memory";
    DrvEndDoc(surface(), endFlags);
    EXPECT_EQ(render::FontsOf(pdev()).cache, nullptr) << endFlags;
  }
}

TEST_F(JobRoadTest, DocumentWithoutPagesWritesOnlyItsFrame) {
  std::u16string name = Name();
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  EXPECT_EQ(Written(), (Codes{"FF F6", "FF F4", "FF F5"}));
}

TEST_F(JobRoadTest, StartPageTwiceDoesNothingTheSecondTime) {
  std::u16string name = Name();
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  ASSERT_TRUE(DrvStartPage(surface()));
  const size_t before = Output().size() + pdev()->stream.out.used;
  ASSERT_TRUE(DrvStartPage(surface()));
  EXPECT_EQ(Output().size() + pdev()->stream.out.used, before);
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
}

TEST_F(JobRoadTest, AbortWritesCloseButNotDisableAndFreesTheJobData) {
  std::u16string name = Name();
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  const BYTE zpk[5] = {1, 2, 3, 4, 5};
  ASSERT_EQ(Escape(0x502D, zpk, sizeof(zpk)), 1u);
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(Draw());
  ASSERT_TRUE(DrvEndDoc(surface(), ED_ABORTDOC));
  const Codes codes = Written();
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.back(), "FF F3");
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "FF F5"), 0);
  EXPECT_EQ(pdev()->channel, nullptr);
  EXPECT_EQ(pdev()->zpkData.data, nullptr);
  // Drawing after the abort fails.
  EXPECT_FALSE(Draw());
}

TEST_F(JobRoadTest, DrawingBeforeStartDocFailsForGood) {
  EXPECT_FALSE(Draw());
  EXPECT_NE(render::PdevFlags(pdev()) & render::kPdevOutputFailed, 0u);
  std::u16string name = Name();
  DrvStartDoc(surface(), name.data(), 1);
  EXPECT_FALSE(DrvStartPage(surface()));
  EXPECT_FALSE(Draw());
  DrvEndDoc(surface(), 0);
}

TEST_F(JobRoadTest, DamagedPdevIsRefusedWithError87) {
  pdev()->tailSignature ^= 1;
  EngSetLastError(0);
  EXPECT_FALSE(Draw());
  EXPECT_EQ(EngGetLastError(), 87u);
  RECTL box{0, 0, 1, 1};
  EXPECT_EQ(static_cast<ULONG>(DrvFillPath(surface(), reinterpret_cast<PATHOBJ*>(&box), nullptr,
                                           reinterpret_cast<BRUSHOBJ*>(&box), nullptr, 0, 0)),
            DDI_ERROR);
  EXPECT_TRUE(Output().empty());
  pdev()->tailSignature ^= 1;
}

TEST_F(JobRoadTest, FailedWriteFailsDrawingAndTheDocumentEnd) {
  engine::FailWriteAtByte(printer(), 0, false);
  std::u16string name = Name();
  DrvStartDoc(surface(), name.data(), 1);
  DrvStartPage(surface());
  Draw();
  DrvSendPage(surface());
  EXPECT_FALSE(DrvEndDoc(surface(), 0));
  EXPECT_FALSE(Draw());
  engine::Owned<PATHOBJ> path(EngCreatePath());
  LINEATTRS cosmetic{};
  EXPECT_EQ(static_cast<ULONG>(DrvStrokePath(surface(), path.get(), nullptr, nullptr, nullptr, nullptr, &cosmetic, 0)),
            DDI_ERROR);
}

TEST_F(JobRoadTest, RefusesApplicationDevmodesItCannotUse) {
  struct Case { const char* what; SHORT scale; SHORT resolution; WORD driverExtra; };
  const Case cases[] = {{"scale 0", 0, 600, 1320}, {"resolution 0", 100, 0, 1320}, {"short devmode", 100, 600, 1000}};
  for (const Case& c : cases) {
    std::vector<BYTE> dm = Devmode(c.scale, c.resolution);
    reinterpret_cast<DEVMODEW*>(dm.data())->dmDriverExtra = c.driverExtra;
    EXPECT_EQ(Enable(dm), nullptr) << c.what;
  }
  ULONG gdiInfo[66] = {};
  BYTE devInfo[296] = {};
  EXPECT_EQ(DrvEnablePDEV(nullptr, nullptr, 0, nullptr, sizeof(gdiInfo), gdiInfo, sizeof(devInfo),
                          reinterpret_cast<DEVINFO*>(devInfo), device(), nullptr, printer()),
            nullptr);
}

// ResetDC in the middle of a job: the new PDEV continues the job and owns every block handed over.
TEST_F(JobRoadTest, ResetDcMovesTheJobAndItsBlocks) {
  std::u16string name = Name();
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  const BYTE jcid[68] = {1};
  ASSERT_EQ(Escape(0x502F, jcid, sizeof(jcid)), 1u);
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(Draw());
  ASSERT_TRUE(DrvSendPage(surface()));

  std::vector<BYTE> landscape = Devmode();
  reinterpret_cast<DEVMODEW*>(landscape.data())->dmOrientation = 2;
  reinterpret_cast<DEVMODEW*>(landscape.data())->dmCopies = 7;
  DHPDEV next = Enable(landscape);
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(DrvResetPDEV(pdev_, next));
  render::Pdev* moved = render::PdevOf(next);
  EXPECT_EQ(pdev()->channel, nullptr);
  EXPECT_EQ(pdev()->zpkJcid.data, nullptr);
  EXPECT_NE(moved->channel, nullptr);
  EXPECT_NE(moved->zpkJcid.data, nullptr);
  // Paper settings come from the new devmode, the rest of the job's devmode stays.
  EXPECT_EQ(render::PublicDevmode(moved)->dmOrientation, 2);
  EXPECT_EQ(render::PublicDevmode(moved)->dmCopies, 1);
  DrvDisablePDEV(pdev_);

  pdev_ = next;
  surface_.dhpdev = next;
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));  // continues, starts no second job
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(Draw());
  ASSERT_TRUE(DrvSendPage(surface()));
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
  const Codes codes = Written();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "FF F6"), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "FF DC"), 1);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), "FF EB"), 2);
  ExpectWholeJobChecks();
}

// A ResetDC to another paper and orientation between pages: the next page's layout record carries the
// new paper, its page start the new direction.
TEST_F(JobRoadTest, ResetDcToAnotherPaperReachesTheNextPage) {
  std::u16string name = Name();
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(Draw());
  ASSERT_TRUE(DrvSendPage(surface()));
  std::vector<BYTE> a3 = Devmode();
  reinterpret_cast<DEVMODEW*>(a3.data())->dmPaperSize = 8;  // A3
  reinterpret_cast<DEVMODEW*>(a3.data())->dmFields |= DM_PAPERSIZE | DM_ORIENTATION;
  reinterpret_cast<DEVMODEW*>(a3.data())->dmOrientation = DMORIENT_LANDSCAPE;
  WCHAR* form = reinterpret_cast<DEVMODEW*>(a3.data())->dmFormName;
  std::fill(form, form + CCHFORMNAME, u'\0');
  std::u16string(u"A3").copy(form, 2);
  DHPDEV next = Enable(a3);
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(DrvResetPDEV(pdev_, next));
  DrvDisablePDEV(pdev_);
  pdev_ = next;
  surface_.dhpdev = next;
  ASSERT_NO_FATAL_FAILURE(PrintPagesAndEnd(1));
  // The input paper record opens each layout record: paper, width, length.
  std::vector<dump::KvtIssue> issues;
  std::vector<std::pair<WORD, WORD>> sizes;
  std::vector<DWORD> directions;
  for (const auto& command : dump::SplitStream(Output().data(), Output().size(), issues)) {
    const dump::PayloadView p(command.payload, command.length);
    if (dump::CodeText(command.code) == "FF D5") sizes.emplace_back(p.u16(2), p.u16(4));
    if (dump::CodeText(command.code) == "FF ED") directions.push_back(p.u32(11));
  }
  ASSERT_GE(sizes.size(), 2u);
  EXPECT_EQ(sizes.front(), (std::pair<WORD, WORD>{2100, 2970}));
  EXPECT_EQ(sizes.back(), (std::pair<WORD, WORD>{2970, 4200}));
  EXPECT_EQ(directions, (std::vector<DWORD>{1, 3})) << "portrait, then landscape";
}

// The device keeps the job's glyphs across ResetDC, so the glyph memory model goes with the job.
TEST_F(JobRoadTest, ResetDcHandsTheGlyphMemoryOver) {
  std::u16string name = Name();
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  ASSERT_TRUE(DrvStartPage(surface()));
  render::page_InitFontCache_StartPage_pdl(pdev());
  const render::GlyphCache* memory = render::FontsOf(pdev()).cache.get();
  ASSERT_NE(memory, nullptr);
  ASSERT_TRUE(DrvSendPage(surface()));
  DHPDEV next = Enable(Devmode());
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(DrvResetPDEV(pdev_, next));
  EXPECT_EQ(render::FontsOf(render::PdevOf(next)).cache.get(), memory);
  EXPECT_EQ(render::FontsOf(pdev()).cache, nullptr);
  DrvDisablePDEV(pdev_);
  pdev_ = next;
  surface_.dhpdev = next;
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
}

TEST_F(JobRoadTest, ResetDcKeepsAFailedStreamFailed) {
  render::PdevFlags(pdev()) |= render::kPdevOutputFailed;
  DHPDEV next = Enable(Devmode());
  ASSERT_TRUE(DrvResetPDEV(pdev_, next));
  EXPECT_NE(render::PdevFlags(render::PdevOf(next)) & render::kPdevOutputFailed, 0u);
  DrvDisablePDEV(next);
}

}  // namespace
}  // namespace kvt::test

namespace kvt::test {
namespace {

TEST_F(JobRoadTest, OutOfMemoryFailsCleanly) {
  for (unsigned n : {1u, 2u}) {  // the PDEV, then its printer data
    engine::FailAllocationAt(n);
    EXPECT_EQ(Enable(Devmode()), nullptr) << n;
  }
  engine::FailAllocationAt(1);  // the job data channel
  std::u16string name = u"x";
  EXPECT_FALSE(DrvStartDoc(surface(), name.data(), 1));
  EXPECT_FALSE(Draw());
  EXPECT_FALSE(DrvStartPage(surface()));
  DrvEndDoc(surface(), 0);
}

}  // namespace
}  // namespace kvt::test
