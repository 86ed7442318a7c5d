/*
 * Asks a device for its network address, options and trays and turns the answers into arrays of
 * setting items for the caller. AdcCtl_GetInfo opens the device, runs the query records of the
 * device description, then matches the trays the device reports with the trays of the description.
 * The option items must be gathered before the trays, because they decide which tray-index record
 * holds. Until everything has been read, ItemList objects own the items and their text blocks, so
 * an early failure releases them. On success ownership passes to the AdcInfo, which AdcCtl_DelInfo
 * frees.
 */
#include "winnt4.0/addon/adc_info.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/ddd/ddd_access.h"
#include "core/ddd/ddd_index.h"
#include "core/ddd/ddd_printer_info.h"
#include "core/handle/cddd_handle.h"
#include "core/ui_services/ui_services.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/adc_connection.h"
#include "winnt4.0/addon/adc_display.h"
#include "winnt4.0/addon/adc_library.h"

namespace {

constexpr DDMID kNetworkItem = 0x2011;
constexpr WORD kOptionTarget = 3;
constexpr WORD kCapabilityWord = 26;
constexpr DWORD kFeedFirstBit = 0x80000000u;

// Owns the items while they are gathered; texts are GlobalAlloc blocks.
class ItemList {
 public:
  // Frees only what was not handed over; Release empties the list, so its texts are not freed
  // twice.
  ~ItemList() {
    for (AdcItem& item : items) Free(item);
  }
  static void Free(AdcItem& item) {
    // Only text items own memory. A zeroed padding element has value 0 and is passed over, and
    // clearing the value makes a second call harmless.
    if (item.type == DDD_TYPE_TEXT && item.value != 0) GlobalFree(reinterpret_cast<HGLOBAL>(item.value));
    item.value = 0;
  }
  void Number(DDMID id, WORD type, DWORD size, DWORD value) { items.push_back({id, type, size, value}); }
  bool Text(DDMID id, const std::u16string& text) {
    // The size is in bytes and includes the NUL, so "ab" takes 6.
    const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR));
    auto* copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, bytes));
    if (copy == nullptr) return false;
    // The NUL is not copied, because GPTR memory is already zeroed.
    std::memcpy(copy, text.c_str(), text.size() * sizeof(WCHAR));
    items.push_back({id, DDD_TYPE_TEXT, bytes, reinterpret_cast<ULONG_PTR>(copy)});
    return true;
  }
  // Hands the items over as a new array of at least `slots` elements (zeros after the items).
  AdcItem* Release(DWORD slots, DWORD* count) {
    // The larger count wins: 5 items with 12 slots give 12 elements, the last 7 zero. No items and
    // no slots give a null array and count 0.
    const size_t n = slots > items.size() ? slots : items.size();
    auto* out = n == 0 ? nullptr : new (std::nothrow) AdcItem[n]{};
    // The items stay in the list here, so the destructor still frees their texts; the count is
    // left as it was.
    if (n != 0 && out == nullptr) return nullptr;
    for (size_t i = 0; i < items.size(); ++i) out[i] = items[i];
    items.clear();
    *count = static_cast<DWORD>(n);
    return out;
  }
  std::vector<AdcItem> items;
};

struct Pair {
  WORD type;
  DWORD device;
  DWORD driver;
};

// The value map as pairs {device value, driver value}; false for an odd count or a text entry.
bool Pairs(const DddRecordHeader* query, std::vector<Pair>* pairs) {
  WORD count = 0;
  if (ddd_GetNumOfDataEx(query, &count) != DDD_OK || count % 2 != 0) return false;
  // Data entries are numbered from 1, so a pair is entries 1 and 2, then 3 and 4. An empty map
  // succeeds with no pairs, and SpecialValue refuses that case.
  for (WORD n = 1; n < count; n += 2) {
    WORD size[2] = {}, type[2] = {};
    const void* value[2] = {};
    if (ddd_GetDataEx(query, n, &size[0], &type[0], &value[0]) != DDD_OK ||
        ddd_GetDataEx(query, static_cast<WORD>(n + 1), &size[1], &type[1], &value[1]) != DDD_OK ||
        type[0] == DDD_TYPE_TEXT || type[1] == DDD_TYPE_TEXT) {
      return false;
    }
    DWORD device = 0, driver = 0;
    std::memcpy(&device, value[0], sizeof device);
    std::memcpy(&driver, value[1], sizeof driver);
    pairs->push_back({type[0], device, driver});
  }
  return true;
}

