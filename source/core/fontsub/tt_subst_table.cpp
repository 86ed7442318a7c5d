/*
 * Builds, checks, searches, edits and stores the table that maps a printer's TrueType face names
 * to device fonts. A read tries the stored value first and falls back to a table gathered from the
 * device description's font records. An edit turns the flat block into a list of pairs and back
 * into a new block, so the input table stays as it was, and storing the result is a separate call.
 * The functions that walk a flat table take no length and rely on its NULs, which is why stored
 * bytes pass IsWellFormed before they are handed out.
 */
#include "core/fontsub/tt_subst_table.h"

#include "core/ddd/ddd_access.h"
#include "core/ddd/ddd_read.h"
#include "core/store/chunked_printer_data.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Pair = std::pair<std::u16string, std::u16string>;

// An empty list still gives a block holding just the final NUL, so null means that the allocation
// failed, not that there are no pairs.
LPWSTR ToBlock(const std::vector<Pair>& pairs) {
  std::u16string flat;
  for (const Pair& pair : pairs) {
    flat += pair.first;
    flat += u'\0';
    flat += pair.second;
    flat += u'\0';
  }
  flat += u'\0';
  auto* block = static_cast<LPWSTR>(GlobalAlloc(GPTR, flat.size() * sizeof(WCHAR)));
  if (block != nullptr) std::memcpy(block, flat.data(), flat.size() * sizeof(WCHAR));
  return block;
}

std::vector<Pair> Pairs(LPCWSTR table) {
  std::vector<Pair> pairs;
  for (LPCWSTR p = table; *p != u'\0';) {
    Pair pair;
    pair.first = p;
    p += pair.first.size() + 1;
    pair.second = p;
    p += pair.second.size() + 1;
    pairs.push_back(std::move(pair));
  }
  return pairs;
}

// A stored table is used only when its pairs and final NUL lie within the stored bytes.
bool IsWellFormed(const BYTE* data, DWORD bytes) {
  if (bytes < sizeof(WCHAR) || bytes % sizeof(WCHAR) != 0) return false;
  std::u16string_view units(reinterpret_cast<const char16_t*>(data), bytes / sizeof(WCHAR));
  size_t at = 0;
  while (at < units.size() && units[at] != u'\0') {
    for (int part = 0; part < 2; ++part) {
      size_t end = units.find(u'\0', at);
      // Each string must be non-empty and end inside the stored bytes. The search is bounded by
      // the view, whereas the walkers elsewhere would read on past a missing NUL.
      if (end == std::u16string_view::npos || end == at) return false;
      at = end + 1;
    }
  }
  // The final NUL must be the last unit. For "A", NUL, "B", NUL, NUL the size is 5 and the loop
  // stops at 4, so 4 + 1 matches; without the last NUL it stops at 4 of 4 and fails.
  return at + 1 == units.size();
}

}  // namespace

DWORD ttsb_TableBytes(LPCWSTR table) {
  if (table == nullptr) return 0;
  LPCWSTR p = table;
  while (*p != u'\0') {
    p += std::char_traits<char16_t>::length(p) + 1;
    p += std::char_traits<char16_t>::length(p) + 1;
  }
  // For "A", NUL, "B", NUL, NUL the walk ends 4 units in, so the result is (4 + 1) * 2 = 10 bytes.
  // An empty table takes 2.
  return static_cast<DWORD>((p - table + 1) * sizeof(WCHAR));
}

