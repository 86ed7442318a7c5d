#include "layout_check.h"

#include "platform/gdi/draw_record.h"
#include "platform/gdi/gdi.h"
#include "platform/user/control_look.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/test_driver.h"
#include "platform/win/path_map.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <tuple>

namespace kvt::ui {
namespace {

// The ink labels are drawn in while probed: pure red, which no standard look uses.
constexpr COLORREF kProbeInk = 0x000000FF;
// What a probe surface holds before the control draws: a colour no look or picture uses, so that any
// other pixel is something the control drew.
constexpr COLORREF kUntouched = 0x00123456;

// A probe: one control drawn alone and unclipped at (kProbeMargin, kProbeMargin) of a surface that
// reaches that far around it.
constexpr LONG kProbeMargin = 64;
struct Probe {
  HWND control = nullptr;
  HBITMAP surface = nullptr;
  LONG width = 0;
  LONG height = 0;
};
Probe g_probe;

bool ProbeSurface(HWND window, bool, kvt::gdi::WindowSurface* out) {
  if (window != g_probe.control) return false;
  *out = {g_probe.surface, {kProbeMargin, kProbeMargin}, {0, 0, g_probe.width, g_probe.height}};
  return true;
}

std::string WindowClass(HWND window) {
  WCHAR name[64] = {};
  GetClassNameW(window, name, 64);
  return kvt::win::ToUtf8(name);
}

std::string TextOf(HWND window) {
  std::string text = kvt::win::ToUtf8(kvt::test::ShownText(window));
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// The visible windows of the tree, parents before children.
void Collect(HWND window, std::vector<HWND>& out) {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    out.push_back(child);
    Collect(child, out);
  }
}

// The part of the probe the control's drawing must stay in: its client area; for a combo box
// everything left of its arrow (a line's icon may stand a pixel over the line, as on Windows, where the
// field cuts it).
RECT AllowedArea(HWND control) {
  RECT area{};
  GetClientRect(control, &area);
  OffsetRect(&area, kProbeMargin, kProbeMargin);
  COMBOBOXINFO combo{};
  combo.cbSize = sizeof combo;
  if (WindowClass(control) == "ComboBox" && GetComboBoxInfo(control, &combo)) area = {0, 0, kProbeMargin + combo.rcItem.right, g_probe.height};
  return area;
}

// A surface of the screen's kind, of the given size, filled with the untouched colour.
HBITMAP UntouchedSurface(HDC screen, LONG width, LONG height) {
  HBITMAP surface = CreateCompatibleBitmap(screen, width, height);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, surface);
  HBRUSH untouched = CreateSolidBrush(kUntouched);
  const RECT whole{0, 0, width, height};
  FillRect(memory, &whole, untouched);
  DeleteObject(untouched);
  SelectObject(memory, old);
  DeleteDC(memory);
  return surface;
}

// The untouched colour as the screen's surfaces store it, so that probes are read as stored.
DWORD UntouchedValue(HDC screen) {
  HBITMAP one = UntouchedSurface(screen, 1, 1);
  const auto values = kvt::test::InspectDeviceValues(one);
  DeleteObject(one);
  return values && !values->empty() ? values->front() : 0;
}

// Draws the control alone with its labels unclipped: whether anything lands outside its allowed area.
bool DrawsOutside(HWND control, HDC screen, DWORD untouchedValue) {
  RECT client{};
  GetClientRect(control, &client);
  g_probe = {control, nullptr, client.right + 2 * kProbeMargin, client.bottom + 2 * kProbeMargin};
  g_probe.surface = UntouchedSurface(screen, g_probe.width, g_probe.height);
  const kvt::gdi::WindowSurfaceProvider previous = kvt::gdi::SetWindowSurfaceProvider(&ProbeSurface);
  InvalidateRect(control, nullptr, TRUE);
  UpdateWindow(control);
  kvt::gdi::SetWindowSurfaceProvider(previous);
  const auto values = kvt::test::InspectDeviceValues(g_probe.surface);
  const LONG width = g_probe.width, height = g_probe.height;
  const RECT allowed = AllowedArea(control);
  DeleteObject(g_probe.surface);
  g_probe = {};
  if (!values || values->size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
  const auto touched = [untouchedValue](const DWORD* from, const DWORD* to) {
    return std::find_if(from, to, [untouchedValue](DWORD value) { return value != untouchedValue; }) != to;
  };
  const LONG left = std::clamp(allowed.left, LONG{0}, width), right = std::clamp(allowed.right, left, width);
  for (LONG y = 0; y < height; ++y) {
    const DWORD* row = values->data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    if (y < allowed.top || y >= allowed.bottom) {
      if (touched(row, row + width)) return true;
    } else if (touched(row, row + left) || touched(row + right, row + width)) {
      return true;
    }
  }
  return false;
}

// A combo box whose field shows one of its lines: the user may choose any of them, and each must fit
// the field beside the arrow. An editable one shows its edit's text instead.
bool IsListCombo(HWND control) {
  const auto kind = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & 0x3;
  return WindowClass(control) == "ComboBox" && kind == CBS_DROPDOWNLIST;
}

// Lines found to fit (or not) a combo box's field before, by its window, ID, width, font and the
// line's text: a window's lines are looked at again after every step, and seldom change.
using LineKey = std::tuple<HWND, int, LONG, LRESULT, std::u16string>;
std::map<LineKey, bool>& KnownLines() {
  static std::map<LineKey, bool> known;
  return known;
}

std::u16string LineText(HWND combo, int line) {
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(line), 0);
  std::u16string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
  const LRESULT read = SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(std::clamp<LRESULT>(read, 0, std::max<LRESULT>(length, 0))));
  return text;
}

