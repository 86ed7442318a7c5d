#include "core/handle/select_item_info.h"

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_item_io.h"
#include "core/paper/user_paper_name.h"
#include "core/ui_services/ui_services.h"
#include "core/util/user_paper.h"
#include "platform/res/resource.h"
#include "platform/win/win32.h"

#include <cstring>

namespace {

constexpr DDMID kCopies = 0x000C;
constexpr DDMID kStampNameList = 0x012A;
constexpr DDMID kStampFaceName = 0x0131;
constexpr DDMID kHeaderFaceName = 0x0166;
constexpr DDMID kDefineWidthFirst = 0x1701;
constexpr DDMID kDefineLengthFirst = 0x1715;
constexpr DDMID kDefineNameFirst = 0x1729;
constexpr WORD kTrayCustomPaper = 275;
constexpr UINT kNoStampString = 426;
constexpr int kNameChars = 128;

// Items whose choices hold paper numbers.
bool IsPaperItem(DDMID id) {
  return id == 0x0008 || id == 0x0106 || id == 0x0720 || (id >= 0x1801 && id <= 0x180A);
}

LPWSTR CopyText(LPCWSTR text) {
  if (text == nullptr) return nullptr;
  const int n = lstrlenW(text);
  auto* copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, (n + 1) * sizeof(WCHAR)));
  if (copy != nullptr) std::memcpy(copy, text, n * sizeof(WCHAR));
  return copy;
}

CdmSelectItemInfo* NewInfo(DDMID id, WORD method, WORD valueType, LONG count) {
  auto* info = static_cast<CdmSelectItemInfo*>(GlobalAlloc(GPTR, sizeof(CdmSelectItemInfo)));
  if (info == nullptr) return nullptr;
  *info = CdmSelectItemInfo{id, method, valueType, count, nullptr, nullptr};
  if (count > 0) {
    info->items = static_cast<CdmSelectItemData*>(GlobalAlloc(GPTR, count * sizeof(CdmSelectItemData)));
    if (info->items == nullptr) {
      GlobalFree(info);
      return nullptr;
    }
  }
  return info;
}

// Copies: a range from 1 to the device's largest count in steps of 1.
CdmSelectItemInfo* CopiesInfo(CdddHandle* handle) {
  CdmSelectItemInfo* info = NewInfo(kCopies, kSelectRange, DdmTypeI16, 3);
  if (info == nullptr) return nullptr;
  info->items[0].value = 1;
  info->items[1].value = static_cast<ULONG_PTR>(cdddGetMaxCopies(handle));
  info->items[2].value = 1;
  return info;
}

// The stamp list starts with the "no stamp" choice; the stored stamps join it from the stamp store.
CdmSelectItemInfo* StampListInfo(HINSTANCE resource) {
  CdmSelectItemInfo* info = NewInfo(kStampNameList, kSelectList, DdmTypeWStr, 1);
  if (info == nullptr) return nullptr;
  WCHAR name[kNameChars] = {};
  if (resource != nullptr) LoadStringW(resource, kNoStampString, name, kNameChars);
  info->items[0].name = CopyText(name);
  info->items[0].value = reinterpret_cast<ULONG_PTR>(CopyText(u""));
  if (info->items[0].name == nullptr || info->items[0].value == 0) {
    cdmSelectInfoFree(info);
    return nullptr;
  }
  return info;
}

// The name a paper choice shows: with a unit, followed by the paper's size.
LPWSTR PaperChoiceName(HINSTANCE resource, LPCWSTR name, WORD width, WORD length, const CdmPaperUnit* unit) {
  if (unit == nullptr) return CopyText(name);
  CdddPaper paper{0, width, length, const_cast<LPWSTR>(name)};
  return cdmGetDefinePaperName(resource, &paper, unit);
}

void ReplaceName(CdmSelectItemData* item, LPWSTR name) {
  if (name == nullptr) return;
  if (item->name != nullptr) GlobalFree(item->name);
  item->name = name;
}

// User-defined papers show their stored name and size; a tray's custom paper the tray's custom size.
void NamePaperChoices(HINSTANCE resource, CdmSelectItemInfo* info, void* devmode, void* printerData,
                      const CdmPaperUnit* unit) {
  if (printerData == nullptr) return;
  DDMID trayWidth = 0, trayLength = 0;
  const bool tray = ioBinLib_GetDimIdByConfigTray(info->id, &trayWidth, &trayLength) == TRUE;
  for (LONG i = 0; i < info->count; ++i) {
    CdmSelectItemData& item = info->items[i];
    const WORD paper = static_cast<WORD>(item.value);
    LONG width = 0, length = 0;
    if (qvLib_IsUsrDefPaper(paper)) {
      const WORD slot = qvLib_GetUsrDefPapIndex(paper);
      DWORD type = 0, size = 0;
      ULONG_PTR address = 0;
      if (ddm_GetValue(kDefineNameFirst + slot, devmode, printerData, &type, &size, &address) != DdmOk ||
          !cdm_ReadNumber(kDefineWidthFirst + slot, devmode, printerData, &width) ||
          !cdm_ReadNumber(kDefineLengthFirst + slot, devmode, printerData, &length)) {
        continue;
      }
      const auto* stored = reinterpret_cast<LPCWSTR>(address);
      if (stored == nullptr || stored[0] == u'\0') continue;
      ReplaceName(&item, PaperChoiceName(resource, stored, static_cast<WORD>(width), static_cast<WORD>(length), unit));
    } else if (paper == kTrayCustomPaper && tray && unit != nullptr && item.name != nullptr) {
      if (!cdm_ReadNumber(trayWidth, devmode, printerData, &width) ||
          !cdm_ReadNumber(trayLength, devmode, printerData, &length)) {
        continue;
      }
      ReplaceName(&item, PaperChoiceName(resource, item.name, static_cast<WORD>(width), static_cast<WORD>(length), unit));
    }
  }
}

