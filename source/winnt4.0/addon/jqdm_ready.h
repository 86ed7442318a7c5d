// Registering one job with the document monitor: the monitor's ids make the job-control id (JCID)
// that goes back to the caller, and the job's texts go to the monitor as its job data.
#pragma once

#include "platform/addons/pxaapi/pxa.h"
#include "platform/win/types.h"

enum JqdmReadyResult : int {
  kJqdmReadyOk = 1,
  kJqdmReadyMonitorFailed = 3,
  kJqdmReadyTooLong = 5,
  kJqdmReadyMissing = 6,
  kJqdmReadyBadKindFlag = 7,
};

// Longest JCID (client id, ".", job id) plus its terminator; the caller's buffer holds 64 bytes.
inline constexpr size_t kJcidChars = 48;
inline constexpr size_t kJcidBufferBytes = 64;

// Destination kinds of the monitor's job data.
enum JqdmDestinationKind : DWORD {
  kJqdmKindOutput = 0,
  kJqdmKindFax = 1,
  kJqdmKindBox3 = 3,
  kJqdmKindBox4 = 4,
  kJqdmKindSendAtTime = 5,
  kJqdmKindFaxDirect = 6,
  kJqdmKindForm = 8,
  kJqdmKindDocumentBox = 9,
};

// One job to register; ANSI texts. Kind flag 0 needs the destination text, kind flag 1 the
// recipient name and number.
struct JqdmReadyInput {
  DWORD kindFlag = 0;
  DWORD value = 0;  // kind flag 0: the output item value
  DWORD destinationKind = 0;
  const char* portName = nullptr;
  const char* documentName = nullptr;
  const char* destinationText = nullptr;
  const char* printerName = nullptr;
  const char* userName = nullptr;
  const char* recipientName = nullptr;
  const char* recipientNumber = nullptr;
  WORD sendTime = 0;  // hours in the low byte, minutes in the high byte (kind 5)
};

// 1 with the monitor's job handle (left initialised for jqdm_Go) and the JCID in jcid (64 bytes);
// 3 monitor failure, 5 a text too long or a JCID of 48 characters or more, 6 a missing argument,
// 7 a kind flag other than 0 and 1.
int jqdm_ReadyEx(const JqdmReadyInput& input, PxaHandle* job, char* jcid);

// Seconds from the local time of day `now` (seconds since midnight) to the send time, on the next
// day when it has already passed today.
DWORD jqdm_SendDelay(WORD sendTime, DWORD now);
