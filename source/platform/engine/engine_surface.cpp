// Device surfaces and palettes of the engine stand-in, kept in token-keyed tables under one lock.
#include "platform/engine/engine_surface.h"

#include <map>
#include <mutex>
#include <vector>

#include "platform/engine/engine_draw.h"

namespace {

// Inclusive limit on each side: 1048576 is accepted, 1048577 is not.
constexpr LONG kMaxSurfaceSide = 1 << 20;

// Surfaces and palettes draw from the same counter, so a handle of one kind is not found in the
// other's table. The counter only rises, and a deleted handle's token is not handed out again.
struct Tables {
  std::mutex lock;
  uintptr_t nextToken = 0x5300;
  std::map<uintptr_t, kvt::engine::DeviceSurfaceInfo> surfaces;
  std::map<uintptr_t, ULONG> palettes;
};

// A function-local static is built on first use, so the tables are ready even when called from
// another file's static initializer.
Tables& State() {
  static Tables tables;
  return tables;
}

uintptr_t Token(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

}  // namespace

HSURF EngCreateDeviceSurface(DHSURF, SIZEL size, ULONG format) {
  if (size.cx <= 0 || size.cy <= 0 || size.cx > kMaxSurfaceSide || size.cy > kMaxSurfaceSide) return nullptr;
  if (format < BMF_1BPP || format > BMF_32BPP) return nullptr;
  Tables& t = State();
  std::lock_guard<std::mutex> hold(t.lock);
  // The increment comes first, so the first token is 0x5301 and a valid handle is never confused
  // with the null of a failed call.
  const uintptr_t token = ++t.nextToken;
  t.surfaces[token] = kvt::engine::DeviceSurfaceInfo{size, format, nullptr, 0};
  return reinterpret_cast<HSURF>(token);
}

// An unknown surface or a null device changes nothing. A second call on the same surface replaces
// both the device and the hooks.
BOOL EngAssociateSurface(HSURF surface, HDEV device, FLONG hooks) {
  Tables& t = State();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.surfaces.find(Token(surface));
  if (it == t.surfaces.end() || device == nullptr) return FALSE;
  it->second.device = device;
  it->second.hooks = hooks;
  return TRUE;
}

BOOL EngDeleteSurface(HSURF surface) {
  Tables& t = State();
  std::lock_guard<std::mutex> hold(t.lock);
  // The erase finds nothing for an unknown or already deleted handle, so a second delete returns
  // FALSE.
  return t.surfaces.erase(Token(surface)) == 1 ? TRUE : FALSE;
}

HPALETTE EngCreatePalette(ULONG mode, ULONG count, ULONG* colors, FLONG, FLONG, FLONG) {
  // The mode must equal one constant; a combination such as PAL_RGB | PAL_BGR is refused. Null
  // colours pass in PAL_INDEXED mode only with a count of 0.
  const bool known = mode == PAL_INDEXED || mode == PAL_BITFIELDS || mode == PAL_RGB || mode == PAL_BGR;
  if (!known || (mode == PAL_INDEXED && count > 0 && colors == nullptr)) return nullptr;
  Tables& t = State();
  std::lock_guard<std::mutex> hold(t.lock);
  const uintptr_t token = ++t.nextToken;
  t.palettes[token] = mode;
  return reinterpret_cast<HPALETTE>(token);
}

BOOL EngDeletePalette(HPALETTE palette) {
  Tables& t = State();
  std::lock_guard<std::mutex> hold(t.lock);
  return t.palettes.erase(Token(palette)) == 1 ? TRUE : FALSE;
}

namespace kvt::engine {

// Returns a copy made under the lock, so the caller may keep it after the surface is changed or
// deleted.
std::optional<DeviceSurfaceInfo> InspectDeviceSurface(HSURF surface) {
  Tables& t = State();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.surfaces.find(Token(surface));
  if (it == t.surfaces.end()) return std::nullopt;
  return it->second;
}

std::optional<ULONG> InspectPaletteMode(HPALETTE palette) {
  Tables& t = State();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.palettes.find(Token(palette));
  if (it == t.palettes.end()) return std::nullopt;
  return it->second;
}

size_t LiveDeviceSurfaces() {
  Tables& t = State();
  std::lock_guard<std::mutex> hold(t.lock);
  return t.surfaces.size();
}

size_t LivePalettes() {
  Tables& t = State();
  std::lock_guard<std::mutex> hold(t.lock);
  return t.palettes.size();
}

}  // namespace kvt::engine
