#include "spool_road.h"

#include <set>
#include <utility>

#include "platform/spool/spl_host.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/test_hooks.h"

namespace kvt::print {

namespace {

constexpr const char* kSpoolLibraries[] = {"kvtjobown", "qvcmp"};

bool JobReportedError(DWORD jobId) {
  for (const spool::JobRecord& job : spool::Jobs()) {
    if (job.id == jobId) return (job.status & JOB_STATUS_ERROR) != 0;
  }
  return false;
}

std::set<DWORD> JobIds() {
  std::set<DWORD> ids;
  for (const spool::JobRecord& job : spool::Jobs()) ids.insert(job.id);
  return ids;
}

}  // namespace

DeviceOutput SpoolToDevice(const std::u16string& printerName, const std::u16string& documentName,
                           const std::vector<uint8_t>& stream, size_t pieceSize) {
  DeviceOutput result;
  if (!test::InstallModule("kvtspool")) {
    result.error = "kvtspool is not built beside kvtprint";
    return result;
  }
  // The outside libraries the model names for the spooler side: the job-owner texts of the header
  // and the bi-level compression; a missing one switches its feature off or fails the header.
  for (const char* library : kSpoolLibraries) test::InstallModule(library);
  spool::SplHost host;
  if (!host.Loaded()) {
    result.error = "the spooler-driver host cannot load kvtspool";
    return result;
  }
  const std::set<DWORD> before = JobIds();
  spool::SplJobOutcome outcome = host.Print(printerName, stream, pieceSize, documentName);
  result.bytes = std::move(outcome.output);
  result.writeSizes = std::move(outcome.writeSizes);
  for (const spool::JobRecord& job : spool::Jobs()) {
    if (job.printer == printerName && job.id != outcome.jobId && before.count(job.id) == 0)
      result.moreJobs.push_back(spool::JobBytes(job.id));
  }
  if (!outcome.started) {
    result.error = "kvtspool refused the job (DrvSplStartDoc)";
  } else if (!outcome.allWritesOk) {
    result.error = "kvtspool failed the job after " + std::to_string(outcome.writeCalls) + " stream buffers";
  } else if (JobReportedError(outcome.jobId)) {
    result.error = "kvtspool reported the job failed";
  } else {
    result.ok = true;
  }
  return result;
}

}  // namespace kvt::print
