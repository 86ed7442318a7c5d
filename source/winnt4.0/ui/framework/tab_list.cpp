/*
 * Works out which windows a property sheet shows and turns them into PROPSHEETPAGEW records. A
 * default list chosen by sheet kind goes through the device swaps, gains the extra page where it
 * applies, and is flattened so that children follow their parent. uiTabDef_AllocWndInfoTbl sizes
 * that list and uiTabDef_MakeWndInfoTbl then fills it, so both need the same arguments and an
 * unchanged device state. ui_PropSheetInit builds the page records from a finished list, and
 * titles read from the device description stay in UiData because the records point at them.
 */
#include "framework/tab_list.h"

#include "framework/ui_queries.h"
#include "framework/window_records.h"
#include "platform/spool/spooler.h"
#include "platform/win/memory.h"

#include <cstring>
#include <span>
#include <vector>

namespace {

// The capability of the accounting device settings page.
constexpr DWORD kCapAccounting = 0x2000000;
constexpr LONG kGraphicsDialog = 3;
constexpr LONG kDeviceSettingsDialog = 5;

#if KVT_FAX_UI
const UiWndInfo* const kDeviceList[] = {&uiWndInfoInit, &uiWndInfoOptionFax};
const UiWndInfo* const kDocumentList[] = {&uiWndInfoPaper, &uiWndInfoGraphicsColor, &uiWndInfoStamp, &uiWndInfoDetail};
const UiWndInfo* const kFaxList[] = {&uiWndInfoBase};
// The fax send page goes in front of Paper.
constexpr LONG kAddBefore = 1;
const UiWndInfo* const kAddWindow = &uiWndInfoBase;
#else
const UiWndInfo* const kDeviceList[] = {&uiWndInfoInit, &uiWndInfoOptionPrt};
const UiWndInfo* const kDocumentList[] = {&uiWndInfoPaper, &uiWndInfoOutput, &uiWndInfoGraphicsColor,
                                          &uiWndInfoStamp, &uiWndInfoDetail};
// Has no effect while kAddWindow is null, since local_IsAdditionalWindow then answers FALSE.
constexpr LONG kAddBefore = UI_ADDTAB_AT_END;
const UiWndInfo* const kAddWindow = nullptr;  // the printer variant adds no page
#endif

std::span<const UiWndInfo* const> DefaultList(int kind) {
  switch (kind) {
    case UI_SHEET_DEVICE: return kDeviceList;
    case UI_SHEET_DOCUMENT: return kDocumentList;
#if KVT_FAX_UI
    case UI_SHEET_FAXSEND: return kFaxList;
#endif
    default: return {};
  }
}

// Goes one level deep: a child's own children are not visited. The window must not be null, but
// one without a tab sheet simply has no children.
template <typename Visit>
void VisitWithChildren(const UiWndInfo* window, Visit&& visit) {
  visit(window);
  const UiTabSheet* sheet = window->tabSheet;
  for (DWORD i = 0; sheet != nullptr && i < sheet->childCount; ++i) visit(sheet->children[i]);
}

// The one walk over a sheet's windows that both counting and filling use.
template <typename Visit>
void WalkSheet(int kind, const UiData* data, BOOL extraPage, Visit&& visit) {
  // Decided once for the whole walk. The swap runs before the visit, so the children visited are
  // those of the replacement window, not of the default one.
  const bool additional = local_IsAdditionalWindow(kind, data, kAddWindow, extraPage);
  for (const UiWndInfo* window : DefaultList(kind)) {
    if (additional && window->dialogNo == kAddBefore) VisitWithChildren(local_uiSwapTab(kAddWindow, data), visit);
    VisitWithChildren(local_uiSwapTab(window, data), visit);
  }
  if (additional && kAddBefore == UI_ADDTAB_AT_END) VisitWithChildren(local_uiSwapTab(kAddWindow, data), visit);
}

template <typename T>
T* NewArray(size_t count) {
  // An empty list still gets one element, so a null result means only that memory ran out. GPTR
  // zeroes the block, which ui_PropSheetInit relies on for the fields it does not set.
  return static_cast<T*>(GlobalAlloc(GPTR, (count == 0 ? 1 : count) * sizeof(T)));
}

// The item's name in the device description, a new GlobalAlloc string, or null.
LPWSTR DddTitle(const UiData* data, DDMID id) {
  WORD method = 0, status = 0;
  LONG count = 0;
  LPWSTR name = nullptr;
  if (data->ddd == nullptr || !cdddGetSelectItemInfo(data->ddd, id, &method, &count, &name, &status)) return nullptr;
  return name;
}

}  // namespace

