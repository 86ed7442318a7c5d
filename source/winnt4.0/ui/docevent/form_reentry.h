// Sending a stored form again: a form-registration job left the device output of its form in a file
// (kvtspool names it "<form folder>\<form name>.zfd"); a later job that asks for a form re-sends the
// file the user chose as a raw spooler job of its own, with a job header written for the current
// settings, the file's body unchanged and the file's own tail or a fresh one.
#pragma once

#include <string>

#include "core/handle/cddd_handle.h"
#include "docevent/doc_event_data.h"
#include "platform/win/types.h"

// What the file examination finds. Kinds: 1 language line "@PL>", 2 "@PJL ENTER LANGUAGE=", 3
// either with the job-information comment in the tail; 4 the form's page objects alone, as kvtspool
// stores a registered form (no header, frame or tail: the whole file is the body).
struct FormFileInfo {
  DWORD size = 0;
  DWORD bodyStart = 0;  // the byte after the language line
  DWORD bodyEnd = 0;    // the last universal exit
  int kind = 0;
};

inline constexpr int kFormFileBody = 4;

// Header syntax kinds of the device: bare commands, or "@PJL SET JOBATTR=" lines.
inline constexpr int kFormSyntaxBare = 1;
inline constexpr int kFormSyntaxJobAttr = 3;

// Results of FormReEntry_NT.
inline constexpr int kFormReEntrySent = 0;
inline constexpr int kFormReEntryFailed = -1;
inline constexpr int kFormReEntryNoFile = -2;

// Sends the form file to the printer as a raw job: 0 sent, -2 the file cannot be opened (no job
// made), -1 any other failure (the job is aborted, a monitor registration ended unstarted). A file of
// the form's page objects alone is framed as the registration job framed it: version lines, the job
// start and the form's name (the file's name) before it, the form's end and the job end after it.
int FormReEntry_NT(CdddHandle* ddd, BYTE* devmode, BYTE* printerData, LPCWSTR formFile, LPCWSTR printerName,
                   LPCWSTR portName);

// 1 with the file's body and tail found, 0 when the file has no language line, a line over 1024
// bytes, no universal exit within its last 1024 bytes, or a universal exit before its body. A file
// that begins with the page-start object is a body alone (kind 4).
int local_FormRent_GetFileInfo_NT(HANDLE file, FormFileInfo* info);

// The job header (part 0) or the tail (part 1) of the re-sent form, written with WritePrinter; 1 when
// written whole. jcid: the monitor's 50-byte job-id block, or null.
int local_FormREnt_WriteZOLTCommands(CdddHandle* ddd, const BYTE* devmode, BYTE* printerData, HANDLE spooler,
                                     const BYTE* jcid, int part, int syntax);

// The bytes WritePrinter took (0 on failure).
DWORD local_FormRent_WritePrinter(HANDLE spooler, const void* data, DWORD size);

// The job's stored form sent again when devmode item 0x726 names one (the file the user chose): 1
// (also when none is named), -1 when the printer cannot be described or the form could not be sent.
int _RegistFormData(HANDLE printer, DocEventData* data, CdddHandle* ddd);
