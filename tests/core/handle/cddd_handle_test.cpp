/*
 * Checks how a printer's device description is opened, queried and closed for the colour and the
 * monochrome model. Handles come from cddd_Open, either directly, when the test closes them
 * itself, or through OpenModel, whose handles the fixture closes. The queries cover model facts,
 * default values, lists of choices and the search for a paper by number, size or name. Names and
 * blocks that they hand out are released by the caller.
 */
#include "core/handle/cddd_handle.h"

#include "driver_fixture.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kvt::test::kColorModel;
using kvt::test::kMonoModel;

class CdddHandleTest : public kvt::test::DriverTest {};

TEST_F(CdddHandleTest, BothModelsOpenAndCloseCleanly) {
  for (const char16_t* model : {kColorModel, kMonoModel}) {
    HANDLE printer = AddPrinter(u"Printer", model);
    CdddHandle* handle = cddd_Open(printer);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->preConfig, nullptr) << "no pre-configuration file is installed";
    // A model without a linked file closes without reporting failure.
    EXPECT_EQ(cddd_Close(handle), TRUE);
  }
}

TEST_F(CdddHandleTest, UnreadableDataFileGivesNullAndLeavesNothingAllocated) {
  HANDLE printer = AddPrinter(u"Broken", u"MISSING.DDD");
  // Counted after the printer is set up, so a difference can only stem from the failed open.
  const size_t before = kvt::test::LiveGlobalBlocks();
  EXPECT_EQ(cddd_Open(printer), nullptr);
  EXPECT_EQ(kvt::test::LiveGlobalBlocks(), before);
  EXPECT_EQ(cddd_Open(nullptr), nullptr);
  EXPECT_EQ(cddd_Close(nullptr), FALSE);
}

TEST_F(CdddHandleTest, ModelFacts) {
  CdddHandle* color = OpenModel(kColorModel);
  CdddHandle* mono = OpenModel(kMonoModel);
  ASSERT_NE(color, nullptr);
  ASSERT_NE(mono, nullptr);
  // Preset to an arbitrary number, so that CdddOk below must have been written by the call.
  WORD status = 9;
  LPWSTR name = cdddGetModelName(color, &status);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::u16string(name), u"Ormix MF-C4500");
  EXPECT_EQ(status, CdddOk);
  GlobalFree(name);
  EXPECT_EQ(cdddGetMaxCopies(color), 999);
  EXPECT_EQ(cdddGetMaxCopies(mono), 99);
  EXPECT_EQ(cdddGetPrinterColor(color), 2);
  EXPECT_EQ(cdddGetPrinterColor(mono), 1);
  // A null handle gives -1, which cannot be mistaken for the 1 or 2 of a real model.
  EXPECT_EQ(cdddGetPrinterColor(nullptr), -1);
  EXPECT_EQ(cdddGetICMVersion(color), 2);
}

TEST_F(CdddHandleTest, DefaultsChoicesAndSearch) {
  CdddHandle* handle = OpenModel(kColorModel);
  ASSERT_NE(handle, nullptr);
  ULONG_PTR value = 0;
  WORD type = 0, status = 9;
  ASSERT_EQ(cdddGetDefaultDataInfo(handle, 0x0007, &value, &type, &status), TRUE);
  EXPECT_EQ(value, 1u);
  EXPECT_EQ(cdddGetDefaultDataInfo(handle, 0x012D, &value, &type, &status), FALSE);
  EXPECT_EQ(status, CdddNotFound);

  // The raw default record carries the same number; a missing default hands back no block.
  void* raw = nullptr;
  ASSERT_EQ(cdddGetDefaultPDEV(handle, 0x0007, &raw, &type, &status), TRUE);
  LONG number = 0;
  // The block alone does not say how to read it; the type reported along with it does, so the two
  // have to be passed on together.
  ASSERT_EQ(cdddNumberFromBlock(raw, type, &number), TRUE);
  EXPECT_EQ(number, 1);
  cdddGetDefaultPDEVFree(raw);
  // Points raw at something, so the null below shows that a failed call clears it.
  raw = &number;
  EXPECT_EQ(cdddGetDefaultPDEV(handle, 0x012D, &raw, &type, &status), FALSE);
  EXPECT_EQ(raw, nullptr);
  EXPECT_EQ(status, CdddNotFound);
  EXPECT_EQ(cdddGetDefaultPDEV(nullptr, 0x0007, &raw, &type, &status), FALSE);
  // The status tells a call that could not work, CdddFailure, from an item without a default,
  // CdddNotFound.
  EXPECT_EQ(status, CdddFailure);

  WORD method = 0;
  LONG count = 0;
  LPWSTR name = nullptr;
  ASSERT_EQ(cdddGetSelectItemInfo(handle, 0x0010, &method, &count, &name, &status), TRUE);
  EXPECT_EQ(method, 2);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(std::u16string(name), u"2-sided printing");
  GlobalFree(name);

  struct Case {
    DDMID id;
    LONG value;
    BOOL found;
  } cases[] = {{0x0010, 2, TRUE}, {0x0010, 4, FALSE}, {0x010E, 2, TRUE}, {0x1001, 1, TRUE}, {0x1001, 0, TRUE},
               {0x0008, 262, TRUE}, {0x0008, 3, FALSE}, {0x012D, 0, FALSE}};
  for (const Case& c : cases) {
    EXPECT_EQ(cdddSearchItemData(handle, c.id, &c.value), c.found) << std::hex << c.id << " " << c.value;
  }
}

