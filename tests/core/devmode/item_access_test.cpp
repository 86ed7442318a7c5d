/*
 * Exercises access to devmode items by identifier, from loading the library that does the work up
 * to the three layers of calls over it. The ddm_ functions read and write what is stored, CoreDDM_
 * functions add availability rules and corrections, and the ctl_ functions pass values directly
 * instead of through pointers. All of them depend on ddm_AccessInit, whose uses are counted and
 * must each be matched by ddm_AccessEnd. ItemAccessTest leaves that call to the test, while
 * BoundItemAccessTest makes it in SetUp and adds zeroed buffers. A last test checks the lookup of
 * the item table on its own.
 */
#include "core/devmode/ddm_access.h"

#include "core/devmode/ddm_effective.h"
#include "core/devmode/kvtdevmode.h"
#include "core/util/driver_module_strings.h"
#include "core/util/resource_service.h"
#include "platform/res/module_strings.h"
#include "platform/win/memory.h"
#include "platform/win/module.h"
#include "platform/win/test_hooks.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A driver module whose string 32766 names the devmode-access library to load, with its resource
// service started as at process attach.
class ItemAccessTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    ASSERT_TRUE(kvt::test::InstallModule("kvtdma"));
    ASSERT_TRUE(kvt::test::InstallModule("kvtdmtestdrv"));
    driver_ = LoadLibraryW(u"kvtdmtestdrv.dll");
    ASSERT_NE(driver_, nullptr);
    // The module's strings must be bound before ddm_AccessInit is called with it, because string
    // 32766 tells that call which library to load.
    driver_bindModuleStrings(driver_);
    ASSERT_EQ(resource_startToUse(driver_, nullptr), TRUE);
  }
  // Undoes SetUp in reverse: the resource service ends and the strings are unbound while the
  // module is still loaded.
  void TearDown() override {
    resource_finishToUse();
    driver_unbindModuleStrings(driver_);
    if (driver_ != nullptr) FreeLibrary(driver_);
    SandboxTest::TearDown();
  }

  // Names another file in string 32766.
  void NameAccessLibrary(const char16_t* file) {
    // The entry is kept in the fixture, so it outlives this call for as long as the module is
    // bound to it.
    strings_[0] = {kDmaLibraryNameString, file};
    kvt::res::BindModuleStrings(driver_, strings_);
  }

  HMODULE driver_ = nullptr;
  kvt::res::ModuleString strings_[1] = {};
};

// kvtdma bound for the test's length, over a long devmode and printer data.
class BoundItemAccessTest : public ItemAccessTest {
 protected:
  void SetUp() override {
    ItemAccessTest::SetUp();
    ASSERT_EQ(ddm_AccessInit(driver_), TRUE);
  }
  // Releases the library before the base class frees the driver module it was bound through.
  void TearDown() override {
    ddm_AccessEnd();
    ItemAccessTest::TearDown();
  }

  BYTE* dm() { return devmode_.data(); }
  BYTE* pd() { return printerData_.data(); }

  // Passes the address of a DWORD whatever the item's width; with size 2 the low two bytes are
  // taken on a little-endian machine. A failed assertion here leaves only this helper, and the
  // calling test goes on.
  void SetNumber(DWORD id, DWORD type, DWORD size, DWORD value) {
    ASSERT_EQ(ddm_SetValue(id, dm(), pd(), type, size, &value), DdmOk) << std::hex << id;
  }

  std::vector<BYTE> devmode_ = std::vector<BYTE>(kDevmodeLongSize);
  std::vector<BYTE> printerData_ = std::vector<BYTE>(kPrinterDataSize);
};

