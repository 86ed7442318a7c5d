/*
 * Checks how a devmode's paper request, given as a form name, a size or a number, becomes a device
 * paper, a custom paper or no change. Most tests reset the driver devmode to its A4 default, merge
 * a request into it through cdm_ModifyDevmode and read the paper fields from the same buffer. The
 * others call the lookups beneath that directly: form names by number, user papers with their
 * stored items, and the matching of a devmode in place. Lengths are in tenths of a millimetre.
 */
#include "core/paper/paper_match.h"

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_handlers.h"
#include "core/fields/cdm_merge.h"
#include "core/paper/define_paper.h"
#include "core/paper/user_paper_name.h"
#include "core/util/resource_service.h"
#include "driver_fixture.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using kvt::test::kColorModel;

// Tests compare the masked fields with this whole value, so width and length must both be set to
// pass.
constexpr DWORD kSizeBits = DM_PAPERLENGTH | DM_PAPERWIDTH;
// The size bits alone are not among the fields the driver takes; a size comes with the paper number.
constexpr DWORD kBySize = kSizeBits | DM_PAPERSIZE;

// Keeps one printer and its model handle open for a test, with the driver devmode in the fixture's
// buffers set to defaults.
class PaperMatchTest : public kvt::test::DriverTest {
 protected:
  // The locale is set before the defaults are made because it influences the default paper, and
  // many expected results rely on that being A4, number 9.
  void SetUp() override {
    DriverTest::SetUp();
    kvt::test::SetUserLocale(0x0407);  // metric: the model's A4 default stands
    printer_ = AddPrinter(u"Paper", kColorModel);
    handle_ = cddd_Open(printer_);
    ASSERT_NE(handle_, nullptr);
    ASSERT_EQ(cdm_SetDefaultDevmode(handle_, dm(), pd(), u"Paper"), TRUE);
  }
  // The handle was opened here and not by the base fixture, so it is closed before the base is
  // torn down.
  void TearDown() override {
    cddd_Close(handle_);
    DriverTest::TearDown();
  }

  // Views the raw devmode buffer as the driver's structure, so out() shows the result of the
  // latest merge without copying.
  KVTDEVMODE* driverDm() { return reinterpret_cast<KVTDEVMODE*>(dm()); }
  const DEVMODEW& out() { return driverDm()->dmPublic; }

