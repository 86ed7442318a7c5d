/*
 * Runs one raw job at a time through a spooler driver whose exports are bound at load time. Print
 * is OpenFeed, a loop of Feed and CloseFeed, and these rest on StartJob and FinishJob, which share
 * printer_ and jobId_. The result gathers in feed_ until CloseFeed moves it out and adds what the
 * spooler recorded for the job. A job must be finished before the next one starts, because
 * StartJob overwrites the shared handle and id.
 */
#include "platform/spool/spl_host.h"

#include <algorithm>
#include <utility>

#include "platform/spool/spool_hooks.h"
#include "platform/spool/spooler.h"
#include "platform/win/module.h"

namespace kvt::spool {

SplHost::SplHost() {
  module_ = LoadLibraryW(u"kvtspool.dll");
  if (module_ == nullptr) return;
  driver_.startDoc = kvt::ProcAs<DrvSplStartDocFn>(GetProcAddress(module_, "DrvSplStartDoc"));
  driver_.writePrinter = kvt::ProcAs<DrvSplWritePrinterFn>(GetProcAddress(module_, "DrvSplWritePrinter"));
  driver_.startPage = kvt::ProcAs<DrvSplPageFn>(GetProcAddress(module_, "DrvSplStartPage"));
  driver_.endPage = kvt::ProcAs<DrvSplPageFn>(GetProcAddress(module_, "DrvSplEndPage"));
  driver_.endDoc = kvt::ProcAs<DrvSplJobFn>(GetProcAddress(module_, "DrvSplEndDoc"));
  driver_.close = kvt::ProcAs<DrvSplJobFn>(GetProcAddress(module_, "DrvSplClose"));
  driver_.abort = kvt::ProcAs<DrvSplJobFn>(GetProcAddress(module_, "DrvSplAbort"));
  // One missing export clears the whole table, so Loaded(), which tests only the module and abort,
  // vouches for the other six as well.
  if (!driver_.startDoc || !driver_.writePrinter || !driver_.startPage || !driver_.endPage || !driver_.endDoc ||
      !driver_.close || !driver_.abort) {
    driver_ = SplDriver{};
  }
}

SplHost::~SplHost() {
  if (module_ != nullptr) FreeLibrary(module_);
}

HANDLE SplHost::StartJob(const std::u16string& printerName, const std::u16string& documentName) {
  if (!Loaded()) return nullptr;
  std::u16string name = printerName;
  if (!OpenPrinterW(name.data(), &printer_, nullptr)) return nullptr;
  std::u16string document = documentName;
  std::u16string datatype = u"RAW";
  DOC_INFO_1W info{document.data(), nullptr, datatype.data()};
  jobId_ = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&info));
  if (jobId_ == 0) {
    ClosePrinter(printer_);
    printer_ = nullptr;
    return nullptr;
  }
  // The raw job is started first, so the driver's output has a job to land in; if the driver then
  // refuses, that job has to be aborted as well.
  HANDLE job = driver_.startDoc(printer_, jobId_);
  if (job == nullptr) {
    AbortPrinter(printer_);
    ClosePrinter(printer_);
    printer_ = nullptr;
  }
  return job;
}

void SplHost::FinishJob(HANDLE job, bool aborted) {
  // The driver ends and closes its job first, while the printer handle it was given in startDoc is
  // still open.
  if (!aborted) driver_.endDoc(job);
  driver_.close(job);
  if (printer_ == nullptr) return;
  if (aborted)
    AbortPrinter(printer_);
  else
    EndDocPrinter(printer_);
  ClosePrinter(printer_);
  printer_ = nullptr;
}

SplJobOutcome SplHost::Print(const std::u16string& printerName, const std::vector<uint8_t>& stream,
                             size_t pieceSize, const std::u16string& documentName) {
  if (!OpenFeed(printerName, documentName)) return {};
  // Ten bytes in pieces of 4 go out as 4, 4 and 2. An empty stream makes no write, yet its job is
  // still started and ended.
  const size_t piece = pieceSize == 0 ? std::max<size_t>(stream.size(), 1) : pieceSize;
  for (size_t at = 0; at < stream.size(); at += piece) {
    if (!Feed(stream.data() + at, static_cast<DWORD>(std::min(piece, stream.size() - at)))) break;
  }
  return CloseFeed();
}

bool SplHost::OpenFeed(const std::u16string& printerName, const std::u16string& documentName) {
  feed_ = SplJobOutcome{};
  feedJob_ = StartJob(printerName, documentName);
  if (feedJob_ == nullptr) return false;
  feed_.started = true;
  feed_.jobId = jobId_;
  feed_.allWritesOk = true;
  return true;
}

// The spooler's order for a raw job: the writes, then the end of the document and close; no page
// calls. Whatever the driver found wrong must show in a write's answer or in the job's status.
bool SplHost::Feed(const uint8_t* bytes, DWORD size) {
  if (feedJob_ == nullptr || !feed_.allWritesOk) return false;
  DWORD written = 0;
  ++feed_.writeCalls;
  // A short count is a failure even when the driver answers TRUE. The cleared flag blocks later
  // feeds and makes CloseFeed abort the job.
  if (!driver_.writePrinter(feedJob_, const_cast<uint8_t*>(bytes), size, &written) || written != size) {
    feed_.allWritesOk = false;
    return false;
  }
  return true;
}

SplJobOutcome SplHost::CloseFeed() {
  SplJobOutcome outcome = std::move(feed_);
  feed_ = SplJobOutcome{};
  if (feedJob_ == nullptr) return outcome;
  if (!outcome.allWritesOk) driver_.abort(feedJob_);
  FinishJob(feedJob_, !outcome.allWritesOk);
  feedJob_ = nullptr;
  // Read after FinishJob, so that bytes the driver writes while it ends or closes its job are
  // included.
  outcome.output = JobBytes(outcome.jobId);
  for (const JobRecord& record : Jobs())
    if (record.id == outcome.jobId) outcome.writeSizes = record.writeSizes;
  return outcome;
}

}  // namespace kvt::spool
