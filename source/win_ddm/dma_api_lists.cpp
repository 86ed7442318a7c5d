// The DMA_* functions for saved-entry lists and the fax destination count. The lists are the
// caller's memory: each is checked before anything is read, and an entry or the devmode changes only
// when the whole copy has succeeded.
#include "core/devmode/ddm_items.h"
#include "core/zolt/fax_records.h"
#include "win_ddm/dma_entry_list.h"
#include "win_ddm/dma_field_tables.h"
#include "win_ddm/dma_id_convert.h"
#include "win_ddm/dma_item_core.h"
#include "win_ddm/dma_margin_order.h"
#include "win_ddm/dma_record_fields.h"
#include "win_ddm/dma_text.h"
#include "win_ddm/kvtdma.h"

#include <cstring>
#include <vector>

namespace {

constexpr DDMID kFaxCountItem = 0x017C;
// A name longer than this matches no key.
constexpr DWORD kLongestName = 260;
constexpr size_t kLongestPaperDigits = 5;

// Maps a stored type to the flag reported to the caller; types other than string and font report
// 0.
DWORD FlagsOf(WORD type) {
  return type == DdmTypeWStr ? DMA_ITEM_STRING : type == DdmTypeLogFont ? DMA_ITEM_FONT : 0;
}

// Field tables end with a row whose id is 0, so a table without that row would be read past its
// end.
void AddFields(const DmaItemRow* fields, std::vector<DmaIdEntry>* out) {
  for (const DmaItemRow* row = fields; row->id != 0; ++row) {
    out->push_back({dma_DdmIdToDmaId(row->id, kDmaIdRangesOfKvtdma), FlagsOf(row->type)});
  }
}

// Kinds 2-5: the kinds that have entries in a list.
const DmaKindInfo* ListKind(int kind) {
  const DmaKindInfo* info = dma_FindKind(kind);
  return info != nullptr && info->fields != nullptr ? info : nullptr;
}

// Finds an entry by name (kinds with a key) or by position in decimal (kind 5).
int FindEntry(const DmaAccessInfo& info, const DmaKindInfo& kind, const char* name, BYTE mask, DWORD* index) {
  // kind.list is a pointer to member, which lets one function serve the list of each kind. The
  // soundness check has to come before the searches, because they read the caller's entries and
  // states.
  const DmaEntryList& list = info.*kind.list;
  if (name == nullptr || !dma_ListIsSound(list, kind.recordSize)) return DMA_ERR_FAILED;
  if (kind.key == 0) {
    // Position 0 (also a name that is no number) and positions above the count find nothing.
    const WORD position = local_atow(name);
    if (local_SearchEntryByIndex(list, position, mask) == nullptr) return kind.notFound;
    *index = position - 1u;
    return DMA_OK;
  }
  if (local_SearchEntryByName(kind, list, dma_AnsiWithin(name, kLongestName), mask, index) == nullptr) {
    return kind.notFound;
  }
  return DMA_OK;
}

// Steps by the list's own entrySize, not the kind's recordSize. The index is widened before
// multiplying so that the offset cannot wrap at 32 bits; it must already be known to lie below the
// count.
BYTE* EntryAt(const DmaEntryList& list, DWORD index) {
  return static_cast<BYTE*>(list.entries) + static_cast<size_t>(index) * list.entrySize;
}

// A paper number given as a name: one to five decimal digits, 1-65535.
WORD PaperNumber(const char* name) {
  // One character more than allowed is read so that a sixth digit shows up: "123456" is refused
  // instead of being taken as 12345.
  const std::string digits = dma_AnsiWithin(name, kLongestPaperDigits + 1);
  if (digits.empty() || digits.size() > kLongestPaperDigits) return 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
  }
  return local_atow(digits.c_str());
}

