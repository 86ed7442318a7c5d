/*
 * Builds at compile time the tables that map item ids to places in the saved records, and looks up
 * record kinds and cover-sheet fields. Fields joins short lists of ids and offsets with the types
 * and sizes in kDdmItems, and static_asserts then hold the results against the record layouts, so
 * a mismatch stops the build. The exported pointers and kKinds share these tables, which end with
 * a row of id 0.
 */
#include "win_ddm/dma_field_tables.h"

#include "core/stamps/stamp_info.h"
#include "core/usersettings/paper_margin.h"
#include "core/zolt/fax_records.h"

#include <array>

namespace {

// Holds only what the item list cannot supply: where the field sits in this record.
struct FieldAt {
  DDMID id;
  DWORD offset;
};

// Null for an unknown id. The callers dereference the result during constant evaluation, where a
// null pointer is an error, so a mistyped id in a field list fails to compile.
constexpr const DdmItemInfo* FindItem(DDMID id) {
  for (const DdmItemInfo& item : kDdmItems) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

// The rows of a field table from the item list, then the end row.
template <size_t N>
constexpr std::array<DmaItemRow, N + 1> Fields(const FieldAt (&fields)[N]) {
  // Value-initialised, so the extra last row keeps id 0 and serves as the end row.
  std::array<DmaItemRow, N + 1> rows{};
  for (size_t i = 0; i < N; ++i) {
    const DdmItemInfo* item = FindItem(fields[i].id);
    // Only strings and fonts carry a size of their own; the other types get 0.
    const bool sized = item->type == DdmTypeWStr || item->type == DdmTypeLogFont;
    rows[i] = DmaItemRow{item->id, item->type, item->shown, 0, fields[i].offset, sized ? item->largestBytes : 0};
  }
  return rows;
}

// Every field lies inside the record and no two fields overlap.
template <size_t N>
constexpr bool FieldsFit(const std::array<DmaItemRow, N>& rows, DWORD recordSize) {
  // N counts the end row here, so i + 1 < N leaves it out: the paper table has N = 2 and one row
  // is checked.
  for (size_t i = 0; i + 1 < N; ++i) {
    if (rows[i].offset + dma_FieldBytes(rows[i]) > recordSize) return false;
    for (size_t j = i + 1; j + 1 < N; ++j) {
      // Neighbours may touch: a four-byte field at 0 ends at 4 and is apart from one that starts
      // at 4.
      const bool apart = rows[i].offset + dma_FieldBytes(rows[i]) <= rows[j].offset ||
                         rows[j].offset + dma_FieldBytes(rows[j]) <= rows[i].offset;
      if (!apart) return false;
    }
  }
  return true;
}

// A record that holds the current values in the same layout as the items: each field sits at its
// item's offset less the record's start.
template <size_t N>
constexpr bool SameLayoutAsItems(const std::array<DmaItemRow, N>& rows, DWORD recordStart) {
  // With a record start of 100, a field at 20 must belong to an item at offset 120. This lets the
  // record and the current values be treated as one layout.
  for (size_t i = 0; i + 1 < N; ++i) {
    if (FindItem(rows[i].id)->offset != recordStart + rows[i].offset) return false;
  }
  return true;
}

// The order matters to the asserts below, which pick the name, text and font by their indexes 0, 1
// and 8. Insert a row only together with those indexes.
constexpr FieldAt kStampFields[] = {
    {0x0129, offsetof(StampInfo, szName)},      {0x012B, offsetof(StampInfo, szText)},
    {0x012D, offsetof(StampInfo, dwFreeColor)}, {0x012C, offsetof(StampInfo, dwColor)},
    {0x0507, offsetof(StampInfo, dwFlags)},     {0x012E, offsetof(StampInfo, wFrame)},
    {0x012F, offsetof(StampInfo, wPosition)},   {0x0508, offsetof(StampInfo, dwFlags2)},
    {0x0130, offsetof(StampInfo, lfFont)}};
// Index 2, the company, is used by an assert below, and the first id gives the start of the
// current sender's values.
constexpr FieldAt kSenderFields[] = {{0x071B, offsetof(FaxSenderInfo, registrationName)},
                                     {0x071C, offsetof(FaxSenderInfo, senderName)},
                                     {0x071D, offsetof(FaxSenderInfo, company)},
                                     {0x071E, offsetof(FaxSenderInfo, telephone)},
                                     {0x071F, offsetof(FaxSenderInfo, faxNumber)}};
// The number must stay at index 1, where its size is checked.
constexpr FieldAt kAddressFields[] = {
    {0x0702, offsetof(FaxAddressData, numberKind)},   {0x0703, offsetof(FaxAddressData, number)},
    {0x0704, offsetof(FaxAddressData, lineKind)},     {0x0705, offsetof(FaxAddressData, name)},
    {0x0706, offsetof(FaxAddressData, company)},      {0x0712, offsetof(FaxAddressData, commMode)},
    {0x0713, offsetof(FaxAddressData, commSetting)},  {0x0714, offsetof(FaxAddressData, boxNumber)},
    {0x0715, offsetof(FaxAddressData, boxPassword)},  {0x0716, offsetof(FaxAddressData, relayStation)},
    {0x0717, offsetof(FaxAddressData, relayOutput)},  {0x0718, offsetof(FaxAddressData, relayNumbers)},
    {0x0719, offsetof(FaxAddressData, fCode)},        {0x071A, offsetof(FaxAddressData, pCode)}};
// Only the key at the start of the record is listed; the margins after it have their own table.
constexpr FieldAt kPaperFields[] = {{0x0720, 0}};
// Offsets count from the start of the margins member, not of the record. The ids do not follow the
// order of the offsets: 0x0723 comes first and 0x0721 last, at 12.
constexpr FieldAt kUiMarginFields[] = {{0x0723, 0}, {0x0724, 4}, {0x0722, 8}, {0x0721, 12}};

constexpr auto kStampTable = Fields(kStampFields);
constexpr auto kSenderTable = Fields(kSenderFields);
constexpr auto kAddressTable = Fields(kAddressFields);
constexpr auto kPaperTable = Fields(kPaperFields);
constexpr auto kUiMarginTable = Fields(kUiMarginFields);

// Besides the fit, these asserts tie each structure's size to its public constant, which callers
// use as the entry size.
static_assert(FieldsFit(kStampTable, sizeof(StampInfo)) && sizeof(StampInfo) == DMA_STAMPINFO_SIZE);
static_assert(FieldsFit(kSenderTable, sizeof(FaxSenderInfo)) && sizeof(FaxSenderInfo) == DMA_FAXSENDERINFO_SIZE);
static_assert(FieldsFit(kAddressTable, sizeof(FaxAddressData)) &&
              sizeof(FaxAddressData) == DMA_FAXADDRESSDATA_SIZE);
// The bound is where the margin values begin, not the record size, so the key field cannot run
// into them.
static_assert(FieldsFit(kPaperTable, kPaperMarginValuesOffset) &&
              sizeof(PaperMarginValue) == DMA_PAPERMARGININFO_SIZE);
static_assert(FieldsFit(kUiMarginTable, sizeof(PaperMarginValue::margins)));
// The string fields have exactly the room of their items.
static_assert(kStampTable[0].largestBytes == sizeof(StampInfo::szName) &&
              kStampTable[1].largestBytes == sizeof(StampInfo::szText) &&
              kStampTable[8].largestBytes == sizeof(StampInfo::lfFont));
// Spot checks on one string field of each table: a larger item size would let text run past its
// field.
static_assert(kSenderTable[2].largestBytes == sizeof(FaxSenderInfo::company) &&
              kAddressTable[1].largestBytes == sizeof(FaxAddressData::number));
// The devmode's current sender is kept in the record's own layout.
static_assert(SameLayoutAsItems(kSenderTable, FindItem(0x071B)->offset));

constexpr DmaFaxSheetField kFaxSheetFields[] = {
    {DMA_ID_COVER_TITLE, offsetof(FaxAddressHeaderInfo, title), sizeof(FaxAddressHeaderInfo::title)},
    {DMA_ID_COVER_COMMENT, offsetof(FaxAddressHeaderInfo, comment), sizeof(FaxAddressHeaderInfo::comment)}};
// The title takes 82 bytes from 18 up to 100, which is 40 UTF-16 units and the NUL.
static_assert(kFaxSheetFields[0].offset == 18 && kFaxSheetFields[0].bytes == 82);
// The comment must end exactly where the header ends.
static_assert(kFaxSheetFields[1].offset + kFaxSheetFields[1].bytes == DMA_FAXADDRESSHEADERINFO_SIZE);

}  // namespace

// These pointers carry no row count, so a loop over them has to stop at the id 0 row.
const DmaItemRow* const tableStampInfo = kStampTable.data();
const DmaItemRow* const tableFaxSenderInfo = kSenderTable.data();
const DmaItemRow* const tableFaxAddressData = kAddressTable.data();
const DmaItemRow* const tablePaperMarginInfo = kPaperTable.data();
const DmaItemRow* const tableUiMarginValue = kUiMarginTable.data();

namespace {

// Fax addresses have key 0, meaning no key field. The address header has neither a field table nor
// a list, so code that takes a kind from here must allow for null in both.
constexpr DmaKindInfo kKinds[] = {
    {DMA_KIND_STAMP, DMA_STAMPINFO_SIZE, kStampTable.data(), 0x0129, &DmaAccessInfo::stampList, DMA_ERR_NO_ENTRY},
    {DMA_KIND_FAX_SENDER, DMA_FAXSENDERINFO_SIZE, kSenderTable.data(), 0x071B, &DmaAccessInfo::faxSenderList,
     DMA_ERR_NO_ENTRY},
    {DMA_KIND_PAPER_MARGIN, DMA_PAPERMARGININFO_SIZE, kPaperTable.data(), 0x0720, &DmaAccessInfo::paperMarginList,
     DMA_ERR_NO_PAPER_MARGIN},
    {DMA_KIND_FAX_ADDRESS, DMA_FAXADDRESSDATA_SIZE, kAddressTable.data(), 0, &DmaAccessInfo::faxAddressList,
     DMA_ERR_NO_FAX_ADDRESS},
    {DMA_KIND_FAX_ADDRESS_HEADER, DMA_FAXADDRESSHEADERINFO_SIZE, nullptr, 0, nullptr, DMA_ERR_FAILED},
};

}  // namespace

// Null for a number that is no kind, which the caller has to test.
const DmaKindInfo* dma_FindKind(int kind) {
  for (const DmaKindInfo& info : kKinds) {
    if (info.kind == kind) return &info;
  }
  return nullptr;
}

// Null is an ordinary answer here: the item functions use it to tell cover-sheet ids from all
// others.
const DmaFaxSheetField* dma_FindFaxSheetField(DWORD dmaId) {
  for (const DmaFaxSheetField& field : kFaxSheetFields) {
    if (field.dmaId == dmaId) return &field;
  }
  return nullptr;
}
