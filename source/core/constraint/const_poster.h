// The poster check as the user meets it: a box when a change makes the tiles miss the zoomed
// document, and the open-time text when the stored settings already do.
#pragma once

#include "core/constraint/const_engine.h"
#include "core/ui_services/ui_data.h"

// kConstGoOn when the tiles fit or the user accepts the box, kConstNothingWritten when cancelled,
// kConstFailure.
WORD cnst_HardCheckPOSTER(HWND window, const ConstContext& ctx, const ConstItemValue& test);

// kPosterFits, or kConstConflict with a new 1024-byte GlobalAlloc text in *text; kConstFailure.
inline constexpr WORD kPosterFits = 12;
WORD const_CheckDEVMODE_POSTER(HINSTANCE module, void* uiContext, CdddHandle* ddd, void* devmode, void* printerData,
                               const PaperSizeUnit* unit, LPWSTR* text);
