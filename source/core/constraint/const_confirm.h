// The one step every setting change of a property page passes before it reaches the devmode: the
// check its item's check type asks for, the user's answer where the rules want one, the value with
// every solution written, and the list of what changed.
#pragma once

#include "core/constraint/const_msgbox.h"
#include "core/constraint/const_solution_pack.h"

// Check-type bits tested as such.
inline constexpr WORD kCheckRange = 0x8;
inline constexpr WORD kCheckStampNone = 0x20;
inline constexpr WORD kCheckEdges = 0x80;

// kConstWritten (value and solutions written, *changed a GlobalAlloc 0-ended list),
// kConstNothingWritten, kConstStopped, kConstConflict (the built-in solution could not be made),
// kConstFailure. data is the caller's evaluation of the change. With quiet set (restoring defaults)
// nobody is asked: where the rules would ask, the value and their solutions are written.
WORD const_CheckCnst_CnfmMsg_SetDev(HWND window, void* uiContext, BOOL quiet, CdddHandle* ddd, void* devmode,
                                    void* printerData, DDMID id, WORD type, const void* value, WORD** changed,
                                    const ConstData* data);

// 1 with the item's check type; 0 for a null id or output.
BOOL local_GetConstCheckType(DDMID id, BOOL valueGiven, WORD* type);
// The decimal digits and range flags of the edit control that shows the item on the page shown (with
// a value: any of its display entries; without: the entry it shows now): kRangeInchUnit for an edit
// in the sheet's length unit, kRangeCalculated for a scaled one; kRangeNoEditControl without such a
// control. 0 only for null outputs.
BOOL local_GetDotPosAndRangeType(HWND window, BOOL valueGiven, DDMID id, LONG* digits, BYTE* flags);
// kConstNothingWritten when the value equals the stored one (never for 0x0107 and 0x010A), 0 when it
// differs, kConstFailure when the item cannot be read.
WORD local_IsValueChange(const ConstContext& ctx, const ConstItemValue& test);
// kConstGoOn inside the item's range, kConstConflict with the range record filled, kConstFailure.
WORD const_RangeCheckConstraints(void* uiContext, const ConstContext& ctx, const ConstItemValue& test,
                                 ConstRangeMessage* range);
// The pre-write check of a check type: kConstGoOn, kConstConflict with *kind, kConstNothingWritten,
// kConstFailure.
WORD const_CheckConstToChangeDevValue(void* uiContext, const ConstContext& ctx, const ConstItemValue& test,
                                      const ConstData& data, WORD checkType, WORD* kind, ConstRangeMessage* range);
