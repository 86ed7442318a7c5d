/*
 * Runs the life of a page store: init opens a run, start and stop enclose one stored page, a
 * replay copies a page back to the output, and dispose ends the run. One state word in the context
 * orders these calls, and a call in the wrong state fails, except that replay and dispose succeed
 * with nothing to do when no run exists. Stop saves the page's colour mode and few-colour record
 * beside its bytes, and the replay merges them with those of the other page on the sheet side to
 * choose the new colour argument. A page whose colours are settled early is stopped, replayed and
 * disposed of in one go.
 */
#include "winnt4.0/spool/store/page_storing.h"

#include <cstring>

#include "winnt4.0/spool/cache/attr_cache.h"
#include "winnt4.0/spool/colorconv/page_color_mode.h"
#include "winnt4.0/spool/out/job_data.h"
#include "winnt4.0/spool/out/job_output.h"
#include "winnt4.0/spool/store/page_commands.h"

namespace {

// The state word is 0 without a run, 0x8000 between pages, and 0x8001 plus the store-mask bits
// while a page is stored. A mask of 0x0C therefore gives 0x800D, and stopping the page brings it
// back to 0x8000.
constexpr DWORD kSetUp = 0x8000;
constexpr DWORD kStoringPage = 0x8001;
constexpr DWORD kStoreMaskBits = 0x3E;
// A store-mask bit that makes jobOutput_informEndDDI leave the page in the store even when its
// colours are known.
constexpr DWORD kKeepStoredBit = 0x02;
constexpr DWORD kPageBits = 0x3F;
constexpr DWORD kReplayPiece = 1024;
constexpr DWORD kColorUndecided = 0;
constexpr DWORD kColorMono = 1;
constexpr DWORD kColorColor = 2;
constexpr DWORD kFixedModeArgument = 3;
// Valid page numbers are 0 to 0x7FFF; kNoPage has this bit set and so fails IsPage.
constexpr WORD kPageNone = 0x8000;  // bit 15: "no page"

DWORD& State(SplJobContext* context) { return context->pageCtrl.storingState; }

bool IsPage(WORD page) { return (page & kPageNone) == 0; }

// The colour-mode argument of a replayed page start from the page, the other page of its sheet side
// and the fixed-mode word; the job's page colour mode and few-colour record follow the merge.
int _get_margedColorModeArg(SplJobContext* context, WORD page, WORD other, DWORD fixedMode, BYTE* argument) {
  FewColorInfo* few = Spl_PageFewColor(context);
  StoredPageColor mine{};
  StoredPageColor theirs{};
  DWORD mode = kColorMono;
  if (IsPage(page)) {
    if (jobData_page_getPageInfo(context->jobData, page, sizeof(mine), &mine) != 0) return -1;
    *few = mine.fewColor;
    mode = mine.colorMode;
    if (IsPage(other)) {
      if (jobData_page_getPageInfo(context->jobData, other, sizeof(theirs), &theirs) != 0) return -1;
      fewColor_margeInfo(few, &theirs.fewColor);
      // Colour wins over mono: modes 1 and 2 merge to 2. Two undecided pages merge to mono, while
      // an undecided page alone keeps mode 0 in the context and still gets the mono argument
      // below.
      mode = mine.colorMode == kColorColor || theirs.colorMode == kColorColor ? kColorColor : kColorMono;
    }
  } else if (IsPage(other)) {
    if (jobData_page_getPageInfo(context->jobData, other, sizeof(theirs), &theirs) != 0) return -1;
    *few = theirs.fewColor;
    mode = theirs.colorMode;
  } else {
    few->counting = 0;
  }
  // A fixed mode changes the argument but not the merged mode, which is still recorded in
  // pageColorMode below.
  DWORD value = fixedMode != 0 ? kFixedModeArgument : mode == kColorColor ? kColorColor : kColorMono;
  // The value is passed by address, so it is narrowed to a byte after this call and not before.
  if (value == kColorColor) fewColor_addColorCountBits(few, kColorColor, &value);
  *argument = static_cast<BYTE>(value);
  context->pageCtrl.pageColorMode = mode;
  context->pageCtrl.colorCount = few->counting != 0 ? static_cast<WORD>(few->slots[0]) : 0;
  return 0;
}

// The stored start page back in the job's records, then its page start with the new arguments.
int ReplayStartPage(SplJobContext* context, const StartPageParam& param, BYTE colorArgument, WORD trayOverride) {
  // The saved values must be back before the page start is emitted, and they stay in the context
  // after the replay.
  std::memcpy(reinterpret_cast<BYTE*>(&context->layoutInfo) + 36, param.outputPaper, sizeof(param.outputPaper));
  context->pageCtrl.pageTray = param.pageTray;
  context->pageCtrl.colorModeArgument = param.colorModeArgument;
  context->pageCtrl.paperDirection = param.direction;
  // An override replaces the stored tray with its low byte; kNoPage keeps the tray the page was
  // stored with.
  const PageStartArgs args{colorArgument, trayOverride != kNoPage ? static_cast<BYTE>(trayOverride) : param.tray,
                           param.paper, param.width, param.length, param.direction};
  return jobOutput_emit_startpage(context, args);
}

// One command block of a replayed page: regenerated when its flag asks for it, else dropped.
int ReplayBlock(SplJobContext* context, const CmdBlockHeader& header, DWORD flags, const KvtXform& transform,
                BYTE colorArgument, WORD trayOverride) {
  JobData* data = context->jobData;
  switch (header.type) {
    case kBlockStartPage: {
      StartPageParam param{};
      // The parameter is read before the flag is tested, so a dropped block has its parameter
      // taken from the store too.
      if (jobData_page_readCmdBlockParam(data, sizeof(param), &param) != 0) return -1;
      return (flags & kRegenerateStartPage) != 0 ? ReplayStartPage(context, param, colorArgument, trayOverride) : 0;
    }
    case kBlockShowPage:
      return (flags & kRegenerateShowPage) != 0 ? jobOutput_emit_showpage(context) : 0;
    case kBlockEndPage:
      return (flags & kRegenerateEndPage) != 0 ? jobOutput_emit_endpage(context) : 0;
    case kBlockCoordinate: {
      KvtXform stored{};
      if (jobData_page_readCmdBlockParam(data, sizeof(stored.m), stored.m) != 0) return -1;
      // The stored coordinate applies first and the replay's transform second, which moves the
      // finished page on the sheet instead of altering its inner layout.
      return (flags & kRegenerateCoordinate) != 0 ? jobOutput_emit_coordinate(context, concat_kvtXform(stored, transform))
                                                  : 0;
    }
    default:
      // An unknown block type fails the whole replay, so a new type needs a case here.
      return -1;
  }
}

// Copies the stored bytes of the page to the channel, regenerating its command blocks.
int ReplayPage(SplJobContext* context, WORD page, DWORD flags, const KvtXform& transform, BYTE colorArgument,
               WORD trayOverride) {
  JobData* data = context->jobData;
  if (jobData_page_startToRead(data, page) != 0) return -1;
  int result = 0;
  BYTE piece[kReplayPiece];
  for (;;) {
    LONG got = 0;
    do {
      // A full piece means more bytes may follow before the next block; a shorter one, even of 0
      // bytes, ends the inner loop. A page with 2500 bytes before a block is copied as 1024, 1024
      // and 452.
      got = jobData_page_readToNextCmdBlock(data, kReplayPiece, piece);
      if (got < 0 || jobData_spool_write(data, static_cast<DWORD>(got), piece) != got) {
        result = -1;
        break;
      }
    } while (got == static_cast<LONG>(kReplayPiece));
    if (result != 0) break;
    CmdBlockHeader header{};
    const int read = jobData_page_readCmdBlockHeader(data, &header);
    // 0 ends the page normally and a negative value is passed on as the failure.
    if (read <= 0) {
      result = read;
      break;
    }
    if (ReplayBlock(context, header, flags, transform, colorArgument, trayOverride) != 0) {
      result = -1;
      break;
    }
  }
  // Reached on success and failure alike, so a page opened for reading is closed again.
  jobData_page_endToRead(data);
  return result;
}

// A stored page onto the current sheet with the colour-mode argument merged from its sheet side.
int ReplayOntoSheet(SplJobContext* context, WORD page, DWORD flags, const KvtXform& transform, WORD otherPage,
                    DWORD fixedMode, WORD trayOverride) {
  if ((context->pageCtrl.jobFlags & kOutputWritable) == 0) return -1;
  // With no run there is nothing to replay and that counts as success. This covers a page that was
  // flushed early: its run is gone and its bytes are already out.
  if (State(context) == 0) return 0;
  // A page cannot be replayed into itself, nor onto a sheet side it shares with itself.
  if (State(context) != kSetUp) return -1;
  if (IsPage(page) && page == otherPage) return -1;
  BYTE argument = 0;
  if (_get_margedColorModeArg(context, page, otherPage, fixedMode, &argument) != 0) return -1;
  return ReplayPage(context, page, flags, transform, argument, trayOverride);
}

}  // namespace

