#include "core/upgrade/devmode_upgrade.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/upgrade/dm_layouts.h"
#include "driver_fixture.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr char16_t kPrinter[] = u"P MFC4500.DDD";

// A stored devmode of an old structure version, laid out from the historic tables: every row of the
// generation up to the version gets the value the test names (0 otherwise).
class LegacyDevmode {
 public:
  LegacyDevmode(WORD version, WORD driverVersion, const std::u16string& model, DWORD privateBytes)
      : bytes_(220 + privateBytes) {
    Put16(64, 0x0401);
    Put16(68, 220);
    Put16(70, static_cast<WORD>(privateBytes));
    Put16(220, version);
    Put16(222, driverVersion);
    model.copy(reinterpret_cast<char16_t*>(bytes_.data() + 224), 31);
    version_ = version;
  }
  // Places a value at the item's row of the newest list of the generation up to the version.
  void Item(WORD id, DWORD value) {
    const TransDmGeneration* generation = transdm_FindGeneration(version_);
    for (size_t i = 0; i < generation->count && generation->versions[i].version <= version_; ++i) {
      for (const TransDmRow* row = generation->versions[i].rows; row->id != 0; ++row) {
        if (row->id == id) {
          std::memset(bytes_.data() + row->offset, 0, transdm_RowBytes(*row));
          std::memcpy(bytes_.data() + row->offset, &value, std::min<DWORD>(4, transdm_RowBytes(*row)));
        }
      }
    }
  }
  void Put16(DWORD at, WORD value) { std::memcpy(bytes_.data() + at, &value, 2); }
  void Put32(DWORD at, DWORD value) { std::memcpy(bytes_.data() + at, &value, 4); }
  const BYTE* data() const { return bytes_.data(); }

 private:
  std::vector<BYTE> bytes_;
  WORD version_;
};

class DevmodeUpgradeTest : public kvt::test::DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    ddd_ = OpenModel(kvt::test::kColorModel);
    ASSERT_NE(ddd_, nullptr);
    ASSERT_TRUE(cdm_SetDefaultDevmode(ddd_, defaults_.data(), nullptr, kPrinter));
    std::memcpy(&model_[0], defaults_.data() + 224, 64);
    model_ = model_.c_str();
  }
  DWORD Item(const BYTE* dm, WORD id) {
    const DdmItemInfo* item = ddm_FindItem(id);
    DWORD type = item->type, size = 0;
    ULONG_PTR value = 0;
    EXPECT_EQ(ddm_GetValue(id, const_cast<BYTE*>(dm), nullptr, &type, &size, &value), DdmOk) << id;
    return static_cast<DWORD>(value);
  }
  int Convert(const BYTE* stored, std::vector<BYTE>* out) {
    out->assign(kDevmodeShortSize, 0);
    DWORD size = kDevmodeShortSize;
    return CommonConvertDevmode(kPrinter, ddd_, stored, out->data(), &size, CDM_CONVERT);
  }
  bool IsDefaults(const std::vector<BYTE>& out) {
    return std::memcmp(out.data(), defaults_.data(), kDevmodeShortSize) == 0;
  }

  CdddHandle* ddd_ = nullptr;
  std::vector<BYTE> defaults_ = std::vector<BYTE>(kDevmodeLongSize);
  std::u16string model_ = std::u16string(32, u'\0');
};

TEST_F(DevmodeUpgradeTest, SameVersionIsCopiedOtherModelGetsDefaults) {
  std::vector<BYTE> stored(defaults_.begin(), defaults_.begin() + kDevmodeShortSize);
  stored[300] ^= 0x5A;
  std::vector<BYTE> out;
  EXPECT_EQ(Convert(stored.data(), &out), 2);
  EXPECT_EQ(out, stored);
  std::memcpy(stored.data() + 224, u"Another Model", 28);
  EXPECT_EQ(Convert(stored.data(), &out), 3);
  EXPECT_TRUE(IsDefaults(out));
}

TEST_F(DevmodeUpgradeTest, ACurrentKeyOnARecordShorterThanTheLayoutIsNotCopied) {
  // The public part and the key of the defaults, but only 216 private bytes (436 in all): a copy would
  // read 1104 bytes past the record's end.
  std::vector<BYTE> stored(defaults_.begin(), defaults_.begin() + 436);
  const WORD extra = 216;
  std::memcpy(stored.data() + 70, &extra, 2);
  std::vector<BYTE> out;
  EXPECT_EQ(Convert(stored.data(), &out), 3);
  EXPECT_TRUE(IsDefaults(out));
}

