// Raw print jobs: a job started on a printer handle collects the bytes of every WritePrinter call in
// a file under <sandbox root>/spool/jobs, and the size of each call, for tests to read. JobBytes sees
// every accepted write, of a job still running too.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "platform/spool/printer_store.h"
#include "platform/spool/record_buffer.h"
#include "platform/win/path_map.h"
#include "platform/win/registry_flush.h"
#include "platform/win/sandbox.h"
#include "platform/win/system.h"
#include "platform/win/file_record.h"

namespace kvt::spool {
namespace {

// Gather blocks outlive their jobs: a new job takes a kept one, so that its writes land in memory
// that is already mapped instead of in fresh pages. Under g_lock, as every JobFile is made and ended;
// defined before the open files so that it outlives them at exit.
std::vector<std::vector<char>> g_spareGatherBlocks;

// A job's host file, open while the job takes writes. Writes gather in a block that goes to the file
// when full, when the job's bytes are read and when the job ends, so that a job of small writes costs
// few system calls and the file grows in large pieces (the page cache takes large pieces much faster
// than small ones). A failed write to the file fails the call that makes it.
class JobFile {
 public:
  // Takes the open descriptor of the job's file (-1: the file could not be made; writes fail).
  JobFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {
    if (!g_spareGatherBlocks.empty()) {
      pending_ = std::move(g_spareGatherBlocks.back());
      g_spareGatherBlocks.pop_back();
    }
    pending_.reserve(kGather);
  }
  JobFile(JobFile&& other) noexcept
      : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), pending_(std::move(other.pending_)) {}
  JobFile& operator=(JobFile&&) = delete;
  JobFile(const JobFile&) = delete;
  ~JobFile() {
    Flush();
    if (fd_ >= 0) ::close(fd_);
    if (pending_.capacity() >= kGather) g_spareGatherBlocks.push_back(std::move(pending_));
  }
  // False when the file is not open or an earlier write failed: the bytes are not taken.
  bool Write(const char* data, size_t size) {
    if (pending_.size() + size > kGather && !Flush()) return false;
    if (size >= kGather) return WriteOut(data, size);
    pending_.insert(pending_.end(), data, data + size);
    return fd_ >= 0;
  }
  // False when gathered bytes could not be written.
  bool Flush() {
    if (pending_.empty()) return true;
    const bool ok = WriteOut(pending_.data(), pending_.size());
    pending_.clear();
    return ok;
  }

 private:
  static constexpr size_t kGather = 1024 * 1024;

  bool WriteOut(const char* data, size_t size) {
    while (size != 0 && fd_ >= 0) {
      const ssize_t done = ::write(fd_, data, size);
      if (done < 0 && errno == EINTR) continue;
      if (done <= 0) {
        kvt::win::NoteWriteFailure(path_, done < 0 ? errno : ENOSPC);
        ::close(std::exchange(fd_, -1));  // later writes fail too: the file has a gap
        return false;
      }
      data += done;
      size -= static_cast<size_t>(done);
    }
    return fd_ >= 0;
  }

  int fd_;
  std::string path_;
  std::vector<char> pending_;
};

struct JobsWriteFault {
  uint64_t offset;
  bool shortWrite;
};

std::mutex g_lock;
std::map<DWORD, JobRecord> g_jobs;
std::map<std::u16string, JobsWriteFault> g_pendingFaults;  // by printer name, for its next job
std::map<DWORD, JobsWriteFault> g_jobFaults;
// By printer name: how many more starts (ends) succeed before one fails.
std::map<std::u16string, int> g_startFaults;
std::map<std::u16string, int> g_endFaults;

// Counts a start or end down; true for the one that must fail.
bool FaultDue(std::map<std::u16string, int>& faults, const std::u16string& printer) {
  auto fault = faults.find(printer);
  if (fault == faults.end()) return false;
  if (fault->second-- > 1) return false;
  faults.erase(fault);
  return true;
}
DWORD g_nextJobId = 1;

// Job numbers belong to the sandbox, whose every process prints: a job's number is the first one from
// this process's next whose file it makes new (exclusive create), so no two jobs share a file. The
// open file, -1 when it cannot be made for another reason.
int ClaimJobFile(const std::filesystem::path& folder, DWORD* id, std::string* path) {
  kvt::win::FileMaking making;
  for (;; ++g_nextJobId) {
    *id = g_nextJobId;
    *path = (folder / ("job-" + std::to_string(*id) + ".prn")).string();
    const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      if (fd < 0) kvt::win::NoteWriteFailure(*path, errno);
      else kvt::win::NoteFileMade(*path);
      ++g_nextJobId;
      return fd;
    }
  }
}
// The open file of each job that takes writes: opened at its start, closed at its end or abort.
std::map<DWORD, JobFile> g_jobFiles;
std::function<void(DWORD)> g_writeGate;

BOOL JobsFail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

std::u16string UserName() {
  WCHAR name[257];
  DWORD size = 257;
  return GetUserNameW(name, &size) ? std::u16string(name) : std::u16string(u"UnknownUser");
}