const UiWndInfo* local_uiSwapTab(const UiWndInfo* window, const UiData* data) {
  if (window == nullptr || window->tabSheet == nullptr || data == nullptr) return window;
  // The choice goes by the tab sheet's dialog number, not the window's own, and a window that
  // matches no case comes back unchanged.
  switch (window->tabSheet->dialogNo) {
    case kGraphicsDialog:
      return uiCom_CheckPrinterSupportColor(data->ddd) == 2 ? &uiWndInfoGrpMono : window;
    case kDeviceSettingsDialog:
      return uiCom_CheckCapability(data, kCapAccounting) ? &uiWndInfoInitQMR : window;
    default:
      return window;
  }
}

BOOL local_IsAdditionalWindow(int kind, const UiData*, const UiWndInfo* additional, BOOL extraPage) {
  // The fax send sheet already has uiWndInfoBase in its default list, so only the document sheet
  // can gain it as an extra page.
  if (additional == nullptr || additional->dialogNo != 0 || kind != UI_SHEET_DOCUMENT) return FALSE;
  return extraPage;
}

const UiWndInfo** local_GetAddTabInfo(LONG dialogNo, const UiData* data, int* count, int kind, BOOL extraPage) {
  // On this path *count is left untouched, so the caller has to test the returned pointer before
  // reading it.
  if (count == nullptr || dialogNo != kAddBefore ||
      !local_IsAdditionalWindow(kind, data, kAddWindow, extraPage)) {
    return nullptr;
  }
  const UiWndInfo* swapped = local_uiSwapTab(kAddWindow, data);
  return uiSetWndInfoTbl(&swapped, 1, count);
}

// The roots are taken as they are, without a device swap, and none may be null. Two roots of which
// the second has two children give four entries: root, root, child, child.
const UiWndInfo** uiSetWndInfoTbl(const UiWndInfo* const* roots, int number, int* count) {
  if (roots == nullptr || count == nullptr || number < 0) return nullptr;
  std::vector<const UiWndInfo*> flat;
  for (int i = 0; i < number; ++i) VisitWithChildren(roots[i], [&flat](const UiWndInfo* w) { flat.push_back(w); });
  auto** list = NewArray<const UiWndInfo*>(flat.size());
  if (list == nullptr) return nullptr;
  std::copy(flat.begin(), flat.end(), list);
  *count = static_cast<int>(flat.size());
  return list;
}

const UiWndInfo** uiTabDef_AllocWndInfoTbl(int kind, const UiData* data, int* count, BOOL extraPage) {
  if (count == nullptr) return nullptr;
  int windows = 0;
  // A dry run of the walk that uiTabDef_MakeWndInfoTbl repeats; only the number of visits matters
  // here.
  WalkSheet(kind, data, extraPage, [&windows](const UiWndInfo*) { ++windows; });
  auto** list = NewArray<const UiWndInfo*>(static_cast<size_t>(windows));
  if (list != nullptr) *count = windows;
  return list;
}

BOOL uiTabDef_MakeWndInfoTbl(int kind, const UiData* data, const UiWndInfo** list, BOOL extraPage) {
  if (list == nullptr) return FALSE;
  // The list's length is not passed in, so nothing stops a write past its end if the walk yields
  // more windows than were counted.
  int next = 0;
  WalkSheet(kind, data, extraPage, [&](const UiWndInfo* window) { list[next++] = window; });
  return TRUE;
}

const UiTabSheet** uiMakeTabSheetInfo(const UiWndInfo* const* list, int count, int* number) {
  if (list == nullptr || number == nullptr || count < 0) return nullptr;
  std::vector<const UiTabSheet*> sheets;
  for (int i = 0; i < count; ++i) {
    // Windows without a tab sheet are dropped, so *number can be smaller than count and positions
    // in the two lists need not match.
    if (list[i] != nullptr && list[i]->tabSheet != nullptr) sheets.push_back(list[i]->tabSheet);
  }
  auto** out = NewArray<const UiTabSheet*>(sheets.size());
  if (out == nullptr) return nullptr;
  std::copy(sheets.begin(), sheets.end(), out);
  *number = static_cast<int>(sheets.size());
  return out;
}

