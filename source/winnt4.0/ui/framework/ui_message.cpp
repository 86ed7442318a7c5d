/*
 * Turns string resources into finished texts, either in memory handed to the caller or in a
 * message box on screen. uiMakeMsgV gives back a GlobalAlloc buffer that the caller releases with
 * GlobalFree, while the box and range functions keep their strings on the stack or free them
 * before returning. Loaded strings pass through fixed-size buffers, so the size constants limit
 * how long a resource may be. No state is kept between calls.
 */
#include "framework/ui_message.h"

#include "core/devmode/ddm_items.h"
#include "core/ui_services/ui_number_text.h"
#include "core/util/codepage_util.h"
#include "core/util/resource_service.h"
#include "platform/res/resource.h"
#include "platform/user/msgbox.h"
#include "platform/win/codepage.h"
#include "platform/win/memory.h"

#include <string>

namespace {

constexpr int kCaptionChars = 128;
constexpr int kFormatChars = 1024;
constexpr int kTextChars = 256;
constexpr UINT kRangeFormat = 730;
constexpr int kRangeFormatChars = 32;
constexpr UINT kUnitMillimetre = 460, kUnitInch = 461;
constexpr int kUnitChars = 16;
constexpr WORD kFixedPointType = 65;  // a value shown with decimals

}  // namespace

BOOL uiMakeMsgV(const void*, LPWSTR* out, int bufferChars, UINT stringId, std::span<const OrderedArg> inserts) {
  if (out == nullptr) return FALSE;
  *out = nullptr;
  const int size = bufferChars <= 0 ? UI_MSG_DEFAULT_CHARS : bufferChars;
  auto* format = static_cast<LPWSTR>(GlobalAlloc(GPTR, kFormatChars * sizeof(WCHAR)));
  if (format == nullptr) return FALSE;
  // The whole text is measured first: a bounded formatting would leave out what does not fit. A
  // format that fills its buffer may have been cut and makes no message.
  std::u16string whole;
  const int loaded = LoadStringW(resource_get_hInstance(), stringId, format, kFormatChars);
  // LoadStringW returns at most 1023 characters here, so a count of exactly 1023 is taken as
  // possibly cut. On refusal whole stays empty and the check after GlobalFree reports the failure,
  // which keeps the release of format in one place.
  if (loaded > 0 && loaded < kFormatChars - 1) whole = OrderedFormat(format, inserts);
  GlobalFree(format);
  // With the default size of 256 the longest accepted text has 254 characters. An empty text is
  // refused too, which also covers a string that did not load.
  if (whole.empty() || whole.size() >= static_cast<size_t>(size - 1)) return FALSE;
  auto* text = static_cast<LPWSTR>(GlobalAlloc(GPTR, static_cast<size_t>(size) * sizeof(WCHAR)));
  if (text == nullptr) return FALSE;
  // The copy writes no terminator; the zero fill of GPTR supplies it, because the text is always
  // shorter than the buffer.
  whole.copy(text, whole.size());
  *out = text;
  return TRUE;
}

int uiMsgWindow(HWND owner, LONG captionId, LPCWSTR captionText, UINT style, LONG textId, LPCWSTR text) {
  const HINSTANCE module = resource_get_hInstance();
  WCHAR caption[kCaptionChars] = {};
  if (captionId != UI_MSG_NO_STRING) {
    // A caption that fails to load ends the call before any box appears, whereas a null
    // captionText is passed on and MessageBoxW then uses its own default title.
    if (LoadStringW(module, static_cast<UINT>(captionId), caption, kCaptionChars) <= 0) return -1;
    captionText = caption;
  }
  WCHAR loaded[kTextChars] = {};
  if (textId != UI_MSG_NO_STRING) {
    // A failed load becomes null, so loaded and given texts share the single check below.
    text = LoadStringW(module, static_cast<UINT>(textId), loaded, kTextChars) > 0 ? loaded : nullptr;
  }
  if (text == nullptr) return -1;
  return MessageBoxW(owner, text, captionText, style);
}

BOOL uiCom_MakeMmInchRangeString(HINSTANCE module, LONG minimum, LONG maximum, LONG decimals, SHORT unit, LPWSTR out,
                                 int outChars) {
  if (out == nullptr || outChars < 1) return FALSE;
  out[0] = u'\0';
  // Zero decimals select the plain 32-bit integer type; any other count selects the type that
  // uiNumtoStr shows with decimals.
  const WORD type = decimals != 0 ? kFixedPointType : static_cast<WORD>(DdmTypeI32);
  // Both start as null because the second conversion is skipped when the first fails, and the
  // releases at the end test each pointer.
  LPWSTR low = nullptr, high = nullptr;
  const bool numbers = uiNumtoStr(&low, decimals, TRUE, type, static_cast<DWORD>(minimum)) &&
                       uiNumtoStr(&high, decimals, TRUE, type, static_cast<DWORD>(maximum));
  if (numbers) {
    WCHAR format[kRangeFormatChars] = {};
    WCHAR unitText[kUnitChars] = {};
    LoadStringW(module, unit == 1 ? kUnitInch : kUnitMillimetre, unitText, kUnitChars);
    // The format's inserts are the three texts; the output never runs past out.
    if (LoadStringW(module, kRangeFormat, format, kRangeFormatChars) > 0) {
      OrderedSprintf(out, static_cast<DWORD>(outChars), format, low, high, static_cast<LPCWSTR>(unitText));
    }
  }
  if (low != nullptr) GlobalFree(low);
  if (high != nullptr) GlobalFree(high);
  // The result reports the number conversions only: when the format string does not load, out
  // stays empty and the answer is still 1.
  return numbers ? TRUE : FALSE;
}

BOOL uiComWideCharToMultiByte(LPCWSTR text, LPSTR* converted, DWORD* length) {
  return qvlib_WideCharToMultiByte(text, converted, length, CP_ACP);
}

BOOL uiComMultiByteToWideChar(LPCSTR text, LPWSTR* converted, DWORD* length) {
  return qvlib_MultiByteToWideChar(text, converted, length, CP_ACP);
}
