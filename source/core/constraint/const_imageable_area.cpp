/*
 * Checks that a paper's margins leave something to print on, puts back default margins where they
 * do not, and builds the notices shown when the sheet opens. An edit goes through
 * uiCnstIA_UICheckImageableArea, which puts the new value in place and calls
 * local_Const_CheckImageableArea for one axis. On opening, uiComAllConstCheckCreate runs the
 * repair, then the check of user-definable papers, then the poster check, and gathers up to two
 * texts. The paper steps share the reset array, where 0 marks a slot with nothing to reset. Paper
 * sizes are in tenths of a millimetre throughout.
 */
#include "core/constraint/const_imageable_area.h"

#include "core/constraint/const_check_devmode.h"
#include "core/constraint/const_message.h"
#include "core/constraint/const_message_parts.h"
#include "core/constraint/const_poster.h"
#include "core/ui_services/ui_number_text.h"
#include "core/usersettings/paper_margin.h"
#include "core/usersettings/user_key.h"
#include "core/util/user_paper.h"
#include "platform/win/win32.h"

#include <cstring>
#include <string>

namespace {

constexpr DDMID kConstImageableAreaOrientation = 0x0007;
// The user paper names are consecutive items from this id on, so slot 2 has its name at 0x172B.
constexpr DDMID kConstImageableAreaUserPaperNameFirst = 0x1729;
constexpr WORD kPortrait = 1;
constexpr UINT kConstImageableAreaSettingLine = 706, kMillimetres = 460, kSizeCross = 736, kMarginsReset = 729;
// The bare listing's block has a fixed size, which leaves room for 1023 characters and the
// terminator.
constexpr DWORD kConstImageableAreaListingBytes = 2048;

HANDLE ConstImageableAreaPrinterOf(void* uiContext) { return uiContext != nullptr ? static_cast<const UiData*>(uiContext)->printer : nullptr; }

bool ConstImageableAreaOrientation(const ConstContext& ctx, WORD* orientation) {
  LONGLONG value = 0;
  if (!cnstUtil_ReadNumber(ctx, nullptr, kConstImageableAreaOrientation, &value)) return false;
  *orientation = static_cast<WORD>(value);
  return true;
}

// Whether margin i lies across the paper's width under the orientation.
bool AcrossWidth(WORD orientation, int margin) { return (orientation == kPortrait) == (margin % 2 == 0); }

// The two margins on an axis (0 width, 1 length) summed.
LONG AxisSum(WORD orientation, const LONG m[4], int axis) {
  // Margins 0 and 2 form one pair, 1 and 3 the other, and the orientation decides which pair spans
  // the width. For {50, 60, 40, 70} in portrait the width sum is 90 and the length sum 130; any
  // other orientation swaps the two.
  LONG sum = 0;
  for (int i = 0; i < 4; ++i) {
    if (AcrossWidth(orientation, i) == (axis == 0)) sum += m[i];
  }
  return sum;
}

// The stored margins of a paper, in UI order.
bool StoredMargins(void* uiContext, const ConstContext& ctx, WORD paperId, WORD orientation, LONG out[4]) {
  LPWSTR base = userkey_GetKeyBase(ctx.ddd, 0);
  if (base == nullptr) return false;
  LONG got[4] = {};
  const int r = PpMgn_GetUiMargin_Priority(ConstImageableAreaPrinterOf(uiContext), ctx.ddd, paperId, got, base, orientation);
  GlobalFree(base);
  if (r != kMgnOk) return false;
  // The stored order differs from the UI order that AcrossWidth relies on. Stored {10, 20, 30, 40}
  // becomes {40, 10, 30, 20}, so in portrait stored margins 2 and 3 count against the width, and 0
  // and 1 against the length.
  const LONG ordered[4] = {got[3], got[0], got[2], got[1]};
  std::memcpy(out, ordered, sizeof ordered);
  return true;
}

// Widens byte by byte, which is right only for ASCII text such as the digits from std::to_string.
std::u16string ConstImageableAreaAscii(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

int local_Const_CheckImageableArea(void* uiContext, const ConstContext& ctx, WORD paperId, int index,
                                   const LONG* margins, const IaPaperSize* size, BOOL userPaper) {
  WORD orientation = 0;
  if (!ConstImageableAreaOrientation(ctx, &orientation) || index < 0 || index > 3) return kIaFailure;
  LONG m[4] = {};
  LONG width = 0, length = 0;
  int axis = 0;
  // A user paper is measured with its stored margins against the size passed in, and index is the
  // axis itself, so only 0 and 1 are valid. The margins argument is ignored here.
  if (userPaper) {
    if (size == nullptr || index > 1 || !StoredMargins(uiContext, ctx, paperId, orientation, m)) return kIaFailure;
    width = size->width;
    length = size->length;
    axis = index;
  } else {
    if (margins == nullptr || !cnstUtil_GetPaperSize(ctx, paperId, &width, &length)) return kIaFailure;
    std::memcpy(m, margins, sizeof m);
    // For a listed margin set, index names a margin from 0 to 3, and the orientation turns it into
    // the axis to test. The size argument is not used on this path.
    axis = AcrossWidth(orientation, index) ? 0 : 1;
  }
  // Margins that just meet count as no area. On a width of 2100, two margins of 1050 give
  // kIaNoArea, while 1050 and 1049 fit.
  return AxisSum(orientation, m, axis) >= (axis == 0 ? width : length) ? kIaNoArea : kIaFits;
}

int uiCnstIA_UICheckImageableArea(void* uiContext, const ConstContext& ctx, const LONG margins[4], WORD paperId,
                                  int index, LONG value, BOOL userPaper) {
  if (!userPaper) {
    if (margins == nullptr || index < 0 || index > 3) return kIaFailure;
    // The edit is tried on a copy, so the caller's margins stay as they were whatever the answer.
    LONG edited[4];
    std::memcpy(edited, margins, sizeof edited);
    edited[index] = value;
    return local_Const_CheckImageableArea(uiContext, ctx, paperId, index, edited, nullptr, FALSE);
  }
  LONG width = 0, length = 0;
  if (!cnstUtil_GetPaperSize(ctx, paperId, &width, &length)) return kIaFailure;
  // Starts from the paper's current size and swaps in only the edited side. An index other than 0
  // lands on the length, and one above 1 is then refused by local_Const_CheckImageableArea. The
  // sides are WORDs, so they hold at most 65535 tenths.
  IaPaperSize size{static_cast<WORD>(width), static_cast<WORD>(length)};
  (index == 0 ? size.width : size.length) = static_cast<WORD>(value);
  return local_Const_CheckImageableArea(uiContext, ctx, paperId, index, nullptr, &size, TRUE);
}

int uiCnstIA_CheckUsrDfnPpr_ImageableArea(void* uiContext, void* devmode, void* printerData, CdddHandle* ddd,
                                          WORD reset[kUserPaperSlots]) {
  if (ddd == nullptr || devmode == nullptr || printerData == nullptr || reset == nullptr) return kIaFailure;
  const ConstContext ctx{ddd, devmode, printerData};
  // Cleared first, so that slots never reached read as 0.
  std::fill(reset, reset + kUserPaperSlots, WORD{0});
  int result = kIaFits;
  int slot = 0;
  // Paper records are counted from 1. The loop ends at the first index that cannot be read or once
  // all slots are used.
  for (WORD n = 1; slot < kUserPaperSlots; ++n) {
    DddRecordHeader* record = nullptr;
    const WORD r = ddd_GetDataByIndexX(FALSE, ddd->main, ddd->linked, DDD_CAT_PAPER, n, &record);
    if (r != DDD_OK) break;  // past the last paper
    const auto* paper = reinterpret_cast<const DddPaperData*>(record);
    // A paper whose lower and upper bounds differ on either axis has a size the user can set.
    // Papers with equal bounds are passed over and take up no slot.
    const bool definable = paper->imageableLower.x != paper->imageableUpper.x ||
                           paper->imageableLower.y != paper->imageableUpper.y;
    // The id is copied out first because the record is gone after ddd_Free.
    const WORD id = record->id;
    ddd_Free(&record);
    if (!definable) continue;
    LONG width = 0, length = 0;
    if (!cnstUtil_GetPaperSize(ctx, id, &width, &length)) return kIaFailure;
    const IaPaperSize size{static_cast<WORD>(width), static_cast<WORD>(length)};
    const int w = local_Const_CheckImageableArea(uiContext, ctx, id, 0, nullptr, &size, TRUE);
    const int l = local_Const_CheckImageableArea(uiContext, ctx, id, 1, nullptr, &size, TRUE);
    if (w == kIaFailure || l == kIaFailure) return kIaFailure;
    if (w == kIaNoArea || l == kIaNoArea) {
      reset[slot] = id;
      result = kIaNoArea;
    }
    // The slot moves on for papers that fit as well, so a paper's position in reset follows its
    // order among the definable papers. If only the third one fails, reset[2] holds its id and the
    // slots before it stay 0.
    ++slot;
  }
  return result;
}

BOOL uiCnstIA_SetUsrDfnPprMrgn_Default(void* uiContext, const ConstContext& ctx, const WORD reset[kUserPaperSlots]) {
  WORD orientation = 0;
  if (reset == nullptr || !ConstImageableAreaOrientation(ctx, &orientation)) return FALSE;
  LPWSTR base = userkey_GetKeyBase(ctx.ddd, 0);
  if (base == nullptr) return FALSE;
  bool ok = true;
  // The loop stops at the first paper that cannot be reset, and the key base is freed on that path
  // as well.
  for (int i = 0; ok && i < kUserPaperSlots; ++i) {
    if (reset[i] == 0) continue;
    LONG margins[4] = {};
    ok = PpMgn_GetDefaultUiMargin(margins, orientation) == kMgnOk &&
         PpMgn_SetUiMargin(ConstImageableAreaPrinterOf(uiContext), ctx.ddd, reset[i], margins, base, orientation) == kMgnOk;
  }
  GlobalFree(base);
  return ok;
}

BOOL uiCnstIA_MkErrMsg_UsrDfnPprIA(HINSTANCE module, const ConstContext& ctx, INT messageId,
                                   const WORD reset[kUserPaperSlots], LPWSTR* text, BOOL append) {
  if (reset == nullptr || text == nullptr) return FALSE;
  using cnst_text::LoadText;
  const std::u16string mm = LoadText(module, kMillimetres);
  LONG defaults[4] = {};
  if (PpMgn_GetDefaultMargin(defaults) != kMgnOk) return FALSE;
  LPWSTR number = nullptr;
  // The notice quotes a single margin figure for all papers, taken from the first default margin.
  if (!uiNumtoStr(&number, 1, TRUE, DdmTypeI32, static_cast<DWORD>(defaults[0]))) return FALSE;
  const std::u16string marginText = std::u16string(number) + u" " + mm;
  GlobalFree(number);
  std::u16string lines;
  for (int i = 0; i < kUserPaperSlots; ++i) {
    const WORD paper = reset[i];
    if (paper == 0) continue;
    // The name and size lookups go by user paper slot, so an id outside that range has no slot to
    // read from.
    if (!qvLib_IsUsrDefPaper(paper)) return FALSE;
    const auto slot = qvLib_GetUsrDefPapIndex(paper);
    ConstScalar name{};
    LONG width = 0, length = 0;
    if (cnstUtil_ReadCurrent(ctx, static_cast<DDMID>(kConstImageableAreaUserPaperNameFirst + slot), &name) != kReadOk ||
        name.type != DdmTypeWStr || !cnstUtil_getUserPaperSize(ctx, slot, &width, &length)) {
      return FALSE;
    }
    // Sizes are cut to whole millimetres: 2105 is shown as 210.
    const std::u16string size = u" (" + ConstImageableAreaAscii(std::to_string(width / 10)) + LoadText(module, kSizeCross) +
                                ConstImageableAreaAscii(std::to_string(length / 10)) + mm + u")";
    const std::u16string paperText =
        std::u16string(name.text != nullptr ? name.text : u"") + size + u" " + LoadText(module, kMarginsReset);
    WCHAR line[512] = {};
    wsprintfW(line, LoadText(module, kConstImageableAreaSettingLine).c_str(), paperText.c_str(), marginText.c_str());
    lines += line;
  }
  // With no paper listed there is nothing to say, which is success, and *text is left untouched.
  if (lines.empty()) return TRUE;
  if (append) {
    const std::u16string joined = std::u16string(*text != nullptr ? *text : u"") + lines;
    const size_t capacity = *text != nullptr ? GlobalSize(*text) / sizeof(WCHAR) : joined.size() + 1;
    auto* out = static_cast<LPWSTR>(GlobalAlloc(GPTR, capacity * sizeof(WCHAR)));
    // The old text is freed only further down, so when this allocation fails the caller still
    // holds it.
    if (out == nullptr) return FALSE;
    std::memcpy(out, joined.data(), std::min(joined.size(), capacity - 1) * sizeof(WCHAR));
    if (*text != nullptr) GlobalFree(*text);
    *text = out;
    return TRUE;
  }
  if (messageId == kBareListing) {
    // The terminator is counted too, so 1023 characters pass and 1024 fail. GPTR zeroes the block,
    // which is why only the characters themselves are copied.
    if ((lines.size() + 1) * sizeof(WCHAR) > kConstImageableAreaListingBytes) return FALSE;
    *text = static_cast<LPWSTR>(GlobalAlloc(GPTR, kConstImageableAreaListingBytes));
    if (*text == nullptr) return FALSE;
    std::memcpy(*text, lines.data(), lines.size() * sizeof(WCHAR));
    return TRUE;
  }
  const OrderedArg args[] = {lines.c_str()};
  return CnsMkMsg_MakeMsg(module, text, 0, static_cast<UINT>(messageId), args);
}

BOOL uiComAllConstCheckCreate(HINSTANCE module, void* uiContext, CdddHandle* ddd, void* devmode,
                              const void* devmodeBefore, void* printerData, BOOL formId, WORD checkFlags,
                              BOOL userPaperCheck, INT messageId, const PaperSizeUnit* unit, ConstCheckTexts** pair) {
  // A refused argument returns before *pair is written, so the caller's pointer keeps its value in
  // that case alone.
  if (pair == nullptr || ddd == nullptr || devmode == nullptr || printerData == nullptr) return FALSE;
  *pair = static_cast<ConstCheckTexts*>(GlobalAlloc(GPTR, sizeof(ConstCheckTexts)));
  if (*pair == nullptr) return FALSE;
  ConstCheckTexts& texts = **pair;
  const ConstContext ctx{ddd, devmode, printerData};
  // The pair was allocated zeroed, so it can be destroyed at any later step: texts not yet made
  // are null and are skipped. *pair is null after a failure.
  auto fail = [&] {
    uiComAllConstCheckDestroy(pair);
    return FALSE;
  };
  if ((checkFlags & kOpenCheckRepair) != 0) {
    const WORD r = const_CheckAndSolveDEVMODE(formId, module, uiContext, ddd, devmode, devmodeBefore, printerData,
                                              messageId, unit, &texts.text[0]);
    // Both results mean that the repair ran, with or without a change; anything else gives up the
    // whole check.
    if (r != kConstWritten && r != kConstNothingWritten) return fail();
  }
  if (userPaperCheck) {
    WORD reset[kUserPaperSlots] = {};
    const int r = uiCnstIA_CheckUsrDfnPpr_ImageableArea(uiContext, devmode, printerData, ddd, reset);
    if (r == kIaFailure) return fail();
    if (r == kIaNoArea) {
      // The margins are reset before the notice is built, so they stay reset even if building the
      // text fails.
      if (!uiCnstIA_SetUsrDfnPprMrgn_Default(uiContext, ctx, reset)) return fail();
      const bool append = texts.text[0] != nullptr;
      if (!uiCnstIA_MkErrMsg_UsrDfnPprIA(module, ctx, messageId, reset, &texts.text[0], append)) return fail();
    }
  }
  if ((checkFlags & kOpenCheckPoster) != 0) {
    LPWSTR poster = nullptr;
    const WORD r = const_CheckDEVMODE_POSTER(module, uiContext, ddd, devmode, printerData, unit, &poster);
    // The poster text takes the first free place. The paper notice was already joined to text 0,
    // so place 1 is still empty at this point.
    if (r == kConstConflict) texts.text[texts.text[0] == nullptr ? 0 : 1] = poster;
  }
  // No texts still counts as success; destroying the pair sets *pair to null, which tells the
  // caller that nothing is to be shown.
  if (texts.text[0] == nullptr && texts.text[1] == nullptr) {
    uiComAllConstCheckDestroy(pair);
  }
  return TRUE;
}

LPWSTR uiComAllConstCheckStrGet(const ConstCheckTexts* pair, int index, int* error) {
  if (error != nullptr) *error = 0;
  if (pair == nullptr || index < 0 || index > 1) {
    if (error != nullptr) *error = 1;
    return nullptr;
  }
  // The text still belongs to the pair and is freed with it. A null result with *error 0 means
  // that this place holds no text.
  return pair->text[index];
}

// Clearing the pointer makes a second call harmless, as a null pair returns at once.
void uiComAllConstCheckDestroy(ConstCheckTexts** pair) {
  if (pair == nullptr || *pair == nullptr) return;
  for (LPWSTR text : (*pair)->text) {
    if (text != nullptr) GlobalFree(text);
  }
  GlobalFree(*pair);
  *pair = nullptr;
}