// The job started on a handle, or null with the error set.
JobRecord* JobOf(HANDLE printer) {
  auto handle = FindPrinter(printer);
  if (!handle) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto job = g_jobs.find(handle->jobId);
  if (handle->jobId == 0 || job == g_jobs.end() || job->second.ended || job->second.aborted) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &job->second;
}

}  // namespace

std::vector<JobRecord> Jobs() {
  std::lock_guard<std::mutex> guard(g_lock);
  std::vector<JobRecord> jobs;
  for (const auto& [id, job] : g_jobs) jobs.push_back(job);
  return jobs;
}

std::vector<uint8_t> JobBytes(DWORD jobId) {
  std::string file;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto job = g_jobs.find(jobId);
    if (job == g_jobs.end()) return {};
    file = job->second.hostFile;
    if (auto open = g_jobFiles.find(jobId); open != g_jobFiles.end()) open->second.Flush();  // a job still running
  }
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

void FailJobWriteAtByte(const std::u16string& printerName, uint64_t offset, bool shortWrite) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_pendingFaults[printerName] = JobsWriteFault{offset, shortWrite};
}

void FailJobStart(const std::u16string& printerName, int ordinal) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_startFaults[printerName] = ordinal;
}

void FailJobEnd(const std::u16string& printerName, int ordinal) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_endFaults[printerName] = ordinal;
}

void SetWritePrinterGate(std::function<void(DWORD jobId)> gate) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_writeGate = std::move(gate);
}

bool CheckJobBeforePrinting(DWORD jobId, const DEVMODEW* devmode) {
  std::u16string printer;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto job = g_jobs.find(jobId);
    if (job == g_jobs.end()) return false;
    printer = job->second.printer;
  }
  std::u16string text;
  const bool mayPrint = QueryPrintWithConfigModule(printer, devmode, &text);
  std::lock_guard<std::mutex> guard(g_lock);
  auto job = g_jobs.find(jobId);
  if (job == g_jobs.end()) return false;
  job->second.held = !mayPrint;
  job->second.heldText = mayPrint ? std::u16string() : text;
  return mayPrint;
}

bool DeleteJob(DWORD jobId) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto job = g_jobs.find(jobId);
  if (job == g_jobs.end()) return false;
  g_jobFiles.erase(jobId);
  const bool removed = ::unlink(job->second.hostFile.c_str()) == 0 || errno == ENOENT;
  kvt::win::NoteFileGone(job->second.hostFile);
  g_jobs.erase(job);
  g_jobFaults.erase(jobId);
  return removed;
}

void ResetJobs() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_writeGate = nullptr;
  g_jobs.clear();
  g_pendingFaults.clear();
  g_jobFaults.clear();
  g_startFaults.clear();
  g_endFaults.clear();
  g_jobFiles.clear();
}

}  // namespace kvt::spool

using namespace kvt::spool;

extern "C" DWORD WINAPI StartDocPrinterW(HANDLE printer, DWORD level, LPBYTE docInfo) {
  auto handle = FindPrinter(printer);
  if (!handle) return JobsFail(ERROR_INVALID_HANDLE);
  const auto* info = reinterpret_cast<const DOC_INFO_1W*>(docInfo);
  if (level != 1 || info == nullptr) return JobsFail(ERROR_INVALID_PARAMETER);
  std::lock_guard<std::mutex> guard(g_lock);
  if (handle->jobId != 0 && g_jobs.count(handle->jobId) != 0 && !g_jobs[handle->jobId].ended &&
      !g_jobs[handle->jobId].aborted) {
    return JobsFail(ERROR_INVALID_PARAMETER);  // one document at a time per handle
  }
  if (FaultDue(g_startFaults, handle->printer.name)) return JobsFail(ERROR_NOT_ENOUGH_MEMORY);
  std::filesystem::path folder = std::filesystem::path(kvt::sandbox::Root()) / "spool" / "jobs";
  std::error_code error;
  {
    const kvt::win::FileMaking making;
    std::filesystem::create_directories(folder, error);
  }
  JobRecord job;
  const int fd = ClaimJobFile(folder, &job.id, &job.hostFile);
  job.printer = handle->printer.name;
  job.document = info->pDocName != nullptr ? info->pDocName : u"";
  job.datatype = info->pDatatype != nullptr ? info->pDatatype : u"RAW";
  job.owner = UserName();
  g_jobFiles.erase(job.id);
  g_jobFiles.emplace(job.id, JobFile(fd, job.hostFile));
  if (auto fault = g_pendingFaults.find(job.printer); fault != g_pendingFaults.end()) {
    g_jobFaults[job.id] = fault->second;
    g_pendingFaults.erase(fault);
  }
  handle->jobId = job.id;
  g_jobs[job.id] = job;
  return job.id;
}

extern "C" BOOL WINAPI StartPagePrinter(HANDLE printer) {
  std::lock_guard<std::mutex> guard(g_lock);
  return JobOf(printer) != nullptr;
}