  // An application's devmode naming paper as it likes.
  static DEVMODEW Request(DWORD fields, short number, short width, short length, const char16_t* name = u"") {
    // Everything not set here is zero, including dmDriverExtra, so the request has no private
    // part, like a devmode from an application that knows only the public fields.
    DEVMODEW d{};
    d.dmSpecVersion = 0x0401;
    d.dmSize = sizeof d;
    d.dmFields = fields;
    d.dmPaperSize = number;
    d.dmPaperWidth = width;
    d.dmPaperLength = length;
    std::u16string text = name;
    // dmFormName has room for 32 characters including the terminator, so a name passed here may
    // have at most 31.
    std::memcpy(d.dmFormName, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return d;
  }

  // Changes the driver devmode in place. TRUE does not mean that the requested paper was found: a
  // size outside the range also returns TRUE and leaves the paper as it was.
  BOOL Merge(const void* incoming) {
    return cdm_ModifyDevmode(handle_, driverDm(), incoming, pd(), printer_, kCdmOpCheck);
  }

  HANDLE printer_ = nullptr;
  CdddHandle* handle_ = nullptr;
};

TEST_F(PaperMatchTest, RequestsByNumberNameAndSizeFindTheDevicePaper) {
  struct Case {
    const char* what;
    DEVMODEW request;
    short number;
    const char16_t* formName;
  } cases[] = {
      {"number", Request(DM_PAPERSIZE, 1, 0, 0), 1, u"Letter"},
      {"name", Request(DM_FORMNAME, 0, 0, 0, u"Legal"), 5, u"Legal"},
      {"size", Request(kBySize, 0, 2159, 2794), 1, u"Letter"},
      {"size turned", Request(kBySize, 0, 2970, 2100), 9, u"A4"},
      {"size within 1 mm", Request(kBySize, 0, 2108, 2962), 9, u"A4"},
  };
  for (const Case& c : cases) {
    // Each case starts from the defaults again, so a paper chosen by the previous case cannot pass
    // for this one's result.
    ASSERT_EQ(cdm_SetDefaultDevmode(handle_, dm(), pd(), u"Paper"), TRUE);
    ASSERT_EQ(Merge(&c.request), TRUE) << c.what;
    EXPECT_EQ(out().dmPaperSize, c.number) << c.what;
    EXPECT_EQ(std::u16string(out().dmFormName), c.formName) << c.what;
  }
}

TEST_F(PaperMatchTest, SizesWithoutAFormBecomeCustomPaperInsideTheRangeOnly) {
  // 2 mm wider than A4: no form matches, the size is inside the custom range.
  DEVMODEW wide = Request(kBySize | DM_FORMNAME, 0, 2120, 2970, u"No such form");
  // The unknown name does not end the search; the size is tried next. The result is a custom
  // paper, so the form name bit is cleared while both size bits stay set.
  ASSERT_EQ(Merge(&wide), TRUE);
  EXPECT_EQ(out().dmPaperSize, kPaperUser);
  EXPECT_EQ(out().dmPaperWidth, 2120);
  EXPECT_EQ(out().dmPaperLength, 2970);
  EXPECT_EQ(out().dmFields & DM_FORMNAME, 0u);
  EXPECT_EQ(out().dmFields & kSizeBits, kSizeBits);

  // Outside the range nothing is found: the paper stays, and the number is never tried after a size.
  ASSERT_EQ(cdm_SetDefaultDevmode(handle_, dm(), pd(), u"Paper"), TRUE);
  // Number 1 would be Letter, so a result of 9 shows that it was not used as a fallback for the
  // size.
  DEVMODEW huge = Request(kSizeBits | DM_PAPERSIZE, 1, 5000, 15000);
  ASSERT_EQ(Merge(&huge), TRUE);
  EXPECT_EQ(out().dmPaperSize, 9);
  EXPECT_EQ(std::u16string(out().dmFormName), u"A4");
}

TEST_F(PaperMatchTest, TheCustomRangeAndTheFormToleranceHoldOnBothSides) {
  WORD minW = 0, minL = 0, maxW = 0, maxL = 0;
  // The limits are read from the model, so the rows at its edges follow its custom range.
  ASSERT_EQ(cdmGetPaperSize(handle_, &minW, &minL, &maxW, &maxL), TRUE);
  // The limits are WORDs and v - 1 or v + 1 is an int; the cast avoids a narrowing conversion in
  // the braced rows below.
  const auto w = [](int v) { return static_cast<short>(v); };
  // A4 is 2100 x 2970, and a form matches up to and including 10 units of difference on either
  // side. So 2110 x 2980 is still A4, while 2111 or 2089 wide, or 2981 long, becomes custom paper.
  // The range limits themselves are also inclusive, and one unit beyond them nothing is found.
  struct Case {
    short width, length, number;
  } cases[] = {
      {2110, 2980, 9},    {2111, 2970, kPaperUser}, {2090, 2960, 9},   {2089, 2970, kPaperUser},
      {2100, 2981, kPaperUser},
      {w(minW), w(minL), kPaperUser}, {w(maxW), w(maxL), kPaperUser},
      {w(minW - 1), w(minL), 9},      {w(minW), w(minL - 1), 9},
      {w(maxW + 1), w(maxL), 9},      {w(maxW), w(maxL + 1), 9},
  };
  for (const Case& c : cases) {
    // For the rows outside the range the expected 9 is this default left in place.
    ASSERT_EQ(cdm_SetDefaultDevmode(handle_, dm(), pd(), u"Paper"), TRUE);  // A4
    const DEVMODEW request = Request(kBySize, 0, c.width, c.length);
    ASSERT_EQ(Merge(&request), TRUE);
    EXPECT_EQ(out().dmPaperSize, c.number) << c.width << " x " << c.length;
    if (c.number == kPaperUser) {
      EXPECT_EQ(out().dmPaperWidth, c.width) << c.width << " x " << c.length;
    }
  }
}

TEST_F(PaperMatchTest, WithItem0533TheNumberIsTriedBeforeTheSize) {
  // A full copy, private part included, because item 0x0533 is stored there and a bare public
  // devmode could not carry it.
  std::vector<BYTE> ours(dm(), dm() + kDevmodeLongSize);
  const DWORD on = 1;
  ASSERT_EQ(ddm_SetValue(0x0533, ours.data(), pd(), DdmTypeFlag, 4, &on), DdmOk);
  auto* in = reinterpret_cast<KVTDEVMODE*>(ours.data());
  in->dmPublic.dmFields |= DM_PAPERSIZE | kSizeBits;
  // The number and the size contradict each other on purpose: 5 is Legal, while 2100 x 2970 is A4.
  // The result tells which of them was tried first.
  in->dmPublic.dmPaperSize = 5;  // Legal
  in->dmPublic.dmPaperWidth = 2100;
  in->dmPublic.dmPaperLength = 2970;
  ASSERT_EQ(Merge(in), TRUE);
  EXPECT_EQ(out().dmPaperSize, 5);
  // The number decided, but the size bits of the request are kept in the fields.
  EXPECT_EQ(out().dmFields & kSizeBits, kSizeBits);

  // The driver devmode took the private part with item 0x0533 set; a fresh one has it clear.
  ASSERT_EQ(cdm_SetDefaultDevmode(handle_, dm(), pd(), u"Paper"), TRUE);
  DEVMODEW foreign = Request(kBySize, 5, 2100, 2970);
  ASSERT_EQ(Merge(&foreign), TRUE);
  EXPECT_EQ(out().dmPaperSize, 9) << "without item 0x0533 the size decides";
}

TEST_F(PaperMatchTest, FormNamesByNumber) {
  LPWSTR name = nullptr;
  // Form numbers start at 1. Zero gives 10 and a number above the count gives 2, so callers can
  // tell the two failures apart.
  EXPECT_EQ(GetDatabaseFormNameByID(printer_, 0, &name), 10);
  EXPECT_EQ(GetDatabaseFormNameByID(printer_, 100000, &name), 2);
  // The last form has a name; the number after it is above the count.
  FORM_INFO_1W* forms = nullptr;
  DWORD bytes = 0, count = 0;
  ASSERT_EQ(MyEnumForms(printer_, &forms, &bytes, &count), 1);
  ASSERT_GT(count, 0u);
  // The name is copied into a string because the form array is freed before the comparison.
  const std::u16string last = forms[count - 1].pName;
  GlobalFree(forms);
  // Numbers count from 1 and the array from 0, so number count belongs to forms[count - 1].
  ASSERT_EQ(GetDatabaseFormNameByID(printer_, count, &name), 1);
  EXPECT_EQ(std::u16string(name), last);
  GlobalFree(name);
  EXPECT_EQ(GetDatabaseFormNameByID(printer_, count + 1, &name), 2);
  ASSERT_EQ(GetDatabaseFormNameByID(printer_, 9, &name), 1);
  EXPECT_EQ(std::u16string(name), u"A4");
  GlobalFree(name);
  WORD paper = 0;
  // A form number is turned into a device paper number, which works only if the model has that
  // paper: form 5 does, form 2 does not.
  ASSERT_EQ(form_GetPaperIDByFormID(handle_, printer_, 5, &paper), 1);
  EXPECT_EQ(paper, 5);
  EXPECT_EQ(form_GetPaperIDByFormID(handle_, printer_, 2, &paper), CdddNotFound) << "Letter Small is no device paper";
}

TEST_F(PaperMatchTest, PaperNumberGivesTheFormNameAndUserPapersTheirStoredName) {
  // Only the number is changed, so the form name still belongs to the old paper until the
  // conversion rewrites it.
  driverDm()->dmPublic.dmPaperSize = 5;
  ASSERT_EQ(cdmConvertPaperSize_NT(handle_, printer_, driverDm(), pd()), TRUE);
  EXPECT_EQ(std::u16string(out().dmFormName), u"Legal");
  EXPECT_EQ(cdmGetMaxDefineNum(), 20);
  WCHAR stored[32] = {};
  LPCWSTR storedName = u"Poster";
  ASSERT_EQ(ddm_SetValue(0x1729, dm(), pd(), DdmTypeWStr, 14, &storedName), DdmOk);
  (void)stored;
  // The stored name is "Poster", yet the longer "Poster large" is found, so the match does not
  // require equal texts.
  EXPECT_EQ(cdmSearchDefineFormName(pd(), u"Poster large", 1), TRUE);
  EXPECT_EQ(cdmSearchDefineFormName(pd(), u"Banner", 1), FALSE);
}

TEST_F(PaperMatchTest, UserPaperNamesCarryTheirSizeInTheSheetUnit) {
  HINSTANCE resource = resource_get_hInstance();
  ASSERT_NE(resource, nullptr);
  // 2100 tenths of a millimetre are 8.2677 inches. Unit {1, 0} shows 8.27 with two decimals, while
  // {1, 1} cuts to one decimal and shows 8.2 where rounding would give 8.3; likewise 11.69 becomes
  // 11.6.
  CdddPaper paper{263, 2100, 2970, const_cast<LPWSTR>(u"Poster")};
  struct Case {
    CdmPaperUnit unit;
    const char16_t* text;
  } cases[] = {{{0, 0}, u"Poster (210 x 297 mm)"}, {{1, 0}, u"Poster (8.27 x 11.69 in)"},
               {{1, 1}, u"Poster (8.2 x 11.6 in)"}};
  for (const Case& c : cases) {
    // The text is newly allocated for the caller, who frees it with GlobalFree.
    LPWSTR text = cdmGetDefinePaperName(resource, &paper, &c.unit);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), c.text);
    GlobalFree(text);
  }
}

}  // namespace

