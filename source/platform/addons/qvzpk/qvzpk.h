// The exports of the hidden-mark add-on library, as its clients bind them by name.
//
// The stand-in's settings block begins with the number of marked outputs (u32, little-endian); the
// rest is the mark's text. A marked file is the line "VELTRACE serial=<n> mark=<text>\n" followed by
// the source file. It asks for the copies (0x000C) and colour mode (0x010E) items and finds more than
// 99 copies in conflict with a mark. qvzpk_test_JobInfo hands tests the last job-attribute block it was
// given; qvzpk_test_Script sets what it answers (identifiers, settings size, dialog and check answers).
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
// The number of driver attributes (DmaIDs) the add-on wants to see; -1 on failure.
using PFN_QVZPK_GetNumOfIDs = LONG (*)(QvzpkHandle handle);
// Fills the identifiers of as many elements as GetNumOfIDs answered; non-zero on success.
using PFN_QVZPK_GetIDList = LONG (*)(QvzpkHandle handle, QvzpkAttribute* elements);
// Takes the values of those elements; non-zero on success.
using PFN_QVZPK_SetDriverSettings = LONG (*)(QvzpkHandle handle, const QvzpkAttribute* elements);
// The size of the add-on's settings block; -1 on failure.
using PFN_QVZPK_GetSizeOfSettings = LONG (*)(QvzpkHandle handle);
// Shows the add-on's dialog over the buffer: 1 OK (*changed set), 2 cancelled, -1 error.
using PFN_QVZPK_DisplayUI = LONG (*)(QvzpkHandle handle, HWND owner, BYTE* buffer, DWORD size, DWORD* changed);
// 1 when the attributes and the settings go together, 0 on a conflict, -1 on failure.
using PFN_QVZPK_CheckConflict = LONG (*)(QvzpkHandle handle, const QvzpkAttribute* elements, const BYTE* settings,
                                         DWORD size, HWND owner);
using PFN_qvzpk_test_JobInfo = LONG (*)(BYTE* out);
// The first 64 bytes of the monitor data given with serial's marked copy (zeros when none came);
// 0 when no copy of that serial was made.
using PFN_qvzpk_test_MonitorData = LONG (*)(DWORD serial, BYTE* out64);
// The attributes last taken by QVZPK_SetDriverSettings: their number, up to capacity copied.
using PFN_qvzpk_test_DriverAttrs = LONG (*)(QvzpkAttribute* out, DWORD capacity);
// What the add-on answers from now on: the identifiers it asks for (count as GetNumOfIDs answers it,
// ids filling at most idCount elements; null ids: the usual two), the settings size, the dialog's
// answer (the dialog writes 'D' into the buffer's first byte and reports a change on OK) and the
// conflict check's answer (2: check the copies as usual).
using PFN_qvzpk_test_Script = void (*)(LONG count, const WORD* ids, DWORD idCount, LONG settingsSize,
                                       LONG dialogAnswer, LONG conflictAnswer);
// The number of add-on handles open.
using PFN_qvzpk_test_OpenHandles = LONG (*)();
}