// A paper-margin entry from the devmode: the paper number and the margins in storage order.
bool PaperMarginFromDevmode(const DmaAccessInfo& info, WORD paper, BYTE* entry) {
  LONG shown[4], stored[4];
  // Direction 1 of local_PpMgnTranslate() turns the margins as shown into storage order;
  // DMA_AccessibleData() uses direction 2 for the way back.
  if (!local_GetDevData(info.devmode, info.printerData, tableUiMarginValue, reinterpret_cast<BYTE*>(shown)) ||
      !local_PpMgnTranslate(info.devmode, info.printerData, 1, shown, stored)) {
    return false;
  }
  // Clears everything in front of the margins, so bytes there that the paper number does not fill
  // end up as 0.
  std::memset(entry, 0, kPaperMarginValuesOffset);
  std::memcpy(entry, &paper, sizeof paper);
  std::memcpy(entry + kPaperMarginValuesOffset, stored, sizeof stored);
  return true;
}

// A named entry from the devmode, its name field then set to the given name.
bool NamedFromDevmode(const DmaAccessInfo& info, const DmaKindInfo& kind, const char* name, BYTE* entry) {
  // The copy from the devmode comes first because it fills all the fields of the kind, the name
  // included; the given name must then overwrite that one.
  if (!local_GetDevData(info.devmode, info.printerData, kind.fields, entry)) return false;
  std::u16string wide;
  if (!dma_ToWide(dma_AnsiWithin(name, kLongestName), &wide)) return false;
  // Relies on the name being the first row of the kind's field table.
  const DmaItemRow& key = kind.fields[0];
  return dma_PutWide(entry + key.offset, key.largestBytes, wide);
}

}  // namespace

