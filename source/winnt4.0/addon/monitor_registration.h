// Registering a document with the document monitor when it starts: one monitor job per fax
// destination or hidden-mark output (or one for the whole job), each started at once, and the job
// ids (JCIDs) kept for the job's ZOLT headers and the hidden-mark copies. A re-sent form registers
// one job of its own.
#pragma once

#include "platform/addons/pxaapi/pxa.h"
#include "platform/win/types.h"
#include "winnt4.0/addon/halcyra_ready.h"
#include "winnt4.0/addon/jqdm_ready.h"

// The document and what the hidden-mark add-on reported for it.
struct MonitorRegistration {
  HalcyraSetup setup;                // the job; setup.ddd must be open, setup.fax marks a fax job
  BOOL hiddenMarkAvailable = FALSE;  // ZPKSTATUS: available flag
  DWORD hiddenMarkOutputs = 0;       // ZPKSTATUS: number of outputs
};

// The job ids of a registered document (GlobalAlloc blocks, freed with Halcyra_FreeJobIds).
struct MonitorJobIds {
  BYTE* list = nullptr;  // u16 count, then count 64-byte JCIDs
  DWORD listSize = 0;
  BYTE* hiddenMark = nullptr;  // ZPKJCID: count records {u32 output from 1, 64-byte JCID}, no count
  DWORD hiddenMarkSize = 0;
};

#pragma pack(push, 1)
struct ZpkJcidRecord {
  DWORD output;
  char jcid[kJcidBufferBytes];
};
#pragma pack(pop)
static_assert(sizeof(ZpkJcidRecord) == 68);

// Most hidden-mark outputs registered for one document.
inline constexpr DWORD kMostHiddenMarkOutputs = 999;
// The re-sent form's job-id block.
inline constexpr DWORD kFormJcidBytes = 50;

// How many registrations the document makes and how many fax destinations each carries. The fax
// destination count is capped at the model's destination limit, the outputs at kMostHiddenMarkOutputs.
DWORD Halcyra_RegistrationCount(const MonitorRegistration& in, WORD* destinationsPerEntry, bool* hiddenMark);

// Registers the document when its settings ask for the monitor (items 0x535, 0x2009 and 0x529 set)
// and the monitor is present: 1 with the job ids in *out (none when nothing was asked for), -1 when
// a registration failed (then *out is left empty).
int _Halcyra_StartDocPost(const MonitorRegistration& in, MonitorJobIds* out);
void Halcyra_FreeJobIds(MonitorJobIds* ids);

// Registers a re-sent form (kind 8, the form name of devmode item 0x152 as document name and
// destination) with its JCID in the 50-byte block; the monitor job's handle, or 0.
PxaHandle local_FormRent_GetJCID(HANDLE printer, void* devmode, void* printerData, BYTE (&jcid)[kFormJcidBytes]);
