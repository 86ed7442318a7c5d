// The page's automatic colour mode and colour count as the colour stages see them.
#pragma once

#include "winnt4.0/spool/job/spl_job_context.h"
#include "winnt4.0/spool/pixel/color/color_judge.h"

// The job received a devmode (FF FC): its size field is set.
bool Spl_JobHasDevmode(const SplJobContext* context);

// The judgement's view of the job: the job output's page colour mode.
ColorJudgeJob Spl_ColorJudgeJob(SplJobContext* context);
// The page's few-colour record, kept in the job's page control copy.
FewColorInfo* Spl_PageFewColor(SplJobContext* context);
// Already coded image data cannot be looked at: the count gives up and an open page becomes colour.
void Spl_GiveUpPageColors(SplJobContext* context);
