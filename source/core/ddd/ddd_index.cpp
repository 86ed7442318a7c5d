// Category table and DataOffsetTable lookups.
#include "core/ddd/ddd_index.h"

#include "core/ddd/ddd_id_index.h"

namespace {

// Finds records in two steps: the category table gives the offset of a category's DataOffsetTable,
// and a 7-byte entry there gives a record's file number, id and offset. Results are handed over as
// the read position of an open file, so the caller must read on before anything else moves it.
// Lookups by id or index ask the id index first and use the table itself when there is none. An
// entry may name a record in the other file of the pair, which is why the file number is returned
// too.
constexpr DWORD kDddIndexEntrySize = 7;

// Reads 1 + 2 + 4 bytes in stored order, which leaves the position at the next entry. After a
// failure the later outputs are unset.
WORD readEntry(DddOpenFile* file, BYTE* fileNumber, WORD* id, DWORD* offset) {
  WORD r = DFILE_ReadU8(file, fileNumber);
  if (r == DDD_OK) r = DFILE_ReadU16(file, id);
  if (r == DDD_OK) r = DFILE_ReadU32(file, offset);
  return r;
}

}  // namespace

// The result is null when the linked file is named but was not given, so callers check it.
DddOpenFile* dddFileByNumber(DddOpenFile* main, DddOpenFile* linked, WORD fileNumber) {
  return fileNumber == DDD_FILE_MAIN ? main : linked;
}

WORD DFILE_GotoCategoryOffset(DddOpenFile* file) {
  if (file == nullptr || !file->open) return DDD_ERR_FORMAT;
  WORD r = DFILE_Seek(file, 0, DDD_PRINTER_INFO_OFFSET);
  DWORD distance;
  if (r == DDD_OK) r = DFILE_ReadU32(file, &distance);
  if (r != DDD_OK) return r;
  // The u32 just read ends at 228, so the size is at least that and the subtraction cannot wrap.
  // Comparing this way also avoids overflow in base plus distance.
  if (distance > file->size - DDD_CATEGORY_BASE) return DDD_ERR_FORMAT;
  return DFILE_Seek(file, 0, DDD_CATEGORY_BASE + distance);
}

WORD DFILE_GotoDataOffsetTable(DddOpenFile* file, WORD category, DWORD extra) {
  int position = dddCategoryPosition(category);
  if (position < 0) return DDD_ERR_NOT_FOUND;
  WORD r = DFILE_GotoCategoryOffset(file);
  WORD count;
  if (r == DDD_OK) r = DFILE_Skip(file, 4);
  if (r == DDD_OK) r = DFILE_ReadU16(file, &count);
  // Passes the earlier entries and this entry's file number and id. Category 7 has position 5, so
  // 5 * 7 + 3 = 38 bytes are skipped to reach its offset.
  if (r == DDD_OK) r = DFILE_Skip(file, static_cast<DWORD>(position) * kDddIndexEntrySize + 3);
  DWORD offset;
  if (r == DDD_OK) r = DFILE_ReadU32(file, &offset);
  if (r != DDD_OK) return r;
  // The first test keeps size minus offset from wrapping in the second.
  if (offset > file->size || extra > file->size - offset) return DDD_ERR_FORMAT;
  return DFILE_Seek(file, 0, offset + extra);
}

// On success the position is at the start of the entry, ready for readEntry, whichever path found
// it. With duplicate ids the first entry wins.
WORD DFILE_GotoDataOffsetByID(DddOpenFile* file, WORD category, WORD id) {
  DWORD entry;
  switch (dddFindIndexedId(file, dddCategoryPosition(category), id, &entry)) {
    case DddIndexedId::kFound: return DFILE_Seek(file, 0, entry);
    case DddIndexedId::kAbsent: return DDD_ERR_NOT_FOUND;
    case DddIndexedId::kNoIndex: break;
  }
  WORD count;
  WORD r = DFILE_GotoDataOffsetTable(file, category, 4);
  if (r == DDD_OK) r = DFILE_ReadU16(file, &count);
  if (r != DDD_OK) return r;
  for (WORD i = 0; i < count; ++i) {
    WORD entryId;
    r = DFILE_Skip(file, 1);
    if (r == DDD_OK) r = DFILE_ReadU16(file, &entryId);
    if (r != DDD_OK) return r;
    // Steps back over the file number and id just read, 1 + 2 bytes.
    if (entryId == id) return DFILE_SeekBack(file, 3);
    r = DFILE_Skip(file, 4);
    if (r != DDD_OK) return r;
  }
  return DDD_ERR_NOT_FOUND;
}

