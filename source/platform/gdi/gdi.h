// The application-side GDI over raster surfaces: device contexts of the display, of windows and of
// memory, bitmaps and DIB sections, pens, brushes, fonts, regions, drawing, block transfers and text.
// Surfaces keep device values (palette indexes up to 8 bits, 5-6-5 at 16 bits, 0x00RRGGBB above), so
// raster operations act on the same bits as on a real display of that depth.
#pragma once

#include "platform/gdi/font_enum.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/win/types.h"

#include <optional>
#include <string>
#include <vector>

// Colours.
#define RGB(r, g, b) \
  (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | \
                         (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define PALETTERGB(r, g, b) (0x02000000u | RGB(r, g, b))
#define PALETTEINDEX(i) (static_cast<COLORREF>(0x01000000u | static_cast<WORD>(i)))
#define GetRValue(c) (static_cast<BYTE>(c))
#define GetGValue(c) (static_cast<BYTE>(static_cast<WORD>(c) >> 8))
#define GetBValue(c) (static_cast<BYTE>((c) >> 16))
#define CLR_INVALID 0xFFFFFFFFu

// Object kinds (GetObjectType).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define DEFAULT_PALETTE 15
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

// Pens.
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

// Brushes.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_PATTERN 3

// Background modes.
#define MM_TEXT 1
#define R2_BLACK 1
#define R2_COPYPEN 13
#define R2_WHITE 16
#define TRANSPARENT 1
#define OPAQUE 2

// Raster operations of BitBlt, StretchBlt, PatBlt (the ternary codes).
#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// Region results and modes.
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// GetDeviceCaps.
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define DT_RASDISPLAY 1
#define RC_BITBLT 0x0001
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

// Fonts.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SHIFTJIS_CHARSET 128
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define NONANTIALIASED_QUALITY 3
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30

// Text alignment and ExtTextOutW.
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_UPDATECP 1
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// DrawTextW.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_HIDEPREFIX 0x00100000
#define DT_END_ELLIPSIS 0x00008000

// DrawIconEx.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003

// DIB sections.
#define BI_BITFIELDS 3L

// Never stored: natural layout.
struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
};

struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};

extern "C" {
// Device contexts. GetDC is declared with the bitmaps; a window's context draws on the window's
// surface (see kvt::gdi::SetWindowSurfaceProvider), the null window's on the screen.
HDC WINAPI GetWindowDC(HWND window);
HDC WINAPI CreateCompatibleDC(HDC dc);
BOOL WINAPI DeleteDC(HDC dc);
int WINAPI SaveDC(HDC dc);
// A positive level restores that saved state; a negative one counts back from the newest.
BOOL WINAPI RestoreDC(HDC dc, int savedState);
int WINAPI GetDeviceCaps(HDC dc, int index);
DWORD WINAPI GetObjectType(HGDIOBJ object);

// Objects.
HGDIOBJ WINAPI GetStockObject(int object);
HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type);
int WINAPI GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
HPEN WINAPI CreatePen(int style, int width, COLORREF color);
HPEN WINAPI CreatePenIndirect(const LOGPEN* pen);
HBRUSH WINAPI CreateSolidBrush(COLORREF color);
HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap);
HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* brush);
HFONT WINAPI CreateFontIndirectW(const LOGFONTW* font);
HFONT WINAPI CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                         DWORD quality, DWORD pitchAndFamily, LPCWSTR face);

// Bitmaps.
HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                DWORD offset);
int WINAPI GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, BITMAPINFO* info, UINT usage);
int WINAPI SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
                     UINT usage);
int WINAPI SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT start,
                             UINT lines, const void* bits, const BITMAPINFO* info, UINT usage);
int WINAPI StretchDIBits(HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                         int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
UINT WINAPI GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);

// Attributes.
COLORREF WINAPI SetTextColor(HDC dc, COLORREF color);
COLORREF WINAPI GetTextColor(HDC dc);
COLORREF WINAPI SetBkColor(HDC dc, COLORREF color);
COLORREF WINAPI GetBkColor(HDC dc);
int WINAPI SetBkMode(HDC dc, int mode);
int WINAPI GetBkMode(HDC dc);
// Only the text map mode (one logical unit a device pixel) is kept; another mode answers 0.
int WINAPI SetMapMode(HDC dc, int mode);
int WINAPI GetMapMode(HDC dc);
// The mix mode of pens (R2_BLACK .. R2_WHITE); the previous one, or 0.
int WINAPI SetROP2(HDC dc, int mode);
int WINAPI GetROP2(HDC dc);
UINT WINAPI SetTextAlign(HDC dc, UINT align);
BOOL WINAPI SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL WINAPI GetViewportOrgEx(HDC dc, POINT* origin);
BOOL WINAPI SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL WINAPI GetWindowOrgEx(HDC dc, POINT* origin);
BOOL WINAPI OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous);

