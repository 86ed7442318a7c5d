// The run-time tables of a window: per control row the display state with each entry's item value,
// per item the select list (shared by the whole sheet) and the constraint information (shared by
// the windows of one table), both reference counted, built when a page opens and freed at Apply or
// Reset.
#pragma once

#include "core/constraint/const_data.h"
#include "core/handle/select_item_info.h"
#include "framework/msg_info.h"

// The shown position of a control that shows no entry.
inline constexpr LONG UI_DSPPOS_NONE = -6;

// The item-value record through which every control reads and writes an item.
struct UiDmData {
  DDMID ddmId;
  WORD type;
  DWORD size;
  ULONG_PTR value;  // the number, or the address inside the settings for strings and fonts
};

struct UiDspEntryState {
  LONG selPos;  // index of the current value among the choices, -1 when not among them
  UiDmData dmData;
};

struct UiCtlDspDataState {
  LONG controlId;
  LONG shownPos;  // UI_DSPPOS_NONE for none
  DWORD count;
  UiDspEntryState* entries;  // one per display entry of the row, in row order
};

struct UiSelInfo {
  DDMID ddmId;
  CdmSelectItemInfo* info;
  LONG refCount;
};

struct UiConstInfo {
  DDMID ddmId;
  LONG count;              // choices with a record
  ConstData* whole;        // the item as a whole
  ConstData** choices;     // one per choice, or null
  LONG refCount;           // windows of the table that show the item
};

// Results of the make functions.
inline constexpr int UI_TBL_ADDED = 0;
inline constexpr int UI_TBL_PRESENT = 2;
inline constexpr int UI_TBL_FAILED = -1;
inline constexpr int UI_TBL_NO_LIST = -2;

// Builds the tables of every row and display entry; all or nothing (what this call took is given
// back on failure, what other windows hold stays). 1, or 0.
BOOL uiTabMakeAllDataTbl(HWND dialog, MsgInfo* info, UiLParamTbl* table, const UiControlTbl* rows, WORD count);
// Frees the display states and gives back one reference of each entry's select list and constraint
// information; 0 when the window or its table is missing.
BOOL uiTabFreeAllDataTbl(MsgInfo* info, const UiControlTbl* rows, WORD count);

// Display states.
int uiTabCtlDspDataStateMakeTbl(HWND dialog, const UiControlTbl* row, UiComChainList* list);
BOOL uiTabFreeCtlDspDataStateByAppointResId(HWND dialog, LONG controlId, UiComChainList* list);
UiCtlDspDataState* uiTabGetCtlDspDataState(HWND dialog, const UiControlTbl* row);
// 0 for a row with one entry, else the stored shown position; -1 without a state.
LONG uiTabGetDspPos(HWND dialog, const UiControlTbl* row);
BOOL uiTabSetDspPos(HWND dialog, const UiControlTbl* row, LONG position);
LONG uiTabGetDspSelItemPosByAppointTblPos(HWND dialog, const UiControlTbl* row, LONG entry);
LONG uiTabGetDspSelItemPosByShowPos(HWND dialog, const UiControlTbl* row);
const UiDspInfo* uiGetDspInfoByTblPos(const UiControlTbl* row, LONG entry);
const UiDspInfo* uiTab_GetNowDspInfo(HWND dialog, const UiControlTbl* row);
// The item the control shows, 0 when none.
DDMID uiTab_GetNowFuncID(HWND dialog, const UiControlTbl* row);
UiDmData* uiGetPosDmData(const MsgInfo* info, const UiControlTbl* row, LONG entry);
UiDmData* uiGetNowDmData(HWND dialog, const UiControlTbl* row);
BOOL uiGetDmDataValue(UiDmData* data, DDMID* id, WORD* type, DWORD* size, ULONG_PTR** value);
WORD uiGetDmDataType(const UiDmData* data);
ULONG_PTR* uiGetDmDevData(UiDmData* data);
DDMID uiGetDmDdmId(const UiDmData* data);
// The comparable form of a value slot: the string for type 6, else the slot.
const void* uiDmValuePtr(WORD type, const ULONG_PTR* slot);
// Makes row show its entry for the item that the control otherControlId of the dialog shows.
BOOL uiTabChangedDspInfoTblPosByOtherCtlId(HWND dialog, const void* ignored, const UiControlTbl* row, LONG dialogNo,
                                          LONG otherControlId);

// Select information.
int uiTabSelInfoMakeTbl(HWND dialog, HINSTANCE resource, CdddHandle* ddd, DDMID id, LONG zero1, LONG zero2,
                        CdmSelectItemInfo** out);
