/*
 * Checks how an incoming devmode is merged into the driver's own, and how public fields follow
 * private items. The fixture opens a printer on the colour model and fills dm() with its defaults,
 * so a test starts from known values and reads the result from that same buffer. Merge sends a
 * block through cdm_ModifyDevmode, while other tests call the ownership check, the converters and
 * cdmCheckData directly on dm() or on copies of it.
 */
#include "core/fields/cdm_handlers.h"
#include "core/fields/cdm_merge.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "driver_fixture.h"
#include "platform/win/test_hooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using kvt::test::kColorModel;

class MergeDevmodeTest : public kvt::test::DriverTest {
 protected:
  // The base fixture has to run first, as it installs the model's data file that cddd_Open needs.
  void SetUp() override {
    DriverTest::SetUp();
    printer_ = AddPrinter(u"Merge", kColorModel);
    handle_ = cddd_Open(printer_);
    ASSERT_NE(handle_, nullptr);
    ASSERT_EQ(cdm_SetDefaultDevmode(handle_, dm(), pd(), u"Merge"), TRUE);
  }
  // This handle came straight from cddd_Open and is not in the base fixture's list, so it is
  // closed here, while the driver module is still loaded.
  void TearDown() override {
    cddd_Close(handle_);
    DriverTest::TearDown();
  }

  KVTDEVMODE* driverDm() { return reinterpret_cast<KVTDEVMODE*>(dm()); }

  // An application's devmode: the public part only, as another driver or GDI would hand it in.
  static DEVMODEW ForeignDevmode() {
    // Zero initialization leaves dmDriverExtra at 0, so the block claims no private part, and
    // dmFields at 0 until a test names the fields it offers.
    DEVMODEW d{};
    d.dmSpecVersion = 0x0401;
    d.dmSize = sizeof(DEVMODEW);
    return d;
  }

  // The result lands in dm() itself. A test that merges repeatedly has to restore the defaults in
  // between if its cases are to be independent.
  BOOL Merge(const void* incoming, WORD operation = kCdmOpCheck) {
    return cdm_ModifyDevmode(handle_, driverDm(), incoming, pd(), printer_, operation);
  }

  HANDLE printer_ = nullptr;
  CdddHandle* handle_ = nullptr;
};

TEST_F(MergeDevmodeTest, ValidPublicFieldsOfAForeignDevmodeAreTakenInvalidOnesLeftOut) {
  DEVMODEW in = ForeignDevmode();
  in.dmFields = DM_ORIENTATION | DM_COPIES | DM_DUPLEX | DM_COLLATE;
  in.dmOrientation = 2;
  in.dmCopies = 5;
  in.dmDuplex = 4;  // not one of the device's choices
  // Collation knows just 0 and 1. A bad field is skipped on its own: the merge still succeeds and
  // the good fields are taken.
  in.dmCollate = 7;
  ASSERT_EQ(Merge(&in), TRUE);
  const DEVMODEW& out = driverDm()->dmPublic;
  EXPECT_EQ(out.dmOrientation, 2);
  EXPECT_EQ(out.dmCopies, 5);
  EXPECT_EQ(out.dmDuplex, 1);
  EXPECT_EQ(out.dmCollate, 1) << "the default stays";
  EXPECT_EQ(std::u16string(driverDm()->szModelName), u"Ormix MF-C4500") << "a foreign private part is not taken";
}

TEST_F(MergeDevmodeTest, CopiesAreCheckedAgainstTheDeviceUnderCheckTwoOnly) {
  struct Case {
    short copies;
    WORD operation;
    // The colour model allows 999 copies, so 1000 is one too many: kCdmOpCheck leaves the default
    // 1, kCdmOpCheckCaps lets 1000 through. Zero is left out under both.
    short expected;
  } cases[] = {{0, kCdmOpCheck, 1}, {1000, kCdmOpCheck, 1}, {1000, kCdmOpCheckCaps, 1000}, {0, kCdmOpCheckCaps, 1}};
  for (const Case& c : cases) {
    // Without this reset the last case would find the 1000 of the case before it instead of the
    // default 1.
    ASSERT_EQ(cdm_SetDefaultDevmode(handle_, dm(), pd(), u"Merge"), TRUE);
    DEVMODEW in = ForeignDevmode();
    in.dmFields = DM_COPIES;
    in.dmCopies = c.copies;
    ASSERT_EQ(Merge(&in, c.operation), TRUE);
    EXPECT_EQ(driverDm()->dmPublic.dmCopies, c.expected) << c.copies << " op " << c.operation;
  }
}

