// The exports of the hidden-mark add-on library, as its clients bind them by name.
//
// The stand-in's settings block begins with the number of marked outputs (u32, little-endian); the
// rest is the mark's text. A marked file is the line "VELTRACE serial=<n> mark=<text>\n" followed by
// the source file. It asks for the copies (0x000C) and colour mode (0x010E) items and finds more than
// 99 copies in conflict with a mark. qvzpk_test_JobInfo hands tests the last job-attribute block it was given.
#pragma once

#include "platform/win/types.h"

using QvzpkHandle = void*;

// One element of the driver-attribute array.
#pragma pack(push, 1)
struct QvzpkAttribute {
  DWORD size;  // 12
  DWORD value;
  WORD dmaId;
  WORD reserved;
};
#pragma pack(pop)
static_assert(sizeof(QvzpkAttribute) == 12);

inline constexpr DWORD kQvzpkJobInfoSize = 800;

extern "C" {
using PFN_QVZPK_CreateHandle = QvzpkHandle (*)(LPCSTR printer, LPCSTR model, LPCSTR product, DWORD langId);
using PFN_QVZPK_ReleaseHandle = LONG (*)(QvzpkHandle handle);
using PFN_QVZPK_SetZPKSettings = LONG (*)(QvzpkHandle handle, const BYTE* settings, DWORD size, const BYTE* extended,
                                          DWORD extendedSize);
using PFN_QVZPK_GetNumOfOutputs = LONG (*)(QvzpkHandle handle);
using PFN_QVZPK_SetJobInfo = LONG (*)(QvzpkHandle handle, const BYTE* jobInfo);
using PFN_QVZPK_AddTM = LONG (*)(QvzpkHandle handle, LPCSTR sourceFile, LPCSTR outputFile, const BYTE* monitorData,
                                 DWORD serial);
// The driver items the add-on wants to see: up to `capacity` identifiers into ids; the number it wants
// (more than capacity when the array is short), -1 on failure.
using PFN_QVZPK_GetDriverAttrIds = LONG (*)(QvzpkHandle handle, WORD* ids, DWORD capacity);
// 0 when the attributes and the hidden-mark settings go together, 1 on a conflict, -1 on failure.
using PFN_QVZPK_CheckConflict = LONG (*)(QvzpkHandle handle, const QvzpkAttribute* attributes, DWORD count,
                                         const BYTE* settings, DWORD size);
// 1 when the attributes were taken.
using PFN_QVZPK_SetDriverSettings = LONG (*)(QvzpkHandle handle, const QvzpkAttribute* attributes, DWORD count);
using PFN_qvzpk_test_JobInfo = LONG (*)(BYTE* out);
// The first 64 bytes of the monitor data given with serial's marked copy (zeros when none came);
// 0 when no copy of that serial was made.
using PFN_qvzpk_test_MonitorData = LONG (*)(DWORD serial, BYTE* out64);
// The attributes last taken by QVZPK_SetDriverSettings: their number, up to capacity copied.
using PFN_qvzpk_test_DriverAttrs = LONG (*)(QvzpkAttribute* out, DWORD capacity);
}
