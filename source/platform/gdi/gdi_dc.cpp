// Device contexts: the display's, windows', memory ones and those on a given surface; their saved
// states, attributes, origins and capabilities.
#include "platform/gdi/gdi_format.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_printer.h"

using namespace kvt::gdi;

namespace {

// Hands the context to the object table and returns its handle. Callers already hold the lock.
HDC AddDc(Dc dc) { return static_cast<HDC>(AddObject(std::move(dc))); }

// With no window, or no provider installed, the context keeps the default kind and InitialState.
// Otherwise the provider names the bitmap to draw on, and a refusal or a bitmap handle that is not
// live gives null. The provider runs with the lock held.
HDC WindowDc(HWND window, bool wholeWindow) {
  Guard guard(Lock());
  Dc dc;
  dc.state = InitialState();
  WindowSurfaceProvider provider = CurrentWindowSurfaceProvider();
  WindowSurface surface;
  if (window != nullptr && provider != nullptr) {
    if (!provider(window, wholeWindow, &surface) || Find<Bitmap>(surface.surface) == nullptr) return nullptr;
    dc.kind = DcKind::Window;
    dc.state.bitmap = surface.surface;
    dc.surfaceOrigin = surface.origin;
    // The surface's clip sits beside the state, not in it, so SelectClipRgn, SaveDC and RestoreDC,
    // which work on the state alone, cannot widen drawing past it.
    dc.surfaceClipped = true;
    dc.surfaceClip = surface.clip;
  }
  return AddDc(std::move(dc));
}

// Swaps one state field under a single lock and returns the old value, as the Set calls must. The
// member pointer picks the field; `failed` comes back for an unknown handle, so each caller passes
// the error value its own function documents.
template <class T>
T GdiDcExchange(HDC dc, T DcState::*field, T value, T failed) {
  Guard guard(Lock());
  Dc* context = Find<Dc>(dc);
  if (context == nullptr) return failed;
  T previous = context->state.*field;
  context->state.*field = value;
  return previous;
}

// The reading half of GdiDcExchange, with the same rule for `failed`.
template <class T>
T Read(HDC dc, T DcState::*field, T failed) {
  Guard guard(Lock());
  const Dc* context = Find<Dc>(dc);
  return context == nullptr ? failed : context->state.*field;
}

// Shared by the viewport and window origins. `previous` is optional here, while GetOrigin fails
// without a place to write to.
BOOL SetOrigin(HDC dc, POINT DcState::*field, POINT value, POINT* previous) {
  Guard guard(Lock());
  Dc* context = Find<Dc>(dc);
  if (context == nullptr) return FALSE;
  if (previous != nullptr) *previous = context->state.*field;
  context->state.*field = value;
  return TRUE;
}

BOOL GetOrigin(HDC dc, POINT DcState::*field, POINT* origin) {
  Guard guard(Lock());
  const Dc* context = Find<Dc>(dc);
  if (context == nullptr || origin == nullptr) return FALSE;
  *origin = context->state.*field;
  return TRUE;
}

}  // namespace

namespace kvt::gdi {

// Like WindowDc, but the caller brings the surface instead of asking the provider. The kind is
// Window, so ReleaseDC accepts the handle. Only the bitmap's handle is stored, and it must name a
// live bitmap at this point.
HDC CreateSurfaceDc(const WindowSurface& surface) {
  Guard guard(Lock());
  if (Find<Bitmap>(surface.surface) == nullptr) return nullptr;
  Dc dc;
  dc.kind = DcKind::Window;
  dc.state = InitialState();
  dc.state.bitmap = surface.surface;
  dc.surfaceOrigin = surface.origin;
  dc.surfaceClipped = true;
  dc.surfaceClip = surface.clip;
  return AddDc(std::move(dc));
}

}  // namespace kvt::gdi

