/*
 * Builds the table of choices a select item offers, looks entries up in it and releases it.
 * cdmCreateSelectItemInfo runs the steps in order: method, count and display name, then one entry
 * per choice, then, for paper items, names rewritten with stored names or sizes. The first two
 * steps each ask the item's handler record if it answers that operation, and otherwise the device
 * description. All steps work on one zero-filled CdmSelectItemInfo that owns its strings, icons
 * and palettes, so cdmSelectInfoFree can also release a build that stopped halfway.
 */
#include "core/handle/select_item_info.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/ddm_items.h"
#include "core/fields/cdm_handlers.h"
#include "core/fields/cdm_item_io.h"
#include "core/handle/select_item_icon.h"
#include "core/paper/define_paper.h"
#include "core/paper/enum_item_data.h"
#include "core/paper/user_paper_name.h"
#include "core/ui_services/ui_services.h"
#include "core/util/user_paper.h"
#include "platform/res/resource.h"
#include "platform/win/win32.h"

#include <cstring>

namespace {

constexpr DDMID kSelectItemInfoStampNameList = 0x012A;
constexpr WORD kTrayCustomPaper = 275;

// Items whose choices hold paper numbers.
bool IsPaperItem(DDMID id) {
  return id == 0x0008 || id == 0x0106 || id == 0x0720 || (id >= 0x1801 && id <= 0x180A);
}

LPWSTR SelectItemInfoCopyText(LPCWSTR text) {
  if (text == nullptr) return nullptr;
  const int n = lstrlenW(text);
  // GPTR memory is zeroed, so the terminator needs no write: 3 characters get 8 bytes, of which 6
  // are copied.
  auto* copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, (n + 1) * sizeof(WCHAR)));
  if (copy != nullptr) std::memcpy(copy, text, n * sizeof(WCHAR));
  return copy;
}

// The handler record of the item when it answers the select-item operation.
const CdmHandlerRecord* SelectHandler(DDMID id, WORD operation) {
  CdmHandlerRow row{};
  if (!cdmFindHandlerRow(id, &row) || row.record == nullptr || row.record->callback == nullptr) return nullptr;
  // operations is a bit mask, tested separately for each step. A record with only bit 4 set gives
  // method, count and name, while the choices (operation 8) still come from the device
  // description.
  return (row.record->operations & operation) != 0 ? row.record : nullptr;
}

// A choice as the handler gives it; names and string values are copied.
bool ChoiceFromHandler(CdddHandle* handle, const CdmHandlerRecord* record, CdmSelectItemInfo* info, LONG index,
                       const CdmEnumItemData* list) {
  CdmSelectDataParam param{};
  param.index = index;
  CdmOpRecord op{};
  op.selectData = &param;
  op.enumList = list;
  if (record->callback(handle, kCdmOpSelectData, info->id, &op) != 1) return false;
  CdmSelectItemData& item = info->items[index];
  if (param.name[0] != u'\0' && (item.name = SelectItemInfoCopyText(param.name)) == nullptr) return false;
  // The text is copied so that the table owns it and cdmSelectInfoFree can release it. A null text
  // or a failed copy leaves 0, which the return below turns into a failure; an empty text is
  // accepted.
  item.value = param.valueType == DdmTypeWStr ? reinterpret_cast<ULONG_PTR>(SelectItemInfoCopyText(reinterpret_cast<LPCWSTR>(param.value)))
                                              : param.value;
  // The type is stored once for the whole table, and cdmSelectInfoFree uses it to tell string
  // values from numbers, so a handler must give all its choices one type.
  info->valueType = param.valueType;
  return param.valueType != DdmTypeWStr || item.value != 0;
}

// A choice of the device description, its picture made into an icon.
bool ChoiceFromDeviceDescription(HINSTANCE resource, CdddHandle* handle, CdmSelectItemInfo* info, LONG index) {
  DddGuiData* record = nullptr;
  WORD status = 0, type = 0;
  // The device description numbers choices from 1, the table from 0: index 0 asks for choice 1.
  if (!cdddGetSelectItemData(handle, info->id, static_cast<WORD>(index + 1), &record, &status)) return false;
  CdmSelectItemData& item = info->items[index];
  const DddIconRawData* icon = nullptr;
  const bool ok = cdddGetSelectItemForDataTbl(record, &item.value, &item.name, &type, &icon) == TRUE;
  if (ok) {
    info->valueType = type;
    // A picture that cannot be made into an icon leaves the choice without one.
    if (icon != nullptr) cdmCreateSelectItemIcon(resource, icon->data.data, icon->data.size, &item.icon, &item.palette);
  }
  // The record is freed on failure too, but only after the picture obtained from it has been made
  // into an icon. Value and name stay behind in the table.
  cdddSelectItemDataFree(record);
  return ok;
}

