// The engine's font queries on a PDEV of the colour model, whose four resident fonts include a bold face
// of the sans family (not offered: the family is offered once); and the text gate of a send-sheet-only fax job.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/engine/engine_draw_hooks.h"
#include "platform/engine/engine_font.h"
#include "platform/engine/engine_hooks.h"
#include "platform/engine/engine_module.h"
#include "platform/win/test_hooks.h"
#include "sandbox_printer.h"
#include "support/sandbox_fixture.h"
#include "win_ddm/dma_item_core.h"
#include "winnt4.0/render/ddi/ddi_entries.h"
#include "winnt4.0/render/ddi/driver_enable.h"
#include "winnt4.0/render/devfont/device_fonts.h"
#include "winnt4.0/render/devfont/font_queries.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/text/text_context.h"

namespace kvt::test {
namespace {

// Enables a PDEV on a sandbox printer for each test and takes it down again. When an assertion in
// SetUp fails, the test body is skipped but TearDown still runs, so pdev_ and font_ start as null
// and are checked before their release.
class FontQueryTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    engine::Reset();
    std::string error;
    ASSERT_TRUE(print::InstallSandboxPrinter({}, &printer_, &error)) << error;
    // The driver is given only kDevice and the printer handle, so the engine must know which
    // printer the device belongs to before the PDEV is enabled.
    engine::BindDevice(kDevice, printer_.handle);
    // This has to come before DrvEnablePDEV: a list file written later would not affect the fonts
    // offered.
    BeforeEnable();
    DRVENABLEDATA enable{};
    ASSERT_TRUE(DrvEnableDriver(0x20000, sizeof enable, &enable));
    ULONG gdiInfo[66] = {};
    BYTE devInfo[296] = {};
    pdev_ = DrvEnablePDEV(reinterpret_cast<DEVMODEW*>(printer_.devmode.data()), nullptr, 0, nullptr, sizeof gdiInfo,
                          gdiInfo, sizeof devInfo, reinterpret_cast<DEVINFO*>(devInfo), kDevice, nullptr,
                          printer_.handle);
    ASSERT_NE(pdev_, nullptr);
  }
  void TearDown() override {
    // The font was built from metrics the PDEV handed out, so it goes first; the printer is closed
    // only after the PDEV is disabled and the device unbound.
    if (font_ != nullptr) engine::DeleteFont(font_);
    if (pdev_ != nullptr) DrvDisablePDEV(pdev_);
    engine::BindDevice(kDevice, nullptr);
    print::CloseSandboxPrinter(&printer_);
    SandboxTest::TearDown();
  }
  // What a test sets up before the PDEV reads the model's fonts.
  virtual void BeforeEnable() {}
  // Faces count from 1. The id starts at 99 so that the expected 0 shows the driver wrote it,
  // which holds for a refused face too.
  const IFIMETRICS* Metrics(ULONG face) {
    ULONG_PTR id = 99;
    auto* ifi = static_cast<const IFIMETRICS*>(DrvQueryFont(pdev_, 0, face, &id));
    EXPECT_EQ(id, 0u);
    return ifi;
  }
  // TearDown deletes only the font kept in font_, so a test may call this once; a second call
  // would lose the first font.
  FONTOBJ* DeviceFont(ULONG face, LONG em) {
    font_ = engine::CreateDeviceFont(face, const_cast<IFIMETRICS*>(Metrics(face)), em, 0, 600);
    return font_;
  }

  static inline const HDEV kDevice = reinterpret_cast<HDEV>(static_cast<uintptr_t>(0x46515445));
  print::SandboxPrinter printer_;
  DHPDEV pdev_ = nullptr;
  FONTOBJ* font_ = nullptr;
};

