/*
 * Answers the data core's questions from arguments, fixed item numbers and the process token. Tray
 * items lie in parallel runs of fifteen, so one tray index added to the first item of a run finds
 * the matching item in another. Value conversion goes through one routine that works on untyped
 * memory and picks the width from the item; the LONG form wraps it and falls back to its input
 * when that routine reports no conversion. The margin accessors share one index rule.
 */
#include "core/ui_services/ui_services.h"

#include "platform/win/win32.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr DDMID kTrayPaperFirst = 0x1801;
constexpr DDMID kTrayPaperLast = 0x180F;
constexpr DDMID kTrayWidthFirst = 0x182E;
constexpr DDMID kTrayLengthFirst = 0x183D;

bool TimesTen(DDMID id) { return id == 0x010C || id == 0x010D || id == 0x0137 || id == 0x0144; }

// Bases of the exponent items 0x0188-0x0193, three per group.
LONG ExponentBase(DDMID id) {
  // The bases repeat every three items: 0x0188 and 0x018B take 1, 0x0189 takes 256 and 0x018A
  // takes 65536.
  constexpr LONG kBases[] = {1, 256, 65536};
  return kBases[(id - 0x0188) % 3];
}

// base x 2^(exponent + 3) (base / 2 below -3), or -1 when that does not fit 32 bits.
int64_t PowerOf(LONG base, LONG exponent) {
  if (exponent < -3) return base / 2;
  if (exponent + 3 >= 32) return -1;
  // Shifted in 64 bits so that a power too large for a DWORD can be seen: base 256 with exponent
  // 21 gives 2^32 and is refused.
  const int64_t power = static_cast<int64_t>(base) << (exponent + 3);
  return power > UINT32_MAX ? -1 : power;
}

}  // namespace

BOOL uiGetUserPermission() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return FALSE;
  DWORD needed = 0;
  GetTokenInformation(token, TokenGroups, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  PSID admins = nullptr;
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  BOOL isAdmin = FALSE;
  if (needed != 0 && GetTokenInformation(token, TokenGroups, buffer.data(), needed, &needed) &&
      AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                               &admins)) {
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
    for (DWORD i = 0; i < groups->GroupCount && !isAdmin; ++i) {
      if (EqualSid(groups->Groups[i].Sid, admins)) isAdmin = TRUE;
    }
    FreeSid(admins);
  }
  CloseHandle(token);
  return isAdmin;
}

BOOL ioBinLib_GetDimIdByConfigTray(DDMID paperSizeId, DDMID* widthId, DDMID* lengthId) {
  if (widthId == nullptr || lengthId == nullptr) return FALSE;
  if (paperSizeId < kTrayPaperFirst || paperSizeId > kTrayPaperLast) return FALSE;
  // Item 0x1803 is tray 2, which gives width 0x1830 and length 0x183F.
  const DDMID tray = paperSizeId - kTrayPaperFirst;
  *widthId = kTrayWidthFirst + tray;
  *lengthId = kTrayLengthFirst + tray;
  return TRUE;
}

namespace {

// The input trays in the order of their items: row i holds 0x1801 + i, 0x1810 + i, 0x181F + i,
// 0x182E + i and 0x183D + i.
constexpr WORD kInputBinIds[] = {1, 3, 2, 257, 261, 262, 11, 265, 266, 267, 268, 269, 270, 272, 271};
// Holds the bin table to one entry per tray item, since a row number is added straight to the item
// bases below.
static_assert(std::size(kInputBinIds) == kTrayPaperLast - kTrayPaperFirst + 1);
constexpr DDMID kTrayItemFirsts[5] = {0x1801, 0x1810, 0x181F, 0x182E, 0x183D};

}  // namespace

BOOL ioBinLib_GetInputBinConfig(WORD binId, DDMID items[5]) {
  if (items == nullptr) return FALSE;
  for (size_t row = 0; row < std::size(kInputBinIds); ++row) {
    if (kInputBinIds[row] != binId) continue;
    for (size_t k = 0; k < 5; ++k) items[k] = static_cast<DDMID>(kTrayItemFirsts[k] + row);
    return TRUE;
  }
  return FALSE;
}

BOOL uiCalcSetData(int direction, DDMID id, const void*, const void* in, void* out) {
  if (in == nullptr || out == nullptr) return FALSE;
  if (id >= 0x0188 && id <= 0x0193) {
    LONG value;
    std::memcpy(&value, in, sizeof value);
    const LONG base = ExponentBase(id);
    LONG result;
    if (direction == 1) {
      const int64_t power = PowerOf(base, value);
      if (power < 0) return FALSE;  // a step beyond 32 bits is no value
      result = static_cast<LONG>(static_cast<DWORD>(power));
    } else if (value < base) {
      // -4 stands for anything under the base; converted back, it yields half the base.
      result = -4;
    } else {
      result = -3;
      // Finds the smallest exponent whose power reaches the value: 1000 over base 256 tries 256,
      // 512 and 1024 and ends at -1, so values between two powers go up to the next one.
      for (int64_t power = PowerOf(base, result); power >= 0 && power < value; power = PowerOf(base, result)) ++result;
    }
    std::memcpy(out, &result, sizeof result);
    return TRUE;
  }
  SHORT value;
  std::memcpy(&value, in, sizeof value);
  if (!TimesTen(id)) {
    std::memcpy(out, &value, sizeof value);
    return FALSE;
  }
  const SHORT result = static_cast<SHORT>(direction == 1 ? value * 10 : value / 10);
  std::memcpy(out, &result, sizeof result);
  return TRUE;
}

LONG uiCalcSetValue(int direction, DDMID id, LONG value) {
  if (id >= 0x0188 && id <= 0x0193) {
    LONG out = value;
    return uiCalcSetData(direction, id, nullptr, &value, &out) ? out : value;
  }
  const auto in = static_cast<SHORT>(value);
  // The routine copies exactly two bytes for these items, so it is given SHORT variables and not
  // the LONG itself.
  SHORT out = in;
  return uiCalcSetData(direction, id, nullptr, &in, &out) ? out : value;
}

BOOL uiCom_SetRectValue(LONG set[4], int index, LONG v0, LONG v1, LONG v2, LONG v3) {
  if (set == nullptr || index < 0 || index > 4) return FALSE;
  const LONG values[4] = {v0, v1, v2, v3};
  for (int i = 0; i < 4; ++i) {
    if (index == 4 || index == i) set[i] = values[i];
  }
  return TRUE;
}

BOOL uiCom_GetRectValue(const LONG set[4], int index, LONG* v0, LONG* v1, LONG* v2, LONG* v3) {
  if (set == nullptr || index < 0 || index > 4) return FALSE;
  LONG* outs[4] = {v0, v1, v2, v3};
  for (int i = 0; i < 4; ++i) {
    // A null pointer skips that value alone; the call still returns TRUE.
    if ((index == 4 || index == i) && outs[i] != nullptr) *outs[i] = set[i];
  }
  return TRUE;
}
