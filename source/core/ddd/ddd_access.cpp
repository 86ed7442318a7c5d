// Records, choices and defaults by item identifier.
#include "core/ddd/ddd_access.h"

#include <cstring>

#include "core/ddd/ddd_default_cache.h"
#include "core/ddd/ddd_index.h"
#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_services.h"

namespace {

constexpr WORD kModelNameId = 0x0103;
constexpr WORD kPaperSizeId = 0x0008;
constexpr WORD kPaperGroupId = 0x1104;
constexpr WORD k8K16KId = 0x1106;
constexpr WORD kFaxHeaderId = 0x070C;
constexpr WORD kJapaneseLangId = 1041;
// A locale service that answers this value leaves the default from the file in place;
// ddma_GetDefaultPDEV tests for it before replacing anything.
constexpr BYTE kLocaleUnknown = 254;
constexpr DWORD kLetterDecidesPaper = 0x400000;

bool isOption(WORD category) { return category == DDD_CAT_DEVICE_OPTION || category == DDD_CAT_DOCUMENT_ITEM; }
bool isSelectItem(WORD kind) { return kind == DDD_CAT_DEVICE_OPTION_ITEM || kind == DDD_CAT_DOCUMENT_OPTION_ITEM; }
// Whatever is not a device option maps to the document option items, so callers must have checked
// isOption first; a paper or tray category would otherwise give a plausible but wrong answer.
WORD itemCategoryOf(WORD category) {
  return category == DDD_CAT_DEVICE_OPTION ? DDD_CAT_DEVICE_OPTION_ITEM : DDD_CAT_DOCUMENT_OPTION_ITEM;
}

// The copy through memcpy lets the caller's pointer have any alignment. Null gives 0, which
// DDMIDtoCategory then hands on as the record id.
WORD firstU16(const void* value) {
  if (value == nullptr) return 0;
  WORD v;
  std::memcpy(&v, value, 2);
  return v;
}

// Compares a select item's value with a caller's value read as the item's type needs it.
bool sameValue(const DddValue& item, const void* given) {
  // A missing value on either side matches nothing, so a select item stored without a value cannot
  // be picked by a search.
  if (item.value == nullptr || given == nullptr) return false;
  switch (item.type) {
    case DDD_TYPE_I16:
    case DDD_TYPE_U16: return std::memcmp(item.value, given, 2) == 0;
    case DDD_TYPE_TEXT: {
      auto a = static_cast<LPCWSTR>(item.value), b = static_cast<LPCWSTR>(given);
      size_t n = dddWideLen(a);
      // The lengths are compared first, so memcmp stays inside both strings. The match is exact,
      // including case.
      return n == dddWideLen(b) && std::memcmp(a, b, n * sizeof(WCHAR)) == 0;
    }
    case DDD_TYPE_F32: {
      float a, b;
      std::memcpy(&a, item.value, 4);
      std::memcpy(&b, given, 4);
      // Floats are compared as numbers and not as bytes: 0.0 matches -0.0, and a NaN matches
      // nothing, not even itself.
      return a == b;
    }
    case DDD_TYPE_U8: return *static_cast<const BYTE*>(item.value) == *static_cast<const BYTE*>(given);
    case DDD_TYPE_FLAG:
    case DDD_TYPE_I32:
    case DDD_TYPE_U32:
    // A stored value shorter than four bytes counts as different and is not read past its end. The
    // caller's value has no size to check, so it must point to at least four bytes.
    case DDD_TYPE_U32_COPY: return item.size >= 4 && std::memcmp(item.value, given, 4) == 0;
    default: return false;
  }
}

void capabilityWords(DddOpenFile* main, DWORD words[2]) {
  words[0] = ddd_GetPrinterInfo_orderedItem_Indirect(main, DDD_PI_CAPABILITIES_0, 4, 0);
  // The second word exists only from a certain format version on, and may be missing even then. It
  // stays 0 in both cases, so tests on its bits fail and the corrections that depend on them are
  // not made.
  words[1] = 0;
  if (main->formatVersion >= DDD_FMT_CAPABILITIES_1 && ddd_GetPrinterInfo_numOfItem(main, DDD_PI_CAPABILITIES_1) > 0) {
    words[1] = ddd_GetPrinterInfo_orderedItem_Indirect(main, DDD_PI_CAPABILITIES_1, 4, 0);
  }
}

// A list starts with a four-byte length in bytes, so it can be passed over without knowing its
// element type or count.
WORD skipList(DddOpenFile* file) {
  DWORD length;
  WORD r = DFILE_ReadU32(file, &length);
  return r == DDD_OK ? DFILE_Skip(file, length) : r;
}

// Unlike a list, a text has a two-byte length in front, also counted in bytes.
WORD skipText(DddOpenFile* file) {
  WORD length;
  WORD r = DFILE_ReadU16(file, &length);
  return r == DDD_OK ? DFILE_Skip(file, length) : r;
}

// The default straight from the file: the option's default index, that select item's value.
// Positions the file that holds an item's option record at its selection method (past its length,
// id and name), without reading the rest of the record; *category is the record's category.
WORD gotoSelectMethod(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, DddOpenFile** file, WORD* category) {
  WORD id;
  // The category is stored before any check can fail. ddma_GetRuleHolder relies on this to tell an
  // item that is no option from a damaged file, since both come back as DDD_ERR_FORMAT.
  DDMIDtoCategory(ddmid, nullptr, category, &id);
  if (!isOption(*category)) return DDD_ERR_FORMAT;
  // Identifier 0 falls through DDMIDtoCategory as a document item with record id 0, and is turned
  // away here before any lookup.
  if (id == 0) return DDD_ERR_NOT_FOUND;
  WORD holder;
  // The record may lie in the main or the linked file. The lookup reports which in holder, and the
  // later reads must go to that file.
  WORD r = DFILE_GotoData(DDD_LOOKUP_BY_ID, main, linked, DDD_FILE_MAIN, *category, id, &holder);
  if (r != DDD_OK) return r;
  *file = dddFileByNumber(main, linked, holder);
  r = DFILE_Skip(*file, 6);
  return r == DDD_OK ? skipText(*file) : r;
}

// Positions at the value of the select item the file is positioned at (past its length, id, name,
// referenced category and id, size reference and both rule lists).
WORD gotoSelectItemValue(DddOpenFile* file) {
  WORD r = DFILE_Skip(file, 6);
  if (r == DDD_OK) r = skipText(file);
  // These six bytes are three words: referenced category, referenced id and size reference.
  // readSelectItemRules splits the same stretch into four skipped bytes and the size reference, so
  // a layout change must be made in both.
  if (r == DDD_OK) r = DFILE_Skip(file, 6);
  if (r == DDD_OK) r = skipList(file);
  return r == DDD_OK ? skipList(file) : r;
}

// The 1-based table position of the first of count select items (entry(n) gives the n-th) whose
// value equals the given one; 2 when none does. Each value is compared where it lies in the file.
template <class Entry>
WORD findSelectItem(DddOpenFile* main, DddOpenFile* linked, WORD itemCategory, WORD count, Entry entry,
                    const void* value, WORD* index) {
  // The search ends at the first match or the first error: an unreadable item stops it even if a
  // later one would match. *index is meaningful only when the result is DDD_OK, because each round
  // overwrites it.
  for (WORD n = 0; n < count; ++n) {
    WORD holder = DDD_FILE_MAIN;
    WORD r = entry(n, index);
    if (r == DDD_OK) r = DFILE_GotoData(DDD_LOOKUP_BY_INDEX, main, linked, DDD_FILE_MAIN, itemCategory, *index, &holder);
    // This line also runs after a failed lookup, which is why holder starts as the main file; the
    // file is then not read, as each later step tests r.
    DddOpenFile* file = dddFileByNumber(main, linked, holder);
    DddValue candidate{};
    if (r == DDD_OK) r = gotoSelectItemValue(file);
    if (r == DDD_OK) r = LOCAL_ReadDEVValue_refer(file, &candidate);
    // The comparison must come before the release in the next line, because it reads the
    // candidate's value.
    const bool same = r == DDD_OK && sameValue(candidate, value);
    DFREE_FreeDevmodeValue(&candidate);
    if (r != DDD_OK || same) return r;
  }
  return DDD_ERR_NOT_FOUND;
}

WORD readRuleLists(DddOpenFile* file, DddRuleHolder* holder) {
  // The cast lets one list reader serve word lists too, and relies on DddList having the same
  // layout for both element types. If the second list fails, the first stays in the holder, so the
  // holder must be freed after an error as well.
  WORD r = LOCAL_ReadList(DDD_KIND_ID, file, reinterpret_cast<DddList<BYTE>*>(&holder->constraints7));
  return r == DDD_OK ? LOCAL_ReadList(DDD_KIND_ID, file, reinterpret_cast<DddList<BYTE>*>(&holder->constraints8)) : r;
}

// The rule part of a select item: past its length, id, name and referenced category and id, the size
// reference and both lists.
WORD readSelectItemRules(DddOpenFile* file, DddRuleHolder* holder) {
  WORD r = DFILE_Skip(file, 6);
  if (r == DDD_OK) r = skipText(file);
  if (r == DDD_OK) r = DFILE_Skip(file, 4);
  // This replaces the size reference that ddma_GetRuleHolder had already read from the option
  // record; with a value given, the select item's own one counts.
  if (r == DDD_OK) r = DFILE_ReadU16(file, &holder->sizeRef);
  return r == DDD_OK ? readRuleLists(file, holder) : r;
}

WORD local_GetDefaultPDEV_from_DDD(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, void** value, BYTE* type,
                                   WORD* size) {
  DddOpenFile* file = nullptr;
  WORD category;
  WORD r = gotoSelectMethod(main, linked, ddmid, &file, &category);
  if (r != DDD_OK) return r;
  WORD holder, defaultIndex, count, itemId;
  // From the selection method on, the option record holds the method (one byte), the default index
  // (two), the size reference (two), the byte length of the select item list (four), its count
  // (two), and then two bytes per entry. The skip of six below covers the size reference and the
  // list length.
  r = DFILE_Skip(file, 1);
  if (r == DDD_OK) r = DFILE_ReadU16(file, &defaultIndex);
  if (r == DDD_OK) r = DFILE_Skip(file, 6);
  if (r == DDD_OK) r = DFILE_ReadU16(file, &count);
  if (r != DDD_OK) return r;
  // The default index counts from 1, so 0 and anything above the count cannot name an entry and
  // are reported as a format error.
  if (defaultIndex == 0 || defaultIndex > count) return DDD_ERR_FORMAT;
  // With a default index of 3, (3 - 1) * 2 = 4 bytes are skipped and the third entry is read.
  r = DFILE_Skip(file, static_cast<DWORD>(defaultIndex - 1) * 2);
  if (r == DDD_OK) r = DFILE_ReadU16(file, &itemId);
  if (r == DDD_OK) r = DFILE_GotoData(DDD_LOOKUP_BY_ID, main, linked, DDD_FILE_MAIN, itemCategoryOf(category), itemId, &holder);
  if (r != DDD_OK) return r;
  // The select item need not lie in the same file as its option record, so the file is chosen
  // again from the new lookup.
  file = dddFileByNumber(main, linked, holder);
  r = gotoSelectItemValue(file);
  return r == DDD_OK ? DFILE_ReadDEVValue(file, type, size, value) : r;
}

// Writes n into the first bytes of an owned default value, growing it when it is shorter.
WORD replaceDefault(void** value, WORD* size, DWORD n, WORD width) {
  if (*value == nullptr || *size < width) {
    // The new block is allocated before the old one is freed. If that fails, *value still points
    // to the old block, which the caller can and must free.
    void* grown = dddAllocValue(width);
    if (grown == nullptr) return DDD_ERR_MEMORY;
    dddFreeBlock(*value);
    *value = grown;
    *size = width;
  }
  // Copies the low bytes of n, which relies on little-endian order: n = 1 with width 2 stores the
  // bytes 1, 0.
  std::memcpy(*value, &n, width);
  return DDD_OK;
}

}  // namespace

