// The schema-driven record reader and the lookups built on it.
#include "core/ddd/ddd_read.h"

#include <cstring>

#include "core/ddd/ddd_index.h"
#include "core/ddd/ddd_schema.h"
#include "core/ddd/ddd_services.h"

namespace {

// readPicture skips this many leading bytes of a stored picture, so the kept block starts right
// after the bitmap file header.
constexpr DWORD kBitmapFileHeader = 14;

// Turns a schema offset into a typed reference. Nothing checks the type, so the field kind in the
// table must agree with the member really placed at that offset.
template <class T>
T& DddReadAt(DddRecordHeader* record, size_t offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<BYTE*>(record) + offset);
}

// Fills consecutive WORDs, which is why a structure or point made only of WORD members can be
// passed by the address of its first one.
WORD readU16s(DddOpenFile* file, WORD* out, int n) {
  for (int i = 0; i < n; ++i) {
    WORD r = DFILE_ReadU16(file, &out[i]);
    if (r != DDD_OK) return r;
  }
  return DDD_OK;
}

// Keeps only the text pointer of the DddText. It is stored even when the read fails, so that
// freeElement can release whatever was allocated.
WORD readTextElement(DddOpenFile* file, LPWSTR* out) {
  DddText text{};
  WORD r = DFILE_ReadText(file, &text);
  *out = text.text;
  return r;
}

// Reads one element into zero-filled storage of dddElementBytes(kind) bytes. A new element kind
// needs matching cases here, in leastStoredBytes and in dddElementBytes, and one in freeElement if
// it owns memory.
WORD readElement(DddOpenFile* file, WORD kind, void* element) {
  switch (kind) {
    case DDD_KIND_ID: return DFILE_ReadU16(file, static_cast<WORD*>(element));
    case DDD_KIND_ITEM: return DFILE_ReadITEM(file, static_cast<DddItem*>(element));
    case DDD_KIND_IMSTRUCT: return readU16s(file, static_cast<WORD*>(element), 3);
    case DDD_KIND_TEXT: return readTextElement(file, static_cast<LPWSTR*>(element));
    case DDD_KIND_CONDITION: {
      auto* c = static_cast<DddCondition*>(element);
      WORD r = DFILE_ReadITEM(file, &c->item);
      return r == DDD_OK ? DFILE_ReadU8(file, &c->join) : r;
    }
    case DDD_KIND_INDEXED_TRAY: return readU16s(file, static_cast<WORD*>(element), 3);
    case DDD_KIND_TYPED_VALUE: return LOCAL_ReadDEVValue_toAnyType(file, static_cast<DddTypedValue*>(element));
    case DDD_KIND_FAVORITE_ENTRY: {
      auto* e = static_cast<DddFavoriteEntry*>(element);
      WORD r = DFILE_ReadU16(file, &e->ddmid);
      return r == DDD_OK ? LOCAL_ReadDEVValue_toAnyType(file, &e->value) : r;
    }
    default: return DDD_ERR_FORMAT;
  }
}

// The fewest bytes an element of the kind takes in the file.
DWORD leastStoredBytes(WORD kind) {
  switch (kind) {
    case DDD_KIND_ID: return 2;
    case DDD_KIND_ITEM: return 8;  // u16, u8, u16, and a DEVValue of type and size
    case DDD_KIND_IMSTRUCT: return 6;
    case DDD_KIND_TEXT: return 2;
    // An item of 8 bytes followed by the one-byte join.
    case DDD_KIND_CONDITION: return 9;
    case DDD_KIND_INDEXED_TRAY: return 6;
    case DDD_KIND_TYPED_VALUE: return 3;
    // The u16 ddmid plus the 3 bytes of the shortest typed value.
    case DDD_KIND_FAVORITE_ENTRY: return 5;
    default: return 1;
  }
}

// A stored count is checked against what is left of the file before anything is allocated for it.
bool countFits(const DddOpenFile* file, DWORD count, DWORD leastBytes) {
  // The product is formed in 64 bits so that it cannot wrap. With 10 bytes left, two items of at
  // least 8 bytes need 16 and are refused. The subtraction is unsigned and expects pos not to be
  // beyond size.
  return static_cast<uint64_t>(count) * leastBytes <= file->size - file->pos;
}

