/*
 * Decides in code how certain items are displayed, whether a zoomed poster fits its tiles, and
 * which output bin the finishing settings lead to. const_HardUpdateConstData picks a rule by item
 * id, reads the other settings through ConstContext and leaves its answer in the result and the
 * involved list. cnst_HardCheckPOSTERCheck stands apart and returns a verdict with a list of its
 * own. const_HardUpdateOutputBin gathers the options into a struct, has local_GetOutputBin map
 * them to a bin, and is the one function here that writes a setting. No state is kept between
 * calls.
 */
#include "core/constraint/const_builtin.h"

#include "core/constraint/const_condition.h"
#include "core/devmode/ddm_access.h"
#include "core/stamps/stamp_store.h"
#include "core/ui_services/ui_data.h"
#include "core/util/system_util.h"

#include <initializer_list>
#include "platform/win/win32.h"

namespace {

constexpr DDMID kIcmMode = 0x0125;
constexpr DDMID kPosterTiles = 0x0128;
constexpr DDMID kStampName = 0x0129;
constexpr DDMID kLayout = 0x0141;
constexpr DDMID kHiddenItem = 0x0504;
constexpr DDMID kStampItem = 0x0506;
constexpr DDMID kStampAddButton = 0x9001;
constexpr DDMID kStampEditButton = 0x9002;
constexpr DDMID kStampDeleteButton = 0x9003;
constexpr DDMID kZoom = 0x0107;
constexpr DDMID kZoomEnabled = 0x0501;
constexpr DDMID kPaperSize = 0x0008;
constexpr DDMID kOutputPaper = 0x0106;
constexpr DDMID kConstBuiltinOutputBin = 0x010A;
constexpr LONGLONG kIcmNeedsPlatform = 3;
constexpr LONGLONG kLayoutPoster = 1;
constexpr LONGLONG kLayoutBooklet = 2;
constexpr WORD kOutputPaperSameAsDocument = 267;

// Items whose display is fixed: hidden, or always free.
struct FixedRow {
  DDMID id;
  SHORT action;
};
// These ids are answered before the switch, without reading a setting or touching the lists.
constexpr FixedRow kFixed[] = {{kHiddenItem, kActionHidden}, {0x0535, kActionNone}, {0x1412, kActionNone}};

// An empty or null name is a successful read with *set false; FALSE is returned only when the read
// fails or the value is not a string.
bool StampSet(const ConstContext& ctx, const ConstItemValue& test, bool* set) {
  ConstScalar name{};
  if (cnstUtil_ReadValueOrCurrent(ctx, &test, kStampName, &name) != kReadOk || name.type != DdmTypeWStr) return false;
  *set = name.text != nullptr && name.text[0] != u'\0';
  return true;
}

// A null list means the caller does not want the ids and counts as success.
WORD AddInvolved(ConstChangedList* involved, std::initializer_list<DDMID> ids) {
  if (involved == nullptr) return kConstOk;
  for (DDMID id : ids) {
    if (cnstUtil_Add(*involved, id) != kConstOk) return kConstNoMemory;
  }
  return kConstOk;
}

HANDLE PrinterOf(void* uiContext) {
  return uiContext != nullptr ? static_cast<const UiData*>(uiContext)->printer : nullptr;
}

WORD AddRelatedStampItems(ConstData* result) {
  return cnstUtil_Add(result->related, kPosterTiles) == kConstOk && cnstUtil_Add(result->related, kStampName) == kConstOk
             ? kConstOk
             : kConstFailure;
}

// Keeps only the low 8 bits, so 256 would read as 0; *out is untouched when the read fails.
BOOL ReadByte(const ConstContext& ctx, DDMID id, BYTE* out) {
  LONGLONG v = 0;
  if (!cnstUtil_ReadNumber(ctx, nullptr, id, &v)) return FALSE;
  *out = static_cast<BYTE>(v);
  return TRUE;
}

}  // namespace

