/*
 * Sets up what the favourites tests share: an open device description of the colour model, an open
 * printer, a default long devmode and the capacity of the index list. The order in set-up matters,
 * since the devmode and the capacity are both taken from the description. The helpers reach the
 * registry through these same handles, either by the store's own calls or as raw values below the
 * favourites key.
 */
#include "fav_fixture.h"

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_handlers.h"
#include "core/usersettings/user_key.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace kvt::test {

void FavouritesTest::SetUp() {
  DriverTest::SetUp();
  ddd_ = OpenModel(kColorModel);
  ASSERT_NE(ddd_, nullptr);
  std::u16string name = u"P " + std::u16string(kColorModel);
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer_, &all));
  ASSERT_EQ(cdm_SetDefaultDevmode(ddd_, dm(), pd(), u"Favourites printer"), TRUE);
  capacity_ = fav_GetCapacity(ddd_);
}

void FavouritesTest::TearDown() {
  // The handle is still null when set-up stopped before opening the printer.
  if (printer_ != nullptr) ClosePrinter(printer_);
  DriverTest::TearDown();
}

std::vector<WORD> FavouritesTest::StoredIndex() {
  BYTE* data = nullptr;
  DWORD bytes = 0, type = 0;
  if (local_LoadCurrentUserData(printer_, ddd_, &data, &bytes, &type, kFavoriteKey, kFavUserIndex) != kUserDataLoaded)
    return {};
  std::vector<WORD> list(bytes / 2);
  std::memcpy(list.data(), data, list.size() * 2);
  GlobalFree(data);
  // The value holds capacity entries: the listed ones up to the first end mark are compared.
  EXPECT_EQ(list.size(), static_cast<size_t>(capacity_));
  // The end mark is kept in the result, so four stored favourites compare as {1, 2, 3, 4, 0}.
  // Without a mark the full list is returned.
  auto end = std::find(list.begin(), list.end(), 0);
  if (end != list.end()) ++end;
  return std::vector<WORD>(list.begin(), end);
}

void FavouritesTest::WriteRaw(const std::u16string& subkey, const std::u16string& name, DWORD type, const void* data,
                              DWORD bytes) {
  std::u16string key = kFavoriteKey;
  if (!subkey.empty()) key += u"\\" + subkey;
  ASSERT_EQ(SaveCurrentUserData(printer_, ddd_, data, bytes, type, key.c_str(), name.c_str()), TRUE);
}

std::vector<BYTE> FavouritesTest::LoadDevmode(int index) {
  std::vector<BYTE> out(kDevmodeLongSize);
  if (!LoadCurrentUserUserSel(printer_, ddd_, current(), pd(), index, reinterpret_cast<KVTDEVMODE*>(out.data()),
                              nullptr, nullptr, nullptr, capacity_))
    return {};
  return out;
}

ULONG_PTR FavouritesTest::Item(void* devmode, DDMID id) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  EXPECT_EQ(ddm_GetValue(id, devmode, pd(), &type, &size, &value), 0) << id;
  return value;
}

void FavouritesTest::SetItem(void* devmode, DDMID id, ULONG_PTR value) {
  DWORD type = 0, size = 0;
  ULONG_PTR old = 0;
  // The read supplies the item's type and size for the write, so callers pass just an id and a
  // number.
  ASSERT_EQ(ddm_GetValue(id, devmode, pd(), &type, &size, &old), 0) << id;
  ASSERT_EQ(ddm_SetValue(id, devmode, pd(), type, size, &value), 0) << id;
}

}  // namespace kvt::test