// An unreadable key string comes back as an empty key.
std::u16string Key(const DddRecordHeader* query, WORD n) {
  LPCWSTR text = nullptr;
  return ddd_GetQueryString(query, n, &text) == DDD_OK && text != nullptr ? std::u16string(text) : std::u16string();
}

WORD KeyCount(const DddAdcQueryData* query) { return query->keys.count; }

// The driver value of a special query (kind 129); false when it gives no item.
bool SpecialValue(QvzadcHandle device, const DddAdcQueryData* q, WORD flags, DWORD index, DWORD* out) {
  const auto* record = &q->h;
  std::vector<Pair> pairs;
  if (!Pairs(record, &pairs) || pairs.empty()) return false;
  DWORD read = 0;
  if (flags & kAdcRomVersion) {
    // A ROM version is read through three keys, one for each part, and all three must answer.
    if (KeyCount(q) != 3) return false;
    DWORD part[3] = {};
    for (WORD k = 0; k < 3; ++k) {
      if (local_AdcGetValue(kAdcSigned, device, Key(record, static_cast<WORD>(k + 1)).c_str(), index, &part[k], nullptr) != 1) {
        return false;
      }
    }
    const long long packed = local_PackRomVersion(static_cast<LONG>(part[0]), static_cast<LONG>(part[1]),
                                                  static_cast<LONG>(part[2]));
    *out = pairs.back().driver;
    // The first pair whose device value is above the packed version wins, so the order of the map
    // matters and its last pair is the fallback. With pairs {100, 1}, {200, 2}, {300, 3}, a packed
    // version of 200 gives 3.
    for (const Pair& p : pairs) {
      if (static_cast<long long>(p.device) > packed) {
        *out = p.driver;
        break;
      }
    }
    return true;
  }
  if (KeyCount(q) != 1) return false;
  const std::u16string key = Key(record, 1);
  DWORD kind = kAdcSigned;
  if (flags & kAdcTrayModule) kind = kAdcFlag;
  // A plain value conversion asks the device in the type of the map's first device value, so that
  // both sides compare alike; a type outside the three ends the query without an item.
  if (!(flags & (kAdcMemoryLevel | kAdcFaxMemory | kAdcTrayModule | kAdcPaperGroup)) && (flags & kAdcValueConversion)) {
    const WORD type = pairs.front().type;
    if (type == DDD_TYPE_FLAG) kind = kAdcFlag;
    else if (type == DDD_TYPE_U32) kind = kAdcUnsigned;
    else if (type == DDD_TYPE_I32) kind = kAdcSigned;
    else return false;
  }
  if (local_AdcGetValue(kind, device, key.c_str(), index, &read, nullptr) != 1) return false;
  if (flags & kAdcFaxMemory) {
    *out = pairs.back().driver;
    // Here the bound is included, unlike the ROM version: with pairs {100, 1}, {200, 2}, {300, 3},
    // an answer of 200 gives 2. Both sides are compared as signed, and an answer above every bound
    // keeps the last pair's value.
    for (const Pair& p : pairs) {
      if (static_cast<LONG>(p.device) >= static_cast<LONG>(read)) {
        *out = p.driver;
        break;
      }
    }
    return true;
  }
  for (const Pair& p : pairs) {
    if (p.device == read) {
      *out = p.driver;
      return true;
    }
  }
  // A tray module answer outside the map still yields an item with value 0; for the other equality
  // matches no item is made.
  if (flags & kAdcTrayModule) {
    *out = 0;
    return true;
  }
  return false;
}

// The order is the priority: OptionItems uses the first of these flags that a record carries.
constexpr WORD kSpecialFlags[] = {kAdcRomVersion, kAdcMemoryLevel, kAdcFaxMemory, kAdcTrayModule, kAdcPaperGroup,
                                  kAdcValueConversion};

