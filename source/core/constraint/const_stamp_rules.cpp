/*
 * Holds two built-in stamp rules: one reports a conflict when a stamp is to be added to a full
 * store, the other prepares the removal of the selected stamp when a poster setting changes.
 * const_MakeHardSolution decides whether removal is needed, and const_SetSolution_StampNone builds
 * the texts and values. Nothing is written to the settings here. The finished pack belongs to the
 * caller, who applies it and releases it with local_FreeSolutionDataPack.
 */
#include "core/constraint/const_builtin.h"
#include "core/stamps/stamp_store.h"
#include "core/ui_services/ui_data.h"
#include "core/util/resource_service.h"
#include "platform/win/win32.h"

#include <cstring>

namespace {

constexpr DDMID kConstStampRulesStampAddButton = 0x9001;
constexpr DDMID kStampPage = 0x0110;
constexpr DDMID kConstStampRulesPosterTiles = 0x0128;
constexpr DDMID kConstStampRulesLayout = 0x0141;
constexpr DDMID kConstStampRulesStampName = 0x0129;
constexpr DDMID kStampText = 0x012B;
constexpr LONGLONG kConstStampRulesLayoutPoster = 1;
constexpr WORD kKindStampsFull = 3;
constexpr UINT kConstStampRulesSettingLine = 706;
constexpr UINT kStampCaption = 302;
constexpr UINT kNoneText = 426;
constexpr int kConstStampRulesTextChars = 256;

// Fills the format string with the stamp caption and the given value. Null means a missing
// resource string or no memory; otherwise the caller frees the block.
LPWSTR SettingText(HINSTANCE module, LPCWSTR value) {
  WCHAR format[kConstStampRulesTextChars] = {}, name[kConstStampRulesTextChars] = {};
  if (LoadStringW(module, kConstStampRulesSettingLine, format, kConstStampRulesTextChars) <= 0 || LoadStringW(module, kStampCaption, name, kConstStampRulesTextChars) <= 0) {
    return nullptr;
  }
  auto* text = static_cast<LPWSTR>(GlobalAlloc(GPTR, 2 * kConstStampRulesTextChars * sizeof(WCHAR)));
  if (text != nullptr) wsprintfW(text, format, name, value);
  return text;
}

// A holder of a pointer to a new empty string.
void* EmptyStringHolder() {
  // String values in a solution are stored one level deeper: the value points to a pointer.
  // Applying reads through it, and local_FreeSolutionDataPack frees both blocks, so text and
  // holder must be separate allocations. The zeroed single character is already an empty string.
  auto* holder = static_cast<LPWSTR*>(GlobalAlloc(GPTR, sizeof(LPWSTR)));
  if (holder == nullptr) return nullptr;
  *holder = static_cast<LPWSTR>(GlobalAlloc(GPTR, sizeof(WCHAR)));
  if (*holder == nullptr) {
    GlobalFree(holder);
    return nullptr;
  }
  return holder;
}

}  // namespace

// The stamp page goes on at once, and only the add button is counted. Room for another stamp gives
// kConstNothingWritten, a full store gives kConstConflict with a message kind. Only the conflict
// sets *kind.
WORD const_HardCheckConstraints(void* uiContext, const ConstContext& ctx, const ConstItemValue& test, WORD* kind) {
  if (kind == nullptr) return kConstFailure;
  if (test.id == kStampPage) return kConstGoOn;
  if (test.id != kConstStampRulesStampAddButton) return kConstFailure;
  HANDLE printer = uiContext != nullptr ? static_cast<const UiData*>(uiContext)->printer : nullptr;
  DWORD stamps = 0;
  if (qvStamp_GetEntryNum(printer, &stamps, ctx.ddd) != kStampOk) return kConstFailure;
  // Reaching the limit already counts as full, since the button would add one more.
  if (stamps < kMaxUserStamps) return kConstNothingWritten;
  *kind = kKindStampsFull;
  return kConstConflict;
}

// kConstOk does not mean that a solution exists. When none is needed the pack is left as it came,
// so the caller must pass it in empty and look at its count.
WORD const_MakeHardSolution(void* /*uiContext*/, const ConstContext& ctx, const ConstItemValue& test,
                            ConstSolutionPack* pack) {
  if (pack == nullptr) return kConstFailure;
  if (test.id != kConstStampRulesPosterTiles && test.id != kConstStampRulesLayout) return kConstOk;
  ConstScalar name{};
  if (cnstUtil_ReadCurrent(ctx, kConstStampRulesStampName, &name) != kReadOk || name.type != DdmTypeWStr) return kConstFailure;
  const bool stampSet = name.text != nullptr && name.text[0] != u'\0';
  if (!stampSet) return kConstOk;
  // A layout change matters only if the new value is 1, while a change of 0x0128 needs the
  // solution at any value.
  if (test.id == kConstStampRulesLayout) {
    ConstScalar given{};
    if (test.value == nullptr || !cnstUtil_ScalarFromItemValue(test, &given) || given.number != kConstStampRulesLayoutPoster) {
      return kConstOk;
    }
  }
  return const_SetSolution_StampNone(ctx.devmode, ctx.printerData, &pack->before, &pack->after, &pack->count,
                                     &pack->values);
}

// The outputs are cleared first and filled only once every part exists, so a failure after that
// leaves them empty.
WORD const_SetSolution_StampNone(void* devmode, void* printerData, LPWSTR* before, LPWSTR* after, DWORD* count,
                                 ConstSolutionValue** values) {
  if (before == nullptr || after == nullptr || count == nullptr || values == nullptr) return kConstFailure;
  *before = *after = nullptr;
  *count = 0;
  *values = nullptr;
  // No database is needed, because reading a current value uses only the devmode and the printer
  // data.
  const ConstContext ctx{nullptr, devmode, printerData};
  ConstScalar name{};
  if (cnstUtil_ReadCurrent(ctx, kConstStampRulesStampName, &name) != kReadOk || name.type != DdmTypeWStr) return kConstFailure;
  HINSTANCE module = resource_get_hInstance();
  WCHAR none[kConstStampRulesTextChars] = {};
  LoadStringW(module, kNoneText, none, kConstStampRulesTextChars);
  // Collected in a local pack so that one call can undo a partial build.
  ConstSolutionPack made{};
  made.before = SettingText(module, name.text != nullptr ? name.text : u"");
  made.after = SettingText(module, none);
  made.values = static_cast<ConstSolutionValue*>(GlobalAlloc(GPTR, 2 * sizeof(ConstSolutionValue)));
  bool ok = made.before != nullptr && made.after != nullptr && made.values != nullptr;
  if (ok) {
    // The count is set before the values are made, because the cleanup only visits entries below
    // it. If the second holder fails, the first is still freed and the empty entry is skipped.
    made.count = 2;
    const DDMID ids[2] = {kConstStampRulesStampName, kStampText};
    for (DWORD i = 0; i < 2; ++i) {
      made.values[i] = ConstSolutionValue{ids[i], DdmTypeWStr, sizeof(DWORD), EmptyStringHolder()};
      ok = ok && made.values[i].value != nullptr;
    }
  }
  if (!ok) {
    local_FreeSolutionDataPack(&made);
    return kConstNoMemory;
  }
  *before = made.before;
  *after = made.after;
  *count = made.count;
  *values = made.values;
  return kConstOk;
}