// Releases what an element owns, not the element itself, which lies inside the list's array. Kinds
// made of plain numbers fall to the default.
void freeElement(WORD kind, void* element) {
  switch (kind) {
    case DDD_KIND_ITEM: DFREE_FreeDevmodeValue(&static_cast<DddItem*>(element)->value); break;
    case DDD_KIND_CONDITION: DFREE_FreeDevmodeValue(&static_cast<DddCondition*>(element)->item.value); break;
    case DDD_KIND_TEXT: dddFreeBlock(*static_cast<LPWSTR*>(element)); break;
    case DDD_KIND_TYPED_VALUE: DFREE_FreeTypedValue(static_cast<DddTypedValue*>(element)); break;
    case DDD_KIND_FAVORITE_ENTRY: DFREE_FreeTypedValue(&static_cast<DddFavoriteEntry*>(element)->value); break;
    default: break;
  }
}

// The list is typed as bytes, so elements are found by a stride of dddElementBytes(kind). It also
// serves partly read lists, since count covers the element whose read failed. Clearing the list
// afterwards leaves nothing to free twice.
void freeList(WORD kind, DddList<BYTE>& list) {
  size_t bytes = dddElementBytes(kind);
  for (WORD i = 0; list.items != nullptr && i < list.count; ++i) freeElement(kind, list.items + i * bytes);
  dddFreeBlock(list.items);
  list = {};
}

// A list {u32 length, u16 count, elements}. The array is allocated for the stored count before the
// elements are read, so a count that the file cannot hold fails on the first missing element.

WORD DddReadskipList(DddOpenFile* file) {
  // The length counts the bytes after itself, that is the u16 count and the elements. Three ids
  // give 2 + 6 = 8, and skipping them ends where LOCAL_ReadList would have ended.
  DWORD length;
  WORD r = DFILE_ReadU32(file, &length);
  return r == DDD_OK ? DFILE_Skip(file, length) : r;
}

// A size of 0 gives an empty block with null data and counts as success. If the final read fails,
// the allocated data stays in the block for the owner's cleanup to free.
WORD readBlock(DddOpenFile* file, DWORD size, DddBlock* block) {
  *block = {};
  if (size == 0) return DDD_OK;
  // Checked before allocating, so a damaged size cannot ask for more memory than the file has
  // bytes left.
  if (size > file->size - file->pos) return DDD_ERR_FORMAT;
  block->data = static_cast<BYTE*>(dddAlloc(size));
  if (block->data == nullptr) return DDD_ERR_MEMORY;
  block->size = size;
  return DFILE_ReadFile(file, block->data, size);
}

// The file holds all the lengths first and then all the strings, so the lengths are kept in a
// temporary array until the strings have been read.
WORD readTextArray(DddOpenFile* file, DddList<LPWSTR>* list) {
  *list = {};
  WORD n;
  WORD r = DFILE_ReadU16(file, &n);
  if (r != DDD_OK || n == 0) return r;
  // Each entry takes at least its 2-byte length.
  if (!countFits(file, n, 2)) return DDD_ERR_FORMAT;
  auto* lengths = static_cast<WORD*>(dddAlloc(n * sizeof(WORD)));
  if (lengths == nullptr) return DDD_ERR_MEMORY;
  r = readU16s(file, lengths, n);
  if (r == DDD_OK) {
    list->items = static_cast<LPWSTR*>(dddAlloc(n * sizeof(LPWSTR)));
    if (list->items == nullptr) r = DDD_ERR_MEMORY;
  }
  for (WORD i = 0; r == DDD_OK && i < n; ++i) {
    // Raised before the read so that a string that fails halfway is still covered when the list is
    // freed.
    list->count = static_cast<WORD>(i + 1);
    WORD length = lengths[i];
    // A zero length has no string bytes in the file; its entry stays null, and users of the list
    // must expect that.
    if (length != 0) r = DFILE_ReadNegativeString(file, &list->items[i], &length);
  }
  dddFreeBlock(lengths);
  return r;
}

