#include "core/upgrade/printer_data_upgrade.h"

#include "core/devmode/ddm_access.h"
#include "legacy_printer_data.h"
#include "printer_data_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class PrinterDataLegacyTest : public PrinterDataTest {
 protected:
  std::u16string Text(const std::vector<BYTE>& pd, WORD id) {
    return reinterpret_cast<const char16_t*>(Item(pd, id));
  }
};

const WORD kLegacyVersions[] = {0x0100, 0x2000, 0x3000, 0x3002, 0x4000, 0x4001, 0x4002,
                                0x4003, 0x4004, 0x4005, 0x4006, 0x4007};

// Every historic version reaches the current key, keeps its own items, takes its old user papers
// and passes the printer-data steps: the duplex flag set for a 0x0100 record (option 0x1007 is not
// present by default in this model), no memory choice in this model, user-name type 1 renamed to 7.
TEST_F(PrinterDataLegacyTest, EveryHistoricVersionUpgrades) {
  for (WORD version : kLegacyVersions) {
    SCOPED_TRACE(version);
    LegacyPrinterData stored(defaults_, version, 2000);
    stored.Item(0x1407, 1);
    stored.Item(0x1405, 1);
    stored.OldPaper(0, 2100, 2970, u"OldPaper");
    stored.OldPaper(4, 1000, 1500, u"Fifth");
    std::vector<BYTE> out;
    ASSERT_EQ(Convert(stored, &out), 0);
    for (WORD key : {0x200A, 0x200B, 0x200C, 0x1411, 0x200E}) EXPECT_EQ(Item(out, key), Item(defaults_, key)) << key;
    EXPECT_EQ(Item(out, 0x1405), 1u);
    EXPECT_EQ(Item(out, 0x1701), 2100u);
    EXPECT_EQ(Item(out, 0x1715), 2970u);
    EXPECT_EQ(Text(out, 0x1729), u"OldPaper");
    EXPECT_EQ(Item(out, 0x1705), 1000u);
    EXPECT_EQ(Text(out, 0x172D), u"Fifth");
    EXPECT_EQ(Item(out, 0x1007), version == 0x0100 ? 1u : 0u);
    EXPECT_EQ(Item(out, 0x1103), 0u);
    EXPECT_EQ(Item(out, 0x1407), 7u);
    EXPECT_EQ(Item(out, 0x142B), 0u);
  }
}

// Old positions past the stated size are not the record's: those user papers keep their defaults.
TEST_F(PrinterDataLegacyTest, ShortRecordKeepsDefaultsPastItsSize) {
  struct Case {
    WORD version, size;
    DWORD firstMissing;  // an old user paper the record does not wholly reach
  };
  for (const Case& c : {Case{0x3000, 950, 1}, Case{0x4007, 1676, 2}}) {
    SCOPED_TRACE(c.version);
    LegacyPrinterData stored(defaults_, c.version, c.size);
    stored.OldPaper(0, 2100, 2970, u"Kept");
    std::vector<BYTE> out;
    ASSERT_EQ(Convert(stored, &out), 0);
    EXPECT_EQ(Text(out, 0x1729), u"Kept");
    const WORD n = static_cast<WORD>(c.firstMissing);
    EXPECT_EQ(Text(out, 0x1729 + n), Text(defaults_, 0x1729 + n));
    if (OldPaperWidthAt(c.version, n) >= c.size) {
      EXPECT_EQ(Item(out, 0x1701 + n), Item(defaults_, 0x1701 + n));
      EXPECT_EQ(Item(out, 0x1715 + n), Item(defaults_, 0x1715 + n));
    }
  }
}

// The user-name type step runs up to 0x500F, on the legacy path (through 0x5000) and the direct one.
TEST_F(PrinterDataLegacyTest, UserNameType) {
  const DWORD defaultType = static_cast<DWORD>(Item(defaults_, 0x1407));
  const DWORD defaultTarget = static_cast<DWORD>(Item(defaults_, 0x143A));
  struct Case {
    WORD version;
    DWORD stored, type, account, target;
  };
  for (const Case& c : {Case{0x4007, 1, 7, 0, defaultTarget}, Case{0x4007, 5, defaultType, 1, 7},
                        Case{0x5004, 6, 6, 1, defaultTarget}, Case{0x500F, 2, 2, 0, defaultTarget},
                        Case{0x500F, 5, defaultType, 1, 7}, Case{0x5010, 5, 5, 0, defaultTarget}}) {
    SCOPED_TRACE(testing::Message() << c.version << " " << c.stored);
    LegacyPrinterData stored(defaults_, c.version, 4460);
    stored.Item(0x1407, c.stored);
    stored.Item(0x142B, 0);
    std::vector<BYTE> out;
    ASSERT_EQ(Convert(stored, &out), 0);
    EXPECT_EQ(Item(out, 0x1407), c.type);
    EXPECT_EQ(Item(out, 0x142B), c.account);
    EXPECT_EQ(Item(out, 0x143A), c.target);
  }
}

// A stored finisher option needs a finisher type for the model group; this model's group has none,
// so the upgrade falls back to defaults, from 0x5011 on the step no longer runs.
TEST_F(PrinterDataLegacyTest, FinisherOptionWithoutTypeForTheGroupGivesDefaults) {
  for (WORD version : {WORD{0x4004}, WORD{0x5002}, WORD{0x5010}, WORD{0x5011}}) {
    SCOPED_TRACE(version);
    LegacyPrinterData stored(defaults_, version, 4460);
    stored.Item(0x1005, 1);
    stored.Item(0x1407, 2);
    std::vector<BYTE> out;
    if (version < 0x5011) {
      EXPECT_EQ(Convert(stored, &out), 2);
      EXPECT_EQ(out, defaults_);
    } else {
      EXPECT_EQ(Convert(stored, &out), 0);
      EXPECT_EQ(Item(out, 0x1005), 1u);
      EXPECT_EQ(Item(out, 0x1407), 2u);
    }
  }
}

// Memory select and tray module: no memory choice in this model gives 0 up to 0x5004, a later
// record keeps its own; the tray module step leaves models outside 48..63 alone.
TEST_F(PrinterDataLegacyTest, MemorySelectAndTrayModule) {
  for (WORD version : {WORD{0x4007}, WORD{0x5004}, WORD{0x5005}}) {
    SCOPED_TRACE(version);
    LegacyPrinterData stored(defaults_, version, 4460);
    stored.Item(0x1103, 9);
    stored.Item(0x1105, 3);
    stored.Item(0x100B, 1);
    std::vector<BYTE> out;
    ASSERT_EQ(Convert(stored, &out), 0);
    EXPECT_EQ(Item(out, 0x1103), version <= 0x5004 ? 0u : 9u);
    // a 0x4006 or later legacy record brings only its first 1608 bytes
    EXPECT_EQ(Item(out, 0x1105), version < 0x5000 ? Item(defaults_, 0x1105) : 3u);
  }
}

}  // namespace