// Treats points as row vectors, so s acts before t. Moving by (10, 20) and then scaling by 2 with
// an offset of (5, 0) gives dx = 10*2 + 5 = 25 and dy = 20*2 = 40.
KvtXform concat_kvtXform(const KvtXform& s, const KvtXform& t) {
  const float* a = s.m;
  const float* b = t.m;
  return KvtXform{{a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
                   a[2] * b[1] + a[3] * b[3], a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]}};
}

// All wanted bits must be set, so a mask of 0 asks just whether a page is being stored.
bool jobOutput_isStoring(const SplJobContext* context, DWORD maskBits) {
  const DWORD wanted = kStoringPage | maskBits;
  return (context->pageCtrl.storingState & wanted) == wanted;
}

int jobOutput_pageStoring_init(SplJobContext* context, WORD firstPage, WORD count) {
  if ((context->pageCtrl.jobFlags & kOutputWritable) == 0 || State(context) != 0 || !IsPage(firstPage)) return -1;
  if (jobData_page_startToUse(context->jobData, firstPage, sizeof(StoredPageColor), count, context->tempRoot) != 0)
    return -1;
  // Set after the store has opened, so a failed init leaves the state at 0 and can be tried again.
  State(context) = kSetUp;
  context->storingCompleted = 0;
  context->storingInitPage = firstPage;
  return 0;
}

