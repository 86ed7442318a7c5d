/*
 * Gives the colour stages access to a page's colour state through the job context. The few-colour
 * record lies inside the page control's reserved bytes, and the page mode is reached through the
 * job output.
 */
#include "winnt4.0/spool/colorconv/page_color_mode.h"

#include "winnt4.0/spool/out/job_output.h"

namespace {

constexpr size_t kDevmodeSizeAt = 68;  // dmSize

SplJobContext* Job(void* job) { return static_cast<SplJobContext*>(job); }

}  // namespace

// Spl_PageFewColor casts the reserved bytes to this record, so both sizes must stay equal.
static_assert(sizeof(FewColorInfo) == sizeof(kvt::stream::PageCtrl::reserved12));

bool Spl_JobHasDevmode(const SplJobContext* context) {
  return (context->receivedDevmode[kDevmodeSizeAt] | context->receivedDevmode[kDevmodeSizeAt + 1]) != 0;
}

ColorJudgeJob Spl_ColorJudgeJob(SplJobContext* context) {
  // Each callback casts its void pointer back to the job context, so job.job must hold that same
  // context.
  ColorJudgeJob job = {};
  job.job = context;
  job.isFixedAutoColorMode = [](void* c) { return jobOutput_isFixedAutoColorMode(Job(c)); };
  job.isFixedVagueAutoColor = [](void* c) { return jobOutput_isFixedVagueAutoColor(Job(c)); };
  job.setColorModeToColor = [](void* c) { jobOutput_setColorModeToColor(Job(c)); };
  return job;
}

FewColorInfo* Spl_PageFewColor(SplJobContext* context) {
  return reinterpret_cast<FewColorInfo*>(context->pageCtrl.reserved12);
}

void Spl_GiveUpPageColors(SplJobContext* context) {
  fewColor_giveup(Spl_PageFewColor(context));
  jobOutput_setColorModeToColor(context);
}
