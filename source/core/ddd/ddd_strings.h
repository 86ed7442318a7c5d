// NegativeString decoding: scratch buffers, the inverted plain form and the resource form.
#pragma once

#include "core/ddd/ddd_file.h"

DddAccel* local_initAccel();
void local_releaseAccel(DddAccel* accel);
BYTE* local_getStringBuffer(DddOpenFile* file, DWORD bytes);
void local_releaseStringBuffer(DddOpenFile* file, BYTE* buffer);

// TRUE for a plain file name: no folder separator, drive, or parent reference.
BOOL dddIsBareFileName(LPCWSTR name);
