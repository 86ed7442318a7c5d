/*
 * Builds control captions out of a name, an access key, an optional extra text and a suffix. The
 * entry points differ in where the name comes from: the caller, a string resource or the device
 * description. They meet in uiDspCom_MakeTitle, which loads the remaining strings, lets
 * local_InsertShortCutKey try to mark a letter inside the name, joins the pieces and cuts the
 * result to the caller's buffer.
 */
#include "caption.h"

#include "core/handle/cddd_handle.h"
#include "core/ui_services/ui_data.h"
#include "core/util/resource_service.h"
#include "platform/res/resource.h"
#include "platform/win/memory.h"

#include <algorithm>
#include <cwctype>

namespace kvt::preview {
namespace {

constexpr int kKeyTextLength = 16;
constexpr int kNameLength = 128;

std::u16string LoadText(HMODULE module, int id, int length) {
  // kNoString and a failed load both give an empty text, so that piece simply drops out of the
  // caption.
  if (id == kNoString) return {};
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const int loaded = LoadStringW(module, static_cast<UINT>(id), text.data(), length + 1);
  text.resize(static_cast<std::size_t>(std::max(loaded, 0)));
  return text;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Cuts at a character: a surrogate pair is kept whole or left out.
void CopyCut(std::u16string_view text, LPWSTR out, std::size_t capacity) {
  if (capacity == 0) return;
  std::size_t count = std::min(text.size(), capacity - 1);
  // With capacity 4 and a text of two letters and a surrogate pair, count starts at 3 and would
  // end on the high half; it drops to 2.
  if (count < text.size() && count > 0 && IsHighSurrogate(text[count - 1])) --count;
  std::copy_n(text.data(), count, out);
  out[count] = u'\0';
}

}  // namespace

// With marker "&" and key text "(&P)" the letter is P: "Paper" becomes "&Paper", while "Tray" has
// no match and comes back unchanged with inserted false.
ShortCutResult local_InsertShortCutKey(std::u16string_view name, std::u16string_view keyText,
                                       std::u16string_view marker) {
  if (marker.empty()) return {std::u16string(name), false};
  const std::size_t at = keyText.find(marker.front());
  // A marker at the very end of the key text has no letter after it.
  if (at == std::u16string_view::npos || at + 1 >= keyText.size()) return {std::u16string(name), false};
  const wint_t letter = keyText[at + 1];
  const auto upper = static_cast<char16_t>(std::towupper(letter));
  const auto lower = static_cast<char16_t>(std::towlower(letter));
  const std::size_t found = name.find_first_of(std::u16string{upper, lower});
  if (found == std::u16string_view::npos) return {std::u16string(name), false};
  std::u16string text(name);
  text.insert(found, 1, u'&');
  return {std::move(text), true};
}

BOOL uiDspCom_MakeTitle(HMODULE module, LPWSTR out, std::size_t capacity, LPCWSTR name, int keyId, int suffixId,
                        LPCWSTR extra) {
  if (module == nullptr || out == nullptr || capacity == 0) return FALSE;
  const std::u16string keyText = LoadText(module, keyId, kKeyTextLength);
  const std::u16string suffix = LoadText(module, suffixId, kKeyTextLength);
  const std::u16string marker = LoadText(module, static_cast<int>(kAccessMarkerId), kKeyTextLength);
  ShortCutResult caption = local_InsertShortCutKey(name != nullptr ? name : u"", keyText, marker);
  if (extra != nullptr) caption.text += extra;
  // The key text carries the access letter when the name could not. With extra " 1" and suffix
  // ":", the names above give "&Paper 1:" and "Tray 1(&P):".
  if (!caption.inserted) caption.text += keyText;
  caption.text += suffix;
  CopyCut(caption.text, out, capacity);
  return TRUE;
}

BOOL uiDspCom_MakeResTitle(HMODULE module, LPWSTR out, std::size_t capacity, int nameId, int keyId,
                           int suffixId, LPCWSTR extra) {
  // The module is tested before LoadText uses it; uiDspCom_MakeTitle would test it too late.
  if (nameId == kNoString || module == nullptr) return FALSE;
  const std::u16string name = LoadText(module, nameId, kNameLength);
  return uiDspCom_MakeTitle(module, out, capacity, name.c_str(), keyId, suffixId, extra);
}

BOOL uiDspCom_MakeDDDTitle(HWND dialog, LPWSTR out, std::size_t capacity, DDMID id, int keyId, int suffixId,
                           LPCWSTR extra) {
  const UiData* data = uiGetUiData(dialog);
  if (data == nullptr || data->ddd == nullptr || out == nullptr) return FALSE;
  WORD method = 0, status = 0;
  LONG count = 0;
  LPWSTR name = nullptr;
  if (!cdddGetSelectItemInfo(data->ddd, id, &method, &count, &name, &status) || name == nullptr) return FALSE;
  // The result is held until the name is freed, so the name is released on failure too, for
  // example with capacity 0.
  const BOOL made = uiDspCom_MakeTitle(resource_get_hInstance(), out, capacity, name, keyId, suffixId, extra);
  GlobalFree(name);
  return made;
}

}  // namespace kvt::preview