TEST_F(MergeDevmodeTest, OurDevmodeBringsItsPrivatePartAndKeepsDmScaleWithoutApplicationZoom) {
  std::vector<BYTE> ours(kDevmodeLongSize);
  std::memcpy(ours.data(), dm(), kDevmodeLongSize);
  auto* in = reinterpret_cast<KVTDEVMODE*>(ours.data());
  const DWORD nup = 4;
  // The item is changed in the copy alone, so reading 4 from dm() after the merge shows that the
  // private part was taken over.
  ASSERT_EQ(ddm_SetValue(0x0108, in, pd(), DdmTypeU16, 2, &nup), DdmOk);
  in->dmPublic.dmScale = 50;
  in->dmPublic.dmFields |= DM_SCALE;
  // The two sides differ on purpose: the incoming 50 is flagged in dmFields, and still the
  // driver's 100 has to stay.
  driverDm()->dmPublic.dmScale = 100;
  ASSERT_EQ(Merge(in), TRUE);
  LONG merged = 0;
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  ASSERT_EQ(ddm_GetValue(0x0108, dm(), pd(), &type, &size, &value), DdmOk);
  merged = static_cast<LONG>(value);
  EXPECT_EQ(merged, 4);
  EXPECT_EQ(driverDm()->dmPublic.dmScale, 100);
}

TEST_F(MergeDevmodeTest, ShortAndDamagedDevmodesAreReadOnlyWithinTheirBounds) {
  // dmSize 212 with our private part right behind it, in a block of exactly that size.
  const size_t bytes = 212 + kDevmodeExtraSize;
  auto block = std::make_unique<BYTE[]>(bytes);
  std::memcpy(block.get(), dm(), 212);
  // The private part moves forward by 8 bytes, from 220 to 212. A reader that took it from the
  // fixed offset 220 would run 8 bytes past the end of this block.
  std::memcpy(block.get() + 212, dm() + kDevmodePublicSize, kDevmodeExtraSize);
  auto* pub = reinterpret_cast<DEVMODEW*>(block.get());
  pub->dmSize = 212;
  pub->dmFields = DM_ORIENTATION;
  pub->dmOrientation = 2;
  EXPECT_EQ(wNTc_IsDevmodeOurs(block.get()), TRUE);
  EXPECT_EQ(cdm_IsDevmode(handle_, block.get(), pd()), TRUE);
  ASSERT_EQ(Merge(block.get()), TRUE);
  EXPECT_EQ(driverDm()->dmPublic.dmOrientation, 2);

  // dmSize 1540 counts the whole short form: the private part stays at byte 220.
  auto whole = std::make_unique<BYTE[]>(kDevmodeShortSize);
  std::memcpy(whole.get(), dm(), kDevmodeShortSize);
  // With this dmSize the private part cannot be found by skipping dmSize bytes, since that leads
  // to the end of the block.
  reinterpret_cast<DEVMODEW*>(whole.get())->dmSize = kDevmodeShortSize;
  EXPECT_EQ(cdm_IsDevmode(handle_, whole.get(), pd()), TRUE);

  // A devmode too short to carry dmFields is refused and changes nothing.
  std::vector<BYTE> before(dm(), dm() + kDevmodeLongSize);
  auto tiny = std::make_unique<BYTE[]>(72);
  std::memset(tiny.get(), 0, 72);
  // In a DEVMODEW dmFields starts at byte 72, which is exactly where this block ends.
  reinterpret_cast<DEVMODEW*>(tiny.get())->dmSize = 40;
  EXPECT_EQ(Merge(tiny.get()), FALSE);
  EXPECT_EQ(std::vector<BYTE>(dm(), dm() + kDevmodeLongSize), before);
  // No incoming devmode counts as success, unlike one that is too short.
  EXPECT_EQ(Merge(nullptr), TRUE);
}

