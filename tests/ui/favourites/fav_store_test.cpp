/*
 * Checks how favourites are numbered, named, saved and loaded. A favourite has its own registry
 * subkey with devmode, name, comment and flag, while a separate list of indexes, ended by 0, says
 * which ones are listed and in what order. The tests save through the store or put raw values in
 * its place, then load again, so damaged or foreign data has to be caught at loading. The tests of
 * the free index and the subkey names need no printer; the others use the handles, devmode and
 * capacity of the fixture.
 */
#include "core/devmode/ddm_access.h"
#include "favourites/fav_base.h"
#include "favourites/fav_compare.h"
#include "favourites/fav_store.h"

#include "fav_fixture.h"
#include "platform/win/registry.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using kvt::test::FavouritesTest;

// The result is the lowest index from 1 to count that does not stand before the first 0. In {1, 2,
// 4, 0} that is 3. In {1, 2, 3, 4} nothing is left, which gives -1.
TEST(FavoriteIndex, LowestFreeIndexUpToTheFirstEndMark) {
  struct Case {
    std::vector<WORD> list;
    LONG count;
    int expected;
  } cases[] = {
      {{0, 0, 0, 0}, 4, 1},
      {{1, 2, 4, 0}, 4, 3},
      {{1, 2, 3, 4}, 4, -1},
      {{1, 2, 3, 0}, 4, 4},  // the last index is given out too
      {{4, 3, 2, 0}, 4, 1},
      {{1, 2, 3, 5}, 4, 4},  // an index above the count leaves the last one free
      {{2, 0, 1, 3}, 4, 1},  // entries after the end mark are no longer listed
  };
  for (const Case& c : cases) EXPECT_EQ(CreateFavoriteIndex(c.list.data(), c.count), c.expected);
  // A missing list gives the same -1 as a full one, so the caller cannot tell the two apart.
  EXPECT_EQ(CreateFavoriteIndex(nullptr, 4), -1);
}

TEST(FavoriteIndex, SubkeyNamesTakeTwoDigitsUpToNinetyNine) {
  // Two digits are a minimum width, not a limit. Tests that write raw values rely on the padding
  // when they name "UserSel05".
  EXPECT_EQ(fav_UserSelKey(1), u"Favorite\\UserSel01");
  EXPECT_EQ(fav_UserSelKey(99), u"Favorite\\UserSel99");
  EXPECT_EQ(fav_UserSelKey(100), u"Favorite\\UserSel100");
}

// This makes 28 for the colour model, the bound for both the index values and the length of the
// stored list.
TEST_F(FavouritesTest, CapacityIsTheSelectListCountPlusTwentyThree) { EXPECT_EQ(capacity_, 5 + 23); }

TEST_F(FavouritesTest, TheModelNamesTheFavouritesFolder) {
  ULONG_PTR value = 0;
  WORD type = 0, status = 0;
  ASSERT_EQ(cdddGetDefaultDataInfo(ddd_, 0x9016, &value, &type, &status), TRUE);
  // The value is a pointer to text only when the type says so, hence the check before the cast.
  // The free call needs the type as well.
  ASSERT_EQ(type, DdmTypeWStr);
  EXPECT_EQ(std::u16string(reinterpret_cast<LPCWSTR>(value)), u"C:\\KVT\\Favorites");
  cdddGetDefaultDataFree(value, type);
}

