/*
 * Builds the list of fonts offered for stamps and finds an available font for a stored face name.
 * The list joins the TrueType families GDI enumerates with the names in the device description,
 * all in GlobalAlloc blocks that uiCom_FreeStampFontInfo releases together. The lookup tries the
 * stored face in the sheet's font list, then the device font's TrueType substitute, and last the
 * face named by string 735.
 */
#include "framework/ui_font_queries.h"

#include "core/ddd/ddd_access.h"
#include "core/devmode/ddm_access.h"
#include "core/util/resource_service.h"
#include "framework/ui_accessors.h"
#include "framework/ui_data_access.h"
#include "platform/gdi/font_enum.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/res/resource.h"
#include "platform/win/memory.h"
#include "platform/win/wstring.h"
#include "preview/ui_font_query.h"

#include <string_view>
#include <vector>

namespace {

constexpr UINT kDefaultTrueType = 735;
// Byte offsets into a font record's KFM data; the block must be longer than 30 bytes for both to
// be readable.
constexpr size_t kKfmCharSet = 25, kKfmPitchAndFamily = 30;
constexpr BYTE kCharSetNone = 200;
constexpr BYTE kVariablePitch = 2, kFixedPitch = 1;

// Copies at most UI_FACE_CHARS - 1 characters of face and the end, never splitting a surrogate pair.
void CopyFace(LPWSTR out, LPCWSTR face) {
  int n = 0;
  for (; face[n] != u'\0' && n < UI_FACE_CHARS - 1; ++n) out[n] = face[n];
  // A cut at 31 characters may end on a high surrogate whose partner was left behind; that half is
  // dropped, leaving 30.
  if (n == UI_FACE_CHARS - 1 && out[n - 1] >= 0xD800 && out[n - 1] <= 0xDBFF) --n;
  out[n] = u'\0';
}

// Passed through GDI's callback parameter. failed records a lack of memory separately, because the
// nodes gathered before it still have to be freed.
struct Enumeration {
  std::vector<UiStampTrueTypeFont*> fonts;
  bool failed = false;
};

int CALLBACK uiCom_EnumFontInfoProc(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM data) {
  auto* list = reinterpret_cast<Enumeration*>(data);
  // Returning 1 skips a family that isn't TrueType and goes on; 0 would stop the enumeration.
  if ((type & TRUETYPE_FONTTYPE) == 0) return 1;
  auto* node = static_cast<UiStampTrueTypeFont*>(GlobalAlloc(GPTR, sizeof(UiStampTrueTypeFont)));
  LPWSTR face = static_cast<LPWSTR>(GlobalAlloc(GPTR, UI_FACE_CHARS * sizeof(WCHAR)));
  // Either allocation may be the one that failed, so each is freed on its own. Nodes already in
  // the list stay there for the caller to free.
  if (node == nullptr || face == nullptr) {
    if (node != nullptr) GlobalFree(node);
    if (face != nullptr) GlobalFree(face);
    list->failed = true;
    return 0;
  }
  CopyFace(face, font->lfFaceName);
  node->face = face;
  node->font = *font;
  // Width 0 lets GDI pick the width that suits whatever height is set.
  node->font.lfWidth = 0;
  list->fonts.push_back(node);
  return 1;
}

// The names of the device description's font records, a repeat of the previous one skipped.
std::vector<std::u16string> DeviceFontNames(CdddHandle* ddd) {
  std::vector<std::u16string> names;
  std::u16string previous;
  // Record numbers start at 1, and the first one that can't be read ends the list.
  for (WORD n = 1;; ++n) {
    DddRecordHeader* record = nullptr;
    if (ddd_GetDataByIndexX(FALSE, ddd->main, ddd->linked, DDD_CAT_FONT, n, &record) != DDD_OK) break;
    LPCWSTR name = ddd_GetNameFromData(record);
    std::u16string current = name == nullptr ? std::u16string() : std::u16string(name);
    ddd_Free(&record);
    // Only neighbours are compared, so A, A, B, A gives A, B, A. The n > 1 test keeps an empty
    // first name, which would otherwise equal the still empty previous.
    if (n > 1 && current == previous) continue;
    previous = current;
    names.push_back(current);
  }
  return names;
}

}  // namespace

UiStampFontInfo* uiCom_GetStampFontInfo(CdddHandle* ddd) {
  if (ddd == nullptr) return nullptr;
  auto* info = static_cast<UiStampFontInfo*>(GlobalAlloc(GPTR, sizeof(UiStampFontInfo)));
  if (info == nullptr) return nullptr;
  Enumeration list;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesW(screen, nullptr, uiCom_EnumFontInfoProc, reinterpret_cast<LPARAM>(&list));
  ReleaseDC(nullptr, screen);
  // Walking backwards and pushing at the head leaves the chain in enumeration order. This must run
  // even after a failure, since the free function reaches the nodes only through the chain.
  for (size_t i = list.fonts.size(); i > 0; --i) {
    list.fonts[i - 1]->next = info->trueType;
    info->trueType = list.fonts[i - 1];
  }
  info->trueTypeCount = static_cast<WORD>(list.fonts.size());
  const std::vector<std::u16string> names = DeviceFontNames(ddd);
  if (!names.empty()) {
    // Each name takes a fixed slot of 32 two-byte characters, so three names need 3 x 32 x 2 = 192
    // bytes.
    info->deviceNames = static_cast<WCHAR(*)[UI_FACE_CHARS]>(GlobalAlloc(GPTR, names.size() * UI_FACE_CHARS * 2));
    list.failed = list.failed || info->deviceNames == nullptr;
    for (size_t i = 0; !list.failed && i < names.size(); ++i) CopyFace(info->deviceNames[i], names[i].c_str());
    info->deviceCount = static_cast<WORD>(names.size());
  }
  // Failures are held back until here so that one call frees nodes, names and record together.
  if (list.failed) {
    uiCom_FreeStampFontInfo(info);
    return nullptr;
  }
  return info;
}

