// Messages of the pages: texts built from string resources with positional inserts, message boxes
// with a loaded or given caption and text, the "minimum - maximum unit" text of a length range, and
// the ANSI code-page conversions of the pages.
#pragma once

#include "core/util/ordered_sprintf.h"
#include "platform/win/types.h"

#include <span>

// Buffer size uiMakeMsg takes for a size of 0 or below.
inline constexpr int UI_MSG_DEFAULT_CHARS = 256;
// No string: uiMsgWindow takes the given text instead.
inline constexpr LONG UI_MSG_NO_STRING = -3;

// String stringId of the resource module formatted with the inserts into a new GlobalAlloc buffer of
// bufferChars characters (UI_MSG_DEFAULT_CHARS for 0 or below). 1 only when the text is shorter than
// bufferChars - 1 characters: a text that may have been cut is refused and freed (*out null).
BOOL uiMakeMsgV(const void* ignored, LPWSTR* out, int bufferChars, UINT stringId, std::span<const OrderedArg> inserts);
template <typename... Args>
BOOL uiMakeMsg(const void* ignored, LPWSTR* out, int bufferChars, UINT stringId, Args... inserts) {
  const OrderedArg list[] = {OrderedArg(inserts)..., OrderedArg(0)};
  return uiMakeMsgV(ignored, out, bufferChars, stringId, std::span<const OrderedArg>(list, sizeof...(Args)));
}

// A message box owned by owner: the caption is string captionId (at most 128 characters; a missing
// one gives -1) or, for UI_MSG_NO_STRING, captionText; the text is string textId (at most 256
// characters) or, for UI_MSG_NO_STRING, text. The box's answer, or -1 without a text.
int uiMsgWindow(HWND owner, LONG captionId, LPCWSTR captionText, UINT style, LONG textId, LPCWSTR text);

// "minimum - maximum unit" (string 730) into out (outChars characters with the end): the limits
// signed with `decimals` places, the unit string 461 (inches, unit 1) or 460. 1 when both numbers
// were formatted; out never runs past outChars (a piece that does not fit is left out).
BOOL uiCom_MakeMmInchRangeString(HINSTANCE module, LONG minimum, LONG maximum, LONG decimals, SHORT unit, LPWSTR out,
                                 int outChars);

// The ANSI code-page form of text in a new GlobalAlloc buffer and its byte length without the end.
BOOL uiComWideCharToMultiByte(LPCWSTR text, LPSTR* converted, DWORD* length);
// The UTF-16 form of ANSI text in a new GlobalAlloc buffer and its character count with the end.
BOOL uiComMultiByteToWideChar(LPCSTR text, LPWSTR* converted, DWORD* length);
