/*
 * Checks the default devmode that cdm_SetDefaultDevmode builds for an opened model, and the
 * handler table behind it. The tests open a model, let the defaults fill the fixture's devmode and
 * printer data, then read the result through the record, through item access or through the kvtdm
 * program. Writing defaults needs the devmode-access library, which one test releases for a moment
 * to provoke a failure. Single values are then changed and judged by cdmCheckData.
 */
#include "core/fields/cdm_handlers.h"
#include "core/fields/cdm_merge.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "driver_fixture.h"
#include "platform/win/test_hooks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using kvt::test::kColorModel;
using kvt::test::kMonoModel;

// Both accessors are typed views of the fixture's own buffers, so what they show changes with each
// call that writes the devmode.
class DefaultDevmodeTest : public kvt::test::DriverTest {
 protected:
  KVTDEVMODE_LONG* dmLong() { return reinterpret_cast<KVTDEVMODE_LONG*>(dm()); }
  PrinterData* printerData() { return reinterpret_cast<PrinterData*>(pd()); }
};

// The first and last item of every handler group take part in defaults and checks: a group that
// ended one item early would leave its last item without a default.
TEST(HandlerGroups, TheFirstAndLastItemOfEveryGroupHaveAHandlerRow) {
  // Ids stand in pairs, the first and last of a group, except where a group is tested by its
  // outermost known items.
  const DDMID ends[] = {0x0101, 0x012F, 0x0130, 0x015F, 0x0160, 0x018F, 0x0190, 0x01BF, 0x01C0, 0x01D0, 0x0501, 0x0560,
                        0x0701, 0x0745, 0x1001, 0x1109, 0x1201, 0x1220, 0x1401, 0x1442, 0x1601, 0x2013, 0x0001, 0x0019};
  for (const DDMID id : ends) {
    ASSERT_NE(ddm_FindItem(id), nullptr) << std::hex << id;
    CdmHandlerRow row{};
    EXPECT_TRUE(cdmFindHandlerRow(id, &row)) << std::hex << id;
    bool listed = false;
    // The row must turn up both in the lookup by id and in the key-ordered list, as an item found
    // by one but absent from the other would pass half of the checks only.
    for (const CdmHandlerRow& r : cdmRowsInKeyOrder()) listed = listed || r.id == id;
    EXPECT_TRUE(listed) << std::hex << id;
  }
}

TEST_F(DefaultDevmodeTest, EachSampleModelGetsACompleteDefaultDevmode) {
  struct Case {
    const char16_t* model;
    const char16_t* modelName;
    short color;
  } cases[] = {{kColorModel, u"Ormix MF-C4500", 2}, {kMonoModel, u"Ormix P-M2200", 1}};
  // A metric country: the paper default stays the model's A4.
  kvt::test::SetUserLocale(0x0407);
  // Both models fill the same buffers, so the second round also shows that the defaults replace
  // what the first one left.
  for (const Case& c : cases) {
    CdddHandle* handle = OpenModel(c.model);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(cdm_SetDefaultDevmode(handle, dm(), pd(), u"A printer name longer than thirty-one characters"), TRUE)
        << static_cast<int>(c.color);
    const DEVMODEW& pub = dmLong()->dm.dmPublic;
    // dmDeviceName has room for 32 characters, so the name is cut to 31 and the NUL is kept.
    EXPECT_EQ(std::u16string(pub.dmDeviceName), u"A printer name longer than thir");
    EXPECT_EQ(pub.dmSpecVersion, 0x0401);
    EXPECT_EQ(pub.dmDriverVersion, kDmStructVersion);
    EXPECT_EQ(pub.dmSize, 220);
    EXPECT_EQ(pub.dmDriverExtra, 1320);
    EXPECT_EQ(pub.dmOrientation, 1);
    EXPECT_EQ(pub.dmPaperSize, 9);
    EXPECT_EQ(std::u16string(pub.dmFormName), u"A4");
    // Paper sizes are in tenths of a millimetre: 2100 by 2970 is 210 by 297 mm, which matches
    // paper 9 and the form name A4.
    EXPECT_EQ(pub.dmPaperWidth, 2100);
    EXPECT_EQ(pub.dmPaperLength, 2970);
    EXPECT_EQ(pub.dmCopies, 1);
    EXPECT_EQ(pub.dmDuplex, 1);
    EXPECT_EQ(pub.dmColor, c.color);
    EXPECT_EQ(pub.dmICMMethod, 1u);
    EXPECT_EQ(pub.dmScale, 100);
    EXPECT_EQ(pub.dmTTOption, 3);
    EXPECT_EQ(pub.dmCollate, 1);
    EXPECT_EQ(pub.dmDefaultSource, 7);
    EXPECT_NE(pub.dmFields & DM_ORIENTATION, 0u);
    EXPECT_NE(pub.dmFields & DM_FORMNAME, 0u);
    EXPECT_EQ(dmLong()->dm.wStructVersion, kDmStructVersion);
    EXPECT_EQ(dmLong()->dm.wDriverVersion, kDmDriverVersion);
    EXPECT_EQ(std::u16string(dmLong()->dm.szModelName), c.modelName);
    EXPECT_EQ(dmLong()->nonDev.wStructVersion, kDmStructVersion);
    EXPECT_EQ(printerData()->wSize, kPrinterDataSize);
    EXPECT_EQ(printerData()->wStructVersion, kDmStructVersion);
    EXPECT_EQ(printerData()->wDriverVersion, kDmDriverVersion);
    // The finished defaults have to pass the driver's own test of a valid devmode.
    EXPECT_EQ(cdm_IsDevmode(handle, dm(), pd()), TRUE);
  }
}

