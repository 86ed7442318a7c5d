/*
 * Checks the store that keeps a user's stamps as binary registry values, one per name. The fixture
 * opens the colour model and a printer handle, and nearly every call takes both. The store fills
 * itself on first use, from the model's defaults under HKEY_LOCAL_MACHINE if they exist and
 * otherwise with six built-in stamps. Tests that prepare the registry must therefore do so before
 * their first store call.
 */
#include "core/stamps/stamp_store.h"

#include "core/usersettings/user_key.h"
#include "driver_fixture.h"
#include "platform/spool/spooler.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StampStoreTest : public kvt::test::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    ASSERT_TRUE(kvt::test::InstallFile(std::string(KVT_BIN_DIR) + "/kvtres.vrm", kvt::DriverDirectory() + u"\\kvtres.vrm"));
    ddd_ = OpenModel(kvt::test::kColorModel);
    ASSERT_NE(ddd_, nullptr);
    // OpenPrinterW takes a non-const name, so it is built in a local string.
    std::u16string name = u"P " + std::u16string(kvt::test::kColorModel);
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(name.data(), &printer_, &all));
  }
  void TearDown() override {
    ClosePrinter(printer_);
    DriverTest::TearDown();
  }

  // Builds a record from the first default row, so font and position hold real values and only
  // name and text differ. Both arrays are zeroed first because string::copy adds no terminator and
  // would leave the tail of a longer old text behind. Longer input is cut to the character limits.
  StampInfo Stamp(const std::u16string& name, const std::u16string& text) {
    StampInfo record;
    SetValueStampInfo(&record, kStampDefaultRows[0]);
    std::fill(std::begin(record.szName), std::end(record.szName), u'\0');
    std::fill(std::begin(record.szText), std::end(record.szText), u'\0');
    name.copy(record.szName, kStampNameChars);
    text.copy(record.szText, kStampTextChars);
    return record;
  }

  int Register(const StampInfo& stamp) { return qvStamp_Registration(printer_, &stamp, ddd_); }
  int Adjust(const StampInfo& stamp) { return qvStamp_AdjustmentCheck(printer_, &stamp, ddd_); }

  // Asks for the size with a null buffer, then fetches the list. The size is in bytes, hence size
  // / 2 characters. The names lie one after another, each with its terminator, and an empty name
  // ends the list, which is where the loop stops.
  std::vector<std::u16string> List() {
    DWORD size = 0, count = 0;
    EXPECT_EQ(qvStamp_GetStampList(printer_, nullptr, &count, &size, ddd_), kStampOk);
    std::vector<WCHAR> buffer(size / 2);
    EXPECT_EQ(qvStamp_GetStampList(printer_, buffer.data(), &count, &size, ddd_), kStampOk);
    std::vector<std::u16string> names;
    for (const WCHAR* p = buffer.data(); *p != u'\0'; p += names.back().size() + 1) names.emplace_back(p);
    EXPECT_EQ(names.size(), count);
    return names;
  }

  CdddHandle* ddd_ = nullptr;
  HANDLE printer_ = nullptr;
};

