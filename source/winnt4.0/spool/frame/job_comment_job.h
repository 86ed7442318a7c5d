// The job-information comment of one kvtspool job: its list lives from start job (FF DC) to disable
// or abort, takes one record per physical page that is output and is written into the job tail.
#pragma once

#include "core/zolt/job_comment_fill.h"

struct SplJobContext;

// FF DC: creates the list once per job; 0, or -1 when it cannot be had.
int zoltcmnt_initZOLTComment(SplJobContext* context);
// After each page start that reaches the output; 0, or -1 when the page got no record.
int zoltcmnt_setPageInfo(SplJobContext* context);
// FF F5, abort and the end of the job: frees the list.
void zoltcmnt_endZOLTComment(SplJobContext* context);
// The job records the comment is filled from.
ZoltCommentRecords SplCommentRecords(const SplJobContext* context);
