// Field accessors on records, pictures by reference, and printer-information strings.
#include <cstring>

#include "core/ddd/ddd_access.h"
#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_services.h"
#include "core/ddd/ddd_strings.h"

namespace {

// Checks the record's kind before casting it, so a null record and a record of another kind both
// come back as null. The accessors below use this result as their type test, and the two tray
// kinds share one layout.
const DddTrayData* DddFieldsTray(const DddRecordHeader* r) {
  return r != nullptr && (r->kind == DDD_CAT_INPUT_TRAY || r->kind == DDD_CAT_OUTPUT_TRAY)
             ? reinterpret_cast<const DddTrayData*>(r) : nullptr;
}

const DddPaperData* DddFieldsPaper(const DddRecordHeader* r) {
  return r != nullptr && r->kind == DDD_CAT_PAPER ? reinterpret_cast<const DddPaperData*>(r) : nullptr;
}

const DddFontData* font(const DddRecordHeader* r) {
  return r != nullptr && r->kind == DDD_CAT_FONT ? reinterpret_cast<const DddFontData*>(r) : nullptr;
}

// Same contract as the other casts: null unless the kind matches, so callers can test and use the
// result in one expression.
const DddZoltData* zolt(const DddRecordHeader* r) {
  return r != nullptr && r->kind == DDD_CAT_ZOLT ? reinterpret_cast<const DddZoltData*>(r) : nullptr;
}

// Reads an image record in full and takes its bitmap block out of it.
WORD takePicture(DddOpenFile* main, DddOpenFile* linked, WORD imageId, BYTE** picture, WORD* value1, WORD* value2) {
  // The record is read on every call, since the picture is handed over and not lent. The two
  // values are optional and, like the picture, are written only once the read has succeeded.
  DddRecordHeader* record = nullptr;
  WORD r = ddd_GetDataByIDX(TRUE, main, linked, DDD_CAT_IMAGE, imageId, 0, &record);
  if (r != DDD_OK) return r;
  auto* image = reinterpret_cast<DddImageData*>(record);
  *picture = image->picture.data;
  // The block now belongs to the caller. Clearing the record's pointer before ddd_Free keeps the
  // record from releasing it.
  image->picture.data = nullptr;
  if (value1 != nullptr) *value1 = image->value1;
  if (value2 != nullptr) *value2 = image->value2;
  ddd_Free(&record);
  return DDD_OK;
}

}  // namespace

// Returns a pointer into the record itself, valid only as long as the record is. The size
// accessors for papers below work the same way.
const DddPoint* ddd_GetTrayLowerPaper(const DddRecordHeader* r) { return DddFieldsTray(r) ? &DddFieldsTray(r)->lower : nullptr; }
const DddPoint* ddd_GetTrayUpperPaper(const DddRecordHeader* r) { return DddFieldsTray(r) ? &DddFieldsTray(r)->upper : nullptr; }

// Elements are counted from 1: with three papers, n = 3 gives items[2] and n = 4 gives
// DDD_ERR_NOT_FOUND, which lets a caller walk the list until that result. Zero or a record that is
// not a tray is DDD_ERR_FORMAT. The element stays inside the record.
WORD ddd_GetAcceptablePaperID(const DddRecordHeader* r, WORD n, const WORD** element) {
  if (element == nullptr) return DDD_ERR_FORMAT;
  *element = nullptr;
  if (DddFieldsTray(r) == nullptr || n == 0) return DDD_ERR_FORMAT;
  if (n > DddFieldsTray(r)->papers.count) return DDD_ERR_NOT_FOUND;
  *element = &DddFieldsTray(r)->papers.items[n - 1];
  return DDD_OK;
}

// Counts from 1 like ddd_GetAcceptablePaperID, but copies the id out, so the result does not
// depend on the record's lifetime. The id is 0 on failure.
WORD ddd_GetAcceptableFeedID(const DddRecordHeader* r, WORD n, WORD* id) {
  if (id == nullptr) return DDD_ERR_FORMAT;
  *id = 0;
  if (DddFieldsTray(r) == nullptr || n == 0) return DDD_ERR_FORMAT;
  if (n > DddFieldsTray(r)->feeds.count) return DDD_ERR_NOT_FOUND;
  *id = DddFieldsTray(r)->feeds.items[n - 1];
  return DDD_OK;
}

const DddPoint* ddd_GetPaperLower(const DddRecordHeader* r) { return DddFieldsPaper(r) ? &DddFieldsPaper(r)->paperLower : nullptr; }
const DddPoint* ddd_GetPaperUpper(const DddRecordHeader* r) { return DddFieldsPaper(r) ? &DddFieldsPaper(r)->paperUpper : nullptr; }
const DddPoint* ddd_GetImageableSizeLower(const DddRecordHeader* r) {
  return DddFieldsPaper(r) ? &DddFieldsPaper(r)->imageableLower : nullptr;
}
const DddPoint* ddd_GetImageableSizeUpper(const DddRecordHeader* r) {
  return DddFieldsPaper(r) ? &DddFieldsPaper(r)->imageableUpper : nullptr;
}

