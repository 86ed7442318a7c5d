/*
 * Builds the list of names for a select item whose entries come from the printer's stored stamps.
 * The names arrive as one run of NUL-ended strings, which is split into start positions and then
 * copied string by string into separate allocations. The caller owns the result and must give it
 * to cdmDestroyEnumItemData, which also cleans up half-built lists here.
 */
#include "core/paper/enum_item_data.h"

#include "core/stamps/stamp_store.h"
#include "platform/win/win32.h"

#include <cstring>
#include <vector>

namespace {

constexpr DDMID kEnumItemDataStampNameList = 0x012A;

LPWSTR EnumItemDataCopyText(LPCWSTR text, size_t n) {
  auto* copy = static_cast<LPWSTR>(GlobalAlloc(GPTR, (n + 1) * sizeof(WCHAR)));
  if (copy != nullptr) std::memcpy(copy, text, n * sizeof(WCHAR));
  return copy;
}

// The stamp names as a list of NUL-ended names after each other.
bool StampNames(HANDLE printer, CdddHandle* handle, std::vector<WCHAR>* names) {
  DWORD count = 0, size = 0;
  // The first call, without a buffer, asks for the size; the second fills the buffer.
  if (qvStamp_GetStampList(printer, nullptr, &count, &size, handle) != kStampOk) return false;
  // One extra zero character keeps the last name ended.
  names->assign(size / sizeof(WCHAR) + 1, u'\0');
  size = static_cast<DWORD>(names->size() * sizeof(WCHAR));
  return qvStamp_GetStampList(printer, names->data(), &count, &size, handle) == kStampOk;
}

}  // namespace

BOOL cdmCreateEnumItemData(HINSTANCE, DDMID id, HANDLE printer, CdddHandle* handle, CdmEnumItemData** list) {
  if (list == nullptr) return FALSE;
  *list = static_cast<CdmEnumItemData*>(GlobalAlloc(GPTR, sizeof(CdmEnumItemData)));
  if (*list == nullptr) return FALSE;
  // Other items get an empty list, which is a success and must be freed too.
  if (id != kEnumItemDataStampNameList) return TRUE;
  std::vector<WCHAR> names;
  if (!StampNames(printer, handle, &names)) {
    cdmDestroyEnumItemData(*list);
    *list = nullptr;
    return FALSE;
  }
  std::vector<LPCWSTR> starts;
  // An empty name ends the list: "A", NUL, "BC", NUL, NUL gives starts 0 and 2. The starts point
  // into names, which must not be resized from here on.
  for (size_t at = 0; at < names.size() && names[at] != u'\0';) {
    starts.push_back(&names[at]);
    while (at < names.size() && names[at] != u'\0') ++at;
    ++at;
  }
  CdmEnumItemData* made = *list;
  if (!starts.empty()) {
    made->names = static_cast<LPWSTR*>(GlobalAlloc(GPTR, starts.size() * sizeof(LPWSTR)));
    if (made->names == nullptr) {
      cdmDestroyEnumItemData(made);
      *list = nullptr;
      return FALSE;
    }
  }
  for (LPCWSTR start : starts) {
    LPWSTR name = EnumItemDataCopyText(start, std::char_traits<char16_t>::length(start));
    if (name == nullptr) {
      cdmDestroyEnumItemData(made);
      *list = nullptr;
      return FALSE;
    }
    // count rises once the string is in place, so destroying after a failure frees exactly the
    // strings made.
    made->names[made->count++] = name;
  }
  return TRUE;
}

void cdmDestroyEnumItemData(CdmEnumItemData* list) {
  if (list == nullptr) return;
  for (LONG i = 0; i < list->count; ++i) GlobalFree(list->names[i]);
  if (list->names != nullptr) GlobalFree(list->names);
  GlobalFree(list);
}
