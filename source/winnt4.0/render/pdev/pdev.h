// The PDEV: kvtrender's state per device context. The stream state it embeds holds the PDEV flags
// word and the page-control record; the job and layout records sit beside it.
#pragma once

#include "platform/engine/engine_surface.h"
#include "platform/win/types.h"
#include "platform/engine/ddi_types.h"
#include "winnt4.0/render/doc/job_data.h"
#include "winnt4.0/render/image/merge_image.h"
#include "winnt4.0/render/kvt_records.h"
#include "winnt4.0/render/pdev/form_metrics.h"
#include "winnt4.0/render/stream/kvt_stream.h"

struct CdddHandle;

namespace kvt::render {

// "KVTD", most significant byte first.
constexpr DWORD kPdevSignature = 0x4B565444u;
constexpr DWORD kDriverDevmodeSize = 1540;  // public devmode and the driver's extra part
constexpr DWORD kDevmodeLongSize = 5348;    // the driver devmode followed by its non-device data
constexpr DWORD kPrinterDataSize = 4460;
constexpr DWORD kPdevTag = 'D' | ('p' << 8) | ('s' << 16) | ('h' << 24);

// PDEV flags (KvtStream::flags).
constexpr DWORD kPdevDocStarted = 0x4;
constexpr DWORD kPdevOutputFailed = stream::kPdevWriteFailed;
constexpr DWORD kPdevFirstPageBegun = 0x4000;
constexpr DWORD kPdevPageOpen = 0x8000;
constexpr DWORD kPdevContinuesDoc = 0x100000;

constexpr DWORD kClientDataSize = 2112;

// A byte block an escape handed over: an engine allocation the PDEV owns.
struct EscapeBlock {
  DWORD size;
  BYTE* data;
};

// Frees the block's bytes and empties it.
void FreeEscapeBlock(EscapeBlock* block);
// Hands the block over: the target's old bytes are freed, the source is left empty.
void MoveEscapeBlock(EscapeBlock* target, EscapeBlock* source);

struct HeaderFooterStore;

// The application margin found after a devmode at enable.
struct AppMarginSlot {
  bool present;
  BYTE record[10];
};

// What the application escapes leave for the job road: their gate and the page colour mode they force.
struct EscapeState {
  DWORD applicationEscapes;
  DWORD pageColorModeSwitch;
  SHORT pageColorMode;
  // Layout values an application forces (0xFFFF: not forced): N-up, items 0x108, 0x126, 0x141, 0x128,
  // duplex; the devmode's own values while they are applied (the same and the colour mode item).
  WORD forced[6] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  WORD saved[7] = {};
  DWORD devmodeForced = 0;
  // Direct images: the number the last image got, the image in progress (0 none), its bytes.
  WORD lastImageSequence = 0;
  WORD imageSequence = 0;
  DWORD imageTotal = 0;
  DWORD imageReceived = 0;
};

struct Pdev {
  DWORD headSignature;
  BYTE devmode[kDevmodeLongSize];
  BYTE* printerData;  // kPrinterDataSize bytes, owned
  HANDLE printer;
  LONG logicalResolution;
  DWORD copies;
  HDEV engineDevice;
  HSURF surface;
  HPALETTE palette;      // the default palette of DEVINFO, owned
  FormMetrics currentForm;  // the paper the application draws on
  FormMetrics outputForm;   // the paper that is fed
  CdddHandle* ddd;          // the model, owned
  DWORD deviceFontCount;    // device fonts the font work found for this PDEV
  DWORD isFax;              // the model describes a fax device
  DWORD documentEventsActive;
  DWORD stampMode;  // the value escape 0x5003 last set
  EscapeState escapeState;
  WORD patternResolution;
  JobDataChannel* channel;  // owned; moves to the next PDEV at ResetDC
  BYTE clientData[kClientDataSize];
  EscapeBlock zpkData;     // hidden-mark data, owned until the job's resources are released
  EscapeBlock extZpkData;  // extended hidden-mark data, the same
  EscapeBlock zpkJcid;     // hidden-mark job identifiers, owned by the PDEV
  HeaderFooterStore* headerFooter;  // owned until the job's resources are released
  MergeImage mergeImage;            // the linked image run; every page ends it
  stream::JobInfo jobInfo;
  stream::LayoutInfo layoutInfo;
  stream::KvtStream stream;
  stream::FaxInfo faxInfo;     // the fax job's decisions (FF DF)
  WORD faxBlockDestinations;   // destinations of the address block the job received, 0 without one
  DWORD tailSignature;
};

inline Pdev* PdevOf(DHPDEV handle) { return reinterpret_cast<Pdev*>(handle); }
inline DHPDEV HandleOf(Pdev* pdev) { return reinterpret_cast<DHPDEV>(pdev); }
inline const DEVMODEW* PublicDevmode(const Pdev* pdev) { return reinterpret_cast<const DEVMODEW*>(pdev->devmode); }
inline DEVMODEW* PublicDevmode(Pdev* pdev) { return reinterpret_cast<DEVMODEW*>(pdev->devmode); }
inline DWORD& PdevFlags(Pdev* pdev) { return pdev->stream.flags; }
inline DWORD& JobFlags(Pdev* pdev) { return pdev->stream.pageCtrl.jobFlags; }

// Nonzero when the pointer is not null and both signatures hold.
BOOL bValidatePDEV(const Pdev* pdev);

// A devmode from an application is usable when it is the driver's full devmode with a nonzero scale
// and resolution.
bool IsUsableDevmode(const DEVMODEW* devmode);

// Makes a PDEV over the printer handle from the application's devmode; null on refusal. A devmode
// whose driver part is 10 bytes longer carries an application margin: when the devmode asks for it
// the record comes back in *appMargin and the driver part is cut back.
Pdev* CreatePdev(const DEVMODEW* devmode, HANDLE printer, HDEV engineDevice, AppMarginSlot* appMargin);
// Frees the PDEV and every block it owns.
void FreePdev(Pdev* pdev);
// Hands a running document over from old to new at ResetDC. FALSE when either PDEV is invalid.
BOOL ResetPdev(Pdev* oldPdev, Pdev* newPdev);

}  // namespace kvt::render