TEST_F(StampStoreTest, FirstUseCreatesTheBuiltInStamps) {
  DWORD count = 0;
  ASSERT_EQ(qvStamp_GetEntryNum(printer_, &count, ddd_), kStampOk);
  EXPECT_EQ(count, 6u);
  EXPECT_EQ(List(), (std::vector<std::u16string>{u"Confidential", u"Draft", u"Copy", u"Urgent", u"Approved", u"Final"}));
  std::u16string others;
  // The last argument picks the key: 1 gives the one holding the version, 0 the one holding the
  // stamps themselves.
  ASSERT_TRUE(GetCurrentUserStampKey(printer_, ddd_, &others, 1));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, others.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  WCHAR version[8] = {};
  DWORD size = sizeof version;
  ASSERT_EQ(RegQueryValueExW(key, u"Stamp Version", nullptr, nullptr, reinterpret_cast<BYTE*>(version), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // Four characters and the terminator, two bytes each.
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(std::u16string(version), u"0.01");

  StampInfo draft;
  ASSERT_EQ(qvStamp_GetStampInfo(printer_, u"Draft", &draft, FALSE, ddd_), kStampOk);
  EXPECT_EQ(std::u16string(draft.szText), u"DRAFT");
  EXPECT_EQ(draft.lfFont.lfHeight, 96);
  EXPECT_EQ(draft.lfFont.lfWeight, 700);
  EXPECT_EQ(draft.lfFont.lfQuality, 2);
  // In the placement code, 0x301 puts a box at the right edge with no vertical offset: a box 200
  // wide on an area 1000 wide gets dx 800 and dy 0.
  EXPECT_EQ(draft.wPosition, 0x0301);
}

TEST_F(StampStoreTest, RegistrationLimitAndReplacement) {
  // The six built-in stamps and these 26, SA to SZ, reach the limit of 32 exactly.
  for (int i = 0; i < 26; ++i) {
    ASSERT_EQ(Register(Stamp(u"S" + std::u16string(1, u'A' + i), u"t")), kStampOk);
  }
  EXPECT_EQ(qvStamp_RegistrationCheck(printer_, u"New", ddd_), kStampTooMany);
  EXPECT_EQ(Register(Stamp(u"New", u"t")), kStampTooMany);
  EXPECT_EQ(qvStamp_RegistrationCheck(printer_, u"SA", ddd_), kStampNameInUse);
  EXPECT_EQ(qvStamp_RegistrationCheck(printer_, u"Draft", ddd_), kStampNameInUse);
  // Replacing works although the store is full and the check reports the name as in use: the check
  // only informs the caller, and a known name adds no entry.
  ASSERT_EQ(Register(Stamp(u"SA", u"changed")), kStampOk);
  StampInfo read;
  ASSERT_EQ(qvStamp_GetStampInfo(printer_, u"SA", &read, FALSE, ddd_), kStampOk);
  EXPECT_EQ(std::u16string(read.szText), u"changed");
  // The list takes the first 32 stamps, also when a 33rd value lies in the key.
  EXPECT_EQ(List().size(), 32u);
  std::u16string path;
  ASSERT_TRUE(GetCurrentUserStampKey(printer_, ddd_, &path, 0));
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  // Written straight into the registry, since qvStamp_Registration would refuse a 33rd stamp.
  const StampInfo extra = Stamp(u"Extra", u"t");
  EXPECT_EQ(RegSetValueExW(key, u"Extra", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&extra), sizeof extra),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(List().size(), 32u);
}

TEST_F(StampStoreTest, DeletingAndComparing) {
  EXPECT_EQ(qvStamp_Elimination(printer_, u"Draft", ddd_), kStampBuiltIn);
  EXPECT_EQ(qvStamp_EliminationCheck(printer_, u"Draft", ddd_), kStampBuiltIn);
  StampInfo mine = Stamp(u"Mine", u"MINE");
  ASSERT_EQ(qvStamp_Registration(printer_, &mine, ddd_), kStampOk);
  EXPECT_EQ(qvStamp_AdjustmentCheck(printer_, &mine, ddd_), kStampOk);
  StampInfo other = mine;
  // The comparison disregards lfQuality, so this copy still counts as equal; the changed weight
  // below does not.
  other.lfFont.lfQuality = 5;
  EXPECT_EQ(qvStamp_AdjustmentCheck(printer_, &other, ddd_), kStampOk);
  other.lfFont.lfWeight = 100;
  EXPECT_EQ(qvStamp_AdjustmentCheck(printer_, &other, ddd_), kStampDiffers);
  EXPECT_EQ(Adjust(Stamp(u"None", u"x")), kStampNotStored);
  EXPECT_EQ(qvStamp_EliminationCheck(printer_, u"Mine", ddd_), kStampOk);
  EXPECT_EQ(qvStamp_Elimination(printer_, u"Mine", ddd_), kStampOk);
  // A second deletion finds nothing and says so, which also proves that the first one removed the
  // value.
  EXPECT_EQ(qvStamp_Elimination(printer_, u"Mine", ddd_), kStampMissing);
}

TEST_F(StampStoreTest, ListIntoSmallBufferReportsTheSize) {
  // Room for one character only, so size is passed in as 2 bytes and comes back as the size
  // needed.
  WCHAR two[1];
  DWORD size = 2, count = 0;
  EXPECT_EQ(qvStamp_GetStampList(printer_, two, &count, &size, ddd_), kStampBufferTooSmall);
  // Each number is a name's length plus its terminator, from Confidential (13) to Final (6). They
  // add up to 46 characters or 92 bytes, and the closing empty name brings the total to 94.
  EXPECT_EQ(size, 2u * (13 + 6 + 5 + 7 + 9 + 6) + 2);
}

TEST_F(StampStoreTest, ModelDefaultsAreCopiedOnFirstUse) {
  HKEY defaults = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ormix\\MF-C4500Stamps", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &defaults, nullptr),
            ERROR_SUCCESS);
  // This is stored before any store call, because the defaults are copied on first use only. The
  // list then holds House alone: the built-in stamps are not added to a model's own defaults.
  StampInfo house = Stamp(u"House", u"HOUSE");
  RegSetValueExW(defaults, u"House", 0, REG_BINARY, reinterpret_cast<BYTE*>(&house), sizeof house);
  RegCloseKey(defaults);
  EXPECT_EQ(List(), std::vector<std::u16string>{u"House"});
}

TEST_F(StampStoreTest, MissingStringsReadUndefined) {
  StampDefaultRow row = kStampDefaultRows[1];
  // These two numbers have no string behind them, so name and font face fall back to "Undefined",
  // while the text, whose number is unchanged, is still found.
  row.nameString = 64000;
  row.font.faceString = 64001;
  StampInfo record;
  SetValueStampInfo(&record, row);
  EXPECT_EQ(std::u16string(record.szName), u"Undefined");
  EXPECT_EQ(std::u16string(record.lfFont.lfFaceName), u"Undefined");
  EXPECT_EQ(std::u16string(record.szText), u"CONFIDENTIAL");
}

}  // namespace