// Follows the use count: two inits bring it to 2, the first end to 1 with the library still
// loaded, the second to 0, which unloads it. After that a read that worked before must report
// DdmNotFound instead of calling into the freed library.
TEST_F(ItemAccessTest, KvtdmaIsLoadedByTheFirstUserAndFreedByTheLast) {
  EXPECT_EQ(ddm_AccessInit(driver_), TRUE);
  EXPECT_NE(GetModuleHandleW(u"kvtdma.dll"), nullptr);
  EXPECT_EQ(ddm_AccessInit(driver_), TRUE) << "a second user loads nothing";
  ddm_AccessEnd();
  EXPECT_NE(GetModuleHandleW(u"kvtdma.dll"), nullptr);
  std::vector<BYTE> devmode(kDevmodeLongSize);
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  // The model name lies in the devmode, so no printer data is needed to read it.
  EXPECT_EQ(ddm_GetValue(kDdmModelName, devmode.data(), nullptr, &type, &size, &value), DdmOk);
  ddm_AccessEnd();
  EXPECT_EQ(GetModuleHandleW(u"kvtdma.dll"), nullptr);
  EXPECT_EQ(ddm_GetValue(kDdmModelName, devmode.data(), nullptr, &type, &size, &value), DdmNotFound)
      << "the functions are forgotten with the library";
  ddm_AccessEnd();  // unbalanced: must not wrap the count
  EXPECT_EQ(ddm_AccessInit(driver_), TRUE);
  EXPECT_NE(GetModuleHandleW(u"kvtdma.dll"), nullptr);
  ddm_AccessEnd();
}

// The layers report the same failure differently: DdmNotFound, kCoreDdmError, 0xFFFFFFFF and, from
// ctl_GetDDMValue, 0. That last one cannot be told from a stored 0.
TEST_F(ItemAccessTest, WithoutKvtdmaEveryAccessFailsAndChangesNothing) {
  NameAccessLibrary(u"missing.dll");
  EXPECT_EQ(ddm_AccessInit(driver_), FALSE);
  std::vector<BYTE> devmode(kDevmodeLongSize), printerData(kPrinterDataSize);
  DWORD type = 0, size = 0, number = 5;
  ULONG_PTR value = 0;
  EXPECT_EQ(ddm_GetValue(0x0002, devmode.data(), printerData.data(), &type, &size, &value), DdmNotFound);
  EXPECT_EQ(ddm_SetValue(0x0002, devmode.data(), printerData.data(), DdmTypeU16, 2, &number), DdmNotFound);
  EXPECT_EQ(devmode[64], 0);
  EXPECT_EQ(CoreDDM_GetValue(0x0002, devmode.data(), printerData.data(), &type, &size, &value), kCoreDdmError);
  EXPECT_EQ(CoreDDM_GetValueEx(devmode.data(), printerData.data(), 0x0002, DdmTypeU16), 0xFFFFFFFFu);
  EXPECT_EQ(ctl_GetDDMValue(devmode.data(), printerData.data(), 0x0002, DdmTypeU16), 0u);
  ddm_AccessEnd();

  // A failed init still takes a use and needs its own end. The count goes to 1 here and to 2 with
  // the next call, which returns TRUE although string 32766 still names missing.dll: only the
  // first user tries to load, so a later TRUE does not prove that the library is there.
  EXPECT_EQ(ddm_AccessInit(nullptr), FALSE) << "no module to name the library";
  EXPECT_EQ(ddm_AccessInit(driver_), TRUE) << "the count stays taken by the failed first use";
  ddm_AccessEnd();
  ddm_AccessEnd();
}