TEST_F(CdddHandleTest, SamePaperByNumberSizeAndName) {
  CdddHandle* handle = OpenModel(kColorModel);
  ASSERT_NE(handle, nullptr);
  CdddPaper out{};
  WORD status = 9;
  // Sizes count tenths of a millimetre, so A4 is 2100 x 2970. Given the other way round, it still
  // has to be found.
  CdddPaper bySize{0, 2970, 2100, nullptr};  // A4 turned
  ASSERT_EQ(cdddSamePaper(handle, 0x0008, kSamePaperBySize, &bySize, &out, &status), TRUE);
  EXPECT_EQ(out.number, 9);
  EXPECT_EQ(std::u16string(out.name), u"A4");
  // A found paper carries a name that has to be released before out is filled by the next search.
  cdddSamePaperFree(&out);
  CdddPaper byNumber{1, 0, 0, nullptr};
  ASSERT_EQ(cdddSamePaper(handle, 0x0008, kSamePaperByNumber, &byNumber, &out, &status), TRUE);
  EXPECT_EQ(out.width, 2159);
  cdddSamePaperFree(&out);
  CdddPaper byName{0, 0, 0, const_cast<LPWSTR>(u"Legal")};
  ASSERT_EQ(cdddSamePaper(handle, 0x0008, kSamePaperByName, &byName, &out, &status), TRUE);
  EXPECT_EQ(out.number, 5);
  cdddSamePaperFree(&out);
  // 11 units are 1.1 mm, just past the tolerance, and no other paper of the model fits either.
  CdddPaper tooBig{0, 2100 + 11, 2970, nullptr};
  EXPECT_EQ(cdddSamePaper(handle, 0x0008, kSamePaperBySize, &tooBig, &out, &status), FALSE);
  EXPECT_EQ(status, CdddNotFound);
  // A search by name without a name has to fail instead of reading through the null pointer.
  CdddPaper noName{0, 0, 0, nullptr};
  EXPECT_EQ(cdddSamePaper(handle, 0x0008, kSamePaperByName, &noName, &out, &status), FALSE);
}

TEST(CdddPaperSizeTest, SameSizeWithinOneMillimetreInEitherOrientation) {
  // Both sides of the 1 mm tolerance, in width and length, larger and smaller, and turned.
  struct Case {
    // Exactly 10 units off still matches: 2110 is accepted against 2100, 2111 is not. Each side is
    // judged on its own, so 2110 x 2960 passes with both sides at the limit.
    WORD width, length;
    BOOL same;
  } cases[] = {
      {2970, 2100, TRUE},  {2110, 2960, TRUE},  {2120, 2970, FALSE},
      {2110, 2970, TRUE},  {2111, 2970, FALSE}, {2090, 2970, TRUE},  {2089, 2970, FALSE},
      {2100, 2980, TRUE},  {2100, 2981, FALSE}, {2100, 2960, TRUE},  {2100, 2959, FALSE},
      {2980, 2090, TRUE},  {2981, 2100, FALSE}, {2970, 2089, FALSE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cdddIsSamePaperSize(2100, 2970, c.width, c.length), c.same) << c.width << " x " << c.length;
  }
}

}  // namespace
