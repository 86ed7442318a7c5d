// The GDI's drawing calls on a printer DC: text, polygons and ellipses handed to the printer's
// graphics driver as the engine hands them, in the DC's font, pen, brush and colours, at device
// positions of the DC's origins.
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/engine_draw.h"
#include "platform/engine/engine_draw_hooks.h"
#include "platform/engine/engine_font.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_printer.h"

namespace kvt::gdi {
namespace {

using engine::Owned;

constexpr MIX kCopyPen = 0x0D0D;
constexpr FLONG kFillAlternate = 1;
constexpr double kKappa = 0.5522847498;  // control-point distance of a quarter ellipse
constexpr double kGdiPrinterDrawPi = 3.14159265358979323846;

POINTFIX Fix(double x, double y) {
  return POINTFIX{static_cast<FIX>(std::lround(x * 16)), static_cast<FIX>(std::lround(y * 16))};
}

// The DC's state and where logical (0, 0) lies in device pixels.
struct Snapshot {
  DcState state;
  POINT shift;
};

bool SnapshotOf(HDC dc, Snapshot* out) {
  Guard guard(Lock());
  const Dc* context = Find<Dc>(dc);
  if (context == nullptr) return false;
  out->state = context->state;
  out->shift = {context->state.viewportOrg.x - context->state.windowOrg.x,
                context->state.viewportOrg.y - context->state.windowOrg.y};
  return true;
}

LOGFONTW SelectedLogFont(const DcState& state) {
  Guard guard(Lock());
  const Font* font = Find<Font>(state.font);
  return font != nullptr ? font->logFont : LOGFONTW{};
}

// The nearest installed face serves the logical font: one the system lacks prints in another.
FONTOBJ* GdiPrinterDrawRealizeFont(const LOGFONTW& lf, LONG resolution) {
  engine::FontRequest request;
  request.face = std::u16string(lf.lfFaceName, std::char_traits<WCHAR>::length(lf.lfFaceName));
  request.emHeight = lf.lfHeight != 0 ? std::labs(lf.lfHeight) : 50;
  request.bold = lf.lfWeight >= 700;
  request.italic = lf.lfItalic != 0;
  request.charSet = lf.lfCharSet;
  request.pitchAndFamily = lf.lfPitchAndFamily;
  request.resolution = resolution;
  request.escapement = lf.lfEscapement;
  return engine::CreateTrueTypeFont(request);
}

// The engine hands baseline points; GDI text is placed by the top of its cell, which a turned font
// turns about that corner: the baseline lies the ascent away along the cell's downward side.
POINTL BaselineOf(FONTOBJ* font, LONG escapement, POINTL topLeft) {
  const IFIMETRICS* ifi = FONTOBJ_pifi(font);
  if (ifi == nullptr || ifi->fwdUnitsPerEm <= 0) return topLeft;
  const LONG ascent = static_cast<LONG>(static_cast<LONGLONG>(ifi->fwdWinAscender) *
                                        static_cast<LONG>(font->ulStyleSize) / ifi->fwdUnitsPerEm);
  if (escapement % 3600 == 0) return {topLeft.x, topLeft.y + ascent};
  const double angle = (escapement % 3600) * kGdiPrinterDrawPi / 1800.0;
  return {topLeft.x + static_cast<LONG>(std::lround(ascent * std::sin(angle))),
          topLeft.y + static_cast<LONG>(std::lround(ascent * std::cos(angle)))};
}

// The selected pen as the driver's line attributes and brush; no brush for a null pen.
struct PenParts {
  LINEATTRS attrs{};
  Owned<XFORMOBJ> xform{engine::CreateXform(XFORML{1, 0, 0, 1, 0, 0})};
  Owned<BRUSHOBJ> brush;

