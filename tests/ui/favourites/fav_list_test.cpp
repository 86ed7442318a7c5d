/*
 * Checks the favourites list of the work area against what is stored. Opening builds the base
 * favourites when there are none, drops vanished ones after a driver change and corrects the
 * selected position; closing with apply stores the current settings under index 2. The tests
 * arrange the registry through the store, open the list, and compare names, selection and stored
 * values. The test class owns a single work area, which is freed before a new one is opened and
 * before the printer is closed. The margins of a favourite are tested at the end without a list.
 */
#include "favourites/fav_list.h"

#include "core/devmode/ddm_access.h"
#include "core/usersettings/user_key.h"
#include "favourites/fav_margins.h"
#include "fav_fixture.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kvt::test::FavouritesTest;

class FavouriteListTest : public FavouritesTest {
 protected:
  void TearDown() override {
    uiUedFreeUserSelWorkArea(&area_);
    FavouritesTest::TearDown();
  }
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    // Entries are read until fav_InfoAt returns null behind the last one.
    for (LONG i = 0; UserSelInfo* info = fav_InfoAt(area_, i); ++i) names.emplace_back(info->name);
    return names;
  }
  void Open() {
    // Tests open the list repeatedly, so the earlier area goes first. On the first call area_ is
    // still null, which the free call has to accept.
    uiUedFreeUserSelWorkArea(&area_);
    area_ = uiUedAllocUserSelWorkArea();
    ASSERT_EQ(fav_OpenFavoriteList(current(), pd(), ddd_, printer_, area_), TRUE);
  }
  void AddFavourite(int index, const char16_t* name, DWORD flag) {
    ASSERT_EQ(SaveCurrentUserUserSel(printer_, ddd_, index, current(), name, u"", &flag), TRUE);
  }
  void StoreIndex(std::vector<WORD> list) {
    ASSERT_EQ(SaveCurrentUserUserInfo(printer_, ddd_, list.data(), static_cast<LONG>(list.size())), TRUE);
  }
  UserSelWorkArea* area_ = nullptr;
};

TEST_F(FavouriteListTest, FirstOpeningBuildsTheBaseFavourites) {
  // This position must not survive: the first opening resets the selection to 0.
  SetItem(current(), kFavSelectedPosition, 3);
  Open();
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Default", u"Last settings", u"Eco printing", u"Stapled handout"}));
  EXPECT_EQ(fav_InfoAt(area_, 2)->selectNumber, 3u);
  EXPECT_EQ(std::u16string(fav_InfoAt(area_, 3)->comment), u"Stapled, into the finisher tray");
  EXPECT_EQ(Item(current(), kFavSelectedPosition), 0u);
  EXPECT_EQ(area_->capacity, capacity_);
  // A user favourite listed later shows with the icon of the user entry.
  AddFavourite(9, u"Mine", kFavoriteUser);
  StoreIndex({1, 2, 3, 4, 9, 0});
  Open();
  ASSERT_EQ(Names().size(), 5u);
  EXPECT_EQ(fav_InfoAt(area_, 4)->selectNumber, 5u);
}

TEST_F(FavouriteListTest, DriverUpdateDropsVanishedBaseFavouritesAndMovesTheSelection) {
  // Positions count from 0 within the stored list. In {1, 7, 9, 3, 0} position 3 is index 3, "Eco
  // printing"; once 7 is dropped it stands at position 2. Base favourites that the list does not
  // name are appended after the kept entries.
  struct Case {
    BYTE selected;
    std::vector<WORD> list;
    BYTE expectedSelection;  // 0xFF: no "SelPosition" written
    std::vector<std::u16string> names;
  } cases[] = {
      // "Gone" (index 7) before the selected entry: the selection moves up by one.
      {3, {1, 7, 9, 3, 0}, 2, {u"Default", u"Mine", u"Eco printing", u"Last settings", u"Stapled handout"}},
      // The selected entry is gone: the second entry is selected.
      {1, {1, 7, 9, 0}, 1, {u"Default", u"Mine", u"Last settings", u"Eco printing", u"Stapled handout"}},
      // Dropped before and then the selected one too.
      {1, {7, 8, 1, 0}, 1, {u"Default", u"Last settings", u"Eco printing", u"Stapled handout"}},
      // Dropped after the selection: nothing moves.
      {0, {1, 7, 0}, 0xFF, {u"Default", u"Last settings", u"Eco printing", u"Stapled handout"}},
  };
  for (const Case& c : cases) {
    Open();  // makes the base favourites 1..4
    AddFavourite(7, u"Gone", kFavoriteBase);
    AddFavourite(8, u"Gone too", kFavoriteBase);
    AddFavourite(9, u"Mine", kFavoriteUser);
    StoreIndex(c.list);
    // The stored driver version is what makes the next Open run the update; 1 stands for an
    // earlier driver.
    const WORD old = 1;
    WriteRaw(u"", kFavDriverVersion, REG_BINARY, &old, 2);
    SetItem(current(), kFavSelectedPosition, c.selected);
    Open();
    EXPECT_EQ(Names(), c.names) << int(c.selected);
    BYTE* data = nullptr;
    DWORD bytes = 0, type = 0;
    const bool written =
        local_LoadCurrentUserData(printer_, ddd_, &data, &bytes, &type, kFavoriteKey, kFavSelPosition) == kUserDataLoaded;
    // An unchanged selection leaves no stored value, so its absence is the check. A moved one must
    // agree in the registry and in the devmode.
    if (c.expectedSelection == 0xFF) {
      EXPECT_FALSE(written);
    } else {
      ASSERT_TRUE(written);
      EXPECT_EQ(data[0], c.expectedSelection);
      EXPECT_EQ(Item(current(), kFavSelectedPosition), c.expectedSelection);
    }
    if (data != nullptr) GlobalFree(data);
    HKEY key = nullptr;
    ASSERT_EQ(OpenCurrentUser(printer_, ddd_, kFavoriteKey, &key), TRUE);
    // The value is removed after each case. Otherwise the last case, which expects none, would
    // find the one written by the case before it.
    RegDeleteValueW(key, kFavSelPosition);
    RegCloseKey(key);
  }
}

