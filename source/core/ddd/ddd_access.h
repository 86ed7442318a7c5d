// Access to the device description by item identifier (DDMID): the record of an item, its choices,
// defaults with locale corrections, field accessors on records, and companion file names.
#pragma once

#include "core/ddd/ddd_read.h"

// DDMID -> category and record id; value (or null) supplies the record id of papers, trays and
// paper types. Answers nonzero always.
BOOL DDMIDtoCategory(WORD ddmid, const void* value, WORD* category, WORD* recordId);

// The record of an item, or (options with a value) the select item that the value selects. For the
// model name (DDMID 1, 0x0103) *record receives a new UTF-16 string instead (freed with dddFreeBlock).
WORD ddma_GetDataX(BOOL full, DddOpenFile* main, DddOpenFile* linked, WORD ddmid, const void* value,
                   WORD* category, void** record);
// The selection method of an item's option record (categories 3 and 4), read without the record's
// name and lists; other items give 1.
WORD ddma_GetSelectMethod(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, BYTE* method);
WORD ddma_GetItemDataByDEVMODE(BOOL full, DddOpenFile* main, DddOpenFile* linked, const DddOptionData* option,
                               const void* value, WORD* category, DddOptionItemData** selectItem);
// The n-th (1-based) choice of an item: a select item, or a tray or paper record in table order.
WORD ddma_GetItemDataX(BOOL full, DddOpenFile* main, DddOpenFile* linked, WORD ddmid, WORD n, WORD* category,
                       DddRecordHeader** record);
WORD ddd_GetItemDataByIndexX(BOOL full, BOOL useDefault, DddOpenFile* main, DddOpenFile* linked,
                             const DddOptionData* option, WORD n, WORD* category, DddOptionItemData** selectItem);
WORD ddma_GetNameFromDDD(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, const void* value, LPWSTR* name);
LPCWSTR ddd_GetNameFromData(const DddRecordHeader* record);
WORD ddma_GetRefDataX(BOOL full, DddOpenFile* main, DddOpenFile* linked, const DddOptionItemData* selectItem,
                      WORD* category, DddRecordHeader** record);
WORD ddma_GetNameAndDEVMODE(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, WORD n, LPWSTR* name, void** value,
                            WORD* type);
WORD local_SetNameAndDevmode(const DddRecordHeader* record, LPWSTR* name, void** value, WORD* type);
WORD ddma_GetGUIData(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, WORD n, DddGuiData** gui);
WORD ddma_GetIconData(DddOpenFile* main, DddOpenFile* linked, const DddRecordHeader* record, DddIconRawData** icon);

// What the constraint engine needs of the record that holds an item's rules, the record that
// ddma_GetDataX (full) gives for the item and value: its kind (3, 4, 13 or 14), its size reference
// and its two lists of rule indexes, read where they lie without the record's texts.
struct DddRuleHolder {
  WORD kind;
  WORD sizeRef;
  DddList<WORD> constraints7;  // owned
  DddList<WORD> constraints8;  // owned
};
// 0, or 2 when the item has no such record (an item of another category, or no select item with
// the value); a reader result on a damaged file. Freed with ddma_FreeRuleHolder in every case.
WORD ddma_GetRuleHolder(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, const void* value, DddRuleHolder* holder);
void ddma_FreeRuleHolder(DddRuleHolder* holder);

// The item's default value (a new owned block) with the locale corrections.
WORD ddma_GetDefaultPDEV(DddOpenFile* main, DddOpenFile* linked, WORD ddmid, void** value, WORD* type);
// 0 when the device option is present by default (printer-information item 12), 1 otherwise.
WORD ddma_IsDefaultOption(DddOpenFile* main, DddOpenFile* linked, WORD ddmid);
DWORD optionID2optionFlag(WORD ddmid);

// Field accessors: pointers into the record, valid while it lives.
const DddPoint* ddd_GetTrayLowerPaper(const DddRecordHeader* tray);
const DddPoint* ddd_GetTrayUpperPaper(const DddRecordHeader* tray);
WORD ddd_GetAcceptablePaperID(const DddRecordHeader* tray, WORD n, const WORD** element);
WORD ddd_GetAcceptableFeedID(const DddRecordHeader* tray, WORD n, WORD* id);
const DddPoint* ddd_GetPaperLower(const DddRecordHeader* paper);
const DddPoint* ddd_GetPaperUpper(const DddRecordHeader* paper);
const DddPoint* ddd_GetImageableSizeLower(const DddRecordHeader* paper);
const DddPoint* ddd_GetImageableSizeUpper(const DddRecordHeader* paper);
WORD ddd_GetMarginDefault(const DddRecordHeader* paper, DddPoint* first, DddPoint* second);
WORD ddd_GetSubstFontName(const DddRecordHeader* font, WORD n, LPCWSTR* name);
const DddBlock* ddd_GetKFMData(const DddRecordHeader* font);
WORD ddd_GetNumOfDataEx(const DddRecordHeader* record, WORD* count);
WORD ddd_GetDataEx(const DddRecordHeader* record, WORD n, WORD* size, WORD* type, const void** value);
WORD ddd_GetQueryString(const DddRecordHeader* query, WORD n, LPCWSTR* text);
LPCWSTR ddd_GetZOLTCommand(const DddRecordHeader* zolt);
LPCWSTR ddd_GetZOLTArgument(const DddRecordHeader* zolt);
WORD ddd_GetAdditionalFlag(const DddRecordHeader* record, WORD* flag);
// x, y and the bitmap block (caller frees with dddFreeBlock) of a picture-part record.
WORD ddd_GetImageFromImageCondition(DddOpenFile* main, DddOpenFile* linked, const DddRecordHeader* part, WORD* x,
                                    WORD* y, BYTE** picture);
// The logo picture (printer-information item 1): its DIB block and the image record's two values.
BYTE* ddd_GetPrinterLogoBitmap(DddOpenFile* main, DddOpenFile* linked, WORD* value1, WORD* value2);

// Companion file names (DllNameKind) and registry key bases, as new strings the caller frees. A
// library name must be a plain file name.
WORD ddd_GetDLLName(DddOpenFile* file, WORD kind, LPWSTR* name);
WORD ddd_GetRegistry(DddOpenFile* file, WORD kind, LPWSTR* key);
