// Lines of the favourites settings tree that render a setting in their own way, over the colour
// model with the items they need added: lengths in the sheet's unit, passwords as stars only, and
// the stamp colour's three parts.
#include "constraint_fixture.h"
#include "core/util/resource_service.h"
#include "favourites/fav_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FavTreeLineTest : public constraint_test::ConstraintTest {
 protected:
  void SetUp() override {
    ConstraintTest::SetUp();
    YAML::Node source = constraint_test::ColorSource();
    auto add = [&](const char* text) { source["document_items"].push_back(YAML::Load(text)); };
    add("{id: 0x010C, name: Left margin, select_method: 6, default_index: 1, size: 0, select_items: [76, 77, 78], "
        "conflicts: [], requirements: [], icon: 0, second_text: Margin}");
    add("{id: 0x01B4, name: Box password, select_method: 6, default_index: 3, size: 0, select_items: [76, 77, 78], "
        "conflicts: [], requirements: [], icon: 0, second_text: Password}");
    add("{id: 0x012D, name: Stamp colour, select_method: 4, default_index: 1, size: 0, select_items: [40], "
        "conflicts: [], requirements: [], icon: 0, second_text: Colour}");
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
  std::u16string Line(DDMID id, SHORT unit = 0, std::vector<std::u16string>* leading = nullptr) {
    std::u16string text;
    bool differs = false;
    const UserDevmodeTbl row{0, id, nullptr};
    return l_MakeFncAndItemName(Context(unit), row, &text, &differs, leading) ? text : u"<none>";
  }

  std::vector<BYTE> defaults_;
};

TEST_F(FavTreeLineTest, LengthsShowInTheSheetsUnit) {
  Set(0x010C, 10);
  EXPECT_EQ(Line(0x010C, 0), u"*Left margin : 10");
  EXPECT_EQ(Line(0x010C, 1), u"*Left margin : 0.4");
}

TEST_F(FavTreeLineTest, APasswordShowsOnlyItsLength) {
  EXPECT_EQ(Line(0x01B4), u"Box password : ");
  SetText(0x01B4, u"4711");
  EXPECT_EQ(Line(0x01B4), u"*Box password : ****");
}

TEST_F(FavTreeLineTest, TheStampColourShowsItsThreePartsEachMarkedWhereItDiffers) {
  Set(0x012D, 0x00FF00);
  std::vector<std::u16string> leading;
  EXPECT_EQ(Line(0x012D, 0, &leading), u"B : 0");
  EXPECT_EQ(leading, (std::vector<std::u16string>{u"R : 0", u"*G : 255"}));
}

}  // namespace