BOOL DDMIDtoCategory(WORD ddmid, const void* value, WORD* category, WORD* recordId) {
  // An identifier that none of the cases below claims is a document item whose record id is the
  // identifier itself.
  WORD c = DDD_CAT_DOCUMENT_ITEM, id = ddmid;
  if (ddmid >= 0x1001 && ddmid <= 0x1109) {
    c = DDD_CAT_DEVICE_OPTION;
  } else if (ddmid == 1 || ddmid == kModelNameId) {
    c = DDD_CAT_FILEINFO;
  } else if (ddmid >= 0x0112 && ddmid <= 0x011D) {
    // Twelve identifiers share three records, four to each, stored under the first of the four.
    // For 0x0117 the offset is 5, 5 / 4 * 4 gives 4, and the record id is 0x0116.
    id = static_cast<WORD>(0x0112 + (ddmid - 0x0112) / 4 * 4);
  } else if (ddmid == 0x8001 || ddmid == 0x8002 || ddmid == 0x8003 || ddmid == 0x800B) {
    c = ddmid == 0x8001 ? DDD_CAT_PAPER : ddmid == 0x8002 ? DDD_CAT_INPUT_TRAY
        : ddmid == 0x8003 ? DDD_CAT_OUTPUT_TRAY : DDD_CAT_PAPER_TYPE;
    // For these four the identifier names just the category; the record id comes from the caller's
    // value, read as a word.
    id = firstU16(value);
  }
  if (category != nullptr) *category = c;
  if (recordId != nullptr) *recordId = id;
  return TRUE;
}

