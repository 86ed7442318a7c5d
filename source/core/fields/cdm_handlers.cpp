/*
 * Decides, for each devmode and printer data item, where its default comes from and how a stored
 * value is checked. Compile-time tables tie item ids to handler records and to groups, and a
 * record names a static default, a callback or both kinds of source as absent, in which case the
 * device description answers. Building defaults walks the rows in group key order, finds each
 * value in DefaultOfRow, writes it with cdm_SetValue and frees it. Checks go the other way: the
 * stored value is read first, then passed to the record's callback or searched for in the device
 * description. Text and font defaults travel as GlobalAlloc blocks inside a CdmValue, so whoever
 * receives one must release it with cdmGetDefaultDataFree.
 */
#include "core/fields/cdm_handlers.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_helpers.h"
#include "core/fields/cdm_item_io.h"
#include "core/paper/enum_item_data.h"
#include "core/util/system_util.h"
#include "core/util/user_paper.h"
#include "platform/win/win32.h"

#include <array>
#include <cstring>
#include <iterator>

namespace {

// kvtrender has no user interface: its handlers keep default, check and compare, never select items.
#ifdef KVT_KERNEL_MODE
constexpr bool kSelectOperations = false;
#else
constexpr bool kSelectOperations = true;
#endif
// With every bit set, a callback can receive operations it has no answer for, so each one has to
// refuse those itself. The check bit also matters to cdmCheckData: when it is set, a plain check
// goes to the callback and the device description is not consulted.
constexpr WORD kHandlerOps = kSelectOperations ? kCdmOpAll : WORD{kCdmOpDefault | kCdmOpCheck | kCdmOpCheckCaps};

// ---- value helpers ----

LPWSTR NewText(LPCWSTR text, size_t maxChars) {
  // Counts up to maxChars characters, and a null text counts as empty. A 40-character name with a
  // limit of 31 gives n = 31 and a block of 64 bytes.
  size_t n = 0;
  while (text != nullptr && text[n] != u'\0' && n < maxChars) ++n;
  // GPTR zero-fills the block, which supplies the terminator that the copy below leaves out.
  auto* copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, (n + 1) * sizeof(WCHAR)));
  if (copy != nullptr && n > 0) std::memcpy(copy, text, n * sizeof(WCHAR));
  return copy;
}

// An empty string in a zeroed block of its field's size.
LPWSTR BlankText(size_t bytes) { return static_cast<LPWSTR>(GlobalAlloc(GPTR, bytes)); }

// Takes over the block: from here it belongs to record->result. A null text means the allocation
// failed and becomes status 3. The size stays -1, so cdm_SetValue measures the string when it
// writes it.
WORD TextResult(CdmOpRecord* record, LPWSTR text) {
  if (text == nullptr) return 3;
  record->result = CdmValue{DdmTypeWStr, -1, reinterpret_cast<ULONG_PTR>(text)};
  return 1;
}

// The step through DWORD stops sign extension on 64-bit builds: -1 is held as 0xFFFFFFFF, and
// cdm_SetValue turns the low 32 bits back into -1.
WORD NumberResult(CdmOpRecord* record, LONG value) {
  record->result = CdmValue{DdmTypeI32, -1, static_cast<ULONG_PTR>(static_cast<DWORD>(value))};
  return 1;
}

// A missing value reads as 0. Checks whose range starts at 1 therefore reject it, while CollateCb
// accepts it as a valid 0.
LONG CheckedNumber(const CdmOpRecord* record) {
  LONG n = 0;
  if (record->value != nullptr) std::memcpy(&n, record->value, sizeof n);
  return n;
}

WORD Valid(bool ok) { return ok ? 1 : 0; }

bool IsCheck(WORD op) { return op == kCdmOpCheck || op == kCdmOpCheckCaps; }

// Select lists of names the caller enumerated (stamps, face names); base names choice 0 when >= 0.
WORD NameListCb(WORD op, CdmOpRecord* r, int firstNameId) {
  // The constant is false in the kernel-mode build, so no select list is answered there.
  if (!kSelectOperations) return 0;
  // Without an enumerated list only the base choice, if there is one, remains.
  const LONG listed = r->enumList != nullptr ? r->enumList->count : 0;
  const LONG first = firstNameId >= 0 ? 1 : 0;
  if (op == kCdmOpSelectInfo) return Valid(cdmSetParamSelectItemInfoData(2, first + listed, -1, r->selectInfo));
  if (op != kCdmOpSelectData || r->selectData == nullptr) return 0;
  // Choice numbers are shifted by one when a base choice exists. With three names and a base
  // choice the count is 4, index 3 gives names[2], and index 4 is refused because 4 - 1 is not
  // below 3.
  const LONG i = r->selectData->index;
  if (first == 1 && i == 0) return Valid(cdmSetParamSelectItemListData(firstNameId, nullptr, u"", DdmTypeWStr, r->selectData));
  if (i < first || i - first >= listed) return 0;
  LPCWSTR name = r->enumList->names[i - first];
  return Valid(cdmSetParamSelectItemListData(-1, name, name, DdmTypeWStr, r->selectData));
}