TEST_F(MergeDevmodeTest, OwnershipNeedsEveryVersionFieldAndTheModelName) {
  struct Case {
    const char* what;
    void (*damage)(KVTDEVMODE*);
    BOOL ours;
  } cases[] = {
      {"intact", [](KVTDEVMODE*) {}, TRUE},
      {"driver extra 1000", [](KVTDEVMODE* d) { d->dmPublic.dmDriverExtra = 1000; }, FALSE},
      {"spec version", [](KVTDEVMODE* d) { d->dmPublic.dmSpecVersion = 0x0400; }, FALSE},
      {"driver version", [](KVTDEVMODE* d) { d->wDriverVersion = 0x2000; }, FALSE},
      {"model name", [](KVTDEVMODE* d) { d->szModelName[0] = u'X'; }, FALSE},
  };
  for (const Case& c : cases) {
    // Each case damages a fresh copy, so one changed field alone decides the answer.
    std::vector<BYTE> copy(dm(), dm() + kDevmodeShortSize);
    c.damage(reinterpret_cast<KVTDEVMODE*>(copy.data()));
    EXPECT_EQ(cdm_IsDevmode(handle_, copy.data(), pd()), c.ours) << c.what;
  }
}

TEST_F(MergeDevmodeTest, ConvertersKeepPublicFieldsAndPrivateItemsInStep) {
  // ASSERT_EQ returns from the lambda only: a failed set is recorded and the test goes on.
  auto set = [&](DDMID id, DWORD type, DWORD size, DWORD value) {
    ASSERT_EQ(ddm_SetValue(id, dm(), pd(), type, size, &value), DdmOk) << std::hex << id;
  };
  // TrueType option and font type.
  set(0x0011, DdmTypeI16, 2, 1);
  // The id passed is that of the item just set. After 0x0011 = 1 the byte at 376 is checked; after
  // 0x0124 = 2 it is dmTTOption, which becomes 3.
  ASSERT_EQ(cdmConvertTTOptionAndFontType(dm(), pd(), 0x0011), TRUE);
  EXPECT_EQ(dm()[376], 1);
  set(0x0124, DdmTypeU16, 2, 2);
  ASSERT_EQ(cdmConvertTTOptionAndFontType(dm(), pd(), 0x0124), TRUE);
  EXPECT_EQ(driverDm()->dmPublic.dmTTOption, 3);
  // Input bin and default source are linked only when item 0x01C9 says so.
  set(0x01C9, DdmTypeByte, 1, 0);
  set(0x0109, DdmTypeU16, 2, 4);
  // The converter also returns TRUE when the link is off; it just leaves dmDefaultSource as it
  // was.
  ASSERT_EQ(cdmInputBinToDefaultSource(dm(), pd()), TRUE);
  EXPECT_NE(driverDm()->dmPublic.dmDefaultSource, 4);
  set(0x01C9, DdmTypeByte, 1, 1);
  ASSERT_EQ(cdmInputBinToDefaultSource(dm(), pd()), TRUE);
  EXPECT_EQ(driverDm()->dmPublic.dmDefaultSource, 4);
  // Gray colour mode with item 0x0159 set gives a monochrome dmColor.
  set(0x010E, DdmTypeU16, 2, 1);
  set(0x0159, DdmTypeU16, 2, 1);
  ASSERT_EQ(cdmColorCapabilityTodmColor(dm(), pd()), TRUE);
  EXPECT_EQ(driverDm()->dmPublic.dmColor, 1);
  // The flag has to come with the value, as readers of a devmode go by dmFields to see which
  // members are set.
  EXPECT_NE(driverDm()->dmPublic.dmFields & DM_COLOR, 0u);
}

TEST_F(MergeDevmodeTest, IcmMethodCheckDependsOnTheSystemClass) {
  struct Case {
    DWORD major;
    DWORD minor;
    BOOL valid;
  } cases[] = {{4, 0, TRUE}, {5, 0, FALSE}};
  for (const Case& c : cases) {
    // The version changes between two checks on the same open handle, so the check has to go by
    // the version at the time of the call. The value 9 passes under major version 4 and is refused
    // under 5.
    kvt::test::SetOsVersion(c.major, c.minor, 1381);
    driverDm()->dmPublic.dmICMMethod = 9;
    EXPECT_EQ(cdmCheckData(handle_, 0x0016, dm(), pd(), kCdmOpCheck), c.valid) << c.major;
  }
}

}  // namespace
