/*
 * Runs stored printer-data records through CommonConvertPrinterData on the colour model and tells
 * the outcomes apart by the result: 1 copied as it is, 2 replaced by the model's defaults, 0
 * upgraded, -1 for a null record.
 */
#include "core/upgrade/printer_data_upgrade.h"

#include "core/devmode/ddm_access.h"
#include "printer_data_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

class PrinterDataUpgradeTest : public PrinterDataTest {
 protected:
  void SetModel(std::vector<BYTE>* pd, DWORD model) {
    ASSERT_EQ(ddm_SetValue(0x1411, nullptr, pd->data(), DdmTypeU16, 2, &model), DdmOk);
  }
  void Put16(std::vector<BYTE>* pd, DWORD at, WORD value) { std::memcpy(pd->data() + at, &value, 2); }
};

TEST_F(PrinterDataUpgradeTest, CopyOrDefaultsByKey) {
  std::vector<BYTE> stored = defaults_, out;
  // The changed byte has to come out again: without it the stored record would equal the defaults
  // and a copy could not be told from a fallback.
  stored[2000] ^= 0x33;
  EXPECT_EQ(Convert(stored, &out), 1);
  EXPECT_EQ(out, stored);
  SetModel(&stored, static_cast<DWORD>(Item(defaults_, 0x1411)) + 1);
  EXPECT_EQ(Convert(stored, &out), 2);
  EXPECT_EQ(out, defaults_);
  EXPECT_EQ(CommonConvertPrinterData(nullptr, out.data(), ddd_), -1);
}

TEST_F(PrinterDataUpgradeTest, Version4004MovesTheOldUserPapers) {
  std::vector<BYTE> stored(kPrinterDataSize, 0), out;
  // Old user papers start at 896 in this version: width at 896, length at 906, name at 916.
  std::memcpy(stored.data(), defaults_.data(), 896);
  Put16(&stored, 0, 4000);    // size
  Put16(&stored, 2, 0x4004);  // structure version
  Put16(&stored, 4, 0x1000);  // older driver
  SetModel(&stored, static_cast<DWORD>(Item(defaults_, 0x1411)));
  Put16(&stored, 896, 2100);
  Put16(&stored, 906, 2970);
  // 16 bytes are the seven UTF-16 characters and their terminator.
  std::memcpy(stored.data() + 916, u"MyPaper", 16);
  ASSERT_EQ(Convert(stored, &out), 0);
  EXPECT_EQ(Item(out, 0x1701), 2100u);
  EXPECT_EQ(Item(out, 0x1715), 2970u);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(Item(out, 0x1729))), u"MyPaper");
  EXPECT_EQ(Item(out, 0x200B), Item(defaults_, 0x200B));
  EXPECT_EQ(Item(out, 0x200C), Item(defaults_, 0x200C));
  EXPECT_EQ(Item(out, 0x200A), Item(defaults_, 0x200A));
}

}  // namespace
