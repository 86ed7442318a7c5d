/*
 * Checks what enabling a PDEV reports to the engine and what the PDEV keeps for itself. A typical
 * test edits a copy of a devmode, hands it to Enable with raw GDIINFO or DEVINFO buffers, compares
 * the words that come back or looks into the PDEV behind the handle, and then disables it. The
 * fixture holds a PDEV of its own the whole time, so palette counts include it and SetItem writes
 * to its devmode, not to the one under test. The ResetDC tests replace that PDEV: job state moves
 * to the new one, the old one is disabled, and the fixture's handle and surface are pointed at the
 * new one before the job goes on.
 */
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "job_fixture.h"
#include "platform/engine/engine_draw.h"
#include "platform/engine/engine_surface.h"
#include "winnt4.0/render/pdev/device_caps.h"

namespace kvt::test {
namespace {

// An index in 32-bit words, because the tests receive GDIINFO as a ULONG array. The x offset is at
// this index and the y offset at the next.
constexpr size_t kOffsetX = offsetof(GDIINFO, ptlPhysOffset) / 4;
constexpr DWORD kAppMarginItemOffset = 1461;  // devmode byte of item 0x183
constexpr DWORD kFontTypeOffset = 376;         // devmode byte of item 0x124
constexpr DWORD kFaxFileOffset = 930;          // item 0x176
constexpr DWORD kCoverSheetOffset = 1446;      // item 0x178

// Copies the words into a real GDIINFO instead of casting the pointer. The buffer must hold at
// least sizeof(GDIINFO) bytes.
GDIINFO InfoOf(const ULONG* words) {
  GDIINFO info;
  std::memcpy(&info, words, sizeof(info));
  return info;
}

using PdevTest = JobRoadTest;

TEST_F(PdevTest, GdiInfoDescribesTheDeviceAtItsResolution) {
  // The expected numbers scale with the resolution: the diagonal aspect is 1.414 times it,
  // truncated (2400 gives 3393.6, so 3393), and the style step is a twenty-fifth of it (600 / 25 =
  // 24).
  struct Case { SHORT resolution; ULONG pattern; ULONG aspectXY; LONG styleStep; };
  const Case cases[] = {{600, 7, 848, 24}, {2400, 15, 3393, 96}, {100, 3, 141, 4}};
  for (const Case& c : cases) {
    ULONG words[66] = {};
    DHPDEV pdev = Enable(Devmode(100, c.resolution), words);
    ASSERT_NE(pdev, nullptr) << c.resolution;
    const GDIINFO info = InfoOf(words);
    EXPECT_EQ(info.ulVersion, 0x400u);
    EXPECT_EQ(info.ulTechnology, 2u);
    EXPECT_EQ(info.ulLogPixelsX, static_cast<ULONG>(c.resolution));
    EXPECT_EQ(info.ulAspectXY, c.aspectXY);
    EXPECT_EQ(info.denStyleStep, c.styleStep);
    EXPECT_EQ(info.ulHTPatternSize, c.pattern) << c.resolution;
    EXPECT_EQ(info.flTextCaps, 0x19F7u);
    EXPECT_EQ(info.flHTFlags, 2u);
    EXPECT_EQ(info.ciDevice.MagentaInYellowDye, 10000);
    DrvDisablePDEV(pdev);
  }
}

// Depth follows dmColor alone, while the halftone format also needs the colour mode: a colour job
// printed black and white keeps 24 bits but drops to format 0. The full palette counts for colour
// only, so the monochrome case asks for it and still reports 2 colours.
TEST_F(PdevTest, ColourSettingsChooseDepthHalftoneFormatPaletteSizeAndJournalling) {
  struct Case { const char* what; SHORT color; DWORD colorMode; DWORD fullPalette; DWORD dontJournal;
                ULONG bits; ULONG htFormat; ULONG colors; ULONG journalCap; };
  const Case cases[] = {
      {"colour", DMCOLOR_COLOR, 2, 0, 0, 24, 2, 16, 0x2000},
      {"colour job printed black and white", DMCOLOR_COLOR, 1, 0, 0, 24, 0, 16, 0x2000},
      {"colour with the full palette", DMCOLOR_COLOR, 2, 1, 1, 24, 2, 0xFFFFFF, 0},
      {"monochrome", DMCOLOR_MONOCHROME, 2, 1, 0, 1, 0, 2, 0x2000},
  };
  for (const Case& c : cases) {
    // Each case sets all three items, so nothing is left over from the case before. They go into
    // the fixture's devmode and must be set before the copy below is taken; dmColor is changed in
    // the copy alone.
    SetItem(pdev(), 0x010E, c.colorMode);
    SetItem(pdev(), 0x01D0, c.fullPalette);
    SetItem(pdev(), 0x0535, c.dontJournal);
    std::vector<BYTE> dm(pdev()->devmode, pdev()->devmode + render::kDriverDevmodeSize);
    reinterpret_cast<DEVMODEW*>(dm.data())->dmColor = c.color;
    ULONG words[66] = {};
    BYTE devInfo[296] = {};
    DHPDEV handle = Enable(dm, words, devInfo);
    ASSERT_NE(handle, nullptr) << c.what;
    const GDIINFO info = InfoOf(words);
    DEVINFO dev;
    std::memcpy(&dev, devInfo, sizeof(dev));
    EXPECT_EQ(info.cBitsPixel, c.bits) << c.what;
    EXPECT_EQ(info.ulHTOutputFormat, c.htFormat) << c.what;
    EXPECT_EQ(info.ulNumColors, c.colors) << c.what;
    EXPECT_EQ(dev.flGraphicsCaps & 0x2000u, c.journalCap) << c.what;
    DrvDisablePDEV(handle);
  }
}

TEST_F(PdevTest, PrintableAreaOfTheDefaultA4InPixelsAndMillimetres) {
  ULONG words[66] = {};
  DHPDEV pdev = Enable(Devmode(), words);
  ASSERT_NE(pdev, nullptr);
  const GDIINFO info = InfoOf(words);
  // A4 with 4.2 mm margins: 201.6 x 288.6 mm printable.
  EXPECT_EQ(info.ulHorzSize, 202u);
  EXPECT_EQ(info.ulVertSize, 289u);
  EXPECT_EQ(info.ulHorzRes, 4762u);  // 2016 x 600 / 254 = 4762.2
  EXPECT_EQ(info.ulVertRes, 6817u);  // 2886 x 600 / 254 = 6817.3
  // The paper size is rounded to the nearest pixel; truncation would give 4960 and 7015 here. The
  // millimetre sizes above round the same way, 201.6 to 202 and 288.6 to 289.
  EXPECT_EQ(info.szlPhysSize.cx, 4961);  // 4960.6
  EXPECT_EQ(info.szlPhysSize.cy, 7016);  // 7015.7
  EXPECT_EQ(info.ptlPhysOffset.x, 99);   // 42 x 600 / 254 = 99.2
  EXPECT_EQ(info.cBitsPixel, 24u);
  DrvDisablePDEV(pdev);
}

TEST_F(PdevTest, EngineRecordsAreCopiedNoFurtherThanTheirOwnSize) {
  std::vector<BYTE> dm = Devmode();
  // Both buffers are larger than the driver's records (66 words and 296 bytes) and their full
  // sizes are passed on. The 0xEE fill shows where writing stopped: the last word or byte of each
  // record must be overwritten and the one after it untouched.
  ULONG gdiInfo[75];
  BYTE devInfo[400];
  std::memset(gdiInfo, 0xEE, sizeof(gdiInfo));
  std::memset(devInfo, 0xEE, sizeof(devInfo));
  DHPDEV pdev = DrvEnablePDEV(reinterpret_cast<DEVMODEW*>(dm.data()), nullptr, 0, nullptr, sizeof(gdiInfo), gdiInfo,
                              sizeof(devInfo), reinterpret_cast<DEVINFO*>(devInfo), device(), nullptr, printer());
  ASSERT_NE(pdev, nullptr);
  EXPECT_EQ(gdiInfo[65], 0u);
  EXPECT_EQ(gdiInfo[66], 0xEEEEEEEEu);
  EXPECT_EQ(devInfo[295], 0);
  EXPECT_EQ(devInfo[296], 0xEE);
  DEVINFO info;
  std::memcpy(&info, devInfo, sizeof(info));
  EXPECT_EQ(info.flGraphicsCaps & 0x11Fu, 0x11Fu);
  EXPECT_EQ(info.iDitherFormat, 5u);
  // The sample model offers three device fonts; the ANSI fonts are the default one renamed.
  EXPECT_EQ(info.cFonts, 3u);
  EXPECT_EQ(std::u16string(info.lfAnsiVarFont.lfFaceName), u"Helvetica");
  // 0x22 is variable pitch with the Swiss family, and 0x31 below is fixed pitch with the Modern
  // family.
  EXPECT_EQ(info.lfAnsiVarFont.lfPitchAndFamily, 0x22);
  EXPECT_EQ(std::u16string(info.lfAnsiFixFont.lfFaceName), u"Courier");
  EXPECT_EQ(info.lfAnsiFixFont.lfPitchAndFamily, 0x31);
  EXPECT_EQ(info.lfAnsiFixFont.lfHeight, info.lfDefaultFont.lfHeight);
  EXPECT_EQ(engine::InspectPaletteMode(reinterpret_cast<HPALETTE>(static_cast<uintptr_t>(info.hpalDefault))),
            std::optional<ULONG>(PAL_BGR));
  DrvDisablePDEV(pdev);
  // Enabling made a second palette, so a count of one proves that disabling released it.
  EXPECT_EQ(engine::LivePalettes(), 1u) << "only the fixture's PDEV keeps a palette";
}

TEST_F(PdevTest, TrueTypeOnlyOffersNoDeviceFonts) {
  std::vector<BYTE> dm = Devmode();
  // The byte is written straight into the copied devmode, so the fixture's PDEV keeps its setting.
  // With the default setting the same model reports three fonts.
  dm[kFontTypeOffset] = 1;  // item 0x124: TrueType fonts only
  BYTE devInfo[296] = {};
  DHPDEV pdev = Enable(dm, nullptr, devInfo);
  ASSERT_NE(pdev, nullptr);
  DEVINFO info;
  std::memcpy(&info, devInfo, sizeof(info));
  EXPECT_EQ(info.cFonts, 0u);
  DrvDisablePDEV(pdev);
}

TEST_F(PdevTest, NewPdevReportsTheEscapeGateClosedAndNoPageColourModeForced) {
  BYTE status[12];
  // A non-zero fill, so that the zeros expected below must have been written by the escape. The
  // last two of the twelve bytes are not compared.
  std::memset(status, 0x55, sizeof(status));
  ASSERT_EQ(DrvEscape(surface(), 0x5028, 0, nullptr, sizeof(status), status), 1u);
  const BYTE expected[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};  // gate, switch, mode -1
  EXPECT_EQ(std::memcmp(status, expected, sizeof(expected)), 0);
}

TEST_F(PdevTest, ApplicationMarginAfterTheDevmodeMovesTheOrigin) {
  std::vector<BYTE> dm = Devmode();
  dm.resize(dm.size() + 10);
  // Opens a ten-byte gap at 1540, directly behind the 1320 driver bytes, for the five margin
  // words. Source and target overlap, hence memmove.
  std::memmove(dm.data() + 1550, dm.data() + 1540, dm.size() - 1550);  // the non-device part moves along
  auto* pub = reinterpret_cast<DEVMODEW*>(dm.data());
  const WORD margin[5] = {static_cast<WORD>(pub->dmPaperSize), 100, 150, 200, 250};  // paper, left, right, top, bottom
  std::memcpy(dm.data() + 1540, margin, sizeof(margin));
  dm[kAppMarginItemOffset] = 1;
  struct Case { WORD driverExtra; LONG x; LONG y; };
  // The margin record counts only when dmDriverExtra covers it. With 1330 the origin is 100 x 600
  // / 254 = 236.2 and 200 x 600 / 254 = 472.4; with 1320 the same bytes lie outside the driver's
  // part, and the paper's own 42 tenths give 99, although the item is switched on in both cases.
  const Case cases[] = {{1330, 236, 472}, {1320, 99, 99}};  // 100 and 200 tenths at 600 dpi; or the paper's
  for (const Case& c : cases) {
    reinterpret_cast<DEVMODEW*>(dm.data())->dmDriverExtra = c.driverExtra;
    ULONG words[66] = {};
    DHPDEV pdev = Enable(dm, words);
    ASSERT_NE(pdev, nullptr);
    EXPECT_EQ(words[kOffsetX], static_cast<ULONG>(c.x)) << c.driverExtra;
    EXPECT_EQ(words[kOffsetX + 1], static_cast<ULONG>(c.y)) << c.driverExtra;
    // The PDEV's own devmode has the plain length in both cases; the extra ten bytes are not
    // counted in it.
    EXPECT_EQ(render::PublicDevmode(render::PdevOf(pdev))->dmDriverExtra, 1320);
    DrvDisablePDEV(pdev);
  }
}

TEST_F(PdevTest, SurfaceCoversTheImageableAreaWithTheDrawingHooks) {
  HSURF surface = DrvEnableSurface(pdev_);
  ASSERT_NE(surface, nullptr);
  const auto info = engine::InspectDeviceSurface(surface);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->size.cx, 4762);  // the 201.6 mm imageable width at 600 dpi, truncated
  EXPECT_EQ(info->format, static_cast<ULONG>(BMF_24BPP));
  EXPECT_EQ(info->hooks, 0x4EBu);
  EXPECT_EQ(info->device, device());
  // Disabling must delete the engine's surface too: the old handle no longer resolves and the live
  // count falls to zero.
  DrvDisableSurface(pdev_);
  EXPECT_FALSE(engine::InspectDeviceSurface(surface).has_value());
  EXPECT_EQ(engine::LiveDeviceSurfaces(), 0u);
}

TEST_F(PdevTest, FormsFollowTheDevmodeAndTurnForLandscape) {
  struct Case { const char* what; DWORD fields; SHORT paper; SHORT width; SHORT length; const char16_t* form; SHORT orientation;
                LONG paperWidth; LONG paperLength; };
  // dmFields decides which members are read. Sizes are in tenths of a millimetre; landscape swaps
  // A4 from 2100 x 2970 to 2970 x 2100, and with no field set the paper is A4.
  const Case cases[] = {
      {"form name", DM_FORMNAME, 0, 0, 0, u"A3", 1, 2970, 4200},
      {"paper number", DM_PAPERSIZE, 1, 0, 0, u"", 1, 2159, 2794},
      {"explicit size", DM_PAPERWIDTH | DM_PAPERLENGTH, 0, 1000, 2000, u"", 1, 1000, 2000},
      {"landscape", DM_PAPERSIZE | DM_ORIENTATION, 9, 0, 0, u"", 2, 2970, 2100},
      {"nothing", 0, 0, 0, 0, u"", 1, 2100, 2970},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> dm = Devmode();
    auto* pub = reinterpret_cast<DEVMODEW*>(dm.data());
    pub->dmFields = c.fields;
    pub->dmPaperSize = c.paper;
    pub->dmPaperWidth = c.width;
    pub->dmPaperLength = c.length;
    pub->dmOrientation = c.orientation;
    std::memset(pub->dmFormName, 0, sizeof(pub->dmFormName));
    // Copies at most 31 characters into the cleared field, so a terminator remains.
    std::u16string(c.form).copy(pub->dmFormName, 31);
    DHPDEV handle = Enable(dm);
    ASSERT_NE(handle, nullptr) << c.what;
    const render::FormMetrics& form = render::PdevOf(handle)->currentForm;
    EXPECT_EQ(render::PSRealToDeciMM(form.paperWidth), c.paperWidth) << c.what;
    EXPECT_EQ(render::PSRealToDeciMM(form.paperLength), c.paperLength) << c.what;
    EXPECT_EQ(form.landscape, c.orientation == 2 ? 1u : 0u) << c.what;
    // The output paper is never turned.
    EXPECT_LE(render::PdevOf(handle)->outputForm.paperWidth, render::PdevOf(handle)->outputForm.paperLength) << c.what;
    DrvDisablePDEV(handle);
  }
}

TEST_F(PdevTest, ResetDcHandsAnOutputPaperChosenOnItsOwnToTheNewPdev) {
  std::u16string name = u"reset";
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(Draw());
  ASSERT_TRUE(DrvSendPage(surface()));
  // Marks the output paper as chosen separately from the input paper, the case in which ResetDC
  // has to carry it over.
  pdev()->jobInfo.outputFollowsInput = 0;
  // Taken by value before the reset, because the handover clears the paper pointer in the old
  // PDEV.
  const render::FormMetrics before = pdev()->outputForm;
  ASSERT_NE(before.dddPaper, nullptr);
  DHPDEV next = Enable(Devmode());
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(DrvResetPDEV(pdev_, next));
  EXPECT_EQ(render::PdevOf(next)->outputForm.dddPaper, before.dddPaper);
  EXPECT_EQ(render::PdevOf(next)->outputForm.paperWidth, before.paperWidth);
  EXPECT_EQ(pdev()->outputForm.dddPaper, nullptr) << "the old PDEV no longer owns the record";
  DrvDisablePDEV(pdev_);
  // The old PDEV is gone, so the fixture's handle and the surface's dhpdev must both change before
  // the next drawing call.
  pdev_ = next;
  surface_.dhpdev = next;
  ASSERT_TRUE(DrvStartPage(surface()));
  ASSERT_TRUE(Draw());
  ASSERT_TRUE(DrvSendPage(surface()));
  ASSERT_TRUE(DrvEndDoc(surface(), 0));
}

TEST_F(PdevTest, ResetDcBeforeTheSetUpKeepsAFaxJobsSettings) {
  std::u16string name = u"fax";
  // No page is drawn before the reset, so the job set-up has not been written yet. The fax path
  // and cover sheet byte are put into the old PDEV's devmode alone; finding them in the new one
  // shows that the reset copied them.
  ASSERT_TRUE(DrvStartDoc(surface(), name.data(), 1));
  pdev()->isFax = 1;
  const std::u16string path = u"C:\\fax\\send.tif";
  std::memcpy(pdev()->devmode + kFaxFileOffset, path.c_str(), (path.size() + 1) * sizeof(char16_t));
  pdev()->devmode[kCoverSheetOffset] = 1;
  DHPDEV next = Enable(Devmode());
  ASSERT_NE(next, nullptr);
  ASSERT_TRUE(DrvResetPDEV(pdev_, next));
  const BYTE* moved = render::PdevOf(next)->devmode;
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(moved + kFaxFileOffset)), path);
  EXPECT_EQ(moved[kCoverSheetOffset], 1);
  DrvDisablePDEV(pdev_);
  pdev_ = next;
  surface_.dhpdev = next;
  DrvEndDoc(surface(), 0);
}

