// Record categories: lookups by id and position, version-dependent fields, size references,
// grouped values, full and light reads, and freeing.
#include <gtest/gtest.h>

#include <cstring>

#include "core/ddd/ddd_index.h"
#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_read.h"
#include "core/ddd/ddd_services.h"
#include "ddd_test_model.h"
#include "platform/win/win32.h"

namespace {

using ddd_test::OpenModel;

// Looks a record up by id with sub-index 0 and casts its header to T. Nothing checks the cast, so
// T must be the structure that belongs to the category. On a miss the answer is null, with the
// code in result when one is passed. The caller frees whatever comes back with ddd_Free.
template <class T>
T* read(OpenModel& m, WORD category, WORD id, BOOL full = TRUE, WORD* result = nullptr) {
  DddRecordHeader* r = nullptr;
  WORD got = ddd_GetDataByIDX(full, m.main(), m.linked(), category, id, 0, &r);
  if (result != nullptr) *result = got;
  return reinterpret_cast<T*>(r);
}

TEST(DddIndex, LookupsByIdAndPositionAndTheirMisses) {
  OpenModel m(ddd_test::compile(ddd_test::minimalSource()));
  ASSERT_EQ(m.result(), DDD_OK);
  // The minimal source lists papers 9 and 262 in that order, so position 2 below must answer id
  // 262.
  EXPECT_EQ(ddd_GetNumOfData(m.main(), DDD_CAT_PAPER), 2);
  DddRecordHeader* r = nullptr;
  ASSERT_EQ(ddd_GetDataByIndexX(TRUE, m.main(), m.linked(), DDD_CAT_PAPER, 2, &r), DDD_OK);
  EXPECT_EQ(r->id, 262);
  EXPECT_EQ(r->fileNumber, DDD_FILE_MAIN);
  ddd_Free(&r);
  // Positions count from 1: with two papers, 0 and 3 are the nearest misses on either side. Id 5
  // then misses by id in a table that does exist.
  EXPECT_EQ(ddd_GetDataByIndexX(TRUE, m.main(), m.linked(), DDD_CAT_PAPER, 0, &r), DDD_ERR_NOT_FOUND);
  EXPECT_EQ(ddd_GetDataByIndexX(TRUE, m.main(), m.linked(), DDD_CAT_PAPER, 3, &r), DDD_ERR_NOT_FOUND);
  EXPECT_EQ(ddd_GetDataByIDX(TRUE, m.main(), m.linked(), DDD_CAT_PAPER, 5, 0, &r), DDD_ERR_NOT_FOUND);
  for (WORD noTable : {1, 2, 24}) {
    EXPECT_EQ(ddd_GetDataByIndexX(TRUE, m.main(), m.linked(), noTable, 1, &r), DDD_ERR_NOT_FOUND) << noTable;
  }
  // ddd_Free cleared the pointer after the hit, and none of the failed lookups since then may have
  // written to it.
  EXPECT_EQ(r, nullptr);
  // A sub-index goes on to the option's select item; past the list it is not found.
  ASSERT_EQ(ddd_GetDataByIDX(TRUE, m.main(), m.linked(), DDD_CAT_DOCUMENT_ITEM, 0x0008, 2, &r), DDD_OK);
  // Item 0x0008 selects option items 1 and 2, so sub-index 2 answers the record of option item 2
  // and not the document item itself.
  EXPECT_EQ(r->kind, DDD_CAT_DOCUMENT_OPTION_ITEM);
  EXPECT_EQ(r->id, 2);
  ddd_Free(&r);
  EXPECT_EQ(ddd_GetDataByIDX(TRUE, m.main(), m.linked(), DDD_CAT_DOCUMENT_ITEM, 0x0008, 3, &r), DDD_ERR_NOT_FOUND);
  // A paper has no select list to go on to, so a sub-index is a format error here, unlike an index
  // past the end of an existing list.
  EXPECT_EQ(ddd_GetDataByIDX(TRUE, m.main(), m.linked(), DDD_CAT_PAPER, 9, 1, &r), DDD_ERR_FORMAT);
}

TEST(DddIndex, EntryFileNumbersChooseTheFile) {
  YAML::Node source = ddd_test::minimalSource();
  // Paper 262 moves to the linked file, while its index entry stays in the main file's table.
  source["papers"][1]["file"] = "linked";
  dddc::CompiledModel model = ddd_test::compile(source);
  // Entry file numbers other than 2 name the linked file: try 0 as well as the 1 the compiler wrote.
  uint32_t entry = model.main.dataTables[8] + 6 + 7;
  for (uint8_t number : {uint8_t{1}, uint8_t{0}}) {
    // The table has a 6-byte head and 7-byte entries that begin with the file number, so offset 6
    // + 7 is that byte of the second entry, paper 262. It has to be changed before the model is
    // opened.
    model.main.bytes[entry] = number;
    OpenModel m(model);
    WORD result;
    auto* paper = read<DddPaperData>(m, DDD_CAT_PAPER, 262, TRUE, &result);
    ASSERT_EQ(result, DDD_OK);
    EXPECT_EQ(paper->h.fileNumber, DDD_FILE_LINKED);
    // The record points at the open file it came from, here the linked one inside m.
    EXPECT_EQ(paper->h.file, m.linked());
    EXPECT_EQ(std::u16string(paper->name.text), u"Custom");
    ddd_Free(&paper);
  }
}

TEST(DddPrinterInfo, ItemsByTableAndTheirLimits) {
  OpenModel m(ddd_test::compile(ddd_test::minimalSource()));
  EXPECT_EQ(ddd_GotoPrinterInfoDef(m.main(), 40), nullptr);
  // Empty strings count as elements: more_libraries lists eight names, three of them empty.
  EXPECT_EQ(ddd_GetPrinterInfo_numOfItem(m.main(), 36), 8);
  LPWSTR text = nullptr;
  // Elements count from 0, unlike record positions, so 7 is the last of the eight and 8 is already
  // out of range.
  EXPECT_EQ(ddd_GetPrinterInfo_orderedString(m.main(), 36, 8, &text), DDD_ERR_FORMAT);
  ASSERT_EQ(ddd_GetPrinterInfo_orderedString(m.main(), 36, 7, &text), DDD_OK);
  EXPECT_EQ(std::u16string(text), u"seven.dll");
  // The string is a block of its own that the caller must free.
  dddFreeBlock(text);
  DWORD value;
  EXPECT_EQ(ddd_GetPrinterInfo_orderedItem(m.main(), 26, 4, 1, &value), DDD_ERR_FORMAT);  // one element only
  EXPECT_EQ(ddd_GetPrinterInfo_orderedItem(m.main(), 26, 2, 0, &value), DDD_ERR_FORMAT);  // wrong width
  EXPECT_EQ(ddd_GetPrinterInfo_orderedItem(m.main(), 26, 4, 0, &value), DDD_OK);
}

// One paper read from a file of the given format version, and whether its duplex limits are
// expected to be present.
struct PaperCase {
  uint32_t formatVersion;
  WORD paper;
  bool duplexLimits;
};

TEST(DddRecords, PaperDuplexLimitsFollowVersionAndReference) {
  const PaperCase cases[] = {
      {0x100, 9, false},   // no duplex fields below 0x200
      {0x200, 262, false},  // duplex reference 0
      {0x200, 9, true},
  };
  for (const PaperCase& c : cases) {
    OpenModel m(ddd_test::compile(ddd_test::minimalSource(), c.formatVersion));
    auto* paper = read<DddPaperData>(m, DDD_CAT_PAPER, c.paper);
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->hasDuplexSize != 0, c.duplexLimits) << c.formatVersion;
    // Paper 9 takes its size from size record 1 (lower x 2100) and paper 262 from size record 4
    // (lower x 1000). Both use size record 3 for margins, whose upper pair gives the 60 below.
    EXPECT_EQ(paper->paperLower.x, c.paper == 9 ? 2100 : 1000);
    EXPECT_EQ(paper->marginSecond.y, 60);
    if (c.duplexLimits) {
      // Paper 9 names size record 4 as its duplex size, and the upper y of that record is 4300.
      EXPECT_EQ(paper->duplexUpper.y, 4300);
    }
    ddd_Free(&paper);
  }
}

