/*
 * Tests the item core, which reads and writes single settings by identifier in two raw records,
 * the devmode and the printer data. Most tests write through dma_SetValue and check both what
 * dma_GetValue returns and which bytes changed at fixed offsets. One test walks the whole item
 * table with generated values; the others pin down statuses, string limits, packed or shared
 * fields, and items whose write also updates a second item. The last test looks at the group table
 * that leads from an identifier to its items.
 */
#include "win_ddm/dma_item_core.h"

#include "core/devmode/kvtdevmode.h"
#include "platform/win/memory.h"
#include "win_ddm/dma_item_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so both records start zero-filled and no write
// carries over into another test. The devmode has the long size, which gives it room for the
// NonDevDat area from offset 1540.
class DmaItemCoreTest : public ::testing::Test {
 protected:
  std::vector<BYTE> devmode = std::vector<BYTE>(kDevmodeLongSize);
  std::vector<BYTE> printerData = std::vector<BYTE>(kPrinterDataSize);

  BYTE* dm() { return devmode.data(); }
  BYTE* pd() { return printerData.data(); }

  // Type and size are passed on unchecked, so a test can pair an item with a wrong type or size
  // and look at the status that comes back.
  WORD Set(DWORD id, DWORD type, DWORD size, const void* value) {
    return dma_SetValue(id, dm(), pd(), type, size, value);
  }
  WORD SetU16(DWORD id, WORD value) { return Set(id, DdmTypeU16, 2, &value); }
  WORD SetU32(DWORD id, DWORD value) { return Set(id, DdmTypeU32, 4, &value); }
  WORD SetFlag(DWORD id, DWORD value) { return Set(id, DdmTypeFlag, 4, &value); }
  // Strings are handed over as the address of a pointer to the text, not as the text itself. The
  // size is a separate argument so that it can disagree with the real length.
  WORD SetText(DWORD id, const std::u16string& text, DWORD size) {
    const char16_t* p = text.c_str();
    return Set(id, DdmTypeWStr, size, &p);
  }

  // The value read, as a 32-bit number; the status goes to *status.
  DWORD Get(DWORD id, WORD* status = nullptr, DWORD* type = nullptr, DWORD* size = nullptr) {
    DWORD t = 0, s = 0, area = 0;
    // The fill pattern shows how much of the buffer a read wrote. An item of two bytes leaves the
    // upper half at 0xDEAD, which is why callers mask such results with 0xFFFF.
    DWORD buffer = 0xDEADBEEF;
    const WORD st = dma_GetValue(id, dm(), pd(), &t, &s, &buffer, &area);
    if (status != nullptr) *status = st;
    if (type != nullptr) *type = t;
    if (size != nullptr) *size = s;
    return buffer;
  }

  // Offsets count bytes from the start of the devmode; copying with memcpy avoids any alignment
  // demand on them.
  template <typename T>
  T At(DWORD offset) {
    T v;
    std::memcpy(&v, dm() + offset, sizeof v);
    return v;
  }
  template <typename T>
  void Put(DWORD offset, T v) {
    std::memcpy(dm() + offset, &v, sizeof v);
  }
};

// A negative bit marks an item that is not a single bit, including a flag that fills a whole word.
bool IsBitFlag(const DdmItemInfo& item) { return item.bit >= 0; }

// A value in the caller's type that the item carries back unchanged.
DWORD SampleNumber(const DdmItemInfo& item, DWORD callerType) {
  // This item packs two numbers: 0x012C, or 300, in the upper half and 0x0258, or 600, in the
  // lower half.
  if (item.id == kDdmPrintQualityYResolution) return 0x012C0258;
  // These twelve items come in threes, one for each byte lane of a colour. For 0x0189 the
  // remainder is 1, so the sample is 0xA5 shifted by 8, or 0xA500; bits outside the lane would not
  // come back.
  if (item.id >= 0x0188 && item.id <= 0x0193) return DWORD{0xA5} << (8 * ((item.id - 0x0188) % 3));
  if (item.id == 0x010B) return 7;                      // a margin side with an edge
  if (item.id == 0x0140 || item.id == 0x0155) return 3;  // positions with a row
  if (item.type == DdmTypeFlag) return 1;
  switch (callerType) {
    case DdmTypeI16:
      // The sign bit is set, so a read that extended the sign into the upper bytes would disturb
      // the fill pattern there and fail.
      return 0x8001;
    case DdmTypeU16:
      // A byte item seen through a 16-bit type keeps only its low byte, so its sample must have a
      // zero high byte to come back unchanged.
      return item.type == DdmTypeByte ? 0x00C3 : 0xA5C3;
    case DdmTypeByte:
      return 0xC3;
    default:
      return 0x80A5C3E1;
  }
}

