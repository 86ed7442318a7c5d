// Walking PrinterInfo by the element table.
#include "core/ddd/ddd_printer_info.h"

namespace {

// Reads the element count of the item at the position (stored or from the table).
WORD readCount(DddOpenFile* file, const DddPrinterInfoDef& row, WORD* count) {
  // A fixed count takes no bytes in the file; a table count of 0 means a u16 count is stored ahead
  // of the elements. Reading it moves the position, so call this once per visit to an item.
  if (row.count != 0) {
    *count = row.count;
    return DDD_OK;
  }
  return DFILE_ReadU16(file, count);
}

// A row size of 0 marks elements with their own u16 length: a stored length of 12 moves the
// position by 14 bytes in total.
WORD skipElement(DddOpenFile* file, const DddPrinterInfoDef& row) {
  WORD size = row.size;
  if (size == 0) {
    WORD r = DFILE_ReadU16(file, &size);
    if (r != DDD_OK) return r;
  }
  return DFILE_Skip(file, size);
}

}  // namespace

// Items have no stored offsets, so the position is found by stepping over each earlier item. The
// table must therefore follow the file's order. An earlier item with a stored count of 3 and
// 4-byte elements takes 2 + 12 = 14 bytes.
const DddPrinterInfoDef* ddd_GotoPrinterInfoDef(DddOpenFile* file, WORD item) {
  if (file == nullptr || !file->open || item >= DDD_PRINTER_INFO_ITEMS) return nullptr;
  if (DFILE_Seek(file, 0, DDD_PRINTER_INFO_OFFSET) != DDD_OK) return nullptr;
  for (const DddPrinterInfoDef* row = _def_PrinterInfo; row->item != DDD_PRINTER_INFO_ITEMS; ++row) {
    // Tested before readCount, so that the caller finds a stored count still unread.
    if (row->item == item) return row;
    WORD count;
    if (readCount(file, *row, &count) != DDD_OK) return nullptr;
    for (WORD i = 0; i < count; ++i) {
      if (skipElement(file, *row) != DDD_OK) return nullptr;
    }
  }
  return nullptr;
}

// An answer of 0 can mean an empty item as well as a failed walk or read.
WORD ddd_GetPrinterInfo_numOfItem(DddOpenFile* file, WORD item) {
  const DddPrinterInfoDef* row = ddd_GotoPrinterInfoDef(file, item);
  WORD count = 0;
  if (row == nullptr || readCount(file, *row, &count) != DDD_OK) return 0;
  return count;
}

WORD ddd_GetPrinterInfo_orderedItem(DddOpenFile* file, WORD item, WORD elementSize, WORD index, void* buffer) {
  // Text rows have size 0, so a zero elementSize would otherwise match them below.
  if (buffer == nullptr || elementSize == 0) return DDD_ERR_FORMAT;
  const DddPrinterInfoDef* row = ddd_GotoPrinterInfoDef(file, item);
  // A text item or a caller that names another width would read the wrong bytes.
  if (row == nullptr || row->size != elementSize) return DDD_ERR_FORMAT;
  WORD count;
  WORD r = readCount(file, *row, &count);
  if (r != DDD_OK) return r;
  if (index >= count) return DDD_ERR_FORMAT;
  // index counts from 0: index 2 with 4-byte elements skips 8 bytes. The cast keeps the product
  // unsigned, and two WORD factors always fit in a DWORD.
  r = DFILE_Skip(file, static_cast<DWORD>(index) * elementSize);
  if (r != DDD_OK) return r;
  return DFILE_ReadFile(file, buffer, elementSize);
}

// Puts the bytes together with the lowest first, so a 2-byte element 34 12 gives 0x1234 and the
// unread upper bytes stay zero. Failure also gives 0, which a stored zero cannot be told from.
DWORD ddd_GetPrinterInfo_orderedItem_Indirect(DddOpenFile* file, WORD item, WORD elementSize, WORD index) {
  if (elementSize > 4) return 0;
  BYTE bytes[4] = {};
  if (ddd_GetPrinterInfo_orderedItem(file, item, elementSize, index, bytes) != DDD_OK) return 0;
  return static_cast<DWORD>(bytes[0]) | (static_cast<DWORD>(bytes[1]) << 8) | (static_cast<DWORD>(bytes[2]) << 16) |
         (static_cast<DWORD>(bytes[3]) << 24);
}

WORD ddd_GetPrinterInfo_orderedString(DddOpenFile* file, WORD item, WORD index, LPWSTR* text) {
  if (text == nullptr) return DDD_ERR_FORMAT;
  *text = nullptr;
  const DddPrinterInfoDef* row = ddd_GotoPrinterInfoDef(file, item);
  if (row == nullptr || row->size != 0) return DDD_ERR_FORMAT;
  WORD count;
  WORD r = readCount(file, *row, &count);
  if (r != DDD_OK) return r;
  if (index >= count) return DDD_ERR_FORMAT;
  // Strings differ in length, so the ones before index are stepped over one at a time.
  for (WORD i = 0; i < index; ++i) {
    r = skipElement(file, *row);
    if (r != DDD_OK) return r;
  }
  WORD length;
  r = DFILE_ReadU16(file, &length);
  if (r != DDD_OK) return r;
  // An empty string is reported as a format error and *text stays null.
  if (length == 0) return DDD_ERR_FORMAT;
  return DFILE_ReadNegativeString(file, text, &length);
}

// Drops the result code: a null return stands for an unknown item, an index out of range, an empty
// string or a failed read.
LPWSTR ddd_GetPrinterInfo_orderedString_Indirect(DddOpenFile* file, WORD item, WORD index) {
  LPWSTR text = nullptr;
  ddd_GetPrinterInfo_orderedString(file, item, index, &text);
  return text;
}
