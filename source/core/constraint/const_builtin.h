// Built-in rules that the device description does not carry: colour management needing the
// platform, the poster layout and the stamp, fixed display rules, the poster tile check and the
// output bin that follows from the finishing options.
#pragma once

#include "core/constraint/const_engine.h"
#include "core/constraint/const_solution_pack.h"

// 0 a built-in rule set the action, kConstNothingToEvaluate none for this item, kConstFailure.
WORD const_HardUpdateConstData(void* uiContext, const ConstContext& ctx, const ConstItemValue& test,
                               const ConstData* saved, ConstData* result, ConstChangedList* involved);

// The pre-write check of the stamp buttons: item 0x0110 kConstGoOn; item 0x9001 kConstNothingWritten
// while stamps can be added, else kConstConflict with *kind 3; kConstFailure otherwise.
WORD const_HardCheckConstraints(void* uiContext, const ConstContext& ctx, const ConstItemValue& test, WORD* kind);

// The stamp-none solution when the change needs it (poster tiles, or the poster layout, while a stamp
// is set); an empty pack otherwise. kConstOk, kConstFailure, kConstNoMemory.
WORD const_MakeHardSolution(void* uiContext, const ConstContext& ctx, const ConstItemValue& test,
                            ConstSolutionPack* pack);
// Empty stamp name and text, described by "Stamp: <current name>" before and "Stamp: None" after.
// kConstOk, kConstFailure when the stamp name cannot be read, kConstNoMemory (outputs cleared).
WORD const_SetSolution_StampNone(void* devmode, void* printerData, LPWSTR* before, LPWSTR* after, DWORD* count,
                                 ConstSolutionValue** values);

// Poster tiles against the zoomed document: 0 fits, 13 too small, 14 too large, kConstFailure.
// For 13 and 14 *involved receives a GlobalAlloc 0-ended list of the items that decide it.
inline constexpr WORD kPosterTooSmall = 13;
inline constexpr WORD kPosterTooLarge = 14;
WORD cnst_HardCheckPOSTERCheck(const ConstContext& ctx, const ConstItemValue& test, WORD** involved);

// The output bin from the finishing settings (byte item 0x01BC and the inputs it depends on).
struct OutputBinOptions {
  BYTE outputKind;   // 0x01BC
  BYTE finisher;     // 0x1107
  BYTE flag1002;     // 0x1002
  BYTE flag101E;     // 0x101E
  BYTE value014B;    // 0x014B
  BYTE staple;       // 0x0140
  BYTE layout;       // 0x0141
  BYTE flag0530;     // 0x0530
  BYTE punch;        // 0x0155
  BYTE value01C0;    // 0x01C0
};
BOOL local_GetOutputBinOptions(const ConstContext& ctx, OutputBinOptions* out);
WORD local_GetOutputBin(const OutputBinOptions& options);
// Writes the computed bin into 0x010A when it differs; the bin is also left in *bin. 1, or 0.
BOOL const_HardUpdateOutputBin(CdddHandle* ddd, void* devmode, void* printerData, WORD* bin);