// If the system query fails the answer is false, so the ICM callbacks then apply their normal
// ranges.
bool OldSystemClass() {
  DWORD os = 0;
  return osVer_GetOS(&os) == 1 && (os == kOsWin95 || os == kOsNt4);
}

// ---- callbacks ----

WORD DeviceNameCb(CdddHandle*, WORD op, DDMID, CdmOpRecord* r) {
  // Text is cut at 31 characters, which with the terminator fills the 32 characters of a devmode
  // device name.
  if (op != kCdmOpDefault) return 0;
  return TextResult(r, NewText(r->printerName != nullptr ? r->printerName : u"", 31));
}

// Shared rule for items that hold one fixed number: a plain check demands exactly that number, the
// capability check accepts whatever is stored, and other operations are refused.
WORD EqualsCb(LONG expected, WORD op, CdmOpRecord* r) {
  if (op == kCdmOpDefault) return NumberResult(r, expected);
  if (op == kCdmOpCheck) return Valid(CheckedNumber(r) == expected);
  return Valid(op == kCdmOpCheckCaps);
}
WORD SpecVersionCb(CdddHandle*, WORD op, DDMID, CdmOpRecord* r) { return EqualsCb(0x0401, op, r); }
WORD DriverVersionCb(CdddHandle*, WORD op, DDMID, CdmOpRecord* r) { return EqualsCb(0x2174, op, r); }
WORD DriverExtraCb(CdddHandle*, WORD op, DDMID, CdmOpRecord* r) { return EqualsCb(1320, op, r); }

WORD DevmodeSizeCb(CdddHandle*, WORD op, DDMID, CdmOpRecord* r) {
  if (op == kCdmOpDefault) return NumberResult(r, 220);
  if (op != kCdmOpCheck) return Valid(op == kCdmOpCheckCaps);
  // 1540 is 220 plus the 1320 that DriverExtraCb gives as its default, so the size is accepted
  // with or without the driver's extra part.
  const LONG size = CheckedNumber(r);
  return Valid(size == 220 || size == 1540 || size == 212);
}

WORD FieldsCb(CdddHandle* h, WORD op, DDMID, CdmOpRecord* r) {
  if (op != kCdmOpDefault) return 0;
  DWORD mask = 0;
  // The mask is worked out for the running system. cdmGetFields fails for a system class it does
  // not know, and then this item has no default either.
  if (!cdmGetFields(h, &mask, kCdmOpDefault)) return 3;
  return NumberResult(r, static_cast<LONG>(mask));
}

WORD FormNameCb(CdddHandle* h, WORD op, DDMID, CdmOpRecord* r) {
  if (op != kCdmOpDefault) return 0;
  WORD status = 0;
  // The returned name is not copied again: TextResult hands the same block on as the default. When
  // there is no name, the lookup's own status goes back, so DefaultOfRow can tell "not found" from
  // an error.
  LPWSTR name = cdddGetDefaultPaperName(h, 0x0008, &status);
  return name != nullptr ? TextResult(r, name) : status;
}

// Serves both paper items from one lookup of the default paper: id 0x0009 takes the length, the
// other id registered for it, 0x000A, takes the width.
WORD PaperDimensionCb(CdddHandle* h, WORD op, DDMID id, CdmOpRecord* r) {
  if (op != kCdmOpDefault) return 0;
  WORD width = 0, length = 0, status = 0;
  if (!cdddGetDefaultPaperSize(h, 0x0008, &width, &length, &status)) return status;
  return NumberResult(r, id == 0x0009 ? length : width);
}

// Monochrome only when colour mode is gray and item 0x0159 is 1.
LONG DmColorOf(LONG colorMode, LONG item159) { return colorMode == 1 && item159 == 1 ? 1 : 2; }

WORD ColorCb(CdddHandle* h, WORD op, DDMID, CdmOpRecord* r) {
  if (op == kCdmOpDefault) {
    ULONG_PTR mode = 0, item159 = 0;
    WORD type, status;
    // An item the device description has no default for counts as 0, and DmColorOf then answers 2.
    // Only the pair 1 and 1 gives 1.
    if (!cdddGetDefaultDataInfo(h, kDdmColorMode, &mode, &type, &status)) mode = 0;
    if (!cdddGetDefaultDataInfo(h, 0x0159, &item159, &type, &status)) item159 = 0;
    return NumberResult(r, DmColorOf(static_cast<LONG>(mode), static_cast<LONG>(item159)));
  }
  if (!IsCheck(op)) return 0;
  const LONG v = CheckedNumber(r);
  return Valid(v == 1 || v == 2);
}

WORD IcmMethodCb(CdddHandle*, WORD op, DDMID, CdmOpRecord* r) {
  if (op == kCdmOpDefault) return NumberResult(r, 1);
  if (!IsCheck(op)) return 0;
  const LONG v = CheckedNumber(r);
  // On the two older system classes any value passes; elsewhere it must be 1 to 4.
  return Valid(OldSystemClass() || (v >= 1 && v <= 4));
}