// Unlike LOCAL_ReadList, this layout has no leading u32 length: the count comes first and the
// elements follow directly. On failure the values read so far stay in the list for freeField.
WORD readTypedValues(DddOpenFile* file, DddList<DddTypedValue>* list) {
  *list = {};
  WORD n;
  WORD r = DFILE_ReadU16(file, &n);
  if (r != DDD_OK || n == 0) return r;
  if (!countFits(file, n, leastStoredBytes(DDD_KIND_TYPED_VALUE))) return DDD_ERR_FORMAT;
  list->items = static_cast<DddTypedValue*>(dddAlloc(n * sizeof(DddTypedValue)));
  if (list->items == nullptr) return DDD_ERR_MEMORY;
  for (WORD i = 0; i < n; ++i) {
    list->count = static_cast<WORD>(i + 1);
    r = LOCAL_ReadDEVValue_toAnyType(file, &list->items[i]);
    if (r != DDD_OK) return r;
  }
  return DDD_OK;
}

// Builds a separate icon record that belongs to the owner record. It is handed over through out
// before its bytes are read, so a failed read is cleaned up along with the owner.
WORD readIconBytes(DddOpenFile* file, DddRecordHeader* owner, DddIconRawData** out) {
  WORD n;
  WORD r = DFILE_ReadU16(file, &n);
  if (r != DDD_OK) return r;
  auto* raw = reinterpret_cast<DddIconRawData*>(DALLOC_AllocData(file, DDD_KIND_ICON_RAW));
  if (raw == nullptr) return DDD_ERR_MEMORY;
  // Needs the owner's id, which DFILE_GetData reads before any field.
  raw->h.id = owner->id;
  *out = raw;
  return readBlock(file, n, &raw->data);
}

// Depends on imageKind, so that field must come earlier in the schema. Without full nothing is
// consumed and the position stays in front of the picture; a field read after it would start on
// picture bytes.
WORD readPicture(DddOpenFile* file, DddRecordHeader* record, BOOL full, DddBlock* block) {
  *block = {};
  if (!full) return DDD_OK;
  DWORD size;
  WORD r = DFILE_ReadU32(file, &size);
  if (r != DDD_OK) return r;
  BYTE kind = reinterpret_cast<DddImageData*>(record)->imageKind;
  // A size of 14 or less would leave nothing after the header, or make the subtraction below wrap.
  // A size of 1014 leaves a block of 1000 bytes.
  if ((kind != 1 && kind != 2) || size <= kBitmapFileHeader) return DDD_ERR_FORMAT;
  r = DFILE_Skip(file, kBitmapFileHeader);
  return r == DDD_OK ? readBlock(file, size - kBitmapFileHeader, block) : r;
}

// Uses elementSize, which an earlier field must already have filled. The elements are referred to,
// not owned, and so freeField has no case for them.
WORD readGroupElements(DddOpenFile* file, DddRecordHeader* record) {
  auto* group = reinterpret_cast<DddGroupedValues*>(record);
  WORD r = DFILE_Skip(file, 4);
  if (r == DDD_OK) r = DFILE_ReadU16(file, &group->count);
  if (r != DDD_OK) return r;
  group->elements = LOCAL_ReferFile(file, static_cast<DWORD>(group->count) * group->elementSize);
  // A null pointer is acceptable for an empty group, but with a count above 0 it means that the
  // elements could not be reached.
  return group->elements != nullptr || group->count == 0 ? DDD_OK : DDD_ERR_FORMAT;
}

