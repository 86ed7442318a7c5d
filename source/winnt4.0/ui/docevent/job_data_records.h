// The private-escape records the printer interface fills at document start, and the texts that go
// into them: the user name, the computer name, the document and printer names.
#pragma once

#include <cstddef>
#include <vector>

#include "core/handle/cddd_handle.h"
#include "docevent/doc_event_data.h"
#include "platform/gdi/gdi_printer.h"
#include "platform/win/types.h"

#pragma pack(push, 1)
struct HeaderFooter {
  DWORD requested;
  WORD placement[6];  // kvtrender's
  WCHAR userName[64];
  WCHAR userHost[32];
  WCHAR documentName[261];
  WORD pageNumber;  // kvtrender's
  WCHAR date[11];
  WCHAR time[7];
};
#pragma pack(pop)
static_assert(sizeof(HeaderFooter) == kHeaderFooterSize);
static_assert(offsetof(HeaderFooter, userName) == 16);
static_assert(offsetof(HeaderFooter, userHost) == 144);
static_assert(offsetof(HeaderFooter, documentName) == 208);
static_assert(offsetof(HeaderFooter, pageNumber) == 730);
static_assert(offsetof(HeaderFooter, date) == 732);
static_assert(offsetof(HeaderFooter, time) == 754);

// Offsets of the CSDX client-data texts.
inline constexpr size_t kCsdxComputer = 0, kCsdxDocument = 522, kCsdxUser = 1076, kCsdxPrinter = 1590;
inline constexpr size_t kCsdxComputerChars = 260, kCsdxDocumentChars = 260, kCsdxUserChars = 256,
                        kCsdxPrinterChars = 260;

// The name printed for a user the system cannot name.
inline constexpr const WCHAR* kUnknownUser = u"UnknownUser";

// The printer's PRINTER_INFO_2 with its strings (the record at the start); empty when it cannot be
// read.
std::vector<BYTE> PrinterInfo2Of(HANDLE printer);
// The capability word of the model (printer-info item 26); 0 without a DDD.
DWORD DddCapabilities(CdddHandle* ddd);
// Copies source through the ANSI code page so that it fits count ANSI bytes; a text that does not
// fit leaves the destination empty, and a count above 1023 copies nothing.
void _WStringCopy(LPCWSTR source, LPWSTR destination, int count);
// The current user's name into buffer (capacity in characters in, length out): 1, or 0 when the
// name had to be replaced by "UnknownUser" because no read gave one.
int _GetUserName(LPWSTR buffer, DWORD* capacity);
// The CSDX texts: computer, document (when docInfo is given), user and printer names; 1 or 0.
int local_FillCSDX(HANDLE printer, const DOCINFOW* docInfo, DocEventData* data);
// The date in the user locale's order (strings 5179-5181) and the time (string 5178), each cut to
// its field.
void HeaderFooterDate(const SYSTEMTIME& now, WCHAR (&field)[11]);
void HeaderFooterTime(const SYSTEMTIME& now, WCHAR (&field)[7]);
// The header/footer texts the devmode's items 0x510-0x515 ask for; always 1.
int _HeaderFooterStartDocProc(HeaderFooter* record, HANDLE printer, BYTE* devmode, BYTE* printerData,
                              LPCWSTR documentName, CdddHandle* ddd);