// Items of every query record; false when memory runs short. Without `faxMemory` a special query
// is never read as fax extension memory: it goes by the next flag it carries.
bool OptionItems(CdddHandle* ddd, QvzadcHandle device, bool faxMemory, ItemList& options, ItemList& others) {
  const WORD records = ddd_GetNumOfData(ddd->main, DDD_CAT_ADC_QUERY);
  for (WORD n = 1; n <= records; ++n) {
    DddRecordHeader* record = nullptr;
    // A record that cannot be read is skipped and does not fail the whole request.
    if (ddd_GetDataByIndexX(FALSE, ddd->main, ddd->linked, DDD_CAT_ADC_QUERY, n, &record) != DDD_OK || record == nullptr) {
      continue;
    }
    const auto* q = reinterpret_cast<const DddAdcQueryData*>(record);
    WORD flags = 0;
    // Option targets are kept apart because TrayItems later tests the tray-index records against
    // them.
    ItemList& list = q->targetKind == kOptionTarget ? options : others;
    bool ok = true;
    if (ddd_GetAdditionalFlag(record, &flags) == DDD_OK) {
      // Records without the index flag ask for index 0.
      const DWORD index = (flags & kAdcUseIndex) ? q->kept : 0;
      if (q->queryKind != kAdcSpecialQuery) {
        DWORD number = 0;
        WCHAR text[kAdcTextChars] = {};
        // A query the device does not answer adds no item, so a missing item is different from an
        // item with value 0.
        if (KeyCount(q) == 1 && local_AdcGetValue(q->queryKind, device, Key(record, 1).c_str(), index, &number, text) == 1) {
          // With this flag the item only records that the device answered: it is added with 0 or
          // an empty text instead of the value read.
          const bool keep = !(flags & kAdcKeepNoValue);
          if (q->valueType == DDD_TYPE_TEXT) {
            ok = list.Text(q->targetItem, keep ? std::u16string(text) : std::u16string());
          } else {
            list.Number(q->targetItem, q->valueType, q->valueSize, keep ? number : 0);
          }
        }
      } else {
        for (WORD flag : kSpecialFlags) {
          // A fax record with faxMemory off moves on to its next flag, so one that also carries
          // value conversion is matched by equality instead of by threshold.
          if (!(flags & flag) || (flag == kAdcFaxMemory && !faxMemory)) continue;
          DWORD value = 0;
          if (SpecialValue(device, q, flag, index, &value)) {
            // Only the low word of a memory level is kept, and below only the low byte of a paper
            // group or tray module.
            if (flag == kAdcMemoryLevel) value &= 0xFFFF;
            if (flag == kAdcPaperGroup || flag == kAdcTrayModule) value &= 0xFF;
            list.Number(q->targetItem, q->valueType, q->valueSize, value);
          }
          // The first usable flag settles the record, even when it gave no value.
          break;
        }
      }
    }
    // Freed before the result is tested, so that running short of memory does not lose the record.
    ddd_Free(&record);
    if (!ok) return false;
  }
  return true;
}

// Records of a category, read one by one; `use` sees each and the record is freed after it.
template <class Use>
void EachRecord(CdddHandle* ddd, WORD category, Use use) {
  const WORD records = ddd_GetNumOfData(ddd->main, category);
  for (WORD n = 1; n <= records; ++n) {
    DddRecordHeader* record = nullptr;
    if (ddd_GetDataByIndexX(FALSE, ddd->main, ddd->linked, category, n, &record) == DDD_OK && record != nullptr) {
      use(record);
    }
    ddd_Free(&record);
  }
}

struct DeviceTray {
  LONG index, direction, feed, cross;
  std::u16string media;
};

