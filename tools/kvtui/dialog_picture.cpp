#include "dialog_picture.h"

#include "platform/gdi/gdi.h"
#include "platform/user/control_look.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>
#include <vector>

namespace kvt::ui {
namespace {

// The window whose tree is being drawn, its picture and where the picture starts on the screen.
struct Target {
  HWND root = nullptr;
  HBITMAP surface = nullptr;
  POINT screenOrigin{};
};
Target g_target;

// The ink labels are drawn in when probed: pure red, which no standard look uses (as a COLORREF and
// as a picture's pixel).
constexpr COLORREF kProbeInk = 0x000000FF;
constexpr DWORD kProbeInkPixel = 0x00FF0000;

// A label probe: one control drawn alone at (kProbeMargin, kProbeMargin) of a surface that reaches
// that far around it, unclipped.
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

RECT Intersect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// Windows of the tree draw on the picture at their place, clipped to their ancestors' client areas.
bool Surface(HWND window, bool wholeWindow, kvt::gdi::WindowSurface* out) {
  if (window != g_target.root && !IsChild(g_target.root, window)) return false;
  RECT rect{};
  GetWindowRect(window, &rect);
  POINT client{0, 0};
  ClientToScreen(window, &client);
  RECT clientRect{};
  GetClientRect(window, &clientRect);
  RECT clip = wholeWindow ? rect
                          : RECT{client.x, client.y, client.x + clientRect.right, client.y + clientRect.bottom};
  for (HWND parent = GetParent(window); parent != nullptr && (parent == g_target.root || IsChild(g_target.root, parent));
       parent = GetParent(parent)) {
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    RECT area{};
    GetClientRect(parent, &area);
    clip = Intersect(clip, RECT{origin.x, origin.y, origin.x + area.right, origin.y + area.bottom});
  }
  const POINT at = wholeWindow ? POINT{rect.left, rect.top} : client;
  const LONG dx = g_target.screenOrigin.x, dy = g_target.screenOrigin.y;
  *out = {g_target.surface, {at.x - dx, at.y - dy}, {clip.left - dx, clip.top - dy, clip.right - dx, clip.bottom - dy}};
  return true;
}

// The visible windows of the tree, parents before children.
void Collect(HWND window, std::vector<HWND>& out) {
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    out.push_back(child);
    Collect(child, out);
  }
}

}  // namespace

std::optional<kvt::test::Picture> PaintDialogPicture(HWND window) {
  RECT rect{};
  if (!GetWindowRect(window, &rect) || rect.right <= rect.left || rect.bottom <= rect.top) return std::nullopt;
  HDC screen = GetDC(nullptr);
  g_target = {window, CreateCompatibleBitmap(screen, rect.right - rect.left, rect.bottom - rect.top), {rect.left, rect.top}};
  ReleaseDC(nullptr, screen);
  const kvt::gdi::WindowSurfaceProvider previous = kvt::gdi::SetWindowSurfaceProvider(&Surface);
  kvt::user::PaintWindowTree(window);
  std::optional<kvt::test::Picture> picture = kvt::test::InspectBitmap(g_target.surface);
  kvt::gdi::SetWindowSurfaceProvider(previous);
  DeleteObject(g_target.surface);
  g_target = {};
  return picture;
}

bool WriteDialogPicture(HWND window, const std::string& path, std::string* error, kvt::test::PngEffort effort) {
  const std::optional<kvt::test::Picture> picture = PaintDialogPicture(window);
  if (!picture) {
    *error = "the window has no size";
    return false;
  }
  if (!kvt::test::WritePngOfPicture(*picture, path, effort)) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

std::vector<int> LabelsOutsideTheirControls(HWND window) {
  std::vector<HWND> controls;
  Collect(window, controls);
  std::vector<int> outside;
  HDC screen = GetDC(nullptr);
  const COLORREF previousInk = kvt::test::SetLabelProbeInk(kProbeInk);
  for (HWND control : controls) {
    RECT area{};
    GetClientRect(control, &area);
    g_probe = {control, nullptr, area.right + 2 * kProbeMargin, area.bottom + 2 * kProbeMargin};
    g_probe.surface = CreateCompatibleBitmap(screen, g_probe.width, g_probe.height);
    const kvt::gdi::WindowSurfaceProvider previous = kvt::gdi::SetWindowSurfaceProvider(&ProbeSurface);
    InvalidateRect(control, nullptr, TRUE);
    UpdateWindow(control);
    kvt::gdi::SetWindowSurfaceProvider(previous);
    const auto picture = kvt::test::InspectBitmap(g_probe.surface);
    DeleteObject(g_probe.surface);
    g_probe = {};
    if (!picture) continue;
    // Only the margin around the control can show ink outside it.
    const auto inked = [&picture](LONG y, LONG from, LONG to) {
      for (LONG x = from; x < to; ++x) {
        if (picture->At(x, y) == kProbeInkPixel) return true;
      }
      return false;
    };
    const LONG right = kProbeMargin + area.right, bottom = kProbeMargin + area.bottom;
    bool out = false;
    for (LONG y = 0; y < picture->height && !out; ++y) {
      const bool beside = y >= kProbeMargin && y < bottom;
      out = beside ? inked(y, 0, kProbeMargin) || inked(y, right, picture->width) : inked(y, 0, picture->width);
    }
    if (out) outside.push_back(GetDlgCtrlID(control));
  }
  kvt::test::SetLabelProbeInk(previousInk);
  ReleaseDC(nullptr, screen);
  return outside;
}

}  // namespace kvt::ui
