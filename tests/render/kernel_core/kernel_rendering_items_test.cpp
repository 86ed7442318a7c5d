// What the rendering side reads of the kernel core: record accessors, item shorthands, the reset
// copies of a devmode, and the answers that stand in for the system and the locale.
#include <cstring>

#include "core/ddd/ddd.h"
#include "core/ddd/ddd_file.h"
#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/kernel/rendering/km_ddd_accessors.h"
#include "core/kernel/rendering/km_devmode_items.h"
#include "core/kernel/seams/km_letter_flag.h"
#include "core/util/system_util.h"
#include "core/util/user_locale.h"
#include "kernel_printer_fixture.h"

namespace kvt::test {
namespace {

// Keeps the records a test fetches and frees them in TearDown, so test bodies need no cleanup of
// their own even when an ASSERT ends them early.
class KernelRecordsTest : public KernelPrinterTest {
 protected:
  DddRecordHeader* Record(WORD category, WORD id) {
    DddRecordHeader* record = nullptr;
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed lookup hands
    // back null and the test has to check the pointer.
    EXPECT_EQ(ddd_GetDataByIDX(TRUE, ddd_->main, ddd_->linked, category, id, 0, &record), DDD_OK);
    records_.push_back(record);
    return record;
  }
  void TearDown() override {
    // The records have to go before the base TearDown, which closes the model they were read from.
    for (DddRecordHeader* record : records_) ddd_Free(&record);
    KernelPrinterTest::TearDown();
  }
  // Takes the record at position 1 of the category, for tests that need some record and not a
  // particular id.
  DddRecordHeader* FirstRecord(WORD category) {
    DddRecordHeader* record = nullptr;
    EXPECT_EQ(ddd_GetDataByIndexX(TRUE, ddd_->main, ddd_->linked, category, 1, &record), DDD_OK);
    records_.push_back(record);
    return record;
  }
  std::vector<DddRecordHeader*> records_;
};

TEST_F(KernelRecordsTest, AccessorsReadTheirCategoryAndRefuseOthers) {
  DddRecordHeader* tray = Record(DDD_CAT_INPUT_TRAY, 2);
  DddRecordHeader* sideTray = Record(DDD_CAT_OUTPUT_TRAY, 3);
  DddRecordHeader* a4 = Record(DDD_CAT_PAPER, 9);
  DddRecordHeader* thick = Record(DDD_CAT_PAPER_TYPE, 3);
  DddRecordHeader* font = FirstRecord(DDD_CAT_FONT);
  ASSERT_TRUE(tray && sideTray && a4 && thick && font);

  WORD argument = 0;
  // Two conventions meet in this test. The accessors with an output parameter return 0 for success
  // and 1 for refusal, while ddd_GetPortraitArg and ddd_GetKFMSize return the value itself and use
  // 0 for a record of the wrong category.
  EXPECT_EQ(ddd_GetTrayKVTArg(tray, &argument), 0);
  EXPECT_EQ(argument, 2);
  EXPECT_EQ(ddd_GetTrayKVTArg(sideTray, &argument), 1) << "output trays carry no input argument";
  // The start value 9 proves that the 0 checked below was written by the accessor.
  BYTE duplex = 9;
  EXPECT_EQ(ddd_GetTrayDuplexAvailability(sideTray, &duplex), 0);
  EXPECT_EQ(duplex, 0);
  EXPECT_EQ(ddd_GetPortraitArg(a4), 2);
  EXPECT_EQ(ddd_GetPortraitArg(tray), 0);
  const DddPoint* lower = nullptr;
  const DddPoint* upper = nullptr;
  EXPECT_EQ(ddd_GetPaperDuplexAvailability(a4, &duplex, &lower, &upper), 0);
  EXPECT_EQ(duplex, 1);
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(upper->x, 2970);
  EXPECT_EQ(ddd_GetPaperTypeDuplexAvailability(thick, &duplex), 0);
  EXPECT_EQ(duplex, 0);
  EXPECT_GT(ddd_GetKFMSize(font), 0u);
  EXPECT_EQ(ddd_GetKFMSize(a4), 0u);
  EXPECT_EQ(ddd_GetPaperTypeDuplexAvailability(nullptr, &duplex), 1);

  // Files older than format 0x200 have no duplex bytes.
  ddd_->main->formatVersion = 0x1FF;
  // The value 7 must survive the three refused calls, which shows that a refusal leaves the output
  // parameter alone.
  duplex = 7;
  EXPECT_EQ(ddd_GetTrayDuplexAvailability(tray, &duplex), 1);
  EXPECT_EQ(ddd_GetPaperDuplexAvailability(a4, &duplex, &lower, &upper), 1);
  EXPECT_EQ(ddd_GetPaperTypeDuplexAvailability(thick, &duplex), 1);
  EXPECT_EQ(duplex, 7);
  // The handle gets a format above 0x200 again before TearDown frees the records and closes the
  // model.
  ddd_->main->formatVersion = 0x1600;
}

TEST_F(KernelRecordsTest, ItemShorthandsAndLanguageFeatures) {
  std::vector<BYTE> devmode(kDevmodeLongSize), pd(kPrinterDataSize);
  ASSERT_TRUE(cdm_SetDefaultDevmode(ddd_, devmode.data(), pd.data(), u"DummyName"));
  EXPECT_EQ(DDMS_SetShort(devmode.data(), pd.data(), 0x0010, 2), DdmOk);  // dmDuplex
  EXPECT_EQ(DDMS_GetWord(devmode.data(), pd.data(), 0x0010), 2);
  // The boolean form is true for a nonzero value, here the 2 just stored, and not only for 1.
  EXPECT_TRUE(DDMS_GetBool(devmode.data(), pd.data(), 0x0010));
  // The shorthand has no way to report an error, so a caller cannot tell an unknown item from a
  // stored 0.
  EXPECT_EQ(DDMS_GetWord(devmode.data(), pd.data(), 0x7FFF), 0) << "an unknown item reads as 0";
  LPWSTR model = DDMS_GetPStr(devmode.data(), pd.data(), kDdmModelName);
  ASSERT_NE(model, nullptr);
  // The returned text lies inside the devmode's first kDevmodeShortSize bytes. It is no copy: it
  // must not be freed and is valid only as long as the buffer.
  EXPECT_GE(reinterpret_cast<BYTE*>(model), devmode.data());
  EXPECT_LT(reinterpret_cast<BYTE*>(model), devmode.data() + kDevmodeShortSize);

  const DWORD version = 0x1010801;
  ASSERT_EQ(ddm_SetValue(0x200D, nullptr, pd.data(), DdmTypeU32, 4, &version), DdmOk);
  // A function counts as supported when the stored version is at least the one asked for:
  // 0x1010801 covers itself and 0x1010501, but not 0x1010901.
  EXPECT_TRUE(Qf_IsSupportFunction(pd.data(), 0x1010801));
  EXPECT_TRUE(Qf_IsSupportFunction(pd.data(), 0x1010501));
  EXPECT_FALSE(Qf_IsSupportFunction(pd.data(), 0x1010901));

  LPCWSTR path = u"c:\\fax\\list.dat";
  // For text the value argument is the address of the string pointer, not the string itself; for
  // numbers it is the address of the number.
  EXPECT_EQ(CoreDDM_SetValue(devmode.data(), pd.data(), 0x0176, DdmTypeWStr, &path), DdmOk);
  EXPECT_EQ(std::u16string(DDMS_GetPStr(devmode.data(), pd.data(), 0x0176)), path);
  const WORD cover = 1;
  EXPECT_EQ(CoreDDM_SetValue(devmode.data(), pd.data(), 0x0178, DdmTypeU16, &cover), DdmOk);
  // A type that does not fit the item is refused, and the read that follows shows that the value
  // stored before is still there.
  EXPECT_NE(CoreDDM_SetValue(devmode.data(), pd.data(), 0x0178, DdmTypeLogFont, &cover), DdmOk);
  EXPECT_EQ(DDMS_GetWord(devmode.data(), pd.data(), 0x0178), cover);
}

TEST_F(KernelRecordsTest, ResetCopiesTakeTheNonDeviceAndFaxParts) {
  std::vector<BYTE> source(kDevmodeLongSize), target(kDevmodeLongSize), pd(kPrinterDataSize);
  ASSERT_TRUE(cdm_SetDefaultDevmode(ddd_, source.data(), pd.data(), u"DummyName"));
  target = source;
  // Each byte holds the low eight bits of its own offset, so offset 0x123 holds 0x23, and a copy
  // that landed a few bytes off would not compare equal.
  for (size_t i = kDevmodeShortSize; i < kDevmodeLongSize; ++i) source[i] = static_cast<BYTE>(i);
  const std::vector<BYTE> publicPart(target.begin(), target.begin() + kDevmodeShortSize);
  dmCopyNONDEVDAT(target.data(), source.data());
  EXPECT_TRUE(std::equal(target.begin() + kDevmodeShortSize, target.end(), source.begin() + kDevmodeShortSize));
  EXPECT_TRUE(std::equal(publicPart.begin(), publicPart.end(), target.begin()));

  // The first half left the byte pattern in both devmodes, so both go back to the defaults before
  // the fax items are set in the source only.
  ASSERT_TRUE(cdm_SetDefaultDevmode(ddd_, source.data(), pd.data(), u"DummyName"));
  ASSERT_TRUE(cdm_SetDefaultDevmode(ddd_, target.data(), pd.data(), u"DummyName"));
  LPCWSTR paths[] = {u"c:\\doc.prop", u"c:\\fax.addr"};
  // The values pair by index with numberItems below. 0x1234 goes to item 0x017C and has two
  // different nonzero bytes, so a copy that kept only one of them would be noticed.
  const WORD numbers[] = {1, 1, 1, 0x1234, 1};
  const DDMID numberItems[] = {0x0178, 0x0179, 0x017B, 0x017C, 0x017D};
  // The printer data argument is null because these items are kept in the devmode; 0x0176 + i
  // addresses 0x0176 and 0x0177.
  for (int i = 0; i < 2; ++i) ASSERT_EQ(CoreDDM_SetValue(source.data(), nullptr, 0x0176 + i, DdmTypeWStr, &paths[i]), DdmOk);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(CoreDDM_SetValue(source.data(), nullptr, numberItems[i], DdmTypeU16, &numbers[i]), DdmOk);
  copyFAXDATA(target.data(), source.data());
  // Only copyFAXDATA has written to the target since its defaults were set, so every match below
  // comes from that call.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(std::u16string(DDMS_GetPStr(target.data(), nullptr, 0x0176 + i)), paths[i]);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(DDMS_GetWord(target.data(), nullptr, numberItems[i]), numbers[i]) << i;
}

TEST(KernelAnswersTest, LetterFlagComesOnlyFromTheEscape) {
  // The stored flag belongs to no handle and outlives a test, so the caches are reset on entry and
  // again on exit.
  qvlib_ResetLocaleCaches();
  EXPECT_EQ(driver_get_letter_flag(1), 2) << "nothing stored";
  EXPECT_TRUE(driver_put_letter_flag(1));
  EXPECT_EQ(driver_get_letter_flag(1), 1);
  EXPECT_EQ(driver_get_letter_flag(0), 2) << "the capability bit is clear";
  // A refused value does not disturb the flag: the 1 stored earlier is still returned.
  EXPECT_FALSE(driver_put_letter_flag(3));
  EXPECT_EQ(driver_get_letter_flag(1), 1);
  EXPECT_TRUE(driver_put_letter_flag(2));
  EXPECT_EQ(driver_get_letter_flag(1), 2);
  qvlib_ResetLocaleCaches();
}

TEST(KernelAnswersTest, NoSystemVersionNoLocale) {
  DWORD code = 0;
  EXPECT_EQ(osVer_GetOS(&code), 1);
  EXPECT_EQ(code, 513u);
  EXPECT_EQ(osVer_IsAvaliableICM(&code), 0);
  EXPECT_EQ(qvlib_GetPaperSizeGroupDefault(1), 0);
  EXPECT_EQ(qvlib_Get8K16KDefault(), 0);
  // The start value 7 shows that the failing call still clears its output to 0.
  WORD language = 7;
  EXPECT_FALSE(qvLib_GetLANGID(&language));
  EXPECT_EQ(language, 0);
}

}  // namespace
}  // namespace kvt::test
