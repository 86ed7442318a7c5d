// Bitmaps, palettes and icons of the application-side GDI, with the display device context they are
// made on. Objects keep their pixels (0x00RRGGBB, top row first) so that tests can look at them.
#pragma once

#include "platform/win/types.h"

#include <cstddef>
#include <optional>
#include <vector>

#pragma pack(push, 1)
// Stored inside DIB files and device-description pictures.
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // negative: rows stored top row first
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);
static_assert(offsetof(BITMAPINFOHEADER, biBitCount) == 14);
static_assert(offsetof(BITMAPINFOHEADER, biClrUsed) == 32);

struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};
static_assert(sizeof(RGBQUAD) == 4);

struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};
static_assert(sizeof(BITMAPINFO) == 44);

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
};
static_assert(sizeof(PALETTEENTRY) == 4);

// Allocated with room for palNumEntries entries.
struct LOGPALETTE {
  WORD palVersion;
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};
static_assert(sizeof(LOGPALETTE) == 8);
#pragma pack(pop)

// Never stored: natural layout.
struct ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
};

#ifndef BI_RGB
#define BI_RGB 0L
#endif
#define CBM_INIT 0x04L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1
#define GDI_ERROR 0xFFFFFFFFu

extern "C" {
// The display's device context (every window draws on the one display); released with ReleaseDC.
HDC WINAPI GetDC(HWND window);
// 1 when the context was one of GetDC's, else 0.
int WINAPI ReleaseDC(HWND window, HDC dc);

// A colour bitmap of the header's size; with CBM_INIT its pixels come from the DIB bits (1, 4, 8,
// 24 or 32 bits per pixel, BI_RGB), whose colour table (after the header, biSize bytes) holds RGBQUADs
// (DIB_RGB_COLORS) or indexes into the palette selected into the context (DIB_PAL_COLORS). Null for
// a header it cannot take.
HBITMAP WINAPI CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                              const BITMAPINFO* info, UINT usage);
// A device-dependent bitmap of 1 plane and 1 or 32 bits per pixel; rows start at 2-byte boundaries,
// top row first. Without bits the pixels are 0.
HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);

// A logical palette; null unless palVersion is 0x300 and it holds 1 to 1024 entries.
HPALETTE WINAPI CreatePalette(const LOGPALETTE* palette);
// Selects the palette into the context; answers the one selected before (the default palette at
// first), null on a bad argument.
HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Maps the selected palette into the system palette: the number of entries mapped, GDI_ERROR for a
// bad context.
UINT WINAPI RealizePalette(HDC dc);

// An icon from a mask bitmap and a colour bitmap of the same size; the bitmaps are copied, the caller
// still deletes them. Without a colour bitmap the mask holds the AND and XOR halves one above the other.
HICON WINAPI CreateIconIndirect(const ICONINFO* info);
BOOL WINAPI DestroyIcon(HICON icon);
// Deletes a bitmap or palette; FALSE for anything else (the default palette included).
BOOL WINAPI DeleteObject(HGDIOBJ object);
}

namespace kvt::gdi {

// An icon's size in pixels; 0 x 0 for a handle that is no icon.
SIZE IconSize(HICON icon);

}  // namespace kvt::gdi

namespace kvt::test {

// What an icon shows: the colour pixels and, per pixel, whether the AND mask leaves it transparent.
struct IconPicture {
  LONG width = 0;
  LONG height = 0;
  std::vector<DWORD> color;  // 0x00RRGGBB, top row first
  std::vector<bool> transparent;
};
std::optional<IconPicture> InspectIcon(HICON icon);
// The palette's entries; nullopt for a handle that is not a live palette.
std::optional<std::vector<PALETTEENTRY>> InspectPalette(HPALETTE palette);
// The palette last realized on any display context (null when none), and how many live bitmaps,
// palettes, icons and contexts there are.
HPALETTE LastRealizedPalette();
size_t LiveGdiObjects();

}  // namespace kvt::test