TEST_F(FavouriteListTest, ClosingAfterApplyKeepsTheSettingsAsFavouriteTwoOnlyOverTheBaseSlot) {
  Open();
  SetItem(current(), 0x000C, 5);
  SetItem(current(), kMarginSetting, 1);
  // TRUE means applied. The call also releases the work area and sets the caller's pointer to
  // null.
  uiUedCloseUserSel(&area_, printer_, ddd_, current(), TRUE);
  EXPECT_EQ(area_, nullptr);
  EXPECT_EQ(Item(LoadDevmode(2).data(), 0x000C), 5u);
  // Every paper's margin equals the default: "Num" 0 and nothing else.
  EXPECT_EQ(GetCurrentUserUserSelPpMgnNum(printer_, ddd_, 2), 0u);

  // Not applied: nothing is written.
  SetItem(current(), 0x000C, 6);
  // Closing needs a work area but not an opened list, so a newly allocated one is enough.
  area_ = uiUedAllocUserSelWorkArea();
  uiUedCloseUserSel(&area_, printer_, ddd_, current(), FALSE);
  EXPECT_EQ(Item(LoadDevmode(2).data(), 0x000C), 5u);

  // Index 2 taken by a user favourite: it stays as it is.
  AddFavourite(2, u"Mine", kFavoriteUser);
  SetItem(current(), 0x000C, 7);
  area_ = uiUedAllocUserSelWorkArea();
  uiUedCloseUserSel(&area_, printer_, ddd_, current(), TRUE);
  // The user favourite was saved while the item was 6, so reading 6 shows that the 7 set
  // afterwards was not written over it.
  EXPECT_EQ(Item(LoadDevmode(2).data(), 0x000C), 6u);
}

TEST_F(FavouritesTest, FavouriteMarginsKeepOnlyPapersThatDifferFromTheDefault) {
  LONG ui[4] = {10, 20, 30, 40};
  ASSERT_EQ(SaveCurrentUserUserSelPpMgnbyPaperID(printer_, ddd_, 3, 1, u"9", ui), TRUE);
  ASSERT_EQ(SaveCurrentUserUserSelPpMgnNum(printer_, ddd_, 3, 1), TRUE);
  HKEY key = nullptr;
  ASSERT_EQ(OpenCurrentUserUserSelPpMgn(printer_, ddd_, &key, 3), TRUE);
  LONG back[4] = {};
  ASSERT_EQ(GetCurrentUserUserSelPpMgnbyPaperID(printer_, key, u"9", 1, back), TRUE);
  EXPECT_EQ(std::vector<LONG>(back, back + 4), std::vector<LONG>(ui, ui + 4));
  // A value of another size is no margin.
  const DWORD odd = 5;
  RegSetValueExW(key, u"8", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&odd), 4);
  EXPECT_EQ(GetCurrentUserUserSelPpMgnbyPaperID(printer_, key, u"8", 1, back), FALSE);
  RegCloseKey(key);
  // The number is still 1 although a value for paper 8 was added directly, because it is a stored
  // count and not a tally of the values under the key.
  EXPECT_EQ(GetCurrentUserUserSelPpMgnNum(printer_, ddd_, 3), 1u);
  ASSERT_EQ(DeleteCurrentUserUserSelPpMgn(printer_, ddd_, 3), TRUE);
  // A favourite whose margins were deleted reports 0, just like one that had none stored.
  EXPECT_EQ(GetCurrentUserUserSelPpMgnNum(printer_, ddd_, 3), 0u);
}

}  // namespace
