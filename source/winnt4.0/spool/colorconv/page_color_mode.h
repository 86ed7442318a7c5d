// The page's automatic colour mode as the colour judgement sees it: open while the output is open
// and the page colour mode is still 0, decided colour by the first object that is not gray.
#pragma once

#include "winnt4.0/spool/job/spl_job_context.h"
#include "winnt4.0/spool/pixel/color/color_judge.h"

// 1 unless the output is open and the page colour mode is still undecided.
int Spl_IsFixedAutoColorMode(const SplJobContext* context);
// 1 for the strict gray test, 0 for the tolerant one (the job asked for tolerant judgement).
int Spl_IsFixedVagueAutoColor(const SplJobContext* context);
// Makes the page a colour page while its mode is open; -1 otherwise.
int Spl_SetColorModeToColor(SplJobContext* context);

// The job received a devmode (FF FC): its size field is set.
bool Spl_JobHasDevmode(const SplJobContext* context);

// The judgement's view of the job.
ColorJudgeJob Spl_ColorJudgeJob(SplJobContext* context);
// The page's few-colour record, kept in the job's page control copy.
FewColorInfo* Spl_PageFewColor(SplJobContext* context);
// Already coded image data cannot be looked at: the count gives up and an open page becomes colour.
void Spl_GiveUpPageColors(SplJobContext* context);