// The name a paper choice shows: with a unit, followed by the paper's size.
LPWSTR PaperChoiceName(HINSTANCE resource, LPCWSTR name, WORD width, WORD length, const CdmPaperUnit* unit) {
  if (unit == nullptr) return SelectItemInfoCopyText(name);
  CdddPaper paper{0, width, length, const_cast<LPWSTR>(name)};
  return cdmGetDefinePaperName(resource, &paper, unit);
}

// Takes ownership of name. A null one, as after a failed allocation, leaves the choice with the
// name it had.
void ReplaceName(CdmSelectItemData* item, LPWSTR name) {
  if (name == nullptr) return;
  if (item->name != nullptr) GlobalFree(item->name);
  item->name = name;
}

// Choices of user-defined papers show the stored name (and size, with a unit).
void cdmEditPaperSelectData(HINSTANCE resource, CdmSelectItemInfo* info, void* devmode, void* printerData,
                            const CdmPaperUnit* unit) {
  for (LONG i = 0; i < info->count; ++i) {
    CdddPaper paper{};
    if (!cdmSearchDefineInfo(devmode, printerData, &paper, static_cast<WORD>(info->items[i].value))) continue;
    if (paper.name[0] != u'\0') {
      ReplaceName(&info->items[i], PaperChoiceName(resource, paper.name, paper.width, paper.length, unit));
    }
    // The choice has its new name by now, so the lookup's own strings can go.
    cdddSamePaperFree(&paper);
  }
}

// A tray's custom paper (275) shows the custom size set for that tray.
void local_EditPaperSelectData(HINSTANCE resource, CdmSelectItemInfo* info, void* devmode, void* printerData,
                               const CdmPaperUnit* unit) {
  DDMID trayWidth = 0, trayLength = 0;
  if (unit == nullptr || !ioBinLib_GetDimIdByConfigTray(info->id, &trayWidth, &trayLength)) return;
  for (LONG i = 0; i < info->count; ++i) {
    CdmSelectItemData& item = info->items[i];
    LONG width = 0, length = 0;
    if (static_cast<WORD>(item.value) != kTrayCustomPaper || item.name == nullptr ||
        !cdm_ReadNumber(trayWidth, devmode, printerData, &width) ||
        !cdm_ReadNumber(trayLength, devmode, printerData, &length)) {
      continue;
    }
    // The new text is built from the present name, so it has to exist before ReplaceName frees the
    // old one; evaluating the argument first ensures this.
    ReplaceName(&item, PaperChoiceName(resource, item.name, static_cast<WORD>(width), static_cast<WORD>(length), unit));
  }
}

// A text item of the settings that the device description does not list is typed in freely: it has
// no choices to look values up in.
bool TakeFreeTextInput(CdmSelectItemInfo* info) {
  const DdmItemInfo* item = ddm_FindItem(info->id);
  if (item == nullptr || item->type != DdmTypeWStr) return false;
  info->method = kSelectInput;
  info->valueType = DdmTypeWStr;
  // With no choices cdmInitSelectItemDataTbl succeeds without a table, items stays null and
  // lookups by index answer null.
  info->count = 0;
  return true;
}

}  // namespace

CdmSelectItemInfo* local_CreateSelectInfoExceptItemInfo(HINSTANCE, CdddHandle* handle, DDMID id,
                                                        const CdmEnumItemData* list) {
  if (handle == nullptr) return nullptr;
  auto* info = static_cast<CdmSelectItemInfo*>(GlobalAlloc(GPTR, sizeof(CdmSelectItemInfo)));
  if (info == nullptr) return nullptr;
  info->id = id;
  bool ok;
  // The handler comes first. If it fails, the item fails; the device description is not tried as a
  // second source.
  if (const CdmHandlerRecord* record = SelectHandler(id, kCdmOpSelectInfo)) {
    CdmSelectInfoParam param{};
    CdmOpRecord op{};
    op.selectInfo = &param;
    op.enumList = list;
    ok = record->callback(handle, kCdmOpSelectInfo, id, &op) == 1;
    info->method = param.method;
    info->count = param.count;
    if (ok && param.name[0] != u'\0') ok = (info->name = SelectItemInfoCopyText(param.name)) != nullptr;
  } else {
    WORD status = 0;
    ok = cdddGetSelectItemInfo(handle, id, &info->method, &info->count, &info->name, &status) == TRUE;
    // Only an item the device description does not know may become free text; other failures stay
    // failures.
    if (!ok && status == CdddNotFound) ok = TakeFreeTextInput(info);
  }
  if (!ok) {
    info->count = 0;
    cdmSelectInfoFree(info);
    return nullptr;
  }
  return info;
}

