#include "winnt4.0/spool/colorconv/page_color_mode.h"

namespace {

constexpr DWORD kOutputOpenBits = 0x7;
constexpr DWORD kPageColorModeColor = 2;
constexpr size_t kDevmodeSizeAt = 68;  // dmSize

bool OutputOpen(const SplJobContext* context) { return (context->pageCtrl.jobFlags & kOutputOpenBits) == kOutputOpenBits; }

}  // namespace

static_assert(sizeof(FewColorInfo) == sizeof(kvt::stream::PageCtrl::reserved12));

int Spl_IsFixedAutoColorMode(const SplJobContext* context) {
  return OutputOpen(context) && context->pageCtrl.pageColorMode == 0 ? 0 : 1;
}

int Spl_IsFixedVagueAutoColor(const SplJobContext* context) {
  if (Spl_IsFixedAutoColorMode(context)) return 0;
  return OutputOpen(context) && context->jobInfo.colorJudge != 0 ? 0 : 1;
}

int Spl_SetColorModeToColor(SplJobContext* context) {
  if (Spl_IsFixedAutoColorMode(context)) return -1;
  context->pageCtrl.pageColorMode = kPageColorModeColor;
  return 0;
}

bool Spl_JobHasDevmode(const SplJobContext* context) {
  return (context->receivedDevmode[kDevmodeSizeAt] | context->receivedDevmode[kDevmodeSizeAt + 1]) != 0;
}

ColorJudgeJob Spl_ColorJudgeJob(SplJobContext* context) {
  ColorJudgeJob job = {};
  job.job = context;
  job.isFixedAutoColorMode = [](void* c) { return Spl_IsFixedAutoColorMode(static_cast<SplJobContext*>(c)); };
  job.isFixedVagueAutoColor = [](void* c) { return Spl_IsFixedVagueAutoColor(static_cast<SplJobContext*>(c)); };
  job.setColorModeToColor = [](void* c) { Spl_SetColorModeToColor(static_cast<SplJobContext*>(c)); };
  return job;
}

FewColorInfo* Spl_PageFewColor(SplJobContext* context) {
  return reinterpret_cast<FewColorInfo*>(context->pageCtrl.reserved12);
}

void Spl_GiveUpPageColors(SplJobContext* context) {
  fewColor_giveup(Spl_PageFewColor(context));
  Spl_SetColorModeToColor(context);
}
