// The hidden-mark output at the end of a job: the add-on makes one marked copy of the spooled job
// per serial, and each copy is sent; with more than one serial each copy is a RAW job of its own.
//
// The copies reach the printer through MarkedCopyOutput, and the job's facts come in a HiddenMarkJob.
#pragma once

#include "platform/addons/pxaapi/pxa.h"
#include "platform/win/types.h"
#include "winnt4.0/addon/jqdm_ready.h"
#include "winnt4.0/addon/zpk_ctrl.h"

struct HalcyraSetup;

class MarkedCopyOutput {
 public:
  virtual ~MarkedCopyOutput() = default;
  // Enables and opens the job output on the job's own printer handle (first serial).
  virtual bool OpenJobOutput() = 0;
  // A new RAW print job for one serial (jobs of more than one serial).
  virtual bool OpenPrinterJob() = 0;
  virtual bool Write(const BYTE* data, DWORD size) = 0;
  virtual bool ClosePrinterJob() = 0;
  // Closes and disables the job output.
  virtual void CloseJobOutput() = 0;
};

inline constexpr DWORD kJcidRecordBytes = 68;
inline constexpr DWORD kMarkedCopyPieceBytes = 32768;

struct HiddenMarkJob {
  LPCWSTR printerName = nullptr;  // client data offset 1590
  LPCWSTR modelName = nullptr;    // devmode item 259
  DWORD langId = 0;               // string 17 of the resource module
  ZpkSettings settings = {};      // FF D1 and FF CE blocks
  DWORD markedOutputs = 0;        // JobInfo offset 1284
  const BYTE* clientData = nullptr;  // kZpkClientDataSize bytes
  LPCWSTR spoolFile = nullptr;       // the job spooled to a temporary file
  const BYTE* jcid = nullptr;        // FF CF: u32 count and 68-byte records, one per serial
  DWORD jcidSize = 0;
  // The job's devmode and printer data: the driver attributes the add-on asks for are read from
  // them, checked against the mark settings and registered (skipped when not given).
  void* devmode = nullptr;
  void* printerData = nullptr;
  // The device description's capability words: without the hidden-mark capability (or the add-on)
  // no handle is asked for. Not given: the add-on is asked directly.
  const DWORD* capabilities = nullptr;
  // The job as the document monitor sees it: a serial without a JCID record is registered with
  // the monitor from it when the settings ask for the monitor. Not given: such serials go unmonitored.
  const HalcyraSetup* monitor = nullptr;
};

// The add-on handle for the job when the device and the add-on allow it; NULL otherwise.
ZpkHandleBlock* outZPK_GetZPKHandle(const HiddenMarkJob& job);

// 0 when every copy went out (or there was nothing to mark), -1 otherwise.
int jobOutput_ForVeltrace(const HiddenMarkJob& job, MarkedCopyOutput& output);
int outZPK_SetZPKSetting(ZpkHandleBlock* block, const HiddenMarkJob& job);
int outZPK_outZPKJobs(ZpkHandleBlock* block, DWORD serials, const HiddenMarkJob& job, MarkedCopyOutput& output);
// The monitor data of serial s from the JCID block; NULL when the block has no record for it.
const BYTE* outZPK_JcidRecord(const HiddenMarkJob& job, DWORD serial);

// The monitor data of serial `serial` (counted from 1): its JCID record, or for a serial without one
// the JCID of a new monitor job (written into `block`, its handle into *monitorJob); NULL when the serial is not monitored.
const BYTE* outZPK_HalcyraReady(const HiddenMarkJob& job, DWORD serial, PxaHandle* monitorJob,
                                BYTE (&block)[kJcidBufferBytes]);
// Starts the monitor job in *slot on success, resets it otherwise, and clears the slot; 0 when it
// started or there was none, -1 otherwise.
int outZPK_HalcyraGo(PxaHandle* slot, bool success);
