// C family shapes: ellipses and boxes, each after 'A','K' with the caller's draw mode.
#include "winnt4.0/render/commands/drawing_commands.h"
#include "winnt4.0/render/stream/packet.h"

namespace kvt::stream {
namespace {

// The ellipse packets give a start angle of 0 and this end angle, so the outline closes.
constexpr WORD kFullCircle = 360;

BOOL Box(PKVTSTREAM s, const RECTL* b) {
  return KvtPacket<8>(KvtBox, 8).i16(b->left).i16(b->top).i16(b->right).i16(b->bottom).write(s);
}

BOOL BoxF(PKVTSTREAM s, const RECTFL* b) {
  return KvtPacket<16>(KvtBoxF, 16).f32(b->left).f32(b->top).f32(b->right).f32(b->bottom).write(s);
}

}  // namespace

BOOL kvt_drawellipse(PKVTSTREAM s, BYTE drawMode, const RECTL* b) {
  kvt_setdrawmode(s, drawMode);
  const LONG rx = (b->right - b->left) / 2;
  const LONG ry = (b->bottom - b->top) / 2;
  // Integer halving drops an odd unit: left 10 and right 21 give rx 5 and centre 15. A side of 1
  // gives a zero radius, so such a thin shape goes out as a box instead.
  if (rx == 0 || ry == 0) return Box(s, b);
  KvtPacket<12> p(KvtEllipse, 12);
  return p.i16(b->left + rx).i16(b->top + ry).i16(rx).i16(ry).u16(0).u16(kFullCircle).write(s);
}

BOOL kvt_drawellipseF(PKVTSTREAM s, BYTE drawMode, const RECTFL* b) {
  kvt_setdrawmode(s, drawMode);
  const FLOATL rx = (b->right - b->left) / 2;
  const FLOATL ry = (b->bottom - b->top) / 2;
  // Written as negated tests so that a NaN radius, for which > is false, takes the box path
  // together with zero and negative ones.
  if (!(rx > 0) || !(ry > 0)) return BoxF(s, b);
  KvtPacket<24> p(KvtEllipseF, 24);
  return p.f32(b->left + rx).f32(b->top + ry).f32(rx).f32(ry).f32(0).f32(kFullCircle).write(s);
}

BOOL kvt_drawbox(PKVTSTREAM s, BYTE drawMode, const RECTL* b) {
  kvt_setdrawmode(s, drawMode);
  return Box(s, b);
}

BOOL kvt_drawboxF(PKVTSTREAM s, BYTE drawMode, const RECTFL* b) {
  kvt_setdrawmode(s, drawMode);
  return BoxF(s, b);
}

}  // namespace kvt::stream