CdmSelectItemInfo* FromDeviceDescription(CdddHandle* handle, DDMID id) {
  WORD method = 0, status = 0;
  LONG count = 0;
  LPWSTR name = nullptr;
  if (!cdddGetSelectItemInfo(handle, id, &method, &count, &name, &status)) return nullptr;
  CdmSelectItemInfo* info = NewInfo(id, method, 0, count);
  if (info == nullptr) {
    if (name != nullptr) GlobalFree(name);
    return nullptr;
  }
  info->name = name;
  for (LONG i = 0; i < count; ++i) {
    WORD type = 0;
    if (!cdddGetSelectItemData(handle, id, static_cast<WORD>(i + 1), &info->items[i].value, &type,
                               &info->items[i].name, &status)) {
      info->count = i;
      cdmSelectInfoFree(info);
      return nullptr;
    }
    info->valueType = type;
  }
  return info;
}

}  // namespace

CdmSelectItemInfo* cdmCreateSelectItemInfo(HINSTANCE resource, CdddHandle* handle, DDMID id, void* devmode,
                                           void* printerData, const CdmPaperUnit* unit) {
  if (handle == nullptr) return nullptr;
  switch (id) {
    case kCopies: return CopiesInfo(handle);
    case kStampNameList: return StampListInfo(resource);
    case kStampFaceName:
    case kHeaderFaceName: return NewInfo(id, kSelectList, DdmTypeWStr, 0);
    default: break;
  }
  CdmSelectItemInfo* info = FromDeviceDescription(handle, id);
  if (info != nullptr && IsPaperItem(id)) NamePaperChoices(resource, info, devmode, printerData, unit);
  return info;
}

void cdmSelectInfoFree(CdmSelectItemInfo* info) {
  if (info == nullptr) return;
  for (LONG i = 0; i < info->count; ++i) {
    if (info->items[i].name != nullptr) GlobalFree(info->items[i].name);
    if (info->valueType == DdmTypeWStr && info->items[i].value != 0) {
      GlobalFree(reinterpret_cast<void*>(info->items[i].value));
    }
  }
  if (info->items != nullptr) GlobalFree(info->items);
  if (info->name != nullptr) GlobalFree(info->name);
  GlobalFree(info);
}

const CdmSelectItemData* cdmGetSelectItemData(const CdmSelectItemInfo* info, LONG index) {
  if (info == nullptr || index < 0 || index >= info->count) return nullptr;
  return &info->items[index];
}

LPCWSTR cdmGetSelectItemName(const CdmSelectItemInfo* info, LONG index) {
  const CdmSelectItemData* data = cdmGetSelectItemData(info, index);
  return data != nullptr ? data->name : nullptr;
}

ULONG_PTR cdmGetSelectItemDevData(const CdmSelectItemInfo* info, LONG index) {
  const CdmSelectItemData* data = cdmGetSelectItemData(info, index);
  return data != nullptr ? data->value : 0;
}

const CdmSelectItemData* cdmGetSelectItemDevDataByItemName(const CdmSelectItemInfo* info, LPCWSTR name) {
  if (info == nullptr || name == nullptr) return nullptr;
  const int n = lstrlenW(name);
  for (LONG i = 0; i < info->count; ++i) {
    LPCWSTR choice = info->items[i].name;
    if (choice != nullptr && lstrlenW(choice) >= n && std::memcmp(choice, name, n * sizeof(WCHAR)) == 0) {
      return &info->items[i];
    }
  }
  return nullptr;
}

LPCWSTR cdmGetSelectFuncName(const CdmSelectItemInfo* info) { return info != nullptr ? info->name : nullptr; }

HICON cdmGetIconHandle(const CdmSelectItemInfo* info, LONG index) {
  const CdmSelectItemData* data = cdmGetSelectItemData(info, index);
  return data != nullptr ? data->icon : nullptr;
}

HPALETTE cdmGetPaletteHandle(const CdmSelectItemInfo* info, LONG index) {
  const CdmSelectItemData* data = cdmGetSelectItemData(info, index);
  return data != nullptr ? data->palette : nullptr;
}

WORD cdmGetSelMethod(const CdmSelectItemInfo* info) { return info != nullptr ? info->method : 0; }

void cdmSetSelMethod(CdmSelectItemInfo* info, WORD method) {
  if (info != nullptr) info->method = method;
}

LONG cdmGetSelectItemNum(const CdmSelectItemInfo* info) { return info != nullptr ? info->count : -1; }
