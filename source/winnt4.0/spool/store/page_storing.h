// Page storing as the parser's control commands drive it: FF F2 sets a run up, FF F1 and FF F0 store
// one page, 00 EE replays a stored page with regenerated page commands, 00 EF ends the run. An
// automatic-colour page leaves the store as soon as its colour mode is known. Results: 0 or -1.
#pragma once

#include "winnt4.0/spool/job/spl_job_context.h"

// Regenerate flags of a replay.
inline constexpr DWORD kRegenerateStartPage = 0x1;
inline constexpr DWORD kRegenerateShowPage = 0x2;
inline constexpr DWORD kRegenerateEndPage = 0x4;
inline constexpr DWORD kRegenerateCoordinate = 0x8;

inline constexpr WORD kNoPage = 0xFFFF;

// The 2x3 transform of a set-coordinate command: m11, m12, m21, m22, dx, dy.
struct KvtXform {
  float m[6];
};
// S followed by T.
KvtXform concat_kvtXform(const KvtXform& s, const KvtXform& t);

int jobOutput_pageStoring_init(SplJobContext* context, WORD firstPage, WORD count);
int jobOutput_pageStoring_start(SplJobContext* context, WORD page, DWORD colorMode, DWORD storeMask,
                                DWORD fewColorSwitch, WORD fewColorLimit, DWORD whiteRule);
int jobOutput_pageStoring_stop(SplJobContext* context, WORD page);
int jobOutput_pageStoring_dispose(SplJobContext* context);
int jobOutput_output_aStoredPage_withOtherPageColor(SplJobContext* context, WORD page, DWORD flags,
                                                    const KvtXform& transform, WORD otherPage, DWORD fixedMode,
                                                    WORD trayOverride);
// After every command while the output is open: an automatic-colour page whose colour mode is now
// known leaves the store at once.
void jobOutput_informEndDDI(SplJobContext* context);
int jobOutput_flushCurrentPage_forColors(SplJobContext* context);

// Whether a page is being stored with the given store-mask bits.
bool jobOutput_isStoring(const SplJobContext* context, DWORD maskBits);