TEST_F(DefaultDevmodeTest, UserPaperSlotsTakeTheirDefaultNamesAndSizes) {
  CdddHandle* handle = OpenModel(kColorModel);
  ASSERT_NE(handle, nullptr);
  ASSERT_EQ(cdm_SetDefaultDevmode(handle, dm(), pd(), u"P"), TRUE);
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  ASSERT_EQ(ddm_GetValue(0x1729, dm(), pd(), &type, &size, &value), DdmOk);
  // For a string item the value is the address of its text, hence the cast before looking at the
  // characters.
  EXPECT_FALSE(std::u16string(reinterpret_cast<const char16_t*>(value)).empty());
  // Slot 1 is paper 263, which the colour model lists; its width comes from that paper.
  ASSERT_EQ(ddm_GetValue(0x1702, dm(), pd(), &type, &size, &value), DdmOk);
  EXPECT_NE(value, 0u);
}

TEST_F(DefaultDevmodeTest, AFailedWriteIsReportedAsFailure) {
  CdddHandle* handle = OpenModel(kColorModel);
  ASSERT_NE(handle, nullptr);
  // Without the devmode-access library no item can be written.
  ddm_AccessEnd();
  EXPECT_EQ(cdm_SetDefaultDevmode(handle, dm(), pd(), u"P"), FALSE);
  // Takes back the use released above, so that the fixture's own cleanup finds the count it
  // expects.
  ASSERT_EQ(ddm_AccessInit(driver()), TRUE);
}

TEST_F(DefaultDevmodeTest, ChecksFollowTheHandlerRecordsAndTheDeviceChoices) {
  CdddHandle* handle = OpenModel(kColorModel);
  ASSERT_NE(handle, nullptr);
  ASSERT_EQ(cdm_SetDefaultDevmode(handle, dm(), pd(), u"P"), TRUE);
  // The two operations can disagree on one value: for 0x000C, 1000 fails kCdmOpCheck, whose upper
  // limit is 999, but passes kCdmOpCheckCaps. Likewise 3 for 0x000D fails the first and passes the
  // second, so neither can stand in for the other.
  struct Case {
    DDMID id;
    short value;
    WORD operation;
    BOOL valid;
  } cases[] = {
      {0x000C, 0, kCdmOpCheck, FALSE},    {0x000C, 999, kCdmOpCheck, TRUE},   {0x000C, 1000, kCdmOpCheck, FALSE},
      {0x000C, 1000, kCdmOpCheckCaps, TRUE}, {0x0007, 3, kCdmOpCheck, FALSE}, {0x0010, 3, kCdmOpCheck, TRUE},
      {0x0010, 4, kCdmOpCheckCaps, FALSE}, {0x000D, 257, kCdmOpCheck, TRUE},  {0x000D, 3, kCdmOpCheck, FALSE},
      {0x000D, 3, kCdmOpCheckCaps, TRUE},
  };
  for (const Case& c : cases) {
    // Going through WORD keeps a negative short from spreading its sign into the upper half of the
    // DWORD.
    const DWORD value = static_cast<WORD>(c.value);
    ASSERT_EQ(ddm_SetValue(c.id, dm(), pd(), DdmTypeI16, 2, &value), DdmOk);
    EXPECT_EQ(cdmCheckData(handle, c.id, dm(), pd(), c.operation), c.valid)
        << std::hex << c.id << std::dec << " = " << c.value << " op " << c.operation;
  }
  EXPECT_EQ(cdmCheckData(handle, 0x0014, dm(), pd(), kCdmOpCheck), FALSE) << "no handler row";
}

}  // namespace

namespace {

// The default devmode written to a file lists item by item with kvtdm.
TEST_F(DefaultDevmodeTest, KvtdmListsTheDefaultDevmodeOfEachModel) {
  kvt::test::SetUserLocale(0x0407);
  for (const char16_t* model : {kColorModel, kMonoModel}) {
    CdddHandle* handle = OpenModel(model);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(cdm_SetDefaultDevmode(handle, dm(), pd(), u"Listed"), TRUE);
    const std::string file = root() + "/default.dm";
    // The length is given explicitly because the record is binary and its first zero byte would
    // otherwise end the string.
    WriteHostFile(file, std::string(reinterpret_cast<const char*>(dm()), kDevmodeLongSize));
    const std::string command = std::string(KVT_BIN_DIR) + "/kvtdm print " + file;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string listing;
    char chunk[4096];
    // Reads until the program closes its output; only then does pclose collect the exit status,
    // which must be 0.
    for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) listing.append(chunk, n);
    EXPECT_EQ(pclose(pipe), 0);
    // The three texts come from different sources: the printer name passed in, the default paper,
    // and the model name, which contains Ormix for both models.
    EXPECT_NE(listing.find("Listed"), std::string::npos);
    EXPECT_NE(listing.find("A4"), std::string::npos);
    EXPECT_NE(listing.find("Ormix"), std::string::npos);
  }
}

}  // namespace