extern "C" BOOL WINAPI EndPagePrinter(HANDLE printer) {
  std::lock_guard<std::mutex> guard(g_lock);
  return JobOf(printer) != nullptr;
}

extern "C" BOOL WINAPI WritePrinter(HANDLE printer, LPVOID data, DWORD size, LPDWORD written) {
  if (written != nullptr) *written = 0;
  std::function<void(DWORD)> gate;
  DWORD gatedJob = 0;
  if (auto handle = FindPrinter(printer)) {
    std::lock_guard<std::mutex> guard(g_lock);
    gate = g_writeGate;
    gatedJob = handle->jobId;
  }
  if (gate) gate(gatedJob);  // outside the lock: the gate may hold this writer for a while
  std::lock_guard<std::mutex> guard(g_lock);
  JobRecord* job = JobOf(printer);
  if (job == nullptr) return FALSE;
  if (data == nullptr && size != 0) return JobsFail(ERROR_INVALID_PARAMETER);
  job->writeSizes.push_back(size);
  const uint64_t before = job->bytes;
  DWORD accepted = size;
  bool fail = false;
  if (auto fault = g_jobFaults.find(job->id); fault != g_jobFaults.end() && before + size > fault->second.offset) {
    accepted = static_cast<DWORD>(fault->second.offset > before ? fault->second.offset - before : 0);
    fail = !fault->second.shortWrite;
  }
  auto file = g_jobFiles.find(job->id);
  if (file == g_jobFiles.end() || !file->second.Write(static_cast<const char*>(data), accepted)) {
    job->damaged = true;
    return JobsFail(ERROR_WRITE_FAULT);
  }
  if (fail) return JobsFail(ERROR_WRITE_FAULT);
  job->bytes += accepted;
  if (written != nullptr) *written = accepted;
  return TRUE;
}

extern "C" BOOL WINAPI EndDocPrinter(HANDLE printer) {
  std::lock_guard<std::mutex> guard(g_lock);
  JobRecord* job = JobOf(printer);
  if (job == nullptr) return FALSE;
  if (FaultDue(g_endFaults, job->printer)) {
    // The job is lost: it takes no more writes and never ends.
    job->aborted = true;
    g_jobFiles.erase(job->id);
    return JobsFail(ERROR_WRITE_FAULT);
  }
  job->ended = true;
  auto file = g_jobFiles.find(job->id);
  const bool written = file != g_jobFiles.end() && file->second.Flush();
  if (file != g_jobFiles.end()) g_jobFiles.erase(file);
  if (!written) job->damaged = true;
  // What the job left in the registry is on disk before anyone else looks at the ended job.
  kvt::registry::FlushRegistryFile();
  return written ? TRUE : JobsFail(ERROR_WRITE_FAULT);
}

extern "C" BOOL WINAPI AbortPrinter(HANDLE printer) {
  std::lock_guard<std::mutex> guard(g_lock);
  JobRecord* job = JobOf(printer);
  if (job == nullptr) return FALSE;
  job->aborted = true;
  g_jobFiles.erase(job->id);
  return TRUE;
}

extern "C" BOOL WINAPI GetJobW(HANDLE printer, DWORD jobId, DWORD level, LPBYTE buffer, DWORD size,
                               LPDWORD needed) {
  auto handle = FindPrinter(printer);
  if (!handle) return JobsFail(ERROR_INVALID_HANDLE);
  if (level != 1) return JobsFail(ERROR_INVALID_PARAMETER);
  JobRecord job;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    auto found = g_jobs.find(jobId);
    if (found == g_jobs.end() || found->second.printer != handle->printer.name) return JobsFail(ERROR_INVALID_PARAMETER);
    job = found->second;
  }
  RecordBuffer<JOB_INFO_1W> answer(1);
  answer.Record(0) = JOB_INFO_1W{};
  answer.Record(0).JobId = job.id;
  answer.String(0, &JOB_INFO_1W::pPrinterName, &job.printer);
  answer.String(0, &JOB_INFO_1W::pUserName, &job.owner);
  answer.String(0, &JOB_INFO_1W::pDocument, &job.document);
  answer.String(0, &JOB_INFO_1W::pDatatype, &job.datatype);
  return answer.Deliver(buffer, size, needed);
}

extern "C" BOOL WINAPI SetJobW(HANDLE printer, DWORD jobId, DWORD level, LPBYTE job, DWORD command) {
  auto handle = FindPrinter(printer);
  if (!handle) return JobsFail(ERROR_INVALID_HANDLE);
  if (level != 1 || job == nullptr || command != 0) return JobsFail(ERROR_INVALID_PARAMETER);
  const auto* info = reinterpret_cast<const JOB_INFO_1W*>(job);
  std::lock_guard<std::mutex> guard(g_lock);
  auto found = g_jobs.find(jobId);
  if (found == g_jobs.end() || found->second.printer != handle->printer.name) return JobsFail(ERROR_INVALID_PARAMETER);
  found->second.status = info->Status;
  found->second.statusText = info->pStatus != nullptr ? info->pStatus : u"";
  return TRUE;
}