// Copies both points or neither: a wrong kind or one missing output leaves the other output
// untouched.
WORD ddd_GetMarginDefault(const DddRecordHeader* r, DddPoint* first, DddPoint* second) {
  if (DddFieldsPaper(r) == nullptr || first == nullptr || second == nullptr) return DDD_ERR_FORMAT;
  *first = DddFieldsPaper(r)->marginFirst;
  *second = DddFieldsPaper(r)->marginSecond;
  return DDD_OK;
}

// The name is lent, not copied: it points to the font record's own string and must not be freed by
// the caller.
WORD ddd_GetSubstFontName(const DddRecordHeader* r, WORD n, LPCWSTR* name) {
  if (name == nullptr) return DDD_ERR_FORMAT;
  *name = nullptr;
  if (font(r) == nullptr || n == 0) return DDD_ERR_FORMAT;
  if (n > font(r)->substitutes.count) return DDD_ERR_NOT_FOUND;
  *name = font(r)->substitutes.items[n - 1];
  return DDD_OK;
}

// A font whose block has no data counts as having none, so a non-null result has a non-null data
// pointer.
const DddBlock* ddd_GetKFMData(const DddRecordHeader* r) {
  return font(r) != nullptr && font(r)->kfm.data != nullptr ? &font(r)->kfm : nullptr;
}

namespace {

// The two record kinds that carry a typed list, fonts and ADC queries, are told apart here alone,
// so that ddd_GetNumOfDataEx and ddd_GetDataEx agree on which list they count and index.
const DddList<DddTypedValue>* typedValues(const DddRecordHeader* r) {
  if (font(r) != nullptr) return &font(r)->values;
  if (r != nullptr && r->kind == DDD_CAT_ADC_QUERY) return &reinterpret_cast<const DddAdcQueryData*>(r)->valueMap;
  return nullptr;
}

}  // namespace

WORD ddd_GetNumOfDataEx(const DddRecordHeader* r, WORD* count) {
  const DddList<DddTypedValue>* list = typedValues(r);
  if (list == nullptr || count == nullptr) return DDD_ERR_FORMAT;
  *count = list->count;
  return DDD_OK;
}

WORD ddd_GetDataEx(const DddRecordHeader* r, WORD n, WORD* size, WORD* type, const void** value) {
  const DddList<DddTypedValue>* list = typedValues(r);
  if (list == nullptr || size == nullptr || type == nullptr || value == nullptr) return DDD_ERR_FORMAT;
  // Here n = 0 is DDD_ERR_NOT_FOUND, the same as an index past the end, unlike the tray and font
  // lists. The outputs are not written on failure.
  if (n == 0 || n > list->count) return DDD_ERR_NOT_FOUND;
  // For text the value is the string pointer itself; for other types it is the address of the slot
  // inside the record, from which size bytes can be read. Both stay the record's.
  const DddTypedValue& v = list->items[n - 1];
  *size = v.size;
  *type = v.type;
  *value = v.type == DDD_TYPE_TEXT ? static_cast<const void*>(v.text) : static_cast<const void*>(&v.slot);
  return DDD_OK;
}

WORD ddd_GetQueryString(const DddRecordHeader* r, WORD n, LPCWSTR* text) {
  if (text == nullptr) return DDD_ERR_FORMAT;
  *text = nullptr;
  if (r == nullptr || r->kind != DDD_CAT_ADC_QUERY) return DDD_ERR_FORMAT;
  const auto& keys = reinterpret_cast<const DddAdcQueryData*>(r)->keys;
  // An index past the end is DDD_ERR_FORMAT here, not DDD_ERR_NOT_FOUND, so a caller cannot tell
  // the end of the list from a wrong record by the result.
  if (n == 0 || n > keys.count) return DDD_ERR_FORMAT;
  *text = keys.items[n - 1];
  return DDD_OK;
}

// Null when the record is of another kind and also when its command text is null; the string is
// lent by the record.
LPCWSTR ddd_GetZOLTCommand(const DddRecordHeader* r) { return zolt(r) ? zolt(r)->command.text : nullptr; }
LPCWSTR ddd_GetZOLTArgument(const DddRecordHeader* r) { return zolt(r) ? zolt(r)->argument.text : nullptr; }

