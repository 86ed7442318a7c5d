/*
 * Reads the base favourites from the device description's select list and stores each one among
 * the user's favourites. An item's text gives name and comment, its favourite-data record gives
 * numbered entries, and these entries are set one by one over a default devmode, which is then
 * saved. The record getters check kind and format version before they touch the entries, so the
 * other functions read entries through them. A separate path brings a stored favourite devmode to
 * the current long layout, filling the non-device part according to how the device part was
 * upgraded.
 */
#include "favourites/fav_base.h"

#include "core/ddd/ddd_access.h"
#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_handlers.h"
#include "core/util/spooler_query.h"
#include "favourites/fav_store.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr DDMID kNonDevStructVersion = 0x0701;
// The shortest prefix of a DEVMODEW that still contains dmSize and dmDriverExtra: 70 + 2 = 72
// bytes. A shorter block cannot state its own size.
constexpr DWORD kDevmodeHeaderBytes = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);


// Copies at most chars characters of [first, last) into out, NUL-ended.
void CopyCut(const WCHAR* first, const WCHAR* last, LPWSTR out, int chars) {
  // The source range needs no end mark; out must have room for chars + 1 characters.
  const size_t n = std::min<size_t>(static_cast<size_t>(last - first), static_cast<size_t>(chars));
  std::memcpy(out, first, n * sizeof(WCHAR));
  out[n] = u'\0';
}

// Returns -1 on failure. Callers loop from 1 while s < n, so a failed query, an empty list and a
// list with only item 0 all mean no rounds.
LONG SelectListCount(CdddHandle* ddd) {
  WORD method = 0, status = 0;
  LONG count = 0;
  LPWSTR name = nullptr;
  if (!cdddGetSelectItemInfo(ddd, kFavoriteSelectList, &method, &count, &name, &status)) return -1;
  if (name != nullptr) GlobalFree(name);
  return count;
}

// The devmode with every entry of the favourite-data record set over the defaults.
bool ApplyEntries(const DddRecordHeader* record, KVTDEVMODE* devmode) {
  WORD count = 0;
  if (ddd_GetFavoriteSettingNum(record, &count) != kFavSettingOk) return false;
  // Entry numbers start at 1. A failure partway leaves the devmode partly changed, so the caller
  // must discard it.
  for (WORD j = 1; j <= count; ++j) {
    WORD id = 0, size = 0, type = 0;
    const void* value = nullptr;
    if (ddd_GetFavoriteSetting(record, j, &id, &size, &type, &value) != kFavSettingOk) return false;
    const void* text = value;
    // ddm_SetValue takes the address of the value. For a number, value already points at the slot;
    // for a string it is the text itself, so the address of a pointer to it is passed.
    const void* argument = type == DdmTypeWStr ? static_cast<const void*>(&text) : value;
    if (ddm_SetValue(id, devmode, nullptr, type, size, argument) != DdmOk) return false;
  }
  return true;
}

// The caller frees the result with GlobalFree. GPTR memory starts zeroed, which supplies the end
// mark, and a printer without a name gives an empty string rather than null.
LPWSTR PrinterName(HANDLE printer) {
  LPBYTE info = MyGetPrinter(printer, 1);
  if (info == nullptr) return nullptr;
  const auto* p1 = reinterpret_cast<const PRINTER_INFO_1W*>(info);
  const int n = p1->pName != nullptr ? lstrlenW(p1->pName) : 0;
  auto* name = static_cast<LPWSTR>(GlobalAlloc(GPTR, (n + 1) * sizeof(WCHAR)));
  if (name != nullptr && n > 0) std::memcpy(name, p1->pName, n * sizeof(WCHAR));
  GlobalFree(info);
  return name;
}

}  // namespace

WORD ddd_GetFavoriteSettingNum(const DddRecordHeader* record, WORD* count) {
  if (record == nullptr || count == nullptr || record->kind != DDD_CAT_FAVORITE || record->file == nullptr)
    return kFavSettingBad;
  // A record from a linked file is judged by the format version of its main file.
  const DddOpenFile* file = record->file->mainFile != nullptr ? record->file->mainFile : record->file;
  // Must come before the cast below: the entries are read only from formats that have
  // favourite-data records.
  if (file->formatVersion < kFavoriteFormatVersion) return kFavSettingBad;
  *count = reinterpret_cast<const DddFavoriteData*>(record)->entries.count;
  return kFavSettingOk;
}

