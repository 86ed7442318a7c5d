// The paper, bin and resolution lists that the device-capability answers are built from.
#pragma once

#include "core/handle/cddd_handle.h"

#include <string>
#include <vector>

struct CapPaperEntry {
  WORD formIndex;  // 1-based position in the forms database, 0 when no form has the paper's name
  std::u16string name;
  LONG width;  // 0.1 mm
  LONG length;
};

struct CapBinEntry {
  std::u16string name;
  WORD value;
  WORD flags;  // 0x1 also a choice of item 0x0109, 0x2 offered
};
inline constexpr WORD kBinAlsoInputTray = 0x1;
inline constexpr WORD kBinOffered = 0x2;

// Number of choices of the paper-size item; 0 on failure.
WORD local_CountDDDPapers(CdddHandle* ddd);
// The papers in choice order (empty entries when the forms cannot be listed). FALSE on a failed lookup.
BOOL local_GetDDDPaperInfo(HANDLE printer, void* devmode, void* printerData, CdddHandle* ddd,
                           std::vector<CapPaperEntry>* entries);
// The choices of item 0x000D or 0x0109 with their names and values; FALSE on failure.
BOOL local_GetBinNameAndDevmodeList(CdddHandle* ddd, WORD item, std::vector<CapBinEntry>* entries);
// Sets kBinAlsoInputTray on every entry of a whose value occurs in b; FALSE when either is empty.
BOOL local_CheckSameTray(std::vector<CapBinEntry>& a, const std::vector<CapBinEntry>& b);
// The offered bins: those that the constraint engine neither disables nor hides. FALSE on failure.
BOOL local_GetDDDBinInfo(HANDLE printer, CdddHandle* ddd, void* devmode, void* printerData,
                         std::vector<CapBinEntry>* offered);
// Pairs {low 16 bits, high 16 bits} of the print-quality choices; FALSE when none or a failed read.
BOOL local_GetDDDResInfo(CdddHandle* ddd, std::vector<std::pair<WORD, WORD>>* pairs);
