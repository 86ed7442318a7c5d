// Paper and tray size checks of the rules' size-check kinds and of tray conditions.
#include "core/constraint/const_condition.h"

#include "core/util/capability.h"
#include "core/util/device_kind.h"
#include "core/util/user_paper.h"

namespace {

constexpr WORD kConstSizeCheckOutputPaperSameAsDocument = 267;
constexpr WORD kInputTrayFromDefaultSource = 258;
constexpr DWORD kCapabilityTrayItem = 0x10;

// Settings that a size-check kind puts in the related list. Unused places in items are 0.
struct RelationRow {
  WORD kind;
  DDMID items[4];
};
constexpr RelationRow kRelations[] = {
    {1, {0x0106, 0x0008, 0x0109, 0x000D}}, {2, {0x0106, 0x0008, 0x0185}}, {3, {0x0106, 0x0008, 0x010A}},
    {5, {0x019A}}, {6, {0x019B}}, {7, {0x019B, 0x010A}}, {8, {0x019A, 0x010A}}, {9, {0x0106, 0x0008, 0x014D}},
};

// Per size-check kind: the tray (category and where its id comes from), the paper, the flags.
enum class TraySource { kInput, kItem0185, kOutputBin, kFixed4, kFixed264, kItem014D };
enum class PaperSource { kPaper, kItem019A, kItem019B };
struct SizeKindRow {
  WORD kind;
  WORD category;
  TraySource tray;
  PaperSource paper;
  WORD flags;
};
// The flags follow the settings a row uses: 0x20 is in each output-bin row, 0x40 in each 0x019A
// row and 0x80 in each 0x019B row. Kind 7 uses 0x019B and the output bin, hence 0x80 + 0x20 =
// 0xA0. A changed row needs its flags and its kRelations entry kept in step.
constexpr SizeKindRow kSizeKinds[] = {
    {1, DDD_CAT_INPUT_TRAY, TraySource::kInput, PaperSource::kPaper, 0xF},
    {2, DDD_CAT_INPUT_TRAY, TraySource::kItem0185, PaperSource::kPaper, 0x13},
    {3, DDD_CAT_OUTPUT_TRAY, TraySource::kOutputBin, PaperSource::kPaper, 0x23},
    {5, DDD_CAT_INPUT_TRAY, TraySource::kFixed4, PaperSource::kItem019A, 0x40},
    {6, DDD_CAT_INPUT_TRAY, TraySource::kFixed264, PaperSource::kItem019B, 0x80},
    {7, DDD_CAT_OUTPUT_TRAY, TraySource::kOutputBin, PaperSource::kItem019B, 0xA0},
    {8, DDD_CAT_OUTPUT_TRAY, TraySource::kOutputBin, PaperSource::kItem019A, 0x60},
    {9, DDD_CAT_INPUT_TRAY, TraySource::kItem014D, PaperSource::kPaper, 0x803},
};

// A pending value for the item wins over the stored one. String settings fail, and numbers keep
// only their low 16 bits.
bool ConstSizeCheckRead(const ConstEval& eval, DDMID id, WORD* out) {
  LONGLONG number = 0;
  if (!cnstUtil_ReadNumber(*eval.ctx, eval.test, id, &number)) return false;
  *out = static_cast<WORD>(number);
  return true;
}

// Both ends of the range count as fitting, and the sheet is not turned: width is held against x
// and length against y. With x from 1000 to 2970, a width of 2970 fits and 2971 does not.
bool Fits(LONG width, LONG length, const DddPoint& lower, const DddPoint& upper) {
  return width >= lower.x && width <= upper.x && length >= lower.y && length <= upper.y;
}

}  // namespace

// A kind without a row adds nothing and still succeeds. When memory runs out, the ids added so far
// stay in the list.
WORD local_AddRelationID_Tray_Paper(ConstData* result, WORD kind) {
  for (const RelationRow& row : kRelations) {
    if (row.kind != kind) continue;
    for (DDMID id : row.items) {
      if (id != 0 && cnstUtil_Add(result->related, id) != kConstOk) return kConstNoMemory;
    }
  }
  return kConstOk;
}