TEST(DddRecords, VersionGatedRecordsAndFields) {
  OpenModel old(ddd_test::compile(ddd_test::minimalSource(), 0x100));
  DddRecordHeader* r = nullptr;
  // Paper types exist from 0x200 on: the reader refuses one in an older file.
  EXPECT_EQ(DFILE_GetData(TRUE, old.main(), old.main(), old.linked(), DDD_CAT_PAPER_TYPE, &r), DDD_ERR_FORMAT);
  auto* tray = read<DddTrayData>(old, DDD_CAT_INPUT_TRAY, 7);
  ASSERT_NE(tray, nullptr);
  // The tray still reads from a 0x100 file, but its second text stays null.
  EXPECT_EQ(tray->secondText.text, nullptr);
  EXPECT_EQ(tray->upper.y, 4300);  // resolved from its size reference
  ddd_Free(&tray);
}

TEST(DddRecords, ASizeReferenceThatDoesNotResolveFailsTheRead) {
  dddc::CompiledModel model = ddd_test::compile(ddd_test::minimalSource());
  // Skips the 6-byte head and three 7-byte entries, then the file number, to reach the low byte of
  // the fourth entry's id. Id 4 becomes 0x77, while the size record itself is untouched.
  model.main.bytes[model.main.dataTables[4] + 6 + 7 * 3 + 1] = 0x77;  // size 4 is no longer indexed
  OpenModel m(model);
  WORD result;
  // Tray 7 and paper 262 are still indexed themselves. The not-found answer comes from their
  // reference to size 4 and is passed on, and no half-read record is handed out.
  EXPECT_EQ(read<DddTrayData>(m, DDD_CAT_INPUT_TRAY, 7, TRUE, &result), nullptr);
  EXPECT_EQ(result, DDD_ERR_NOT_FOUND);
  EXPECT_EQ(read<DddPaperData>(m, DDD_CAT_PAPER, 262, TRUE, &result), nullptr);
  EXPECT_EQ(result, DDD_ERR_NOT_FOUND);
}