// Face 4 is out of range although the model has four fonts, since the bold sans is left out. The
// last error is cleared before each query, so the code found afterwards comes from that query.
TEST_F(FontQueryTest, OfferedFontsAndIndexesOutsideThem) {
  const char16_t* expected[] = {u"Ormix Sans", u"Ormix Serif", u"Ormix Mono"};
  for (ULONG face = 1; face <= 3; ++face) {
    const IFIMETRICS* ifi = Metrics(face);
    ASSERT_NE(ifi, nullptr) << face;
    EXPECT_EQ(std::u16string(IfiFaceName(ifi)), expected[face - 1]);
    EXPECT_EQ(ifi->fwdUnitsPerEm, 1000);
  }
  for (ULONG face : {0u, 4u}) {
    EngSetLastError(0);
    EXPECT_EQ(Metrics(face), nullptr) << face;
    EXPECT_EQ(EngGetLastError(), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
  }
}

// Covers the other queries on the sans, face 1, at an em of 100 pixels, where one font unit is a
// tenth of a pixel.
TEST_F(FontQueryTest, KerningPairsGlyphSetExtentsAndWidths) {
  const auto* pairs = static_cast<const render::FD_KERNINGPAIR*>(DrvQueryFontTree(pdev_, 0, 1, QFT_KERNPAIRS, nullptr));
  ASSERT_NE(pairs, nullptr);
  EXPECT_EQ(pairs[0].wcFirst, u'A');
  EXPECT_EQ(pairs[0].wcSecond, u'V');
  EXPECT_EQ(pairs[0].fwdKern, -80);
  EXPECT_EQ(pairs[2].wcFirst, 0) << "ended by an all-zero pair";
  EXPECT_EQ(DrvQueryFontTree(pdev_, 0, 2, QFT_KERNPAIRS, nullptr), nullptr) << "the serif has no pairs";
  const auto* set = static_cast<const FD_GLYPHSET*>(DrvQueryFontTree(pdev_, 0, 1, QFT_GLYPHSET, nullptr));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->cGlyphsSupported, 256u);

  FONTOBJ* font = DeviceFont(1, 100);
  ASSERT_NE(font, nullptr);
  // Without a buffer the call answers the size needed, 124 bytes; with one it answers the bytes
  // written. A buffer one byte too small gives -1, and a missing font gives 0.
  EXPECT_EQ(DrvQueryFontData(pdev_, font, QFD_MAXEXTENTS, 0, nullptr, nullptr, 0), 124);
  FD_DEVICEMETRICS metrics;
  // The 0xAB fill makes any member the driver leaves untouched show up as nonzero in the checks
  // below.
  std::memset(&metrics, 0xAB, sizeof metrics);
  EXPECT_EQ(DrvQueryFontData(pdev_, font, QFD_MAXEXTENTS, 0, nullptr, &metrics, sizeof metrics), 124);
  EXPECT_EQ(metrics.lD, 100);
  EXPECT_EQ(metrics.cxMax, 101u) << "1015 units of a 1000-unit em at 100 pixels";
  // 905 units are 90.5 pixels, or 1448 in 28.4; rounding to a whole pixel gives 91 * 16 = 1456.
  // cxMax instead drops the fraction of 101.5.
  EXPECT_EQ(metrics.fxMaxAscender, 1456) << "905 units in 28.4, rounded to a whole pixel";
  // What the driver does not measure is zero, whatever the caller's buffer held.
  EXPECT_EQ(metrics.cyMax, 0u);
  EXPECT_EQ(metrics.cjGlyphMax, 0u);
  EXPECT_EQ(metrics.fdxQuantized.eXX, 0.0f);
  EXPECT_EQ(metrics.fdxQuantized.eYY, 0.0f);
  EXPECT_EQ(metrics.lNonLinearAvgCharWidth, 0);
  EXPECT_EQ(metrics.lMinA, 0);
  EXPECT_EQ(metrics.lMinC, 0);
  EXPECT_EQ(metrics.lMinD, 0);
  EXPECT_EQ(DrvQueryFontData(pdev_, font, QFD_MAXEXTENTS, 0, nullptr, &metrics, sizeof metrics - 1), -1);
  EXPECT_EQ(DrvQueryFontData(pdev_, nullptr, QFD_MAXEXTENTS, 0, nullptr, nullptr, 0), 0);

  HGLYPH glyphs[] = {'i', 'W', 0x2122};
  USHORT widths[3] = {};
  ASSERT_TRUE(DrvQueryAdvanceWidths(pdev_, font, 0, glyphs, widths, 3));
  // 28.4 widths of a 100-pixel em: the KFM widths (from Liberation Sans) in thousandths of it.
  EXPECT_EQ(widths[0], ((6554 * 222 >> 12) + 8) & ~15);
  // 6554 is 0.1 pixel per unit in 16.16, and the shift by 12 leaves 28.4. For 'W', 6554 * 944 >>
  // 12 is 1510; adding 8 and clearing the low four bits gives 1504, which is 94 pixels.
  EXPECT_EQ(widths[1], ((6554 * 944 >> 12) + 8) & ~15);
  // Asking for no widths succeeds, while 2 is not a mode the driver answers.
  EXPECT_TRUE(DrvQueryAdvanceWidths(pdev_, font, 0, glyphs, widths, 0));
  EXPECT_FALSE(DrvQueryAdvanceWidths(pdev_, font, 2, glyphs, widths, 3));
}