WORD ddd_GetAdditionalFlag(const DddRecordHeader* r, WORD* flag) {
  if (r == nullptr || flag == nullptr || r->file == nullptr) return DDD_ERR_FORMAT;
  // Each kind has its own lowest format version that carries the flag, with papers and ZOLT
  // records sharing one. The value is fetched first and handed out only if that version is
  // reached.
  DWORD needed;
  WORD value;
  switch (r->kind) {
    case DDD_CAT_PAPER:
      needed = DDD_FMT_PAPER_FLAG;
      value = DddFieldsPaper(r)->additionalFlag;
      break;
    case DDD_CAT_FONT:
      needed = DDD_FMT_FONT_FLAG;
      value = font(r)->additionalFlag;
      break;
    case DDD_CAT_ZOLT:
      needed = DDD_FMT_PAPER_FLAG;
      value = zolt(r)->additionalFlag;
      break;
    case DDD_CAT_ADC_QUERY:
      needed = DDD_FMT_ADC_FLAG;
      value = reinterpret_cast<const DddAdcQueryData*>(r)->additionalFlag;
      break;
    default: return DDD_ERR_FORMAT;
  }
  // The main file's version decides, even for a record that came from the linked file.
  if (dddMainOf(r->file)->formatVersion < needed) return DDD_ERR_FORMAT;
  *flag = value;
  return DDD_OK;
}

WORD ddd_GetImageFromImageCondition(DddOpenFile* main, DddOpenFile* linked, const DddRecordHeader* part, WORD* x,
                                    WORD* y, BYTE** picture) {
  // The picture becomes the caller's block. The position is written only after the image was read,
  // so x and y are unchanged on failure while the picture is null.
  if (x == nullptr || y == nullptr || picture == nullptr) return DDD_ERR_FORMAT;
  *picture = nullptr;
  if (part == nullptr || part->kind != DDD_CAT_IMAGE_CONDITION) return DDD_ERR_FORMAT;
  const DddImStruct& at = reinterpret_cast<const DddImConditionData*>(part)->image;
  WORD r = takePicture(main, linked, at.imageId, picture, nullptr, nullptr);
  if (r != DDD_OK) return r;
  *x = at.x;
  *y = at.y;
  return DDD_OK;
}

BYTE* ddd_GetPrinterLogoBitmap(DddOpenFile* main, DddOpenFile* linked, WORD* value1, WORD* value2) {
  // Whichever outputs were given are zeroed before the argument check, so they hold 0 after a
  // refused call as well.
  if (value1 != nullptr) *value1 = 0;
  if (value2 != nullptr) *value2 = 0;
  if (main == nullptr || value1 == nullptr || value2 == nullptr) return nullptr;
  WORD logo;
  // The printer information names the logo by image id. Any failure, here or in reading that
  // image, comes back as plain null without its reason.
  if (ddd_GetPrinterInfo_orderedItem(main, DDD_PI_LOGO_IMAGE, 2, 0, &logo) != DDD_OK) return nullptr;
  BYTE* picture = nullptr;
  if (takePicture(main, linked, logo, &picture, value1, value2) != DDD_OK) return nullptr;
  return picture;
}

WORD ddd_GetDLLName(DddOpenFile* file, WORD kind, LPWSTR* name) {
  if (name == nullptr) return DDD_ERR_FORMAT;
  *name = nullptr;
  WORD item, index;
  // Kinds 0 to 5 each have an item of their own. Kinds 6 to 11 are entries 0 to 5 of one shared
  // item, and 14 and 15 follow as entries 6 and 7 (14 - 8 = 6). Kinds 12 and 13 and those above 15
  // are refused.
  if (kind <= 5) {
    item = static_cast<WORD>(DDD_PI_DLL_FIRST + kind);
    index = 0;
  } else if (kind <= 11) {
    item = DDD_PI_DLL_MORE;
    index = static_cast<WORD>(kind - 6);
  } else if (kind == 14 || kind == 15) {
    item = DDD_PI_DLL_MORE;
    index = static_cast<WORD>(kind - 8);
  } else {
    return DDD_ERR_FORMAT;
  }
  WORD r = ddd_GetPrinterInfo_orderedString(file, item, index, name);
  // Libraries are loaded by bare file name from the driver directory only.
  if (r == DDD_OK && !dddIsBareFileName(*name)) {
    // The refused name is freed and cleared, so the caller never receives it along with an error.
    dddFreeBlock(*name);
    *name = nullptr;
    r = DDD_ERR_FORMAT;
  }
  return r;
}

WORD ddd_GetRegistry(DddOpenFile* file, WORD kind, LPWSTR* key) {
  if (key == nullptr) return DDD_ERR_FORMAT;
  *key = nullptr;
  // Kind 0 selects the HKLM base key and kind 1 the HKCU one; nothing else is accepted.
  if (kind > 1) return DDD_ERR_FORMAT;
  return ddd_GetPrinterInfo_orderedString(file, kind == 0 ? DDD_PI_HKLM_BASE : DDD_PI_HKCU_BASE, 0, key);
}