// A test without a value asks whether the item is available at all, which is where the stamp rules
// answer kActionDisabled; a test with a value judges that value. For an id with no rule here,
// result is left as it was.
WORD const_HardUpdateConstData(void* uiContext, const ConstContext& ctx, const ConstItemValue& test,
                               const ConstData* /*saved*/, ConstData* result, ConstChangedList* involved) {
  for (const FixedRow& row : kFixed) {
    if (row.id == test.id) {
      result->action = row.action;
      return kConstOk;
    }
  }
  ConstScalar given{};
  // given.number means something only when this is true, so each use below tests hasValue first.
  const bool hasValue = test.value != nullptr && cnstUtil_ScalarFromItemValue(test, &given);
  switch (test.id) {
    case kIcmMode: {
      result->action = kActionNone;
      // Only this one value depends on the platform; a negative answer is a failed query, zero
      // makes the value disabled.
      if (hasValue && given.number == kIcmNeedsPlatform) {
        const INT icm = osVer_IsAvaliableICM(nullptr);
        if (icm < 0) return kConstFailure;
        if (icm == 0) result->action = kActionDisabled;
      }
      return kConstOk;
    }
    case kLayout: {
      bool stamp = false;
      if (!StampSet(ctx, test, &stamp)) return kConstFailure;
      // Choosing the poster layout while a stamp is set gives a warning; without a stamp, or for
      // another layout, the value is free.
      result->action = hasValue && given.number == kLayoutPoster && stamp ? kActionWarning : kActionNone;
      return AddInvolved(involved, {kStampName}) == kConstOk ? kConstOk : kConstFailure;
    }
    case kStampItem:
    case kStampEditButton: {
      bool stamp = false;
      LONGLONG layout = 0;
      if (!StampSet(ctx, test, &stamp) || !cnstUtil_ReadNumber(ctx, nullptr, kLayout, &layout)) return kConstFailure;
      // Unavailable in the poster layout or while no stamp is chosen, but a concrete value is
      // never refused here.
      result->action = !hasValue && (layout == kLayoutPoster || !stamp) ? kActionDisabled : kActionNone;
      if (cnstUtil_Add(result->related, kPosterTiles) != kConstOk || cnstUtil_Add(result->related, kStampName) != kConstOk ||
          AddInvolved(involved, {kPosterTiles, kStampName}) != kConstOk) {
        return kConstFailure;
      }
      return kConstOk;
    }
    case kStampAddButton: {
      LONGLONG layout = 0;
      DWORD stamps = 0;
      if (!cnstUtil_ReadNumber(ctx, nullptr, kLayout, &layout) ||
          qvStamp_GetEntryNum(PrinterOf(uiContext), &stamps, ctx.ddd) != kStampOk) {
        return kConstFailure;
      }
      WORD added = kConstOk;
      // The poster layout outranks a full stamp store. When a value is given, the layout is passed
      // over and only the store's limit can raise a warning.
      if (!hasValue && layout == kLayoutPoster) {
        result->action = kActionDisabled;
        added = AddInvolved(involved, {kPosterTiles});
      } else if (stamps >= kMaxUserStamps) {
        result->action = kActionButtonWarning;
        added = AddInvolved(involved, {kStampName});
      } else {
        result->action = kActionNone;
      }
      return added == kConstOk && AddRelatedStampItems(result) == kConstOk ? kConstOk : kConstFailure;
    }
    case kStampDeleteButton: {
      bool stamp = false;
      LONGLONG layout = 0;
      ConstScalar name{};
      // The name is read again because StampSet reports only whether one is set, while the
      // elimination check needs its text.
      if (!StampSet(ctx, test, &stamp) || !cnstUtil_ReadNumber(ctx, nullptr, kLayout, &layout) ||
          cnstUtil_ReadCurrent(ctx, kStampName, &name) != kReadOk) {
        return kConstFailure;
      }
      // Without a stamp the short circuit skips the store query, and the button counts as not
      // deletable.
      const bool deletable =
          stamp && qvStamp_EliminationCheck(PrinterOf(uiContext), name.text, ctx.ddd) == kStampOk;
      result->action = !hasValue && (layout == kLayoutPoster || !deletable) ? kActionDisabled : kActionNone;
      if (AddRelatedStampItems(result) != kConstOk || AddInvolved(involved, {kPosterTiles, kStampName}) != kConstOk) {
        return kConstFailure;
      }
      return kConstOk;
    }
    default:
      return kConstNothingToEvaluate;
  }
}

// *involved stays null unless the verdict is too small or too large; then the caller receives a
// list of the settings behind it.
WORD cnst_HardCheckPOSTERCheck(const ConstContext& ctx, const ConstItemValue& test, WORD** involved) {
  if (involved != nullptr) *involved = nullptr;
  LONGLONG layout = 0, tiles = 0, zoomOn = 0, paper = 0, outPaper = 0, zoom = 0;
  if (!cnstUtil_ReadNumber(ctx, &test, kLayout, &layout)) return kConstFailure;
  if (layout != kLayoutPoster) return kConstOk;
  if (!cnstUtil_ReadNumber(ctx, &test, kPosterTiles, &tiles) || !cnstUtil_ReadNumber(ctx, &test, kZoomEnabled, &zoomOn)) {
    return kConstFailure;
  }
  // The high byte holds the tiles across and the low byte those down: 0x0203 gives 200 and 300.
  // The factor 100 matches the scale of zoom, where 100 is full size.
  const LONGLONG across = ((tiles >> 8) & 0xFF) * 100, down = (tiles & 0xFF) * 100;
  if (zoomOn == 0) return kConstOk;
  if (!cnstUtil_ReadNumber(ctx, &test, kPaperSize, &paper) || !cnstUtil_ReadNumber(ctx, &test, kOutputPaper, &outPaper) ||
      !cnstUtil_ReadNumber(ctx, &test, kZoom, &zoom)) {
    return kConstFailure;
  }
  // Must precede the area lookups, since this value stands for the document's own paper and is no
  // size itself.
  if (outPaper == kOutputPaperSameAsDocument) outPaper = paper;
  LONG docW = 0, docL = 0, outW = 0, outL = 0;
  if (!cnstUtil_GetRealImageableArea(ctx, static_cast<WORD>(paper), &docW, &docL) ||
      !cnstUtil_GetRealImageableArea(ctx, static_cast<WORD>(outPaper), &outW, &outL)) {
    return kConstFailure;
  }
  // Space left over, in hundredths of an area unit. With both widths 2000, two tiles across and
  // zoom 150, it is 400000 - 300000 = 100000, half a sheet.
  const LONGLONG restAcross = outW * across - docW * zoom;
  const LONGLONG restDown = outL * down - docL * zoom;
  WORD verdict = kConstOk;
  if (restAcross < 0 || restDown < 0) {
    verdict = kPosterTooSmall;
  } else if (restAcross >= outW * 100LL && restDown >= outL * 100LL) {
    verdict = kPosterTooLarge;
  }
  if (verdict != kConstOk && involved != nullptr) {
    ConstChangedList list{};
    cnstUtil_Init(list);
    for (DDMID id : {kPaperSize, kOutputPaper, kPosterTiles, kZoomEnabled, kZoom}) {
      // The item under test is left out, so the list names only the other settings in the
      // conflict.
      if (id != test.id) cnstUtil_Add(list, id);
    }
    *involved = cnstUtil_MakeGlobalList(list.array);
    cnstUtil_Free(list);
    // A verdict that cannot be explained to a caller who asked for the list becomes a failure.
    if (*involved == nullptr) return kConstFailure;
  }
  return verdict;
}

