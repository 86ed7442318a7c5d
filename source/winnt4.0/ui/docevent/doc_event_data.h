// The per-printer-handle record of the document events: what STARTDOC gathers for the job and what
// the later events send and draw. One process-wide list keyed by printer handle, under one lock that
// lives as long as the module.
#pragma once

#include <cstddef>

#include "core/devmode/kvtdevmode.h"
#include "framework/ui_variant.h"
#include "platform/win/types.h"

inline constexpr size_t kDocNameChars = 261;   // 260 characters and the NUL
inline constexpr size_t kUserNameChars = 257;  // 256 characters and the NUL
inline constexpr size_t kFaxPathChars = 262;
inline constexpr size_t kHeaderFooterSize = 768;
inline constexpr size_t kEscapeStatusSize = 12;
inline constexpr size_t kClientDataSize = 2112;
inline constexpr size_t kZpkStatusSize = 8;

// Never leaves the process: native pointers, the fields in their documented order.
struct DocEventData {
  HANDLE printer;
  DWORD reserved;
  HMODULE module;  // this module loaded once more while the record exists
  DWORD startDocFlag;
  DWORD faxFlag;
  DWORD emfSpoolAnswer;
  DWORD formFileSwitch;
  BYTE devmode[kDevmodeLongSize];
  BYTE printerData[kPrinterDataSize];
  HANDLE dddSlot;
  WCHAR documentName[kDocNameChars];
  WCHAR userName[kUserNameChars];
  BYTE headerFooter[kHeaderFooterSize];
  BYTE* headerBlocks;
  BYTE* jobIdList;
  DWORD faxBlockSize;
  BYTE* faxBlock;
  WCHAR faxFilePath[kFaxPathChars];
  BYTE escapeStatus[kEscapeStatusSize];
  BYTE clientData[kClientDataSize];
  BYTE zpkStatus[kZpkStatusSize];
  DWORD settingsSize;
  BYTE* settingsBlock;
  DWORD receivedSize;
  BYTE* receivedBlock;
  DWORD jobIdBlockSize;
  BYTE* jobIdBlock;
  DocEventData* next;
  // The application margin sent at the last page start and the paper it belongs to (0: none yet),
  // so that pages on the same paper do not read the stored margins again.
  LONG marginForm;
  BYTE marginRecord[10];
  // 1 while the page-end drawing runs: the ENDPAGE its own EndPage raises at ENDDOC draws nothing.
  DWORD pageEndDrawing;
};

// Whether the job goes out as a fax: a fax device, driven by the fax variant, which has the fax
// steps. The printer variant prints a fax device's jobs as a printer's.
inline bool FaxJob(const DocEventData* data) { return kFaxVariant && data->faxFlag != 0; }

// Allocates and links the record of a printer handle; null on failure.
DocEventData* _CreateDocEventData(HANDLE printer);
// The first record of that handle, or null.
DocEventData* _GetDocEventData(HANDLE printer);
// Unlinks, releases and frees the first record of that handle; 1 also when there is none.
int _DeleteDocEventData(HANDLE printer);
void _InitialDocEventData(DocEventData* data);
void _ReleaseDocEventData(DocEventData* data);
int _ResetDocEventData(DocEventData* data);

// The module's own handle, recorded when it is attached to the process.
void docevent_SetOwnModule(HMODULE module);
