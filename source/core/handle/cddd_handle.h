// The device-description handle of a printer: the model's main and linked file and its
// pre-configuration, with the item-level questions the devmode core and the property pages ask
// (defaults, choices, papers, model facts). Status out-arguments take the values below.
#pragma once

#include <string>

#include "core/ddd/ddd.h"
#include "core/devmode/ddm_items.h"
#include "core/preconfig/preconfig.h"
#include "platform/win/types.h"

enum CdddStatus : WORD {
  CdddOk = 0,
  CdddFailure = 1,
  CdddNotFound = 2,
  CdddNoMemory = 3,
};

struct CdddHandle {
  DddOpenFile* main;
  DddOpenFile* linked;
  PreConfigData* preConfig;  // null without a pre-configuration file
  LPWSTR dataFile = nullptr;  // path of the main file; names the pre-configuration of a single-file model
};

// Maps a reader result to a status of this layer.
WORD cdddErrSet(WORD readerResult);

// The printer driver's data file path (a new GlobalAlloc copy), or null.
LPWSTR cdddGetFileName(HANDLE printer);
// Opens the printer's device description and its pre-configuration; null on any failure.
CdddHandle* cddd_Open(HANDLE printer);
// The same for a device-description file given by path (tools).
CdddHandle* cddd_OpenPath(LPCWSTR path);
// Why the last cddd_Open or cddd_OpenPath of this thread failed on the model itself, as
// "<data file>: <what is wrong>"; empty when it did not.
std::u16string cddd_LastOpenProblem();
// 1 when the reader closed cleanly (a model without a linked file included); frees the handle.
BOOL cddd_Close(CdddHandle* handle);
// Frees the handle without closing the reader.
void cddd_HandleFree(CdddHandle* handle);

// A number read from a reader value block of that type (at least a 32-bit word, zero-padded).
BOOL cdddNumberFromBlock(const void* block, WORD type, LONG* number);

// The device description's raw default record of an item (a new block with the locale corrections
// applied) and its value type; freed with cdddGetDefaultPDEVFree.
BOOL cdddGetDefaultPDEV(CdddHandle* handle, DDMID id, void** value, WORD* type, WORD* status);
void cdddGetDefaultPDEVFree(void* value);
// The device description's default of an item: a number in *value, or (type 6) a string block in
// *value freed with cdddGetDefaultDataFree. Status 2 when it has none.
BOOL cdddGetDefaultDataInfo(CdddHandle* handle, DDMID id, ULONG_PTR* value, WORD* type, WORD* status);
void cdddGetDefaultDataFree(ULONG_PTR value, WORD type);
// 1 when value (a number, or a string for text items) is one of the item's choices.
BOOL cdddSearchItemData(CdddHandle* handle, DDMID id, const void* value);
// The item's select method, number of choices and (new GlobalAlloc copy) display name; with record,
// also the device description's select-item record, freed with cdddSelectItemInfoFree.
BOOL cdddGetSelectItemInfo(CdddHandle* handle, DDMID id, WORD* method, LONG* count, LPWSTR* name,
                           DddOptionData** record, WORD* status);
BOOL cdddGetSelectItemInfo(CdddHandle* handle, DDMID id, WORD* method, LONG* count, LPWSTR* name, WORD* status);
// The select method of an item that has an option record (categories 3 and 4), read without making
// its name or lists; FALSE for any other item.
BOOL cdddGetSelectMethod(CdddHandle* handle, DDMID id, WORD* method, WORD* status);
void cdddSelectItemInfoFree(DddOptionData* record);
// Choice n (from 1) as its record (name, value and icon picture), freed with cdddSelectItemDataFree.
BOOL cdddGetSelectItemData(CdddHandle* handle, DDMID id, WORD n, DddGuiData** record, WORD* status);
void cdddSelectItemDataFree(DddGuiData* record);
// Reads a choice record: its value (a number, or a new copy of a type-6 string), a new copy of its
// name, its value type and its icon picture (inside the record; null when it has none). Any out
// pointer may be null.
BOOL cdddGetSelectItemForDataTbl(const DddGuiData* record, ULONG_PTR* value, LPWSTR* name, WORD* type,
                                 const DddIconRawData** icon);
// Choice n (from 1) without its picture: value, value type and new name.
BOOL cdddGetSelectItemData(CdddHandle* handle, DDMID id, WORD n, ULONG_PTR* value, WORD* type, LPWSTR* name,
                           WORD* status);

// Paper record of a paper number: its size bounds. Status 2 for an unknown paper.
BOOL cdddGetPaperSize(CdddHandle* handle, DDMID id, WORD paper, WORD* lowerWidth, WORD* lowerLength,
                      WORD* upperWidth, WORD* upperLength, WORD* paperNumber, WORD* status);
// The paper record itself (freed with cdddGetPaperSizeInfoFree), or null.
DddPaperData* cdddGetPaperSizeInfo(CdddHandle* handle, DDMID id, WORD paper, WORD* paperNumber, WORD* status);
void cdddGetPaperSizeInfoFree(DddPaperData* paper);
BOOL cdddGetDefaultPaperSize(CdddHandle* handle, DDMID id, WORD* width, WORD* length, WORD* status);
// A new copy of the name of the item's default paper, or null.
LPWSTR cdddGetDefaultPaperName(CdddHandle* handle, DDMID id, WORD* status);

// Paper key and result; a result's name is a new GlobalAlloc block.
struct CdddPaper {
  WORD number;
  WORD width;   // tenths of a millimetre
  WORD length;
  LPWSTR name;
};
inline constexpr WORD kSamePaperByNumber = 1;
inline constexpr WORD kSamePaperBySize = 2;
inline constexpr WORD kSamePaperByName = 3;
// Same size: after turning to the same orientation, width and length differ by at most 1 mm.
BOOL cdddIsSamePaperSize(WORD width1, WORD length1, WORD width2, WORD length2);
// The first choice of the paper item that matches the key by number, size or name; status 2 for none.
BOOL cdddSamePaper(CdddHandle* handle, DDMID id, WORD mode, const CdddPaper* key, CdddPaper* out, WORD* status);
void cdddSamePaperFree(CdddPaper* paper);

// A new copy of the model name, or null.
LPWSTR cdddGetModelName(CdddHandle* handle, WORD* status);
// Printer-information item 4; 0 when unreadable.
LONG cdddGetMaxCopies(CdddHandle* handle);
// 2 colour (item 5 is 2), 1 any other non-zero value, -1 for 0 or a null handle.
LONG cdddGetPrinterColor(CdddHandle* handle);
LONG cdmGetPrinterColor(CdddHandle* handle);
// Printer-information item 7, -1 when unreadable.
LONG cdddGetICMVersion(CdddHandle* handle);
