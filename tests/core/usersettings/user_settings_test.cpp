/*
 * Checks a user's stored printer settings on the colour model: the registry key derived from the
 * printer's identifier, the fixed-layout UserSettingInfo record and the paper margins. Items
 * travel from printer data into the record, from there to the registry and back, and records of
 * older versions are brought to the current layout on the way. The tests address record fields by
 * byte offset, so the offsets written here pin the stored layout. The fixture supplies the open
 * model and printer handle that most calls need.
 */
#include "core/devmode/ddm_access.h"
#include "core/store/prnid.h"
#include "core/usersettings/paper_margin.h"
#include "core/usersettings/user_key.h"
#include "core/usersettings/user_setting_info.h"
#include "driver_fixture.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Opens the printer named "P " plus the model's name and keeps the handle for the whole test. It
// is closed before the base TearDown runs, while the base fixture's environment still stands.
class UserSettingsTest : public kvt::test::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    ddd_ = OpenModel(kvt::test::kColorModel);
    ASSERT_NE(ddd_, nullptr);
    std::u16string name = u"P " + std::u16string(kvt::test::kColorModel);
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(name.data(), &printer_, &all));
  }
  void TearDown() override {
    ClosePrinter(printer_);
    DriverTest::TearDown();
  }

  // The value is passed as the address of a pointer to the text, and the size is in bytes with the
  // terminator: "last" gives 2 * (4 + 1) = 10.
  void SetString(WORD id, const std::u16string& text) {
    const WCHAR* pointer = text.c_str();
    ASSERT_EQ(ddm_SetValue(id, nullptr, pd(), DdmTypeWStr, static_cast<DWORD>(2 * (text.size() + 1)), &pointer),
              DdmOk);
  }
  // The value comes back as the address of the text; returning a string copies it, so later
  // changes to the printer data do not alter the result.
  std::u16string GetString(WORD id) {
    DWORD type = DdmTypeWStr, size = 0;
    ULONG_PTR value = 0;
    EXPECT_EQ(ddm_GetValue(id, nullptr, pd(), &type, &size, &value), DdmOk);
    return reinterpret_cast<const WCHAR*>(value);
  }
  ULONG_PTR GetNumber(WORD id) { return ctl_GetDDMValue(nullptr, pd(), id, DdmTypeU16); }
  // The offset counts bytes from the start of the record, header included, and the text is read up
  // to its terminator.
  static std::u16string At(const UserSettingInfo& record, DWORD offset) {
    return reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(&record) + offset);
  }
  // Copies the terminator too, so a shorter text ends properly over a longer one. The field's
  // length is not checked: the caller must pass a text that fits.
  static void Put(UserSettingInfo* record, DWORD offset, const std::u16string& text) {
    std::memcpy(reinterpret_cast<BYTE*>(record) + offset, text.c_str(), 2 * (text.size() + 1));
  }

  CdddHandle* ddd_ = nullptr;
  HANDLE printer_ = nullptr;
};

TEST_F(UserSettingsTest, KeyPathIsBaseAndHexIdentifier) {
  const BYTE id[16] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77};
  // Each byte becomes two uppercase hex digits, 32 in all, joined to the base without a separator;
  // only the subkey gets a backslash.
  EXPECT_EQ(local_CreatePRNIDKey(u"B", id, nullptr), u"B0123456789ABCDEF0011223344556677");
  EXPECT_EQ(local_CreatePRNIDKey(u"B", id, kPaperMarginSubkey), u"B0123456789ABCDEF0011223344556677\\Paper Margin");

  // Opening the user's key makes the identifier once; the key then exists under HKCU.
  HKEY key = nullptr;
  ASSERT_TRUE(OpenCurrentUser(printer_, ddd_, nullptr, &key));
  RegCloseKey(key);
  BYTE stored[16];
  ASSERT_TRUE(getPRNID(printer_, stored));
  // Builds the path from the identifier read back from the printer, so the open below succeeds
  // only if OpenCurrentUser used that same identifier and base.
  std::u16string path = local_CreatePRNIDKey(u"Software\\Ormix\\MF-C4500", stored, nullptr);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
}

