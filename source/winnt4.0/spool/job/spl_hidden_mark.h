// The hidden-mark work of a job's end, on the spooler's thread once the parser has ended: the
// add-on's marked copies of the job spooled to its temporary file go to the printer through the
// job output, the first on the job's own handle, further ones as RAW jobs of their own.
#pragma once

struct SplJobContext;

// 0 when every copy went out or the job asks for none; -1 otherwise.
int SplSendMarkedCopies(SplJobContext* context);
