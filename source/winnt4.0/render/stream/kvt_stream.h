// The stream-side state of a PDEV: the output buffer, the printer handle, the flags word, the page
// control record, the graphics and path state the writers keep. The PDEV embeds one KvtStream.
#pragma once

#include "platform/engine/engine.h"
#include "platform/win/types.h"
#include "winnt4.0/render/kvt_records.h"

namespace kvt::stream {

constexpr DWORD kOutputCapacity = 4096;
// PDEV flag: a stream write has failed; nothing more reaches the spooler.
constexpr DWORD kPdevWriteFailed = 0x8;

struct KvtOutputBuffer {
  DWORD capacity;
  BYTE* writePtr;
  DWORD used;
  BYTE buffer[kOutputCapacity];
};

// Subpath start and current point of the B commands, each with a flag telling it is integral.
struct KvtPathState {
  POINTL start;
  BOOL startIntegral;
  POINTL current;
  BOOL currentIntegral;
};

// Graphics state reset by init_cgs. The cached clip path is an engine block owned by this record.
struct KvtGraphicsState {
  DWORD xformKind;
  FLOATOBJ engineXform[6];
  FLOATOBJ engineScale[2];
  FLOATOBJ ctm[6];  // current transform m11, m12, m21, m22, dx, dy
  DWORD value3;
  BYTE area[16];
  PVOID clipPath;
  DWORD clipWords[2];
};

struct KvtStream {
  KvtOutputBuffer out;
  HANDLE printer;  // the handle the engine gave at DrvEnablePDEV
  DWORD flags;     // the PDEV flags word
  PageCtrl pageCtrl;
  KvtGraphicsState gs;
  KvtPathState path;
  WORD resolution;  // devmode item 0x15 (dots per inch), the unit of cosmetic line styles
};
using PKVTSTREAM = KvtStream*;

// Output buffer.
void psinitbuf(PKVTSTREAM s);
BOOL pswrite(PKVTSTREAM s, const void* bytes, DWORD count);
BOOL psflush(PKVTSTREAM s);
// Big-endian words, longs and floats of the glyph records.
BOOL psputword(PKVTSTREAM s, WORD value);
BOOL psputlong(PKVTSTREAM s, DWORD value);
BOOL psputfloat(PKVTSTREAM s, DWORD floatBits);

inline bool StreamFailed(const KvtStream* s) { return (s->flags & kPdevWriteFailed) != 0; }

// Resets the graphics state, freeing the cached clip path.
void init_cgs(PKVTSTREAM s);

}  // namespace kvt::stream