TEST_F(DmaItemCoreTest, EveryItemRoundTripsWithItsTypeAndSize) {
  for (const DdmItemInfo& item : kDdmItems) {
    SCOPED_TRACE(::testing::Message() << "item 0x" << std::hex << item.id);
    // An item with a shown type is reported to callers in that type, so the round trip uses it in
    // preference to the stored one.
    const DWORD callerType = item.shown != DdmTypeSame ? item.shown : item.type;
    DWORD type = 0, size = 0, area = 0xFF;
    DWORD buffer[2] = {0xDEADBEEF, 0xDEADBEEF};

    if (item.type == DdmTypeWStr) {
      std::u16string text;
      // Fills the field to its limit: an item of 64 bytes gets 31 characters, which leaves two
      // bytes for the NUL.
      for (DWORD i = 0; i < (item.largestBytes - 2) / 2; ++i) text += static_cast<char16_t>(u'a' + i % 26);
      ASSERT_EQ(SetText(item.id, text, item.largestBytes), DdmOk);
      ASSERT_EQ(dma_GetValue(item.id, dm(), pd(), &type, &size, buffer, &area), DdmOk);
      EXPECT_EQ(type, DWORD{DdmTypeWStr});
      EXPECT_EQ(size, text.size() * 2 + 2);
      EXPECT_EQ(buffer[0], item.offset);
      // For a string the read returns an offset within the item's area, not the text. NonDevDat
      // offsets count from byte 1540 of the devmode, so that base has to be added.
      const BYTE* base = item.area == DdmAreaPrinterData ? pd() : dm() + (item.area == DdmAreaNonDevDat ? 1540 : 0);
      EXPECT_EQ(std::memcmp(base + buffer[0], text.c_str(), size), 0);
    } else if (item.type == DdmTypeLogFont) {
      LOGFONTW font{};
      font.lfHeight = -21;
      // Escapement and orientation are kept equal, since items that treat the two as one angle
      // cannot be read while they differ.
      font.lfEscapement = font.lfOrientation = 450;
      font.lfWeight = 700;
      font.lfItalic = 1;
      std::memcpy(font.lfFaceName, u"Arial", 12);
      const LOGFONTW* p = &font;
      ASSERT_EQ(Set(item.id, DdmTypeLogFont, sizeof font, &p), DdmOk);
      ASSERT_EQ(dma_GetValue(item.id, dm(), pd(), &type, &size, buffer, &area), DdmOk);
      EXPECT_EQ(type, DWORD{DdmTypeLogFont});
      EXPECT_EQ(size, 92u);
      EXPECT_EQ(buffer[0], item.offset);
      EXPECT_EQ(std::memcmp(dm() + item.offset, &font, sizeof font), 0);
    } else {
      DWORD callerSize = 0;
      // The size is looked up from the caller's type, so a byte item shown as 16 bits is written
      // with 2 bytes.
      ASSERT_TRUE(dma_GetDataSize(item.id, callerType, &callerSize));
      const DWORD value = SampleNumber(item, callerType);
      ASSERT_EQ(Set(item.id, callerType, callerSize, &value), DdmOk);
      ASSERT_EQ(dma_GetValue(item.id, dm(), pd(), &type, &size, buffer, &area), DdmOk);
      EXPECT_EQ(type, callerType);
      EXPECT_EQ(size, callerSize);
      // Flags come back as 4 bytes whatever their shown type; plain items fill only their size.
      const DWORD mask = IsBitFlag(item) || callerSize == 4 ? 0xFFFFFFFF : (DWORD{1} << (8 * callerSize)) - 1;
      EXPECT_EQ(buffer[0] & mask, value);
      if (!IsBitFlag(item) && callerSize < 4) {
        // Bytes beyond the item's size must still hold the fill pattern.
        EXPECT_EQ(buffer[0] & ~mask, 0xDEADBEEF & ~mask);
      }
    }
    EXPECT_EQ(area, DWORD{item.area});
  }
}

