#include "core/ddd/ddd_check.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "core/ddd/ddd_format.h"
#include "core/ddd/ddd_read.h"
#include "core/ddd/ddd_schema.h"
#include "core/ddd/ddd_services.h"
#include "platform/win/atom.h"

namespace {

std::string BytesOf(const DddOpenFile* file) { return std::to_string(file->size) + " bytes"; }

// A fixed header text up to its NUL (at most its field's width).
std::string HeaderField(const BYTE* image, DWORD offset, DWORD size) {
  std::string out;
  for (DWORD i = 0; i < size && image[offset + i] != 0; ++i) out.push_back(static_cast<char>(image[offset + i]));
  return out;
}

DWORD LittleEndian(const BYTE* b, size_t n) {
  DWORD v = 0;
  for (size_t i = n; i-- > 0;) v = v << 8 | b[i];
  return v;
}

// One printer-information element: a text (u16 length, then its body) or a number of the row's size.
WORD SkipPrinterInfoElement(DddOpenFile* file, const DddPrinterInfoDef& row) {
  if (row.size != 0) return DFILE_Skip(file, row.size);
  WORD length;
  WORD r = DFILE_ReadU16(file, &length);
  if (r != DDD_OK || length == 0) return r;
  LPWSTR text = nullptr;
  r = DFILE_ReadNegativeString(file, &text, &length);
  dddFreeBlock(text);
  return r;
}

// The whole printer information in file order.
WORD CheckPrinterInfo(DddOpenFile* main, std::string* problem) {
  WORD r = DFILE_Seek(main, 0, DDD_PRINTER_INFO_OFFSET);
  if (r != DDD_OK) {
    *problem = "the printer information at offset " + std::to_string(DDD_PRINTER_INFO_OFFSET) + " lies past the end (" +
               BytesOf(main) + ")";
    return r;
  }
  for (const DddPrinterInfoDef* row = _def_PrinterInfo; row->item != DDD_PRINTER_INFO_ITEMS; ++row) {
    const std::string item = "printer information item " + std::to_string(row->item) + " (" + row->name + ")";
    DWORD at = main->pos;
    WORD count = row->count;
    if (count == 0 && (r = DFILE_ReadU16(main, &count)) != DDD_OK) {
      *problem = item + ": its element count at offset " + std::to_string(at) + " passes the end of the file (" +
                 BytesOf(main) + ")";
      return r;
    }
    for (WORD i = 0; i < count; ++i) {
      at = main->pos;
      if ((r = SkipPrinterInfoElement(main, *row)) != DDD_OK) {
        *problem = item + ": element " + std::to_string(i + 1) + " of " + std::to_string(count) + " at offset " +
                   std::to_string(at) +
                   (r == DDD_ERR_MEMORY ? " cannot be read: out of memory"
                                        : " passes the end of the file (" + BytesOf(main) + ")");
        return r;
      }
    }
  }
  return DDD_OK;
}

// The category table and one category's index, both inside the main file; *table receives the index's
// offset and *count its entries.
WORD CheckCategoryIndex(DddOpenFile* main, const DddCategoryDef& def, DWORD* table, WORD* count,
                        std::string* problem) {
  DWORD distance = 0;
  WORD r = DFILE_Seek(main, 0, DDD_PRINTER_INFO_OFFSET);
  if (r == DDD_OK) r = DFILE_ReadU32(main, &distance);
  const uint64_t categoryTable = uint64_t{DDD_CATEGORY_BASE} + distance;
  if (r == DDD_OK && categoryTable > main->size) r = DDD_ERR_FORMAT;
  if (r != DDD_OK) {
    *problem = "printer information item 0 puts the category table at offset " + std::to_string(categoryTable) +
               ", past the end of the file (" + BytesOf(main) + ")";
    return r;
  }
  // The whole table first: a table cut short is named as such, not by the index it points to.
  const uint64_t end = categoryTable + 6 + uint64_t{DDD_CATEGORY_COUNT} * 7;
  if (end > main->size) {
    *problem = "the category table at offset " + std::to_string(categoryTable) + " ends before its " +
               std::to_string(DDD_CATEGORY_COUNT) + " entries (they need up to offset " + std::to_string(end) + ", " +
               BytesOf(main) + ")";
    return DDD_ERR_FORMAT;
  }
  const uint64_t entry = categoryTable + 6 + static_cast<uint64_t>(dddCategoryPosition(def.category)) * 7;
  DWORD offset = 0;
  r = DFILE_Seek(main, 0, static_cast<DWORD>(entry + 3));
  if (r == DDD_OK) r = DFILE_ReadU32(main, &offset);
  if (r == DDD_OK) r = DFILE_Seek(main, 0, offset);
  if (r == DDD_OK) r = DFILE_Skip(main, 4);
  if (r == DDD_OK) r = DFILE_ReadU16(main, count);
  if (r != DDD_OK) {
    *problem = "the " + std::string(def.name) + " index at offset " + std::to_string(offset) +
               " lies past the end of the file (" + BytesOf(main) + ")";
    return r;
  }
  if (uint64_t{offset} + 6 + uint64_t{*count} * 7 > main->size) {
    *problem = "the " + std::string(def.name) + " index at offset " + std::to_string(offset) + " claims " +
               std::to_string(*count) + " entries, which pass the end of the file (" + BytesOf(main) + ")";
    return DDD_ERR_FORMAT;
  }
  *table = offset;
  return DDD_OK;
}

// Names an index entry whose record did not read: its id, where it lies and in which file.
std::string RecordProblem(DddOpenFile* main, DddOpenFile* linked, const DddCategoryDef& def, DWORD table, WORD index,
                          WORD result) {
  const BYTE* entry = main->image + table + 6 + (index - 1) * 7u;
  const DWORD id = LittleEndian(entry + 1, 2);
  const DWORD offset = LittleEndian(entry + 3, 4);
  const bool inMain = entry[0] == DDD_FILE_MAIN;
  const DddOpenFile* holder = inMain ? main : linked;
  const std::string out = std::string(def.name) + " record " + std::to_string(index) + " (id " + std::to_string(id) +
                          " at offset " + std::to_string(offset) + " of the " + (inMain ? "main" : "linked") + " file)";
  if (holder == nullptr || !holder->open) return out + ": the pair has no linked file";
  if (offset >= holder->size) return out + " lies past the end of the file (" + BytesOf(holder) + ")";
  if (result == DDD_ERR_MEMORY) return out + " cannot be read: out of memory";
  // A failed read leaves the position where it started.
  return out + " is damaged: its read stopped at offset " + std::to_string(holder->pos) + " (" + BytesOf(holder) + ")";
}

// The images of a pair, told apart by their sizes and the hashes of their bytes, as an atom name: the
// process's atom table is shared by every module that reads the model, so that a pair is read whole
// once per process, whichever module opens it first.
std::u16string SoundPairName(const DddOpenFile* main, const DddOpenFile* linked) {
  auto hash = [](const DddOpenFile* file) -> size_t {
    return file->open ? std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(file->image), file->size))
                      : 0;
  };
  char text[96];
  std::snprintf(text, sizeof text, "kvt sound model pair %016zx %08x %016zx %08x", hash(main), main->size, hash(linked),
                linked->open ? linked->size : 0);
  return std::u16string(text, text + std::strlen(text));
}

}  // namespace