// Reads all settings the size checks may need, even those the current kind ignores, so one
// unreadable setting fails every kind. On FALSE the result may be partly filled.
BOOL local_DecidePaperTray(const ConstEval& eval, ConstPaperTray* out) {
  *out = ConstPaperTray{};
  WORD outputPaper = 0, tray0109 = 0;
  if (!ConstSizeCheckRead(eval, 0x0106, &outputPaper)) return FALSE;
  // Value 267 refers to the document's paper, so the real paper id comes from 0x0008. Other values
  // are paper ids themselves.
  if (outputPaper == kConstSizeCheckOutputPaperSameAsDocument) {
    if (!ConstSizeCheckRead(eval, 0x0008, &out->paper)) return FALSE;
    out->readBits |= 0x1;
  } else {
    out->paper = outputPaper;
  }
  out->readBits |= 0x2;
  if (!ConstSizeCheckRead(eval, 0x0109, &tray0109)) return FALSE;
  out->inputTray = tray0109;
  // Tray value 258 is replaced by setting 0x000D only when the capability is absent. When it is
  // present, 258 itself goes on as the tray id.
  if (tray0109 == kInputTrayFromDefaultSource &&
      !qvLib_CheckCapability_Indirect(eval.ctx->ddd->main, kCapabilityTrayItem)) {
    if (!ConstSizeCheckRead(eval, 0x000D, &out->inputTray)) return FALSE;
    out->readBits |= 0x4;
  }
  out->readBits |= 0x8;
  if (!ConstSizeCheckRead(eval, 0x0185, &out->tray0185) || !ConstSizeCheckRead(eval, 0x0521, &out->flag0521) ||
      !ConstSizeCheckRead(eval, 0x014D, &out->tray014D) || !ConstSizeCheckRead(eval, 0x014C, &out->value014C) ||
      !ConstSizeCheckRead(eval, 0x010A, &out->outputBin) || !ConstSizeCheckRead(eval, 0x019A, &out->paper019A) ||
      !ConstSizeCheckRead(eval, 0x019B, &out->paper019B)) {
    return FALSE;
  }
  out->readBits |= 0x10 | 0x20 | 0x40 | 0x80 | 0x800;
  return TRUE;
}

// A match means that the paper does not fit the tray. The flags are changed only on a match, and
// are added to those already there.
WORD local_Check_PaperTraySize(const ConstEval& eval, WORD action, WORD* flags) {
  if (!ConstPassAllows(eval.pass, action)) return kNoMatch;
  const WORD kind = ConstSizeCheckKind(action);
  const SizeKindRow* row = nullptr;
  for (const SizeKindRow& r : kSizeKinds) {
    if (r.kind == kind) row = &r;
  }
  if (row == nullptr) return kMatchError;
  ConstPaperTray pt{};
  if (!local_DecidePaperTray(eval, &pt)) return kMatchError;
  // Kinds 2 and 9 each depend on a second setting; while it is 0 the check does not apply,
  // whatever the sizes are.
  if (kind == 2 && pt.flag0521 == 0) return kNoMatch;
  if (kind == 9 && pt.value014C == 0) return kNoMatch;
  WORD tray = 0;
  switch (row->tray) {
    case TraySource::kInput: tray = pt.inputTray; break;
    case TraySource::kItem0185: tray = pt.tray0185; break;
    case TraySource::kOutputBin: tray = pt.outputBin; break;
    case TraySource::kFixed4: tray = 4; break;
    case TraySource::kFixed264: tray = 264; break;
    case TraySource::kItem014D: tray = pt.tray014D; break;
  }
  const WORD paper = row->paper == PaperSource::kPaper      ? pt.paper
                     : row->paper == PaperSource::kItem019A ? pt.paper019A
                                                            : pt.paper019B;
  LONG width = 0, length = 0;
  DddPoint lower{}, upper{};
  if (!cnstUtil_GetPaperSize(*eval.ctx, paper, &width, &length)) return kMatchError;
  // A tray without user sizes still has its own size range; that range decides here.
  if (cnstUtil_getTrayAcceptableSize(*eval.ctx, row->category, tray, &lower, &upper) == kConstFailure) {
    return kMatchError;
  }
  if (Fits(width, length, lower, upper)) return kNoMatch;
  WORD result = row->flags;
  // For the two fixed trays, the flags also record which of three settings name the same tray.
  // With kind 5, and 0x0197 and 0x0199 both equal to 4, the result is 0x40 + 0x100 + 0x400 =
  // 0x540.
  if (kind == 5 || kind == 6) {
    const WORD sameTray = kind == 5 ? 4 : 264;
    const DDMID items[] = {0x0197, 0x0198, 0x0199};
    for (WORD i = 0; i < 3; ++i) {
      WORD value = 0;
      if (!ConstSizeCheckRead(eval, items[i], &value)) return kMatchError;
      if (value == sameTray) result |= static_cast<WORD>(0x100 << i);
    }
  }
  *flags |= result;
  return kMatchConditions;
}

// Matches when a user-defined paper is outside the limits of its own paper record. The size comes
// from the settings and the limits from the database; papers with fixed sizes never match.
WORD local_Check_UserDefRange(const ConstEval& eval, WORD action) {
  if (!ConstPassAllows(eval.pass, action)) return kNoMatch;
  ConstPaperTray pt{};
  if (!local_DecidePaperTray(eval, &pt)) return kMatchError;
  if (!qvLib_IsUsrDefPaper(pt.paper)) return kNoMatch;
  LONG width = 0, length = 0;
  if (!cnstUtil_GetPaperSize(*eval.ctx, pt.paper, &width, &length)) return kMatchError;
  DddRecordHeader* record = nullptr;
  if (ddd_GetDataByIDX(FALSE, eval.ctx->ddd->main, eval.ctx->ddd->linked, DDD_CAT_PAPER, pt.paper, 0, &record) !=
      DDD_OK) {
    return kMatchError;
  }
  const auto* paper = reinterpret_cast<const DddPaperData*>(record);
  // The comparison comes before the release because paper points into the record.
  const bool fits = Fits(width, length, paper->paperLower, paper->paperUpper);
  ddd_Free(&record);
  return fits ? kNoMatch : kMatchConditions;
}