TEST(DddRecords, LightReadsSkipTheBulkyParts) {
  YAML::Node source = ddd_test::minimalSource();
  source["fonts"] = YAML::Load(R"([{id: 1, name: F, substitutes: [], kfm: {face: F}, values: [{type: u16, value: 3}]}])");
  source["images"] = YAML::Load(R"([{id: 1, image_kind: 3, bitmap: {width: 2, height: 2, fill: [0, 0, 0], border: [0, 0, 0]}}])");
  OpenModel m(ddd_test::compile(source));
  // Each record is read short and then in full, so every expectation either depends on full or
  // must hold for both.
  for (BOOL full : {FALSE, TRUE}) {
    auto* item = read<DddOptionItemData>(m, DDD_CAT_DOCUMENT_OPTION_ITEM, 1, full);
    ASSERT_NE(item, nullptr);
    // The source gives option item 1 size 1 and one conflict. A short read leaves both at 0 but
    // still fills in the icon id and the value.
    EXPECT_EQ(item->sizeRef, full ? 1 : 0);
    EXPECT_EQ(item->constraints7.count, full ? 1 : 0);
    EXPECT_EQ(item->iconId, 1);
    SHORT value;  // values kept in place may lie at any address
    std::memcpy(&value, item->value.value, 2);
    EXPECT_EQ(value, 9);
    ddd_Free(&item);
    auto* font = read<DddFontData>(m, DDD_CAT_FONT, 1, full);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->substitutes.count, 0);
    // An empty list has a null item pointer as well as a count of 0, in both kinds of read.
    EXPECT_EQ(font->substitutes.items, nullptr);
    EXPECT_EQ(font->kfm.data != nullptr, full != 0);
    EXPECT_EQ(font->values.count, 1);
    ddd_Free(&font);
  }
  // The picture is read only in full; an image kind other than 1 or 2 then fails.
  WORD result;
  auto* image = read<DddImageData>(m, DDD_CAT_IMAGE, 1, FALSE, &result);
  EXPECT_EQ(result, DDD_OK);
  ddd_Free(&image);
  EXPECT_EQ(read<DddImageData>(m, DDD_CAT_IMAGE, 1, TRUE, &result), nullptr);
  EXPECT_EQ(result, DDD_ERR_FORMAT);
}

