/*
 * Measures a dialog text by drawing metrics from a screen device context at two resolutions,
 * converting each pixel width to dialog units and keeping the larger. Widths are cached by the
 * original text for the life of the process. Measuring changes the screen's resolution setting and
 * does not put it back.
 */
#include "text_measure.h"

#include "platform/gdi/gdi.h"
#include "platform/user/window.h"
#include "platform/win/path_map.h"

#include <algorithm>
#include <map>

namespace resgen {
namespace {

// The screen's pixels per inch and its dialog base width (pixels per 4 dialog units) there.
struct Resolution {
  int pixelsPerInch;
  int baseWidth;
};
constexpr Resolution kResolutions[] = {{96, 6}, {120, 8}};

// Without its access-key marks.
std::u16string Shown(const std::string& utf8) {
  const std::u16string text = kvt::win::FromUtf8(utf8);
  std::u16string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    // Skips the mark and copies what follows, so "&File" gives "File" and "&&" gives "&". A mark
    // at the very end is kept.
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    shown += text[i];
  }
  return shown;
}

int Measure(const std::u16string& text, const Resolution& at) {
  kvt::test::SetScreen(32, at.pixelsPerInch);
  HDC screen = GetDC(nullptr);
  // A negative height asks for character height rather than cell height: 8 points are 11 pixels at
  // 96 per inch and 13 at 120.
  HFONT font = CreateFontW(-MulDiv(8, at.pixelsPerInch, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Shell Dlg");
  HGDIOBJ old = SelectObject(screen, font);
  SIZE size{};
  GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
  // The font must be out of the device context before it is deleted.
  SelectObject(screen, old);
  DeleteObject(font);
  ReleaseDC(nullptr, screen);
  // Rounds up so that the text is not cut: 50 pixels at base width 6 give (200 + 5) / 6 = 34
  // units.
  return (size.cx * 4 + at.baseWidth - 1) / at.baseWidth;
}

}  // namespace

int TextUnits(const std::string& utf8) {
  static std::map<std::string, int> measured;
  if (const auto found = measured.find(utf8); found != measured.end()) return found->second;
  const std::u16string shown = Shown(utf8);
  int units = 0;
  for (const Resolution& at : kResolutions) units = std::max(units, Measure(shown, at));
  measured.emplace(utf8, units);
  return units;
}

}  // namespace resgen