// The first line of a combo box that, shown in its field, runs under its arrow: "" for the current
// one, else the line's text; none when every line fits. The current line is shown again after.
std::optional<std::string> LineUnderArrow(HWND combo, HDC screen, DWORD untouchedValue) {
  if (DrawsOutside(combo, screen, untouchedValue)) return std::string();
  const auto current = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  RECT client{};
  GetClientRect(combo, &client);
  std::optional<std::string> found;
  for (int line = 0; line < count && !found; ++line) {
    if (line == current) continue;
    const std::u16string text = LineText(combo, line);
    const LineKey key{combo, GetDlgCtrlID(combo), client.right, SendMessageW(combo, WM_GETFONT, 0, 0), text};
    auto known = KnownLines().find(key);
    if (known == KnownLines().end()) {
      SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(line), 0);
      known = KnownLines().emplace(key, DrawsOutside(combo, screen, untouchedValue)).first;
    }
    if (known->second) found = kvt::win::ToUtf8(text);
  }
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
  return found;
}

bool IsGroupBox(HWND window) {
  return WindowClass(window) == "Button" &&
         (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & BS_TYPEMASK) == static_cast<DWORD>(BS_GROUPBOX);
}

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

// Two sibling controls lie over one another: their rectangles share pixels, unless one is a group box
// that holds the other whole.
bool Overlap(HWND a, HWND b) {
  RECT ra{}, rb{};
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  if (std::max(ra.left, rb.left) >= std::min(ra.right, rb.right) || std::max(ra.top, rb.top) >= std::min(ra.bottom, rb.bottom)) {
    return false;
  }
  if (IsGroupBox(a) && Contains(ra, rb)) return false;
  if (IsGroupBox(b) && Contains(rb, ra)) return false;
  return true;
}

// Pages and the tab control that holds them lie over the sheet's other controls by design.
bool TakesPartInOverlaps(HWND window) {
  const std::string name = WindowClass(window);
  return name != "#32770" && name != "SysTabControl32";
}

std::string Name(HWND control) {
  const std::string text = TextOf(control);
  return "control " + std::to_string(GetDlgCtrlID(control)) + (text.empty() ? "" : " (\"" + text + "\")");
}

