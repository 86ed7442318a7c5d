// Control captions built from an item name or a string resource with the keyboard access key. Every
// helper writes at most `capacity` characters into the caller's buffer, the NUL included, and cuts
// a longer caption: names come from the device-description data and may be of any length.
#pragma once

#include "core/devmode/ddm_items.h"
#include "platform/win/types.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kvt::preview {

// String ID for "no string".
inline constexpr int kNoString = -3;
// The string holding the marker character that introduces the access letter in a key text.
inline constexpr UINT kAccessMarkerId = 5188;

struct ShortCutResult {
  std::u16string text;
  bool inserted;
};

// The name with "&" before the first character that matches the access letter (either case); the
// letter is the character after the marker's first character in the key text.
ShortCutResult local_InsertShortCutKey(std::u16string_view name, std::u16string_view keyText,
                                       std::u16string_view marker);

// The caption: name with its access mark, the extra text, the key text when no mark went into the
// name, then the suffix. FALSE without module or buffer.
BOOL uiDspCom_MakeTitle(HMODULE module, LPWSTR out, std::size_t capacity, LPCWSTR name, int keyId, int suffixId,
                        LPCWSTR extra);

// The same with the name loaded from a string resource (at most 128 characters); FALSE for kNoString.
BOOL uiDspCom_MakeResTitle(HMODULE module, LPWSTR out, std::size_t capacity, int nameId, int keyId,
                           int suffixId, LPCWSTR extra);

// The same with the name of an item in the device description of the window's sheet; FALSE when
// the window has no sheet or the item no name.
BOOL uiDspCom_MakeDDDTitle(HWND dialog, LPWSTR out, std::size_t capacity, DDMID id, int keyId, int suffixId,
                           LPCWSTR extra);

}  // namespace kvt::preview