TEST_F(BoundItemAccessTest, StringsAndFontsComeBackAsAddressesInTheCallersRecords) {
  const char16_t* model = u"Model 7";
  // For a string, ddm_SetValue takes the address of the pointer to the text, not the text itself.
  ASSERT_EQ(ddm_SetValue(kDdmModelName, dm(), pd(), DdmTypeWStr, 64, &model), DdmOk);
  struct Case {
    DWORD id;
    BYTE* place;
    DWORD size;
  };
  // Sizes are in bytes and include the terminator: "Model 7" is 7 characters plus NUL, 16 bytes,
  // and the strings never set are a lone NUL of 2. Offsets from 1540 on lie in the part that only
  // the long devmode has.
  const Case cases[] = {
      {kDdmModelName, dm() + 224, 16},
      {0x0703, dm() + 1540 + 4, 2},
      {0x1401, pd() + 18, 2},
      {0x0165, dm() + 816, 92},
  };
  for (const Case& c : cases) {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    ASSERT_EQ(ddm_GetValue(c.id, dm(), pd(), &type, &size, &value), DdmOk) << std::hex << c.id;
    EXPECT_EQ(reinterpret_cast<BYTE*>(value), c.place) << std::hex << c.id;
    EXPECT_EQ(size, c.size) << std::hex << c.id;
  }
}

TEST_F(BoundItemAccessTest, NonDevDatOfAShortDevmodeIsRefused) {
  // Exactly 1540 zeroed bytes: item 0x0703 would start at 1544, past the end of the block, so it
  // must be refused, while 0x0002 can still be read.
  BYTE* shortForm = static_cast<BYTE*>(GlobalAlloc(GPTR, kDevmodeShortSize));
  ASSERT_NE(shortForm, nullptr);
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  EXPECT_EQ(ddm_GetValue(0x0703, shortForm, pd(), &type, &size, &value), DdmNotFound);
  EXPECT_EQ(CoreDDM_GetValue(0x0728, shortForm, pd(), &type, &size, &value), kCoreDdmError);
  EXPECT_EQ(ddm_GetValue(0x0002, shortForm, pd(), &type, &size, &value), DdmOk);
  GlobalFree(shortForm);
}

// One setting is written as the decider, then item id is read; zeroed tells whether the rules must
// hide its stored value.
struct EffectiveCase {
  const char* what;
  DWORD decider;
  DWORD deciderType;
  DWORD deciderValue;
  DWORD id;
  bool zeroed;
};

TEST_F(BoundItemAccessTest, AvailabilityRulesZeroWhatTheColourSettingsMakeMeaningless) {
  // The cases come in pairs around each condition, so that a rule that hid everything or nothing
  // would fail one of them. For the depth only the low byte counts: 0x108 & 0xFF is 8 and behaves
  // like 8.
  const EffectiveCase cases[] = {
      {"gray: screen word", kDdmColorMode, DdmTypeU16, 1, 0x0188, true},
      {"colour: screen word", kDdmColorMode, DdmTypeU16, 2, 0x0188, false},
      {"gray: flag only for gray", kDdmColorMode, DdmTypeU16, 1, 0x0526, false},
      {"auto colour: flag only for gray", kDdmColorMode, DdmTypeU16, 0, 0x0526, true},
      {"gray: byte only for gray", kDdmColorMode, DdmTypeU16, 1, 0x01C6, false},
      {"ICM 3: lightness", kDdmIcmMode, DdmTypeU16, 3, 0x0112, true},
      {"ICM 4: lightness", kDdmIcmMode, DdmTypeU16, 4, 0x0112, false},
      {"ICM 2: flag", kDdmIcmMode, DdmTypeU16, 2, 0x0517, false},
      {"ICM 2 but gray: chroma", kDdmColorMode, DdmTypeU16, 1, 0x0116, true},
      {"depth 8", kDdmColorDepth, DdmTypeU16, 8, 0x051B, false},
      {"depth 0x108: low byte 8", kDdmColorDepth, DdmTypeU16, 0x108, 0x051B, false},
      {"depth 24", kDdmColorDepth, DdmTypeU16, 24, 0x051B, true},
      {"300 dpi", kDdmPrintQuality, DdmTypeI16, 300, 0x015A, true},
      {"600 dpi", kDdmPrintQuality, DdmTypeI16, 600, 0x015A, false},
      {"unruled item", kDdmColorMode, DdmTypeU16, 1, 0x0105, false},
  };
  for (const EffectiveCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before left behind, since a leftover decider would change the result of
    // this one.
    std::fill(devmode_.begin(), devmode_.end(), BYTE{0});
    // ICM mode 2 is the common ground, so that a case about colour is not decided by the ICM rule;
    // the cases about ICM overwrite it on the next line.
    SetNumber(kDdmIcmMode, DdmTypeU16, 2, 2);
    SetNumber(c.decider, c.deciderType, 2, c.deciderValue);
    DWORD storedType = 0, storedSize = 0;
    ULONG_PTR stored = 0;
    // Every bit the item's width holds is set, so that zeroing shows.
    std::memset(dm() + 288, 0xFF, 8);
    std::memset(dm() + 328, 0x7F, 24);
    std::memset(dm() + 356, 0xFF, 16);
    dm()[1506] = 0xFF;
    dm()[797] = 0xFF;
    // The plain read ignores the rules and gives the value to compare with. It must not be 0, or a
    // zeroed answer would look the same as an untouched one.
    ASSERT_EQ(ddm_GetValue(c.id, dm(), pd(), &storedType, &storedSize, &stored), DdmOk);
    ASSERT_NE(stored, 0u);
    DWORD type = 0, size = 0;
    // Starts at neither 0 nor the stored value, so a call that reports success without writing the
    // result fails.
    ULONG_PTR value = 1234;
    ASSERT_EQ(CoreDDM_GetValue(c.id, dm(), pd(), &type, &size, &value), 0);
    EXPECT_EQ(value, c.zeroed ? 0 : stored);
    EXPECT_EQ(type, storedType);
    EXPECT_EQ(CoreDDM_GetValueEx(dm(), pd(), c.id, type), c.zeroed ? 0 : static_cast<DWORD>(stored));
  }
}