WORD ddma_GetSelectMethod(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, BYTE* method) {
  if (method == nullptr) return DDD_ERR_FORMAT;
  *method = 0;
  DddOpenFile* file = nullptr;
  WORD category;
  WORD r = gotoSelectMethod(main, linked, ddmid, &file, &category);
  // gotoSelectMethod stops exactly at the method byte, so one read is enough. On failure *method
  // keeps the 0 set above.
  return r == DDD_OK ? DFILE_ReadU8(file, method) : r;
}

WORD ddma_GetRuleHolder(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, const void* value, DddRuleHolder* holder) {
  if (holder == nullptr) return DDD_ERR_FORMAT;
  *holder = DddRuleHolder{};
  if (main == nullptr || linked == nullptr) return DDD_ERR_FORMAT;
  // The option record: selection method and default index, then the size reference and the lists.
  DddOpenFile* file = nullptr;
  WORD category;
  WORD r = gotoSelectMethod(main, linked, ddmid, &file, &category);
  // An item that is no option has no rules, which is reported as not found and not as damage. The
  // category tells the two apart.
  if (r == DDD_ERR_FORMAT && !isOption(category)) return DDD_ERR_NOT_FOUND;
  // The three bytes are the selection method (one) and the default index (two).
  if (r == DDD_OK) r = DFILE_Skip(file, 3);
  if (r == DDD_OK) r = DFILE_ReadU16(file, &holder->sizeRef);
  if (r != DDD_OK) return r;
  if (value == nullptr) {
    holder->kind = category;
    // Without a value the option record's own rules are wanted. The byte length of the select item
    // list covers its count and entries, so one skip leads to the rule lists.
    r = skipList(file);
    return r == DDD_OK ? readRuleLists(file, holder) : r;
  }
  // A value names the select item that holds its rules.
  WORD count;
  // Here the list is needed, so just its four-byte length is passed over and the count is read.
  r = DFILE_Skip(file, 4);
  if (r == DDD_OK) r = DFILE_ReadU16(file, &count);
  if (r != DDD_OK) return r;
  if (count == 0) return DDD_ERR_NOT_FOUND;
  // Remembers where the entries start. The search moves the position of this same file when a
  // select item lies in it, so each entry is reached by an absolute seek: entry n = 2 lies at ids
  // + 4.
  const DWORD ids = file->pos;
  const WORD itemCategory = itemCategoryOf(category);
  WORD index = 0, holderFile = DDD_FILE_MAIN;
  r = findSelectItem(main, linked, itemCategory, count,
                     [file, ids](WORD n, WORD* entry) {
                       WORD seek = DFILE_Seek(file, 0, ids + n * 2u);
                       return seek == DDD_OK ? DFILE_ReadU16(file, entry) : seek;
                     },
                     value, &index);
  // The search leaves the file behind the matched item's value, past its rules, so the item is
  // looked up again to read from its start.
  if (r == DDD_OK) r = DFILE_GotoData(DDD_LOOKUP_BY_INDEX, main, linked, DDD_FILE_MAIN, itemCategory, index, &holderFile);
  if (r != DDD_OK) return r;
  holder->kind = itemCategory;
  return readSelectItemRules(dddFileByNumber(main, linked, holderFile), holder);
}

