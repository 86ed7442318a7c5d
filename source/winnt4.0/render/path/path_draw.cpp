/*
 * Sends strokes and fills of engine paths as one ellipse or box command where the path and line
 * allow it, and through DrvCommonPath and kvt_drawpath otherwise. The entry points set line
 * attributes, colours and fill mode as needed before drawing, because the draw commands use the
 * state then in force. Strokes, filled or not, share StrokeShape, which asks IsDirect before it
 * uses a shape; plain fills involve no line and look only at the path. Shapes go out in whole
 * pixels when their bounds pass the parameter check, and in floating point otherwise.
 */
#include "winnt4.0/render/path/path_draw.h"

#include "winnt4.0/render/brush/object_color.h"
#include "winnt4.0/render/brush/rop_tables.h"
#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/commands/engine_object_commands.h"
#include "winnt4.0/render/path/path_enum.h"
#include "winnt4.0/render/path/path_shapes.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {
namespace {

using namespace kvt::stream;

RECTFL ToFloat(const RECTFX& r) {
  // Engine coordinates are 28.4 fixed point: 40 becomes 2.5 pixels.
  return RECTFL{r.xLeft / 16.0f, r.yTop / 16.0f, r.xRight / 16.0f, r.yBottom / 16.0f};
}

BOOL Ellipse(KvtStream* s, PATHOBJ* path, BYTE drawMode) {
  RECTFX b{};
  // The bounding box alone describes the ellipse, so the path's curves are not read.
  PATHOBJ_vGetBounds(path, &b);
  const RECTFL f = ToFloat(b);
  if (!CheckEllipseParam(&f)) return kvt_drawellipseF(s, drawMode, &f);
  RECTL whole;
  ConvertRectflParam(&whole, &f, 1);
  return kvt_drawellipse(s, drawMode, &whole);
}

BOOL Box(KvtStream* s, const RECTFX& r, BYTE drawMode) {
  const RECTFL f = ToFloat(r);
  if (!CheckRectflParam(&f, 1)) return kvt_drawboxF(s, drawMode, &f);
  RECTL whole;
  ConvertRectflParam(&whole, &f, 1);
  return kvt_drawbox(s, drawMode, &whole);
}

// A path drawn through the B commands; a geometric line draws under its line transform.
BOOL CommonPath(KvtStream* s, PATHOBJ* path, const LINEATTRS* line, XFORMOBJ* xform, BYTE drawMode) {
  BOOL drawn = FALSE;
  if (!DrvCommonPath(s, path, nullptr, 0, &drawn)) return FALSE;
  // A path of moves alone leaves nothing to draw; that is a success without a draw command.
  if (!drawn) return TRUE;
  const bool geometric = line != nullptr && (line->fl & LA_GEOMETRIC) != 0;
  // Also true when a line transform was already in force before this call, so that one is taken
  // back too.
  const bool lineXform = geometric || (s->gs.xformKind & kXformLine) != 0;
  // Copied before kvt_geolinexform, so the same coordinates can be set again after the stroke. The
  // path's points have been written by then, ahead of the line transform.
  FLOATL saved[6];
  for (int i = 0; i < 6; ++i) saved[i] = s->gs.ctm[i];
  if (geometric && !kvt_geolinexform(s, line, xform)) return FALSE;
  if (!kvt_drawpath(s, drawMode)) return FALSE;
  if (lineXform) {
    if (pdl_ctrl_setcoordinate(s, saved) != 0) return FALSE;
    s->gs.xformKind &= ~kXformLine;
  }
  return TRUE;
}

// The stroke of a path, with draw mode 1 or 3 (the pen and brush already set).
BOOL StrokeShape(KvtStream* s, PATHOBJ* path, LINEATTRS* line, XFORMOBJ* xform, BYTE drawMode) {
  RECTFX rect{};
  // IsDirect keeps a geometric line away from the ellipse command altogether, and from the box
  // command unless its transform is the identity. Such paths, and lines with a dash style, fall
  // through to CommonPath.
  if ((path->fl & PO_ELLIPSE) != 0 && IsDirect(line, xform, kShapeEllipse)) return Ellipse(s, path, drawMode);
  if (PathIsOneRect(path, &rect) && IsDirect(line, xform, kShapeRect)) {
    // The two corners come in the order the path was drawn. Sorting them puts the smaller values
    // at left and top, so the growth by one below widens the box.
    KVT_WinRect2DevRectFX(&rect, rect.xLeft, rect.yTop, rect.xRight, rect.yBottom, 0);
    if (rect.xLeft == rect.xRight && rect.yTop == rect.yBottom) {
      // A point: a sixteenth of a pixel with round joins keeps it visible.
      rect.xRight += 1;
      rect.yBottom += 1;
      if (!kvt_setlinejoin(s, JOIN_ROUND)) return FALSE;
    }
    return Box(s, rect, drawMode);
  }
  return CommonPath(s, path, line, xform, drawMode);
}

}  // namespace