int jobOutput_pageStoring_start(SplJobContext* context, WORD page, DWORD colorMode, DWORD storeMask,
                                DWORD fewColorSwitch, WORD fewColorLimit, DWORD whiteRule) {
  if (State(context) != kSetUp || storeMask == 0 || (storeMask & ~kStoreMaskBits) != 0) return -1;
  if (colorMode != kColorUndecided && colorMode != kColorMono && colorMode != kColorColor) return -1;
  // Built in a local record and copied to the job once the store has accepted the page; a failure
  // before that leaves the job's record and state as they were.
  FewColorInfo few{};
  if (fewColor_init(&few, fewColorSwitch, fewColorLimit, whiteRule) != 0) return -1;
  if (jobData_page_startToStore(context->jobData, page) != 0) return -1;
  *Spl_PageFewColor(context) = few;
  context->pageCtrl.pageColorMode = colorMode;
  State(context) = kStoringPage | storeMask;
  return 0;
}

int jobOutput_pageStoring_stop(SplJobContext* context, WORD /*page*/) {
  if ((State(context) & kStoringPage) != kStoringPage) return -1;
  StoredPageColor record{*Spl_PageFewColor(context), context->pageCtrl.pageColorMode};
  // The page number comes from the store's own count, not from the parameter, and is taken before
  // endToStore closes the page.
  const WORD page = static_cast<WORD>(context->jobData->pageStore.firstPage + context->jobData->pageStore.storedPages);
  const int saved = jobData_page_setPageInfo(context->jobData, page, sizeof(record), &record);
  const int ended = jobData_page_endToStore(context->jobData);
  // Done even if saving failed, so that the run is back at 0x8000 and dispose can still end it.
  State(context) &= ~kPageBits;
  ++context->storingCompleted;
  return saved == 0 && ended == 0 ? 0 : -1;
}

int jobOutput_pageStoring_dispose(SplJobContext* context) {
  if (State(context) == 0) return 0;
  // Never while a page is being written into the store: its bytes would go nowhere.
  if (State(context) != kSetUp) return -1;
  State(context) = 0;
  return jobData_page_endToUse(context->jobData);
}

int jobOutput_output_aStoredPage_withOtherPageColor(SplJobContext* context, WORD page, DWORD flags,
                                                    const KvtXform& transform, WORD otherPage, DWORD fixedMode,
                                                    WORD trayOverride) {
  // The cache is reset whatever the result, because a failed replay may already have written part
  // of the page.
  const int result = ReplayOntoSheet(context, page, flags, transform, otherPage, fixedMode, trayOverride);
  // The replayed page's attributes are in force now, and the cache does not know them.
  cgs_init_atPage(context);
  return result;
}

int jobOutput_flushCurrentPage_forColors(SplJobContext* context) {
  // Once a page of this run has been completed, later pages stay in the store and this call does
  // nothing.
  if (context->storingCompleted != 0) return 0;
  const WORD page = context->storingInitPage;
  // Stopping comes first because the replay reads the colour record that stop saves and accepts no
  // state but 0x8000.
  if (jobOutput_pageStoring_stop(context, page) != 0) return -1;
  static constexpr KvtXform kIdentity{{1, 0, 0, 1, 0, 0}};
  // The stored bytes went through the attribute cache on their way in: what it holds is what the page
  // now carries, and the rest of the page goes on from there.
  const int replayed = ReplayOntoSheet(context, page, kRegenerateStartPage, kIdentity, kNoPage, 0, kNoPage);
  // The run is ended even after a failed replay; either failure makes the result -1.
  const int disposed = jobOutput_pageStoring_dispose(context);
  return replayed == 0 && disposed == 0 ? 0 : -1;
}

void jobOutput_informEndDDI(SplJobContext* context) {
  if (!jobOutput_isStoring(context, 0) || (State(context) & kKeepStoredBit) != 0) return;
  // The page waits while its mode is undecided or few colours are still being counted. A page
  // started as mono without counting passes at the first call.
  if (context->pageCtrl.pageColorMode == kColorUndecided || Spl_PageFewColor(context)->counting != 0) return;
  if (jobOutput_flushCurrentPage_forColors(context) != 0) SplFailJob(context);
}