WORD ddd_GetFavoriteSetting(const DddRecordHeader* record, WORD j, WORD* id, WORD* size, WORD* type,
                            const void** value) {
  WORD count = 0;
  if (id == nullptr || size == nullptr || type == nullptr || value == nullptr || j == 0 ||
      ddd_GetFavoriteSettingNum(record, &count) != kFavSettingOk)
    return kFavSettingBad;
  // With a count of 3, j = 3 reads items[2] and j = 4 ends here. The outputs are not written on
  // failure.
  if (j > count) return kFavSettingBeyond;
  const DddFavoriteEntry& entry = reinterpret_cast<const DddFavoriteData*>(record)->entries.items[j - 1];
  *id = entry.ddmid;
  *type = entry.value.type;
  *size = entry.value.size;
  *value = entry.value.type == DdmTypeWStr ? static_cast<const void*>(entry.value.text)
                                           : static_cast<const void*>(&entry.value.slot);
  return kFavSettingOk;
}

BOOL fav_ReadBaseItem(CdddHandle* ddd, WORD s, LPWSTR name, LPWSTR comment, DddFavoriteData** record) {
  *record = nullptr;
  WORD category = 0;
  DddRecordHeader* item = nullptr;
  // s counts from 0 and the item number here from 1, so s = 1 reads item 2.
  if (ddma_GetItemDataX(FALSE, ddd->main, ddd->linked, kFavoriteSelectList, static_cast<WORD>(s + 1), &category,
                        &item) != DDD_OK)
    return FALSE;
  LPCWSTR text = ddd_GetNameFromData(item);
  bool ok = text != nullptr;
  if (ok) {
    const WCHAR* end = text + lstrlenW(text);
    const WCHAR* cr = end;
    // Runs to the end so that the last CR wins: "A\rB\rC" gives the name "A\rB" and the comment
    // "C". Without a CR, cr stays at end and the whole text is the name.
    for (const WCHAR* p = text; p < end; ++p)
      if (*p == u'\r') cr = p;
    CopyCut(text, cr, name, kFavNameChars);
    if (cr < end) CopyCut(cr + 1, end, comment, kFavCommentChars);
    else comment[0] = u'\0';
    DddRecordHeader* data = nullptr;
    ok = ddma_GetRefDataX(FALSE, ddd->main, ddd->linked, reinterpret_cast<DddOptionItemData*>(item), &category,
                          &data) == DDD_OK;
    // The reference may lead to a record of another kind, which must not be handed out as
    // favourite data.
    if (ok && category != DDD_CAT_FAVORITE) {
      ddd_Free(&data);
      ok = false;
    }
    if (ok) *record = reinterpret_cast<DddFavoriteData*>(data);
  }
  ddd_Free(&item);
  return ok ? TRUE : FALSE;
}

// Walks the select list and saves each item under the index of the base favourite with the same
// name, or under a new index. A failure returns at once: favourites saved so far stay stored, but
// the list itself is not written.
BOOL CreateCurrentUserBaseSel(HANDLE printer, CdddHandle* ddd, LPCWSTR deviceName, WORD* list, LONG capacity) {
  if (list == nullptr || capacity <= 0) return FALSE;
  LONG k = 0;
  while (k < capacity && list[k] != 0) ++k;
  DevmodePtr defaults(dmCreateKVTDEVMODE(kDevmodeKindLong));
  DevmodePtr work(dmCreateKVTDEVMODE(kDevmodeKindLong));
  if (!defaults || !work) return FALSE;
  cdm_SetDefaultDevmode(ddd, defaults.get(), nullptr, deviceName);
  const LONG n = SelectListCount(ddd);
  for (LONG s = 1; s < n; ++s) {
    WCHAR name[kFavNameChars + 1];
    WCHAR comment[kFavCommentChars + 1];
    DddFavoriteData* record = nullptr;
    if (!fav_ReadBaseItem(ddd, static_cast<WORD>(s), name, comment, &record)) return FALSE;
    // Starts each favourite from the defaults again, so that entries of the previous one do not
    // carry over.
    dmCopyKVTDEVMODE(work.get(), defaults.get(), kDevmodeKindLong);
    const bool applied = ApplyEntries(&record->h, work.get());
    ddd_Free(&record);
    if (!applied) return FALSE;
    // The search is limited to base favourites by its flag; a hit keeps its index and its place in
    // the list and is only saved anew.
    int index = local_SearchCurrentUserUserSel(printer, ddd, defaults.get(), list, capacity, name, kFavoriteBase);
    if (index < 0) {
      // The list buffer holds capacity entries and one end mark: a full list takes no more.
      if (k >= capacity || (index = CreateFavoriteIndex(list, capacity)) < 0) return FALSE;
      list[k++] = static_cast<WORD>(index);
    }
    const DWORD flag = kFavoriteBase;
    if (!SaveCurrentUserUserSel(printer, ddd, index, work.get(), name, comment, &flag)) return FALSE;
  }
  if (k < capacity) list[k] = 0;
  return SaveCurrentUserUserInfo(printer, ddd, list, capacity);
}

