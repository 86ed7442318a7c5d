// Margins against the paper: a printable area must remain when the user edits a margin or a user
// paper's size, and for every user-definable paper when the property sheets open, where the margins
// that no longer fit are reset and the user told so.
#pragma once

#include "core/constraint/const_engine.h"
#include "core/ui_services/ui_data.h"

inline constexpr int kIaFits = 1, kIaNoArea = -1, kIaFailure = 0;
inline constexpr int kUserPaperSlots = 20;

// Paper size pair in tenths of a millimetre.
struct IaPaperSize {
  WORD width;
  WORD length;
};

// userPaper 0: margins (UI order) are tested on the axis of margin index against the paper's size.
// userPaper 1: the stored margins of the paper are tested on axis index (0 width, 1 length) against
// size. kIaFits, kIaNoArea, kIaFailure.
int local_Const_CheckImageableArea(void* uiContext, const ConstContext& ctx, WORD paperId, int index,
                                   const LONG* margins, const IaPaperSize* size, BOOL userPaper);
// A page's edit: the edited margin, or the user paper's new width (axis 0) or length (axis 1).
int uiCnstIA_UICheckImageableArea(void* uiContext, const ConstContext& ctx, const LONG margins[4], WORD paperId,
                                  int index, LONG value, BOOL userPaper);
// Every user-definable paper (at most 20, model order) at its current size against its stored
// margins; those that fail stand in reset at their position (0 elsewhere).
int uiCnstIA_CheckUsrDfnPpr_ImageableArea(void* uiContext, void* devmode, void* printerData, CdddHandle* ddd,
                                          WORD reset[kUserPaperSlots]);
// The listed papers' margins set to the defaults. 1, or 0 (papers already reset stay reset).
BOOL uiCnstIA_SetUsrDfnPprMrgn_Default(void* uiContext, const ConstContext& ctx, const WORD reset[kUserPaperSlots]);
// The reset notice: appended to *text (append set), bare in a 2048-byte block (messageId -3), or in
// message messageId. 1, or 0 (a listed paper that is not a user paper fails it).
BOOL uiCnstIA_MkErrMsg_UsrDfnPprIA(HINSTANCE module, const ConstContext& ctx, INT messageId,
                                   const WORD reset[kUserPaperSlots], LPWSTR* text, BOOL append);

// The open-time notices: at most two texts shown after the sheet has opened.
struct ConstCheckTexts {
  LPWSTR text[2];
};
inline constexpr WORD kOpenCheckRepair = 0x1;
inline constexpr WORD kOpenCheckPoster = 0x2;
// 1 with *pair (null when there is nothing to tell), 0 on failure.
BOOL uiComAllConstCheckCreate(HINSTANCE module, void* uiContext, CdddHandle* ddd, void* devmode,
                              const void* devmodeBefore, void* printerData, BOOL formId, WORD checkFlags,
                              BOOL userPaperCheck, INT messageId, const PaperSizeUnit* unit, ConstCheckTexts** pair);
// Text 0 or 1 of the pair; *error 1 for another index.
LPWSTR uiComAllConstCheckStrGet(const ConstCheckTexts* pair, int index, int* error);
// Frees both texts and the pair, and clears the pointer.
void uiComAllConstCheckDestroy(ConstCheckTexts** pair);