WORD IcmIntentCb(CdddHandle*, WORD, DDMID, CdmOpRecord* r) {
  const LONG v = CheckedNumber(r);
  return Valid(OldSystemClass() || (v >= 1 && v <= 3));
}

WORD ModelNameCb(CdddHandle* h, WORD op, DDMID, CdmOpRecord* r) {
  if (op != kCdmOpDefault && !IsCheck(op)) return 0;
  WORD status = 0;
  // The lookup returns a block this callback owns. For the default it passes to the result; for a
  // check it is compared and freed before returning.
  LPWSTR model = cdddGetModelName(h, &status);
  if (op == kCdmOpDefault) return model != nullptr ? TextResult(r, model) : status;
  if (model == nullptr) return 0;
  const auto* given = static_cast<LPCWSTR>(r->value);
  // Only the plain check compares names, and the match must be exact, case included. The
  // capability check passes as soon as the device has a model name at all.
  const bool same = op != kCdmOpCheck || (given != nullptr && lstrcmpW(given, model) == 0);
  GlobalFree(model);
  return Valid(same);
}

// User paper slot of items 0x1701-0x173C.
WORD SlotOf(DDMID id) { return static_cast<WORD>((id - 0x1701) % kUsrDefPapCount); }

WORD DefineSizeCb(CdddHandle* h, WORD op, DDMID id, CdmOpRecord* r) {
  if (op != kCdmOpDefault) return 0;
  WORD width = 0, length = 0, status = 0;
  // The slot is first turned into a paper id, then looked up like any other paper. Ids below
  // 0x1715 are the width run, the rest the length run.
  if (!cdddGetPaperSize(h, 0x0008, qvLib_GetUsrDefPapID(SlotOf(id)), &width, &length, nullptr, nullptr, nullptr,
                        &status)) {
    return status;
  }
  return NumberResult(r, id < 0x1715 ? width : length);
}

WORD DefineNameCb(CdddHandle*, WORD op, DDMID id, CdmOpRecord* r) {
  if (op != kCdmOpDefault) return 0;
  WCHAR name[32] = {};
  if (!qvLib_GetUsrDefPap_DefaultName(SlotOf(id), name, 32)) return 3;
  return TextResult(r, NewText(name, 31));
}

WORD EmptyTextCb(CdddHandle*, WORD op, DDMID, CdmOpRecord* r) {
  if (op != kCdmOpDefault) return 0;
  return TextResult(r, NewText(u"", 0));
}

// The stamp list starts with the "no stamp" choice (string 426, empty value), then the stored stamps.
constexpr int kNoStampString = 426;
// 66 bytes hold 33 characters and 64 bytes hold 32, terminators included.
constexpr size_t kStampNameBytes = 66;
constexpr size_t kFaceNameBytes = 64;
WORD StampNameListCb(CdddHandle* h, WORD op, DDMID id, CdmOpRecord* r) {
  if (op != kCdmOpDefault) return NameListCb(op, r, kNoStampString);
  // Both builds start with an empty string; they differ in the block. The interactive build
  // allocates just the terminator, the kernel-mode build a zeroed block of the full field size.
  return kSelectOperations ? EmptyTextCb(h, op, id, r) : TextResult(r, BlankText(kStampNameBytes));
}

WORD StampFaceNameCb(CdddHandle* h, WORD op, DDMID id, CdmOpRecord* r) {
  if (op != kCdmOpDefault) return NameListCb(op, r, -1);
  return kSelectOperations ? EmptyTextCb(h, op, id, r) : TextResult(r, BlankText(kFaceNameBytes));
}

// The header font the driver starts with: 10-point Arial, regular.
constexpr char16_t kHeaderFace[] = u"Arial";
// kvtrender's header face name starts empty: the face it draws with comes from the header font.
WORD HeaderFaceNameCb(CdddHandle*, WORD op, DDMID, CdmOpRecord* r) {
  if (op != kCdmOpDefault) return NameListCb(op, r, -1);
  return TextResult(r, kSelectOperations ? NewText(kHeaderFace, 31) : BlankText(kFaceNameBytes));
}

WORD HeaderLogFontCb(CdddHandle*, WORD op, DDMID, CdmOpRecord* r) {
  if (op != kCdmOpDefault) return 0;
  auto* font = static_cast<LOGFONTW*>(GlobalAlloc(GPTR, sizeof(LOGFONTW)));
  if (font == nullptr) return 3;
  // A negative height asks GDI for the character height rather than the cell height.
  font->lfHeight = -10;
  font->lfWeight = 400;
  font->lfCharSet = 1;  // DEFAULT_CHARSET
  // The array's size includes its terminator, so 12 bytes are copied, and the rest of the face
  // name is already zero from GPTR.
  std::memcpy(font->lfFaceName, kHeaderFace, sizeof kHeaderFace);
  // Unlike text, the font carries its real byte count, so cdm_SetValue uses that and does not
  // measure the block.
  r->result = CdmValue{DdmTypeLogFont, static_cast<LONG>(sizeof(LOGFONTW)), reinterpret_cast<ULONG_PTR>(font)};
  return 1;
}

