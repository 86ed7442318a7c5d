// The pen of strokes: line attributes and the transform of geometric lines.
#include <vector>

#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/commands/engine_object_commands.h"

namespace kvt::stream {
namespace {

// Turns line attributes into pen commands and sets the coordinate transform for geometric lines.
// Cosmetic lines carry integer widths and style lengths, geometric lines carry floats. Float
// values go out in the shorter integer commands when CheckFloatParam accepts them and in the float
// commands otherwise.
const LONG kAlternateStyle[] = {1, 1};
constexpr FLOATL kMinMiterLimit = 1.0f;

BOOL GeometricStyle(PKVTSTREAM s, const LINEATTRS* line) {
  const DWORD n = line->pstyle != nullptr ? line->cstyle : 0;
  std::vector<FLOATL> lengths(n);
  for (DWORD i = 0; i < n; ++i) lengths[i] = line->pstyle[i].e;
  const FLOATL phase = line->elStyleState.e;
  // The choice covers the whole style: one length or a phase that does not pass sends everything
  // in float form.
  if (CheckFloatParam(lengths.data(), n) && CheckFloatParam(&phase, 1)) {
    std::vector<LONG> whole(n);
    ConvertFloatParam(whole.data(), lengths.data(), n);
    LONG wholePhase = 0;
    ConvertFloatParam(&wholePhase, &phase, 1);
    return kvt_setlinestyle(s, line->fl, wholePhase, whole.data(), n);
  }
  return kvt_setlinestyleF(s, line->fl, phase, lengths.data(), n);
}

BOOL CosmeticStyle(PKVTSTREAM s, const LINEATTRS* line) {
  // An alternate style replaces whatever pstyle holds with one on, one off, from phase 0.
  if ((line->fl & LA_ALTERNATE) != 0) return kvt_setlinestyle(s, line->fl, 0, kAlternateStyle, 2);
  const DWORD n = line->pstyle != nullptr ? line->cstyle : 0;
  std::vector<LONG> lengths(n);
  for (DWORD i = 0; i < n; ++i) lengths[i] = line->pstyle[i].l;
  return kvt_setlinestyle(s, line->fl, line->elStyleState.l, lengths.data(), n);
}

}  // namespace

BOOL kvt_setlineattrs(PKVTSTREAM s, const LINEATTRS* line) {
  if (line == nullptr) return FALSE;
  // The flag decides which member of the width and style unions is valid. Read as an integer, a
  // geometric width of 1.0 would come out as 1065353216.
  if ((line->fl & LA_GEOMETRIC) == 0) return kvt_setlinewidth(s, line->elWidth.l) && CosmeticStyle(s, line);
  BOOL ok = kvt_setlinejoin(s, line->iJoin) && kvt_setlinecap(s, line->iEndCap);
  // Limits below 1 are raised, so 0.5 is sent as 1.
  const FLOATL limit = line->eMiterLimit < kMinMiterLimit ? kMinMiterLimit : line->eMiterLimit;
  if (ok) {
    LONG whole = 0;
    ConvertFloatParam(&whole, &limit, 1);
    ok = CheckFloatParam(&limit, 1) ? kvt_setlinemiter(s, whole) : kvt_setlinemiterF(s, limit);
  }
  if (ok) {
    const FLOATL width = line->elWidth.e;
    LONG whole = 0;
    ConvertFloatParam(&whole, &width, 1);
    ok = CheckFloatParam(&width, 1) ? kvt_setlinewidth(s, whole) : kvt_setlinewidthF(s, width);
  }
  return ok && GeometricStyle(s, line);
}

BOOL kvt_geolinexform(PKVTSTREAM s, const LINEATTRS*, XFORMOBJ* xform) {
  KvtGraphicsState& gs = s->gs;
  // Cleared first, so that a failure further down leaves the line transform marked as not set.
  gs.xformKind &= ~kXformLine;
  XFORML m{};
  const ULONG kind = XFORMOBJ_iGetXform(xform, &m);
  if (kind == 0xFFFFFFFFu) return FALSE;
  FLOATL line[6] = {m.eM11, m.eM12, m.eM21, m.eM22, m.eDx, m.eDy};
  // For a pure scale only the two diagonal entries are used; the others are forced to zero.
  if (kind == GX_SCALE) line[1] = line[2] = line[4] = line[5] = 0.0f;
  for (int i = 0; i < 6; ++i) gs.engineXform[i] = line[i];
  gs.engineScale[0] = line[0];
  gs.engineScale[1] = line[3];
  FLOATOBJ combined[6];
  CombineXform(combined, line, gs.ctm);
  FLOATL matrix[6];
  for (int i = 0; i < 6; ++i) matrix[i] = combined[i];
  // This call reports success as 0, the reverse of the BOOL writers.
  if (pdl_ctrl_setcoordinate(s, matrix) != 0) return FALSE;
  gs.xformKind |= kXformLine;
  return TRUE;
}

}  // namespace kvt::stream