extern "C" {

// Answers 0 for an unknown kind, so a caller can tell it from a real size.
int32_t DMA_QueryStructSize(int32_t kind) {
  const DmaKindInfo* info = dma_FindKind(kind);
  return info != nullptr ? static_cast<int32_t>(info->recordSize) : 0;
}

// Can be called twice: with null entries it stores the needed number in *count and returns
// DMA_ERR_BUFFER_SIZE, and a second call with that much room gets the rows. Nothing is written to
// entries when the room is short, so 3 rows for a *count of 2 only set *count to 3.
int32_t DMA_EnumDMAID_ByTargetInfo(const DmaAccessInfo* info, int32_t kind, uint32_t* count, DmaIdEntry* entries) {
  if (info == nullptr || count == nullptr) return DMA_ERR_FAILED;
  std::vector<DmaIdEntry> found;
  if (kind == DMA_KIND_ALL_ITEMS) {
    for (const DmaGroupRow* group = aId_FuncTbl; group->items != nullptr; ++group) {
      for (const DmaItemRow* row = group->items; row->id != 0; ++row) {
        // Items that have no DmaID are left out, as the caller could not name them in another
        // call.
        if (WORD dmaId = dma_DdmIdToDmaId(row->id, kDmaIdRangesOfKvtdma); dmaId != 0) {
          found.push_back({dmaId, FlagsOf(row->type)});
        }
      }
    }
  } else if (const DmaKindInfo* listKind = ListKind(kind); listKind != nullptr) {
    // For paper margins the ids come from tableUiMarginValue, the table through which
    // DMA_AccessibleData() and PaperMarginFromDevmode() reach the devmode, not from the entry's
    // own fields.
    AddFields(kind == DMA_KIND_PAPER_MARGIN ? tableUiMarginValue : listKind->fields, &found);
  } else {
    return DMA_ERR_KIND;
  }
  const auto needed = static_cast<uint32_t>(found.size());
  if (entries == nullptr || *count < needed) {
    *count = needed;
    return DMA_ERR_BUFFER_SIZE;
  }
  std::memcpy(entries, found.data(), found.size() * sizeof(DmaIdEntry));
  *count = needed;
  return DMA_OK;
}

int32_t DMA_GetNameFromInfo(const void* entry, int32_t kind, uint32_t* size, char* buffer) {
  if (entry == nullptr || size == nullptr) return DMA_ERR_FAILED;
  const DmaKindInfo* info = ListKind(kind);
  // A kind with key 0 is found by position and has no name to return.
  if (info == nullptr || info->key == 0) return DMA_ERR_KIND;
  std::string name;
  if (!local_GetStringFromInfo(info->fields, info->key, static_cast<const BYTE*>(entry), &name)) {
    return DMA_ERR_FAILED;
  }
  return dma_CopyOut(name, buffer, size);
}

// Copies a saved entry into the devmode, the opposite direction to DMA_ApplyData(). Only entries
// matching kDmaStateCurrent are considered, whereas deleting and applying search with
// kDmaStateAny.
int32_t DMA_AccessibleData(const DmaAccessInfo* info, int32_t kind, const char* name) {
  if (info == nullptr) return DMA_ERR_FAILED;
  const DmaKindInfo* listKind = ListKind(kind);
  if (listKind == nullptr) return DMA_ERR_KIND;
  DWORD index = 0;
  if (int found = FindEntry(*info, *listKind, name, kDmaStateCurrent, &index); found != DMA_OK) return found;
  const BYTE* entry = EntryAt(info->*listKind->list, index);
  // Both branches below write through these copies and Commit() comes last, so an early return
  // needs no undo.
  DmaRecordCopies copies(*info);
  if (!copies.ok()) return DMA_ERR_FAILED;
  if (kind == DMA_KIND_PAPER_MARGIN) {
    // Only the margins: the devmode keeps its paper.
    LONG stored[4], shown[4];
    std::memcpy(stored, entry + kPaperMarginValuesOffset, sizeof stored);
    if (!local_PpMgnTranslate(copies.devmode(), copies.printerData(), 2, stored, shown) ||
        !local_SetDevData(copies.devmode(), copies.printerData(), tableUiMarginValue,
                          reinterpret_cast<const BYTE*>(shown))) {
      return DMA_ERR_FAILED;
    }
  } else if (!local_SetDevData(copies.devmode(), copies.printerData(), listKind->fields, entry)) {
    return DMA_ERR_FAILED;
  }
  copies.Commit();
  return DMA_OK;
}

// Deleting only marks the entry's state: its bytes, the list's count and the positions of the
// other entries stay the same. Kinds found by position are refused.
int32_t DMA_DeleteData(const DmaAccessInfo* info, int32_t kind, const char* name) {
  if (info == nullptr) return DMA_ERR_FAILED;
  const DmaKindInfo* listKind = ListKind(kind);
  if (listKind == nullptr || listKind->key == 0) return DMA_ERR_KIND;
  DWORD index = 0;
  if (int found = FindEntry(*info, *listKind, name, kDmaStateAny, &index); found != DMA_OK) return found;
  (info->*listKind->list).states[index] = DMA_ENTRY_DELETED;
  return DMA_OK;
}

// Copies the devmode's current values into a list entry, either the one that name finds or the
// last slot of the list. The entry is built in a work buffer and copied over in one step once that
// has succeeded.
int32_t DMA_ApplyData(const DmaAccessInfo* info, int32_t kind, int32_t mode, const char* name) {
  if (info == nullptr) return DMA_ERR_FAILED;
  const DmaKindInfo* listKind = ListKind(kind);
  if (listKind == nullptr) return DMA_ERR_KIND;
  if (mode != DMA_APPLY_EXISTING && mode != DMA_APPLY_LAST_SLOT) return DMA_ERR_APPLY_MODE;
  const DmaEntryList& list = info->*listKind->list;
  // FindEntry() makes the same check, but the last-slot mode never calls it, so the list has to be
  // checked here as well.
  if (name == nullptr || !dma_ListIsSound(list, listKind->recordSize)) return DMA_ERR_FAILED;
  // Checked early because the tag is written to this block at the very end, when the entry has
  // already been changed.
  if (kind == DMA_KIND_FAX_ADDRESS && info->faxAddressInfo == nullptr) return DMA_ERR_FAILED;
  DWORD index = 0;
  if (mode == DMA_APPLY_EXISTING) {
    if (int found = FindEntry(*info, *listKind, name, kDmaStateAny, &index); found != DMA_OK) return found;
  } else {
    // With an empty list, count - 1 would wrap to the largest DWORD and point far outside the
    // entries.
    if (list.count == 0) return DMA_ERR_FAILED;
    index = list.count - 1;
  }
  BYTE* entry = EntryAt(list, index);
  // Starting from the present contents keeps those bytes of the entry that the kind's fields do
  // not cover.
  std::vector<BYTE> work(entry, entry + listKind->recordSize);
  bool built = false;
  if (kind == DMA_KIND_PAPER_MARGIN) {
    // Here name supplies the paper number to store, also in last-slot mode; 0 stands for a name
    // that is no valid number.
    const WORD paper = PaperNumber(name);
    built = paper != 0 && PaperMarginFromDevmode(*info, paper, work.data());
  } else if (kind == DMA_KIND_FAX_ADDRESS) {
    built = local_GetDevData(info->devmode, info->printerData, listKind->fields, work.data());
  } else {
    built = NamedFromDevmode(*info, *listKind, name, work.data());
  }
  if (!built) return DMA_ERR_FAILED;
  std::memcpy(entry, work.data(), work.size());
  // A reused last slot has to be marked as in use; an existing entry keeps the state it had.
  if (mode == DMA_APPLY_LAST_SLOT) list.states[index] = DMA_ENTRY_IN_USE;
  // DMA_GetFaxAddressNum() accepts only a block that begins with this tag.
  if (kind == DMA_KIND_FAX_ADDRESS) std::memcpy(info->faxAddressInfo, kFaxAddressTag, sizeof kFaxAddressTag);
  return DMA_OK;
}

int32_t DMA_GetFaxAddressNum(const void* faxBlock, uint32_t* count) {
  if (faxBlock == nullptr || count == nullptr) return DMA_ERR_FAILED;
  FaxAddressHeaderInfo header;
  // Copies only the part in front of title, which must include the tag and the count. Using a
  // local copy also means the caller's block needs no particular alignment.
  std::memcpy(&header, faxBlock, offsetof(FaxAddressHeaderInfo, title));
  if (std::memcmp(header.tag, kFaxAddressTag, sizeof header.tag) != 0) return DMA_ERR_FAILED;
  *count = header.count;
  return DMA_OK;
}

// Sets the number of destinations, or changes it by count when relative is not 0: with 3 stored,
// -1 gives 2, while -5 gives -2 and is refused.
int32_t DMA_SetFaxAddressNum(const DmaAccessInfo* info, int32_t count, int32_t relative) {
  if (info == nullptr || info->faxAddressInfo == nullptr) return DMA_ERR_FAILED;
  DWORD type = 0, size = 0, current = 0;
  if (dma_GetValue(kFaxCountItem, info->devmode, info->printerData, &type, &size, &current, nullptr) != DdmOk) {
    return DMA_ERR_FAILED;
  }
  // The sum is made in 64 bits so that a large count cannot overflow before the range check.
  const int64_t wanted = relative != 0 ? int64_t{static_cast<WORD>(current)} + count : int64_t{count};
  // The block can hold no more destinations than the caller's list has, nor more than can be saved.
  if (wanted < 0 || wanted > kFaxMaxDestinations || wanted > int64_t{info->faxAddressList.count}) {
    return DMA_ERR_FAILED;
  }
  const auto newCount = static_cast<WORD>(wanted);
  if (dma_SetValue(kFaxCountItem, info->devmode, info->printerData, DdmTypeU16, sizeof newCount, &newCount) != DdmOk) {
    return DMA_ERR_FAILED;
  }
  // The block's count is written only after the devmode item has been stored, so a failed store
  // does not leave the two with different numbers.
  std::memcpy(static_cast<BYTE*>(info->faxAddressInfo) + offsetof(FaxAddressHeaderInfo, count), &newCount,
              sizeof newCount);
  return DMA_OK;
}

}  // extern "C"
