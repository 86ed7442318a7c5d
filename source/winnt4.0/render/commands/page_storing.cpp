// Page-storing commands and the storing state of PageCtrl they move through.
#include "winnt4.0/render/commands/control_commands.h"
#include "winnt4.0/render/stream/packet.h"

namespace kvt::stream {
namespace {

// Steps a print job through page storing: init leaves state 0 for set up, start enters a page,
// stop returns to set up, and dispose goes back to 0. Each of these steps returns -1 without
// writing when called in the wrong state. The state moves before the command is written, so a
// failed write does not undo it. Output of a stored page depends only on the job having started.
INT PageStoringResult(BOOL ok) { return ok ? 0 : -1; }

}  // namespace

INT pdl_ctrl_pageStoring_init(PKVTSTREAM s, WORD firstPage, WORD pagesPerUse) {
  PageCtrl& pc = s->pageCtrl;
  if (!(pc.jobFlags & kJobStarted) || pc.storingState != 0) return -1;
  pc.storingState = kStoringSetUp;
  pc.firstStoredPage = firstPage;
  pc.storedPages = 0;
  return PageStoringResult(KvtPacket<4>(KvtPageStoringInit, 4).u16(firstPage).u16(pagesPerUse).write(s));
}

INT pdl_ctrl_pageStoring_start(PKVTSTREAM s, WORD page, DWORD kind, DWORD fewColor, WORD fewColorValue,
                               DWORD fewColorMode) {
  PageCtrl& pc = s->pageCtrl;
  // The kind needs at least one bit, and none outside the mask, because it is merged into the
  // state word.
  if (pc.storingState != kStoringSetUp || (kind & kStoringKindMask) == 0 || (kind & ~kStoringKindMask) != 0)
    return -1;
  pc.storingState = kStoringPage | kind;
  KvtPacket<20> p(KvtPageStoringStart, 20);
  p.u16(page).u32(pc.pageColorMode).u32(kind).u32(fewColor).u16(fewColorValue).u32(fewColorMode);
  return PageStoringResult(p.write(s));
}

INT pdl_ctrl_pageStoring_stop(PKVTSTREAM s, WORD page) {
  PageCtrl& pc = s->pageCtrl;
  if ((pc.storingState & kStoringPage) != kStoringPage) return -1;
  // Removes the kind and page bits kept in the low six; what remains must be exactly the set-up
  // state before the page is counted.
  pc.storingState &= ~0x3Fu;
  if (pc.storingState != kStoringSetUp) return -1;
  ++pc.storedPages;
  return PageStoringResult(KvtPacket<2>(KvtPageStoringStop, 2).u16(page).write(s));
}

INT pdl_ctrl_pageStoring_dispose(PKVTSTREAM s) {
  PageCtrl& pc = s->pageCtrl;
  if (pc.storingState != kStoringSetUp) return -1;
  pc.storingState = 0;
  return pdl_ctrl_empty(s, KvtPageStoringDispose);
}

INT pdl_ctrl_output_aStoredPage_withOtherPageColor(PKVTSTREAM s, WORD page, DWORD flags, const FLOATL* matrix,
                                                   WORD otherPage, DWORD jobColorMode, WORD furtherPage) {
  if (!(s->pageCtrl.jobFlags & kJobStarted)) return -1;
  // A page number with the high bit set may equal the other page; without that bit the two must
  // differ.
  if (!(page & 0x8000) && page == otherPage) return -1;
  static constexpr FLOATL kIdentity[6] = {1, 0, 0, 1, 0, 0};
  // No matrix means the page is placed unchanged.
  const FLOATL* m = matrix != nullptr ? matrix : kIdentity;
  KvtPacket<38> p(KvtOutputStoredPage, 38);
  p.u16(page).u32(flags);
  for (int i = 0; i < 6; ++i) p.f32(m[i]);
  p.u16(otherPage).u32(jobColorMode).u16(furtherPage);
  return PageStoringResult(p.write(s));
}

}  // namespace kvt::stream