// The access letter a control's text marks ("&P" in "&Paper size:"), upper-case; 0 for none. Only
// buttons and text labels show one; "&&" is an ampersand.
char16_t AccessLetter(HWND control) {
  const std::string cls = WindowClass(control);
  const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
  const bool label = cls == "Static" && (style & SS_NOPREFIX) == 0 &&
                     ((style & SS_TYPEMASK) <= SS_RIGHT || (style & SS_TYPEMASK) == SS_SIMPLE ||
                      (style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP);
  if (!label && cls != "Button") return 0;
  const std::u16string text = kvt::test::Text(control);
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return text[i + 1] >= u'a' && text[i + 1] <= u'z' ? static_cast<char16_t>(text[i + 1] - u'a' + u'A') : text[i + 1];
    ++i;
  }
  return 0;
}

std::string Letter(char16_t letter) { return kvt::win::ToUtf8(std::u16string(1, letter)); }

// Controls of the window that mark the same access letter: Alt with it reaches only the first.
void FindLettersTwice(const std::vector<HWND>& controls, std::vector<LayoutFault>& faults) {
  std::vector<std::pair<char16_t, HWND>> marked;
  for (HWND control : controls) {
    const char16_t letter = AccessLetter(control);
    if (letter == 0) continue;
    const auto first = std::find_if(marked.begin(), marked.end(), [letter](const auto& m) { return m.first == letter; });
    if (first != marked.end()) {
      faults.push_back({LayoutFaultKind::kLetterTwice, GetDlgCtrlID(first->second), GetDlgCtrlID(control),
                        Name(first->second) + " and " + Name(control) + " mark the same access letter " + Letter(letter)});
    }
    marked.emplace_back(letter, control);
  }
}

bool IsRadio(HWND window) {
  const DWORD type = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & BS_TYPEMASK;
  return WindowClass(window) == "Button" && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

// Radio buttons of one group (the siblings from a WS_GROUP control up to the next) that show a
// setting: while any of them is shown, one must be chosen; a disabled group shows its setting greyed.
void FindGroupsWithoutChoice(HWND parent, std::vector<LayoutFault>& faults) {
  std::vector<HWND> group;
  const auto judge = [&] {
    const bool chosen = std::any_of(group.begin(), group.end(), [](HWND r) { return SendMessageW(r, BM_GETCHECK, 0, 0) == BST_CHECKED; });
    if (!group.empty() && !chosen) {
      std::string names;
      for (HWND r : group) names += (names.empty() ? "" : ", ") + Name(r);
      faults.push_back({LayoutFaultKind::kNoRadioChosen, GetDlgCtrlID(group.front()), 0, "none of " + names + " is chosen"});
    }
    group.clear();
  };
  for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if ((GetWindowLongW(child, GWL_STYLE) & WS_GROUP) != 0) judge();
    if (IsRadio(child) && IsWindowVisible(child)) group.push_back(child);
  }
  judge();
}

// A drop-down list shows a setting: it holds its choices and shows the chosen one in its field,
// disabled or not (Windows shows it greyed): "" when it does, else what the user sees wrong. An
// enabled one may be empty while it lists what the user adds (senders, forms), as list boxes and
// editable combo boxes may.
std::string EmptyListFault(HWND control) {
  if (!IsListCombo(control)) return "";
  if (SendMessageW(control, CB_GETCOUNT, 0, 0) <= 0) return IsWindowEnabled(control) ? "" : "it is disabled and empty";
  if (SendMessageW(control, CB_GETCURSEL, 0, 0) < 0) return "it shows none of its lines";
  return "";
}

// An icon control that, painted, draws no icon or picture.
bool IsBlankIcon(HWND control, HDC screen) {
  if (WindowClass(control) != "Static" || (static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & SS_TYPEMASK) != SS_ICON) {
    return false;
  }
  RECT client{};
  GetClientRect(control, &client);
  g_probe = {control, nullptr, client.right + 2 * kProbeMargin, client.bottom + 2 * kProbeMargin};
  g_probe.surface = UntouchedSurface(screen, g_probe.width, g_probe.height);
  const kvt::gdi::WindowSurfaceProvider previous = kvt::gdi::SetWindowSurfaceProvider(&ProbeSurface);
  kvt::test::RecordDrawing(true);
  InvalidateRect(control, nullptr, TRUE);
  UpdateWindow(control);
  kvt::test::RecordDrawing(false);
  kvt::gdi::SetWindowSurfaceProvider(previous);
  DeleteObject(g_probe.surface);
  g_probe = {};
  const std::vector<kvt::test::DrawnPart> parts = kvt::test::DrawnParts();
  return std::none_of(parts.begin(), parts.end(), [](const kvt::test::DrawnPart& part) {
    return part.kind == kvt::test::DrawnKind::kIcon || part.kind == kvt::test::DrawnKind::kBitmap;
  });
}