// The index counts from 1: index 3 lies 14 bytes after the first entry, and 0 is not found.
WORD DFILE_GotoDataOffsetByIndex(DddOpenFile* file, WORD category, WORD index) {
  DWORD entries;
  WORD count;
  if (dddIndexedTable(file, dddCategoryPosition(category), &entries, &count)) {
    if (index == 0 || index > count) return DDD_ERR_NOT_FOUND;
    return DFILE_Seek(file, 0, entries + static_cast<DWORD>(index - 1) * kDddIndexEntrySize);
  }
  WORD r = DFILE_GotoDataOffsetTable(file, category, 4);
  if (r == DDD_OK) r = DFILE_ReadU16(file, &count);
  if (r != DDD_OK) return r;
  if (index == 0 || index > count) return DDD_ERR_NOT_FOUND;
  return DFILE_Skip(file, static_cast<DWORD>(index - 1) * kDddIndexEntrySize);
}

WORD DFILE_GotoData(int mode, DddOpenFile* main, DddOpenFile* linked, WORD tableFile, WORD category, WORD key,
                    WORD* fileNumber) {
  if (main == nullptr || fileNumber == nullptr) return DDD_ERR_FORMAT;
  DddOpenFile* tables = tableFile == DDD_FILE_MAIN ? main : linked;
  if (tables == nullptr || !tables->open) return DDD_ERR_FORMAT;
  WORD r = mode == DDD_LOOKUP_BY_INDEX ? DFILE_GotoDataOffsetByIndex(tables, category, key)
                                       : DFILE_GotoDataOffsetByID(tables, category, key);
  if (r != DDD_OK) return r;
  BYTE number;
  WORD id;
  DWORD offset;
  r = readEntry(tables, &number, &id, &offset);
  if (r != DDD_OK) return r;
  // Any number other than 2 is reported as 1, so callers see just the two file constants.
  WORD holder = number == DDD_FILE_MAIN ? DDD_FILE_MAIN : DDD_FILE_LINKED;
  DddOpenFile* target = dddFileByNumber(main, linked, holder);
  if (target == nullptr || !target->open) return DDD_ERR_FORMAT;
  // The target can be the same file as the tables, in which case this seek gives up the entry's
  // position.
  r = DFILE_Seek(target, 0, offset);
  if (r != DDD_OK) return r;
  *fileNumber = holder;
  return DDD_OK;
}

WORD DFILE_GotoDataByID(DddOpenFile* main, DddOpenFile* linked, WORD tableFile, WORD category, WORD id,
                        WORD subIndex, WORD* fileNumber) {
  if (subIndex > 0 && category != DDD_CAT_DEVICE_OPTION && category != DDD_CAT_DOCUMENT_ITEM) return DDD_ERR_FORMAT;
  WORD holder;
  WORD r = DFILE_GotoData(DDD_LOOKUP_BY_ID, main, linked, tableFile, category, id, &holder);
  if (r != DDD_OK || subIndex == 0) {
    // The caller's file number is written on success only.
    if (r == DDD_OK) *fileNumber = holder;
    return r;
  }
  // The option record: length, id, name, selection method, default index, size reference, list
  // length, then the select-item count and ids.
  DddOpenFile* file = dddFileByNumber(main, linked, holder);
  WORD nameLength, count, itemId;
  // Skips the u32 length and the u16 id.
  r = DFILE_Skip(file, 6);
  if (r == DDD_OK) r = DFILE_ReadU16(file, &nameLength);
  // Skips the name and the 9 bytes of fixed fields after it; a name length of 10 skips 19 bytes.
  if (r == DDD_OK) r = DFILE_Skip(file, nameLength + 9u);
  if (r == DDD_OK) r = DFILE_ReadU16(file, &count);
  if (r != DDD_OK) return r;
  if (subIndex > count) return DDD_ERR_NOT_FOUND;
  r = DFILE_Skip(file, static_cast<DWORD>(subIndex - 1) * 2);
  if (r == DDD_OK) r = DFILE_ReadU16(file, &itemId);
  if (r != DDD_OK) return r;
  WORD itemCategory = category == DDD_CAT_DEVICE_OPTION ? DDD_CAT_DEVICE_OPTION_ITEM : DDD_CAT_DOCUMENT_OPTION_ITEM;
  // The item id is looked up in the tables of the file that holds the option record, which may
  // differ from tableFile.
  return DFILE_GotoData(DDD_LOOKUP_BY_ID, main, linked, holder, itemCategory, itemId, fileNumber);
}

// Returns 0 for an unreadable table as well as an empty one. Without an index the call moves the
// file's read position.
WORD ddd_GetNumOfData(DddOpenFile* main, WORD category) {
  DWORD entries;
  WORD count;
  if (dddIndexedTable(main, dddCategoryPosition(category), &entries, &count)) return count;
  if (DFILE_GotoDataOffsetTable(main, category, 4) != DDD_OK || DFILE_ReadU16(main, &count) != DDD_OK) return 0;
  return count;
}