struct StatusCase {
  const char* what;
  DWORD id;
  DWORD type;
  DWORD size;
  DWORD value;
  WORD status;
};

// The cases run in order on one devmode, and the checks after the loop depend on that order: the
// last accepted write of 0x0110 is the 7.
TEST_F(DmaItemCoreTest, WritesCheckIdentifierTypeAndSize) {
  const StatusCase cases[] = {
      {"no group", 0x0000, DdmTypeU16, 2, 1, DdmNoGroup},
      {"above every group", 0x3000, DdmTypeU16, 2, 1, DdmNoGroup},
      {"only the low 16 bits count", 0x10000, DdmTypeU16, 2, 1, DdmNoGroup},
      {"hole in a group", 0x0151, DdmTypeU16, 2, 1, DdmNotFound},
      {"virtual item has no storage", kDdmVirtualLoginUser, DdmTypeU16, 2, 1, DdmNotFound},
      {"byte through its u16 view", 0x0110, DdmTypeU16, 2, 0x1234, DdmOk},
      {"u16 view with a byte's size", 0x0110, DdmTypeU16, 1, 1, DdmSizeMismatch},
      {"neither stored nor shown type", 0x0110, DdmTypeI16, 2, 1, DdmTypeMismatch},
      {"byte as itself", 0x0110, DdmTypeByte, 1, 7, DdmOk},
      {"refused type", 0x0002, DdmTypeNone, 2, 1, DdmTypeMismatch},
      {"u16 with 4 bytes", 0x0002, DdmTypeU16, 4, 1, DdmSizeMismatch},
      {"bit flag: size taken as 4", 0x0501, DdmTypeFlag, 1, 1, DdmOk},
      {"flag shown as byte", 0x0510, DdmTypeByte, 1, 1, DdmOk},
      {"flag shown as byte, stored type needs 4 bytes", 0x0510, DdmTypeFlag, 1, 1, DdmSizeMismatch},
      {"whole-word flag checks its size", 0x2009, DdmTypeFlag, 2, 1, DdmSizeMismatch},
      {"margin side without an edge", 0x010B, DdmTypeU16, 2, 9, DdmNotFound},
  };
  for (const StatusCase& c : cases) {
    EXPECT_EQ(Set(c.id, c.type, c.size, &c.value), c.status) << c.what;
  }
  // The earlier write of 0x1234 through the 16-bit view would have put 0x12 at offset 322 if both
  // bytes were stored.
  EXPECT_EQ(dm()[321], 7) << "the last write of 0x0110 stored its byte";
  EXPECT_EQ(dm()[322], 0) << "a byte item never spills into its neighbour";
}

TEST_F(DmaItemCoreTest, ReadsCheckIdentifierRecordAndBuffer) {
  DWORD type, size, buffer, area = 0xFF;
  EXPECT_EQ(dma_GetValue(0x3000, dm(), pd(), &type, &size, &buffer, &area), DdmNoGroup);
  EXPECT_EQ(dma_GetValue(0x0151, dm(), pd(), &type, &size, &buffer, &area), DdmNotFound);
  EXPECT_EQ(area, DWORD{DdmAreaDevmode}) << "the area is known once the group is";
  EXPECT_EQ(dma_GetValue(0x0703, nullptr, pd(), &type, &size, &buffer, &area), DdmNotFound);
  // A missing record matters only to items stored in it: 0x1401 needs the printer data, while
  // 0x0002 below is read without it.
  EXPECT_EQ(dma_GetValue(0x1401, dm(), nullptr, &type, &size, &buffer, &area), DdmNotFound);
  EXPECT_EQ(dma_GetValue(0x0002, dm(), nullptr, &type, &size, &buffer, &area), DdmOk);
  EXPECT_EQ(dma_GetValue(0x0002, dm(), pd(), nullptr, &size, &buffer, &area), DdmNotFound);
  EXPECT_EQ(dma_GetValue(0x0002, dm(), pd(), &type, nullptr, &buffer, &area), DdmNotFound);
  EXPECT_EQ(dma_GetValue(0x0002, dm(), pd(), &type, &size, nullptr, &area), DdmNotFound);
  EXPECT_EQ(dma_SetValue(0x0002, dm(), pd(), DdmTypeU16, 2, nullptr), DdmNotFound);
  EXPECT_EQ(dma_SetValue(0x1407, dm(), nullptr, DdmTypeU16, 2, &buffer), DdmNotFound);
}