BOOL StrokePath_pdl(Pdev* pdev, PATHOBJ* path, XFORMOBJ* xform, BRUSHOBJ* brush, POINTL* origin, LINEATTRS* line,
                    MIX mix) {
  KvtStream* s = &pdev->stream;
  if (!kvt_setlineattrs(s, line) || !SetObjectColor(pdev, kTargetPen, origin, brush, MixToRop4(mix))) return FALSE;
  return StrokeShape(s, path, line, xform, kDrawStroke);
}

BOOL FillPath_pdl(Pdev* pdev, PATHOBJ* path, CLIPOBJ* selfClip, BRUSHOBJ* brush, POINTL* origin, MIX mix,
                  ULONG fillMode) {
  KvtStream* s = &pdev->stream;
  // With a selfClip the colour is set only in the one-rectangle branch below, so selfClip may be
  // passed only for a path that is one rectangle, which IsSelfClip tests.
  if (selfClip == nullptr && !SetObjectColor(pdev, kTargetBrush, origin, brush, MixToRop4(mix))) return FALSE;
  if (!kvt_setfillmode(s, fillMode)) return FALSE;
  if ((path->fl & PO_ELLIPSE) != 0) return Ellipse(s, path, kDrawFill);
  RECTFX rect{};
  if (PathIsOneRect(path, &rect)) {
    KVT_WinRect2DevRectFX(&rect, rect.xLeft, rect.yTop, rect.xRight, rect.yBottom, 0);
    if (selfClip != nullptr) {
      const POINTL zero{0, 0};
      if (!SetObjectColor(pdev, kTargetBrush, origin != nullptr ? origin : &zero, brush, MixToRop4(mix)))
        return FALSE;
      // A rectangle from 0 to 160 in 28.4 against a clip of 5 to 20 pixels becomes 80 to 160, that
      // is pixels 5 to 10. One that ends before the clip begins comes back crossed, with left
      // greater than right.
      SelfClipFX(&rect, rect.xLeft, rect.yTop, rect.xRight, rect.yBottom, selfClip);
      // Nothing of the rectangle lies inside the clip: there is nothing to draw.
      if (rect.xLeft > rect.xRight || rect.yTop > rect.yBottom) return TRUE;
    }
    return Box(s, rect, kDrawFill);
  }
  BOOL drawn = FALSE;
  return DrvCommonPath(s, path, nullptr, 0, &drawn) && kvt_drawpath(s, kDrawFill);
}

BOOL StrokeAndFillPath_pdl(Pdev* pdev, PATHOBJ* path, XFORMOBJ* xform, BRUSHOBJ* stroke, LINEATTRS* line,
                           BRUSHOBJ* fill, POINTL* origin, MIX mix, ULONG fillMode) {
  KvtStream* s = &pdev->stream;
  // The engine gives one mix for both parts, so pen and brush share the rop; both must be set
  // before the single command that strokes and fills.
  const ROP4 rop = MixToRop4(mix);
  if (!kvt_setlineattrs(s, line) || !SetObjectColor(pdev, kTargetPen, origin, stroke, rop) ||
      !SetObjectColor(pdev, kTargetBrush, origin, fill, rop) || !kvt_setfillmode(s, fillMode))
    return FALSE;
  return StrokeShape(s, path, line, xform, kDrawStrokeAndFill);
}

}  // namespace kvt::render
