// The add dialog of the favourites as a user fills it: a new favourite goes first into the list and
// "UserIndex", a user favourite of the same name is replaced, a base favourite's name adds nothing,
// a full list gives message 482, and a name beyond its limit never reaches the registry.
#include "favourites/fav_add_dialog.h"
#include "framework/window_records.h"
#include "favourite_fixture.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ui_test {
namespace {

constexpr LONG kAddDialogNo = 35;
constexpr int kAddTemplate = 929;
const UiWndInfo kAddWindow = {kAddDialogNo, &uiCtlInfoUad, nullptr};

std::u16string Digits(LONG n) {
  const std::string text = std::to_string(n);
  return std::u16string(text.begin(), text.end());
}

class FavouriteAddTest : public FavouritePageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    OpenSheet({&uiWndInfoOutput, &kAddWindow});
    ASSERT_TRUE(fav_OpenFavoriteList(table_->current.devmode, table_->current.printerData, ui_.ddd, all_, area_));
  }
  // Opens the add dialog, types the name and presses OK; true when the dialog closed.
  bool Add(const std::u16string& name) {
    HWND dialog = OpenPage(kAddDialogNo, UI_WND_CHILDDLG, kAddTemplate, true);
    EXPECT_NE(dialog, nullptr);
    ShowWindow(frame_, SW_SHOW);
    ShowWindow(dialog, SW_SHOW);
    HWND combo = GetDlgItem(dialog, kUadName);
    SetDlgItemTextW(dialog, kUadName, u"");
    kvt::test::Type(combo, name);
    kvt::test::Click(GetDlgItem(dialog, kDialogOk));
    const bool closed = !IsWindowVisible(dialog) || !IsWindow(dialog);
    return closed;
  }
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    for (LONG i = 0; const UserSelInfo* entry = fav_InfoAt(area_, i); ++i) names.emplace_back(entry->name);
    return names;
  }
  std::vector<WORD> StoredIndexes() {
    const LONG capacity = fav_GetCapacity(ui_.ddd);
    std::vector<WORD> list(static_cast<size_t>(capacity) + 1, 0);
    LoadCurrentUserUserInfo(all_, ui_.ddd, list.data(), capacity);
    list.resize(static_cast<size_t>(std::find(list.begin(), list.end(), 0) - list.begin()));
    return list;
  }
};

// The dialog as the user sees it, a name and a comment typed in.
TEST_F(FavouriteAddTest, TheDialogMatchesItsGoldenPicture) {
  HWND dialog = OpenPage(kAddDialogNo, UI_WND_CHILDDLG, kAddTemplate, true);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(frame_, SW_SHOW);
  ShowWindow(dialog, SW_SHOW);
  kvt::test::Type(GetDlgItem(dialog, kUadComment), u"Stapled, both sides");
  SetDlgItemTextW(dialog, kUadName, u"Team handout");
  ExpectGoldenPicture(dialog, "favourite_add");
  kvt::test::Click(GetDlgItem(dialog, 1091));
}

TEST_F(FavouriteAddTest, AddingPutsTheFavouriteFirstAndReplacesOneOfTheSameName) {
  const std::vector<std::u16string> base = Names();
  const std::vector<WORD> baseIndexes = StoredIndexes();
  ASSERT_TRUE(Add(u"Weekly report"));
  std::vector<std::u16string> names = Names();
  ASSERT_EQ(names.size(), base.size() + 1);
  EXPECT_EQ(names[0], u"Weekly report");
  std::vector<WORD> indexes = StoredIndexes();
  ASSERT_EQ(indexes.size(), baseIndexes.size() + 1);
  EXPECT_EQ(indexes[0], fav_InfoAt(area_, 0)->index);
  const DWORD first = fav_InfoAt(area_, 0)->index;

  ASSERT_TRUE(Add(u"Other"));
  ASSERT_TRUE(Add(u"Weekly report"));  // replaces the first one: one "Weekly report" (a space is a character of a name), first again
  names = Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), u"Weekly report"), 1);
  EXPECT_EQ(names[0], u"Weekly report");
  EXPECT_EQ(names[1], u"Other");
  indexes = StoredIndexes();
  EXPECT_EQ(indexes.size(), baseIndexes.size() + 2);
  EXPECT_EQ(indexes[0], fav_InfoAt(area_, 0)->index);
  std::vector<WORD> sorted = indexes;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());  // the old index is listed no more
  (void)first;
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
}

// A base favourite's name or a name with characters outside its classes is refused with the name
// warning as the name loses the focus, and the press of OK that took the focus does not go through;
// a blank name stands until OK, which refuses it with the same one warning. A name beyond 32 bytes is
// cut while typed. None reaches the list.
TEST_F(FavouriteAddTest, RefusedNamesAndAFullListAddNothing) {
  const std::vector<std::u16string> before = Names();
  const std::u16string warning =
      u"Favourite name must be 1 to 32 characters long: up to 32 single-byte or 16 double-byte characters.";
  // A refused character is named after the limits.
  const struct {
    const char16_t* name;
    std::u16string said;
  } refused[] = {{u"Default", warning},
                 {u"semi\u00e9", warning + u"\n\n\"\u00e9\" cannot be typed here."},
                 {u"   ", warning},
                 {u"", warning}};
  for (const auto& [name, said] : refused) {
    kvt::test::ResetMessageBoxes();
    kvt::test::ScriptMessageBoxAnswers({IDOK});
    EXPECT_FALSE(Add(name));
    const auto boxes = kvt::test::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << std::string(name, name + std::char_traits<char16_t>::length(name));
    EXPECT_EQ(boxes[0].text, said);
    EXPECT_EQ(Names(), before);
  }
  // A blank name passes the name's own check when the focus moves on.
  HWND dialog = OpenPage(kAddDialogNo, UI_WND_CHILDDLG, kAddTemplate, true);
  ShowWindow(dialog, SW_SHOW);
  kvt::test::ResetMessageBoxes();
  kvt::test::Type(GetDlgItem(dialog, kUadName), u"  ");
  kvt::test::Focus(GetDlgItem(dialog, kUadComment));
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
  kvt::test::ResetMessageBoxes();
  ASSERT_TRUE(Add(std::u16string(40, u'x')));
  EXPECT_EQ(Names()[0], std::u16string(32, u'x'));
  ASSERT_TRUE(fav_RemoveInfo(area_, 0));

  // Fill "UserIndex" up to the capacity with stored user favourites.
  const LONG capacity = fav_GetCapacity(ui_.ddd);
  std::vector<WORD> full = StoredIndexes();
  for (WORD i = 1; static_cast<LONG>(full.size()) < capacity; ++i) {
    if (std::find(full.begin(), full.end(), i) == full.end()) full.push_back(i);
  }
  full.push_back(0);
  ASSERT_TRUE(SaveCurrentUserUserInfo(all_, ui_.ddd, full.data(), capacity));
  kvt::test::ResetMessageBoxes();
  kvt::test::ScriptMessageBoxAnswers({IDOK});
  EXPECT_FALSE(Add(u"OneTooMany"));
  const auto boxes = kvt::test::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text,
            u"Favourites: no more favourites can be added. At most " + Digits(capacity) + u" can be stored.");
  EXPECT_EQ(Names(), before);
}

}  // namespace
}  // namespace ui_test
