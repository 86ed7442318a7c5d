// Lines of the favourites settings tree that render a setting in their own way, over the colour
// model with the items they need in their own shapes: lengths in the sheet's unit, user papers, passwords as stars only (also
// scrambled ones), the stamp colour's three parts, colour profiles, fonts and the paper margins.
#include "constraint_fixture.h"
#include "core/scrambler/scrambler.h"
#include "core/util/resource_service.h"
#include "favourites/fav_margins.h"
#include "favourites/fav_tree.h"
#include "favourites/fav_tree_lines.h"
#include "platform/spool/spooler.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/test_driver.h"
#include "platform/win/memory.h"
#include "support/model_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class FavTreeLineTest : public constraint_test::ConstraintTest {
 protected:
  void SetUp() override {
    ConstraintTest::SetUp();
    YAML::Node source = constraint_test::ColorSource();
    auto add = [&](const char* text) { kvt::test::PutItem(source["document_items"], YAML::Load(text)); };
    add("{id: 0x010C, name: Left margin, select_method: 6, default_index: 1, size: 0, select_items: [76, 77, 78], "
        "conflicts: [], requirements: [], icon: 0, second_text: Margin}");
    add("{id: 0x01B4, name: Box password, select_method: 6, default_index: 3, size: 0, select_items: [76, 77, 78], "
        "conflicts: [], requirements: [], icon: 0, second_text: Password}");
    add("{id: 0x012D, name: Stamp colour, select_method: 4, default_index: 1, size: 0, select_items: [40], "
        "conflicts: [], requirements: [], icon: 0, second_text: Colour}");
    add("{id: 0x0517, name: Monitor profile, select_method: 1, default_index: 1, size: 0, select_items: [26, 27], "
        "conflicts: [], requirements: [], icon: 0, second_text: Profile}");
    add("{id: 0x0183, name: Margins per paper, select_method: 1, default_index: 1, size: 0, select_items: [26, 27], "
        "conflicts: [], requirements: [], icon: 0, second_text: Margins}");
    for (const char* margin : {"0x0721, name: Left", "0x0722, name: Right", "0x0723, name: Top", "0x0724, name: Bottom"}) {
      add((std::string("{id: ") + margin + ", select_method: 6, default_index: 1, size: 0, select_items: [76, 77, 78], "
                                          "conflicts: [], requirements: [], icon: 0, second_text: Margin}").c_str());
    }
    ASSERT_NE(Open(source), nullptr);
    defaults_ = devmode_;
  }
  FavTreeContext Context(SHORT unit) {
    return FavTreeContext{resource_get_hInstance(),
                          handle_,
                          reinterpret_cast<KVTDEVMODE*>(dm()),
                          reinterpret_cast<KVTDEVMODE*>(defaults_.data()),
                          pd(),
                          0,
                          false,
                          unit};
  }
  std::u16string Line(DDMID id, SHORT unit = 0, std::vector<std::u16string>* leading = nullptr, LONG stringId = 0) {
    std::u16string text;
    bool differs = false;
    const UserDevmodeTbl row{stringId, id, nullptr};
    return l_MakeFncAndItemName(Context(unit), row, &text, &differs, leading) ? text : u"<none>";
  }

  std::vector<BYTE> defaults_;
};

TEST_F(FavTreeLineTest, LengthsShowInTheSheetsUnit) {
  Set(0x010C, 10);
  EXPECT_EQ(Line(0x010C, 0), u"*Left margin : 10");
  EXPECT_EQ(Line(0x010C, 1), u"*Left margin : 0.4");
}

// Numbers the pages show in another form are shown as there: a balance level as its step, the
// default font size with its decimal.
TEST_F(FavTreeLineTest, NumbersShowAsThePagesShowThem) {
  Set(0x0192, 4096);  // black midtones: base 256, one step up
  EXPECT_EQ(Line(0x0192), u"*Black midtones : 1");
  Set(0x0181, 120);
  EXPECT_EQ(Line(0x0181), u"*Default font size : 12.0");
}

// A user paper shows the user's name for it with its size in the sheet's unit; another paper its
// choice's name.
TEST_F(FavTreeLineTest, AUserPaperShowsItsNameAndSize) {
  Set(0x1703, 2100);  // user paper 3 (264): 210 x 148 mm
  Set(0x1717, 1480);
  SetText(0x172B, u"Invoice");
  Set(0x0008, 264);
  EXPECT_EQ(Line(0x0008), u"*Paper size : Invoice (210 x 148 mm)");
  std::u16string text;
  bool differs = false;
  FavTreeContext context = Context(0);
  context.paperUnit = {1, 0};
  ASSERT_TRUE(l_MakeFncAndItemName(context, UserDevmodeTbl{0, 0x0008, nullptr}, &text, &differs));
  EXPECT_EQ(text, u"*Paper size : Invoice (8.27 x 5.83 in)");
  Set(0x0008, 9);
  EXPECT_EQ(Line(0x0008).find(u"Invoice"), std::u16string::npos);
}

