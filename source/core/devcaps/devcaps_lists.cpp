/*
 * Builds the paper, bin and resolution lists by asking the device description for an item's
 * choices by number, from 1 upwards, and copying names and values into vectors, so the results
 * hold no pointers into looked-up blocks. Papers are joined by name with the forms that
 * MyEnumForms returns. Bins come from two items that are matched by value, then each source is put
 * to the constraint engine. A walk that returns FALSE can leave its vector partly filled, so a
 * list counts only after TRUE.
 */
#include "core/devcaps/devcaps_lists.h"

#include "core/constraint/const_engine.h"
#include "core/devcaps/devcaps.h"
#include "core/devmode/ddm_access.h"
#include "core/paper/paper_match.h"
#include "core/util/ordered_sprintf.h"
#include "core/util/resource_service.h"
#include "core/util/user_paper.h"
#include "platform/win/win32.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr DDMID kPaperSize = 0x0008;
constexpr DDMID kDefaultSource = 0x000D;
constexpr DDMID kInputTray = 0x0109;
constexpr DDMID kPrintQuality = 0x000E;
constexpr DDMID kUserPaperNameFirst = 0x1729;
constexpr UINT kUserPaperDisplayFormat = 5174;
constexpr DWORD kTextChars = 256;

// Bytes of a choice's value block by its type.
size_t ValueBytes(WORD type) {
  if (type == DDD_TYPE_U8) return 1;
  if (type == DDD_TYPE_I16 || type == DDD_TYPE_U16) return 2;
  // Four is also the upper limit: local_GetDDDResInfo copies this many bytes into a DWORD without
  // a further bound.
  return 4;
}

// Owns the array from MyEnumForms, so every return path of local_GetDDDPaperInfo frees it. Copying
// the struct would free the same array twice.
struct FormsBlock {
  FORM_INFO_1W* forms = nullptr;
  DWORD count = 0;
  ~FormsBlock() {
    if (forms != nullptr) GlobalFree(forms);
  }
};

// Compares names exactly, case included, and takes the first match, so a hit on the third form
// gives 3. On 0 *form is left untouched, so the caller must preset it to null.
WORD FormIndexOf(const FormsBlock& forms, LPCWSTR name, const FORM_INFO_1W** form) {
  for (DWORD i = 0; name != nullptr && i < forms.count; ++i) {
    if (forms.forms[i].pName != nullptr && std::u16string_view(forms.forms[i].pName) == name) {
      if (form != nullptr) *form = &forms.forms[i];
      return static_cast<WORD>(i + 1);
    }
  }
  return 0;
}

std::u16string Cut(LPCWSTR text, size_t chars) {
  std::u16string s = text != nullptr ? std::u16string(text) : std::u16string();
  // The limit counts UTF-16 units: a 70-unit name cut to 64 loses its last six.
  if (s.size() > chars) s.resize(chars);
  return s;
}

// The display name of a user paper: its stored name with its size in whole millimetres.
std::u16string UserPaperName(LPCWSTR stored, LONG width, LONG length) {
  WCHAR format[256] = {};
  if (LoadStringW(resource_get_hInstance(), kUserPaperDisplayFormat, format, 256) <= 0) return Cut(stored, kCapPaperNameChars);
  WCHAR text[kTextChars] = {};
  // Sizes arrive in 0.1 mm and the division drops the fraction: 2100 prints as 210, and 2159 as
  // 215.
  OrderedSprintf(text, kTextChars, format, stored != nullptr ? stored : u"", width / 10, length / 10);
  return Cut(text, kCapPaperNameChars);
}

}  // namespace

WORD local_CountDDDPapers(CdddHandle* ddd) {
  WORD category = 0;
  void* record = nullptr;
  if (ddma_GetDataX(FALSE, ddd->main, ddd->linked, kPaperSize, nullptr, &category, &record) != DDD_OK) return 0;
  // The cast below is valid only for a document-item record, so any other category is freed and
  // counted as no papers.
  if (category != DDD_CAT_DOCUMENT_ITEM) {
    ddd_Free(&record, DDD_KIND_ANY);
    return 0;
  }
  const WORD count = static_cast<DddOptionData*>(record)->selectItems.count;
  ddd_Free(&record, DDD_KIND_ANY);
  return count;
}