// Handles the default, the select range and both checks. Whatever is not caught by an earlier
// branch reaches the number check at the end, which is why select operations must be turned away
// first when they are not supported.
WORD CopiesCb(CdddHandle* h, WORD op, DDMID, CdmOpRecord* r) {
  if (op == kCdmOpDefault) return NumberResult(r, 1);
  // A range from 1 to the device's largest count in steps of 1.
  if (!kSelectOperations && (op == kCdmOpSelectInfo || op == kCdmOpSelectData)) return 0;
  if (op == kCdmOpSelectInfo) return Valid(cdmSetParamSelectItemInfoData(4, 3, -1, r->selectInfo));
  if (op == kCdmOpSelectData) {
    return Valid(cdmSetParamSelectItemMaxMinData(1, cdddGetMaxCopies(h), 1, DdmTypeI16, r->selectData));
  }
  const LONG v = CheckedNumber(r);
  // The capability check has no upper limit; the plain check also holds the count to the device's
  // maximum.
  if (op == kCdmOpCheckCaps) return Valid(v > 0);
  return Valid(v >= 1 && v <= cdddGetMaxCopies(h));
}

// The operation is not looked at here or in the other small range callbacks below: their records
// list checks only, so cdmCheckData is what reaches them and the default comes from the device
// description.
WORD OrientationCb(CdddHandle*, WORD, DDMID, CdmOpRecord* r) {
  const LONG v = CheckedNumber(r);
  return Valid(v == 1 || v == 2);
}
WORD PositiveCb(CdddHandle*, WORD, DDMID, CdmOpRecord* r) { return Valid(CheckedNumber(r) > 0); }
WORD DuplexCb(CdddHandle*, WORD, DDMID, CdmOpRecord* r) {
  const LONG v = CheckedNumber(r);
  return Valid(v >= 1 && v <= 3);
}
WORD TTOptionCb(CdddHandle*, WORD, DDMID, CdmOpRecord* r) {
  const LONG v = CheckedNumber(r);
  return Valid(v >= 1 && v <= 4);
}
WORD CollateCb(CdddHandle*, WORD, DDMID, CdmOpRecord* r) {
  const LONG v = CheckedNumber(r);
  return Valid(v == 0 || v == 1);
}
WORD AlwaysValidCb(CdddHandle*, WORD, DDMID, CdmOpRecord*) { return 1; }

// ---- records ----

constexpr CdmStaticDefault SetDataPrinterDataSize{1, DdmTypeU16, -1, 4460};
constexpr CdmStaticDefault SetDataDmStructVersion{1, DdmTypeU16, -1, 0x5030};
constexpr CdmStaticDefault SetDataDocPropType{1, DdmTypeByte, -1, 0};

