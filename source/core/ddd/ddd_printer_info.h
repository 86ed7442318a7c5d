// PrinterInfo, items 0-39 after the header: walking to an item and reading its elements.
#pragma once

#include "core/ddd/ddd_file.h"

// The item's element-table row, with the file positioned at the item's first byte; null when the
// item is above 39 or the walk leaves the file.
const DddPrinterInfoDef* ddd_GotoPrinterInfoDef(DddOpenFile* file, WORD item);
WORD ddd_GetPrinterInfo_numOfItem(DddOpenFile* file, WORD item);
WORD ddd_GetPrinterInfo_orderedItem(DddOpenFile* file, WORD item, WORD elementSize, WORD index, void* buffer);
DWORD ddd_GetPrinterInfo_orderedItem_Indirect(DddOpenFile* file, WORD item, WORD elementSize, WORD index);
WORD ddd_GetPrinterInfo_orderedString(DddOpenFile* file, WORD item, WORD index, LPWSTR* text);
LPWSTR ddd_GetPrinterInfo_orderedString_Indirect(DddOpenFile* file, WORD item, WORD index);