LPWSTR* uiData_InitRootTabTitle(UiData* data, size_t bytes) {
  if (data == nullptr) return nullptr;
  // The old titles go first, because overwriting the pointer would lose them. Page records from an
  // earlier ui_PropSheetInit on this UiData that use such titles are no longer valid after this.
  uiData_FreeRootTabTitle(data);
  data->rootTabTitles = static_cast<LPWSTR*>(GlobalAlloc(GPTR, bytes));
  return data->rootTabTitles;
}

void uiData_FreeRootTabTitle(UiData* data) {
  if (data == nullptr || data->rootTabTitles == nullptr) return;
  // Stops at the first null, so the titles must be packed from position 0 with a null after the
  // last one.
  for (LPWSTR* title = data->rootTabTitles; *title != nullptr; ++title) GlobalFree(*title);
  GlobalFree(data->rootTabTitles);
  data->rootTabTitles = nullptr;
}

PROPSHEETPAGEW* ui_PropSheetInit(const UiWndInfo* const* list, UiData* data, int count, int* pages) {
  if (data == nullptr || pages == nullptr) return nullptr;
  int number = 0;
  const UiTabSheet** sheets = uiMakeTabSheetInfo(list, count, &number);
  if (sheets == nullptr) return nullptr;
  auto* descriptions = NewArray<PROPSHEETPAGEW>(static_cast<size_t>(number));
  // One slot more than there are sheets: with 5 sheets at most 5 titles are stored, and the zeroed
  // sixth ends the array.
  LPWSTR* titles = uiData_InitRootTabTitle(data, (static_cast<size_t>(number) + 1) * sizeof(LPWSTR));
  if (descriptions == nullptr || titles == nullptr) {
    if (descriptions != nullptr) GlobalFree(descriptions);
    // The title array needs no release here; it belongs to UiData and is empty, so
    // uiData_FreeRootTabTitle handles it later.
    GlobalFree(sheets);
    return nullptr;
  }
  int kept = 0;
  for (int i = 0; i < number; ++i) {
    const UiTabSheet* sheet = sheets[i];
    PROPSHEETPAGEW& page = descriptions[i];
    page.dwSize = PROPSHEETPAGEW_V1_SIZE;
    page.dwFlags = PSP_HASHELP;
    page.pszTemplate = MAKEINTRESOURCEW(sheet->templateId);
    page.pfnDlgProc = sheet->procedure;
    if (sheet->titleStringId != UI_ID_NONE) {
      page.dwFlags |= PSP_USETITLE;
      page.pszTitle = MAKEINTRESOURCEW(sheet->titleStringId);
    } else if (sheet->titleItem != 0) {
      // A title that cannot be read leaves the template's caption.
      if (LPWSTR title = DddTitle(data, sheet->titleItem); title != nullptr) {
        // Uses kept, not i, to leave no gaps. If only the second of three sheets has such a title
        // it goes to position 0; at position 1 the freeing loop would stop at once and leak it.
        titles[kept++] = title;
        page.dwFlags |= PSP_USETITLE;
        page.pszTitle = title;
      }
    }
  }
  // Frees only the array of pointers; the tab sheets it pointed to are not touched.
  GlobalFree(sheets);
  *pages = number;
  return descriptions;
}

BOOL uiData_SetHelpFileName(const void*, UiData* data) {
  if (data == nullptr) return FALSE;
  // Cleared first, so every later failure leaves an empty path.
  data->helpFile[0] = u'\0';
  DWORD needed = 0;
  // This call is expected to fail; it is made only to learn the buffer size in bytes.
  GetPrinterDriverW(data->printer, nullptr, 3, nullptr, 0, &needed);
  if (needed == 0) return FALSE;
  std::vector<BYTE> buffer(needed);
  if (!GetPrinterDriverW(data->printer, nullptr, 3, buffer.data(), needed, &needed)) return FALSE;
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  if (info->pHelpFile == nullptr) return FALSE;
  const size_t length = std::char_traits<WCHAR>::length(info->pHelpFile);
  // A path that does not fit gives no help rather than a cut path.
  if (length >= std::size(data->helpFile)) return FALSE;
  // pHelpFile points into the local buffer, so the text is copied out before that goes away. The
  // added 1 takes the ending null, for which the length test above kept room.
  std::memcpy(data->helpFile, info->pHelpFile, (length + 1) * sizeof(WCHAR));
  return TRUE;
}