constexpr CdmHandlerRecord DeviceName{"DeviceName", nullptr, DeviceNameCb, kHandlerOps};
constexpr CdmHandlerRecord SpecVersion{"SpecVersion", nullptr, SpecVersionCb, kHandlerOps};
constexpr CdmHandlerRecord DriverVersion{"DriverVersion", nullptr, DriverVersionCb, kHandlerOps};
constexpr CdmHandlerRecord DevmodeSize{"DevmodeSize", nullptr, DevmodeSizeCb, kHandlerOps};
constexpr CdmHandlerRecord DriverExtra{"DriverExtra", nullptr, DriverExtraCb, kHandlerOps};
constexpr CdmHandlerRecord Fields{"Fields", nullptr, FieldsCb, kHandlerOps};
constexpr CdmHandlerRecord FormName{"FormName", nullptr, FormNameCb, kHandlerOps};
constexpr CdmHandlerRecord PaperLength{"PaperLength", nullptr, PaperDimensionCb, kHandlerOps};
constexpr CdmHandlerRecord PaperWidth{"PaperWidth", nullptr, PaperDimensionCb, kHandlerOps};
constexpr CdmHandlerRecord Color{"Color", nullptr, ColorCb, kHandlerOps};
constexpr CdmHandlerRecord IcmMethod{"IcmMethod", nullptr, IcmMethodCb, kHandlerOps};
constexpr CdmHandlerRecord ModelName{"ModelName", nullptr, ModelNameCb, kHandlerOps};
// Records with a static default have no callback. DefaultOfRow takes the number straight from the
// static entry.
constexpr CdmHandlerRecord PrinterDataSize{"PrinterDataSize", &SetDataPrinterDataSize, nullptr, kHandlerOps};
constexpr CdmHandlerRecord DefineWidth{"DefineWidth", nullptr, DefineSizeCb, kHandlerOps};
constexpr CdmHandlerRecord DefineLength{"DefineLength", nullptr, DefineSizeCb, kHandlerOps};
constexpr CdmHandlerRecord DefineName{"DefineName", nullptr, DefineNameCb, kHandlerOps};
constexpr CdmHandlerRecord DmStructVersion{"DmStructVersion", &SetDataDmStructVersion, nullptr, kHandlerOps};
constexpr CdmHandlerRecord StampNameList{"StampNameList", nullptr, StampNameListCb, kHandlerOps};
constexpr CdmHandlerRecord StampFaceName{"StampFaceName", nullptr, StampFaceNameCb, kHandlerOps};
constexpr CdmHandlerRecord Copies{"Copies", nullptr, CopiesCb, kHandlerOps};
constexpr CdmHandlerRecord HeaderFaceName{"HeaderFaceName", nullptr, HeaderFaceNameCb, kHandlerOps};
constexpr CdmHandlerRecord HeaderLogFont{"HeaderLogFont", nullptr, HeaderLogFontCb, kHandlerOps};
constexpr CdmHandlerRecord Orientation{"Orientation", nullptr, OrientationCb, kCdmOpCheck | kCdmOpCheckCaps};
constexpr CdmHandlerRecord Scale{"Scale", nullptr, PositiveCb, kCdmOpCheck | kCdmOpCheckCaps};
// Only the capability check is listed, so a plain check of this item is a search in the device
// description, and the callback's looser rule is left for the capability check. Duplex works the
// same way.
constexpr CdmHandlerRecord DefaultSource{"DefaultSource", nullptr, PositiveCb, kCdmOpCheckCaps};
constexpr CdmHandlerRecord Duplex{"Duplex", nullptr, DuplexCb, kCdmOpCheckCaps};
constexpr CdmHandlerRecord TTOption{"TTOption", nullptr, TTOptionCb, kCdmOpCheck | kCdmOpCheckCaps};
constexpr CdmHandlerRecord Collate{"Collate", nullptr, CollateCb, kCdmOpCheck | kCdmOpCheckCaps};
constexpr CdmHandlerRecord IcmIntent{"IcmIntent", nullptr, IcmIntentCb, kCdmOpCheck | kCdmOpCheckCaps};
// With no operation listed, the default and the plain check both come from the device description.
// The callback is still reached for the capability check, since cdmCheckData tests the bit only
// for the plain check.
constexpr CdmHandlerRecord MediaType{"MediaType", nullptr, AlwaysValidCb, 0};
constexpr CdmHandlerRecord DitherType{"DitherType", nullptr, AlwaysValidCb, 0};
constexpr CdmHandlerRecord DocPropType{"DocPropType", &SetDataDocPropType, nullptr, 0};

// Which record handles which items.
struct RecordRange {
  // Both ends are included, so a single item has the same id twice.
  DDMID first;
  DDMID last;
  const CdmHandlerRecord* record;
};
// RecordOf returns the first range that holds an id. The ranges do not overlap, so their order
// here is free; an id that is in none of them has no record and is served by the device
// description.
constexpr RecordRange kRecordRanges[] = {
    {0x0001, 0x0001, &DeviceName},     {0x0002, 0x0002, &SpecVersion},    {0x0102, 0x0102, &DriverVersion},
    {0x200B, 0x200B, &DriverVersion},  {0x0004, 0x0004, &DevmodeSize},    {0x0005, 0x0005, &DriverExtra},
    {0x0006, 0x0006, &Fields},         {0x0013, 0x0013, &FormName},       {0x0009, 0x0009, &PaperLength},
    {0x000A, 0x000A, &PaperWidth},     {0x000F, 0x000F, &Color},          {0x0016, 0x0016, &IcmMethod},
    {0x0103, 0x0103, &ModelName},      {0x200A, 0x200A, &PrinterDataSize}, {0x1701, 0x1714, &DefineWidth},
    {0x1715, 0x1728, &DefineLength},   {0x1729, 0x173C, &DefineName},     {0x0003, 0x0003, &DmStructVersion},
    {0x0101, 0x0101, &DmStructVersion}, {0x0701, 0x0701, &DmStructVersion}, {0x200C, 0x200C, &DmStructVersion},
    {0x012A, 0x012A, &StampNameList},  {0x0131, 0x0131, &StampFaceName},  {0x000C, 0x000C, &Copies},
    {0x0166, 0x0166, &HeaderFaceName}, {0x0165, 0x0165, &HeaderLogFont},  {0x0007, 0x0007, &Orientation},
    {0x000B, 0x000B, &Scale},          {0x000D, 0x000D, &DefaultSource},  {0x0010, 0x0010, &Duplex},
    {0x0011, 0x0011, &TTOption},       {0x0012, 0x0012, &Collate},        {0x0017, 0x0017, &IcmIntent},
    {0x0018, 0x0018, &MediaType},      {0x0019, 0x0019, &DitherType},     {0x01B7, 0x01B7, &DocPropType},
    {0x01CF, 0x01CF, &DocPropType},
};

