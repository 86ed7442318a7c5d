// The control layer over the hidden-mark add-on that kvtspool uses at the end of a job: the handle
// block, the number of serial outputs, the 800-byte job-attribute block and the marked copies.
// Results: 1 ok, -1 bad arguments, -4 no settings size, -5 no memory, -7 text conversion, -9 level,
// -10 empty handle, -11 serial out of range, -101 the add-on refused.
#pragma once

#include "platform/addons/qvzpk/qvzpk.h"
#include "platform/win/types.h"

enum ZpkResult : int {
  kZpkOk = 1,
  kZpkBadArguments = -1,
  kZpkNoSettingsSize = -4,
  kZpkNoMemory = -5,
  kZpkConversion = -7,
  kZpkBadLevel = -9,
  kZpkEmptyHandle = -10,
  kZpkSerialRange = -11,
  kZpkRefused = -101,
};
// zpk_ctrl_GetHandle's own results.
enum ZpkGetHandleResult : int {
  kZpkGetHandleRefused = 155,
  kZpkGetHandleNoLangId = 248,
  kZpkGetHandleConversion = 249,
  kZpkGetHandleNoMemory = 251,
  kZpkGetHandleMode = 255,
};

// The add-on's handle and the number of serials it reported last.
struct ZpkHandleBlock {
  QvzpkHandle handle;
  DWORD serialCount;
};

// Hidden-mark settings of the job: the settings block and the extended block.
struct ZpkSettings {
  DWORD size;
  const BYTE* data;
  DWORD extendedSize;
  const BYTE* extended;
};

// The job-attribute block handed to the add-on (level 1).
#pragma pack(push, 1)
struct ZpkJobAttrLevel1 {
  DWORD size;  // 800
  DWORD time;  // seconds since 1970
  char field1044[16];
  char field1076[256];
  char field0[260];
  char field522[260];
};
#pragma pack(pop)
static_assert(sizeof(ZpkJobAttrLevel1) == kQvzpkJobInfoSize);
static_assert(offsetof(ZpkJobAttrLevel1, field1044) == 8);
static_assert(offsetof(ZpkJobAttrLevel1, field1076) == 24);
static_assert(offsetof(ZpkJobAttrLevel1, field0) == 280);
static_assert(offsetof(ZpkJobAttrLevel1, field522) == 540);

inline constexpr DWORD kZpkClientDataSize = 2112;

inline constexpr DWORD kHiddenMarkCapability = 0xFFFF0000u + 36;
// Most serial outputs and largest settings block taken from the add-on.
inline constexpr LONG kMostZpkOutputs = 999;
inline constexpr LONG kMostZpkSettingsBytes = 65536;

// zpk_ctrl_OpenUI's answers besides the errors.
enum ZpkOpenUiResult : int { kZpkUiChanged = 2, kZpkUiCancelled = 3 };

// A settings block as the devmode's non-device data and the document-event record hold it; a block
// made by zpk_ctrl_OpenUI is a GlobalAlloc block the caller frees.
struct ZpkSettingsBlock {
  DWORD length;
  BYTE* data;
};

// ZPKSTATUS, as the document events hand it to kvtrender.
#pragma pack(push, 1)
struct ZpkStatus {
  DWORD available;
  DWORD outputs;
};
#pragma pack(pop)
static_assert(sizeof(ZpkStatus) == 8);

// 1 when the device description has the hidden-mark capability, the add-on is installed and lists
// the model, else 0; -1 for null arguments.
int zpk_ctrl_IsAvailable(const DWORD capabilities[2], LPCWSTR model);

// langId comes from qvLib_GetLANGID; 0 means there is none.
int zpk_ctrl_GetHandle(LPCWSTR printer, LPCWSTR model, DWORD mode, DWORD langId, ZpkHandleBlock** block);
int zpk_ctrl_ReleaseHandle(ZpkHandleBlock* block);
int zpk_ctrl_GetNumOfSerial(ZpkHandleBlock* block, const ZpkSettings* settings, DWORD* count);
// clientData: the job's client data record (kZpkClientDataSize bytes).
int zpk_ctrl_RegisterJobAttr(ZpkHandleBlock* block, DWORD level, const BYTE* clientData);
int zpk_ctrl_AddTM(ZpkHandleBlock* block, DWORD serial, LPCWSTR sourceFile, LPCWSTR outputFile, const BYTE* monitorData);

// The add-on's settings dialog over a new zeroed block of the size it asks for, given the current
// settings first: 2 with the new block in *updated and the add-on's changed flag, 3 cancelled, -4 no
// (or an oversized) settings size, -5, -10, -101.
int zpk_ctrl_OpenUI(HWND owner, ZpkHandleBlock* block, const ZpkSettingsBlock* current, ZpkSettingsBlock* updated,
                    DWORD* changed);

struct DddOpenFile;
// The hidden-mark status at print start: untouched (all zero) when the device or add-on cannot mark
// the model; otherwise {1, outputs} from the job's settings. 1, or 0 when the add-on failed.
int local_FillZPKSTATUS(DddOpenFile* ddd, LPCWSTR printer, LPCWSTR model, DWORD langId, const ZpkSettings* settings,
                        ZpkStatus* status);

DWORD local_ExtractZPKNumOfSerial(const ZpkHandleBlock* block);
QvzpkHandle local_ExtractZPKHandle(const ZpkHandleBlock* block);
// Builds the level-1 block from the client data at `now`.
void local_RegisterJobAttrLevel1(const BYTE* clientData, DWORD now, ZpkJobAttrLevel1* out);
// The wide text in the ANSI code page, cut to `size` bytes with its terminator; a cut never leaves a
// lead byte last. 1, or 0 when it cannot be converted.
int local_CopyWideStringToMBCString(LPCWSTR text, DWORD size, char* field);