// Expects a holder that ddma_GetRuleHolder has been given, since that call clears it before its
// other checks. Clearing it again here leaves no pointers to the freed lists.
void ddma_FreeRuleHolder(DddRuleHolder* holder) {
  if (holder == nullptr) return;
  dddFreeBlock(holder->constraints7.items);
  dddFreeBlock(holder->constraints8.items);
  *holder = DddRuleHolder{};
}

WORD ddma_GetDataX(BOOL full, DddOpenFile* main, DddOpenFile* linked, WORD ddmid, const void* value,
                   WORD* category, void** record) {
  if (category == nullptr || record == nullptr) return DDD_ERR_FORMAT;
  *category = 0;
  *record = nullptr;
  if (main == nullptr || linked == nullptr) return DDD_ERR_FORMAT;
  WORD c, id;
  DDMIDtoCategory(ddmid, value, &c, &id);
  if (c == DDD_CAT_FILEINFO) {
    DddFileInfo* info = nullptr;
    WORD r = ddd_GetFileInfo(main, &info);
    if (r != DDD_OK) return r;
    // The name is copied so that the whole file-information record can be freed at once; the
    // caller receives a plain string and must not free it as a record.
    LPWSTR name = dddWideDup(info->modelName);
    ddd_Free(&info, DDD_CAT_FILEINFO);
    if (name == nullptr) return DDD_ERR_MEMORY;
    *category = c;
    *record = name;
    return DDD_OK;
  }
  DddRecordHeader* found = nullptr;
  if (isOption(c) && value != nullptr) {
    // The option is read in full whatever the caller asked for, because the search needs its table
    // of select items. The caller's choice applies to the select item that is returned.
    WORD r = ddd_GetDataByIDX(TRUE, main, linked, c, id, 0, &found);
    if (r != DDD_OK) return r;
    DddOptionItemData* item = nullptr;
    r = ddma_GetItemDataByDEVMODE(full, main, linked, reinterpret_cast<DddOptionData*>(found), value, category, &item);
    // The option record served only the search and is freed on success and failure alike. After a
    // failure item is still null, so *record is null too.
    ddd_Free(&found);
    *record = item;
    return r;
  }
  WORD r = ddd_GetDataByIDX(full, main, linked, c, id, 0, &found);
  if (r != DDD_OK) return r;
  *category = c;
  *record = found;
  return DDD_OK;
}

