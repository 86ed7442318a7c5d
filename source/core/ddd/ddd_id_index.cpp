// Sorted record ids per category table, built with the same bounded reads as every lookup.
#include "core/ddd/ddd_id_index.h"

#include <algorithm>

#include "core/ddd/ddd_index.h"
#include "core/ddd/ddd_services.h"

namespace {

constexpr DWORD kDddIdIndexEntrySize = 7;
constexpr DWORD kIdInEntry = 1;  // the file number comes first

}  // namespace

struct DddIdIndex {
  struct IdEntry {
    WORD id;
    WORD entry;  // position in the table, so that equal ids keep their table order
  };
  struct IndexedTable {
    DWORD entries;  // file position of entry 0; 0 when the category has no index
    WORD count;
    DWORD first;  // the table's slice of the sorted ids
  };

  IndexedTable tables[DDD_CATEGORY_COUNT];
  IdEntry ids[1];  // the slices of every indexed table, one after another
};

namespace {

using IdEntry = DddIdIndex::IdEntry;
using IndexedTable = DddIdIndex::IndexedTable;

// Where the category's entries start and how many there are, when all of them lie inside the file.
bool DddIdIndexReadTable(DddOpenFile* file, WORD category, DWORD* entries, WORD* count) {
  if (DFILE_GotoDataOffsetTable(file, category, 4) != DDD_OK || DFILE_ReadU16(file, count) != DDD_OK) return false;
  *entries = file->pos;
  return *count * kDddIdIndexEntrySize <= file->size - file->pos;
}

WORD IdAt(const DddOpenFile* file, DWORD entries, WORD n) {
  const BYTE* at = file->image + entries + n * kDddIdIndexEntrySize + kIdInEntry;
  return static_cast<WORD>(at[0] | (at[1] << 8));
}

const IndexedTable* TableOf(const DddOpenFile* file, int position) {
  if (file == nullptr || file->idIndex == nullptr || position < 0 || position >= DDD_CATEGORY_COUNT) return nullptr;
  const IndexedTable& table = file->idIndex->tables[position];
  return table.entries != 0 ? &table : nullptr;
}

}  // namespace

void dddBuildIdIndex(DddOpenFile* file) {
  if (file == nullptr || !file->open || file->idIndex != nullptr) return;
  IndexedTable tables[DDD_CATEGORY_COUNT] = {};
  size_t total = 0;
  const DWORD position = file->pos;
  for (int p = 0; p < DDD_CATEGORY_COUNT; ++p) {
    if (!DddIdIndexReadTable(file, kDddCategoryOrder[p], &tables[p].entries, &tables[p].count)) {
      tables[p] = IndexedTable{};
      continue;
    }
    tables[p].first = static_cast<DWORD>(total);
    total += tables[p].count;
  }
  file->pos = position;
  auto* index = static_cast<DddIdIndex*>(dddAlloc(sizeof(DddIdIndex) + total * sizeof(IdEntry)));
  if (index == nullptr) return;
  for (int p = 0; p < DDD_CATEGORY_COUNT; ++p) {
    index->tables[p] = tables[p];
    IdEntry* slice = index->ids + tables[p].first;
    for (WORD n = 0; n < tables[p].count; ++n) slice[n] = IdEntry{IdAt(file, tables[p].entries, n), n};
    // A compiled table lists its records in id order: only a table that does not is sorted, equal
    // ids in table order (the entry number breaks the tie, so no stable sort's buffer is needed).
    const auto byId = [](const IdEntry& a, const IdEntry& b) { return a.id < b.id; };
    const auto byIdThenEntry = [](const IdEntry& a, const IdEntry& b) {
      return a.id != b.id ? a.id < b.id : a.entry < b.entry;
    };
    if (!std::is_sorted(slice, slice + tables[p].count, byId)) std::sort(slice, slice + tables[p].count, byIdThenEntry);
  }
  file->idIndex = index;
}

void dddReleaseIdIndex(DddOpenFile* file) {
  if (file == nullptr) return;
  dddFreeBlock(file->idIndex);
  file->idIndex = nullptr;
}

bool dddIndexedTable(const DddOpenFile* file, int categoryPosition, DWORD* entries, WORD* count) {
  const IndexedTable* table = TableOf(file, categoryPosition);
  if (table == nullptr) return false;
  *entries = table->entries;
  *count = table->count;
  return true;
}

DddIndexedId dddFindIndexedId(const DddOpenFile* file, int categoryPosition, WORD id, DWORD* entryPosition) {
  const IndexedTable* table = TableOf(file, categoryPosition);
  if (table == nullptr) return DddIndexedId::kNoIndex;
  const IdEntry* begin = file->idIndex->ids + table->first;
  const IdEntry* end = begin + table->count;
  const IdEntry* found = std::lower_bound(begin, end, id, [](const IdEntry& e, WORD wanted) { return e.id < wanted; });
  if (found == end || found->id != id) return DddIndexedId::kAbsent;
  *entryPosition = table->entries + found->entry * kDddIdIndexEntrySize;
  return DddIndexedId::kFound;
}
