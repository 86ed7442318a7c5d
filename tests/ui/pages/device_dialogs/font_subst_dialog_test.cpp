// The TrueType substitution dialog over a pinned font list: one line per face, double clicks that
// cycle through the printer fonts, the table OK stores as the stores read it back, and a table
// that cannot be stored told rather than lost.
#include "pages/device_dialogs/font_subst_dialog.h"

#include "core/fontsub/tt_subst_table.h"
#include "core/store/chunked_printer_data.h"
#include "device_dialog_fixture.h"
#include "pages/device_dialogs/full_access_printer.h"
#include "platform/gdi/font_enum.h"
#include "platform/spool/spool_hooks.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/win/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ui_test {
namespace {

constexpr LONG kSubstDialogNo = 23;
constexpr int kSubstTemplate = 513;
constexpr LONG kFaces = 1223, kPrinterFonts = 1268, kSubstOk = 1307, kSubstDefaults = 1309;

// The box goes to the page's button and the window entry below goes to the sheet; both carry the
// same dialog number.
const UiDialogBox kFontSubstBox{kSubstTemplate, uiDlgFontSubst, kSubstDialogNo, UI_ID_NONE, 0, 0};
const UiWndInfo kSubstDialog = {kSubstDialogNo, &uiCtlInfoFontSubst, nullptr};

using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

// Reads a flat table of face, font, face, font, each ended by a zero, into pairs. An empty face
// marks the end, so the block needs one more zero after the last font; a null table gives no
// pairs.
Pairs PairsOf(LPCWSTR table) {
  Pairs pairs;
  for (LPCWSTR p = table; p != nullptr && *p != u'\0';) {
    std::u16string face = p;
    p += face.size() + 1;
    std::u16string font = p;
    p += font.size() + 1;
    pairs.emplace_back(std::move(face), std::move(font));
  }
  return pairs;
}

// The reverse of PairsOf: one Zapf / Ormix Mono pair becomes 5 + 11 units plus the closing zero,
// 17 in all. No pairs at all still give that single zero.
std::vector<char16_t> Flat(const Pairs& pairs) {
  std::vector<char16_t> flat;
  for (const auto& [face, font] : pairs) {
    flat.insert(flat.end(), face.begin(), face.end());
    flat.push_back(u'\0');
    flat.insert(flat.end(), font.begin(), font.end());
    flat.push_back(u'\0');
  }
  flat.push_back(u'\0');
  return flat;
}

// The order counts, since stored tables are compared as vectors and one test removes a pair by its
// index. Helvetica, Arial Black and both Courier faces are not in the pinned font list, so they
// never appear as lines and yet must survive an OK.
const Pairs kModelDefaults = {{u"Arial", u"Ormix Sans"},          {u"Helvetica", u"Ormix Sans"},
                              {u"Arial Black", u"Ormix Sans Bold"}, {u"Times New Roman", u"Ormix Serif"},
                              {u"Courier New", u"Ormix Mono"},      {u"Courier", u"Ormix Mono"}};

// Each test runs against the same four face lines, numbered 0 to 3 in the order Arial, Arial Bold,
// Times New Roman, Zapf. The dialog opens anew at every Run, so a test can plant a table with
// Store beforehand and read the result with Stored afterwards.
class FontSubstDialogTest : public DeviceDialogTest {
 protected:
  void SetUp() override {
    DeviceDialogTest::SetUp();
    // "Arial" comes in two families: listed once. The bitmap face is no TrueType face.
    kvt::test::SetFontList(std::vector<kvt::test::FontFace>{{u"Arial", u"Regular", u"Arial", true},
                                                            {u"Arial", u"Bold", u"Arial Bold", true},
                                                            {u"Arial Narrow", u"Regular", u"Arial", true},
                                                            {u"Fixedsys", u"Regular", u"Fixedsys", false},
                                                            {u"Times New Roman", u"Regular", u"Times New Roman", true},
                                                            {u"Zapf", u"Regular", u"Zapf", true}});
    OpenSheet(&kSubstDialog, &kFontSubstBox);
  }
  void TearDown() override {
    // Takes the pinned list away again so that it does not reach later tests.
    kvt::test::SetFontList(std::nullopt);
    // The dialog's working data must be gone by the time the sheet is taken down, whether the
    // dialog was left by OK or by Cancel.
    EXPECT_EQ(ui_.fontSubstInfo, nullptr);
    DeviceDialogTest::TearDown();
  }
  // Reads the table without falling back on the model's defaults, so an empty result means that
  // nothing is stored. The returned block belongs to the caller and is freed once its pairs are
  // copied out.
  Pairs Stored() {
    LPWSTR table = ttsb_CurrentTrueTypeSubstTableNODEFAULT(printer_, 0);
    Pairs pairs = PairsOf(table);
    if (table != nullptr) GlobalFree(table);
    return pairs;
  }
  // Writes a table straight to the printer data, bypassing the dialog. dropUnits leaves characters
  // off the end: with 1, a 17-unit table is saved as 32 bytes instead of 34 and loses its closing
  // zero.
  void Store(const std::vector<char16_t>& flat, size_t dropUnits = 0) {
    const DWORD bytes = static_cast<DWORD>((flat.size() - dropUnits) * sizeof(char16_t));
    HANDLE full = uiOpenPrinterFullAccess(printer_);
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(qvSavePrinterDataToRegistry(full, flat.data(), bytes, kRegFontSubTable, 0));
    ClosePrinter(full);
  }
  // The line is selected once and keeps its selection, so each further double click moves the same
  // face on by one font.
  static void DoubleClickLine(HWND dialog, int line, int times) {
    kvt::test::Select(GetDlgItem(dialog, kFaces), line);
    for (int i = 0; i < times; ++i) kvt::test::DoubleClick(GetDlgItem(dialog, kFaces));
  }
};

TEST_F(FontSubstDialogTest, DoubleClicksCycleThroughThePrinterFontsAndOkStoresTheTable) {
  Run([&](HWND dialog) {
    EXPECT_EQ(kvt::test::Lines(GetDlgItem(dialog, kFaces)),
              (std::vector<std::u16string>{u"Arial\tOrmix Sans", u"Arial Bold\t(none)",
                                           u"Times New Roman\tOrmix Serif", u"Zapf\t(none)"}));
    EXPECT_EQ(kvt::test::Lines(GetDlgItem(dialog, kPrinterFonts)),
              (std::vector<std::u16string>{u"(none)", u"Ormix Sans", u"Ormix Sans Bold", u"Ormix Serif",
                                           u"Ormix Mono"}));
    DoubleClickLine(dialog, 1, 2);  // none -> Ormix Sans -> Ormix Sans Bold
    EXPECT_EQ(kvt::test::Lines(GetDlgItem(dialog, kFaces))[1], u"Arial Bold\tOrmix Sans Bold");
    // The font list follows the face's new pairing: entry 0 is (none), so Ormix Sans Bold is entry
    // 2.
    EXPECT_EQ(kvt::test::Selection(GetDlgItem(dialog, kPrinterFonts)), 2);
    DoubleClickLine(dialog, 3, 5);  // four printer fonts: five clicks come back to none
    EXPECT_EQ(kvt::test::Lines(GetDlgItem(dialog, kFaces))[3], u"Zapf\t(none)");
    kvt::test::Select(GetDlgItem(dialog, kFaces), 2);
    // A choice in the font list applies to the face selected just before, so the order of these
    // two selections matters.
    kvt::test::Select(GetDlgItem(dialog, kPrinterFonts), 0);  // Times New Roman: none, its pair goes
    Snap(dialog, "dialog23-font-substitution");
    kvt::test::Click(GetDlgItem(dialog, kSubstOk));
  });
  Pairs expected = kModelDefaults;
  // Index 3 is the Times New Roman pair. Zapf ended at none and adds nothing, while Arial Bold had
  // no pair before and so comes last.
  expected.erase(expected.begin() + 3);
  expected.emplace_back(u"Arial Bold", u"Ormix Sans Bold");
  EXPECT_EQ(Stored(), expected);
}

// A stored pair naming a font the model lacks shows none and is kept; a stored table without its
// final end is not taken (the model's defaults show instead).
TEST_F(FontSubstDialogTest, StoredTablesAreShownAsFarAsTheyCanBeTrusted) {
  const Pairs unknown = {{u"Arial", u"Gone Font"}, {u"Zapf", u"Ormix Mono"}};
  Store(Flat(unknown));
  Run([&](HWND dialog) {
    const auto lines = kvt::test::Lines(GetDlgItem(dialog, kFaces));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], u"Arial\t(none)");
    EXPECT_EQ(lines[3], u"Zapf\tOrmix Mono");
    kvt::test::Click(GetDlgItem(dialog, kSubstOk));
  });
  // Arial was shown as (none), but nobody changed it, so OK writes its unknown font back as it
  // was.
  EXPECT_EQ(Stored(), unknown);

  // Only the closing zero is missing here; both pairs are whole.
  Store(Flat(unknown), 1);
  Run([&](HWND dialog) {
    // Arial with Ormix Sans and Zapf with none are the model's defaults, which shows that not even
    // the intact Zapf pair was used.
    EXPECT_EQ(kvt::test::Lines(GetDlgItem(dialog, kFaces))[0], u"Arial\tOrmix Sans");
    EXPECT_EQ(kvt::test::Lines(GetDlgItem(dialog, kFaces))[3], u"Zapf\t(none)");
    kvt::test::Cancel(dialog);
  });
}