// The id ranges do not overlap, so an item belongs to at most one group. The keys, not the
// position in this table, set the order of the walk: printer data groups 0 to 3 come first, then
// items 0x0001 to 0x0019, then the others.
constexpr CdmGroup kGroups[] = {
    {5, 0x0101, 0x012F, DdmAreaDevmode},      {6, 0x0130, 0x015F, DdmAreaDevmode},
    {7, 0x0160, 0x018F, DdmAreaDevmode},      {8, 0x0190, 0x01BF, DdmAreaDevmode},
    {9, 0x01C0, 0x01D0, DdmAreaDevmode},      {10, 0x0501, 0x0560, DdmAreaDevmode},
    {11, 0x0701, 0x0745, DdmAreaNonDevDat},   {0, 0x1001, 0x1109, DdmAreaPrinterData},
    {1, 0x1201, 0x1220, DdmAreaPrinterData},  {2, 0x1401, 0x1442, DdmAreaPrinterData},
    {3, 0x1601, 0x2013, DdmAreaPrinterData},  {4, 0x0001, 0x0019, DdmAreaDevmode},
};

// The two halves of the combined resolution item are handled through it.
constexpr bool TakesPart(DDMID id) { return id != kDdmPrintQuality && id != kDdmYResolution; }

// Usable at compile time because kRowsInKeyOrder is built from it.
constexpr const CdmHandlerRecord* RecordOf(DDMID id) {
  for (const RecordRange& range : kRecordRanges) {
    if (id >= range.first && id <= range.last) return range.record;
  }
  return nullptr;
}

// ---- supported dmFields ----

struct CdmFieldType {
  DWORD field;
  DDMID id;
  // Bits 1 and 2 are tested directly against kCdmOpDefault and kCdmOpCheck, so their values must
  // stay in step. OsClass gives the index.
  WORD masks[4];  // Windows 95, Windows 98 and later of that family, NT 4, 2000 and later
};
// Extra condition on a row, not an operation: the field also needs working ICM. cdmGetFields
// admits only operations 1 and 2, so this bit cannot be mistaken for kCdmOpSelectInfo.
constexpr WORD kIcmCondition = 0x4;
constexpr CdmFieldType kCdmFieldType[] = {
    {DM_ORIENTATION, 0x0007, {3, 3, 3, 3}},   {DM_PAPERSIZE, 0x0008, {3, 3, 3, 3}},
    {DM_SCALE, 0x000B, {3, 3, 3, 3}},         {DM_COPIES, 0x000C, {3, 3, 3, 3}},
    {DM_DEFAULTSOURCE, 0x000D, {3, 3, 3, 3}}, {DM_PRINTQUALITY, 0x0014, {3, 3, 3, 3}},
    {DM_COLOR, 0x000F, {3, 3, 3, 3}},         {DM_DUPLEX, 0x0010, {3, 3, 3, 3}},
    {DM_YRESOLUTION, 0x0015, {3, 3, 3, 3}},   {DM_TTOPTION, 0x0011, {3, 3, 3, 3}},
    {DM_COLLATE, 0x0012, {3, 3, 3, 3}},       {DM_FORMNAME, 0x0013, {0, 0, 3, 3}},
    {DM_ICMMETHOD, 0x0016, {7, 7, 7, 7}},     {DM_ICMINTENT, 0x0017, {7, 7, 7, 7}},
    {DM_MEDIATYPE, 0x0018, {7, 7, 7, 7}},     {DM_DITHERTYPE, 0x0019, {7, 7, 7, 7}},
};

// The result indexes CdmFieldType::masks, so the numbers must follow that column order. -1 means
// the system is unknown or the query failed, and must not be used as an index.
int OsClass() {
  DWORD os = 0;
  if (osVer_GetOS(&os) != 1) return -1;
  switch (os) {
    case kOsWin95: return 0;
    case kOsWin98: return 1;
    case kOsNt4: return 2;
    case kOsNt5: return 3;
    default: return -1;
  }
}

// The value of an item in the records, as a check reads it: a number, or a string's address.
bool ReadForCheck(DDMID id, void* devmode, void* printerData, LONG* number, const void** value) {
  DWORD type = 0, size = 0;
  ULONG_PTR raw = 0;
  // This first read is needed for the type, which decides how the value is handed over.
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &raw) != DdmOk) return false;
  if (type == DdmTypeWStr || type == DdmTypeLogFont) {
    *value = reinterpret_cast<const void*>(raw);
    return true;
  }
  // Numbers are read again as a LONG whatever their stored width, because callbacks copy a LONG.
  // The value then points at the caller's number, which must outlive it.
  if (!cdm_ReadNumber(id, devmode, printerData, number)) return false;
  *value = number;
  return true;
}

}  // namespace

