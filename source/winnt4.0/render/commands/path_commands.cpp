// B family: path construction, with the subpath start and current point the writers keep.
#include <vector>

#include "winnt4.0/render/commands/drawing_commands.h"
#include "winnt4.0/render/stream/packet.h"

namespace kvt::stream {
namespace {

// Writes path commands in integer, float and delta form and keeps the subpath start and the
// current point in s->path. The delta form is encoded relative to that point, so it relies on the
// earlier path calls having kept it up to date. Long point lists are split because a command
// counts its points or curve segments in 16 bits. Splitting works since a following command
// carries on from the last point of the one before.
constexpr DWORD kMaxPoints = 65535;
constexpr DWORD kMaxCurvePointsSplit = 65535;  // 21845 segments
constexpr DWORD kCurveSplitSegments = 65536;

// Fix2Real yields the bit pattern of a float, which is turned into a real float value here for
// PutF32 and f32.
FLOATL FixToFloat(FIX v) { return BitsToFloat(Fix2Real(v)); }

void SetCurrent(PKVTSTREAM s, LONG x, LONG y, BOOL integral) {
  s->path.current = POINTL{x, y};
  s->path.currentIntegral = integral;
}

// The length covers the 6 fixed bytes and 4 per point, so 3 points give 18. The u32 of 6 is where
// the points begin.
BOOL LineChunk(PKVTSTREAM s, const POINTL* points, DWORD n) {
  BOOL ok = KvtPacket<6>(KvtLineTo, 6 + 4 * n).u16(static_cast<WORD>(n)).u32(6).write(s);
  for (DWORD i = 0; i < n && ok; ++i) ok = PutI16(s, points[i].x) && PutI16(s, points[i].y);
  return ok;
}

BOOL LineChunkF(PKVTSTREAM s, const POINTFIX* points, DWORD n) {
  BOOL ok = KvtPacket<6>(KvtLineToF, 6 + 8 * n).u16(static_cast<WORD>(n)).u32(6).write(s);
  for (DWORD i = 0; i < n && ok; ++i) ok = PutF32(s, FixToFloat(points[i].x)) && PutF32(s, FixToFloat(points[i].y));
  return ok;
}

// One B0 command; the deltas are encoded before the header so its length is exact.
BOOL LineChunkV(PKVTSTREAM s, const POINTL* points, DWORD n) {
  std::vector<BYTE> deltas;
  deltas.reserve(6ull * n);
  LONG x = s->path.current.x;
  LONG y = s->path.current.y;
  for (DWORD i = 0; i < n; ++i) {
    // Each delta is taken from the previous point, the first from the current point. From (10,10),
    // the points (13,10) and (13,8) give 3, 0, 0, -2.
    for (LONG d : {points[i].x - x, points[i].y - y}) {
      BYTE bytes[4];
      DWORD length = 0;
      // An unencodable delta ends the call before this chunk's header is written and with the
      // current point unchanged.
      if (!LONG2VariableLength(bytes, d, &length)) return FALSE;
      deltas.insert(deltas.end(), bytes, bytes + length);
    }
    x = points[i].x;
    y = points[i].y;
  }
  const DWORD d = static_cast<DWORD>(deltas.size());
  BOOL ok = KvtPacket<10>(KvtLineToV, 10 + d).u16(static_cast<WORD>(n)).u32(d).u32(10).write(s) &&
            pswrite(s, deltas.data(), d);
  // The next chunk takes its first delta from here, so this has to be updated per chunk.
  SetCurrent(s, x, y, TRUE);
  return ok;
}

template <typename Point, typename WriteChunk>
BOOL Split(const Point* points, DWORD n, DWORD chunk, WriteChunk write) {
  BOOL ok = TRUE;
  // 70000 points go out as 65535 and then 4465.
  for (DWORD done = 0; done < n && ok; done += chunk) ok = write(points + done, n - done < chunk ? n - done : chunk);
  return ok;
}

// Curves go out while at least 65536 segments remain in commands of 21845 segments, then the rest at once.
template <typename Point, typename WriteSegments>
BOOL SplitCurves(const Point* points, DWORD n, WriteSegments write) {
  BOOL ok = TRUE;
  DWORD c = n;
  // With exactly 65536 segments, one command of 21845 goes out and the remaining 43691 follow in a
  // single command, which fits the 16-bit count.
  while (ok && c / 3 >= kCurveSplitSegments) {
    ok = write(points, kMaxCurvePointsSplit / 3);
    points += kMaxCurvePointsSplit;
    c -= kMaxCurvePointsSplit;
  }
  // One or two points left over after the last full triple are not written.
  if (ok && c / 3 != 0) ok = write(points, c / 3);
  return ok;
}

}  // namespace

BOOL kvt_newpath(PKVTSTREAM s) {
  s->path = KvtPathState{{0, 0}, TRUE, {0, 0}, TRUE};
  return WriteEmptyCommand(s, KvtNewPath);
}

BOOL kvt_moveto(PKVTSTREAM s, LONG x, LONG y) {
  s->path.start = POINTL{x, y};
  s->path.startIntegral = TRUE;
  s->path.current = POINTL{x, y};
  return KvtPacket<4>(KvtMoveTo, 4).i16(x).i16(y).write(s);
}

BOOL kvt_movetoF(PKVTSTREAM s, FIX x, FIX y) {
  // The state keeps whole units, rounded down: 37 in 28.4 is 2.3125 and is kept as 2, -8 is -0.5
  // and is kept as -1. The command itself carries the fraction, and the FALSE flags record that
  // the kept point may not be exact.
  s->path.start = POINTL{x >> 4, y >> 4};
  s->path.startIntegral = FALSE;
  SetCurrent(s, x >> 4, y >> 4, FALSE);
  return KvtPacket<8>(KvtMoveToF, 8).f32(FixToFloat(x)).f32(FixToFloat(y)).write(s);
}

BOOL kvt_closepath(PKVTSTREAM s) {
  // Closing returns the current point to the start of the subpath, along with whether that start
  // was integral.
  SetCurrent(s, s->path.start.x, s->path.start.y, s->path.startIntegral);
  return WriteEmptyCommand(s, KvtClosePath);
}

BOOL kvt_drawpath(PKVTSTREAM s, BYTE drawMode) {
  // The mode must precede the draw command it applies to.
  kvt_setdrawmode(s, drawMode);
  return WriteEmptyCommand(s, KvtDrawPath);
}

BOOL kvt_lineto(PKVTSTREAM s, const POINTL* points, DWORD n) {
  if (points == nullptr || n == 0) return FALSE;
  SetCurrent(s, points[n - 1].x, points[n - 1].y, TRUE);
  return Split(points, n, kMaxPoints, [s](const POINTL* p, DWORD k) { return LineChunk(s, p, k); });
}

BOOL kvt_linetoF(PKVTSTREAM s, const POINTFIX* points, DWORD n) {
  if (points == nullptr || n == 0) return FALSE;
  SetCurrent(s, points[n - 1].x >> 4, points[n - 1].y >> 4, FALSE);
  return Split(points, n, kMaxPoints, [s](const POINTFIX* p, DWORD k) { return LineChunkF(s, p, k); });
}

BOOL kvt_linetoV(PKVTSTREAM s, const POINTL* points, DWORD n) {
  // The current point is not moved up front as in the other line calls, because the check and the
  // first delta still need the old one. Checking the full list first means a refused list writes
  // nothing.
  if (points == nullptr || n == 0 || !CheckLinetoVParam(s, points, n)) return FALSE;
  return Split(points, n, kMaxPoints, [s](const POINTL* p, DWORD k) { return LineChunkV(s, p, k); });
}

BOOL kvt_curveto(PKVTSTREAM s, const POINTL* points, DWORD n) {
  if (points == nullptr || n < 3) return FALSE;
  // With 8 points, 6 are used and the current point becomes the sixth.
  const DWORD used = n - n % 3;
  SetCurrent(s, points[used - 1].x, points[used - 1].y, TRUE);
  return SplitCurves(points, n, [s](const POINTL* p, DWORD segments) {
    // The count is in segments, while the length takes 12 bytes for each: three points of two
    // 16-bit values.
    BOOL ok = KvtPacket<6>(KvtCurveTo, 6 + 12 * segments).u16(static_cast<WORD>(segments)).u32(6).write(s);
    for (DWORD i = 0; i < 3 * segments && ok; ++i) ok = PutI16(s, p[i].x) && PutI16(s, p[i].y);
    return ok;
  });
}

BOOL kvt_curvetoF(PKVTSTREAM s, const POINTFIX* points, DWORD n) {
  if (points == nullptr || n < 3) return FALSE;
  const DWORD used = n - n % 3;
  SetCurrent(s, points[used - 1].x >> 4, points[used - 1].y >> 4, FALSE);
  return SplitCurves(points, n, [s](const POINTFIX* p, DWORD segments) {
    BOOL ok = KvtPacket<6>(KvtCurveToF, 6 + 24 * segments).u16(static_cast<WORD>(segments)).u32(6).write(s);
    for (DWORD i = 0; i < 3 * segments && ok; ++i) ok = PutF32(s, FixToFloat(p[i].x)) && PutF32(s, FixToFloat(p[i].y));
    return ok;
  });
}

}  // namespace kvt::stream
