// Printer device contexts: a printer's graphics driver (its "Driver" module) driven through the
// engine's driver interface, with the printer's configuration module told of each step through
// DrvDocumentEvent, in the order Windows calls them. The drawing objects are the GDI's own.
#pragma once

#include <functional>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/spool/printer_interface.h"
#include "platform/engine/ddi_types.h"

struct DOCINFOW {
  int cbSize;
  LPCWSTR lpszDocName;
  LPCWSTR lpszOutput;
  LPCWSTR lpszDatatype;
  DWORD fwType;
};

#define SP_ERROR (-1)

extern "C" {

// A DC of the printer `device` (the driver and port names are not used). The configuration module
// sees CREATEDCPRE before the driver's PDEV is made, from its replacement devmode when it gives one,
// and CREATEDCPOST after; a -1 from either (or a driver that cannot be loaded or refuses the devmode)
// gives null.
HDC WINAPI CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR port, const DEVMODEW* devmode);
// A new devmode for the DC between pages: RESETDCPRE, a new PDEV reset from the old one, RESETDCPOST.
// Null (the DC unchanged) on failure.
HDC WINAPI ResetDCW(HDC dc, const DEVMODEW* devmode);
// The job id (positive), or SP_ERROR.
int WINAPI StartDocW(HDC dc, const DOCINFOW* docInfo);
int WINAPI StartPage(HDC dc);
int WINAPI EndPage(HDC dc);
int WINAPI EndDoc(HDC dc);
int WINAPI AbortDoc(HDC dc);
// The driver's answer to a private escape (DrvEscape); -1 when the DC is not a printer's.
int WINAPI ExtEscape(HDC dc, int escape, int inputSize, LPCSTR input, int outputSize, LPSTR output);

}  // extern "C"

namespace kvt::gdi {

// Whether the handle is a printer DC; DeleteDC ends such a DC through DeletePrinterDc.
bool IsPrinterDc(HDC dc);
BOOL DeletePrinterDc(HDC dc);

// What the GDI's drawing calls on a printer DC hand to its graphics driver, as the engine does.
using PrinterTextOutFn = BOOL (*)(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*,
                                  POINTL*, MIX);
using PrinterStrokePathFn = BOOL (*)(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*, LINEATTRS*, MIX);
using PrinterFillPathFn = BOOL (*)(SURFOBJ*, PATHOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX, ULONG);
struct PrinterDrawTarget {
  SURFOBJ* surface;
  PrinterTextOutFn textOut;
  PrinterStrokePathFn strokePath;
  PrinterFillPathFn fillPath;
  LONG resolution;
};
// The driver's surface and drawing entries while the DC is in a page; false otherwise.
bool PrinterDrawTargetOf(HDC dc, PrinterDrawTarget* target);
// TextOutW, Polygon and Ellipse on a printer DC: drawn through the driver in the DC's font, pen,
// brush and text colour.
BOOL PrinterTextOut(HDC dc, int x, int y, LPCWSTR text, UINT count);
BOOL PrinterPolygon(HDC dc, const POINT* points, int count);
BOOL PrinterEllipse(HDC dc, int left, int top, int right, int bottom);

}  // namespace kvt::gdi

namespace kvt::test {

// Whether jobs of a printer are spooled as EMF: the application's DC then raises STARTDOCPOST before
// the driver's document start (which the spooler's playback makes). Off for every printer at first.
void SetEmfSpooling(const std::u16string& printerName, bool on);

// What a printer DC does, as it happens: document events (with their nesting depth, 0 for one the
// application's call raised) and the escapes the driver receives.
struct PrinterDcCall {
  enum Kind { Event, Escape } kind;
  int code;          // the event or the escape code
  int depth;         // events already running on the DC when this one was raised
  ULONG inputSize;   // escape input bytes
  ULONG outputSize;  // escape output bytes
  int result;
  const void* input = nullptr;  // escape input, readable during the observer's call only
};
using PrinterDcObserver = std::function<void(HDC, const PrinterDcCall&)>;
void SetPrinterDcObserver(PrinterDcObserver observer);

// The driver's surface object of a printer DC (for drawing through the driver interface directly);
// null when the DC is not a printer's.
void* PrinterDcSurface(HDC dc);

}  // namespace kvt::test
