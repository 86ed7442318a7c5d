// The output channel of a job: where device-language bytes go (the job's printer, a file, or both),
// with a 2048-byte buffer that gathers small writes. Results: 0 success, -1 failure unless stated.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/spool/out/page_store.h"

inline constexpr DWORD kSpoolBufferSize = 2048;

enum ChannelState : WORD {
  kChannelClosed = 0,
  kChannelPrinter = 1,
  kChannelPageStore = 2,
  kChannelFile = 3,
  kChannelPrinterAndFile = 4,
};

struct JobData {
  WORD state = kChannelClosed;
  HANDLE printer = nullptr;
  DWORD bufferFill = 0;
  BYTE buffer[kSpoolBufferSize] = {};
  HINSTANCE resourceInstance = nullptr;
  HANDLE outFile = nullptr;  // kDrvioNoFile when none is open
  UINT failureTextId = 0;    // text of the file-write failure box
  PageStore pageStore;
};

JobData* jobData_enable(HINSTANCE resourceInstance);
void jobData_disable(JobData* data);
int jobData_open(JobData* data, HANDLE printer, LPCWSTR documentName);
int jobData_close(JobData* data);
int jobData_flush(JobData* data);
// The count written, or -1; a count of 0 gives 0.
LONG jobData_spool_write(JobData* data, DWORD count, const void* bytes);
int jobData_openOutfile(JobData* data, LPCWSTR path, DWORD* size, DWORD mode);
int jobData_closeOutfile(JobData* data, DWORD* size);
int jobData_startOutputPrinterAndFile(JobData* data, LPCWSTR path);
int jobData_finishOutputPrinterAndFile(JobData* data);
BOOL jobData_isOpened(const JobData* data);
// A RAW job of its own on the same printer becomes the channel's printer / is flushed and closed.
int jobData_openPrinter(JobData* data, HANDLE jobPrinter, LPCWSTR documentName);
int jobData_closePrinter(JobData* data);