// Fields follow one another without offsets, so a field that is left out must still move the
// position past its own bytes, or the next one reads from the wrong place.
WORD readField(DddOpenFile* file, BOOL full, const DddFieldDef& f, DddRecordHeader* record) {
  // Honoured by U8, U16, U32, List and Kfm. Picture looks at full by itself, and the other kinds
  // are read whatever the flag says.
  bool skip = (f.flags & DDD_FIELD_FULL_ONLY) && !full;
  switch (f.kind) {
    case DddField::U8: return skip ? DFILE_Skip(file, 1) : DFILE_ReadU8(file, &DddReadAt<BYTE>(record, f.offset));
    case DddField::U16: return skip ? DFILE_Skip(file, 2) : DFILE_ReadU16(file, &DddReadAt<WORD>(record, f.offset));
    case DddField::U32: return skip ? DFILE_Skip(file, 4) : DFILE_ReadU32(file, &DddReadAt<DWORD>(record, f.offset));
    case DddField::Text: return DFILE_ReadText(file, &DddReadAt<DddText>(record, f.offset));
    case DddField::Item: return DFILE_ReadITEM(file, &DddReadAt<DddItem>(record, f.offset));
    case DddField::Value: return LOCAL_ReadDEVValue_refer(file, &DddReadAt<DddValue>(record, f.offset));
    case DddField::ImStruct: return readU16s(file, &DddReadAt<WORD>(record, f.offset), 3);
    case DddField::Point: return readU16s(file, &DddReadAt<WORD>(record, f.offset), 2);
    case DddField::List:
      return skip ? DddReadskipList(file) : LOCAL_ReadList(f.element, file, &DddReadAt<DddList<BYTE>>(record, f.offset));
    case DddField::TextArray: return readTextArray(file, &DddReadAt<DddList<LPWSTR>>(record, f.offset));
    // The block is passed over in full and partial reads alike, and nothing of it is stored in the
    // record.
    case DddField::SkipBlock: {
      WORD length;
      WORD r = DFILE_ReadU16(file, &length);
      return r == DDD_OK ? DFILE_Skip(file, length) : r;
    }
    case DddField::Kfm: {
      DWORD size;
      WORD r = DFILE_ReadU32(file, &size);
      if (r != DDD_OK) return r;
      return skip ? DFILE_Skip(file, size) : readBlock(file, size, &DddReadAt<DddBlock>(record, f.offset));
    }
    case DddField::Picture: return readPicture(file, record, full, &DddReadAt<DddBlock>(record, f.offset));
    case DddField::Bytes: {
      WORD n;
      WORD r = DFILE_ReadU16(file, &n);
      return r == DDD_OK ? readBlock(file, n, &DddReadAt<DddBlock>(record, f.offset)) : r;
    }
    case DddField::IconBytes: return readIconBytes(file, record, &DddReadAt<DddIconRawData*>(record, f.offset));
    case DddField::TypedValues: return readTypedValues(file, &DddReadAt<DddList<DddTypedValue>>(record, f.offset));
    case DddField::GroupElements: return readGroupElements(file, record);
  }
  return DDD_ERR_FORMAT;
}

// The counterpart of readField. It can run on a record whose reading stopped early, because fields
// not reached are still zero. Most cases leave stale pointers behind, so the record itself has to
// be freed next.
void freeField(const DddFieldDef& f, DddRecordHeader* record) {
  switch (f.kind) {
    case DddField::Text: dddFreeBlock(DddReadAt<DddText>(record, f.offset).text); break;
    case DddField::Item: DFREE_FreeDevmodeValue(&DddReadAt<DddItem>(record, f.offset).value); break;
    case DddField::Value: DFREE_FreeDevmodeValue(&DddReadAt<DddValue>(record, f.offset)); break;
    case DddField::List: freeList(f.element, DddReadAt<DddList<BYTE>>(record, f.offset)); break;
    case DddField::TextArray: {
      auto& list = DddReadAt<DddList<LPWSTR>>(record, f.offset);
      for (WORD i = 0; list.items != nullptr && i < list.count; ++i) dddFreeBlock(list.items[i]);
      dddFreeBlock(list.items);
      break;
    }
    case DddField::Kfm:
    case DddField::Picture:
    case DddField::Bytes: dddFreeBlock(DddReadAt<DddBlock>(record, f.offset).data); break;
    case DddField::IconBytes: {
      auto* raw = DddReadAt<DddIconRawData*>(record, f.offset);
      // The icon's bytes go before the icon record, because the pointer to them is inside it.
      if (raw != nullptr) dddFreeBlock(raw->data.data);
      dddFreeBlock(raw);
      break;
    }
    case DddField::TypedValues: {
      auto& list = DddReadAt<DddList<DddTypedValue>>(record, f.offset);
      for (WORD i = 0; list.items != nullptr && i < list.count; ++i) DFREE_FreeTypedValue(&list.items[i]);
      dddFreeBlock(list.items);
      break;
    }
    // Numbers, points, skipped blocks and group elements own no memory.
    default: break;
  }
}

