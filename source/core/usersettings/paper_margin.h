// Per-user paper margins: one 20-byte value per paper under the user's "Paper Margin" key, filled
// from the model's HKLM defaults when the key is first made.
#pragma once

#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

#include <cstddef>

// Results.
inline constexpr int kMgnOk = 1;
inline constexpr int kMgnNotStored = -2;
inline constexpr int kMgnWriteFailed = -3;
inline constexpr int kMgnNoMemory = -4;
inline constexpr int kMgnBadKind = -5;
inline constexpr int kMgnNoPath = -100;
inline constexpr int kMgnKeyFailed = -1;

inline constexpr LONG kDefaultMargin = 46;  // DefaultMgn, each side

// Caller orders: kind 1 exchanges margins 3 and 4; kind 2 exchanges margins 1, 2 with 3, 4.
inline constexpr int kMgnKindSwap34 = 1;
inline constexpr int kMgnKindSwapPairs = 2;
// Directions of PpMgn_TranslateMargin.
inline constexpr int kMgnToStorage = 1;
inline constexpr int kMgnToCaller = 2;

#pragma pack(push, 1)
struct PaperMarginValue {
  DWORD paperId;
  LONG margins[4];  // storage order
};
#pragma pack(pop)
static_assert(sizeof(PaperMarginValue) == 20);
static_assert(offsetof(PaperMarginValue, margins) == 4);

int local_OpenSubkey(HANDLE printer, CdddHandle* ddd, LPCWSTR hklmBase, HKEY* key, LPWSTR* pathCopy);
int PpMgn_GetMargin(HANDLE printer, CdddHandle* ddd, LPCWSTR hklmBase, DWORD paperId, LONG margins[4]);
int PpMgn_SetMargin(HANDLE printer, CdddHandle* ddd, LPCWSTR hklmBase, DWORD paperId, const LONG margins[4]);
int PpMgn_GetUiMargin(HANDLE printer, CdddHandle* ddd, DWORD paperId, LONG margins[4], LPCWSTR hklmBase, int kind);
int PpMgn_SetUiMargin(HANDLE printer, CdddHandle* ddd, DWORD paperId, const LONG margins[4], LPCWSTR hklmBase,
                      int kind);
// The stored margins when there are any, else the defaults in the caller's order.
int PpMgn_GetUiMargin_Priority(HANDLE printer, CdddHandle* ddd, DWORD paperId, LONG margins[4], LPCWSTR hklmBase,
                               int kind);
int PpMgn_GetDefaultMargin(LONG margins[4]);
int PpMgn_GetDefaultUiMargin(LONG margins[4], int kind);
int PpMgn_TranslateMargin(int direction, int kind, LONG storage[4], LONG caller[4]);
// True for the two translation kinds.
bool PpMgn_IsMarginKind(int kind);
// Empties the user's "Paper Margin" key (it stays, so the HKLM defaults are not copied again).
int PpMgn_DeleteRegData(HANDLE printer, CdddHandle* ddd, LPCWSTR hklmBase);