BOOL uiTabFreeSelInfoByAppointDdmId(HWND dialog, DDMID id);
// Takes a select list the caller made (GlobalAlloc'ed, as cdmSelectInfoFree frees it) as the sheet's
// list of its item; a list held before is replaced in place. 1, or 0 with select freed.
BOOL uiTabSelInfoSetTbl(HWND dialog, CdmSelectItemInfo* select);
UiSelInfo* uiTabGetUiSelInfoTblPtr(HWND dialog, DDMID id);
CdmSelectItemInfo* uiTabGetSelInfoTblPtr(const MsgInfo* info, DDMID id);
CdmSelectItemInfo* uiGetPosSelInfo(HWND dialog, const UiControlTbl* row, LONG entry);
CdmSelectItemInfo* uiGetNowSelInfo(HWND dialog, const UiControlTbl* row);
LPCWSTR uiGetPosFuncName(HWND dialog, const UiControlTbl* row, LONG entry);
// The first choice whose device value equals value (in the type's width; type 6 the string), or -1.
LONG uiSelectSearchSelPos(const CdmSelectItemInfo* info, const void* value, WORD type);
// The choice that matches the item's current value; 1 when found.
BOOL uiDoc_GetNowSelectItemByDdmID(MsgInfo* info, DDMID id, LONG* choice);
LPCWSTR uiDoc_GetNowSelectItemNameByDdmID(MsgInfo* info, DDMID id);
// The range of the row's value; 1 when given (a combo box of another item leaves both alone), 0
// when the item offers no range. A range list needs both bounds: fewer than two choices give none.
BOOL uiGetMinMax(MsgInfo* info, const UiControlTbl* row, LONG* minimum, LONG* maximum);

// Constraint information.
int uiTabConstInfoMake(HWND dialog, DDMID id, LONG count);
// 0 when the record already has per-choice data; all or nothing.
BOOL uiMakeItemConst(UiConstInfo* record, LONG count);
void uiFreeItemConst(UiConstInfo* record);
void uiTabFreeConstInfo(DDMID id, UiComChainList* list, UiConstInfo* record);
// Gives back one reference; the last frees the record. 1 also when the item has none.
BOOL uiTabFreeConstInfoByAppointDdmId(DDMID id, UiComChainList* list);
UiConstInfo* uiTabGetConstInfoByAppointDdmId(HWND dialog, DDMID id);
ConstData* uiTabGetFuncConstTblForConstInfo(UiConstInfo* record);
ConstData* uiTabGetSelItemConstTbl(UiConstInfo* record, LONG choice);
ConstData* uiTabGetFuncConstTbl(HWND dialog, DDMID id);
ConstData* uiTabGetItemConstTbl(HWND dialog, DDMID id, LONG choice);
// The item's action: pre-configuration flags first (0x04 hidden, 0x08 disabled, 0x10 free), then
// the whole-item record with its rules (when asked); 0 when neither exists.
BOOL uiTabGetFuncConstAction(HWND dialog, DDMID id, SHORT* action, const ConstData** rules);
BOOL uiTabSetFuncConstAction(HWND dialog, DDMID id, SHORT action);
BOOL uiGetNowFuncConst(HWND dialog, const UiControlTbl* row, SHORT* action, const ConstData** rules);
BOOL uiTabGetItemConstAction(HWND dialog, DDMID id, LONG choice, SHORT* action, const ConstData** rules);
BOOL uiTabSetConstInfoByAppointDdmId(HWND dialog, DDMID id, LONG choice, SHORT action);
// The shown item's related items; returns the item, 0 when none is shown.
DDMID uiTab_GetCnstRelationID(HWND dialog, const UiControlTbl* row, const WORD** related, WORD* count);

// Rows.
BOOL uiGetControlResId(const UiControlTbl* row, LONG* id);
BOOL uiGetCtlType(const UiControlTbl* row, WORD* type);
LONG uiGetControlDspInfoNum(const UiControlTbl* row);
const void* uiGetControllParam(const UiControlTbl* row);
const UiControlTbl* uiSameIdTbl(HWND dialog, LONG dialogNo, LONG controlId);
BOOL uiSerchDispInfoNum(const UiControlTbl* row, DDMID id, LONG* position);
const UiControlTbl* uiGetSameControlTbl(const MsgInfo* info, HWND dialog, const UiControlTbl* row, WORD type);
const UiControlTbl* uiGetControlTblByAppointTblPos(const UiControlTbl* rows, LONG n);

// The sheet behind a window (its UiData: uiGetUiData), the table's list pair and the sheet's select
// lists.
UiComChainList* uiTabGetDspStateList(HWND dialog);
UiComChainList* uiTabGetConstInfoList(HWND dialog);
UiComChainList* uiData_GetTabSelInfo(HWND dialog);
// The rows and count of a dialog number of the window's sheet; 1 when found.
BOOL uiGetControlTblPtrAndNum(HWND dialog, LONG dialogNo, const UiControlTbl** rows, WORD* count);
UiControlInfo* uiGetControlInfoByDlgNo(HWND dialog, LONG dialogNo);
