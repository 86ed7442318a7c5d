// The GDI's objects behind their handles, shared by its files. Every function here expects the table
// lock (Lock()) to be held by the caller.
#pragma once

#include "platform/gdi/gdi.h"

#include <memory>
#include <mutex>
#include <variant>
#include <vector>

namespace kvt::gdi {

// Pixels are device values: an index into `colors` up to 8 bits, a 5-6-5 word at 16 bits, 0x00RRGGBB
// at 24 and 32 bits. A DIB section also keeps its pixels in the caller's DIB memory; Load/Store keep
// the two in step around every use.
struct Bitmap {
  LONG width = 0;
  LONG height = 0;
  WORD bitsPixel = 32;
  bool rgb555 = false;  // 16 bits as a DIB holds them, else 5-6-5
  std::vector<DWORD> pixels;
  std::vector<DWORD> colors;  // 0x00RRGGBB colour table of an indexed bitmap
  std::unique_ptr<BYTE[]> dibBits;
  size_t dibStride = 0;
  bool dibTopDown = false;
  // Made from a picture's bits, and the bitmap resource they were locked from (0: none); drawing
  // records name a bitmap so.
  bool image = false;
  WORD resourceId = 0;
};

struct Palette {
  std::vector<PALETTEENTRY> entries;
};

struct Icon {
  kvt::test::IconPicture picture;
};

// Non-overlapping rectangles.
struct Region {
  std::vector<RECT> rects;
};

struct Pen {
  UINT style = PS_SOLID;
  LONG width = 1;
  COLORREF color = 0;
};

struct Brush {
  UINT style = BS_SOLID;
  COLORREF color = 0;
  std::shared_ptr<const Bitmap> pattern;  // BS_PATTERN
};

struct Font {
  LOGFONTW logFont{};
};

// What SaveDC keeps.
struct DcState {
  HBITMAP bitmap = nullptr;
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HPALETTE palette = nullptr;
  COLORREF textColor = 0;
  COLORREF bkColor = 0x00FFFFFF;
  int bkMode = OPAQUE;
  int mapMode = MM_TEXT;
  int rop2 = R2_COPYPEN;
  UINT textAlign = TA_LEFT | TA_TOP;
  POINT viewportOrg{};
  POINT windowOrg{};
  POINT position{};
  bool clipped = false;
  Region clip;  // device coordinates, when clipped
};

enum class DcKind { Display, Window, Memory, Printer };

struct Dc {
  DcKind kind = DcKind::Display;
  POINT surfaceOrigin{};  // device (0, 0) on the surface
  bool surfaceClipped = false;
  RECT surfaceClip{};  // surface coordinates
  DcState state;
  std::vector<DcState> saved;
};

using GdiObject = std::variant<Bitmap, Palette, Icon, Region, Pen, Brush, Font, Dc>;

std::recursive_mutex& Lock();
using Guard = std::lock_guard<std::recursive_mutex>;

HGDIOBJ AddObject(GdiObject object);
bool RemoveObject(HGDIOBJ handle);
GdiObject* FindObject(const void* handle);
bool IsStock(const void* handle);
// Whether a context (in its current or saved states) holds the object.
bool IsSelected(const void* handle);

template <class T>
T* Find(const void* handle) {
  GdiObject* object = FindObject(handle);
  return object == nullptr ? nullptr : std::get_if<T>(object);
}
// Removes the object when it is one of that kind.
template <class T>
bool RemoveKind(const void* handle) {
  return Find<T>(handle) != nullptr && RemoveObject(const_cast<void*>(handle));
}

// The display's default palette and the stock objects a new context starts with.
HPALETTE DefaultPalette();
const Palette* FindPalette(HPALETTE handle);
HBITMAP StockBitmap();  // 1 x 1 monochrome: what a memory context holds at first
HFONT StockFont();
DcState InitialState();

// The screen: depth, resolution and surface (made when something first draws on it or reads it).
struct Screen {
  int bitsPixel = 32;
  int pixelsPerInch = 96;
  LONG width = 1024;
  LONG height = 768;
  HBITMAP surface = nullptr;
};
Screen& TheScreen();
HBITMAP TheScreenSurface();

WindowSurfaceProvider CurrentWindowSurfaceProvider();
size_t CountLiveObjects();

}  // namespace kvt::gdi