TEST_F(UserSettingsTest, RecordCarriesItemsBetweenPrinterDataAndItsLayout) {
  SetString(0x1409, u"doc-owner");
  SetString(0x141E, u"job owner");
  SetString(0x1441, u"last");
  UserSettingInfo record{};
  ASSERT_TRUE(GetCurrentUserSettingInfo(printer_, ddd_, pd(), &record));
  EXPECT_EQ(record.wVersion, 3);
  EXPECT_EQ(record.wDocPartSize, 354);
  EXPECT_EQ(record.wPrnPartSize, 548);
  EXPECT_EQ(At(record, 74), u"doc-owner");
  EXPECT_EQ(At(record, 432), u"job owner");
  EXPECT_EQ(At(record, 944), u"last");
  EXPECT_FALSE(At(record, 8).empty());  // the model name

  // Parts go back separately.
  Put(&record, 74, u"new doc");
  Put(&record, 432, u"new owner");
  // The record already holds both new texts, so the old owner left in 0x141E shows that the
  // document part alone was written.
  ASSERT_TRUE(SetCurrentUserSettingInfo(pd(), &record, kUserPartDocument));
  EXPECT_EQ(GetString(0x1409), u"new doc");
  EXPECT_EQ(GetString(0x141E), u"job owner");
  ASSERT_TRUE(SetCurrentUserSettingInfo(pd(), &record, kUserPartPrinter));
  EXPECT_EQ(GetString(0x141E), u"new owner");
}

TEST_F(UserSettingsTest, OlderRecordVersionsMoveTheirItems) {
  // In version 1 the owner is at 72 and the comment at 226; the current layout has them at 432 and
  // 136.
  UserSettingInfo base{};
  SetDefaultCurrentUserSettingInfo(FALSE, &base);
  UserSettingInfo v1{};
  v1.wVersion = 1;
  Put(&v1, 72, u"owner1");
  Put(&v1, 226, u"comment1");
  struct Case {
    const UserSettingInfo* stored;
    BOOL reset;
    WORD ownerType;
  };
  UserSettingInfo v3 = base;
  v3.wVersion = 3;
  reinterpret_cast<BYTE*>(&v3)[640] = 2;
  // The reset gives type 7 to a version 1 record and 0 is left without it. A version 3 record
  // keeps its own 2 even when the reset is asked for.
  for (const Case& c : {Case{&v1, TRUE, 7}, Case{&v1, FALSE, 0}, Case{&v3, TRUE, 2}}) {
    UserSettingInfo record = base;
    ASSERT_TRUE(VersionUpCurrentUserSettingInfo(c.stored, &record, c.reset));
    WORD ownerType = 0;
    std::memcpy(&ownerType, reinterpret_cast<BYTE*>(&record) + 640, 2);
    EXPECT_EQ(ownerType, c.ownerType);
    if (c.stored == &v1) {
      EXPECT_EQ(At(record, 432), u"owner1");
      EXPECT_EQ(At(record, 136), u"comment1");
    }
  }
  UserSettingInfo v4{};
  v4.wVersion = 4;
  UserSettingInfo record{};
  // Version 4 is newer than the current 3 and is refused.
  EXPECT_FALSE(VersionUpCurrentUserSettingInfo(&v4, &record, FALSE));

  // A stored version 4 record loads as the defaults.
  ASSERT_TRUE(SaveCurrentUserData(printer_, ddd_, &v4, sizeof v4, REG_BINARY, nullptr, u"UserSettingInfo"));
  // The filler makes bytes that the load leaves unwritten differ from the defaults in the
  // comparison.
  std::memset(&record, 0xAB, sizeof record);
  ASSERT_TRUE(LoadCurrentUserSettingInfo(printer_, ddd_, &record, 0, FALSE));
  EXPECT_EQ(std::memcmp(record.abPrnPart, base.abPrnPart, sizeof base.abPrnPart), 0);
}