LPWSTR ttsb_DefaultTrueTypeSubstTable(CdddHandle* ddd) {
  if (ddd == nullptr) return nullptr;
  std::vector<Pair> pairs;
  for (WORD index = 1;; ++index) {
    DddRecordHeader* record = nullptr;
    WORD read = ddd_GetDataByIndexX(TRUE, ddd->main, ddd->linked, DDD_CAT_FONT, index, &record);
    if (read == DDD_ERR_NOT_FOUND) break;
    // Running out of records is the normal end of the loop. Other errors drop the pairs gathered
    // so far, so a caller never gets a partial table.
    if (read != DDD_OK) return nullptr;
    auto* font = reinterpret_cast<DddFontData*>(record);
    bool ok = font->name.text != nullptr && font->name.text[0] != u'\0';
    for (WORD n = 1; ok; ++n) {
      LPCWSTR substitute = nullptr;
      WORD found = ddd_GetSubstFontName(record, n, &substitute);
      if (found == DDD_ERR_NOT_FOUND) break;
      ok = found == DDD_OK && substitute != nullptr;
      // The pair copies both strings here, because the font record they are read from is freed
      // below. A font with three substitutes adds three pairs with the same device font.
      if (ok) pairs.emplace_back(substitute, font->name.text);
    }
    ddd_Free(&record);
    if (!ok) return nullptr;
  }
  return ToBlock(pairs);
}

LPWSTR ttsb_CurrentTrueTypeSubstTableNODEFAULT(HANDLE printer, DWORD /*reserved*/) {
  BYTE* data = nullptr;
  DWORD bytes = 0;
  if (!store_LoadChunked(printer, printerRegInfo[kRegFontSubTable].valueName, &data, &bytes)) return nullptr;
  if (data != nullptr && IsWellFormed(data, bytes)) return reinterpret_cast<LPWSTR>(data);
  if (data != nullptr) GlobalFree(data);
  return nullptr;
}

LPWSTR ttsb_CurrentTrueTypeSubstTable(HANDLE printer, DWORD reserved) {
  if (LPWSTR stored = ttsb_CurrentTrueTypeSubstTableNODEFAULT(printer, reserved); stored != nullptr) return stored;
  CdddHandle* ddd = cddd_Open(printer);
  if (ddd == nullptr) return nullptr;
  LPWSTR table = ttsb_DefaultTrueTypeSubstTable(ddd);
  cddd_Close(ddd);
  return table;
}

LPCWSTR ttsb_FindTrueTypeSubstTable(LPCWSTR table, LPCWSTR face) {
  if (table == nullptr || face == nullptr) return nullptr;
  for (LPCWSTR p = table; *p != u'\0';) {
    const size_t faceChars = std::char_traits<char16_t>::length(p);
    LPCWSTR device = p + faceChars + 1;
    if (std::u16string_view(p, faceChars) == face) return device;
    p = device + std::char_traits<char16_t>::length(device) + 1;
  }
  return nullptr;
}

BOOL ttsb_SetTrueTypeSubstTable(HANDLE printer, DWORD /*reserved*/, LPCWSTR table) {
  if (table == nullptr) return FALSE;
  return qvSavePrinterDataToRegistry(printer, table, ttsb_TableBytes(table), kRegFontSubTable, 0);
}

LPWSTR ttsb_ModifyTrueTypeSubstTable(LPCWSTR table, LPCWSTR face, LPCWSTR deviceFont) {
  if (table == nullptr || face == nullptr) return nullptr;
  std::vector<Pair> pairs = Pairs(table);
  auto same = [face](const Pair& pair) { return pair.first == face; };
  auto hit = std::find_if(pairs.begin(), pairs.end(), same);
  if (deviceFont == nullptr) {
    // Removing a face that is not in the table is no error: the result is then an equal copy.
    if (hit != pairs.end()) pairs.erase(hit);
  } else if (hit != pairs.end()) {
    hit->second = deviceFont;
  } else {
    pairs.emplace_back(face, deviceFont);
  }
  return ToBlock(pairs);
}

BOOL UpgradeTrueTypeSubstTable(HANDLE printer, DWORD reserved, CdddHandle* ddd) {
  DWORD bytes = 0;
  // Success of this size query alone counts as having a table. The content is not checked, so an
  // existing value is not replaced by the default.
  if (qvGetPrinterDataFromRegistry(printer, kRegFontSubTable, nullptr, &bytes)) return TRUE;
  LPWSTR table = ttsb_DefaultTrueTypeSubstTable(ddd);
  if (table == nullptr) return FALSE;
  BOOL stored = ttsb_SetTrueTypeSubstTable(printer, reserved, table);
  GlobalFree(table);
  return stored;
}
