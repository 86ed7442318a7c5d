/*
 * Checks that wNTc_MakeEnvironment turns a printer's stored settings into a devmode of the short
 * form in the caller's buffer. The Environment helper makes the call and reduces its outcome to a
 * byte vector that the tests can compare. The tests cover a printer without a stored devmode, one
 * whose record is shorter than the layout, and calls that have to fail.
 */
#include "core/fields/make_environment.h"

#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_merge.h"
#include "core/fields/cdm_handlers.h"
#include "driver_fixture.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using kvt::test::kColorModel;

class MakeEnvironmentTest : public kvt::test::DriverTest {
 protected:
  // The converted devmode of the printer's environment, checked to be done and handed out in place;
  // empty when it is not.
  std::vector<BYTE> Environment(HANDLE printer, CdddHandle* ddd, std::u16string* printerName = nullptr) {
    std::vector<BYTE> out(kDevmodeShortSize);
    DWORD size = static_cast<DWORD>(out.size());
    BOOL done = FALSE;
    PRINTER_INFO_2W* info = wNTc_MakeEnvironment(printer, ddd, out.data(), &size, &done);
    if (info == nullptr || done != TRUE || reinterpret_cast<BYTE*>(info->pDevMode) != out.data()) out.clear();
    // The name is copied before info is freed, so the caller's string does not depend on that
    // block.
    if (info != nullptr && printerName != nullptr) *printerName = info->pPrinterName;
    GlobalFree(info);
    return out;
  }
};

TEST_F(MakeEnvironmentTest, PrinterWithoutDevmodeGetsConvertedDefaults) {
  HANDLE printer = AddPrinter(u"Env", kColorModel);
  CdddHandle* ddd = cddd_Open(printer);
  ASSERT_NE(ddd, nullptr);
  std::u16string name;
  const std::vector<BYTE> out = Environment(printer, ddd, &name);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(name, u"Env");
  EXPECT_EQ(wNTc_IsDevmodeOurs(out.data()), TRUE);
  cddd_Close(ddd);
}

TEST_F(MakeEnvironmentTest, StoredDevmodeShorterThanTheCurrentLayoutGivesDefaults) {
  HANDLE printer = AddPrinter(u"Env", kColorModel);
  CdddHandle* ddd = cddd_Open(printer);
  ASSERT_NE(ddd, nullptr);
  // The defaults in dm() serve twice: as the source of the shortened record and as the expected
  // result.
  ASSERT_EQ(cdm_SetDefaultDevmode(ddd, dm(), pd(), u"Env"), TRUE);
  // The defaults' public part and key with 216 private bytes (436 in all), as the printer keeps it.
  kvt::spool::PrinterSetup setup;
  setup.name = u"Env";
  setup.dataFile = kColorModel;
  setup.devmode.assign(dm(), dm() + 436);
  const WORD extra = 216;
  // Byte 70 of a DEVMODEW is dmDriverExtra, after 64 bytes of device name and three WORDs. The
  // record thus states its own length: 220 + 216 = 436.
  std::memcpy(setup.devmode.data() + 70, &extra, sizeof extra);
  ASSERT_TRUE(kvt::spool::InstallPrinter(setup));

  const std::vector<BYTE> out = Environment(printer, ddd);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(std::vector<BYTE>(out.begin() + 220, out.end()), std::vector<BYTE>(dm() + 220, dm() + kDevmodeShortSize))
      << "the driver part comes from the defaults, not from past the stored record";
  cddd_Close(ddd);
}

TEST_F(MakeEnvironmentTest, FailuresReturnNullAndNotDone) {
  HANDLE printer = AddPrinter(u"Env", kColorModel);
  CdddHandle* ddd = cddd_Open(printer);
  ASSERT_NE(ddd, nullptr);
  BYTE small[16] = {};
  DWORD size = sizeof(small);
  BOOL done = TRUE;
  EXPECT_EQ(wNTc_MakeEnvironment(printer, ddd, small, &size, &done), nullptr);
  EXPECT_EQ(done, FALSE);
  EXPECT_EQ(size, kDevmodeShortSize) << "the caller learns the size it needs";
  // Set to TRUE again, so that the FALSE below must come from this call and not from the one
  // before.
  done = TRUE;
  EXPECT_EQ(wNTc_MakeEnvironment(printer, nullptr, small, &size, &done), nullptr);
  EXPECT_EQ(done, FALSE);
  EXPECT_EQ(wNTc_MakeEnvironment(nullptr, ddd, small, &size, &done), nullptr);
  cddd_Close(ddd);
}

}  // namespace