TEST_F(DmaItemCoreTest, StringsAreBoundedByTheItemAndTheCallersSize) {
  // With the NUL, 31 characters take exactly the 64 bytes of the model name field, and 32
  // characters take 66.
  const std::u16string chars31(31, u'x'), chars32(32, u'y');
  EXPECT_EQ(SetText(kDdmModelName, chars32, 66), DdmTooLong) << "66 bytes with the NUL in a 64-byte item";
  EXPECT_EQ(SetText(kDdmModelName, chars31, 66), DdmTooLong) << "caller's size above the item's";
  EXPECT_EQ(SetText(kDdmModelName, chars31, 60), DdmTooLong) << "string longer than the caller's size";
  EXPECT_EQ(At<char16_t>(224), 0) << "refused writes store nothing";
  EXPECT_EQ(SetText(kDdmModelName, chars31, 64), DdmOk);
  DWORD type, size;
  WORD status;
  EXPECT_EQ(Get(kDdmModelName, &status, &type, &size), 224u);
  EXPECT_EQ(size, 64u);

  // The outer pointer is valid here and the text pointer inside it is null, which is a different
  // case from a null value argument.
  const char16_t* none = nullptr;
  EXPECT_EQ(Set(kDdmModelName, DdmTypeWStr, 64, &none), DdmNotFound);
  const LOGFONTW* noFont = nullptr;
  EXPECT_EQ(Set(0x0130, DdmTypeLogFont, 92, &noFont), DdmNotFound);
  LOGFONTW font{};
  const LOGFONTW* p = &font;
  EXPECT_EQ(Set(0x0130, DdmTypeLogFont, 93, &p), DdmTooLong);

  // A stored string without its NUL is measured within its field only.
  std::memset(dm() + 224, 'z', 64);
  EXPECT_EQ(Get(kDdmModelName, &status, &type, &size), 224u);
  EXPECT_EQ(status, DdmOk);
  EXPECT_EQ(size, 64u);
}

TEST_F(DmaItemCoreTest, PrintQualityAndYResolutionShareOneItem) {
  Put<SHORT>(90, 600);
  Put<SHORT>(92, 2);  // dmColor sits between the two halves
  Put<SHORT>(96, 600);
  // 600 is 0x0258, and it appears once in each half.
  EXPECT_EQ(Get(kDdmPrintQualityYResolution), 0x02580258u);
  EXPECT_EQ(SetU32(kDdmPrintQualityYResolution, 0x012C0258), DdmOk);
  EXPECT_EQ(At<SHORT>(90), 300);
  EXPECT_EQ(At<SHORT>(96), 600);
  EXPECT_EQ(At<SHORT>(92), 2) << "dmColor is not part of the item";
  Put<SHORT>(96, -1);
  // 300 shifted up by 16 is 0x012C0000, and adding -1 gives 0x012BFFFF, so a negative lower half
  // borrows from the upper one.
  EXPECT_EQ(Get(kDdmPrintQualityYResolution), 0x012C0000u - 1) << "signed halves are summed";
}