void uiCom_FreeStampFontInfo(UiStampFontInfo* info) {
  if (info == nullptr) return;
  for (UiStampTrueTypeFont* node = info->trueType; node != nullptr;) {
    UiStampTrueTypeFont* next = node->next;
    GlobalFree(node->face);
    GlobalFree(node);
    node = next;
  }
  if (info->deviceNames != nullptr) GlobalFree(info->deviceNames);
  GlobalFree(info);
}

BOOL local_DevFontToTTFontName(HINSTANCE module, LPWSTR name, LPCWSTR deviceFont, LPCWSTR trueTypeName) {
  if (module == nullptr || name == nullptr || deviceFont == nullptr) return FALSE;
  // The preview's function of the same name chooses the face; this one copies it, cut to fit, and
  // reports an empty face as failure.
  const std::u16string face = kvt::preview::local_DevFontToTTFontName(module, deviceFont, trueTypeName);
  CopyFace(name, face.c_str());
  return face.empty() ? FALSE : TRUE;
}

LOGFONTW* uiCom_GetLogFont(HWND dialog, UiData* data, DDMID id, int* kind, BYTE* charSet, BYTE* pitchAndFamily) {
  const HINSTANCE module = resource_get_hInstance();
  KVTDEVMODE* devmode = nullptr;
  PrinterData* printerData = nullptr;
  if (kind == nullptr || charSet == nullptr || pitchAndFamily == nullptr || data == nullptr || data->ddd == nullptr ||
      module == nullptr || !uiGetDdmPrtDataByHDlg(dialog, &devmode, &printerData)) {
    return nullptr;
  }
  *kind = UI_LOGFONT_NONE;
  DWORD type = DdmTypeWStr, size = 0;
  ULONG_PTR stored = 0;
  // For a string item the value is a pointer, so 0 means there is no text to look up.
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &stored) != DdmOk || stored == 0) return nullptr;
  WCHAR face[UI_FACE_CHARS] = {};
  CopyFace(face, reinterpret_cast<LPCWSTR>(stored));

  int status = 0;
  if (LOGFONTW* font = uiGetLogFontList(data, face, &status)) {
    *kind = UI_LOGFONT_LISTED;
    return font;
  }
  // Only a name missing from a usable list is worth substituting; without a list the later lookups
  // would fail as well.
  if (status != UI_FONT_NOT_FOUND) return nullptr;

  WCHAR substitute[UI_FACE_CHARS] = {};
  int found = UI_LOGFONT_FALLBACK;
  for (WORD n = 1; found == UI_LOGFONT_FALLBACK; ++n) {
    DddRecordHeader* record = nullptr;
    if (ddd_GetDataByIndexX(TRUE, data->ddd->main, data->ddd->linked, DDD_CAT_FONT, n, &record) != DDD_OK) break;
    LPCWSTR name = ddd_GetNameFromData(record);
    if (name != nullptr && std::u16string_view(name) == face) {
      const DddBlock* kfm = ddd_GetKFMData(record);
      LPCWSTR trueType = nullptr;
      ddd_GetSubstFontName(record, 1, &trueType);
      // A device font that matches but lacks usable data ends the search with null; it doesn't
      // fall back to string 735.
      if (kfm == nullptr || kfm->size <= kKfmPitchAndFamily || !local_DevFontToTTFontName(module, substitute, face,
                                                                                          trueType)) {
        ddd_Free(&record);
        return nullptr;
      }
      const BYTE set = kfm->data[kKfmCharSet];
      // The family in the high four bits is kept, while bit 0, set for variable pitch, is turned
      // into the LOGFONT pitch values: 0x31 becomes 0x32 and 0x30 becomes 0x31.
      const BYTE flags = kfm->data[kKfmPitchAndFamily];
      *charSet = set == kCharSetNone ? 0 : set;
      *pitchAndFamily = static_cast<BYTE>((flags & 0xF0) | ((flags & 1) != 0 ? kVariablePitch : kFixedPitch));
      found = UI_LOGFONT_SUBSTITUTE;
    }
    ddd_Free(&record);
  }
  if (found == UI_LOGFONT_FALLBACK && LoadStringW(module, kDefaultTrueType, substitute, UI_FACE_CHARS) <= 0) {
    return nullptr;
  }
  // *kind is set only once the face proves to be in the list; until then it stays UI_LOGFONT_NONE.
  if (LOGFONTW* font = uiGetLogFontList(data, substitute, &status)) {
    *kind = found;
    return font;
  }
  WCHAR fallback[UI_FACE_CHARS] = {};
  if (LoadStringW(module, kDefaultTrueType, fallback, UI_FACE_CHARS) > 0) {
    if (LOGFONTW* font = uiGetLogFontList(data, fallback, &status)) {
      *kind = UI_LOGFONT_DEFAULT;
      return font;
    }
  }
  return nullptr;
}
