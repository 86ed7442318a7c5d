// The user-mode spooler-driver host: plays the spooler's side of a printer's spooler driver. It loads
// kvtspool from the driver directory, binds its seven exports by name and runs a spooled job: the
// driver gets a printer handle with a started RAW job, so whatever it writes with WritePrinter lands
// in that job's file. Only the given stream is fed to the driver; RAW jobs the driver submits
// itself stay ordinary jobs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace kvt::spool {

using DrvSplStartDocFn = HANDLE(WINAPI*)(HANDLE printer, DWORD jobId);
using DrvSplWritePrinterFn = BOOL(WINAPI*)(HANDLE job, LPVOID buffer, DWORD size, LPDWORD written);
using DrvSplPageFn = BOOL(WINAPI*)(HANDLE job);
using DrvSplJobFn = void(WINAPI*)(HANDLE job);

struct SplDriver {
  DrvSplStartDocFn startDoc = nullptr;
  DrvSplWritePrinterFn writePrinter = nullptr;
  DrvSplPageFn startPage = nullptr;
  DrvSplPageFn endPage = nullptr;
  DrvSplJobFn endDoc = nullptr;
  DrvSplJobFn close = nullptr;
  DrvSplJobFn abort = nullptr;
};

// What a spooled job came to.
struct SplJobOutcome {
  bool started = false;           // DrvSplStartDoc gave a job handle
  bool allWritesOk = false;       // every DrvSplWritePrinter answered TRUE with all bytes taken
  size_t writeCalls = 0;          // calls made (feeding stops at the first failure)
  DWORD jobId = 0;                // the RAW job that received the driver's output
  std::vector<uint8_t> output;    // the bytes of that job
  std::vector<DWORD> writeSizes;  // the size of each WritePrinter call the driver made
};

class SplHost {
 public:
  // Loads "kvtspool.dll" from the driver directory.
  SplHost();
  ~SplHost();
  SplHost(const SplHost&) = delete;
  SplHost& operator=(const SplHost&) = delete;

  bool Loaded() const { return module_ != nullptr && driver_.abort != nullptr; }
  const SplDriver& Driver() const { return driver_; }

  // Runs a whole job on an installed printer as the spooler runs a raw job: DrvSplStartDoc, the stream
  // in pieces of `pieceSize` bytes (0: all at once), DrvSplEndDoc and DrvSplClose. After a failed
  // write the job is aborted, then closed, as the spooler does.
  SplJobOutcome Print(const std::u16string& printerName, const std::vector<uint8_t>& stream, size_t pieceSize,
                      const std::u16string& documentName = u"spooled job");

  // Print for a stream that comes in pieces while it is made: OpenFeed starts the job (false when it
  // cannot start), each Feed hands one buffer to the driver (false once a write has failed: nothing
  // more goes to the driver), CloseFeed ends the job as Print does and answers its outcome.
  bool OpenFeed(const std::u16string& printerName, const std::u16string& documentName);
  bool Feed(const uint8_t* bytes, DWORD size);
  SplJobOutcome CloseFeed();

  // The parts of a job for tests that interleave calls: opens the printer and starts its RAW job,
  // then DrvSplStartDoc. Null when any step fails.
  HANDLE StartJob(const std::u16string& printerName, const std::u16string& documentName);
  // DrvSplEndDoc (unless aborted) and DrvSplClose, then ends the RAW job and closes the printer.
  void FinishJob(HANDLE job, bool aborted);
  DWORD CurrentJobId() const { return jobId_; }

 private:
  HMODULE module_ = nullptr;
  SplDriver driver_;
  HANDLE printer_ = nullptr;
  DWORD jobId_ = 0;
  HANDLE feedJob_ = nullptr;  // the driver's job while a feed is open
  SplJobOutcome feed_;
};

}  // namespace kvt::spool
