// The hidden-mark work of a job's end, on the spooler's thread once the parser has ended: the
// add-on's marked copies of the job spooled to its temporary file go to the printer through the
// job output, the first on the job's own handle, further ones as RAW jobs of their own.
#pragma once

struct SplJobContext;

// 0 when every copy went out or the job asks for none; -1 otherwise.
int SplSendMarkedCopies(SplJobContext* context);

// Frees the three hidden-mark blocks of the stream and clears their sizes.
void SplFreeHiddenMarkBlocks(SplJobContext* context);

// The end-of-job work after the parser has ended: the marked copies of a marked job, then the
// hidden-mark blocks and the job's temporary spool file are released. 1 when all went well.
int local_OutOfThread_Proc(SplJobContext* context);
