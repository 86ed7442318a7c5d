/*
 * Gives the sub-ID words addresses, since rows refer to them by pointer, and reads dialog records
 * null-safely. The caller must keep the index inside the array.
 */
#include "framework/ui_description.h"

const WORD SubIdTbl_Admin = UI_SUBID_ADMIN;
const WORD ComSubIdTbl_Admin = UI_SUBID_ADMIN;
const WORD SubIdTbl_AdminDspByControl = UI_SUBID_DSP_BY_CONTROL;
const WORD SubIdTbl_NoRestore = UI_SUBID_NO_RESTORE;

DLGPROC uiGetDlgProc(const UiDialogBox* box) { return box == nullptr ? nullptr : box->procedure; }

LONG uiGetDlgID(const UiDialogBox* box) { return box == nullptr ? -1 : static_cast<LONG>(box->templateId); }

const UiDialogBox* uiGetDialogBoxByIndex(const UiDialogBox* boxes, int n) {
  return boxes == nullptr ? nullptr : boxes + n;
}
