// The colour and image state of one job: the colour parameters, the colour judgement record, the
// image stage (temporary file, rotation handle, bi-level library) and the image-link queue. It is
// kept beside the job context, from start job until the job is disposed.
#pragma once

#include <memory>
#include <vector>

#include "winnt4.0/spool/colorconv/color_param.h"
#include "winnt4.0/spool/colorconv/image_link_queue.h"
#include "winnt4.0/spool/colorconv/object_color_memo.h"
#include "winnt4.0/spool/compress/image_comp_job.h"
#include "winnt4.0/spool/job/spl_job_context.h"
#include "winnt4.0/spool/pixel/color/color_judge.h"

struct SplColorJob {
  SplColorJob() = default;
  // Frees the parameters, libraries, temporary file and held objects (unless heapGone).
  ~SplColorJob();
  SplColorJob(const SplColorJob&) = delete;
  SplColorJob& operator=(const SplColorJob&) = delete;

  // Who the state belongs to: a context at the same address for a later job gets a fresh state.
  HANDLE heap = nullptr;
  DWORD jobId = 0;
  bool started = false;
  bool heapGone = false;  // objects still held cannot go back to a heap that no longer exists
  ColorSettings settings;
  ColorParamBlock* params = nullptr;
  ColorJudgeInfo* judge = nullptr;
  ImageCompJob images;
  std::unique_ptr<ImageLinkQueue> link;
  ObjectColorItems objectItems;
  ColorMemo colorMemo;
  std::vector<BYTE> patternOut;  // a raster pattern's converted pixels
};

// The job's state, made when missing; null when memory is short.
SplColorJob* SplColorJob_Get(SplJobContext* context);
// The job's state, or null when it has none.
SplColorJob* SplColorJob_Find(const SplJobContext* context);
// Frees everything of the job's state; objects still held are freed unsent.
void SplColorJob_Drop(SplJobContext* context);
