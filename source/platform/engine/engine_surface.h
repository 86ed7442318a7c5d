// The engine's device surfaces and palettes as kvtrender asks for them: a device-managed surface of a
// size and format, tied to the engine device with the drawing calls the driver hooks, and the default
// palette of DEVINFO. Handles are small 32-bit tokens so that they fit the engine records' slots.
#pragma once

#include <optional>

#include "platform/engine/engine.h"
#include "platform/engine/ddi_types.h"

using FLONG = ULONG;

// Drawing calls a driver hooks on its surface.
#define HOOK_BITBLT 0x00000001
#define HOOK_STRETCHBLT 0x00000002
#define HOOK_TEXTOUT 0x00000008
#define HOOK_STROKEPATH 0x00000020
#define HOOK_FILLPATH 0x00000040
#define HOOK_STROKEANDFILLPATH 0x00000080
#define HOOK_COPYBITS 0x00000400

// Palette modes.
#define PAL_INDEXED 0x00000001
#define PAL_BITFIELDS 0x00000002
#define PAL_RGB 0x00000004
#define PAL_BGR 0x00000008

// A device surface of the size and bitmap format (BMF_*); null for a size of 0 or less, an unknown
// format, or when the engine has no room.
HSURF EngCreateDeviceSurface(DHSURF driverSurface, SIZEL size, ULONG format);
// Ties the surface to the engine device with the hooked calls; FALSE for an unknown surface.
BOOL EngAssociateSurface(HSURF surface, HDEV device, FLONG hooks);
// FALSE for an unknown surface.
BOOL EngDeleteSurface(HSURF surface);

// A palette; in PAL_INDEXED mode `count` colours are copied from `colors`. Null for a bad mode.
HPALETTE EngCreatePalette(ULONG mode, ULONG count, ULONG* colors, FLONG red, FLONG green, FLONG blue);
BOOL EngDeletePalette(HPALETTE palette);

namespace kvt::engine {

// What the engine knows of a live device surface (test surface).
struct DeviceSurfaceInfo {
  SIZEL size;
  ULONG format;
  HDEV device;  // null until associated
  FLONG hooks;
};
std::optional<DeviceSurfaceInfo> InspectDeviceSurface(HSURF surface);
// The mode of a live palette, or nullopt.
std::optional<ULONG> InspectPaletteMode(HPALETTE palette);
// Live surfaces and palettes, to find leaks.
size_t LiveDeviceSurfaces();
size_t LivePalettes();

}  // namespace kvt::engine