// Fills the list with one entry per reported tray, asking by position 0 to count - 1. One missing
// value fails the whole reading, and with it AdcCtl_GetInfo.
bool ReadDeviceTrays(QvzadcHandle device, std::vector<DeviceTray>* trays) {
  DWORD count = 0;
  if (local_AdcGetValue(kAdcSigned, device, u"NumberOfInputTray", 0, &count, nullptr) != 1) return false;
  // Compared as signed, so an answer of 0xFFFFFFFF is refused as -1 instead of starting a huge
  // loop.
  if (static_cast<LONG>(count) < 0 || static_cast<LONG>(count) > kMostAdcTrays) return false;
  for (DWORD i = 0; i < count; ++i) {
    DWORD v[4] = {};
    WCHAR media[kAdcTextChars] = {};
    const char16_t* keys[4] = {u"InputTrayIndex", u"InputTrayMediaDirection", u"InputTrayMediaDimFeedDirChosen",
                               u"InputTrayMediaDimXFeedDirChosen"};
    for (int k = 0; k < 4; ++k) {
      if (local_AdcGetValue(kAdcSigned, device, keys[k], i, &v[k], nullptr) != 1) return false;
    }
    if (local_AdcGetValue(kAdcString, device, u"InputTrayMediaType", i, nullptr, media) != 1) return false;
    trays->push_back({static_cast<LONG>(v[0]), static_cast<LONG>(v[1]), static_cast<LONG>(v[2]), static_cast<LONG>(v[3]),
                      media});
  }
  return true;
}

// The device tray index of a tray of the device description: the first tray-index record that holds
// and lists it, else 0.
WORD TrayIndex(CdddHandle* ddd, WORD trayId, const std::vector<AdcItem>& options) {
  WORD found = 0;
  bool ended = false;
  EachRecord(ddd, DDD_CAT_TRAY_INDEX, [&](DddRecordHeader* record) {
    // Once a record has decided, the later ones are passed over.
    if (found != 0 || ended) return;
    const auto* r = reinterpret_cast<const DddTrayIndexData*>(record);
    bool lists = false;
    WORD index = 0;
    for (WORD i = 0; i < r->trays.count; ++i) {
      // The whole list is walked, so if a tray is listed twice the later index counts.
      if (r->trays.items[i].second == trayId) {
        lists = true;
        index = r->trays.items[i].first;
      }
    }
    if (!lists) return;
    const int holds = local_TrayIndexHolds(*r, options);
    // A negative result stops the search, and the tray then has no index.
    if (holds < 0) ended = true;
    if (holds == 1) found = index;
  });
  return ended ? 0 : found;
}

// Adds the items of each described tray that the device also reports. Papers and paper types are
// copied out first because their records are freed during the walk. False means the device's trays
// could not be read or a text could not be allocated.
bool TrayItems(CdddHandle* ddd, QvzadcHandle device, const std::vector<AdcItem>& options,
               const std::vector<AdcUserPaper>& users, ItemList& trays, DWORD* slots) {
  std::vector<DeviceTray> reported;
  if (!ReadDeviceTrays(device, &reported)) return false;
  std::vector<AdcPaper> papers;
  EachRecord(ddd, DDD_CAT_PAPER, [&](DddRecordHeader* r) {
    papers.push_back({r->id, reinterpret_cast<const DddPaperData*>(r)->paperLower});
  });
  std::vector<std::pair<WORD, std::u16string>> types;
  EachRecord(ddd, DDD_CAT_PAPER_TYPE, [&](DddRecordHeader* r) {
    const auto* t = reinterpret_cast<const DddPaperTypeData*>(r);
    types.emplace_back(r->id, t->name.text != nullptr ? t->name.text : u"");
  });
  const bool feedFirst = (ddd_GetPrinterInfo_orderedItem_Indirect(ddd->main, kCapabilityWord, 4, 0) & kFeedFirstBit) != 0;
  bool ok = true;
  DWORD trayRecords = 0;
  EachRecord(ddd, DDD_CAT_INPUT_TRAY, [&](DddRecordHeader* r) {
    // Counted before the tests below, so trays that are left out still reserve slots in the array.
    ++trayRecords;
    const auto* tray = reinterpret_cast<const DddTrayData*>(r);
    DDMID items[5] = {};
    if (!ok || !ioBinLib_GetInputBinConfig(r->id, items)) return;
    const WORD index = TrayIndex(ddd, r->id, options);
    for (const DeviceTray& d : reported) {
      // Index 0 means that no record assigned one, so such a tray never matches. The comparison
      // uses the index the device reported, not its position in the list.
      if (index == 0 || d.index != index) continue;
      WORD width = 0, length = 0;
      const WORD paper = local_MatchTrayPaper(papers, *tray, users, d.feed, d.cross, &width, &length);
      std::u16string userName;
      const WORD type = local_TrayPaperType(types, d.media, &userName);
      // The bin's items are stored as paper size, width, length, orientation and paper type, which
      // is the order 0, 3, 4, 1, 2 of the configuration list.
      trays.Number(items[0], DDD_TYPE_U16, 2, paper);
      trays.Number(items[3], DDD_TYPE_U16, 2, width);
      trays.Number(items[4], DDD_TYPE_U16, 2, length);
      trays.Number(items[1], DDD_TYPE_U16, 2, local_TrayOrientation(d.direction, d.feed, d.cross, feedFirst));
      trays.Number(items[2], DDD_TYPE_U16, 2, type);
      DDMID nameItem = 0;
      // A name is stored only when one was returned and the type is one of the user types 13-17;
      // otherwise the tray keeps just its five numbers.
      if (!userName.empty() && uiAdcDsp_GetPaperTypeNameFuncId(type, &nameItem)) ok = trays.Text(nameItem, userName);
      // The first reported tray with the index is used.
      break;
    }
  });
  *slots = trayRecords * kAdcTraySlots;
  return ok;
}

}  // namespace

