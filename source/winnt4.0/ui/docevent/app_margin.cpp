/*
 * Looks up the margins of a paper and hands them out in two ways: as a plain record, or appended
 * to a copy of a devmode. Both ways map the devmode's form number to a paper ID through the
 * printer's DDD and then read the margins with _getAppMarginByPaperID. Devmode copies are entered
 * in a process-wide set under a lock, and _delAppMarginInfo frees only pointers found there. Each
 * function opens the DDD for itself and closes it before going on.
 */
#include "docevent/app_margin.h"

#include <cstring>
#include <mutex>
#include <new>
#include <set>

#include "core/ddd/ddd_printer_info.h"
#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/paper/paper_match.h"
#include "core/usersettings/paper_margin.h"

namespace {

constexpr WORD kPiRegistryBase = 30;
constexpr DWORD kMarginPaperSizeItem = 8, kItemDriverExtra = 5, kItemAppMarginOn = 0x183;

// Replacements handed out and not yet freed: a POST event frees only what its PRE event made.
std::mutex g_replacementLock;
std::set<DEVMODEW*> g_replacements;

// Makes the block known to _delAppMarginInfo; a block that skipped this step would never be freed.
DEVMODEW* KeepDevmodeBlock(BYTE* block) {
  std::lock_guard<std::mutex> guard(g_replacementLock);
  g_replacements.insert(reinterpret_cast<DEVMODEW*>(block));
  return reinterpret_cast<DEVMODEW*>(block);
}

}  // namespace

int _getAppMarginByPaperID(HANDLE printer, WORD paperId, WORD margins[4]) {
  // The outputs are filled before anything can fail, so callers that ignore the result still get
  // usable margins.
  for (int i = 0; i < 4; ++i) margins[i] = kDefaultAppMargin;
  CdddHandle* ddd = cddd_Open(printer);
  if (ddd == nullptr) return -1;
  LONG stored[4] = {};
  LPWSTR base = ddd_GetPrinterInfo_orderedString_Indirect(ddd->main, kPiRegistryBase, 0);
  int found = base != nullptr ? PpMgn_GetMargin(printer, ddd, base, paperId, stored) : kMgnNoPath;
  // Any failure of the stored lookup, a missing base path included, falls back to the model's
  // default margins.
  if (found != kMgnOk) found = PpMgn_GetDefaultMargin(stored);
  cddd_Close(ddd);
  if (found != kMgnOk) return -1;
  // Stored values 3, 4, 1 and 2, each kept to 16 bits; one outside 0-65535 takes the default.
  const int order[4] = {2, 3, 0, 1};
  for (int i = 0; i < 4; ++i) {
    const LONG value = stored[order[i]];
    margins[i] = value >= 0 && value <= 0xFFFF ? static_cast<WORD>(value) : kDefaultAppMargin;
  }
  return 0;
}

AppMargin AppMarginOfDevmode(HANDLE printer, BYTE* devmode, BYTE* printerData) {
  // The default record stays in place unless both the mapping and the margin lookup succeed, so
  // paper and margins always belong together.
  AppMargin record{kDefaultAppMarginPaper, {kDefaultAppMargin, kDefaultAppMargin, kDefaultAppMargin, kDefaultAppMargin}};
  CdddHandle* ddd = cddd_Open(printer);
  if (ddd == nullptr) return record;
  WORD paper = 0;
  const DWORD form = static_cast<DWORD>(ctl_GetDDMValue(devmode, printerData, kMarginPaperSizeItem, DdmTypeI16));
  const bool mapped = form_GetPaperIDByFormID(ddd, printer, form, &paper) == 1;
  cddd_Close(ddd);
  WORD margins[4];
  if (mapped && _getAppMarginByPaperID(printer, paper, margins) == 0) {
    record.paper = paper;
    std::memcpy(record.margins, margins, sizeof(margins));
  }
  return record;
}

// With the item at 0 the result is a plain copy of the short devmode; otherwise the margin record
// follows directly behind it. The caller owns the result and gives it back through
// _delAppMarginInfo.
DEVMODEW* _addAppMarginInfo(HANDLE printer, BYTE* devmode, BYTE* printerData) {
  DWORD type = 0, size = 0;
  ULONG_PTR on = 0;
  if (ddm_GetValue(kItemAppMarginOn, devmode, printerData, &type, &size, &on) != 0) return nullptr;
  if (on == 0) {
    auto* copy = new (std::nothrow) BYTE[kDevmodeShortSize];
    if (copy == nullptr) return nullptr;
    std::memcpy(copy, devmode, kDevmodeShortSize);
    return KeepDevmodeBlock(copy);
  }
  const auto form = static_cast<WORD>(ctl_GetDDMValue(devmode, printerData, kMarginPaperSizeItem, DdmTypeI16));
  CdddHandle* ddd = cddd_Open(printer);
  if (ddd == nullptr) return nullptr;
  WORD paper = 0;
  const bool mapped = form_GetPaperIDByFormID(ddd, printer, form, &paper) == 1;
  cddd_Close(ddd);
  if (!mapped) return nullptr;
  // The record's paper field takes the devmode's form number here; the mapped paper ID only
  // selects the margins.
  AppMargin margin{form, {}};
  // The result can be ignored because the function sets all four margins to the default before it
  // can fail.
  _getAppMarginByPaperID(printer, paper, margin.margins);
  auto* copy = new (std::nothrow) BYTE[kDevmodeShortSize + sizeof(AppMargin)];
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, devmode, kDevmodeShortSize);
  std::memcpy(copy + kDevmodeShortSize, &margin, sizeof(margin));
  // The extra size must cover the appended record, since a reader takes dmSize plus dmDriverExtra
  // as the length of a devmode. An extra size of 128 becomes 138.
  const ULONG_PTR extra = ctl_GetDDMValue(copy, printerData, kItemDriverExtra, DdmTypeU16);
  if (extra == 0 || ctl_SetDDMValue(copy, printerData, kItemDriverExtra, DdmTypeU16, extra + sizeof(AppMargin)) != 0) {
    delete[] copy;
    return nullptr;
  }
  return KeepDevmodeBlock(copy);
}

void _delAppMarginInfo(DEVMODEW* replacement) {
  {
    std::lock_guard<std::mutex> guard(g_replacementLock);
    // A null pointer, a foreign devmode or one already freed is not in the set and is left alone.
    if (g_replacements.erase(replacement) == 0) return;
  }
  delete[] reinterpret_cast<BYTE*>(replacement);
}
