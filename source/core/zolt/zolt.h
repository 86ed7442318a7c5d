// The ZOLT job header and tail: job-control text framing every job the device receives. The header
// walks the device description's job-header records (category 15); a "%" record marks where the
// code-built commands and the fax destination attributes go. Results are byte counts or the codes below.
#pragma once

#include "core/ddd/ddd_file.h"
#include "core/devmode/kvtdevmode.h"
#include "platform/win/types.h"

enum ZoltResult : INT {
  kZoltRecordError = -110,      // a category-15 record cannot be read or freed
  kZoltNoCommand = -120,
  kZoltNoItemNoArgument = -130,
  kZoltBadSize = -140,          // printer-information item 2 not positive, or fax item 24 or 25 is 0
  kZoltBadOperator = -160,
  kZoltBadConditionType = -170,
  kZoltBadFlagOperator = -175,
  kZoltItemUnreadable = -210,
  kZoltTypeNotWritable = -220,
  kZoltSizeMismatch = -230,
  kZoltNoRoom = -310,           // the text does not fit the rest of the caller's buffer
  kZoltStringError = -320,
  kZoltNoMemory = -340,
  kZoltItemNoGroup = -410,
  kZoltConditionTypeMismatch = -420,
  kZoltBadArgument = -440,      // also: an item text that breaks the device's character rules
  kZoltLibraryFailed = -510,
  kZoltBadData = -610,          // data of a code-built command missing, invalid or unsafe
  kZoltBadSecureNameMode = -620,
};

// The fax destinations one header announces: destinations first..last of a FaxAddressInfo block.
struct ZoltFaxSelector {
  WORD first;
  WORD last;
  const BYTE* block;  // FaxAddressInfo
  DWORD blockSize;    // bytes readable at block
};

// What the caller hands the header writer. Never leaves the process.
struct ZoltHeadInput {
  KVTDEVMODE_LONG* devmode;  // written too: the one-shot identifier (item 329) is cleared once used
  PrinterData* printerData;
  DWORD documentMonitor;         // 1 when the job is registered with the document monitor
  char jobControlId[50];         // ANSI, from the document monitor
  WCHAR userName[65];
  LPCWSTR documentName;
  DWORD hardCodeSwitch;          // non-zero: write the code-built commands
  const ZoltFaxSelector* fax;    // or null
  HANDLE printer;                // form and job look-ups
  WORD bookletSheets;            // 0 while not yet known
  DWORD bktpOffset;              // out: offset of the booklet-sheet placeholder, 0 when none
  DWORD jobId;                   // the spooler job, whose owner names a job run as SYSTEM; 0 when none
};

INT zolt_bufferSizeHead(DddOpenFile* main, DddOpenFile* linked);
// Writes the header into buffer (bufferSize bytes); the byte count or a negative code.
INT zolt_getZOLTCommandsHead(DddOpenFile* main, DddOpenFile* linked, ZoltHeadInput* input, char* buffer,
                             DWORD bufferSize);

// Tail: universal exit, "@PJL EOJ" (attribute syntax) or "@EOJO", LF.
INT zolt_bufferSizeTail(DddOpenFile* main, DddOpenFile* linked);
INT zolt_getZOLTCommandsTail(DddOpenFile* main, DddOpenFile* linked, char* buffer, DWORD bufferSize);
INT zolt_bufferSizeUniversalExit();
INT zolt_getZOLTCommandsUniversalExit(char* buffer, DWORD bufferSize);
// End-of-job text and LF without the universal exit.
INT zolt_bufferSizeEndOfJob(DddOpenFile* main, DddOpenFile* linked);
INT zolt_getZOLTCommandsEndOfJob(DddOpenFile* main, DddOpenFile* linked, char* buffer, DWORD bufferSize);
