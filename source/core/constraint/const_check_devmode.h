// Whole-devmode repair when the property sheets open: the paper must be one of the model's, every
// validated item's rules are applied with their solutions, the edge positions are re-derived, secure
// printing without a user falls back to normal printing, the output bin is recomputed, the enforced
// pre-configuration is written back, and the user is told what changed.
#pragma once

#include "core/constraint/const_engine.h"
#include "core/ui_services/ui_data.h"

// kConstWritten with *text (the changed settings in message messageId, or bare for kBareListing),
// kConstNothingWritten, kConstFailure, or 0 when the output-bin step failed.
WORD const_CheckAndSolveDEVMODE(BOOL formId, HINSTANCE module, void* uiContext, CdddHandle* ddd, void* devmode,
                                const void* devmodeBefore, void* printerData, INT messageId,
                                const PaperSizeUnit* unit, LPWSTR* text);

// The paper (0x0008): mapped from a spooler form id of the same name when formId is set; reset to
// the model's default when it cannot be mapped or the model lacks it. 0, or 1.
WORD cnstDev_CheckPaperSize(BOOL formId, void* uiContext, const ConstContext& ctx, ConstChangedList* changed);
// 0 mapped, 1 bad input or unreadable paper, 2 the paper is no known form, else the reader's code.
WORD cnstDev_ChangeFormIdToPaperId(void* uiContext, const ConstContext& ctx);
// The rules of every validated item, solutions applied. 0, or 1.
WORD cnstDev_CheckDDD(void* uiContext, const ConstContext& ctx, ConstChangedList* changed);
// The output bin recomputed where the device has a finisher-driven bin. 1 done or not needed, 0.
BOOL const_UpdateOutputBin(CdddHandle* ddd, void* devmode, void* printerData);