namespace {

TEST_F(PaperMatchTest, WithoutADriverDevmodeTheIncomingOneIsMatchedInPlace) {
  std::vector<BYTE> incoming(dm(), dm() + kDevmodeLongSize);
  auto* in = reinterpret_cast<KVTDEVMODE*>(incoming.data());
  LPCWSTR legal = u"Legal";
  // The size counts bytes with the terminator: "Legal" is 6 characters of 2 bytes, 12 in all, and
  // "No such form" below is 13 characters, 26 bytes.
  ASSERT_EQ(ddm_SetValue(0x0013, in, pd(), DdmTypeWStr, 12, &legal), DdmOk);
  // With no driver devmode the result is written into the incoming one. The last argument names
  // the fields to go by, here the form name alone.
  ASSERT_EQ(cdmCheckAndModifyPaper(handle_, nullptr, in, pd(), printer_, DM_FORMNAME), TRUE);
  EXPECT_EQ(in->dmPublic.dmPaperSize, 5);
  // An unknown form falls back to the printer's default paper; this printer has no default devmode.
  LPCWSTR unknown = u"No such form";
  ASSERT_EQ(ddm_SetValue(0x0013, in, pd(), DdmTypeWStr, 26, &unknown), DdmOk);
  EXPECT_EQ(cdmCheckAndModifyPaper(handle_, nullptr, in, pd(), printer_, DM_FORMNAME), FALSE);
  // The failed call leaves the Legal paper from the first call in place.
  EXPECT_EQ(in->dmPublic.dmPaperSize, 5);
}

TEST_F(PaperMatchTest, UserPaperNumbersNameTheirItemsAndStoredPaper) {
  // Slot 1 is paper 263; paper 9 (A4) is no user paper.
  DDMID width = 0, length = 0, name = 0;
  LPWSTR defaultName = nullptr;
  const WORD poster = 263, a4 = 9;
  // The paper number is passed by pointer together with its type. The result is the three item
  // numbers under which this slot keeps width, length and name, plus a default name that the
  // caller frees.
  ASSERT_EQ(cdmSearchDefineId(&poster, DdmTypeU16, &width, &length, &name, &defaultName), TRUE);
  EXPECT_EQ(width, 0x1702);
  EXPECT_EQ(length, 0x1716);
  EXPECT_EQ(name, 0x172A);
  ASSERT_NE(defaultName, nullptr);
  EXPECT_FALSE(std::u16string(defaultName).empty());
  GlobalFree(defaultName);
  EXPECT_EQ(cdmSearchDefineId(&a4, DdmTypeU16, &width, &length, &name, nullptr), FALSE);
  EXPECT_EQ(cdmSearchDefineId(nullptr, DdmTypeU16, &width, &length, &name, nullptr), FALSE);

  LPCWSTR stored = u"Poster";
  const DWORD storedWidth = 3000, storedLength = 4500;
  ASSERT_EQ(ddm_SetValue(0x172A, dm(), pd(), DdmTypeWStr, 14, &stored), DdmOk);
  ASSERT_EQ(ddm_SetValue(0x1702, dm(), pd(), DdmTypeU16, 2, &storedWidth), DdmOk);
  ASSERT_EQ(ddm_SetValue(0x1716, dm(), pd(), DdmTypeU16, 2, &storedLength), DdmOk);
  CdddPaper paper{};
  // Collects the paper from the three items set above, in contrast to cdmSearchDefineId, which
  // gives just the item numbers.
  ASSERT_EQ(cdmSearchDefineInfo(dm(), pd(), &paper, poster), TRUE);
  EXPECT_EQ(paper.number, poster);
  EXPECT_EQ(paper.width, 3000);
  EXPECT_EQ(paper.length, 4500);
  EXPECT_EQ(std::u16string(paper.name), u"Poster");
  // Releases what the lookup allocated inside the structure; the structure itself is a local and
  // is used again below.
  cdddSamePaperFree(&paper);
  EXPECT_EQ(cdmSearchDefineInfo(dm(), pd(), &paper, a4), FALSE);
  // A user paper number in dmPaperSize gives its stored name as the form name.
  driverDm()->dmPublic.dmPaperSize = static_cast<short>(poster);
  cdmConvertPaperSize_NT(handle_, printer_, driverDm(), pd());
  EXPECT_EQ(std::u16string(out().dmFormName), u"Poster");
}

}  // namespace
