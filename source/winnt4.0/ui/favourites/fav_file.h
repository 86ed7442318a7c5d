// The favourite export file: a profile (INI) file with a "Header", the comment, one section per item
// that differs from the default favourite (named by its DmaID) and the favourite's paper margins.
// The reader checks the whole file before it writes anything.
#pragma once

#include "core/devmode/kvtdevmode.h"
#include "core/handle/cddd_handle.h"
#include "platform/win/types.h"

#include <string>

inline constexpr char16_t kFileHeader[] = u"Header";
inline constexpr char16_t kFileComment[] = u"Sel Comment";
inline constexpr char16_t kFileMargins[] = u"Paper Margin";
inline constexpr int kFileNameChars = 32;       // "Sel Name"
inline constexpr int kFileCommentChars = 255;   // "Sel Comment"
inline constexpr DWORD kSectionNamesChars = 2048;

// 1 found, 0 not found.
BOOL qvLib_ConvertFuncIDtoDmaID(DDMID item, WORD* dmaId);
BOOL qvLib_ConvertDmaIDtoFuncID(WORD dmaId, DDMID* item, WORD structVersion);

// True for an item a file read may set: no identity, versions, paths, position, printer-data item or
// font. A password section of a file is taken.
bool fav_IsImportableItem(DDMID id);
// True for an item a file written carries: an importable one that is not a password (passwords never
// go into a file in the clear).
bool fav_IsExportableItem(DDMID id);

// Writes a text part ("Size", "String1".. and "Num"); 0 for a type other than 6.
BOOL local_saveUserSelFileString(LPCWSTR section, DWORD type, LPCWSTR text, LPCWSTR path);
// Writes "Data"; 0 for type 6.
BOOL local_saveUserSelFileValue(LPCWSTR section, DWORD type, const void* value, LPCWSTR path);
// The text part as one new GlobalAlloc string, or null when "Size" or "Num" is 0 or missing, "Num"
// is beyond what maxChars can hold, or the text is longer than maxChars.
LPWSTR local_CheckUserSelFileString(LPCWSTR section, LPCWSTR path, int maxChars);
// The number that follows letter up to separator (or the end) in line; 1 ok.
BOOL local_CheckFilePaperMarginValue(LPCWSTR line, WCHAR letter, WCHAR separator, LONG* value);

// Writes the file of a favourite: its settings favourite, its registry index (for the margins), the
// name and comment as the dialog holds them. On a failure the partial file is removed.
BOOL fav_WriteUserSelFile(HANDLE printer, CdddHandle* ddd, KVTDEVMODE* current, void* printerData,
                          KVTDEVMODE* favourite, int index, LPCWSTR name, LPCWSTR comment, LPCWSTR path);

// Reads a file into a new user favourite at the free index given: devmode, name (kFileNameChars + 1)
// and comment (new GlobalAlloc string) out. 0 for a refused file, with the registry unchanged.
BOOL fav_ReadUserSelFile(HANDLE printer, CdddHandle* ddd, KVTDEVMODE* current, void* printerData, LPCWSTR path,
                         int index, KVTDEVMODE* devmode, LPWSTR name, LPWSTR* comment);

// Lowest index 1 .. capacity used neither by the given list (count entries) nor by the stored
// "UserIndex"; 0 when all are used.
int fav_GetNoUseUserSelIndex(HANDLE printer, CdddHandle* ddd, const WORD* used, LONG count, LONG capacity);
