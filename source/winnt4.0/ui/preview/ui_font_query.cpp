#include "ui_font_query.h"

#include "core/ddd/ddd_read.h"
#include "core/devmode/ddm_access.h"
#include "platform/res/resource.h"

#include <algorithm>

namespace kvt::preview {
namespace {

constexpr UINT kDefaultFaceId = 735;
constexpr UINT kDeviceFaceIds[2] = {731, 732};    // mapped to the faces of the two strings after them
constexpr std::size_t kFaceChars = LF_FACESIZE - 1;  // characters of a face name
// Metrics bytes of a device font: the character set and the pitch and family.
constexpr std::size_t kKfmCharSet = 25, kKfmPitchAndFamily = 30;
constexpr BYTE kKfmNoCharSet = 200;

std::u16string String(HMODULE module, UINT id) {
  WCHAR text[LF_FACESIZE] = {};
  const int length = LoadStringW(module, id, text, LF_FACESIZE);
  return std::u16string(text, static_cast<std::size_t>(std::max(length, 0)));
}

std::u16string Cut(std::u16string_view face) { return std::u16string(face.substr(0, kFaceChars)); }

// The device font record of that name: its TrueType face, character set and pitch; nothing when no
// record has the name; charSet stays -1 for a record without metrics.
struct DeviceFont {
  std::u16string trueType;
  int charSet = -1;
  BYTE pitchAndFamily = 0;
};
std::optional<DeviceFont> FindDeviceFont(HMODULE module, CdddHandle* ddd, std::u16string_view face) {
  if (ddd == nullptr) return std::nullopt;
  for (WORD index = 1;; ++index) {
    DddRecordHeader* record = nullptr;
    if (ddd_GetDataByIndexX(TRUE, ddd->main, ddd->linked, DDD_CAT_FONT, index, &record) != DDD_OK) return std::nullopt;
    const auto* font = reinterpret_cast<const DddFontData*>(record);
    std::optional<DeviceFont> found;
    if (font->name.text != nullptr && face == std::u16string_view(font->name.text)) {
      found = DeviceFont{};
      const char16_t* trueType = font->substitutes.count > 0 ? font->substitutes.items[0] : nullptr;
      found->trueType = local_DevFontToTTFontName(module, face, trueType);
      if (font->kfm.data != nullptr && font->kfm.size > kKfmPitchAndFamily) {
        const BYTE charSet = font->kfm.data[kKfmCharSet];
        const BYTE flags = font->kfm.data[kKfmPitchAndFamily];
        found->charSet = charSet == kKfmNoCharSet ? 0 : charSet;
        found->pitchAndFamily = static_cast<BYTE>((flags & 0xF0) | ((flags & 1) != 0 ? VARIABLE_PITCH : FIXED_PITCH));
      }
    }
    ddd_Free(&record);
    if (found) return found;
  }
}

// The font of the sheet's lookup list whose face name is the name, or null (the framework's
// uiGetLogFontList, over the same list, is not reachable from the preview library).
const LOGFONTW* ListedFont(const UiData* ui, std::u16string_view face) {
  if (ui == nullptr || ui->logFonts == nullptr) return nullptr;
  for (LONG i = 0; i < ui->logFontCount; ++i) {
    const LOGFONTW& font = ui->logFonts[i];
    const std::u16string_view name(font.lfFaceName, std::find(font.lfFaceName, font.lfFaceName + LF_FACESIZE, u'\0'));
    if (name == face) return &font;
  }
  return nullptr;
}

}  // namespace

bool ReadStringItem(void* devmode, void* printerData, DWORD id, std::u16string& out) {
  DWORD type = 0, size = 0;
  ULONG_PTR address = 0;
  if (ddm_GetValue(id, devmode, printerData, &type, &size, &address) != 0 || type != DdmTypeWStr || address == 0) {
    return false;
  }
  const auto* text = reinterpret_cast<const char16_t*>(address);
  const std::size_t room = size / sizeof(char16_t);
  std::size_t length = 0;
  while (length < room && text[length] != u'\0') ++length;
  out.assign(text, length);
  return true;
}

std::u16string local_DevFontToTTFontName(HMODULE module, std::u16string_view deviceFont, const char16_t* trueTypeName) {
  if (trueTypeName != nullptr) return Cut(trueTypeName);
  for (std::size_t i = 0; i < std::size(kDeviceFaceIds); ++i) {
    if (deviceFont == String(module, kDeviceFaceIds[i])) return String(module, kDeviceFaceIds[i] + 2);
  }
  return String(module, kDefaultFaceId);
}

std::optional<FoundLogFont> uiCom_GetLogFont(HMODULE module, const UiData* ui, void* devmode, void* printerData,
                                             DWORD faceItem) {
  if (module == nullptr || ui == nullptr) return std::nullopt;
  std::u16string face;
  if (!ReadStringItem(devmode, printerData, faceItem, face)) return std::nullopt;
  if (const LOGFONTW* listed = ListedFont(ui, face)) return FoundLogFont{*listed, 1};
  const std::optional<DeviceFont> device = FindDeviceFont(module, ui->ddd, face);
  if (device && device->charSet < 0) return std::nullopt;
  const std::u16string substitute = device ? device->trueType : Cut(String(module, kDefaultFaceId));
  FontFaceKind kind = device ? 3 : 2;
  const LOGFONTW* font = ListedFont(ui, substitute);
  if (font == nullptr) {
    font = ListedFont(ui, String(module, kDefaultFaceId));
    kind = 4;
  }
  if (font == nullptr) return std::nullopt;
  FoundLogFont found{*font, kind};
  if (device) {
    found.font.lfCharSet = static_cast<BYTE>(device->charSet);
    found.font.lfPitchAndFamily = device->pitchAndFamily;
  }
  return found;
}

}  // namespace kvt::preview