// A version 2 record is the first 556 bytes of the current one: its byte 555 is taken, byte 556 on
// keep the record's own values; being older, it takes the reset of item 0x143A.
TEST_F(UserSettingsTest, AVersion2RecordGivesItsFirst556Bytes) {
  UserSettingInfo base{};
  SetDefaultCurrentUserSettingInfo(FALSE, &base);
  UserSettingInfo v2 = base;
  v2.wVersion = 2;
  auto* stored = reinterpret_cast<BYTE*>(&v2);
  // XOR with a nonzero value guarantees that both bytes differ from the defaults, on either side
  // of the 556-byte limit.
  stored[555] = static_cast<BYTE>(stored[555] ^ 0x5A);
  stored[556] = static_cast<BYTE>(stored[556] ^ 0x5A);
  // Offset 640 lies past the limit, so this 2 must not appear in the result: it is 7 with the
  // reset and the record's own value without it.
  stored[640] = 2;
  for (const BOOL reset : {TRUE, FALSE}) {
    UserSettingInfo record = base;
    ASSERT_TRUE(VersionUpCurrentUserSettingInfo(&v2, &record, reset));
    const auto* bytes = reinterpret_cast<const BYTE*>(&record);
    EXPECT_EQ(bytes[555], stored[555]);
    EXPECT_EQ(bytes[556], reinterpret_cast<const BYTE*>(&base)[556]);
    WORD ownerType = 0;
    std::memcpy(&ownerType, bytes + 640, 2);
    WORD baseOwnerType = 0;
    std::memcpy(&baseOwnerType, reinterpret_cast<const BYTE*>(&base) + 640, 2);
    EXPECT_EQ(ownerType, reset ? 7 : baseOwnerType) << reset;
  }
}

TEST_F(UserSettingsTest, SavingOnePartKeepsTheOtherStoredPart) {
  EXPECT_FALSE(CurrentUserSettingInfoRegCheck(printer_, ddd_));
  UserSettingInfo record{};
  record.wVersion = 3;
  Put(&record, 74, u"doc A");
  Put(&record, 432, u"owner A");
  // Nothing stored yet: the whole record is stored.
  ASSERT_TRUE(SaveCurrentUserSettingInfo(printer_, ddd_, &record, kUserPartPrinter));
  EXPECT_TRUE(CurrentUserSettingInfoRegCheck(printer_, ddd_));
  Put(&record, 74, u"doc B");
  Put(&record, 432, u"owner B");
  // Only the printer part is replaced this time: the owner becomes B, while the document text
  // stays A from the first save, which stored the whole record although it named one part.
  ASSERT_TRUE(SaveCurrentUserSettingInfo(printer_, ddd_, &record, kUserPartPrinter));
  UserSettingInfo loaded{};
  ASSERT_TRUE(LoadCurrentUserSettingInfo(printer_, ddd_, &loaded, 0, FALSE));
  EXPECT_EQ(At(loaded, 74), u"doc A");
  EXPECT_EQ(At(loaded, 432), u"owner B");
}