TEST_F(DmaItemCoreTest, ColourViewsReadAndWriteOneByteLane) {
  Put<DWORD>(356, 0x00123456);
  // Each view keeps its byte at its place in the word: the middle lane of 0x00123456 reads as
  // 0x3400, not 0x34.
  EXPECT_EQ(Get(0x0188), 0x56u);
  EXPECT_EQ(Get(0x0189), 0x3400u);
  EXPECT_EQ(Get(0x018A), 0x120000u);
  EXPECT_EQ(SetU32(0x0189, 0x0000AB00), DdmOk);
  EXPECT_EQ(At<DWORD>(356), 0x0012AB56u);
  EXPECT_EQ(SetU32(0x018A, 0xFFFFFFFF), DdmOk);
  EXPECT_EQ(At<DWORD>(356), 0x00FFAB56u) << "the other lanes and the top byte stay";
}

TEST_F(DmaItemCoreTest, FlagsTakeTheirFirstByteAndKeepTheOtherBits) {
  Put<DWORD>(288, 0);
  EXPECT_EQ(Get(0x0504), 1u) << "the inverted flag reads 1 while its bit is clear";
  // Writing 2 sets this item's bit, 0x8, so it reads 0 afterwards; writing 1 clears the bit again.
  EXPECT_EQ(SetU32(0x0504, 2), DdmOk);
  EXPECT_EQ(At<DWORD>(288), 0x8u);
  EXPECT_EQ(Get(0x0504), 0u);
  EXPECT_EQ(SetU32(0x0504, 1), DdmOk);
  EXPECT_EQ(At<DWORD>(288), 0u);

  Put<DWORD>(1516, 0xFFFFFFFF);
  // The first byte of 0x100 in little-endian order is 0, so the write clears bit 31 and leaves the
  // other 31 bits set.
  EXPECT_EQ(SetFlag(0x0560, 0x100), DdmOk) << "only the first byte counts";
  EXPECT_EQ(At<DWORD>(1516), 0x7FFFFFFFu);
  EXPECT_EQ(Get(0x0541), 1u);
  EXPECT_EQ(SetFlag(0x1021, 1), DdmOk);
  DWORD word;
  std::memcpy(&word, pd() + 4444, 4);
  EXPECT_EQ(word, 1u);

  DWORD mask = 0;
  EXPECT_TRUE(dma_GetBitFlagValue(0x0521, &mask));
  EXPECT_EQ(mask, 1u);
  EXPECT_TRUE(dma_GetBitFlagValue(0x1220, &mask));
  EXPECT_EQ(mask, 0x80000000u);
  EXPECT_FALSE(dma_GetBitFlagValue(0x2009, &mask)) << "a whole-word flag has no mask";
}

TEST_F(DmaItemCoreTest, FontEscapementAndOrientationMoveTogether) {
  // Offsets 596 and 600 hold the escapement and the orientation of the stamp font. They start out
  // different, so the combined angle cannot be read but the escapement alone still can.
  Put<LONG>(596, 900);
  Put<LONG>(600, 0);
  WORD status;
  Get(0x0137, &status);
  EXPECT_EQ(status, DdmNotFound) << "the stamp angle is unreadable while the two differ";
  EXPECT_EQ(Get(0x0135, &status), 900u);
  const LONG angle = 450;
  EXPECT_EQ(Set(0x0137, DdmTypeLogFontI32, 4, &angle), DdmOk);
  EXPECT_EQ(At<LONG>(600), 450);
  EXPECT_EQ(Get(0x0137, &status), 450u);
  EXPECT_EQ(status, DdmOk);
  EXPECT_EQ(Set(0x016C, DdmTypeLogFontI32, 4, &angle), DdmOk);
  EXPECT_EQ(At<LONG>(828), 450) << "header font orientation";
}

// One write and the edge it must leave in a second item, given the page orientation and layout in
// force at that moment.
struct FollowCase {
  DDMID item;
  WORD value;
  SHORT orientation;
  BYTE layout;
  DDMID edgeItem;
  WORD edge;
};