namespace {

// Calls visit(id, group) for every handler row in key order.
template <class Visit>
constexpr void ForEachRowInKeyOrder(Visit visit) {
  // Scans the whole group table once per key, which keeps the table free to be in another order. A
  // group whose key is not below kCdmGroupEnd would never be visited, though cdmFindHandlerRow
  // would still find it.
  for (DWORD key = 0; key < kCdmGroupEnd; ++key) {
    for (const CdmGroup& group : kGroups) {
      if (group.key != key) continue;
      for (const DdmItemInfo& item : kDdmItems) {
        if (item.id >= group.first && item.id <= group.last && TakesPart(item.id)) visit(item.id, group);
      }
    }
  }
}

// Sizes the arrays with the same walk that fills them, so a change to the item list or the groups
// resizes them by itself.
constexpr size_t CountRows() {
  size_t n = 0;
  ForEachRowInKeyOrder([&n](DDMID, const CdmGroup&) { ++n; });
  return n;
}

constexpr auto kRowsInKeyOrder = [] {
  std::array<CdmHandlerRow, CountRows()> rows{};
  size_t n = 0;
  ForEachRowInKeyOrder([&](DDMID id, const CdmGroup&) { rows[n++] = CdmHandlerRow{id, RecordOf(id)}; });
  return rows;
}();

// The area of each row's group, beside kRowsInKeyOrder: the default builder skips the rows of a
// record it is not given.
constexpr auto kRowAreas = [] {
  // Index n means the same row here as in kRowsInKeyOrder only because both are filled by the same
  // walk.
  std::array<DdmArea, CountRows()> areas{};
  size_t n = 0;
  ForEachRowInKeyOrder([&](DDMID, const CdmGroup& group) { areas[n++] = group.area; });
  return areas;
}();

// The default of a handler row's item, as cdmGetDefaultData answers it.
int DefaultOfRow(CdddHandle* handle, const CdmHandlerRow& row, LPCWSTR printerName, CdmValue* value);

int SetDefaultOfRow(CdddHandle* handle, void* devmode, const CdmHandlerRow& row, void* printerData,
                    LPCWSTR printerName) {
  CdmValue value{};
  const int found = DefaultOfRow(handle, row, printerName, &value);
  // "No default" is passed on as 2, separate from failure, so the default builder can leave such
  // an item at zero without reporting an error.
  if (found != 1) return found == 2 ? 2 : 0;
  const BOOL written = cdm_SetValue(row.id, devmode, printerData, value);
  // Freed whether or not the write succeeded, since this function owns the default it asked for.
  cdmGetDefaultDataFree(&value);
  return written ? 1 : 0;
}

}  // namespace

std::span<const CdmHandlerRow> cdmRowsInKeyOrder() { return kRowsInKeyOrder; }

bool cdmFindHandlerRow(DDMID id, CdmHandlerRow* row) {
  // An item must be in the item list as well as in a group's range, because the ranges contain ids
  // that need not exist.
  if (ddm_FindItem(id) == nullptr || !TakesPart(id)) return false;
  for (const CdmGroup& group : kGroups) {
    if (id >= group.first && id <= group.last) {
      *row = CdmHandlerRow{id, RecordOf(id)};
      return true;
    }
  }
  return false;
}

int cdmGetDefaultData(CdddHandle* handle, DDMID id, LPCWSTR printerName, CdmValue* value) {
  // The result is cleared before the lookup, so after a failed search for the row the caller holds
  // an empty value that can still be passed to cdmGetDefaultDataFree.
  if (handle == nullptr || value == nullptr) return -1;
  *value = CdmValue{};
  CdmHandlerRow row{};
  if (!cdmFindHandlerRow(id, &row)) return -1;
  return DefaultOfRow(handle, row, printerName, value);
}

namespace {

// Sources are tried in a fixed order: static default, callback, device description. Just one is
// used, so a callback that fails does not fall back to the device description. The handle must not
// be null; the public callers check it.
int DefaultOfRow(CdddHandle* handle, const CdmHandlerRow& row, LPCWSTR printerName, CdmValue* value) {
  const DDMID id = row.id;
  const CdmHandlerRecord* record = row.record;
  WORD status = 1;
  // The record's operations are not consulted for a static default, which is how DocPropType, with
  // no operations, still gets one.
  if (record != nullptr && record->staticDefault != nullptr && (record->staticDefault->flags & 1) != 0) {
    const CdmStaticDefault& s = *record->staticDefault;
    *value = CdmValue{s.type, s.bytes, static_cast<ULONG_PTR>(static_cast<DWORD>(s.value))};
    status = 1;
  } else if (record != nullptr && record->callback != nullptr && (record->operations & kCdmOpDefault) != 0) {
    CdmOpRecord op{};
    op.printerName = printerName;
    status = record->callback(handle, kCdmOpDefault, id, &op);
    if (status == 1) *value = op.result;
  } else {
    ULONG_PTR number = 0;
    WORD type = 0;
    if (cdddGetDefaultDataInfo(handle, id, &number, &type, &status)) {
      *value = CdmValue{type, -1, number};
      status = 1;
    }
  }
  LONG preset;
  // Asked last and for every item, so a preset wins even when the source above failed. The earlier
  // result may own a text or font block and is released before being replaced by the number.
  if (PreConfig_GetDefaultData(id, handle->preConfig, &preset)) {
    cdmGetDefaultDataFree(value);
    *value = CdmValue{DdmTypeI32, -1, static_cast<ULONG_PTR>(static_cast<DWORD>(preset))};
    return 1;
  }
  if (status == 1) return 1;
  return status == CdddNotFound ? 2 : -1;
}

}  // namespace

