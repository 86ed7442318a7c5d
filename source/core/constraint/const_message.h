// Texts of the constraint messages: item and value names, setting lines, the conflicting settings
// and the settings that solutions change, and the prohibition and warning texts built from them.
#pragma once

#include "core/constraint/const_data.h"
#include "core/constraint/const_values.h"
#include "core/ui_services/ui_data.h"
#include "core/util/ordered_sprintf.h"

#include <span>

inline constexpr DWORD kConstMessageChars = 1024;

// Loads string id and fills its inserts into a new GlobalAlloc text of at most maxChars (0: 1024)
// characters. A text that would need the whole buffer is refused. 1 made, 0 failed (*out null).
BOOL CnsMkMsg_MakeMsg(HINSTANCE module, LPWSTR* out, DWORD maxChars, UINT id, std::span<const OrderedArg> inserts);

// The display name of an item (value null) or of one of its values, first line only, as a new
// GlobalAlloc text; a user paper's size shows in inches when unit says so. 1 made, 0 failed.
BOOL CnsMkMsg_MakeFunctionItemName(BOOL sizeString, HINSTANCE module, const ConstContext& ctx, LPWSTR* out, DDMID id,
                                   const ConstItemValue* value, const PaperSizeUnit* unit = nullptr);

// What a caller adds to a confirmation text: name overrides, lines appended to the conflicting
// settings and to the settings to be changed, and the length units.
struct ConfirmExtras {
  LPCWSTR itemName = nullptr;
  LPCWSTR valueName = nullptr;
  LPCWSTR conflictsExtra = nullptr;
  LPCWSTR solutionsExtra = nullptr;
  const PaperSizeUnit* unit = nullptr;
};

// The prohibition (withSolutions 0: 701/724) or warning (705/725) text for the matched category-7
// rules of data. 1 made, 0 failed.
BOOL cnsMkMsg_MakeConfirm7or8(HINSTANCE module, const ConstContext& ctx, const ConstItemValue& test,
                              const ConstData& data, BOOL withSolutions, LPWSTR* out,
                              const ConfirmExtras* extras = nullptr);

// The changed-settings text (712) listing the current value of every item of a 0-ended list, never-
// listed items and duplicates left out. 1 made, 0 failed or nothing to list (*out null).
BOOL cnsMkMsg_ShowChangeDevmodeConfirm(HINSTANCE module, const ConstContext& ctx, const WORD* changed, LPWSTR* out,
                                       const PaperSizeUnit* unit = nullptr);

// Number text of a value of a type: divisor 1 the plain value; a larger divisor the whole part and,
// unless noDecimals, a point and the remainder padded to the divisor's decimals.
std::u16string local_ValueToString(BOOL noDecimals, LONG divisor, WORD type, LONGLONG value);

// The margin text (709) naming the first margin-position or staple condition of the matched rules;
// 0 when none names one.
BOOL cnsMkMsg_ConfirmMargin(HINSTANCE module, const ConstContext& ctx, const ConstItemValue& test,
                            const ConstData& data, LPWSTR* out, const ConfirmExtras* extras = nullptr);
// The value-cannot-be-opened text (710).
BOOL cnsMkMsg_ConfirmNotOpen(HINSTANCE module, const ConstContext& ctx, const ConstItemValue& test,
                             const ConstData& data, LPWSTR* out, const PaperSizeUnit* unit = nullptr);
// The mixed staple and punch text: 708 for action kinds 10 and 11, 4733 for 12 and 13; 0 otherwise.
BOOL cnsMkMsg_ConfirmMixStaplePunch(HINSTANCE module, const ConstContext& ctx, const ConstItemValue& test,
                                    SHORT action, LPWSTR* out, const PaperSizeUnit* unit = nullptr);
// The out-of-range text (700): the item's name, or text when it is not empty, and the bounds.
BOOL cnsMkMsg_RangeOver(HINSTANCE module, const ConstContext& ctx, DDMID id, LPCWSTR text, LONG divisor,
                        BOOL noDecimals, WORD type, LONG smallest, LONG largest, LPWSTR* out);
// The current value of an item (707).
BOOL cnsMkMsg_MakeConfirm40(HINSTANCE module, const ConstContext& ctx, DDMID id, LPWSTR* out);
// The solutions of the matched rules whose action kind is 9 (711); 0 when there are none.
BOOL cnsMkMsg_MakeConfirm40EX(HINSTANCE module, const ConstContext& ctx, const ConstData& data, LPWSTR* out);
// The changed-settings listing: into message id, or bare for id -3. An empty listing gives an empty
// text; bare and empty texts are 2048-byte blocks. 1 made, 0 failed.
inline constexpr INT kBareListing = -3;
BOOL cnsMkMsg_ConfirmUpdatedDEVMODE(HINSTANCE module, const ConstContext& ctx, const WORD* changed, INT messageId,
                                    LPWSTR* out, const PaperSizeUnit* unit = nullptr);
// The poster text by kind (low four bits): 0 too large and 1 too small naming the item and value
// (716, 715), 2 too large and 3 too small (714, 713), each with the involved settings.
BOOL cnsMkMsg_MakePOSTERMessage(HINSTANCE module, const ConstContext& ctx, WORD kind, const ConstItemValue& test,
                                LPCWSTR itemName, LPCWSTR valueName, const WORD* involved, LPWSTR* out,
                                const PaperSizeUnit* unit = nullptr);