TEST_F(DmaItemCoreTest, MarginSideAndFinishingPositionsWriteTheirEdge) {
  const FollowCase cases[] = {
      {0x010B, 7, 1, 1, 0x0145, 4},       // margin side
      {0x0140, 3, 1, 1, 0x0146, 0x0101},  // staple, portrait one-up
      {0x0140, 3, 2, 1, 0x0146, 0x0303},  // staple, landscape
      {0x0155, 2, 1, 1, 0x0158, 0x0101},  // punch
      {0x0155, 6, 1, 1, 0x0158, 0},       // punch position without an edge clears it
  };
  for (const FollowCase& c : cases) {
    // Orientation and layout go in first because the write of a position reads them: staple
    // position 3 gives edge 0x0101 in orientation 1 but 0x0303 in orientation 2.
    Put<SHORT>(76, c.orientation);
    dm()[379] = c.layout;
    // Both finishing edges get a marker before each case, so an edge left from the case before
    // cannot pass, and a cleared edge is told from an untouched one.
    ASSERT_EQ(SetU16(0x0158, 0xEEEE), DdmOk);
    ASSERT_EQ(SetU16(0x0146, 0xEEEE), DdmOk);
    EXPECT_EQ(SetU16(c.item, c.value), DdmOk) << std::hex << c.item;
    EXPECT_EQ(Get(c.item) & 0xFFFF, c.value);
    EXPECT_EQ(Get(c.edgeItem) & 0xFFFF, c.edge) << std::hex << c.item << " value " << c.value;
  }
}

TEST_F(DmaItemCoreTest, RefusedFollowOnLeavesTheItemAsItWas) {
  // Side 5 maps to edge 1, which gives both items a known value that the refused write has to
  // leave alone.
  ASSERT_EQ(SetU16(0x010B, 5), DdmOk);
  ASSERT_EQ(Get(0x0145) & 0xFFFF, 1u);
  EXPECT_EQ(SetU16(0x010B, 9), DdmNotFound);
  EXPECT_EQ(Get(0x010B) & 0xFFFF, 5u) << "side 9 has no edge: nothing is stored";
  EXPECT_EQ(Get(0x0145) & 0xFFFF, 1u);
}

TEST_F(DmaItemCoreTest, NonDevDatOfAShortDevmodeIsRefused) {
  // GPTR zero-fills both blocks, so the short and the long form differ in length and not in
  // content, and the result has to follow from the length of the allocation.
  BYTE* shortForm = static_cast<BYTE*>(GlobalAlloc(GPTR, kDevmodeShortSize));
  ASSERT_NE(shortForm, nullptr);
  DWORD type, size, buffer, value = 1;
  EXPECT_EQ(dma_GetValue(0x0745, shortForm, pd(), &type, &size, &buffer, nullptr), DdmNotFound);
  EXPECT_EQ(dma_SetValue(0x0745, shortForm, pd(), DdmTypeByte, 1, &value), DdmNotFound);
  // Offset 1532 lies before the NonDevDat area, so this item is writable in the short form too.
  EXPECT_EQ(dma_SetValue(0x01D0, shortForm, pd(), DdmTypeByte, 1, &value), DdmOk);
  EXPECT_EQ(shortForm[1532], 1);
  GlobalFree(shortForm);

  BYTE* longForm = static_cast<BYTE*>(GlobalAlloc(GPTR, kDevmodeLongSize));
  ASSERT_NE(longForm, nullptr);
  EXPECT_EQ(dma_SetValue(0x0745, longForm, pd(), DdmTypeByte, 1, &value), DdmOk);
  // The item's offset of 3800 counts from the start of NonDevDat, which places it at byte 5340 of
  // the long devmode.
  EXPECT_EQ(longForm[1540 + 3800], 1);
  GlobalFree(longForm);
}

TEST(DmaItemTablesTest, GroupsAreScannedInTableOrder) {
  // The public fields come last although their identifiers are the lowest.
  ASSERT_EQ(dma_FindGroup(0x0019), &aId_FuncTbl[11]);
  EXPECT_EQ(dma_FindGroup(0x0101), &aId_FuncTbl[0]);
  EXPECT_EQ(dma_FindGroup(0x1601), &aId_FuncTbl[10]);
  EXPECT_EQ(dma_FindGroup(0x0600), nullptr);
  // Row 12 has no items, so code that walks the rows has to allow for a null item pointer.
  EXPECT_EQ(aId_FuncTbl[12].items, nullptr);
}

}  // namespace
