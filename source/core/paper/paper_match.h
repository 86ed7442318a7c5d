// Paper and form matching: turns what an incoming devmode says about paper (number, size in tenths
// of a millimetre, form name) into a paper the device description knows, through the printer's forms
// database (paper number = form position + 1), or into a custom size (256) within the device's range.
#pragma once

#include "core/handle/cddd_handle.h"
#include "core/devmode/kvtdevmode.h"
#include "platform/spool/spooler.h"
#include "platform/win/types.h"

inline constexpr WORD kPaperUser = 256;  // DMPAPER_USER: a custom size without a form

// Search kinds.
inline constexpr WORD kFormByName = 1;
inline constexpr WORD kFormBySize = 2;
inline constexpr WORD kFormByNumber = 4;

// Matches the incoming paper and writes it into the driver devmode (or, without one, into the
// incoming devmode, falling back to the printer's default paper). 1, or 0 when a read, the form
// listing or memory fails.
BOOL cdmCheckAndModifyPaper(CdddHandle* handle, KVTDEVMODE* driverDevmode, KVTDEVMODE* incoming, void* printerData,
                            HANDLE printer, DWORD fields);
// 1 with a result (its name a new block, freed with cdddSamePaperFree) or 0.
BOOL local_SearchSamePaper_NT(CdddHandle* handle, void* printerData, HANDLE printer, const CdddPaper* key,
                              CdddPaper* out, DWORD fields, LONG widthLengthItem);
BOOL cdmFormSearchBySize(CdddHandle* handle, void* printerData, HANDLE printer, const CdddPaper* key, CdddPaper* out,
                         DWORD fields);
BOOL cdmFormSearch(CdddHandle* handle, HANDLE printer, WORD kind, const CdddPaper* key, CdddPaper* out);

// The custom range of the device: the custom paper's imageable bounds plus its default margins.
BOOL cdmGetPaperSize(CdddHandle* handle, WORD* minWidth, WORD* minLength, WORD* maxWidth, WORD* maxLength);

// Sets dmFormName from dmPaperSize and matches the paper again by name.
BOOL cdmConvertPaperSize_NT(CdddHandle* handle, HANDLE printer, KVTDEVMODE* devmode, void* printerData);
// Copies the paper fields of the printer's default devmode; 0 when it has none.
BOOL cdmPaperInfoDefaultSet(CdddHandle* handle, KVTDEVMODE* devmode, void* printerData, HANDLE printer);

// User-defined papers.
WORD cdmGetMaxDefineNum();
// 1 when the name begins with the stored name of a user paper (mode 1) or a default name (mode 2).
BOOL cdmSearchDefineFormName(void* printerData, LPCWSTR name, int mode);

// Level-1 forms of the printer: 1, 3 when they cannot be listed, 10 for a bad argument or no memory.
// The block is GlobalAlloc'd; the caller frees it.
WORD MyEnumForms(HANDLE printer, FORM_INFO_1W** forms, DWORD* bytes, DWORD* count);
// 1 found, 2 number above the form count, 3 forms not listed, 10 bad argument (form 0) or no memory.
WORD GetDatabaseFormNameByID(HANDLE printer, DWORD formNumber, LPWSTR* name);
LPWSTR GetFormNameByID(HANDLE printer, DWORD formNumber);
// 1 with the device description's paper number of the form's name; 10 for a form without name.
WORD form_GetPaperIDByFormID(CdddHandle* handle, HANDLE printer, DWORD formNumber, WORD* paperNumber);