// Frees what a record points to but not the record. The first three kinds are released by hand;
// the others are released through the schema table. All of its fields are visited, including those
// the file's format lacks, since these stayed zero.
void freeRecordParts(DddRecordHeader* record) {
  if (record->kind == DDD_CAT_FILEINFO) {
    auto* info = reinterpret_cast<DddFileInfo*>(record);
    dddFreeBlock(info->text);
    dddFreeBlock(info->modelName);
    dddFreeBlock(info->linkedName);
  } else if (record->kind == DDD_KIND_ICON_RAW) {
    dddFreeBlock(reinterpret_cast<DddIconRawData*>(record)->data.data);
  } else if (record->kind == DDD_KIND_GUI_DATA) {
    auto* gui = reinterpret_cast<DddGuiData*>(record);
    dddFreeBlock(gui->name);
    dddFreeBlock(gui->value);
    // The icon is a record of its own with a data block, so both have to be released.
    if (gui->icon != nullptr) dddFreeBlock(gui->icon->data.data);
    dddFreeBlock(gui->icon);
  } else if (const DddCategoryDef* def = dddCategoryDef(record->kind)) {
    for (WORD i = 0; i < def->fieldCount; ++i) freeField(def->fields[i], record);
  }
}

// The answer 0 carries meaning: DALLOC_AllocData refuses such a kind, and ddd_Free treats it as a
// plain block.
size_t recordBytes(WORD kind) {
  if (const DddCategoryDef* def = dddCategoryDef(kind)) return def->recordSize;
  switch (kind) {
    case DDD_CAT_FILEINFO: return sizeof(DddFileInfo);
    case DDD_KIND_ICON_RAW: return sizeof(DddIconRawData);
    case DDD_KIND_GUI_DATA: return sizeof(DddGuiData);
    default: return 0;
  }
}

void finishRecord(DddRecordHeader* record) {
  if (record->kind == DDD_CAT_ADC_QUERY) {
    auto* query = reinterpret_cast<DddAdcQueryData*>(record);
    // Overrides the size read from the file with 4, the same width
    // DFILE_ExpandGroupedDevmodeValues gives to flags. It has to run after the fields are read, or
    // the stored value would replace it.
    if (query->valueType == DDD_TYPE_FLAG) query->valueSize = 4;
  }
}

// Looks up size records and so moves the file positions, which is why it runs after the last
// field. The lookup comes back through DFILE_GetData for a size record, and that kind needs no
// resolving, so the recursion ends there.
WORD resolveSizes(DddOpenFile* main, DddOpenFile* linked, DddRecordHeader* record) {
  if (record->kind == DDD_CAT_INPUT_TRAY || record->kind == DDD_CAT_OUTPUT_TRAY) {
    auto* tray = reinterpret_cast<DddTrayData*>(record);
    return LOCAL_setSizeData(main, linked, tray->sizeRef, &tray->lower, &tray->upper);
  }
  if (record->kind != DDD_CAT_PAPER) return DDD_OK;
  auto* paper = reinterpret_cast<DddPaperData*>(record);
  // The paper, imageable and margin references are all required: the first that cannot be resolved
  // fails the whole paper record.
  WORD r = LOCAL_setSizeData(main, linked, paper->paperSizeRef, &paper->paperLower, &paper->paperUpper);
  if (r == DDD_OK) r = LOCAL_setSizeData(main, linked, paper->imageableSizeRef, &paper->imageableLower, &paper->imageableUpper);
  if (r == DDD_OK) r = LOCAL_setSizeData(main, linked, paper->marginRef, &paper->marginFirst, &paper->marginSecond);
  // The version is that of the file holding the record, not necessarily the main file. A reference
  // of 0 means no duplex size and leaves hasDuplexSize unset.
  bool hasDuplexRef = record->file->formatVersion >= DDD_FMT_DUPLEX && paper->duplexSizeRef != 0;
  if (r == DDD_OK && hasDuplexRef) {
    r = LOCAL_setSizeData(main, linked, paper->duplexSizeRef, &paper->duplexLower, &paper->duplexUpper);
    paper->hasDuplexSize = r == DDD_OK;
  }
  return r;
}

}  // namespace

