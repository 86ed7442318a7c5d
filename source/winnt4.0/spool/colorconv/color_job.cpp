#include "winnt4.0/spool/colorconv/color_job.h"

#include <map>
#include <mutex>
#include <new>

namespace {

// Jobs are parsed on the threads of their spoolers; the table is shared by all of them.
std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}

using JobMap = std::map<const SplJobContext*, std::unique_ptr<SplColorJob>>;

// States whose job was never disposed are freed when the module goes, without touching job heaps.
struct JobTable {
  JobMap jobs;
  ~JobTable() {
    for (auto& entry : jobs) entry.second->heapGone = true;
  }
};

JobMap& Table() {
  static JobTable table;
  return table.jobs;
}

bool Belongs(const SplColorJob& job, const SplJobContext* context) {
  return job.heap == context->heap && job.jobId == context->jobId;
}

}  // namespace

SplColorJob::~SplColorJob() {
  link.reset();  // held objects go back to the job's heap
  ImageComp_EndJob(images);
  ImageComp_FreeCompressLibrary(images);
  ColorConv_DisposeParam(&params);
  ColorJudge_DisposeColorJudgeInfo(&judge);
}

SplColorJob* SplColorJob_Find(const SplJobContext* context) {
  if (context->colorJob != nullptr) return context->colorJob;
  std::lock_guard<std::mutex> guard(TableLock());
  auto found = Table().find(context);
  if (found == Table().end() || !Belongs(*found->second, context)) return nullptr;
  return found->second.get();
}

SplColorJob* SplColorJob_Get(SplJobContext* context) {
  if (context->colorJob != nullptr) return context->colorJob;
  std::lock_guard<std::mutex> guard(TableLock());
  auto& slot = Table()[context];
  if (slot && !Belongs(*slot, context)) {
    // Left by an earlier job whose context lay here: its heap is gone, so nothing is freed into it.
    slot->heapGone = true;
    slot.reset();
  }
  if (!slot) {
    slot.reset(new (std::nothrow) SplColorJob);
    if (!slot) return nullptr;
    slot->heap = context->heap;
    slot->jobId = context->jobId;
  }
  context->colorJob = slot.get();
  return slot.get();
}

void SplColorJob_Drop(SplJobContext* context) {
  context->colorJob = nullptr;
  std::unique_ptr<SplColorJob> job;
  {
    std::lock_guard<std::mutex> guard(TableLock());
    auto found = Table().find(context);
    if (found == Table().end()) return;
    job = std::move(found->second);
    Table().erase(found);
  }
  job->heapGone = !Belongs(*job, context);
}