std::string dddHeaderProblem(const BYTE* image, DWORD size) {
  if (size < DDD_HEADER_SIZE) {
    return "the file ends at byte " + std::to_string(size) + ", inside its " + std::to_string(DDD_HEADER_SIZE) +
           "-byte header";
  }
  WORD major, minor, build;
  if (!DFILE_strToVersion(reinterpret_cast<const char*>(image) + DDD_VERSION_TEXT_OFFSET, DDD_VERSION_TEXT_SIZE, &major,
                          &minor, &build)) {
    return "the version text \"" + HeaderField(image, DDD_VERSION_TEXT_OFFSET, DDD_VERSION_TEXT_SIZE) +
           "\" is not of the form TEXT:MAJOR.MINOR.BUILD (major and minor up to 255, build up to 65535)";
  }
  return "";
}

WORD ddd_CheckPair(DddOpenFile* main, DddOpenFile* linked, std::string* problem) {
  const DWORD keepMain = main->pos, keepLinked = linked->pos;
  WORD r = CheckPrinterInfo(main, problem);
  // Every index first, so that damage to the tables is named before a record that depends on them.
  constexpr WORD kFirst = DDD_CAT_DEVICE_OPTION, kLast = kFirst + DDD_CATEGORY_COUNT - 1;
  DWORD tables[kLast + 1] = {};
  WORD counts[kLast + 1] = {};
  for (WORD category = kFirst; r == DDD_OK && category <= kLast; ++category)
    r = CheckCategoryIndex(main, *dddCategoryDef(category), &tables[category], &counts[category], problem);
  for (WORD category = kFirst; r == DDD_OK && category <= kLast; ++category) {
    const DddCategoryDef& def = *dddCategoryDef(category);
    for (WORD index = 1; r == DDD_OK && index <= counts[category]; ++index) {
      DddRecordHeader* record = nullptr;
      r = ddd_GetDataByIndexX(TRUE, main, linked, category, index, &record);
      if (r == DDD_OK)
        ddd_Free(&record);
      else
        *problem = RecordProblem(main, linked, def, tables[category], index, r);
    }
  }
  main->pos = keepMain;
  linked->pos = keepLinked;
  return r;
}

WORD dddCheckPairOnce(DddOpenFile* main, DddOpenFile* linked, std::string* problem) {
  const std::u16string name = SoundPairName(main, linked);
  if (FindAtomW(name.c_str()) != 0) return DDD_OK;
  const WORD r = ddd_CheckPair(main, linked, problem);
  if (r == DDD_OK) AddAtomW(name.c_str());
  return r;
}