TEST_F(DevmodeUpgradeTest, SizeAndModeContract) {
  std::vector<BYTE> out(kDevmodeShortSize);
  DWORD size = 1000;
  EXPECT_EQ(CommonConvertDevmode(kPrinter, ddd_, defaults_.data(), out.data(), &size, CDM_CONVERT), -1);
  EXPECT_EQ(size, kDevmodeShortSize);
  EXPECT_EQ(CommonConvertDevmode(kPrinter, ddd_, defaults_.data(), out.data(), nullptr, CDM_CONVERT), -2);
  EXPECT_EQ(CommonConvertDevmode(kPrinter, ddd_, defaults_.data(), out.data(), &size, 2), -2);
  EXPECT_EQ(CommonConvertDevmode(kPrinter, ddd_, nullptr, out.data(), &size, CDM_DRIVER_DEFAULT), 3);
  EXPECT_TRUE(IsDefaults(out));
}

TEST_F(DevmodeUpgradeTest, Version4004GoesThroughTheHistoricLayouts) {
  HANDLE printer = AddPrinter(kPrinter, kvt::test::kColorModel);
  ASSERT_NE(printer, nullptr);
  LegacyDevmode old(0x4004, 0x1000, model_, 4920 - 220);
  old.Item(0x000C, 5);       // dmCopies, public part
  old.Item(0x0127, 4);       // from the 0x2000 list
  old.Item(0x0145, 7);       // from the 0x3000 list
  old.Item(0x0508, 1);       // a flag word
  old.Put32(1348, 1);        // booklet flag of generation 1
  old.Put16(312, 5);         // old output value
  old.Put32(304, 1);         // collate word
  std::vector<BYTE> out;
  ASSERT_EQ(Convert(old.data(), &out), 1);
  EXPECT_EQ(Item(out.data(), 0x000C), 5u);
  EXPECT_EQ(Item(out.data(), 0x0127), 4u);
  EXPECT_EQ(Item(out.data(), 0x0145), 7u);
  EXPECT_EQ(Item(out.data(), 0x0508), 1u);
  EXPECT_EQ(Item(out.data(), 0x01BE), 2u);
  EXPECT_EQ(Item(out.data(), 0x01BC), 6u);
  EXPECT_EQ(Item(out.data(), 0x0012), 1u);
  EXPECT_EQ(Item(out.data(), 0x0101), Item(defaults_.data(), 0x0101));
  EXPECT_EQ(Item(out.data(), 0x0004), kDevmodePublicSize);
  EXPECT_EQ(Item(out.data(), 0x0005), kDevmodeExtraSize);
}

// Every historic version converts, carrying an item of its own list and the public part.
TEST_F(DevmodeUpgradeTest, EveryHistoricVersionConverts) {
  ASSERT_NE(AddPrinter(kPrinter, kvt::test::kColorModel), nullptr);
  const std::pair<WORD, WORD> cases[] = {
      {0x0100, 0x0110}, {0x2000, 0x012E}, {0x3000, 0x0146}, {0x3002, 0x0153}, {0x4000, 0x015A},
      {0x4001, 0x015D}, {0x4002, 0x015E}, {0x4003, 0x0194}, {0x4004, 0x015F}, {0x4005, 0x015F},
      {0x4006, 0x015F}, {0x4007, 0x015F}, {0x5000, 0x0146}, {0x5001, 0x0146}, {0x5002, 0x01BD}};
  for (auto [version, item] : cases) {
    SCOPED_TRACE(version);
    const bool generation1 = version <= 0x4007;
    LegacyDevmode old(version, 0x1000, model_, (generation1 ? 4944 : 2700) - 220);
    old.Item(0x000C, 5);
    old.Item(item, 3);
    if (generation1) old.Put16(344, 1);  // a valid old pattern-resolution word
    std::vector<BYTE> out;
    ASSERT_EQ(Convert(old.data(), &out), 1);
    EXPECT_EQ(Item(out.data(), 0x000C), 5u);
    EXPECT_EQ(Item(out.data(), item), 3u);
    EXPECT_EQ(Item(out.data(), 0x0101), Item(defaults_.data(), 0x0101));
  }
}

TEST_F(DevmodeUpgradeTest, BadLegacyRecordsEndAsDefaults) {
  ASSERT_NE(AddPrinter(kPrinter, kvt::test::kColorModel), nullptr);
  std::vector<BYTE> out;
  // Version 0x3002 with a pattern-resolution word that is neither 1 nor 8.
  LegacyDevmode pattern(0x3002, 0x1000, model_, 1800 - 220);
  pattern.Put16(344, 3);
  EXPECT_EQ(Convert(pattern.data(), &out), 3);
  EXPECT_TRUE(IsDefaults(out));
  // A record whose stated size ends before the rows of its version: nothing past it is read.
  LegacyDevmode truncated(0x4004, 0x1000, model_, 1000);
  EXPECT_EQ(Convert(truncated.data(), &out), 3);
  EXPECT_TRUE(IsDefaults(out));
  // A version outside both generations.
  LegacyDevmode unknown(0x4800, 0x1000, model_, 4920 - 220);
  EXPECT_EQ(Convert(unknown.data(), &out), 3);
}

}  // namespace