extern "C" {

// The flag passed on to the provider is the one difference between this and GetWindowDC.
HDC WINAPI GetDC(HWND window) { return WindowDc(window, false); }

HDC WINAPI GetWindowDC(HWND window) { return WindowDc(window, true); }

int WINAPI ReleaseDC(HWND, HDC dc) {
  Guard guard(Lock());
  const Dc* context = Find<Dc>(dc);
  // Memory contexts are refused and stay alive; they end through DeleteDC.
  if (context == nullptr || context->kind == DcKind::Memory) return 0;
  return RemoveObject(dc) ? 1 : 0;
}

HDC WINAPI CreateCompatibleDC(HDC dc) {
  Guard guard(Lock());
  // The given context is only checked for being live, and null is accepted. None of its attributes
  // carry over: the new one starts from InitialState.
  if (dc != nullptr && Find<Dc>(dc) == nullptr) return nullptr;
  Dc memory;
  memory.kind = DcKind::Memory;
  memory.state = InitialState();
  // A memory context holds the stock bitmap until the caller selects one of its own.
  memory.state.bitmap = StockBitmap();
  return AddDc(std::move(memory));
}

BOOL WINAPI DeleteDC(HDC dc) {
  // Printer contexts have their own deletion, so they are sorted out first, before this function
  // takes the lock.
  if (IsPrinterDc(dc)) return DeletePrinterDc(dc);
  Guard guard(Lock());
  return RemoveKind<Dc>(dc) ? TRUE : FALSE;
}

int WINAPI SaveDC(HDC dc) {
  Guard guard(Lock());
  Dc* context = Find<Dc>(dc);
  if (context == nullptr) return 0;
  // Copies the whole DcState: attributes, origins, clip and selected handles. The kind and the
  // surface fields are not part of it. The returned depth is the level RestoreDC takes, so the
  // first save gives 1.
  context->saved.push_back(context->state);
  return static_cast<int>(context->saved.size());
}

BOOL WINAPI RestoreDC(HDC dc, int savedState) {
  Guard guard(Lock());
  Dc* context = Find<Dc>(dc);
  if (context == nullptr) return FALSE;
  const int count = static_cast<int>(context->saved.size());
  // Negative levels count back from the newest: with 3 saved, -1 means level 3 and -3 level 1.
  // Both 0 and -4 fail the range check below, 0 as it stands and -4 because it works out to 0.
  const int level = savedState < 0 ? count + 1 + savedState : savedState;
  if (level < 1 || level > count) return FALSE;
  // A memory context's bitmap comes back only if no other context took it meanwhile.
  context->state = context->saved[static_cast<size_t>(level - 1)];
  // Drops the restored level and those above it: restoring level 2 of 3 leaves one saved state.
  context->saved.resize(static_cast<size_t>(level - 1));
  return TRUE;
}

int WINAPI GetDeviceCaps(HDC dc, int index) {
  Guard guard(Lock());
  const Dc* context = Find<Dc>(dc);
  if (context == nullptr) return 0;
  const Screen& screen = TheScreen();
  // The depth is the screen's except for a memory context, which answers for the bitmap it holds.
  // The palette and colour answers below all follow from this value.
  int bits = screen.bitsPixel;
  if (context->kind == DcKind::Memory) {
    const Bitmap* held = Find<Bitmap>(context->state.bitmap);
    if (held != nullptr) bits = held->bitsPixel;
  }
  const int mmPerInchTimes10 = 254;
  switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    // Millimetres in whole numbers, with 25.4 mm per inch scaled by ten on both sides: 1920 pixels
    // at 96 per inch give 1920 * 254 / 960 = 508.
    case HORZSIZE: return screen.width * mmPerInchTimes10 / (screen.pixelsPerInch * 10);
    case VERTSIZE: return screen.height * mmPerInchTimes10 / (screen.pixelsPerInch * 10);
    case HORZRES: return screen.width;
    case VERTRES: return screen.height;
    case BITSPIXEL: return bits;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    // 1 bit gives 2 colours and 4 bits give 16; 8 bits report the 20 that NUMRESERVED also names,
    // and deeper formats -1.
    case NUMCOLORS: return bits <= 8 ? (bits == 8 ? 20 : 1 << bits) : -1;
    case RASTERCAPS:
      return RC_BITBLT | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB | (bits == 8 ? RC_PALETTE : 0);
    case LOGPIXELSX:
    case LOGPIXELSY: return screen.pixelsPerInch;
    case SIZEPALETTE: return bits == 8 ? 256 : 0;
    case NUMRESERVED: return bits == 8 ? 20 : 0;
    // Of 32 bits per pixel only 24 carry colour, so 24 is the most reported; 16 stays 16.
    case COLORRES: return bits == 8 ? 18 : bits >= 24 ? 24 : bits;
    default: return 0;
  }
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF color) { return GdiDcExchange(dc, &DcState::textColor, color, CLR_INVALID); }
COLORREF WINAPI GetTextColor(HDC dc) { return Read(dc, &DcState::textColor, CLR_INVALID); }
COLORREF WINAPI SetBkColor(HDC dc, COLORREF color) { return GdiDcExchange(dc, &DcState::bkColor, color, CLR_INVALID); }
COLORREF WINAPI GetBkColor(HDC dc) { return Read(dc, &DcState::bkColor, CLR_INVALID); }