TEST_F(UserSettingsTest, RegCopyAllCopiesValuesAndNestedKeys) {
  HKEY source = nullptr, destination = nullptr;
  // Creating the deepest key also creates Src and Inner. The handle refers to Deep, so it is
  // closed and Src opened anew as the root of the copy.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Src\\Inner\\Deep", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &source, nullptr),
            ERROR_SUCCESS);
  DWORD five = 5;
  RegSetValueExW(source, u"Five", 0, REG_DWORD, reinterpret_cast<BYTE*>(&five), 4);
  RegCloseKey(source);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Src", 0, KEY_ALL_ACCESS, &source), ERROR_SUCCESS);
  RegSetValueExW(source, u"Top", 0, REG_BINARY, reinterpret_cast<BYTE*>(&five), 1);
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Dst", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &destination, nullptr),
            ERROR_SUCCESS);
  EXPECT_TRUE(RegCopyAll(destination, source));
  RegCloseKey(source);
  RegCloseKey(destination);
  DWORD value = 0, size = 4;
  HKEY copied = nullptr;
  // Finding the value two levels down shows that the copy descends through nested keys and not
  // just the first level.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Dst\\Inner\\Deep", 0, KEY_READ, &copied), ERROR_SUCCESS);
  EXPECT_EQ(RegQueryValueExW(copied, u"Five", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
  EXPECT_EQ(value, 5u);
  RegCloseKey(copied);
}

TEST_F(UserSettingsTest, MarginOrdersAndStore) {
  const LONG caller[4] = {10, 20, 30, 40};
  struct Case {
    int kind;
    LONG stored[4];
  };
  // Both orders are their own inverse. Swapping pairs stores 10, 20, 30, 40 as 30, 40, 10, 20, and
  // the same swap on reading restores the caller's order. The second case overwrites paper 9.
  for (const Case& c : {Case{kMgnKindSwapPairs, {30, 40, 10, 20}}, Case{kMgnKindSwap34, {10, 20, 40, 30}}}) {
    ASSERT_EQ(PpMgn_SetUiMargin(printer_, ddd_, 9, caller, u"SOFTWARE\\Ormix\\MF-C4500", c.kind), kMgnOk);
    LONG stored[4] = {}, back[4] = {};
    ASSERT_EQ(PpMgn_GetMargin(printer_, ddd_, u"SOFTWARE\\Ormix\\MF-C4500", 9, stored), kMgnOk);
    EXPECT_EQ(std::memcmp(stored, c.stored, sizeof stored), 0) << c.kind;
    ASSERT_EQ(PpMgn_GetUiMargin(printer_, ddd_, 9, back, u"SOFTWARE\\Ormix\\MF-C4500", c.kind), kMgnOk);
    EXPECT_EQ(std::memcmp(back, caller, sizeof back), 0);
  }
  LONG margins[4] = {};
  EXPECT_EQ(PpMgn_GetMargin(printer_, ddd_, u"SOFTWARE\\Ormix\\MF-C4500", 10, margins), kMgnNotStored);
  // Paper 10 has no stored margins, yet this call still succeeds and fills in values; their sum
  // must be 4 * 46 = 184.
  ASSERT_EQ(PpMgn_GetUiMargin_Priority(printer_, ddd_, 10, margins, u"SOFTWARE\\Ormix\\MF-C4500", 1), kMgnOk);
  EXPECT_EQ(margins[0] + margins[1] + margins[2] + margins[3], 4 * 46);
  LONG storage[4] = {};
  EXPECT_EQ(PpMgn_TranslateMargin(kMgnToStorage, 3, storage, margins), kMgnBadKind);
  // Emptied: the stored paper is gone and the key stays.
  ASSERT_EQ(PpMgn_DeleteRegData(printer_, ddd_, u"SOFTWARE\\Ormix\\MF-C4500"), kMgnOk);
  EXPECT_EQ(PpMgn_GetMargin(printer_, ddd_, u"SOFTWARE\\Ormix\\MF-C4500", 9, margins), kMgnNotStored);
}

TEST_F(UserSettingsTest, NewMarginKeyTakesTheModelDefaults) {
  HKEY defaults = nullptr;
  // The defaults key has "Paper Margin" joined straight to the model's name, with no backslash. It
  // has to exist before the first margin call, since a new user key is filled from it.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Ormix\\MF-C4500Paper Margin", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &defaults, nullptr),
            ERROR_SUCCESS);
  PaperMarginValue value{9, {1, 2, 3, 4}};
  // The value's name is the paper number in decimal, and its data repeats that number ahead of the
  // four margins.
  RegSetValueExW(defaults, u"9", 0, REG_BINARY, reinterpret_cast<BYTE*>(&value), sizeof value);
  RegCloseKey(defaults);
  LONG margins[4] = {};
  ASSERT_EQ(PpMgn_GetMargin(printer_, ddd_, u"SOFTWARE\\Ormix\\MF-C4500", 9, margins), kMgnOk);
  EXPECT_EQ(margins[3], 4);
}

}  // namespace
