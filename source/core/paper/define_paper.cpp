/*
 * Maps a user-defined paper number to its slot and the slot to the items that hold the paper's
 * width, length and name. cdmSearchDefineInfo uses that mapping to read the three items and put
 * together a paper record with its own copy of the name, which the caller releases with
 * GlobalFree.
 */
#include "core/paper/define_paper.h"

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_helpers.h"
#include "core/fields/cdm_item_io.h"
#include "core/util/user_paper.h"
#include "platform/win/win32.h"

#include <cstring>

namespace {

// Each run has one item per slot: slot 3 uses 0x1704, 0x1718 and 0x172C. The runs start 20 apart,
// so a slot of 20 or more would land in the next one.
constexpr DDMID kDefineWidthFirst = 0x1701;
constexpr DDMID kDefineLengthFirst = 0x1715;
constexpr DDMID kDefineNameFirst = 0x1729;
constexpr DWORD kDefinePaperNameChars = 32;

// A copy of at most maxChars characters, NUL-ended.
LPWSTR CopyText(LPCWSTR text, size_t maxChars) {
  size_t n = 0;
  while (n < maxChars && text[n] != u'\0') ++n;
  // GPTR memory is zeroed, which supplies the ending NUL.
  auto* copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, (n + 1) * sizeof(WCHAR)));
  if (copy != nullptr) std::memcpy(copy, text, n * sizeof(WCHAR));
  return copy;
}

}  // namespace

BOOL cdmSearchDefineId(const void* value, WORD type, DDMID* widthId, DDMID* lengthId, DDMID* nameId,
                       LPWSTR* defaultName) {
  if (defaultName != nullptr) *defaultName = nullptr;
  if (value == nullptr) return FALSE;
  const WORD paper = static_cast<WORD>(cdmDmConvertLONG(type, value));
  if (!qvLib_IsUsrDefPaper(paper)) return FALSE;
  const WORD slot = qvLib_GetUsrDefPapIndex(paper);
  if (widthId != nullptr) *widthId = kDefineWidthFirst + slot;
  if (lengthId != nullptr) *lengthId = kDefineLengthFirst + slot;
  if (nameId != nullptr) *nameId = kDefineNameFirst + slot;
  if (defaultName != nullptr) {
    WCHAR name[kDefinePaperNameChars] = {};
    // The item ids are already written when this fails, so they count only with a result of 1.
    if (!qvLib_GetUsrDefPap_DefaultName(slot, name, kDefinePaperNameChars) || (*defaultName = CopyText(name, kDefinePaperNameChars)) == nullptr) {
      return FALSE;
    }
  }
  return TRUE;
}

BOOL cdmSearchDefineInfo(void* devmode, void* printerData, CdddPaper* paper, WORD paperNumber) {
  if (paper == nullptr) return FALSE;
  DDMID widthId = 0, lengthId = 0, nameId = 0;
  if (!cdmSearchDefineId(&paperNumber, DdmTypeU16, &widthId, &lengthId, &nameId, nullptr)) return FALSE;
  LONG width = 0, length = 0;
  DWORD type = 0, size = 0;
  ULONG_PTR address = 0;
  // A name item without an address is refused, because the copy below reads through it.
  if (!cdm_ReadNumber(widthId, devmode, printerData, &width) || !cdm_ReadNumber(lengthId, devmode, printerData, &length) ||
      ddm_GetValue(nameId, devmode, printerData, &type, &size, &address) != DdmOk || address == 0) {
    return FALSE;
  }
  // The stored name ends at its item's size even without a NUL.
  LPWSTR name = CopyText(reinterpret_cast<LPCWSTR>(address), size / sizeof(WCHAR));
  if (name == nullptr) return FALSE;
  *paper = CdddPaper{paperNumber, static_cast<WORD>(width), static_cast<WORD>(length), name};
  return TRUE;
}