TEST_F(PdevTest, FormNameThatFillsItsFieldIsReadNoFurther) {
  std::vector<BYTE> dm = Devmode();
  auto* pub = reinterpret_cast<DEVMODEW*>(dm.data());
  pub->dmFields = DM_FORMNAME;
  for (WCHAR& c : pub->dmFormName) c = u'A';  // no terminator; "A4" follows in the bytes after it
  // Stored low byte first, 0x3441 is the bytes 0x41 and 0x34, the letters A and 4. A read past the
  // name field would run into them.
  pub->dmLogPixels = 0x3441;
  DHPDEV handle = Enable(dm);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(render::PSRealToDeciMM(render::PdevOf(handle)->currentForm.paperWidth), 2100) << "the default paper";
  // The PDEV's own copy of the name ends in a terminator even when the source has none.
  EXPECT_EQ(render::PdevOf(handle)->currentForm.name[render::kFormNameChars - 1], 0);
  DrvDisablePDEV(handle);
}

// A model whose four default margins all differ: the first point is the left and top margin, the
// second the right and bottom margin, and the origin follows the paper when it turns.
class UnevenMarginsTest : public JobRoadTest {
 protected:
  // Builds a changed model: reads the sample's YAML, replaces one margin entry, compiles the
  // result with dddc and points the sandbox printer at that folder.
  print::SandboxPrinterOptions PrinterOptions() override {
    const std::string folder = root() + "/uneven-model";
    std::filesystem::create_directories(folder);
    std::ifstream in(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_mf_c4500.yaml");
    std::stringstream text;
    text << in.rdbuf();
    std::string yaml = text.str();
    // Must match the sample's text to the letter. If that entry is reworded, the search fails and
    // the expectation below reports it; the check before the replacement keeps an invalid position
    // out of replace.
    const std::string even = "{id: 3, lower: [42, 42], upper: [42, 42]}";
    const size_t at = yaml.find(even);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) yaml.replace(at, even.size(), "{id: 3, lower: [30, 50], upper: [70, 90]}");
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before dddc reads it.
    std::ofstream(folder + "/uneven.yaml") << yaml;
    const std::string command = std::string(KVT_BIN_DIR) + "/dddc -o " + folder + " " + folder + "/uneven.yaml";
    EXPECT_EQ(std::system(command.c_str()), 0);
    print::SandboxPrinterOptions options;
    options.modelFolder = folder;
    return options;
  }
};