int WINAPI SetBkMode(HDC dc, int mode) {
  // An unknown mode is turned away before the state is touched. Zero is neither of the two modes,
  // so it can only mean failure.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return GdiDcExchange(dc, &DcState::bkMode, mode, 0);
}
int WINAPI GetBkMode(HDC dc) { return Read(dc, &DcState::bkMode, 0); }
// MM_TEXT is the only mode taken, which is what lets coordinates be converted by adding origins,
// with no scaling. Accepting another mode would break ToDevice.
int WINAPI SetMapMode(HDC dc, int mode) { return mode == MM_TEXT ? GdiDcExchange(dc, &DcState::mapMode, mode, 0) : 0; }
int WINAPI GetMapMode(HDC dc) { return Read(dc, &DcState::mapMode, 0); }
int WINAPI SetROP2(HDC dc, int mode) {
  // The modes run without gaps from R2_BLACK to R2_WHITE, so a range check is enough.
  return mode >= R2_BLACK && mode <= R2_WHITE ? GdiDcExchange(dc, &DcState::rop2, mode, 0) : 0;
}
int WINAPI GetROP2(HDC dc) { return Read(dc, &DcState::rop2, 0); }
// Fails with GDI_ERROR and not 0, because 0 is a real alignment (TA_LEFT | TA_TOP).
UINT WINAPI SetTextAlign(HDC dc, UINT align) { return GdiDcExchange(dc, &DcState::textAlign, align, GDI_ERROR); }

BOOL WINAPI SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetOrigin(dc, &DcState::viewportOrg, POINT{x, y}, previous);
}
BOOL WINAPI GetViewportOrgEx(HDC dc, POINT* origin) { return GetOrigin(dc, &DcState::viewportOrg, origin); }
BOOL WINAPI SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetOrigin(dc, &DcState::windowOrg, POINT{x, y}, previous);
}
BOOL WINAPI GetWindowOrgEx(HDC dc, POINT* origin) { return GetOrigin(dc, &DcState::windowOrg, origin); }

// Reads and moves the origin under one lock, so no other thread's change can fall between the two.
BOOL WINAPI OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous) {
  Guard guard(Lock());
  Dc* context = Find<Dc>(dc);
  if (context == nullptr) return FALSE;
  if (previous != nullptr) *previous = context->state.viewportOrg;
  context->state.viewportOrg.x += dx;
  context->state.viewportOrg.y += dy;
  return TRUE;
}

}  // extern "C"