int AdcCtl_GetInfo(HWND owner, CdddHandle* ddd, LPCWSTR port, LPCWSTR model, DWORD userCount,
                   const AdcUserPaper* users, BOOL faxMemory, AdcInfo** info) {
  // The caller's pointer is set to null before anything can fail, so after a later failure it
  // never holds an old result.
  if (info == nullptr || (userCount > 0 && users == nullptr)) return 0;
  *info = nullptr;
  AdcConfiguration configuration;
  if (!local_ADC_MakeConfiguration(ddd, port, model, &configuration)) return 0;
  QvzadcHandle device = local_ADC_GetHandle(owner, configuration, kAdcModeInformation, nullptr);
  if (device == nullptr) return 0;
  ItemList network, options, trays, others;
  WCHAR address[kAdcTextChars] = {};
  DWORD slots = 0;
  // With a count of 0 the pointer may be null, and the list is then empty.
  const std::vector<AdcUserPaper> userPapers(users, users + userCount);
  // The chain stops at the first failure, and its order matters: TrayItems reads the options that
  // OptionItems has filled.
  bool ok = local_AdcGetValue(kAdcString, device, u"_QVZADC_NetworkAddress", 0, nullptr, address) == 1 &&
            network.Text(kNetworkItem, address) && OptionItems(ddd, device, faxMemory != FALSE, options, others) &&
            TrayItems(ddd, device, options.items, userPapers, trays, &slots);
  // Closed on success and failure alike, since the steps below use only gathered data.
  QVZADC_CloseDevice(device);
  if (!ok) return 0;
  auto* made = new (std::nothrow) AdcInfo{};
  if (made == nullptr) return 0;
  DWORD one = 0;
  // The network list holds exactly one item here; AdcInfo carries no count for it, and
  // AdcCtl_DelInfo relies on that one.
  made->network = network.Release(1, &one);
  made->options = options.Release(0, &made->optionCount);
  // Padded to the slots of all described trays, so trayCount can exceed the number of items found.
  made->trays = trays.Release(slots, &made->trayCount);
  made->others = others.Release(0, &made->otherCount);
  *info = made;
  return 1;
}

int AdcCtl_DelInfo(AdcInfo* info) {
  if (info == nullptr) return 0;
  auto freeList = [](AdcItem* items, DWORD count) {
    // The text blocks come from GlobalAlloc and the arrays from new[], so each element is released
    // first and then its array. A null array is passed over whatever its count.
    for (DWORD i = 0; items != nullptr && i < count; ++i) ItemList::Free(items[i]);
    delete[] items;
  };
  freeList(info->network, 1);
  freeList(info->options, info->optionCount);
  freeList(info->trays, info->trayCount);
  freeList(info->others, info->otherCount);
  delete info;
  return 1;
}