TEST_F(UnevenMarginsTest, OriginIsTheLeftAndTopMarginTurnedForLandscape) {
  struct Case { SHORT orientation; LONG x; LONG y; };
  // Portrait takes left 30 and top 50: 70.9 and 118.1 pixels, rounded to 71 and 118. In landscape
  // the portrait top becomes the left margin and the portrait right the top, so 50 and 70 tenths
  // give 118 and 165.
  const Case cases[] = {{1, 71, 118}, {2, 118, 165}};  // 30/50 tenths; landscape 50/70 tenths, at 600 dpi
  for (const Case& c : cases) {
    std::vector<BYTE> dm = Devmode();
    reinterpret_cast<DEVMODEW*>(dm.data())->dmOrientation = c.orientation;
    reinterpret_cast<DEVMODEW*>(dm.data())->dmFields |= DM_ORIENTATION;
    ULONG words[66] = {};
    DHPDEV pdev = Enable(dm, words);
    ASSERT_NE(pdev, nullptr);
    EXPECT_EQ(words[kOffsetX], static_cast<ULONG>(c.x)) << c.orientation;
    EXPECT_EQ(words[kOffsetX + 1], static_cast<ULONG>(c.y)) << c.orientation;
    const render::FormMetrics& form = render::PdevOf(pdev)->currentForm;
    if (c.orientation == 1) {
      EXPECT_EQ(render::PSRealToDeciMM(form.imageableLeft), 30);
      EXPECT_EQ(render::PSRealToDeciMM(form.imageableTop), 50);
      // The imageable right and bottom are positions measured from the left and top edges, so the
      // margin is what remains of the paper beyond them.
      EXPECT_EQ(render::PSRealToDeciMM(form.paperWidth - form.imageableRight), 70);
      EXPECT_EQ(render::PSRealToDeciMM(form.paperLength - form.imageableBottom), 90);
    }
    DrvDisablePDEV(pdev);
  }
}

TEST_F(JobRoadTest, PdevFailsWithoutTheModel) {
  engine::BindDevice(device(), nullptr);  // the engine knows no printer driver for the device
  EXPECT_EQ(Enable(Devmode()), nullptr);
  // Restores the binding, so that later calls on this device find its printer again.
  engine::BindDevice(device(), printer());
}

}  // namespace
}  // namespace kvt::test