// Stops at the first failed read, leaving the later fields unset, so the struct is usable only
// after TRUE.
BOOL local_GetOutputBinOptions(const ConstContext& ctx, OutputBinOptions* o) {
  return ReadByte(ctx, 0x01BC, &o->outputKind) && ReadByte(ctx, 0x1107, &o->finisher) &&
         ReadByte(ctx, 0x1002, &o->flag1002) && ReadByte(ctx, 0x101E, &o->flag101E) &&
         ReadByte(ctx, 0x014B, &o->value014B) && ReadByte(ctx, 0x0140, &o->staple) &&
         ReadByte(ctx, kLayout, &o->layout) && ReadByte(ctx, 0x0530, &o->flag0530) &&
         ReadByte(ctx, 0x0155, &o->punch) && ReadByte(ctx, 0x01C0, &o->value01C0);
}

WORD local_GetOutputBin(const OutputBinOptions& o) {
  const BYTE kind = o.outputKind;
  // A nonzero kind is an explicit choice and bypasses the finishing options, except that kind 13
  // also looks at finisher and flag101E.
  if (kind != 0) {
    if (kind == 1) return 12;
    if (kind == 2) return 15;
    // Kinds 3 to 12 map to bins 2 to 11.
    if (kind >= 3 && kind <= 12) return static_cast<WORD>(kind - 1);
    if (kind == 14) return 23;
    if (kind == 13) return o.finisher == 0 && o.flag101E != 0 ? 25 : 1;
    return 1;
  }
  const bool staple = o.staple != 0;
  // Staple value 11 is excluded because finishers 3 and 4 send it to bin 21 rather than 12.
  const bool staplesToFinisher = (staple && o.staple != 11) || (o.value014B != 0 && o.flag1002 == 0);
  const bool booklet = (o.layout == kLayoutBooklet && o.flag0530 != 0) || o.value01C0 == 4;
  switch (o.finisher) {
    case 0: return o.flag101E != 0 ? 26 : 1;
    case 1: return staplesToFinisher ? 12 : 1;
    case 2: return staplesToFinisher ? 12 : 24;
    case 3:
      if (staple) return o.staple == 11 ? 21 : 12;
      return booklet ? 21 : 23;
    case 4:
      // The order sets the priority: stapling, then booklet, then value01C0. At the last return
      // staple is 0, so bin 12 can come only from value014B with flag1002 clear.
      if (staple) return o.staple == 11 ? 21 : 12;
      if (booklet) return 21;
      if (o.value01C0 == 2 || o.value01C0 == 3) return 20;
      return staplesToFinisher ? 12 : 1;
    default: return 1;
  }
}

// *bin is set once the options are read, even if storing it then fails; on earlier failures it is
// untouched.
BOOL const_HardUpdateOutputBin(CdddHandle* ddd, void* devmode, void* printerData, WORD* bin) {
  if (ddd == nullptr || devmode == nullptr || printerData == nullptr || bin == nullptr) return FALSE;
  const ConstContext ctx{ddd, devmode, printerData};
  DWORD type = 0, size = 0;
  ULONG_PTR current = 0;
  if (ddm_GetValue(kConstBuiltinOutputBin, devmode, printerData, &type, &size, &current) != DdmOk) return FALSE;
  OutputBinOptions options{};
  if (!local_GetOutputBinOptions(ctx, &options)) return FALSE;
  *bin = local_GetOutputBin(options);
  // Skips the write when the setting already holds the computed bin.
  if (current == *bin) return TRUE;
  const ULONG_PTR value = *bin;
  return ddm_SetValue(kConstBuiltinOutputBin, devmode, printerData, type, size, &value) == DdmOk;
}