void cdmGetDefaultDataFree(CdmValue* value) {
  if (value == nullptr) return;
  // Only text and font values own memory; for a number the same field is plain data and must not
  // be freed. Clearing the value afterwards makes a second call harmless.
  if ((value->type == DdmTypeWStr || value->type == DdmTypeLogFont) && value->value != 0) {
    GlobalFree(reinterpret_cast<void*>(value->value));
  }
  *value = CdmValue{};
}

BOOL cdm_SetValue(DDMID id, void* devmode, void* printerData, const CdmValue& value) {
  if (value.type == DdmTypeLogFont || value.type == DdmTypeWStr) {
    const void* block = reinterpret_cast<const void*>(value.value);
    // A size of zero or more is taken as given; -1, as TextResult sets it, has the block measured.
    const LONG bytes = value.bytes >= 0 ? value.bytes : cdmSetParamSize(value.type, block);
    if (block == nullptr || bytes < 0) return FALSE;
    // The address of the pointer is passed, not the block itself.
    return ddm_SetValue(id, devmode, printerData, value.type, static_cast<DWORD>(bytes), &block) == DdmOk;
  }
  return cdm_WriteNumber(id, devmode, printerData, static_cast<LONG>(static_cast<DWORD>(value.value)));
}

int cdmSetDefaultData(CdddHandle* handle, void* devmode, DDMID id, void* printerData, LPCWSTR printerName) {
  CdmHandlerRow row{};
  if (handle == nullptr || !cdmFindHandlerRow(id, &row)) return 0;
  return SetDefaultOfRow(handle, devmode, row, printerData, printerName);
}

// Returns FALSE for an item without a row or a value that cannot be read, as well as for a value
// that fails its check.
BOOL cdmCheckData(CdddHandle* handle, DDMID id, void* devmode, void* printerData, WORD operation) {
  CdmHandlerRow row{};
  if (handle == nullptr || !cdmFindHandlerRow(id, &row)) return FALSE;
  LONG number = 0;
  const void* value = nullptr;
  if (!ReadForCheck(id, devmode, printerData, &number, &value)) return FALSE;
  const CdmHandlerRecord* record = row.record;
  // Two cases go to the device description: an item with no record, and a plain check that the
  // record does not list. Other operations on an item with a record go to its callback.
  if (record == nullptr || (operation == kCdmOpCheck && (record->operations & kCdmOpCheck) == 0)) {
    return cdddSearchItemData(handle, id, value);
  }
  if (record->callback == nullptr) return FALSE;
  CdmOpRecord op{};
  op.value = value;
  op.devmode = devmode;
  op.printerData = printerData;
  return record->callback(handle, operation, id, &op) == 1 ? TRUE : FALSE;
}

BOOL cdm_SetDefaultDevmode(CdddHandle* handle, void* devmode, void* printerData, LPCWSTR printerName) {
  if (handle == nullptr) return FALSE;
  // Clearing comes first so that items without a default, and gaps between items, are zero.
  if (devmode != nullptr) std::memset(devmode, 0, kDevmodeLongSize);
  if (printerData != nullptr) std::memset(printerData, 0, kPrinterDataSize);
  // Every default must land: a write that fails leaves a devmode that is not what it claims to be.
  bool allWritten = true;
  for (size_t n = 0; n < kRowsInKeyOrder.size(); ++n) {
    // Either record may be null, and its rows are then skipped rather than counted as failures.
    // Every area other than printer data is taken to live in the devmode.
    if ((kRowAreas[n] == DdmAreaPrinterData ? printerData : devmode) == nullptr) continue;
    // Only 0 counts as a failure; 2, no default, does not. The loop carries on after a failure, so
    // the remaining items still get their defaults.
    if (SetDefaultOfRow(handle, devmode, kRowsInKeyOrder[n], printerData, printerName) == 0) allWritten = false;
  }
  return allWritten ? TRUE : FALSE;
}

BOOL cdmGetFields(CdddHandle* handle, DWORD* mask, WORD operation) {
  // On any failure the mask is left as it was, so callers must look at the return value.
  if (mask == nullptr || (operation != kCdmOpDefault && operation != kCdmOpCheck)) return FALSE;
  const int osClass = OsClass();
  if (osClass < 0) return FALSE;
  const LONG icmVersion = cdddGetICMVersion(handle);
  DWORD icmAvailable = 0;
  // ICM counts as present only if the device gives a version other than 0, -1 and 0xFF and the
  // system query agrees; the system is not asked otherwise.
  const bool icm = icmVersion != 0 && icmVersion != -1 && icmVersion != 0xFF &&
                   osVer_IsAvaliableICM(&icmAvailable) == 1;
  DWORD fields = 0;
  for (const CdmFieldType& row : kCdmFieldType) {
    // A mask of 7 passes the operation test for default or check and then also needs ICM.
    // DM_FORMNAME has 0 in the first two columns, so it is left out on those systems.
    const WORD m = row.masks[osClass];
    if ((m & operation) == 0) continue;
    if ((m & kIcmCondition) != 0 && !icm) continue;
    fields |= row.field;
  }
  *mask = fields;
  return TRUE;
}
