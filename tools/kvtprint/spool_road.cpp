#include "spool_road.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>
#include <utility>

#include "platform/spool/spool_hooks.h"
#include "platform/win/test_hooks.h"
#include "sandbox_printer.h"

namespace kvt::print {

namespace {

constexpr const char* kSpoolLibraries[] = {"kvtjobown", "qvcmp"};

bool JobReportedError(DWORD jobId) {
  for (const spool::JobRecord& job : spool::Jobs()) {
    if (job.id == jobId) return (job.status & JOB_STATUS_ERROR) != 0;
  }
  return false;
}

// Whether a print job of the run lacks bytes kvtspool wrote into it (its file could not take them),
// whatever kvtspool made of the failed write.
bool AnyJobCut(const std::set<DWORD>& jobsBefore) {
  for (const spool::JobRecord& job : spool::Jobs()) {
    if (jobsBefore.count(job.id) == 0 && job.damaged) return true;
  }
  return false;
}

uint64_t WriteFailures() {
  const std::optional<test::WriteFailure> last = test::LastWriteFailure();
  return last ? last->ordinal : 0;
}

// Why the job failed, when a write of this job was refused: the file and the system's reason.
std::string WriteFailureSince(uint64_t failuresBefore) {
  const std::optional<test::WriteFailure> last = test::LastWriteFailure();
  if (!last || last->ordinal == failuresBefore) return "";
  return ": " + last->hostPath + ": cannot be written (" + std::strerror(last->reason) + ")";
}

std::set<DWORD> JobIds() {
  std::set<DWORD> ids;
  for (const spool::JobRecord& job : spool::Jobs()) ids.insert(job.id);
  return ids;
}

}  // namespace

SpoolFeed::SpoolFeed(std::u16string printerName, std::u16string documentName, size_t pieceSize)
    : printerName_(std::move(printerName)), documentName_(std::move(documentName)), pieceSize_(pieceSize) {
  piece_.reserve(pieceSize_);
}

// A feed left unfinished still ends its job, as the spooler ends a job whose writer went away.
SpoolFeed::~SpoolFeed() {
  if (!finished_) Finish();
}

bool SpoolFeed::Start() {
  if (host_ != nullptr || !error_.empty()) return host_ != nullptr;
  if (!test::InstallModule("kvtspool")) {
    const int reason = errno;  // no library to link (not built), or no room for the link
    error_ = reason == ENOENT ? "kvtspool is not built beside kvtprint"
                              : std::string("kvtspool cannot be installed in the driver directory (") +
                                    std::strerror(reason) + ")";
    return false;
  }
  // The outside libraries the model names for the spooler side: the job-owner texts of the header
  // and the bi-level compression; a missing one switches its feature off or fails the header.
  for (const char* library : kSpoolLibraries) test::InstallModule(library);
  auto host = std::make_unique<spool::SplHost>();
  if (!host->Loaded()) {
    error_ = "the spooler-driver host cannot load kvtspool";
    return false;
  }
  jobsBefore_ = JobIds();
  writeFailuresBefore_ = WriteFailures();
  host->OpenFeed(printerName_, documentName_);  // a job that cannot start shows in the outcome
  host_ = std::move(host);
  return true;
}

void SpoolFeed::Hand(const uint8_t* data, size_t size) {
  if (Start()) host_->Feed(data, static_cast<DWORD>(size));
}

void SpoolFeed::Write(const uint8_t* data, size_t size) {
  if (finished_ || size == 0 || !Start()) return;
  if (pieceSize_ == 0) {
    piece_.insert(piece_.end(), data, data + size);
    return;
  }
  while (size > 0) {
    // Whole buffers go on from where they are; only the bytes of a buffer not yet full are kept.
    if (piece_.empty() && size >= pieceSize_) {
      Hand(data, pieceSize_);
      data += pieceSize_;
      size -= pieceSize_;
      continue;
    }
    const size_t take = std::min(pieceSize_ - piece_.size(), size);
    piece_.insert(piece_.end(), data, data + take);
    data += take;
    size -= take;
    if (piece_.size() == pieceSize_) {
      Hand(piece_.data(), piece_.size());
      piece_.clear();
    }
  }
}

DeviceOutput SpoolFeed::Finish() {
  DeviceOutput result;
  if (finished_) {
    result.error = "the spool job was finished before";
    return result;
  }
  finished_ = true;
  if (!Start()) {
    result.error = error_;
    return result;
  }
  if (!piece_.empty()) Hand(piece_.data(), piece_.size());
  piece_.clear();
  spool::SplJobOutcome outcome = host_->CloseFeed();
  result.bytes = std::move(outcome.output);
  result.writeSizes = std::move(outcome.writeSizes);
  for (const spool::JobRecord& job : spool::Jobs()) {
    if (job.printer == printerName_ && job.id != outcome.jobId && jobsBefore_.count(job.id) == 0)
      result.moreJobs.push_back(spool::JobBytes(job.id));
  }
  if (!outcome.started) {
    // The spooler learns no reason; what keeps a printer from starting its job is most often its model.
    const std::string problem = PrinterModelProblem(printerName_);
    result.error = "kvtspool refused the job at its start (DrvSplStartDoc)" + (problem.empty() ? "" : ": " + problem);
  } else if (!outcome.allWritesOk) {
    result.error = "kvtspool failed the job after " + std::to_string(outcome.writeCalls) + " stream buffers";
  } else if (JobReportedError(outcome.jobId)) {
    result.error = "kvtspool reported the job failed";
  } else if (AnyJobCut(jobsBefore_)) {
    result.error = "the print job could not keep every byte kvtspool wrote";
  } else {
    result.ok = true;
  }
  if (!result.ok) result.error += WriteFailureSince(writeFailuresBefore_);
  return result;
}

DeviceOutput SpoolToDevice(const std::u16string& printerName, const std::u16string& documentName,
                           const std::vector<uint8_t>& stream, size_t pieceSize) {
  SpoolFeed feed(printerName, documentName, pieceSize);
  feed.Write(stream.data(), stream.size());
  return feed.Finish();
}

}  // namespace kvt::print