BOOL uiPap_GetCurrentUserDDDSelNo(CdddHandle* ddd, LPCWSTR name, LONG* number) {
  if (number == nullptr) return FALSE;
  *number = 0;
  if (name == nullptr) return FALSE;
  const LONG n = SelectListCount(ddd);
  for (LONG s = 1; s < n; ++s) {
    WCHAR itemName[kFavNameChars + 1];
    WCHAR comment[kFavCommentChars + 1];
    DddFavoriteData* record = nullptr;
    // An unreadable item is skipped here, whereas CreateCurrentUserBaseSel gives up on it. The
    // comparison uses the name as cut to kFavNameChars.
    if (!fav_ReadBaseItem(ddd, static_cast<WORD>(s), itemName, comment, &record)) continue;
    ddd_Free(&record);
    if (lstrcmpW(itemName, name) == 0) {
      *number = s;
      return TRUE;
    }
  }
  return FALSE;
}

int UpgradeUserSelDevmode(HANDLE printer, const BYTE* stored, DWORD storedBytes, KVTDEVMODE* out) {
  if (stored == nullptr || out == nullptr || storedBytes < kDevmodeHeaderBytes) return kDmFailed;
  DEVMODEW header{};
  // A block shorter than DEVMODEW leaves the rest of the header zero.
  std::memcpy(&header, stored, std::min<DWORD>(storedBytes, sizeof(header)));
  const DWORD own = static_cast<DWORD>(header.dmSize) + header.dmDriverExtra;
  // Unknown sizes: the stored block must hold its own public and private parts, and whatever follows
  // them must fit the non-device part.
  if (header.dmSize < kDevmodeHeaderBytes || own > storedBytes || storedBytes - own > kNonDevDatSize)
    return kDmFailed;
  LPWSTR printerName = PrinterName(printer);
  CdddHandle* ddd = cddd_Open(printer);
  int result = kDmFailed;
  if (printerName != nullptr && ddd != nullptr) {
    result = UpgradeDefaultDevmode(stored, reinterpret_cast<BYTE*>(out), printerName, ddd);
    BYTE* nonDev = reinterpret_cast<BYTE*>(out) + kDevmodeShortSize;
    // A copied block already has the current layout, so its non-device part lies at the same
    // offset, provided the block is long enough to contain it.
    if (result == kDmCopied) {
      if (storedBytes >= kDevmodeLongSize) std::memcpy(nonDev, stored + kDevmodeShortSize, kNonDevDatSize);
      else result = kDmFailed;
    } else if (result == kDmDefaults || result == kDmConverted) {
      DevmodePtr defaults(dmCreateKVTDEVMODE(kDevmodeKindLong));
      if (!defaults) {
        result = kDmFailed;
      } else {
        cdm_SetDefaultDevmode(ddd, defaults.get(), nullptr, printerName);
        std::memcpy(nonDev, reinterpret_cast<BYTE*>(defaults.get()) + kDevmodeShortSize, kNonDevDatSize);
        if (result == kDmConverted) {
          // Lays the stored tail over the defaults: a tail of 100 bytes replaces the first 100 and
          // the rest keeps its default.
          std::memcpy(nonDev, stored + own, storedBytes - own);
          // Must follow the copy, or the stored bytes could overwrite what it sets.
          cdmSetDefaultData(ddd, out, kNonDevStructVersion, nullptr, printerName);
        }
      }
    }
  }
  if (ddd != nullptr) cddd_Close(ddd);
  if (printerName != nullptr) GlobalFree(printerName);
  return result;
}