TEST_F(FavTreeLineTest, APasswordShowsOnlyItsLength) {
  EXPECT_EQ(Line(0x01B4), u"Box password : ");
  SetText(0x01B4, u"4711");
  EXPECT_EQ(Line(0x01B4), u"*Box password : ****");
}

// A model that keeps passwords scrambled: the secret item's copy is decoded only to count it.
TEST_F(FavTreeLineTest, AScrambledPasswordShowsOnlyItsLength) {
  LPWSTR scrambled = nullptr;
  ASSERT_TRUE(qvlib_EncodeOrDecodeData(1, u"abc", &scrambled));
  SetText(0x0742, scrambled);
  GlobalFree(scrambled);
  std::u16string text;
  bool differs = false;
  FavTreeContext context = Context(0);
  context.scrambledPasswords = true;
  const UserDevmodeTbl row{0, 0x01B4, nullptr};
  ASSERT_TRUE(l_MakeFncAndItemName(context, row, &text, &differs));
  EXPECT_EQ(text, u"Box password : ***");
}

TEST_F(FavTreeLineTest, TheStampColourShowsItsThreePartsEachMarkedWhereItDiffers) {
  Set(0x012D, 0x00FF00);
  std::vector<std::u16string> leading;
  EXPECT_EQ(Line(0x012D, 0, &leading), u"B : 0");
  EXPECT_EQ(leading, (std::vector<std::u16string>{u"R : 0", u"*G : 255"}));
}

// A colour profile line is named by its switch and says when no profile is used; a font line shows
// the face name.
TEST_F(FavTreeLineTest, ProfilesAndFontsShowTheirNames) {
  EXPECT_EQ(Line(0x0728), u"Monitor profile : (no profile)");
  Set(0x0517, 1);
  SetText(0x0728, u"sRGB.icm");
  EXPECT_EQ(Line(0x0728), u"*Monitor profile : sRGB.icm");
  SetText(0x0131, u"Courier");
  EXPECT_EQ(Line(0x0131, 0, nullptr, 5131), u"*Font : Courier");
}

// A favourite that prints with margins of its own lists every paper's margins: the stored ones of a
// paper, marked and expanded where they differ, the defaults for the others.
TEST_F(FavTreeLineTest, PaperMarginsListEveryPaperAndExpandTheOnesThatDiffer) {
  AddPrinter(u"Margins", kvt::test::kColorModel);
  std::u16string name = u"Margins";
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, &all));
  constexpr int kIndex = 5;
  const LONG margins[4] = {70, 1, 1, 1};  // tenths of a millimetre; the defaults are 1
  ASSERT_TRUE(SaveCurrentUserUserSelPpMgnbyPaperID(printer, handle_, kIndex, 1, u"9", margins));
  ASSERT_TRUE(SaveCurrentUserUserSelPpMgnNum(printer, handle_, kIndex, 1));
  HWND parent = CreateWindowExW(0, WC_STATICW, u"", 0, 0, 0, 400, 400, nullptr, nullptr, nullptr, nullptr);
  HWND tree = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD, 0, 0, 300, 400, parent, nullptr, nullptr, nullptr);
  FavTreeContext context = Context(0);
  context.printer = printer;
  context.index = kIndex;
  EXPECT_FALSE(l_subDispPaperMargin(tree, context, TVI_ROOT));  // margins per paper are off
  Set(0x0183, 1);
  EXPECT_TRUE(l_subDispPaperMargin(tree, context, TVI_ROOT));
  const std::vector<std::u16string> lines = kvt::test::Lines(tree);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], u"Paper margins");
  const auto a4 = std::find(lines.begin(), lines.end(), u"A4");
  ASSERT_NE(a4, lines.end());
  EXPECT_EQ(std::vector<std::u16string>(a4 + 1, a4 + 5),
            (std::vector<std::u16string>{u"*Left : 7.0", u"Right : 0.1", u"Top : 0.1", u"Bottom : 0.1"}));
  DestroyWindow(parent);
  ClosePrinter(printer);
}

}  // namespace