// Follows each paper-size choice to the paper record it refers to. A user paper takes its size
// from the form of the same name and its display name from a stored item; other papers take both
// from the device description.
BOOL local_GetDDDPaperInfo(HANDLE printer, void* devmode, void* printerData, CdddHandle* ddd,
                           std::vector<CapPaperEntry>* entries) {
  const WORD count = local_CountDDDPapers(ddd);
  if (count == 0) return FALSE;
  entries->assign(count, CapPaperEntry{});
  FormsBlock forms;
  DWORD bytes = 0;
  if (MyEnumForms(printer, &forms.forms, &bytes, &forms.count) != 1) return TRUE;  // entries stay empty
  for (WORD n = 1; n <= count; ++n) {
    WORD category = 0;
    DddRecordHeader* choice = nullptr;
    if (ddma_GetItemDataX(TRUE, ddd->main, ddd->linked, kPaperSize, n, &category, &choice) != DDD_OK) return FALSE;
    DddRecordHeader* paper = nullptr;
    WORD r = ddma_GetRefDataX(TRUE, ddd->main, ddd->linked, reinterpret_cast<DddOptionItemData*>(choice), &category,
                              &paper);
    CapPaperEntry& entry = (*entries)[n - 1];
    if (r == DDD_OK) {
      LPCWSTR paperName = ddd_GetNameFromData(paper);
      if (qvLib_IsUsrDefPaper(paper->id)) {
        DWORD type = 0, size = 0;
        ULONG_PTR name = 0;
        // The name items are consecutive, so slot 2 reads item 0x172B.
        const auto slot = qvLib_GetUsrDefPapIndex(paper->id);
        if (ddm_GetValue(kUserPaperNameFirst + slot, devmode, printerData, &type, &size, &name) != DdmOk) {
          // The error is kept in r instead of returned here, so that paper and choice are both
          // freed before the FALSE at the end of the loop.
          r = DDD_ERR_FORMAT;
        } else {
          const FORM_INFO_1W* form = nullptr;
          entry.formIndex = FormIndexOf(forms, paperName, &form);
          if (form != nullptr) {
            // Form sizes are in thousandths of a millimetre, so 210000 becomes 2100 tenths. With
            // no matching form both sizes stay 0, and the display name is built with 0.
            entry.width = form->Size.cx / 100;
            entry.length = form->Size.cy / 100;
          }
          entry.name = UserPaperName(reinterpret_cast<LPCWSTR>(name), entry.width, entry.length);
        }
      } else {
        const DddPoint* lower = ddd_GetPaperLower(paper);
        entry.width = lower != nullptr ? lower->x : 0;
        entry.length = lower != nullptr ? lower->y : 0;
        // The name shown is the choice's own, while the form is looked up by the name of the paper
        // record.
        entry.name = Cut(ddd_GetNameFromData(choice), kCapPaperNameChars);
        entry.formIndex = FormIndexOf(forms, paperName, nullptr);
      }
      ddd_Free(&paper);
    }
    ddd_Free(&choice);
    if (r != DDD_OK) return FALSE;
  }
  return TRUE;
}

BOOL local_GetBinNameAndDevmodeList(CdddHandle* ddd, WORD item, std::vector<CapBinEntry>* entries) {
  entries->clear();
  for (WORD n = 1;; ++n) {
    LPWSTR name = nullptr;
    void* value = nullptr;
    WORD type = 0;
    const WORD r = ddma_GetNameAndDEVMODE(ddd->main, ddd->linked, item, n, &name, &value, &type);
    // No count is read beforehand; running past the last choice is the normal end. An item without
    // choices therefore gives TRUE and an empty list.
    if (r == DDD_ERR_NOT_FOUND) return TRUE;
    if (r != DDD_OK) return FALSE;
    WORD v = 0;
    // The copy is capped at two bytes: a one-byte value leaves the upper byte 0, and a four-byte
    // value keeps its low 16 bits.
    if (value != nullptr) std::memcpy(&v, value, std::min<size_t>(ValueBytes(type), sizeof v));
    entries->push_back(CapBinEntry{name != nullptr ? std::u16string(name) : std::u16string(), v, 0});
    dddFreeBlock(name);
    dddFreeBlock(value);
  }
}

BOOL local_CheckSameTray(std::vector<CapBinEntry>& a, const std::vector<CapBinEntry>& b) {
  if (a.empty() || b.empty()) return FALSE;
  for (CapBinEntry& entry : a) {
    const bool found = std::any_of(b.begin(), b.end(), [&](const CapBinEntry& e) { return e.value == entry.value; });
    if (found) entry.flags |= kBinAlsoInputTray;
  }
  return TRUE;
}

BOOL local_GetDDDBinInfo(HANDLE /*printer*/, CdddHandle* ddd, void* devmode, void* printerData,
                         std::vector<CapBinEntry>* offered) {
  std::vector<CapBinEntry> sources, trays;
  if (!local_GetBinNameAndDevmodeList(ddd, kDefaultSource, &sources) ||
      !local_GetBinNameAndDevmodeList(ddd, kInputTray, &trays) || !local_CheckSameTray(sources, trays)) {
    return FALSE;
  }
  std::unique_ptr<ConstData, void (*)(ConstData*)> data(const_AllocConstData(), const_FreeConstData);
  if (data == nullptr) return FALSE;
  offered->clear();
  for (CapBinEntry& entry : sources) {
    const bool tray = (entry.flags & kBinAlsoInputTray) != 0;
    const WORD value = entry.value;
    cnstUtil_ClearConstInfo(data.get());
    // A source that is also an input tray is tested as item 0x0109, any other as 0x000D. The type
    // passed must change together with the item.
    if (const_UpdateConstDataX(kPassNormal, nullptr, ddd, devmode, printerData, nullptr, tray ? kInputTray : kDefaultSource,
                               tray ? DdmTypeU16 : DdmTypeI16, &value, data.get(), nullptr, FALSE) != kConstOk) {
      return FALSE;
    }
    if (data->action == kActionDisabled || data->action == kActionHidden) continue;
    entry.flags |= kBinOffered;
    offered->push_back(entry);
  }
  return TRUE;
}

BOOL local_GetDDDResInfo(CdddHandle* ddd, std::vector<std::pair<WORD, WORD>>* pairs) {
  pairs->clear();
  for (WORD n = 1;; ++n) {
    LPWSTR name = nullptr;
    void* value = nullptr;
    WORD type = 0;
    const WORD r = ddma_GetNameAndDEVMODE(ddd->main, ddd->linked, kPrintQuality, n, &name, &value, &type);
    // Unlike the bin walk, an empty list is a failure here.
    if (r == DDD_ERR_NOT_FOUND) return !pairs->empty();
    if (r != DDD_OK) return FALSE;
    DWORD v = 0;
    if (value != nullptr) std::memcpy(&v, value, ValueBytes(type));
    // A four-byte value of 0x02580258 gives {600, 600}; a two-byte 600 leaves the high half 0 and
    // gives {600, 0}.
    pairs->emplace_back(static_cast<WORD>(v & 0xFFFF), static_cast<WORD>(v >> 16));
    dddFreeBlock(name);
    dddFreeBlock(value);
  }
}
