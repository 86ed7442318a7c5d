// Control, job and page commands of the KVT stream: the FF xx control commands, the page-store
// commands 00 EE / 00 EF and the E, F and page-wide A letter commands.
// FF and 00 writers answer 0 written or -1 failed; letter writers 1 written or 0.
#pragma once

#include "platform/engine/engine.h"
#include "winnt4.0/render/kvt_commands.h"
#include "winnt4.0/render/kvt_records.h"
#include "winnt4.0/render/stream/kvt_stream.h"

namespace kvt::stream {

// Sizes of the records that control commands carry whole.
constexpr DWORD kKvtDevmodeLongSize = 5348;
constexpr DWORD kPrinterDataSize = 4460;
constexpr DWORD kClientDataSize = 2112;
constexpr DWORD kFaxInfoWords = 19;
constexpr DWORD kSheetPaperWords = 8;
constexpr DWORD kDocNameMaxChars = 260;
constexpr DWORD kFormNameMaxBytes = 255;

// Any control command without payload (FF F6, FF F5, FF EB, 00 EF ...). Refuses codes that carry one.
INT pdl_ctrl_empty(PKVTSTREAM s, KvtCode code);
inline INT pdl_ctrl_enable(PKVTSTREAM s) { return pdl_ctrl_empty(s, KvtCtrlEnable); }
inline INT pdl_ctrl_disable(PKVTSTREAM s) { return pdl_ctrl_empty(s, KvtCtrlDisable); }
inline INT pdl_ctrl_showpage(PKVTSTREAM s) { return pdl_ctrl_empty(s, KvtShowPage); }
inline INT pdl_ctrl_endpage(PKVTSTREAM s) { return pdl_ctrl_empty(s, KvtEndPage); }
inline INT pdl_ctrl_startjob(PKVTSTREAM s) { return pdl_ctrl_empty(s, KvtStartJob); }
inline INT pdl_beginstamp(PKVTSTREAM s) { return pdl_ctrl_empty(s, KvtBeginStamp); }
inline INT pdl_endstamp(PKVTSTREAM s) { return pdl_ctrl_empty(s, KvtEndStamp); }
// FF F3, then the buffer is flushed so the finished document is complete in the spooler.
INT pdl_ctrl_close(PKVTSTREAM s);
// FF F4 with the document name; with no name the command goes out empty and the result is -1.
INT pdl_ctrl_open(PKVTSTREAM s, const WCHAR* documentName);

// Whole records.
INT kvt_setdevmode(PKVTSTREAM s, const void* devmode, DWORD size);
INT kvt_setdocname(PKVTSTREAM s, const WCHAR* documentName);
INT kvt_setprinterdata(PKVTSTREAM s, const void* printerData, DWORD size);
INT kvt_setjobinfo(PKVTSTREAM s, const JobInfo* jobInfo);
INT kvt_setlayoutinfo(PKVTSTREAM s, const LayoutInfo* layoutInfo);
INT kvt_setpagectrl(PKVTSTREAM s);
INT pdl_setclientdata(PKVTSTREAM s, const void* clientData, DWORD size);
INT pdl_ctrl_SetFaxInfo(PKVTSTREAM s, const DWORD faxInfo[kFaxInfoWords]);
INT pdl_ctrl_SetSheetPaper(PKVTSTREAM s, const DWORD sheetPaper[kSheetPaperWords]);
// Blocks passed unchanged (FF D9 fax addresses, FF D7 ZOLT header block).
INT pdl_ctrl_CreateAddressInfo(PKVTSTREAM s, const void* block, DWORD size);
INT pdl_setJCLHeaders(PKVTSTREAM s, const void* block, DWORD size);
// Counted blocks: u32 n, then n bytes (FF D1, FF CE, FF CF).
INT pdl_ctrl_Set_TMData(PKVTSTREAM s, const void* data, DWORD size);
INT pdl_ctrl_Set_ExtTMData(PKVTSTREAM s, const void* data, DWORD size);
INT pdl_ctrl_Set_JCIDs(PKVTSTREAM s, const void* data, DWORD size);

// Small fixed payloads.
INT pdl_ctrl_closePrinter(PKVTSTREAM s, BOOL withoutError);
INT pdl_ctrl_GetAddressInfo(PKVTSTREAM s, WORD destination);
INT pdl_ctrl_setcolormode(PKVTSTREAM s, WORD pageColorMode, DWORD colorJudge);
INT pdl_ctrl_startpage(PKVTSTREAM s, BYTE colorMode, BYTE inputBin, BYTE paper, FLOATL paperWidth,
                       FLOATL paperLength);
// Stores the matrix as the current transform and writes FF EC.
INT pdl_ctrl_setcoordinate(PKVTSTREAM s, const FLOATL matrix[6]);

// Page storing; each transition is refused (-1, nothing written) when its state does not allow it.
INT pdl_ctrl_pageStoring_init(PKVTSTREAM s, WORD firstPage, WORD pagesPerUse);
INT pdl_ctrl_pageStoring_start(PKVTSTREAM s, WORD page, DWORD kind, DWORD fewColor, WORD fewColorValue,
                               DWORD fewColorMode);
INT pdl_ctrl_pageStoring_stop(PKVTSTREAM s, WORD page);
INT pdl_ctrl_pageStoring_dispose(PKVTSTREAM s);
// matrix null = identity; otherPage 0xFFFF = none.
INT pdl_ctrl_output_aStoredPage_withOtherPageColor(PKVTSTREAM s, WORD page, DWORD flags, const FLOATL* matrix,
                                                   WORD otherPage, DWORD jobColorMode, WORD furtherPage);

// Letter commands of jobs and pages.
BOOL pdl_initclip(PKVTSTREAM s);
BOOL kvt_endjob(PKVTSTREAM s);
BOOL kvt_skipnewsection(PKVTSTREAM s);
BOOL kvt_formregister_end(PKVTSTREAM s);
// 'E','A' with the font-cache mode, then 'E','P' 1 and 'E','P' 6.
BOOL kvt_startjob(PKVTSTREAM s, BYTE fontCacheMode);
BOOL kvt_timeout(PKVTSTREAM s, BYTE timingPoint);
BOOL kvt_unchargedshowpage(PKVTSTREAM s, BYTE value);
BOOL kvt_informorientation(PKVTSTREAM s, BYTE orientation);
BOOL kvt_patternres(PKVTSTREAM s, WORD resolution);
// 'F','F' with the two mode bits, then 'A','I'.
BOOL kvt_SetCureDrawMode(PKVTSTREAM s, BOOL thinLine, BOOL subpath);
BOOL kvt_setstroke(PKVTSTREAM s, BOOL thinLine);
// Stores the matrix as the current transform and writes 'A','a'.
BOOL pdl_setcoordinate(PKVTSTREAM s, const FLOATOBJ matrix[6]);
// Form names in the system ANSI code page, at most 255 bytes; nothing is written without a name.
BOOL kvt_formdeclaration(PKVTSTREAM s, const WCHAR* formName);
BOOL kvt_formregister_begin(PKVTSTREAM s, const WCHAR* formName);
// 'E','g' with the form-overlay file name; -1 and nothing written without one.
INT kvt_formoverlayF(PKVTSTREAM s, const WCHAR* overlayFile);

}  // namespace kvt::stream