  explicit PenParts(const DcState& state) {
    Pen pen;
    {
      Guard guard(Lock());
      if (const Pen* selected = Find<Pen>(state.pen); selected != nullptr) pen = *selected;
    }
    if (pen.style == PS_NULL) return;
    brush.reset(engine::CreateSolidBrush(pen.color));
    const bool geometric = pen.width > 1;
    attrs.fl = geometric ? LA_GEOMETRIC : 0;
    attrs.iJoin = JOIN_MITER;
    attrs.iEndCap = ENDCAP_SQUARE;
    attrs.eMiterLimit = 10.0f;
    if (geometric) {
      attrs.elWidth.e = static_cast<FLOATL>(pen.width);
    } else {
      attrs.elWidth.l = 1;
    }
  }
};

// The shape stroked with the pen and filled with the brush unless it is hollow.
BOOL DrawShape(HDC dc, PATHOBJ* path) {
  PrinterDrawTarget target{};
  Snapshot snap{};
  if (path == nullptr || !PrinterDrawTargetOf(dc, &target) || !SnapshotOf(dc, &snap)) return FALSE;
  Brush fill;
  bool filled = false;
  {
    Guard guard(Lock());
    if (const Brush* brush = Find<Brush>(snap.state.brush); brush != nullptr && brush->style != BS_NULL) {
      fill = *brush;
      filled = true;
    }
  }
  POINTL origin{0, 0};
  if (filled) {
    Owned<BRUSHOBJ> brush(engine::CreateSolidBrush(fill.color));
    if (target.fillPath == nullptr ||
        !target.fillPath(target.surface, path, nullptr, brush.get(), &origin, kCopyPen, kFillAlternate)) {
      return FALSE;
    }
  }
  PenParts pen(snap.state);
  if (pen.brush == nullptr) return TRUE;
  return target.strokePath != nullptr && target.strokePath(target.surface, path, nullptr, pen.xform.get(),
                                                           pen.brush.get(), &origin, &pen.attrs, kCopyPen);
}

}  // namespace

BOOL PrinterTextOut(HDC dc, int x, int y, LPCWSTR text, UINT count) {
  PrinterDrawTarget target{};
  Snapshot snap{};
  if (!PrinterDrawTargetOf(dc, &target) || !SnapshotOf(dc, &snap) || target.textOut == nullptr) return FALSE;
  if (count == 0) return TRUE;
  if (text == nullptr) return FALSE;
  const LOGFONTW logFont = SelectedLogFont(snap.state);
  FONTOBJ* font = GdiPrinterDrawRealizeFont(logFont, target.resolution);
  if (font == nullptr) return FALSE;
  const POINTL origin = BaselineOf(font, logFont.lfEscapement, {x + snap.shift.x, y + snap.shift.y});
  STROBJ* run = engine::CreateString(font, std::u16string(text, count), origin, {});
  Owned<BRUSHOBJ> ink(engine::CreateSolidBrush(snap.state.textColor));
  const BOOL drawn = run != nullptr && target.textOut(target.surface, run, font, nullptr, nullptr, nullptr, ink.get(),
                                                      nullptr, nullptr, kCopyPen);
  engine::DeleteString(run);
  engine::DeleteFont(font);
  return drawn;
}

BOOL PrinterPolygon(HDC dc, const POINT* points, int count) {
  Snapshot snap{};
  if (points == nullptr || count < 2 || !SnapshotOf(dc, &snap)) return FALSE;
  Owned<PATHOBJ> path(EngCreatePath());
  std::vector<POINTFIX> rest;
  for (int i = 1; i < count; ++i) rest.push_back(Fix(points[i].x + snap.shift.x, points[i].y + snap.shift.y));
  PATHOBJ_bMoveTo(path.get(), Fix(points[0].x + snap.shift.x, points[0].y + snap.shift.y));
  PATHOBJ_bPolyLineTo(path.get(), rest.data(), static_cast<ULONG>(rest.size()));
  PATHOBJ_bCloseFigure(path.get());
  return DrawShape(dc, path.get());
}

BOOL PrinterEllipse(HDC dc, int left, int top, int right, int bottom) {
  Snapshot snap{};
  if (!SnapshotOf(dc, &snap)) return FALSE;
  const double cx = (left + right) / 2.0 + snap.shift.x, cy = (top + bottom) / 2.0 + snap.shift.y;
  const double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
  const double kx = rx * kKappa, ky = ry * kKappa;
  const POINTFIX curves[12] = {
      Fix(cx + rx, cy + ky), Fix(cx + kx, cy + ry), Fix(cx, cy + ry), Fix(cx - kx, cy + ry),
      Fix(cx - rx, cy + ky), Fix(cx - rx, cy),      Fix(cx - rx, cy - ky), Fix(cx - kx, cy - ry),
      Fix(cx, cy - ry),      Fix(cx + kx, cy - ry), Fix(cx + rx, cy - ky), Fix(cx + rx, cy)};
  Owned<PATHOBJ> path(EngCreatePath());
  PATHOBJ_bMoveTo(path.get(), Fix(cx + rx, cy));
  PATHOBJ_bPolyBezierTo(path.get(), curves, 12);
  PATHOBJ_bCloseFigure(path.get());
  engine::MarkPathEllipse(path.get());
  return DrawShape(dc, path.get());
}

}  // namespace kvt::gdi