TEST(DddRecords, GroupedValuesExpand) {
  YAML::Node source = ddd_test::minimalSource();
  source["grouped_values"] = YAML::Load(R"([
    {id: 1, element_type: 1, element_size: 1, elements: [0, 5, 0]},
    {id: 2, element_type: 2, element_size: 2, elements: [-1, 7]},
    {id: 3, element_type: 10, element_size: 2, elements: [1]}])");
  OpenModel m(ddd_test::compile(source));
  // Builds a value that refers to a group by a two-byte id, low byte first. The bytes are static
  // so that they outlive the call, but all calls share them: expand one value before making the
  // next.
  auto groupValue = [](BYTE index) {
    static BYTE ref[2];
    ref[0] = index;
    ref[1] = 0;
    return DddValue{DDD_TYPE_GROUP, 2, ref, 1, 0};
  };
  DddValue flags = groupValue(1);
  ASSERT_EQ(DFILE_ExpandGroupedDevmodeValues(m.main(), m.linked(), &flags), DDD_OK);
  EXPECT_EQ(flags.type, DDD_TYPE_FLAG);
  EXPECT_EQ(flags.count, 3);
  // One-byte elements widen to four-byte flags, and any nonzero element becomes 1: 0, 5, 0 expands
  // to 0, 1, 0.
  EXPECT_EQ(flags.size, 4);
  const auto* f = static_cast<DWORD*>(flags.value);
  EXPECT_EQ(f[0], 0u);
  EXPECT_EQ(f[1], 1u);
  EXPECT_EQ(f[2], 0u);
  DFREE_FreeDevmodeValue(&flags);
  DddValue shorts = groupValue(2);
  ASSERT_EQ(DFILE_ExpandGroupedDevmodeValues(m.main(), m.linked(), &shorts), DDD_OK);
  // These elements already have the right width and are not converted, so the value owns no memory
  // and needs no free, unlike the flags above.
  EXPECT_EQ(shorts.owned, 0);
  EXPECT_EQ(shorts.count, 2);
  SHORT second;
  // The second two-byte element starts at byte 2. It is copied out because its address may not be
  // aligned for a SHORT.
  std::memcpy(&second, static_cast<BYTE*>(shorts.value) + 2, 2);
  EXPECT_EQ(second, 7);
  // A u32 group whose elements are narrower than four bytes cannot be converted.
  DddValue narrow = groupValue(3);
  EXPECT_EQ(DFILE_ExpandGroupedDevmodeValues(m.main(), m.linked(), &narrow), DDD_ERR_FORMAT);
  DddValue missing = groupValue(9);
  // No group has id 9, and the failed lookup's own code comes back instead of a format error.
  EXPECT_EQ(DFILE_ExpandGroupedDevmodeValues(m.main(), m.linked(), &missing), DDD_ERR_NOT_FOUND);
}

TEST(DddRecords, FreeByKind) {
  YAML::Node source = ddd_test::minimalSource();
  source["fonts"] = YAML::Load(R"([{id: 1, name: F, substitutes: [A, B], kfm: {face: F}}])");
  OpenModel m(ddd_test::compile(source));
  auto* font = read<DddFontData>(m, DDD_CAT_FONT, 1);
  ASSERT_NE(font, nullptr);
  // Named as an image: answered 1 and the pointer cleared; the record is freed all the same (ASan).
  EXPECT_EQ(ddd_Free(&font, DDD_CAT_IMAGE), DDD_ERR_FORMAT);
  EXPECT_EQ(font, nullptr);
  auto* paper = read<DddPaperData>(m, DDD_CAT_PAPER, 9);
  EXPECT_EQ(ddd_Free(&paper, DDD_KIND_ANY), DDD_OK);
  // The first free cleared the pointer, so this call gets null. It answers an error but does not
  // free the paper twice.
  EXPECT_EQ(ddd_Free(&paper, DDD_KIND_ANY), DDD_ERR_FORMAT);  // nothing to free
}

}  // namespace
