// The job context of kvtspool: one per spooled job, handed to the spooler as the job handle. It lives
// only inside this process, so it holds native pointers; the fields that a thread may change while
// another runs the parser are atomics.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/devmode/kvtdevmode.h"
#include "platform/addons/pxaapi/pxa.h"
#include "platform/win/thread.h"
#include "platform/win/types.h"
#include "winnt4.0/render/kvt_records.h"
#include "winnt4.0/spool/tempfile/temp_registry.h"

struct IJList;
struct JobData;
struct KvtObject;
struct SplColorJob;

inline constexpr DWORD kSplJobMagic = 0x44525347;  // "GSRD"

// State flag bits.
inline constexpr DWORD kSplStateCreated = 0x1;
inline constexpr DWORD kSplStateEndDoc = 0x2;
inline constexpr DWORD kSplStateAborted = 0x4;

inline constexpr size_t kSplDocNameChars = 261;
inline constexpr size_t kSplPrinterNameChars = 260;
inline constexpr size_t kSplPortNameChars = 256;
inline constexpr size_t kSplFaxInfoSize = 76;
inline constexpr size_t kSplSheetPaperSize = 32;
inline constexpr size_t kSplClientDataSize = 2112;
inline constexpr size_t kSplAttrSlots = 18;
inline constexpr size_t kSplPaletteBytes = 768;

// One destination of a fax job sent to several destinations: where its header lies in the header file
// and its document-monitor job. An entry of zeros has no header: that destination cannot be sent.
struct SplFaxEntry {
  DWORD headerOffset = 0;
  DWORD headerLength = 0;
  PxaHandle monitorJob = nullptr;
};

// Parts of the stream a fax job for several destinations is in.
enum class SplFaxPart : BYTE { None, Header, Body };

// The headers and the common body of a fax job for several destinations, collected in two temporary
// files while the stream is parsed and sent at the job's close.
struct SplMultiFax {
  WORD count = 0;             // destinations; entries has this many
  SplFaxEntry* entries = nullptr;
  WCHAR* headerFile = nullptr;  // names, from the job's heap
  WCHAR* bodyFile = nullptr;
  DWORD headerStart = 0;        // of the header being written
  SplFaxPart part = SplFaxPart::None;
  WORD openDestination = 0;     // the destination whose header or body is open
  WORD nextDestination = 0;     // destinations are opened once each, in order
  bool bodyDone = false;        // destination 0's body is complete
};

// Freed objects of small payloads kept for the next ones of their size class, so that an object of a
// drawing costs no heap call (kvt_object.cpp).
inline constexpr size_t kSplSpareClasses = 8;
struct KvtObjectSpares {
  KvtObject* lists[kSplSpareClasses] = {};
  WORD counts[kSplSpareClasses] = {};
};

// A block of the hidden-mark data that arrived in the stream.
struct SplDataBlock {
  BYTE* data = nullptr;
  DWORD size = 0;
};

struct SplJobContext {
  DWORD magic = 0;  // first u32: tells a job handle from anything else
  HANDLE printer = nullptr;
  DWORD jobId = 0;
  std::atomic<DWORD> stateFlags{0};
  HANDLE heap = nullptr;

  // Hand-over between the spooler's writer and the parser, which runs as a fiber on the thread that
  // hands it data. `parserTurn` lets one thread at a time run it; the fields below it change only
  // inside that turn, except those that another thread may set to stop the parser.
  CRITICAL_SECTION parserTurn;
  LPVOID parserFiber = nullptr;
  LPVOID writerFiber = nullptr;       // the thread that runs the parser now: it is switched back to
  const BYTE* buffer = nullptr;
  DWORD remaining = 0;                // bytes of `buffer` the parser has not taken
  std::atomic<DWORD> ok{0};           // never set back to 1 once cleared
  std::atomic<DWORD> parserEnded{0};  // the parser has returned
  std::atomic<DWORD> endOfData{0};    // DrvSplClose or DrvSplAbort asked the parser to stop

  BYTE printerData[kPrinterDataSize] = {};
  DWORD startPageCalls = 0;
  DWORD writePrinterCalls = 0;
  DWORD endPageCalls = 0;
  BYTE receivedDevmode[kDevmodeLongSize] = {};
  BYTE workingDevmode[kDevmodeLongSize] = {};
  DWORD timeBase = 0;
  WCHAR documentName[kSplDocNameChars] = {};
  PxaHandle monitorJob = nullptr;  // the document monitor's job, started at the end of data or reset
  WCHAR printerName[kSplPrinterNameChars] = {};
  WCHAR portName[kSplPortNameChars] = {};

  kvt::stream::JobInfo jobInfo = {};
  kvt::stream::LayoutInfo layoutInfo = {};
  kvt::stream::PageCtrl pageCtrl = {};

  WCHAR tempRoot[kTempRootChars] = {};  // root of this job's temporary-file list
  JobData* jobData = nullptr;  // the output channel, from FF F6 to FF F5
  WORD storingInitPage = 0;    // page storing: the first page given at its set-up
  WORD storingCompleted = 0;   // pages stored since the set-up
  DWORD stampFlag = 0;
  WCHAR* spoolTmpFileName = nullptr;

  BYTE faxInfo[kSplFaxInfoSize] = {};
  BYTE sheetPaper[kSplSheetPaperSize] = {};
  WORD faxDestination = 0;
  BYTE* faxAddresses = nullptr;  // the job's fax address block (FF D9), GlobalAlloc'd
  DWORD faxAddressesSize = 0;
  bool faxDestinationLoaded = false;  // FF E4 filled the current destination's record
  SplMultiFax multiFax;
  BYTE* jclHeaders = nullptr;  // prepared header block (FF D7), GlobalAlloc'd
  IJList* jobComment = nullptr;  // the job-information comment, from FF DC to FF F5
  DWORD jclHeadersSize = 0;
  BYTE clientData[kSplClientDataSize] = {};
  SplDataBlock tmData;
  SplDataBlock extTmData;
  SplDataBlock jcids;

  KvtObject* attrSlots[kSplAttrSlots] = {};
  KvtObjectSpares spareObjects;  // blocks of `heap`, gone with it
  SplColorJob* colorJob = nullptr;  // the colour stage's state once found; owned by its table (color_job.cpp)
  BYTE palette[kSplPaletteBytes] = {};
  WORD paletteEntries = 0;
  BYTE paletteSpace = 0;
  BYTE ropKind = 0;
  DWORD ropCode = 0;
};

// The context behind a job handle, or null when the handle is not one.
SplJobContext* SplContextFromHandle(HANDLE job);

// The ok flag becomes 0 and stays so.
inline void SplFailJob(SplJobContext* context) { context->ok.store(0); }
inline bool SplJobOk(const SplJobContext* context) { return context->ok.load() != 0; }
