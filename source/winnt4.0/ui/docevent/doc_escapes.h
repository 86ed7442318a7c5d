// The driver-private escapes the document events send to kvtrender, named once.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

enum DocEscape : int {
  kEscGetPageInfo = 0x5001,
  kEscGetDevMode = 0x5002,
  kEscStampMode = 0x5003,
  kEscSetPaperOffset = 0x5004,
  kEscSetDevMode = 0x5005,
  kEscGetHeaderFooter = 0x5006,
  kEscSetHeaderFooter = 0x5007,
  kEscHeaderMode = 0x5008,
  kEscGetIsFax = 0x5009,
  kEscSetPrinterData = 0x500B,
  kEscSetAppMargin = 0x5010,
  kEscSetStartDocFlag = 0x5020,
  kEscSetStatus = 0x5021,
  kEscSetDocName = 0x5023,
  kEscSetFaxAddressInfo = 0x5024,
  kEscSetJclHeader = 0x5025,
  kEscGetPEscapeStatus = 0x5028,
  kEscSetPEscapeStatus = 0x5029,
  kEscQueryEmfSpool = 0x502A,
  kEscDisableFormFile = 0x502B,
  kEscSetCsdx = 0x502C,
  kEscSetZpkData = 0x502D,
  kEscGetZpkData = 0x502E,
  kEscSetZpkJcid = 0x502F,
  kEscSetZpkStatus = 0x5030,
  kEscSetExtZpkData = 0x5031,
  kEscSetLetterFlag = 0x5100,
};

// ExtEscape on the job's DC; a result of 0 or less is a failure.
int SendEscape(HDC dc, DocEscape code, const void* input, size_t inputSize, void* output, size_t outputSize);
inline bool EscapeOk(int result) { return result > 0; }
