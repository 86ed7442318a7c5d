/*
 * Keeps the text of a multi-line edit within n lines of w bytes, and sets fonts and formatting
 * rectangles from numbers kept in string resources. uiEditLimitCheck first accepts the wrapping
 * the edit already shows and lays the text out itself only when that does not fit. When it answers
 * 1 the text is left as typed, and uiUndoCheck can then take the last change back. Byte counts are
 * those of the ANSI code page, while edit positions count UTF-16 characters.
 */
#include "fax/helpers/fax_edit_helpers.h"

#include "core/util/resource_service.h"
#include "fax/helpers/fax_text_fit.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/user_messages.h"
#include "platform/win/win32.h"

#include <cstring>
#include <string>

namespace {

constexpr UINT kFaceString = 5096;
constexpr UINT kEditLanguageString = 5146;
constexpr UINT kHeight96String = 4646;
constexpr UINT kHeightOtherString = 4647;
constexpr UINT kRectWidthString = 4648;
constexpr LONG kJapaneseLanguage = 1041;
constexpr int kScreenStandardPixelsPerInch = 96;

// A resource string read as a decimal number, -1 when it is missing or not a number.
LONG StringNumber(UINT id) {
  WCHAR text[8] = {};
  const int length = LoadStringW(resource_get_hInstance(), id, text, static_cast<int>(std::size(text)));
  // The buffer has room for seven characters, so a longer string arrives cut to seven and is
  // refused here instead of being read as a shorter number. Six digits give at most 999999, which
  // a LONG holds.
  if (length < 1 || length > 6) return -1;
  LONG value = 0;
  for (int i = 0; i < length; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return -1;
    value = value * 10 + (text[i] - u'0');
  }
  return value;
}

int ScreenPixelsPerInch() {
  HDC screen = GetDC(nullptr);
  // Without a screen DC the result is 0, which callers treat like any density other than 96.
  const int pixels = screen == nullptr ? 0 : GetDeviceCaps(screen, LOGPIXELSX);
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  return pixels;
}

std::u16string WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  // The length asked for beforehand may exceed what is copied, so the text is cut to the count
  // GetWindowTextW returns.
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

// At most n lines as the edit shows them, none longer than w bytes in the ANSI code page (a count
// of characters would let double-byte text run past the device's column).
bool ShownLinesFit(HWND edit, const std::u16string& text, int w, int n) {
  const auto lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
  if (lines > n) return false;
  for (int i = 0; i < lines; ++i) {
    const LRESULT start = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(i), 0);
    // substr throws when its start lies past the end, so a line index that does not match the text
    // read earlier ends the check here.
    if (start < 0 || static_cast<size_t>(start) > text.size()) return false;
    // EM_LINELENGTH takes the index of a character in the line, not the line's number.
    const auto length = static_cast<size_t>(SendMessageW(edit, EM_LINELENGTH, static_cast<WPARAM>(start), 0));
    const std::u16string line = text.substr(static_cast<size_t>(start), length);
    if (kvt::codepage::ToMultiByte(line).size() > static_cast<size_t>(w)) return false;
  }
  return true;
}

}  // namespace

int uiEditLimitCheck(HWND dialog, int controlId, int w, int n) {
  HWND edit = GetDlgItem(dialog, controlId);
  if (edit == nullptr) return 1;
  const std::u16string text = WindowText(edit);
  // Text that already fits is not written back, which leaves the caret and the undo buffer alone.
  if (ShownLinesFit(edit, text, w, n)) return 0;
  const std::string ansi = kvt::codepage::ToMultiByte(text);
  std::string laidOut;
  if (!uiEditLimitLayout(ansi, w, n, &laidOut)) return 1;
  if (laidOut != ansi) {
    DWORD start = 0, end = 0;
    // SetWindowTextW resets the selection, so it is read first. The two DWORDs receive full
    // positions; the message's return value has only 16 bits for each.
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::u16string shown = kvt::codepage::ToWide(laidOut);
    SetWindowTextW(edit, shown.c_str());
    SendMessageW(edit, EM_SETSEL, start, static_cast<LPARAM>(end));
  }
  return 0;
}

void uiUndoCheck(HWND dialog, int controlId, BOOL flag) {
  HWND edit = GetDlgItem(dialog, controlId);
  if (edit == nullptr) return;
  if (flag && SendMessageW(edit, EM_CANUNDO, 0, 0) != 0) SendMessageW(edit, EM_UNDO, 0, 0);
  // An edit can undo its own undo, so a buffer left filled would let a second undo bring the
  // refused text back.
  SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
}

int CALLBACK WordBreakProc(LPWSTR /*text*/, int position, int /*length*/, int code) {
  switch (code) {
    // WB_ISDELIMITER falls to the default, whose 0 means that the character is no delimiter.
    case WB_LEFT: return position;
    case WB_RIGHT: return position - 1;
    default: return 0;
  }
}

BOOL uiAdrListBoxSetFixedFont(HWND dialog, int controlId) {
  HWND control = GetDlgItem(dialog, controlId);
  if (control == nullptr) return FALSE;
  LOGFONTW font{};
  auto dialogFont = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
  // WM_GETFONT answers null when the dialog uses the system font; there is then no LOGFONTW to
  // start from and the control keeps its font.
  if (dialogFont == nullptr || GetObjectW(dialogFont, sizeof font, &font) != sizeof font) return FALSE;
  if (LoadStringW(resource_get_hInstance(), kFaceString, font.lfFaceName, LF_FACESIZE) <= 0) return FALSE;
  const LONG language = StringNumber(kEditLanguageString);
  if (language == kJapaneseLanguage) {
    // Rounds away from zero, so the size never shrinks: -13 becomes -14 and 13 becomes 14.
    if (font.lfHeight % 2 != 0) font.lfHeight += font.lfHeight < 0 ? -1 : 1;
  } else {
    const LONG height =
        StringNumber(ScreenPixelsPerInch() == kScreenStandardPixelsPerInch ? kHeight96String : kHeightOtherString);
    if (height <= 0) return FALSE;
    font.lfHeight = height;
  }
  // One font for the module's life, made again only when the wanted font changes.
  static LOGFONTW made{};
  static HFONT fixed = nullptr;
  // The whole structure is compared, so a change of face or height makes a new font. WM_SETFONT
  // does not pass ownership to the control: the handle must outlive the controls that use it, and
  // the earlier one is not deleted here.
  if (fixed == nullptr || std::memcmp(&made, &font, sizeof font) != 0) {
    HFONT created = CreateFontIndirectW(&font);
    if (created == nullptr) return FALSE;
    fixed = created;
    made = font;
  }
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fixed), TRUE);
  return TRUE;
}

void uiMultiEditSetRect(HWND dialog, int controlId) {
  HWND edit = GetDlgItem(dialog, controlId);
  if (edit == nullptr || ScreenPixelsPerInch() == kScreenStandardPixelsPerInch) return;
  const LONG width = StringNumber(kRectWidthString);
  RECT client{};
  if (width <= 0 || !GetClientRect(edit, &client)) return;
  // Only the width comes from the resource; the height is the edit's current client height, so a
  // later resize needs another call.
  RECT format{0, 0, width, client.bottom - client.top};
  SendMessageW(edit, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&format));
}