std::set<std::string> g_reported;
bool g_found = false;

}  // namespace

std::vector<LayoutFault> FindLayoutFaults(HWND window, Shows shows) {
  std::vector<HWND> controls;
  Collect(window, controls);
  std::vector<LayoutFault> faults;
  HDC screen = GetDC(nullptr);
  const COLORREF previousInk = kvt::test::SetLabelProbeInk(kProbeInk);
  const DWORD untouchedValue = UntouchedValue(screen);
  for (HWND control : controls) {
    if (!TakesPartInOverlaps(control)) continue;
    if (shows == Shows::kSettings) {
      if (const std::string empty = EmptyListFault(control); !empty.empty()) {
        faults.push_back({LayoutFaultKind::kEmptyList, GetDlgCtrlID(control), 0, Name(control) + ": " + empty});
      }
      if (IsBlankIcon(control, screen)) {
        faults.push_back({LayoutFaultKind::kBlankIcon, GetDlgCtrlID(control), 0, Name(control) + ": its icon draws nothing"});
      }
    }
    if (IsListCombo(control)) {
      if (const std::optional<std::string> line = LineUnderArrow(control, screen, untouchedValue)) {
        faults.push_back({LayoutFaultKind::kUnderArrow, GetDlgCtrlID(control), 0,
                          Name(control) + ": " + (line->empty() ? "its text" : "its line \"" + *line + "\"") + " runs under its arrow"});
      }
      continue;
    }
    if (!DrawsOutside(control, screen, untouchedValue)) continue;
    const std::string what = TextOf(control).empty() ? "its picture does not fit its rectangle" : "its label does not fit its rectangle";
    faults.push_back({LayoutFaultKind::kCutLabel, GetDlgCtrlID(control), 0, Name(control) + ": " + what});
  }
  kvt::test::SetLabelProbeInk(previousInk);
  ReleaseDC(nullptr, screen);
  std::vector<HWND> parents{window};
  for (HWND control : controls) parents.push_back(control);
  for (HWND parent : parents) {
    std::vector<HWND> siblings;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      if (IsWindowVisible(child) && TakesPartInOverlaps(child)) siblings.push_back(child);
    }
    for (size_t i = 0; i < siblings.size(); ++i) {
      for (size_t j = i + 1; j < siblings.size(); ++j) {
        if (!Overlap(siblings[i], siblings[j])) continue;
        faults.push_back({LayoutFaultKind::kOverlap, GetDlgCtrlID(siblings[i]), GetDlgCtrlID(siblings[j]),
                          Name(siblings[i]) + " lies over " + Name(siblings[j])});
      }
    }
    if (shows == Shows::kSettings) FindGroupsWithoutChoice(parent, faults);
  }
  FindLettersTwice(controls, faults);
  return faults;
}

std::vector<std::string> FaultTexts(const std::vector<LayoutFault>& faults) {
  std::vector<std::string> texts;
  for (const LayoutFault& fault : faults) texts.push_back(fault.text);
  return texts;
}

bool ReportLayoutFaults(HWND window, const std::string& where, Shows shows) {
  const std::vector<LayoutFault> faults = FindLayoutFaults(window, shows);
  for (const LayoutFault& fault : faults) {
    if (!g_reported.insert(fault.text).second) continue;
    std::fprintf(stderr, "kvtui: %s: %s\n", where.c_str(), fault.text.c_str());
  }
  g_found = g_found || !faults.empty();
  return faults.empty();
}

bool LayoutFaultsFound() { return g_found; }

}  // namespace kvt::ui