// A fax job that sends only its send sheet answers success for the document's text and neither
// starts the job nor writes a command.
TEST_F(FontQueryTest, SendSheetOnlyFaxJobDrawsNoText) {
  // The fax state is set directly on the PDEV, then the item is set to 1 in the devmode the PDEV
  // itself holds, using the place and size the two queries return.
  render::Pdev* pdev = render::PdevOf(pdev_);
  pdev->isFax = 1;
  DWORD stored = 0, bytes = 0;
  ASSERT_EQ(dma_GetInfo(0x17D, &stored, nullptr, nullptr, nullptr, pdev->devmode, pdev->printerData, nullptr, nullptr,
                        nullptr), 0);
  dma_GetDataSize(0x17D, stored, &bytes);
  const DWORD one = 1;
  ASSERT_EQ(dma_SetValue(0x17D, pdev->devmode, pdev->printerData, stored, bytes, &one), 0);
  FONTOBJ* font = DeviceFont(1, 100);
  ASSERT_NE(font, nullptr);
  STROBJ* text = engine::CreateString(font, u"Fax", POINTL{100, 100}, {});
  engine::Owned<BRUSHOBJ> brush(engine::CreateSolidBrush(0));
  SURFOBJ surface{};
  // The driver gets from the surface to its PDEV through dhpdev, so this must be the handle
  // DrvEnablePDEV returned.
  surface.dhpdev = pdev_;
  surface.iType = STYPE_DEVICE;
  // Output can wait in the stream's buffer or have reached the printer already, so both are
  // checked: the buffer against its count before the call, the printer for no bytes at all.
  const DWORD before = pdev->stream.out.used;
  EXPECT_TRUE(DrvTextOut(&surface, text, font, nullptr, nullptr, nullptr, brush.get(), nullptr, nullptr, 0x0D0D));
  EXPECT_EQ(pdev->stream.out.used, before);
  EXPECT_EQ(engine::RecordedOutput(printer_.handle).bytes.size(), 0u);
  engine::DeleteString(text);
}

