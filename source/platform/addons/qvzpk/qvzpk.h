// The exports of the hidden-mark add-on library, as its clients bind them by name.
//
// The stand-in's settings block begins with the number of marked outputs (u32, little-endian); the
// rest is the mark's text. A marked file is the line "VELTRACE serial=<n> mark=<text>\n" followed by
// the source file. qvzpk_test_JobInfo hands tests the last job-attribute block it was given.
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
using PFN_qvzpk_test_JobInfo = LONG (*)(BYTE* out);
}