TEST_F(FontSubstDialogTest, DefaultsReplaceTheTableOnlyWhenOkIsPressed) {
  Store(Flat({{u"Zapf", u"Ormix Mono"}}));
  Run([&](HWND dialog) {
    kvt::test::Click(GetDlgItem(dialog, kSubstDefaults));
    // The model has no pair for Zapf, so the planted one disappears from the line, though not yet
    // from the store.
    EXPECT_EQ(kvt::test::Lines(GetDlgItem(dialog, kFaces))[3], u"Zapf\t(none)");
    kvt::test::Cancel(dialog);
  });
  EXPECT_EQ(Stored(), (Pairs{{u"Zapf", u"Ormix Mono"}}));
  Run([&](HWND dialog) {
    kvt::test::Click(GetDlgItem(dialog, kSubstDefaults));
    kvt::test::Click(GetDlgItem(dialog, kSubstOk));
  });
  EXPECT_EQ(Stored(), kModelDefaults);
}

TEST_F(FontSubstDialogTest, ATableThatCannotBeStoredIsToldAndWithoutPermissionNothingChanges) {
  // Only the spooler's access is lowered; ui_.permission stays as it was, so the dialog can still
  // be edited and the failure comes at OK.
  ASSERT_TRUE(kvt::spool::SetPrinterAccess(u"Page test", PRINTER_ACCESS_USE));
  Run([&](HWND dialog) {
    DoubleClickLine(dialog, 3, 1);
    kvt::test::Click(GetDlgItem(dialog, kSubstOk));
  });
  const auto boxes = kvt::test::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The TrueType font substitution table could not be saved.");
  EXPECT_TRUE(Stored().empty());

  // Now the dialog itself knows that nothing may be changed: its controls are disabled and a
  // double click on a face has no effect.
  ui_.permission = FALSE;
  Run([&](HWND dialog) {
    EXPECT_FALSE(kvt::test::Enabled(GetDlgItem(dialog, kPrinterFonts)));
    EXPECT_FALSE(kvt::test::Enabled(GetDlgItem(dialog, kSubstOk)));
    DoubleClickLine(dialog, 3, 1);
    EXPECT_EQ(kvt::test::Lines(GetDlgItem(dialog, kFaces))[3], u"Zapf\t(none)");
    kvt::test::Cancel(dialog);
  });
}

}  // namespace
}  // namespace ui_test