TEST_F(BoundItemAccessTest, StringItemsReadAsNullWhenUnavailable) {
  // In mode 3 the string is unavailable and reads as a null pointer, not as an empty string; in
  // mode 2 it is the address 2636 bytes into the part behind the short devmode, 4176 from the
  // start.
  for (const DWORD icm : {3u, 2u}) {
    SetNumber(kDdmIcmMode, DdmTypeU16, 2, icm);
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    ASSERT_EQ(CoreDDM_GetValue(0x0728, dm(), pd(), &type, &size, &value), 0);
    EXPECT_EQ(value, icm == 3 ? 0 : reinterpret_cast<ULONG_PTR>(dm() + 1540 + 2636)) << icm;
  }
}

// The PDL version reads as stored until form creation is on; then the answer is 0x01010802
// whatever the devmode says. The failures give 0xFFFFFFFF, which keeps them apart from an item
// that is available and holds 0.
TEST_F(BoundItemAccessTest, CorrectedItemsAndFailures) {
  SetNumber(kDdmPdlVersion, DdmTypeU32, 4, 0x01020007);
  EXPECT_EQ(CoreDDM_GetValueEx(dm(), pd(), kDdmPdlVersion, 0), 0x01020007u);
  SetNumber(kDdmFormCreate, DdmTypeU16, 2, 1);
  EXPECT_EQ(CoreDDM_GetValueEx(dm(), pd(), kDdmPdlVersion, 0), 0x01010802u) << "form creation fixes the version";
  EXPECT_EQ(CoreDDM_GetValueEx(dm(), nullptr, kDdmPdlVersion, 0), 0xFFFFFFFFu) << "no printer data";

  EXPECT_EQ(CoreDDM_GetValueEx(dm(), pd(), 0x3000, 0), 0xFFFFFFFFu) << "unknown identifier";
  EXPECT_EQ(CoreDDM_GetValueEx(dm(), pd(), 0x0002, 0), 0u) << "an available item whose value is 0";
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  EXPECT_EQ(CoreDDM_GetValue(0x0002, dm(), pd(), nullptr, &size, &value), kCoreDdmError);
  EXPECT_EQ(CoreDDM_GetValue(0x0002, dm(), pd(), &type, &size, nullptr), kCoreDdmError);
}