WORD LOCAL_ReadList(WORD kind, DddOpenFile* file, DddList<BYTE>* list) {
  *list = {};
  size_t bytes = dddElementBytes(kind);
  // A kind without an in-memory size is refused before anything is consumed.
  if (bytes == 0) return DDD_ERR_FORMAT;
  WORD count;
  // Passes over the u32 byte length, which is needed only when the list is skipped as a whole.
  WORD r = DFILE_Skip(file, 4);
  if (r == DDD_OK) r = DFILE_ReadU16(file, &count);
  if (r != DDD_OK || count == 0) return r;
  if (!countFits(file, count, leastStoredBytes(kind))) return DDD_ERR_FORMAT;
  list->items = static_cast<BYTE*>(dddAlloc(count * bytes));
  if (list->items == nullptr) return DDD_ERR_MEMORY;
  for (WORD i = 0; i < count; ++i) {
    // Counts the element before reading it, so that freeList also releases one that was only
    // partly filled.
    list->count = static_cast<WORD>(i + 1);
    r = readElement(file, kind, list->items + i * bytes);
    if (r != DDD_OK) return r;
  }
  return DDD_OK;
}

// These are in-memory sizes, with pointers and padding, and differ from the stored sizes in
// leastStoredBytes: a text takes at least 2 bytes in the file but a whole pointer here.
size_t dddElementBytes(WORD kind) {
  switch (kind) {
    case DDD_KIND_ID: return sizeof(WORD);
    case DDD_KIND_ITEM: return sizeof(DddItem);
    case DDD_KIND_IMSTRUCT: return sizeof(DddImStruct);
    case DDD_KIND_TEXT: return sizeof(LPWSTR);
    case DDD_KIND_CONDITION: return sizeof(DddCondition);
    case DDD_KIND_INDEXED_TRAY: return sizeof(DddIndexedTray);
    case DDD_KIND_TYPED_VALUE: return sizeof(DddTypedValue);
    case DDD_KIND_FAVORITE_ENTRY: return sizeof(DddFavoriteEntry);
    default: return 0;
  }
}

// The kind and file number stamped here drive later work: freeRecordParts picks its cleanup by
// kind, and resolveSizes takes the format version from file. With a null file the number stays
// zero.
DddRecordHeader* DALLOC_AllocData(DddOpenFile* file, WORD kind) {
  size_t bytes = recordBytes(kind);
  if (bytes == 0) return nullptr;
  auto* record = static_cast<DddRecordHeader*>(dddAlloc(bytes));
  if (record == nullptr) return nullptr;
  record->kind = kind;
  record->file = file;
  if (file != nullptr) record->fileNumber = file->fileNumber;
  return record;
}