// Regions and clipping.
HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
HRGN WINAPI CreateRectRgnIndirect(const RECT* rect);
int WINAPI CombineRgn(HRGN target, HRGN a, HRGN b, int mode);
BOOL WINAPI SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int WINAPI GetRgnBox(HRGN region, RECT* box);
BOOL WINAPI PtInRegion(HRGN region, int x, int y);
int WINAPI SelectClipRgn(HDC dc, HRGN region);
int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int WINAPI ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int WINAPI GetClipBox(HDC dc, RECT* box);

// Drawing.
COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF WINAPI GetPixel(HDC dc, int x, int y);
BOOL WINAPI MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL WINAPI LineTo(HDC dc, int x, int y);
BOOL WINAPI Polyline(HDC dc, const POINT* points, int count);
BOOL WINAPI Polygon(HDC dc, const POINT* points, int count);
BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL WINAPI RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height);
BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom);
int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int WINAPI FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL WINAPI InvertRect(HDC dc, const RECT* rect);
BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL WINAPI BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int srcX, int srcY, DWORD rop);
BOOL WINAPI StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int srcX, int srcY, int srcWidth,
                       int srcHeight, DWORD rop);
BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon);
BOOL WINAPI DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flicker,
                       UINT flags);

// Text.
BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
BOOL WINAPI ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                        const INT* dx);
int WINAPI DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format);
BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size);
BOOL WINAPI GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
int WINAPI GetTextFaceW(HDC dc, int count, LPWSTR face);
}

namespace kvt::gdi {

// Where a window's device context draws: a surface bitmap, the window's origin on it and the part of
// it the window may touch (surface coordinates). The window system answers for its windows.
struct WindowSurface {
  HBITMAP surface = nullptr;
  POINT origin{};
  RECT clip{};
};
using WindowSurfaceProvider = bool (*)(HWND window, bool wholeWindow, WindowSurface* out);
// Installs the provider and answers the one installed before (null at first).
WindowSurfaceProvider SetWindowSurfaceProvider(WindowSurfaceProvider provider);

// A context drawing on a bitmap with a given origin and clip, as BeginPaint hands out.
HDC CreateSurfaceDc(const WindowSurface& surface);
// The screen's own surface (what GetDC(nullptr) draws on); it changes with the screen's depth.
HBITMAP ScreenSurface();

}  // namespace kvt::gdi

namespace kvt::test {

// The display: bits per pixel (1, 4, 8, 16, 24 or 32), pixels per inch and size. Bitmaps made
// afterwards take the new depth. Answers false for a depth it cannot play.
bool SetScreen(int bitsPerPixel, int pixelsPerInch, int width = 1024, int height = 768);

// A surface as colours (0x00RRGGBB, top row first).
struct Picture {
  LONG width = 0;
  LONG height = 0;
  std::vector<DWORD> pixels;
  DWORD At(LONG x, LONG y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
std::optional<Picture> InspectBitmap(HBITMAP bitmap);
// The bitmap a context draws on (its window's surface for a window context).
std::optional<Picture> InspectDc(HDC dc);
// The device values (palette indexes, 5-6-5 words, 0x00RRGGBB) as stored.
std::optional<std::vector<DWORD>> InspectDeviceValues(HBITMAP bitmap);

// Writes the bitmap or the context's surface as a PNG file (RGB, 8 bits per channel), whole or not at
// all (errno then tells why). A quick file is written several times faster and is larger; the
// default is the smaller file.
enum class PngEffort { kSmallFile, kQuick };
// The PNG file's bytes; nullopt for a picture without pixels.
std::optional<std::string> EncodePng(const Picture& picture, PngEffort effort = PngEffort::kSmallFile);
bool WritePng(HBITMAP bitmap, const std::string& path);
bool WritePngOfDc(HDC dc, const std::string& path);
bool WritePngOfPicture(const Picture& picture, const std::string& path, PngEffort effort = PngEffort::kSmallFile);

// The font file and pixel size that serve a logical font (for checks against FreeType).
struct FontRealization {
  std::string path;
  LONG pixelHeight = 0;  // em height in pixels
  LONG pixelWidth = 0;   // em width in pixels (0: as the height)
  bool simulateBold = false;
  bool simulateItalic = false;
};
std::optional<FontRealization> RealizeFont(HFONT font);

}  // namespace kvt::test
