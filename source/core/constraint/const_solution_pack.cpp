/*
 * Carries out or discards a prepared solution. Applying writes the values to the settings but
 * frees nothing, so the pack must still be released afterwards.
 */
#include "core/constraint/const_solution_pack.h"

#include "platform/win/win32.h"

BOOL local_FreeSolutionDataPack(ConstSolutionPack* pack) {
  if (pack == nullptr) return TRUE;
  // A partly built pack is accepted: a null list or a null value is skipped, provided that
  // unfilled entries are zeroed.
  for (DWORD i = 0; pack->values != nullptr && i < pack->count; ++i) {
    ConstSolutionValue& v = pack->values[i];
    if (v.value == nullptr) continue;
    // The string can only be reached through its holder, so it has to go first.
    if (v.type == DdmTypeWStr) {
      LPWSTR text = *static_cast<LPWSTR*>(v.value);
      if (text != nullptr) GlobalFree(text);
    }
    GlobalFree(v.value);
  }
  if (pack->values != nullptr) GlobalFree(pack->values);
  if (pack->before != nullptr) GlobalFree(pack->before);
  if (pack->after != nullptr) GlobalFree(pack->after);
  *pack = ConstSolutionPack{};
  return TRUE;
}

WORD cnstDDD_ApplySolutionData(const ConstContext& ctx, ConstChangedList* changed, DWORD count,
                               const ConstSolutionValue* values) {
  if (count == 0 || values == nullptr) return kConstNothingWritten;
  // Stops at the first failure. Values written before it stay in the settings and in the changed
  // list.
  for (DWORD i = 0; i < count; ++i) {
    const ConstSolutionValue& v = values[i];
    if (v.value == nullptr) return kConstFailure;
    ConstScalar scalar{};
    if (v.type == DdmTypeWStr) {
      // The stored size plays no part for strings; the setter measures the text itself.
      scalar = ConstScalar{v.type, 0, *static_cast<const LPCWSTR*>(v.value)};
    } else if (!cnstUtil_ScalarFromBytes(v.type, v.value, static_cast<WORD>(v.size), &scalar)) {
      return kConstFailure;
    }
    if (cnstUtil_SetDevmodeValue(ctx, v.id, scalar) != kConstOk) return kConstFailure;
    if (changed != nullptr && cnstUtil_Add(*changed, v.id) != kConstOk) return kConstFailure;
  }
  return kConstWritten;
}