// Runs the category's field table over the bytes at the current position, so the caller must have
// positioned file at the start of the record. The result goes to out only when everything
// succeeded, and ddd_Free releases it.
WORD DFILE_GetData(BOOL full, DddOpenFile* file, DddOpenFile* main, DddOpenFile* linked, WORD category,
                   DddRecordHeader** out) {
  if (out == nullptr) return DDD_ERR_FORMAT;
  *out = nullptr;
  const DddCategoryDef* def = dddCategoryDef(category);
  if (def == nullptr || file == nullptr || !file->open || main == nullptr) return DDD_ERR_FORMAT;
  // A category newer than the file's format is refused before any byte is read.
  if (file->formatVersion < def->minFormat) return DDD_ERR_FORMAT;
  DddRecordHeader* record = DALLOC_AllocData(file, category);
  if (record == nullptr) return DDD_ERR_MEMORY;
  WORD r = DFILE_Skip(file, 4);
  if (r == DDD_OK) r = DFILE_ReadU16(file, &record->id);
  for (WORD i = 0; r == DDD_OK && i < def->fieldCount; ++i) {
    const DddFieldDef& f = def->fields[i];
    // A field added in a later format has no bytes in an older file. It is passed over without
    // moving the position and keeps its zero value.
    if (file->formatVersion >= f.minFormat) r = readField(file, full, f, record);
  }
  if (r == DDD_OK) {
    finishRecord(record);
    r = resolveSizes(main, linked, record);
  }
  if (r != DDD_OK) {
    // The record is zero-filled at the start, so this works wherever reading stopped. The parts
    // must go before the record that points to them.
    freeRecordParts(record);
    dddFreeBlock(record);
    return r;
  }
  *out = record;
  return DDD_OK;
}

WORD ddd_GetDataByIndexX(BOOL full, DddOpenFile* main, DddOpenFile* linked, WORD category, WORD index,
                         DddRecordHeader** out) {
  if (out == nullptr) return DDD_ERR_FORMAT;
  *out = nullptr;
  WORD holder;
  WORD r = DFILE_GotoData(DDD_LOOKUP_BY_INDEX, main, linked, DDD_FILE_MAIN, category, index, &holder);
  if (r != DDD_OK) return r;
  // holder tells which file of the pair has the record. That file is the one positioned and read,
  // while both stay available for resolving size references.
  return DFILE_GetData(full, dddFileByNumber(main, linked, holder), main, linked, category, out);
}

// Finds the record by id and then reads it in the same way as ddd_GetDataByIndexX. The lookup
// moves the position of the file it lands in.
WORD ddd_GetDataByIDX(BOOL full, DddOpenFile* main, DddOpenFile* linked, WORD category, WORD id, WORD subIndex,
                      DddRecordHeader** out) {
  if (out == nullptr) return DDD_ERR_FORMAT;
  *out = nullptr;
  WORD holder;
  WORD r = DFILE_GotoDataByID(main, linked, DDD_FILE_MAIN, category, id, subIndex, &holder);
  if (r != DDD_OK) return r;
  if (subIndex > 0) {
    // With a sub-index the position is at an option item, whose fields differ from the option's.
    // Category DDD_CAT_DEVICE_OPTION with sub-index 2 is thus read as DDD_CAT_DEVICE_OPTION_ITEM.
    category = category == DDD_CAT_DEVICE_OPTION ? DDD_CAT_DEVICE_OPTION_ITEM : DDD_CAT_DOCUMENT_OPTION_ITEM;
  }
  return DFILE_GetData(full, dddFileByNumber(main, linked, holder), main, linked, category, out);
}

// Reads the size record for its two points and frees it again. On failure lower and upper keep
// their former contents. File positions are not restored.
WORD LOCAL_setSizeData(DddOpenFile* main, DddOpenFile* linked, WORD sizeId, DddPoint* lower, DddPoint* upper) {
  DddRecordHeader* record = nullptr;
  WORD r = ddd_GetDataByIDX(FALSE, main, linked, DDD_CAT_SIZE, sizeId, 0, &record);
  if (r != DDD_OK) return r;
  auto* size = reinterpret_cast<DddSizeData*>(record);
  *lower = size->lower;
  *upper = size->upper;
  ddd_Free(&record, DDD_CAT_SIZE);
  return DDD_OK;
}