// The system's TrueType list file beside the system folder: {u32 byte count, NUL-separated UTF-16 names}.
class TrueTypeListTest : public FontQueryTest {
 protected:
  // Writes a list naming the serif, whose 25 characters include the ending NULs; the explicit
  // length is needed because the string would otherwise stop at the first NUL. The count covers
  // the names without its own four bytes: 50, in a file of 54.
  void BeforeEnable() override {
    const std::u16string names(u"Ormix Serif\0Some Other\0\0", 25);
    std::string file(4, '\0');
    const uint32_t bytes = static_cast<uint32_t>(names.size() * 2) + extraCount_;
    std::memcpy(file.data(), &bytes, 4);
    file.append(reinterpret_cast<const char*>(names.data()), names.size() * 2);
    const std::string host = root() + "/ttlist.tmp";
    WriteHostFile(host, file);
    ASSERT_TRUE(InstallFile(host, u"C:\\WINDOWS\\system32\\kvtttlist.tmp"));
  }
  // Added to the byte count alone, so a nonzero value makes the count disagree with the data.
  uint32_t extraCount_ = 0;
};

// Leaving out the serif closes the gap: the mono face moves from 3 to 2, and 3 is now out of
// range.
TEST_F(TrueTypeListTest, AFontTheSystemHasAsTrueTypeIsNotOffered) {
  EXPECT_EQ(std::u16string(IfiFaceName(Metrics(1))), u"Ormix Sans");
  EXPECT_EQ(std::u16string(IfiFaceName(Metrics(2))), u"Ormix Mono");
  EXPECT_EQ(Metrics(3), nullptr);
}

// With the serif not offered the mono face is the second NTFM but the third font record: the default
// font takes its names and set from the font that carries the id.
TEST_F(TrueTypeListTest, DefaultFontIsTheFontWithTheDevmodesId) {
  render::Pdev* pdev = render::PdevOf(pdev_);
  const render::DeviceFontTable* fonts = render::FontsOf(pdev).deviceFonts.get();
  ASSERT_NE(fonts, nullptr);
  // ntfm counts from 0 and holds only the offered fonts, so entry 1 is face 2, the mono.
  const DWORD monoId = fonts->ntfm[1]->deviceFontId;
  DWORD stored = 0, bytes = 0;
  ASSERT_EQ(dma_GetInfo(0x180, &stored, nullptr, nullptr, nullptr, pdev->devmode, pdev->printerData, nullptr, nullptr,
                        nullptr), 0);
  dma_GetDataSize(0x180, stored, &bytes);
  ASSERT_EQ(dma_SetValue(0x180, pdev->devmode, pdev->printerData, stored, bytes, &monoId), 0);
  LOGFONTW font{};
  ASSERT_TRUE(render::SetDefaultFont_pdl(pdev, &font));
  EXPECT_EQ(std::u16string(font.lfFaceName), u"Ormix Mono");
  EXPECT_EQ(font.lfPitchAndFamily & 0x0F, 0) << "the mono face's own fixed pitch";
  EXPECT_EQ(font.lfWeight, 400);
  // In a LOGFONT a negative height is the character height without internal leading.
  EXPECT_LT(font.lfHeight, 0);
  const DWORD noSuchId = 0xFEDC;
  ASSERT_EQ(dma_SetValue(0x180, pdev->devmode, pdev->printerData, stored, bytes, &noSuchId), 0);
  // Cleared, so that the name left by the successful call cannot hide a write by the failing one.
  font = LOGFONTW{};
  EXPECT_FALSE(render::SetDefaultFont_pdl(pdev, &font));
  EXPECT_EQ(font.lfFaceName[0], 0) << "the caller keeps its own default";
}

class DamagedTrueTypeListTest : public TrueTypeListTest {
 protected:
  // extraCount_ must be set before the base writes the file: the count becomes 52 for 50 bytes of
  // names.
  void BeforeEnable() override {
    extraCount_ = 2;  // the count disagrees with the file's size
    TrueTypeListTest::BeforeEnable();
  }
};

// The whole list is dropped, not just its tail, so the serif is face 2 again and the mono face 3.
TEST_F(DamagedTrueTypeListTest, AListWhoseCountDisagreesIsIgnored) {
  EXPECT_EQ(std::u16string(IfiFaceName(Metrics(2))), u"Ormix Serif");
  EXPECT_NE(Metrics(3), nullptr);
}

}  // namespace
}  // namespace kvt::test