WORD ddma_GetItemDataByDEVMODE(BOOL full, DddOpenFile* main, DddOpenFile* linked, const DddOptionData* option,
                               const void* value, WORD* category, DddOptionItemData** selectItem) {
  if (category == nullptr || selectItem == nullptr) return DDD_ERR_FORMAT;
  *category = 0;
  *selectItem = nullptr;
  if (option == nullptr || !isOption(option->h.kind) || value == nullptr) return DDD_ERR_FORMAT;
  if (option->selectItems.count == 0) return DDD_ERR_NOT_FOUND;
  const WORD itemCategory = itemCategoryOf(option->h.kind);
  WORD index = 0;
  // Same search as in ddma_GetRuleHolder, but the entries come from the record in memory, so no
  // seek is needed. Candidates are compared in the file, and just the match is loaded as a record
  // afterwards.
  WORD r = findSelectItem(main, linked, itemCategory, option->selectItems.count,
                          [option](WORD n, WORD* entry) {
                            *entry = option->selectItems.items[n];
                            return DDD_OK;
                          },
                          value, &index);
  DddRecordHeader* record = nullptr;
  if (r == DDD_OK) r = ddd_GetDataByIndexX(full, main, linked, itemCategory, index, &record);
  if (r != DDD_OK) return r;
  *category = itemCategory;
  *selectItem = reinterpret_cast<DddOptionItemData*>(record);
  return DDD_OK;
}

WORD ddd_GetItemDataByIndexX(BOOL full, BOOL useDefault, DddOpenFile* main, DddOpenFile* linked,
                             const DddOptionData* option, WORD n, WORD* category, DddOptionItemData** selectItem) {
  if (category == nullptr || selectItem == nullptr) return DDD_ERR_FORMAT;
  *category = 0;
  *selectItem = nullptr;
  if (option == nullptr || !isOption(option->h.kind)) return DDD_ERR_FORMAT;
  // With useDefault the caller's n is ignored. A stored default of 0 then ends as not found, while
  // a 0 passed by the caller is a format error.
  if (useDefault) n = option->defaultIndex;
  else if (n == 0) return DDD_ERR_FORMAT;
  if (n == 0 || n > option->selectItems.count) return DDD_ERR_NOT_FOUND;
  WORD itemCategory = itemCategoryOf(option->h.kind);
  DddRecordHeader* record = nullptr;
  WORD r = ddd_GetDataByIDX(full, main, linked, itemCategory, option->selectItems.items[n - 1], 0, &record);
  if (r != DDD_OK) return r;
  *category = itemCategory;
  *selectItem = reinterpret_cast<DddOptionItemData*>(record);
  return DDD_OK;
}

