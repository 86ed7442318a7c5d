/*
 * Redirects window painting into one off-screen bitmap and turns the result into a picture or a
 * PNG file. PaintDialogPicture notes the window in g_target, installs Surface as the provider that
 * tells gdi where a window draws, paints the tree and reads the bitmap back. g_target holds one
 * painting at a time, so a second must not start before the first has ended.
 */
#include "dialog_picture.h"

#include "platform/gdi/gdi.h"
#include "platform/user/dialog.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "tool_files.h"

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

// Rectangles that do not meet give an inverted one: a right edge of 10 against a left edge of 20
// yields left 20, right 10, which holds no pixels.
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
  // For the root itself GetParent gives null or a window outside the tree, so the walk ends at
  // once and nothing beyond the root clips the picture.
  for (HWND parent = GetParent(window); parent != nullptr && (parent == g_target.root || IsChild(g_target.root, parent));
       parent = GetParent(parent)) {
    POINT origin{0, 0};
    ClientToScreen(parent, &origin);
    RECT area{};
    GetClientRect(parent, &area);
    clip = Intersect(clip, RECT{origin.x, origin.y, origin.x + area.right, origin.y + area.bottom});
  }
  const POINT at = wholeWindow ? POINT{rect.left, rect.top} : client;
  // From screen to picture coordinates: a child at (130, 90) under a root at (100, 50) lands at
  // (30, 40).
  const LONG dx = g_target.screenOrigin.x, dy = g_target.screenOrigin.y;
  *out = {g_target.surface, {at.x - dx, at.y - dy}, {clip.left - dx, clip.top - dy, clip.right - dx, clip.bottom - dy}};
  return true;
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
  // The provider is put back before the bitmap goes, so that Surface is not asked for a deleted
  // handle.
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
  // Whole or not at all: a disk that fills leaves no cut picture under the name.
  const std::optional<std::string> png = kvt::test::EncodePng(*picture, effort);
  if (!png) {
    *error = "cannot write " + path + ": the picture has no pixels";
    return false;
  }
  return kvt::cli::WriteOutput(path, *png, error);
}

}  // namespace kvt::ui
