/*
 * Reads single fields out of device-description records. Each accessor compares the record's kind
 * first, because the cast to the category's own structure is valid only for a matching record.
 * Duplex fields also need a file format that has them, which is looked up through the record's
 * file.
 */
#include "core/kernel/rendering/km_ddd_accessors.h"

#include "core/ddd/ddd_file.h"
#include "core/ddd/ddd_format.h"

namespace {

constexpr WORD kOk = 0;
constexpr WORD kOtherRecord = 1;

bool Is(const DddRecordHeader* record, WORD category) { return record != nullptr && record->kind == category; }

// Call it after Is, which rules out a null record. A record without a file counts as one without
// the byte.
bool HasDuplexByte(const DddRecordHeader* record) {
  return record->file != nullptr && dddMainOf(record->file)->formatVersion >= DDD_FMT_DUPLEX;
}

}  // namespace

WORD ddd_GetTrayKVTArg(const DddRecordHeader* record, WORD* argument) {
  if (!Is(record, DDD_CAT_INPUT_TRAY) || argument == nullptr) return kOtherRecord;
  *argument = reinterpret_cast<const DddTrayData*>(record)->kvtArgument;
  return kOk;
}

WORD ddd_GetTrayDuplexAvailability(const DddRecordHeader* record, BYTE* duplex) {
  if (!(Is(record, DDD_CAT_INPUT_TRAY) || Is(record, DDD_CAT_OUTPUT_TRAY)) || duplex == nullptr) return kOtherRecord;
  if (!HasDuplexByte(record)) return kOtherRecord;
  *duplex = reinterpret_cast<const DddTrayData*>(record)->duplex;
  return kOk;
}

WORD ddd_GetPortraitArg(const DddRecordHeader* record) {
  // A stored 0 looks the same to the caller as a record of another category.
  return Is(record, DDD_CAT_PAPER) ? reinterpret_cast<const DddPaperData*>(record)->portraitArgument : 0;
}

WORD ddd_GetPaperDuplexAvailability(const DddRecordHeader* record, BYTE* duplex, const DddPoint** lower,
                                    const DddPoint** upper) {
  if (!Is(record, DDD_CAT_PAPER) || duplex == nullptr || lower == nullptr || upper == nullptr) return kOtherRecord;
  if (!HasDuplexByte(record)) return kOtherRecord;
  // lower and upper will point into the record itself, so they stay valid only as long as it does.
  const auto* paper = reinterpret_cast<const DddPaperData*>(record);
  *duplex = paper->duplex;
  *lower = &paper->duplexLower;
  *upper = &paper->duplexUpper;
  return kOk;
}

WORD ddd_GetPaperTypeDuplexAvailability(const DddRecordHeader* record, BYTE* duplex) {
  if (!Is(record, DDD_CAT_PAPER_TYPE) || duplex == nullptr || !HasDuplexByte(record)) return kOtherRecord;
  *duplex = reinterpret_cast<const DddPaperTypeData*>(record)->duplex;
  return kOk;
}

DWORD ddd_GetKFMSize(const DddRecordHeader* record) {
  return Is(record, DDD_CAT_FONT) ? reinterpret_cast<const DddFontData*>(record)->kfm.size : 0;
}