WORD ddma_GetItemDataX(BOOL full, DddOpenFile* main, DddOpenFile* linked, WORD ddmid, WORD n, WORD* category,
                       DddRecordHeader** record) {
  if (category == nullptr || record == nullptr) return DDD_ERR_FORMAT;
  *category = 0;
  *record = nullptr;
  if (main == nullptr || linked == nullptr || n == 0) return DDD_ERR_FORMAT;
  WORD c, id;
  DDMIDtoCategory(ddmid, nullptr, &c, &id);
  if (isOption(c)) {
    DddRecordHeader* option = nullptr;
    // Read in full for its select item table, independent of the caller's full, which is passed on
    // to the choice itself.
    WORD r = ddd_GetDataByIDX(TRUE, main, linked, c, id, 0, &option);
    if (r != DDD_OK) return r;
    DddOptionItemData* item = nullptr;
    r = ddd_GetItemDataByIndexX(full, FALSE, main, linked, reinterpret_cast<DddOptionData*>(option), n, category, &item);
    ddd_Free(&option);
    *record = reinterpret_cast<DddRecordHeader*>(item);
    return r;
  }
  // Of the remaining categories only trays and papers can be counted through; the model name and
  // paper types end here as not found.
  if (c != DDD_CAT_INPUT_TRAY && c != DDD_CAT_OUTPUT_TRAY && c != DDD_CAT_PAPER) return DDD_ERR_NOT_FOUND;
  WORD r = ddd_GetDataByIndexX(full, main, linked, c, n, record);
  if (r == DDD_OK) *category = c;
  return r;
}

// The result points into the record and dies with it, so callers that free the record must copy
// the name first. Null means a kind without a name here, or a record whose name is missing.
LPCWSTR ddd_GetNameFromData(const DddRecordHeader* record) {
  if (record == nullptr) return nullptr;
  switch (record->kind) {
    case DDD_CAT_DEVICE_OPTION:
    case DDD_CAT_DOCUMENT_ITEM: return reinterpret_cast<const DddOptionData*>(record)->name.text;
    case DDD_CAT_INPUT_TRAY:
    case DDD_CAT_OUTPUT_TRAY: return reinterpret_cast<const DddTrayData*>(record)->name.text;
    case DDD_CAT_PAPER: return reinterpret_cast<const DddPaperData*>(record)->name.text;
    case DDD_CAT_FONT: return reinterpret_cast<const DddFontData*>(record)->name.text;
    case DDD_CAT_DEVICE_OPTION_ITEM:
    case DDD_CAT_DOCUMENT_OPTION_ITEM: return reinterpret_cast<const DddOptionItemData*>(record)->name.text;
    default: return nullptr;
  }
}

WORD ddma_GetNameFromDDD(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, const void* value, LPWSTR* name) {
  if (name == nullptr) return DDD_ERR_FORMAT;
  *name = nullptr;
  WORD category;
  void* record = nullptr;
  WORD r = ddma_GetDataX(FALSE, main, linked, ddmid, value, &category, &record);
  if (r != DDD_OK) return r;
  // For the model name the result is already a new string, so it goes to the caller as it is and
  // without the release used for records.
  if (category == DDD_CAT_FILEINFO) {
    *name = static_cast<LPWSTR>(record);
    return DDD_OK;
  }
  LPCWSTR found = ddd_GetNameFromData(static_cast<DddRecordHeader*>(record));
  if (found != nullptr) *name = dddWideDup(found);
  ddd_Free(&record, DDD_KIND_ANY);
  // found is only compared with null here, as its text went with the record. A record without a
  // name gives a format error, a failed copy a memory error.
  if (found == nullptr) return DDD_ERR_FORMAT;
  return *name != nullptr ? DDD_OK : DDD_ERR_MEMORY;
}

WORD ddma_GetRefDataX(BOOL full, DddOpenFile* main, DddOpenFile* linked, const DddOptionItemData* selectItem,
                      WORD* category, DddRecordHeader** record) {
  if (category == nullptr || record == nullptr) return DDD_ERR_FORMAT;
  *category = 0;
  *record = nullptr;
  if (selectItem == nullptr || !isSelectItem(selectItem->h.kind)) return DDD_ERR_FORMAT;
  WORD r = ddd_GetDataByIDX(full, main, linked, selectItem->refCategory, selectItem->refId, 0, record);
  if (r == DDD_OK) *category = (*record)->kind;
  return r;
}