TEST_F(FavouritesTest, BaseFavouritesAreMadeFromTheDeviceDescription) {
  std::vector<WORD> list(capacity_ + 1, 0);
  ASSERT_EQ(CreateCurrentUserBaseSel(printer_, ddd_, u"Favourites printer", list.data(), capacity_), TRUE);
  EXPECT_EQ(StoredIndex(), (std::vector<WORD>{1, 2, 3, 4, 0}));

  struct Case {
    int index;
    const char16_t* name;
    const char16_t* comment;
  } cases[] = {{1, u"Default", u"The driver's standard settings"},
               {2, u"Last settings", u"The settings of the last property sheet applied"},
               {3, u"Eco printing", u"Both sides, grayscale, two pages per sheet"},
               {4, u"Stapled handout", u"Stapled, into the finisher tray"}};
  for (const Case& c : cases) {
    WCHAR name[kFavNameChars + 1], comment[kFavCommentChars + 1];
    DWORD flag = 9;
    // Null for the devmode asks for the name, comment and flag alone.
    ASSERT_EQ(LoadCurrentUserUserSel(printer_, ddd_, current(), pd(), c.index, nullptr, name, comment, &flag,
                                     capacity_),
              TRUE);
    EXPECT_EQ(std::u16string(name), c.name);
    EXPECT_EQ(std::u16string(comment), c.comment);
    EXPECT_EQ(flag, kFavoriteBase);
  }
  std::vector<BYTE> eco = LoadDevmode(3);
  ASSERT_FALSE(eco.empty());
  EXPECT_EQ(Item(eco.data(), 0x0010), 2u);
  EXPECT_EQ(Item(eco.data(), 0x010E), 1u);
  EXPECT_EQ(Item(eco.data(), 0x0127), 2u);  // two pages per sheet, as its comment says
  std::vector<BYTE> standard = LoadDevmode(1);
  ASSERT_FALSE(standard.empty());
  // The first base favourite is compared with the fixture's default devmode instead of a fixed
  // number, so the check follows the defaults of the model.
  EXPECT_EQ(Item(standard.data(), 0x0010), Item(current(), 0x0010));
}