BOOL cdmInitSelectItemDataTbl(HINSTANCE resource, CdddHandle* handle, CdmSelectItemInfo* info,
                              const CdmEnumItemData* list) {
  if (handle == nullptr || info == nullptr || info->items != nullptr) return FALSE;
  if (info->count <= 0) return TRUE;
  // Zeroed entries let cdmSelectInfoFree walk a table whose filling stopped early: with 5 choices
  // and a failure at index 2, entries 3 and 4 hold only nulls and zeros.
  info->items = static_cast<CdmSelectItemData*>(GlobalAlloc(GPTR, info->count * sizeof(CdmSelectItemData)));
  if (info->items == nullptr) return FALSE;
  const CdmHandlerRecord* record = SelectHandler(info->id, kCdmOpSelectData);
  for (LONG i = 0; i < info->count; ++i) {
    const bool ok = record != nullptr ? ChoiceFromHandler(handle, record, info, i, list)
                                      : ChoiceFromDeviceDescription(resource, handle, info, i);
    if (!ok) return FALSE;
  }
  return TRUE;
}

CdmSelectItemInfo* cdmCreateSelectItemInfo(HINSTANCE resource, CdddHandle* handle, DDMID id, void* devmode,
                                           void* printerData, const CdmPaperUnit* unit, HANDLE printer) {
  if (handle == nullptr) return nullptr;
  CdmEnumItemData* list = nullptr;
  // Made ahead of both steps, so that the number of choices and the choices themselves come from
  // the same list.
  if (id == kSelectItemInfoStampNameList && !cdmCreateEnumItemData(resource, id, printer, handle, &list)) return nullptr;
  CdmSelectItemInfo* info = local_CreateSelectInfoExceptItemInfo(resource, handle, id, list);
  if (info != nullptr && !cdmInitSelectItemDataTbl(resource, handle, info, list)) {
    cdmSelectInfoFree(info);
    info = nullptr;
  }
  cdmDestroyEnumItemData(list);
  if (info != nullptr && IsPaperItem(id) && printerData != nullptr) {
    // User-defined papers go first, so the tray pass takes the name this one leaves as its base
    // text.
    cdmEditPaperSelectData(resource, info, devmode, printerData, unit);
    local_EditPaperSelectData(resource, info, devmode, printerData, unit);
  }
  return info;
}

void cdmSelectInfoFree(CdmSelectItemInfo* info) {
  if (info == nullptr) return;
  // Relies on count and valueType as they were when the table was filled: a smaller count would
  // leak entries, a larger one would read past the table, and a changed type could free numbers as
  // pointers.
  for (LONG i = 0; info->items != nullptr && i < info->count; ++i) {
    CdmSelectItemData& item = info->items[i];
    if (item.name != nullptr) GlobalFree(item.name);
    if (info->valueType == DdmTypeWStr && item.value != 0) GlobalFree(reinterpret_cast<void*>(item.value));
    if (item.icon != nullptr) DestroyIcon(item.icon);
    if (item.palette != nullptr) DeleteObject(item.palette);
  }
  if (info->items != nullptr) GlobalFree(info->items);
  if (info->name != nullptr) GlobalFree(info->name);
  GlobalFree(info);
}

const CdmSelectItemData* cdmGetSelectItem(const CdmSelectItemInfo* info) {
  return info != nullptr ? info->items : nullptr;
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
    // Matching by prefix lets a bare paper name find a choice whose name also carries a size. The
    // first match wins: "A4" finds "A4 Wide" if that is listed earlier, and an empty name finds
    // the first named choice. The length test keeps memcmp inside the choice's text.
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

// -1 tells a null info from an item with 0 choices.
LONG cdmGetSelectItemNum(const CdmSelectItemInfo* info) { return info != nullptr ? info->count : -1; }