WORD local_SetNameAndDevmode(const DddRecordHeader* record, LPWSTR* name, void** value, WORD* type) {
  *name = nullptr;
  *value = nullptr;
  *type = 0;
  LPCWSTR recordName = ddd_GetNameFromData(record);
  switch (record->kind) {
    case DDD_CAT_DEVICE_OPTION:
    // An option as such has a name but no value of its own: the value stays null and the type 0.
    case DDD_CAT_DOCUMENT_ITEM: break;
    case DDD_CAT_INPUT_TRAY:
    case DDD_CAT_OUTPUT_TRAY:
    case DDD_CAT_PAPER: {
      // The value of a tray or paper is its record id as a word, the same form that
      // DDMIDtoCategory reads back from a caller's value.
      auto* id = static_cast<WORD*>(dddAllocValue(sizeof(WORD)));
      if (id == nullptr) return DDD_ERR_MEMORY;
      *id = record->id;
      *value = id;
      *type = DDD_TYPE_U16;
      break;
    }
    case DDD_CAT_DEVICE_OPTION_ITEM:
    case DDD_CAT_DOCUMENT_OPTION_ITEM: {
      const DddValue& v = reinterpret_cast<const DddOptionItemData*>(record)->value;
      if (v.value != nullptr) {
        *value = dddAllocValue(v.size);
        if (*value == nullptr) return DDD_ERR_MEMORY;
        std::memcpy(*value, v.value, v.size);
      }
      *type = v.type;
      break;
    }
    default: return DDD_ERR_FORMAT;
  }
  // The name is copied last, so a failure has just the value to undo; the outputs are then all
  // empty again and the caller has nothing to free.
  if (recordName != nullptr) {
    *name = dddWideDup(recordName);
    if (*name == nullptr) {
      dddFreeBlock(*value);
      *value = nullptr;
      *type = 0;
      return DDD_ERR_MEMORY;
    }
  }
  return DDD_OK;
}

WORD ddma_GetNameAndDEVMODE(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, WORD n, LPWSTR* name, void** value,
                            WORD* type) {
  if (name == nullptr || value == nullptr || type == nullptr) return DDD_ERR_FORMAT;
  *name = nullptr;
  *value = nullptr;
  *type = 0;
  if (n == 0) return DDD_ERR_FORMAT;
  WORD category;
  DddRecordHeader* record = nullptr;
  WORD r = ddma_GetItemDataX(TRUE, main, linked, ddmid, n, &category, &record);
  if (r != DDD_OK) return r;
  r = local_SetNameAndDevmode(record, name, value, type);
  ddd_Free(&record);
  return r;
}

WORD ddma_GetIconData(DddOpenFile* main, DddOpenFile* linked, const DddRecordHeader* record, DddIconRawData** icon) {
  if (icon == nullptr) return DDD_ERR_FORMAT;
  *icon = nullptr;
  if (record == nullptr) return DDD_ERR_FORMAT;
  WORD iconId;
  if (isOption(record->kind)) iconId = reinterpret_cast<const DddOptionData*>(record)->iconId;
  else if (isSelectItem(record->kind)) iconId = reinterpret_cast<const DddOptionItemData*>(record)->iconId;
  else return DDD_ERR_FORMAT;
  // Icon id 0 means the record has no icon. ddma_GetGUIData accepts this result and goes on
  // without one.
  if (iconId == 0) return DDD_ERR_NOT_FOUND;
  DddRecordHeader* found = nullptr;
  WORD r = ddd_GetDataByIDX(TRUE, main, linked, DDD_CAT_ICON, iconId, 0, &found);
  if (r != DDD_OK) return r;
  // The raw data changes hands: the icon record is freed without it.
  auto* iconRecord = reinterpret_cast<DddIconData*>(found);
  *icon = iconRecord->raw;
  iconRecord->raw = nullptr;
  ddd_Free(&found);
  return *icon != nullptr ? DDD_OK : DDD_ERR_NOT_FOUND;
}

WORD ddma_GetGUIData(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, WORD n, DddGuiData** gui) {
  if (gui == nullptr) return DDD_ERR_FORMAT;
  *gui = nullptr;
  WORD category;
  DddRecordHeader* record = nullptr;
  WORD r;
  // n counts the item's choices from 1, while 0 asks for the item itself.
  if (n != 0) {
    r = ddma_GetItemDataX(TRUE, main, linked, ddmid, n, &category, &record);
  } else {
    void* found = nullptr;
    r = ddma_GetDataX(TRUE, main, linked, ddmid, nullptr, &category, &found);
    // The model name arrives as a plain string and not as a record. Treating it as one below would
    // read its characters as a header, so it is freed as a block and refused.
    if (r == DDD_OK && category == DDD_CAT_FILEINFO) {
      dddFreeBlock(found);
      return DDD_ERR_FORMAT;
    }
    record = static_cast<DddRecordHeader*>(found);
  }
  if (r != DDD_OK) return r;
  auto* data = reinterpret_cast<DddGuiData*>(DALLOC_AllocData(record->file, DDD_KIND_GUI_DATA));
  if (data == nullptr) {
    ddd_Free(&record);
    return DDD_ERR_MEMORY;
  }
  data->h.id = record->id;
  void* value = nullptr;
  WORD type = 0;
  r = local_SetNameAndDevmode(record, &data->name, &value, &type);
  // Value and type are stored before r is examined, so on an error they belong to data and are
  // released together with it.
  data->value = value;
  data->valueType = type;
  if (r == DDD_OK && (isOption(record->kind) || isSelectItem(record->kind))) {
    WORD iconResult = ddma_GetIconData(main, linked, record, &data->icon);
    if (iconResult != DDD_OK && iconResult != DDD_ERR_NOT_FOUND) r = iconResult;
  }
  ddd_Free(&record);
  if (r != DDD_OK) {
    ddd_Free(&data, DDD_KIND_GUI_DATA);
    return r;
  }
  *gui = data;
  return DDD_OK;
}