TEST_F(BoundItemAccessTest, ValuesPassedByValue) {
  EXPECT_EQ(ctl_SetDDMValue(dm(), pd(), 0x0106, DdmTypeU16, 0x1234), 0);
  EXPECT_EQ(ctl_GetDDMValue(dm(), pd(), 0x0106, DdmTypeU16), 0x1234u);
  EXPECT_EQ(ctl_GetDDMValue(dm(), pd(), 0x0106, DdmTypeU32), 0u) << "the item is not 4 bytes";
  // Only the low byte of 0x1FF fits, so 0xFF is stored and the extra bit is dropped without an
  // error.
  EXPECT_EQ(ctl_SetDDMValue(dm(), pd(), 0x0108, DdmTypeByte, 0x1FF), 0);
  EXPECT_EQ(ctl_GetDDMValue(dm(), pd(), 0x0108, DdmTypeU16), 0xFFu) << "a byte shown as u16";
  EXPECT_EQ(ctl_SetDDMValue(dm(), pd(), 0x0501, DdmTypeFlag, 1), 0);
  EXPECT_EQ(ctl_GetDDMValue(dm(), pd(), 0x0501, DdmTypeFlag), 1u);

  const char16_t* name = u"Stamp name";
  // Unlike ddm_SetValue, this call takes the string pointer itself as the value.
  EXPECT_EQ(ctl_SetDDMValue(dm(), pd(), 0x0129, DdmTypeWStr, reinterpret_cast<ULONG_PTR>(name)), 0);
  // Written under 0x0129 but read under 0x012A, and found at offset 382 of the devmode. The return
  // value has to be as wide as a pointer, or the address would be cut off.
  const auto* stored = reinterpret_cast<const char16_t*>(ctl_GetDDMValue(dm(), pd(), 0x012A, DdmTypeWStr));
  ASSERT_EQ(reinterpret_cast<const BYTE*>(stored), dm() + 382);
  EXPECT_EQ(std::u16string(stored), u"Stamp name") << "a whole string, not just what fits in 4 bytes";

  EXPECT_EQ(ctl_SetDDMValue(nullptr, pd(), 0x0106, DdmTypeU16, 1), -1);
  // An unsupported type writes nothing and yet returns 0, unlike the -1 for a missing devmode;
  // only the read at the end shows that the item kept 0x1234.
  EXPECT_EQ(ctl_SetDDMValue(dm(), pd(), 0x0106, DdmTypeLogFont, 1), 0);
  EXPECT_EQ(ctl_GetDDMValue(dm(), pd(), 0x0106, DdmTypeLogFont), 0u);
  EXPECT_EQ(ctl_GetDDMValue(nullptr, pd(), 0x0106, DdmTypeU16), 0u);
  EXPECT_EQ(ctl_GetDDMValue(dm(), pd(), 0x0106, DdmTypeU16), 0x1234u) << "refused writes changed nothing";
}

}  // namespace

// The id-ordered index finds every row by its id (the first row, should two name it) and nothing
// for an id no row has.
TEST(ItemIndex, FindsEveryRowByItsIdAndNothingElse) {
  for (const DdmItemInfo& row : kDdmItems) {
    const DdmItemInfo* found = ddm_FindItem(row.id);
    ASSERT_NE(found, nullptr) << std::hex << row.id;
    EXPECT_EQ(found->id, row.id);
    // Both pointers lie in the same table, so their order is row order: if rows 3 and 7 shared an
    // id, looking up row 7 must return row 3.
    EXPECT_LE(found, &row) << std::hex << row.id;
  }
  for (DWORD id : {DWORD{0}, DWORD{0xFFFF}}) EXPECT_EQ(ddm_FindItem(id), nullptr) << std::hex << id;
}