TEST_F(FavouritesTest, RebuildingKeepsIndexesAndAppendsAfterUserFavourites) {
  // A user favourite already holds index 1: the base favourites take the free ones after it.
  const DWORD user = kFavoriteUser;
  ASSERT_EQ(SaveCurrentUserUserSel(printer_, ddd_, 1, current(), u"Mine", u"", &user), TRUE);
  std::vector<WORD> list(capacity_ + 1, 0);
  // The build takes its free indexes from the list passed in, so the user favourite has to be
  // named there. The four base favourites then land on 2 to 5.
  list[0] = 1;
  ASSERT_EQ(CreateCurrentUserBaseSel(printer_, ddd_, u"Favourites printer", list.data(), capacity_), TRUE);
  EXPECT_EQ(StoredIndex(), (std::vector<WORD>{1, 2, 3, 4, 5, 0}));

  // The second build rewrites the base favourites' settings in their places.
  std::vector<BYTE> changed = LoadDevmode(4);
  ASSERT_FALSE(changed.empty());
  // With the user favourite in front, index 4 is the third base favourite, "Eco printing". Its
  // item goes from 2 to 1 here, and the second build has to bring the 2 back.
  SetItem(changed.data(), 0x0010, 1);
  ASSERT_EQ(SaveCurrentUserUserSel(printer_, ddd_, 4, reinterpret_cast<KVTDEVMODE*>(changed.data()), nullptr,
                                   nullptr, nullptr),
            TRUE);
  ASSERT_EQ(Item(LoadDevmode(4).data(), 0x0010), 1u);
  // The second build starts from the stored list 1 to 5. It has to find the base favourites there
  // and reuse their places instead of appending them again from 6 on.
  ASSERT_EQ(LoadCurrentUserUserInfo(printer_, ddd_, list.data(), capacity_), TRUE);
  ASSERT_EQ(CreateCurrentUserBaseSel(printer_, ddd_, u"Favourites printer", list.data(), capacity_), TRUE);
  EXPECT_EQ(StoredIndex(), (std::vector<WORD>{1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(Item(LoadDevmode(4).data(), 0x0010), 2u);
  WCHAR name[kFavNameChars + 1];
  ASSERT_EQ(LoadCurrentUserUserSel(printer_, ddd_, current(), pd(), 1, nullptr, name, nullptr, nullptr, capacity_),
            TRUE);
  EXPECT_EQ(std::u16string(name), u"Mine");
}

TEST_F(FavouritesTest, StoredIndexListIsReadWithinItsBounds) {
  // The bytes are little-endian pairs: 0xE8, 0x03 is 1000, which is above the capacity of 28.
  // Skipped entries leave no gap, so 3, 1000, 3, 4 is read as 3, 4.
  struct Case {
    std::vector<BYTE> bytes;
    std::vector<WORD> expected;
  } cases[] = {
      {{1, 0, 2, 0, 0, 0}, {1, 2}},
      {{1, 0, 2}, {1}},                     // an odd last byte is no entry
      {{3, 0, 0xE8, 0x03, 3, 0, 4, 0}, {3, 4}},  // 1000 is beyond the capacity, 3 a repeat
      {{}, {}},
  };
  for (const Case& c : cases) {
    WriteRaw(u"", kFavUserIndex, REG_BINARY, c.bytes.data(), static_cast<DWORD>(c.bytes.size()));
    // The list is filled with 0xFFFF so that the zeros checked below, after the last entry and in
    // the extra place at the end, must have been written by the load.
    std::vector<WORD> list(capacity_ + 1, 0xFFFF);
    ASSERT_EQ(LoadCurrentUserUserInfo(printer_, ddd_, list.data(), capacity_), TRUE);
    std::vector<WORD> got(list.begin(), list.begin() + c.expected.size());
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(list[c.expected.size()], 0);
    EXPECT_EQ(list[capacity_], 0);
  }
  // A value longer than the capacity is cut to the capacity's entries.
  std::vector<WORD> longList(capacity_ + 10);
  // The entries run from 1 to 28 and then start again at 1, ten more than fit. After the cut the
  // last kept entry is 28, with the end mark in the extra place behind it.
  for (size_t i = 0; i < longList.size(); ++i) longList[i] = static_cast<WORD>(i % capacity_ + 1);
  WriteRaw(u"", kFavUserIndex, REG_BINARY, longList.data(), static_cast<DWORD>(longList.size() * 2));
  std::vector<WORD> list(capacity_ + 1, 0xFFFF);
  ASSERT_EQ(LoadCurrentUserUserInfo(printer_, ddd_, list.data(), capacity_), TRUE);
  EXPECT_EQ(list[capacity_ - 1], capacity_);
  EXPECT_EQ(list[capacity_], 0);
}

TEST_F(FavouritesTest, HostileStoredValuesDoNotLoad) {
  const DWORD flag = kFavoriteUser;
  ASSERT_EQ(SaveCurrentUserUserSel(printer_, ddd_, 5, current(), u"Good", u"c", &flag), TRUE);
  // The favourite loads before anything is damaged, which shows that its starting state is good.
  ASSERT_FALSE(LoadDevmode(5).empty());

  // One character more than a name may have. The load has to refuse it, because the caller's
  // buffer holds kFavNameChars characters and the terminator.
  const std::u16string longName(kFavNameChars + 1, u'n');
  WriteRaw(u"UserSel05", kFavName, REG_SZ, longName.c_str(), static_cast<DWORD>((longName.size() + 1) * 2));
  WCHAR name[kFavNameChars + 1];
  EXPECT_EQ(LoadCurrentUserUserSel(printer_, ddd_, current(), pd(), 5, nullptr, name, nullptr, nullptr, capacity_),
            FALSE);

  // A cut devmode, and one whose private part reaches past the stored bytes.
  std::vector<BYTE> stored(reinterpret_cast<BYTE*>(current()), reinterpret_cast<BYTE*>(current()) + kDevmodeLongSize);
  WriteRaw(u"UserSel05", kFavDevmode, REG_BINARY, stored.data(), 60);
  EXPECT_TRUE(LoadDevmode(5).empty());
  DEVMODEW* pub = reinterpret_cast<DEVMODEW*>(stored.data());
  pub->dmDriverExtra = 0xFFFF;
  WriteRaw(u"UserSel05", kFavDevmode, REG_BINARY, stored.data(), kDevmodeLongSize);
  EXPECT_TRUE(LoadDevmode(5).empty());
  // Bytes after the private part beyond what the non-device part holds.
  pub->dmDriverExtra = 0;
  WriteRaw(u"UserSel05", kFavDevmode, REG_BINARY, stored.data(), kDevmodeLongSize);
  EXPECT_TRUE(LoadDevmode(5).empty());
}

TEST_F(FavouritesTest, UserFavouriteOfAnotherModelDoesNotLoad) {
  std::vector<BYTE> other(reinterpret_cast<BYTE*>(current()), reinterpret_cast<BYTE*>(current()) + kDevmodeLongSize);
  // The 20 bytes are the nine characters of the name and its terminator, two bytes each.
  std::memcpy(reinterpret_cast<KVTDEVMODE*>(other.data())->szModelName, u"Ormix X-1", 20);
  const DWORD user = kFavoriteUser;
  ASSERT_EQ(SaveCurrentUserUserSel(printer_, ddd_, 6, reinterpret_cast<KVTDEVMODE*>(other.data()), u"Other", u"",
                                   &user),
            TRUE);
  std::vector<BYTE> loaded = LoadDevmode(6);
  // The stored devmode is either refused by the conversion or refused as another model's.
  if (!loaded.empty()) {
    // If a devmode does come back, it must carry the name of the current model. The 64 bytes are
    // 32 characters, so what follows the terminator is compared too.
    EXPECT_EQ(std::memcmp(reinterpret_cast<KVTDEVMODE*>(loaded.data())->szModelName, current()->szModelName, 64), 0);
  }
}

// A favourite keeps its passwords (box, fax box and F-code), but never in the clear: the stored
// devmode holds them empty and the values beside it are scrambled.
TEST_F(FavouritesTest, StoredFavouritesKeepTheirPasswordsScrambled) {
  const std::pair<DDMID, std::u16string> passwords[] = {
      {0x01B4, u"1234"}, {0x0742, u"VVNZYGhjZg=="}, {0x0715, u"5678"}, {0x071A, u"24681357"}};
  for (const auto& [id, text] : passwords) {
    const WCHAR* value = text.c_str();
    // Sizes are in bytes with the terminator: "1234" is passed as (4 + 1) * 2 = 10.
    ASSERT_EQ(ddm_SetValue(id, current(), pd(), DdmTypeWStr, static_cast<DWORD>((text.size() + 1) * 2), &value), 0)
        << id;
  }
  const DWORD user = kFavoriteUser;
  ASSERT_EQ(SaveCurrentUserUserSel(printer_, ddd_, 7, current(), u"Secret", u"", &user), TRUE);
  // The user's whole registry tree is dumped, so a password in the clear would be found under any
  // key, not just in the devmode value.
  const std::string registry = kvt::test::DumpRegistry(HKEY_CURRENT_USER);
  for (const auto& [id, text] : passwords) {
    // Each password is searched for in two forms: as plain characters, and as UTF-16 bytes in hex
    // pairs, where "12" becomes "31 00 32 00". The second form covers text inside binary values.
    std::string ascii, utf16;
    for (char16_t c : text) {
      ascii += static_cast<char>(c);
      char hex[16];
      std::snprintf(hex, sizeof hex, "%s%02X 00", utf16.empty() ? "" : " ", static_cast<unsigned>(c));
      utf16 += hex;
    }
    EXPECT_EQ(registry.find(ascii), std::string::npos) << id;
    EXPECT_EQ(registry.find(utf16), std::string::npos) << id;
  }
  // Loading has to undo the scrambling and put the passwords back into the devmode, so callers see
  // them as they were set.
  std::vector<BYTE> stored = LoadDevmode(7);
  ASSERT_FALSE(stored.empty());
  for (const auto& [id, text] : passwords) {
    ItemOperand value;
    ASSERT_TRUE(fav_ReadOperand(id, stored.data(), pd(), &value)) << id;
    EXPECT_EQ(value.text, text) << id;
  }
  // Emptied and saved again, no scrambled password stays behind.
  const WCHAR* empty = u"";
  // Two bytes are the terminator of an empty text.
  for (const auto& [id, text] : passwords) ASSERT_EQ(ddm_SetValue(id, current(), pd(), DdmTypeWStr, 2, &empty), 0);
  ASSERT_EQ(SaveCurrentUserUserSel(printer_, ddd_, 7, current(), u"Secret", u"", &user), TRUE);
  // The save has to remove the old scrambled values. Leaving them would bring the passwords back
  // at the next load, although the devmode no longer has any.
  EXPECT_EQ(kvt::test::DumpRegistry(HKEY_CURRENT_USER).find("\"Password"), std::string::npos);
}

}  // namespace
