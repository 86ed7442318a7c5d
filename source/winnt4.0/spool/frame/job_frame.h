// The frame of every job the device receives: the ZOLT header, two version lines and 'E''A' at the
// start; 'E''B' and the ZOLT tail at the end.
#pragma once

#include <string>

#include "winnt4.0/spool/parse/kvt_object.h"

// EA and EB: their objects go the way of every object, to the emitters below.
BOOL ParseStartJob(SplJobContext* context, const KvtCommandHeader* header);
BOOL ParseEndJob(SplJobContext* context, const KvtCommandHeader* header);

BOOL OutStartJob(SplJobContext* context, const KvtObject* object);
BOOL OutEndJob(SplJobContext* context, const KvtObject* object);
// mode 1: the header, mode 0: the tail. 1 written, 0 failed.
BOOL OutputZOLT(SplJobContext* context, int mode);
// The two version lines; write failures surface at the next write.
int OutputHeader(SplJobContext* context);
// The job's owner, for the header: the signed-in user unless that is SYSTEM, else the job's owner.
std::u16string JobOwnerName(const SplJobContext* context);