// Builds the new value completely before touching the caller's, so every failure leaves value as
// it was. A group reference with a null pointer is left alone and counts as success.
WORD DFILE_ExpandGroupedDevmodeValues(DddOpenFile* main, DddOpenFile* linked, DddValue* value) {
  if (main == nullptr || value == nullptr) return DDD_ERR_FORMAT;
  if (value->type != DDD_TYPE_GROUP || value->value == nullptr) return DDD_OK;
  if (value->size < 2) return DDD_ERR_FORMAT;
  const auto* index = static_cast<const BYTE*>(value->value);
  // The reference holds the group's index with the low byte first: bytes 05 01 give 0x0105, or
  // 261.
  WORD groupIndex = static_cast<WORD>(index[0] | (index[1] << 8));
  // The lookup moves the file positions. They are restored before its result is examined, so a
  // caller in the middle of reading can go on after success or failure.
  DWORD keepMain = main->pos, keepLinked = linked != nullptr ? linked->pos : 0;
  DddRecordHeader* record = nullptr;
  WORD r = ddd_GetDataByIndexX(FALSE, main, linked, DDD_CAT_GROUPED_VALUES, groupIndex, &record);
  main->pos = keepMain;
  if (linked != nullptr) linked->pos = keepLinked;
  if (r != DDD_OK) return r;
  auto* group = reinterpret_cast<DddGroupedValues*>(record);
  DddValue expanded{};
  expanded.type = group->elementType;
  expanded.count = group->count;
  // These two types are widened into a new DWORD array; other types keep pointing at the group's
  // own elements.
  bool converted = group->elementType == DDD_TYPE_FLAG || group->elementType == DDD_TYPE_U32_COPY;
  if (converted && group->count > 0) {
    WORD need = group->elementType == DDD_TYPE_FLAG ? 1 : 4;
    if (group->elementSize < need) r = DDD_ERR_FORMAT;
    auto* values = r == DDD_OK ? static_cast<DWORD*>(dddAlloc(group->count * sizeof(DWORD))) : nullptr;
    if (r == DDD_OK && values == nullptr) r = DDD_ERR_MEMORY;
    for (WORD i = 0; r == DDD_OK && i < group->count; ++i) {
      const BYTE* e = group->elements + static_cast<size_t>(i) * group->elementSize;
      // A flag becomes 1 or 0 from its first byte. Otherwise four bytes are joined with the lowest
      // first, so 10 27 00 00 gives 10000. The step is elementSize, which may be larger than the
      // bytes used.
      values[i] = need == 1 ? (e[0] != 0) : (e[0] | (e[1] << 8) | (e[2] << 16) | (static_cast<DWORD>(e[3]) << 24));
    }
    expanded.value = values;
    expanded.size = 4;
    // Marks the array as belonging to the value, so that it is released with it.
    expanded.owned = 1;
  } else if (converted) {
    expanded.size = 4;
  } else {
    // Borrowed, so owned stays 0. The pointer outlives the ddd_Free below because freeing a group
    // record does not free its elements.
    expanded.value = const_cast<BYTE*>(group->elements);
    expanded.size = group->elementSize;
  }
  ddd_Free(&record, DDD_CAT_GROUPED_VALUES);
  if (r != DDD_OK) {
    DFREE_FreeDevmodeValue(&expanded);
    return r;
  }
  // The old value held the group index, which is no longer needed here.
  DFREE_FreeDevmodeValue(value);
  *value = expanded;
  return DDD_OK;
}

// Needs a pointer to a real record unless kind names a plain block, since the record's own kind is
// read from its header to choose the cleanup.
WORD ddd_Free(void** record, WORD kind) {
  if (record == nullptr || *record == nullptr) return DDD_ERR_FORMAT;
  auto* header = static_cast<DddRecordHeader*>(*record);
  *record = nullptr;
  // Only the block itself is released here; memory it points to stays with the caller.
  if (kind != DDD_KIND_ANY && recordBytes(kind) == 0) {
    dddFreeBlock(header);  // not a record kind: a plain block
    return DDD_OK;
  }
  // A record named by the wrong kind is still freed by its own kind, so that it cannot leak.
  WORD r = (kind == DDD_KIND_ANY || kind == header->kind) ? DDD_OK : DDD_ERR_FORMAT;
  // Naming DDD_CAT_SIZE is never reported as a mismatch, whatever kind the record has.
  if (kind == DDD_CAT_SIZE) r = DDD_OK;
  freeRecordParts(header);
  dddFreeBlock(header);
  return r;
}