DWORD optionID2optionFlag(WORD ddmid) {
  // The first identifier of a range gives bit 0: 0x1003 gives 1 << 2 = 4. Identifiers outside the
  // two ranges give 0, which matches no flag.
  if (ddmid >= 0x1001 && ddmid <= 0x1020) return 1u << (ddmid - 0x1001);
  if (ddmid >= 0x1021 && ddmid <= 0x1040) return 1u << (ddmid - 0x1021);
  return 0;
}

WORD ddma_IsDefaultOption(DddOpenFile* main, DddOpenFile*, WORD ddmid) {
  // When there is no main file, the identifier is no device option or the flags cannot be read,
  // the answer is 1, the same as for an option that is not present.
  if (main == nullptr || ddmid < 0x1001 || ddmid > 0x1109) return 1;
  DWORD flags;
  if (ddd_GetPrinterInfo_orderedItem(main, DDD_PI_DEFAULT_OPTIONS, 4, 0, &flags) != DDD_OK) return 1;
  return (flags & optionID2optionFlag(ddmid)) != 0 ? 0 : 1;
}

WORD ddma_GetDefaultPDEV(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, void** value, WORD* type) {
  if (value == nullptr || type == nullptr) return DDD_ERR_FORMAT;
  *value = nullptr;
  *type = 0;
  if (main == nullptr || linked == nullptr) return DDD_ERR_FORMAT;
  BYTE valueType;
  WORD size;
  void* v = nullptr;
  // The stored default comes through the cache, which is handed the function that reads it from
  // the file. The block received here is owned: the corrections below may overwrite or replace it,
  // and it is freed on an error.
  WORD r = dddCachedStoredDefault(main, linked, ddmid, local_GetDefaultPDEV_from_DDD, &v, &valueType, &size);
  if (r != DDD_OK) return r;
  const DddLocaleServices* locale = dddLocaleServices();
  // Only the items the capability words correct read them (a walk of the printer information).
  DWORD caps[2] = {};
  if (ddmid == kPaperSizeId || ddmid == kPaperGroupId || ddmid == k8K16KId) capabilityWords(main, caps);
  if (ddmid == kPaperSizeId) {
    // The service gets the masked capability bit and decides. Answer 1 makes paper 1 the default,
    // written as a word; another answer keeps the stored paper.
    if (locale->letterFlag(caps[0] & kLetterDecidesPaper) == 1) r = replaceDefault(&v, &size, 1, 2);
  } else if (ddmid == kPaperGroupId && (caps[1] & 0x1) != 0) {
    BYTE group = locale->paperSizeGroupDefault(caps[1] & 0x80);
    if (group != kLocaleUnknown) r = replaceDefault(&v, &size, group, 1);
  } else if (ddmid == k8K16KId && (caps[1] & 0x2) != 0) {
    BYTE answer = locale->default8K16K();
    if (answer != kLocaleUnknown) r = replaceDefault(&v, &size, answer, 1);
  } else if (ddmid == kFaxHeaderId) {
    WORD lang;
    // When the language cannot be determined the stored default stays. Any known language other
    // than 1041 sets the value to the single byte 1.
    if (locale->langId(&lang) && lang != kJapaneseLangId) r = replaceDefault(&v, &size, 1, 1);
  }
  if (r != DDD_OK) {
    // A failed correction leaves the earlier block in v, so it is released here, and the caller
    // keeps the null value and type 0 set at the start.
    dddFreeBlock(v);
    return r;
  }
  *value = v;
  *type = valueType;
  return DDD_OK;
}
