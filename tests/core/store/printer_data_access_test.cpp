/*
 * Exercises the printer-data store through a printer handle opened with full access: the size
 * query, saving a record, reading it back for the current user, conversion of an older record and
 * the check of a registry value. Tests work from a default record filled in SetUp and touch single
 * items by identifier through the ddm accessors. Where it matters what was really stored, a test
 * writes through one layer and reads through another, so the raw registry record and the effective
 * one can be compared.
 */
#include "core/store/printer_data_access.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/store/chunked_printer_data.h"
#include "core/store/spl_module_value.h"
#include "core/usersettings/user_setting_info.h"
#include "driver_fixture.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class PrinterDataAccessTest : public kvt::test::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    ddd_ = OpenModel(kvt::test::kColorModel);
    ASSERT_NE(ddd_, nullptr);
    std::u16string name = u"P " + std::u16string(kvt::test::kColorModel);
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    ASSERT_TRUE(OpenPrinterW(name.data(), &printer_, &all));
    // The devmode is only scratch space here; the call is made for the default record it fills
    // alongside.
    std::vector<BYTE> devmode(kDevmodeLongSize);
    ASSERT_TRUE(cdm_SetDefaultDevmode(ddd_, devmode.data(), defaults_.data(), u"DummyName"));
  }
  void TearDown() override {
    ClosePrinter(printer_);
    DriverTest::TearDown();
  }
  // The item's type comes from its own table entry. For a text item the returned value is a
  // pointer to the characters, which Owner relies on.
  ULONG_PTR Item(const BYTE* pd, WORD id) {
    DWORD type = ddm_FindItem(id)->type, size = 0;
    ULONG_PTR value = 0;
    EXPECT_EQ(ddm_GetValue(id, nullptr, const_cast<BYTE*>(pd), &type, &size, &value), DdmOk);
    return value;
  }
  std::u16string Owner(const BYTE* pd) { return reinterpret_cast<const char16_t*>(Item(pd, 0x141E)); }
  void SetOwner(BYTE* pd, const std::u16string& owner) {
    const WCHAR* text = owner.c_str();
    // The size is in bytes and counts the terminator, so "alice" gives 2 * (5 + 1) = 12.
    ASSERT_EQ(ddm_SetValue(0x141E, nullptr, pd, DdmTypeWStr, static_cast<DWORD>(2 * (owner.size() + 1)), &text),
              DdmOk);
  }

  CdddHandle* ddd_ = nullptr;
  HANDLE printer_ = nullptr;
  std::vector<BYTE> defaults_ = std::vector<BYTE>(kPrinterDataSize);
};

TEST_F(PrinterDataAccessTest, SizeQueryContract) {
  DWORD size = 4460;
  // A null buffer is a size query only when the size passed in is zero; with 4460 it must fail.
  EXPECT_FALSE(GetUpgradedPrinterData(printer_, nullptr, &size, 0));
  size = 0;
  ASSERT_TRUE(GetUpgradedPrinterData(printer_, nullptr, &size, 0));
  EXPECT_EQ(size, 4460u);
  std::vector<BYTE> buffer(4460);
  size = 4459;
  EXPECT_FALSE(GetUpgradedPrinterData(printer_, buffer.data(), &size, 0));
  size = 4460;
  ASSERT_TRUE(GetUpgradedPrinterData(printer_, buffer.data(), &size, 0));
  EXPECT_EQ(Item(buffer.data(), 0x200B), kDmDriverVersion);
}

TEST_F(PrinterDataAccessTest, StoredRecordKeepsDefaultUserValuesAndEachUserGetsTheirOwn) {
  std::vector<BYTE> record = defaults_;
  SetOwner(record.data(), u"alice");
  ASSERT_TRUE(pd_SetPrinterData(printer_, record.data(), ddd_, TRUE));
  EXPECT_EQ(Owner(record.data()), u"alice");  // the caller's record is left as it was
  EXPECT_TRUE(store_HasSPLUMName(printer_));
  std::vector<BYTE> stored(4460);
  DWORD bytes = 4460;
  ASSERT_TRUE(qvGetPrinterDataFromRegistry(printer_, kRegPrinterData, stored.data(), &bytes));
  // Read raw from the registry, the record must not carry alice, because that value belongs to one
  // user.
  EXPECT_NE(Owner(stored.data()), u"alice");

  UserSettingInfo user{};
  ASSERT_TRUE(GetCurrentUserSettingInfo(printer_, ddd_, record.data(), &user));
  ASSERT_TRUE(SaveCurrentUserSettingInfo(printer_, ddd_, &user, 0));
  std::vector<BYTE> effective(4460);
  // The effective record joins both sources, so alice returns once the user's own values have been
  // saved.
  ASSERT_TRUE(pd_GetPrinterData(printer_, effective.data(), ddd_));
  EXPECT_EQ(Owner(effective.data()), u"alice");
  EXPECT_FALSE(pd_SetPrinterData(printer_, record.data(), ddd_, FALSE));
}

TEST_F(PrinterDataAccessTest, ShortOlderRecordIsConvertedNotReplaced) {
  std::vector<BYTE> old(4000, 0);
  std::memcpy(old.data(), defaults_.data(), 896);
  const WORD header[3] = {4000, 0x4004, 0x1000};
  std::memcpy(old.data(), header, sizeof header);
  DWORD model = static_cast<DWORD>(Item(defaults_.data(), 0x1411));
  ASSERT_EQ(ddm_SetValue(0x1411, nullptr, old.data(), DdmTypeU16, 2, &model), DdmOk);
  // The width sits at byte 896, directly behind the part copied from the defaults. Finding 2100
  // again as item 0x1701 shows that the old record was converted and not swapped for defaults.
  const WORD width = 2100;
  std::memcpy(old.data() + 896, &width, 2);
  ASSERT_TRUE(qvSavePrinterDataToRegistry(printer_, old.data(), 4000, kRegPrinterData, 0));
  std::vector<BYTE> effective(4460);
  ASSERT_TRUE(pd_GetPrinterData(printer_, effective.data(), ddd_));
  EXPECT_EQ(Item(effective.data(), 0x1701), 2100u);
  EXPECT_EQ(Item(effective.data(), 0x200C), Item(defaults_.data(), 0x200C));
}

}  // namespace

namespace {

TEST_F(PrinterDataAccessTest, ModuleValueCheckWarnsOnlyWhenAskedAndMissing) {
  EXPECT_EQ(CheckRegistryData(printer_, nullptr, 0, 0), 0);
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());
  // Two answers are scripted because the missing value brings up two boxes.
  kvt::test::ScriptMessageBoxAnswers({IDOK, IDOK});
  EXPECT_EQ(CheckRegistryData(printer_, nullptr, 8, 0), 8);
  EXPECT_EQ(kvt::test::ShownMessageBoxes().size(), 2u);
  // This call supplies the missing value, so the last check can answer 0 with the same flag 8.
  ASSERT_TRUE(ValidateRegistryData(printer_, 8));
  LPWSTR name = MakeUMDllName(printer_);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::u16string(name), u"kvtspool.dll");
  dddFreeBlock(name);
  EXPECT_EQ(CheckRegistryData(printer_, nullptr, 8, 0), 0);
}

}  // namespace
