/*
 * Collects a fax job for several destinations as one header per destination and a single shared
 * body, then prints header and body for each. The commands must come as header 0, body, header 1,
 * header 2 and so on: Parse_ctrl_openPrinter starts a header, Parse_ctrl_closeFaxHeader switches
 * from header 0 to the body, and Parse_ctrl_closePrinter ends the body or a later header. The
 * state between them lives in context->multiFax, which MultiFax_Prepare sets up. MultiFax_Close
 * sends a complete record and releases it in either case.
 */
#include "winnt4.0/spool/fax/multi_fax.h"

#include "platform/spool/spooler.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/vantic_client.h"
#include "winnt4.0/spool/fax/fax_address.h"
#include "winnt4.0/spool/out/drvio.h"
#include "winnt4.0/spool/out/job_data.h"
#include "winnt4.0/spool/out/job_output.h"
#include "winnt4.0/spool/parse/handlers.h"
#include "winnt4.0/spool/tempfile/temp_file.h"
#include "winnt4.0/spool/tempfile/temp_registry.h"

namespace {

constexpr DWORD kCreateNoLink = 1 | 4;
// Later headers are opened with this mode so that they join header 0 in the same file.
constexpr DWORD kAppendNoLink = 4;
constexpr DWORD kReadOnly = 2;
constexpr DWORD kClosePrinterSize = 4;

// A new temporary file's name from the job's heap, or null.
WCHAR* MakeTempName(SplJobContext* context) {
  // The name belongs to the caller once it is returned; in the multi-fax record it stays until
  // _release_MultiFaxJobData.
  auto* name = static_cast<WCHAR*>(HeapAlloc(context->heap, HEAP_ZERO_MEMORY, kTempPathChars * sizeof(WCHAR)));
  if (name == nullptr) return nullptr;
  if (!drvio_tmpFileName_make(name)) {
    HeapFree(context->heap, 0, name);
    return nullptr;
  }
  return name;
}

// The output goes to the named file from its end on; *start receives that end.
bool OpenPart(SplJobContext* context, LPCWSTR name, DWORD mode, DWORD* start) {
  return context->jobData != nullptr && jobData_openOutfile(context->jobData, name, start, mode) == 0;
}

// Back to the printer; *end receives the file's end, 0 when it could not be closed.
bool ClosePart(SplJobContext* context, DWORD* end) {
  *end = 0;
  return context->jobData != nullptr && jobData_closeOutfile(context->jobData, end) == 0;
}

// The header just closed becomes the open destination's entry and takes the job's monitor job; a
// header that could not be closed, or that kvtrender marked failed, leaves its offsets at zero.
void FillEntry(SplJobContext* context, bool whole, DWORD end) {
  SplMultiFax& m = context->multiFax;
  SplFaxEntry& entry = m.entries[m.openDestination];
  entry = SplFaxEntry{};
  // Headers lie one behind the other in a single file: one written from 500 to 900 is stored as
  // offset 500, length 400.
  if (whole && end > m.headerStart) entry = SplFaxEntry{m.headerStart, end - m.headerStart, nullptr};
  // The monitor job is moved, not shared. Clearing the context's reference leaves the entry as the
  // one place from which it is started or reset.
  entry.monitorJob = context->monitorJob;
  context->monitorJob = nullptr;
}

bool CopyHeader(HANDLE printer, LPCWSTR name, const SplFaxEntry& entry) {
  // A zero length would also make _copy_file2printer run to the end of the file instead of copying
  // nothing.
  if (entry.headerLength == 0) return false;  // without its header the body would go out alone
  HANDLE file = drvio_file_open(name, kReadOnly);
  if (file == kDrvioNoFile) return false;
  const bool ok = drvio_file_seekSet(file, static_cast<LONG>(entry.headerOffset)) == static_cast<LONG>(entry.headerOffset) &&
                  _copy_file2printer(printer, file, entry.headerLength);
  drvio_file_close(file);
  return ok;
}

bool CopyBody(HANDLE printer, LPCWSTR name) {
  HANDLE file = drvio_file_open(name, kReadOnly);
  if (file == kDrvioNoFile) return false;
  // A count of 0 copies the whole file.
  const bool ok = _copy_file2printer(printer, file, 0);
  drvio_file_close(file);
  return ok;
}

// One destination: its header, then the body, into its own job.
bool SendDestination(HANDLE jobPrinter, const SplMultiFax& m, WORD i, LPCWSTR documentName) {
  // Destination 0 uses the printer job that is already open. That handle belongs to the caller, so
  // it is neither aborted nor closed here; the others get a handle of their own.
  HANDLE printer = i == 0 ? jobPrinter : drvio_printer_force_open(jobPrinter, documentName);
  if (printer == nullptr) return false;
  const bool sent = CopyHeader(printer, m.headerFile, m.entries[i]) && CopyBody(printer, m.bodyFile);
  if (i == 0) return sent;
  if (!sent) {
    // A job that lacks part of its bytes never reaches the device.
    AbortPrinter(printer);
    ClosePrinter(printer);
    return false;
  }
  return drvio_printer_force_close(printer) != FALSE;
}

void DeleteTempFile(SplJobContext* context, WCHAR** name) { jobOutput_releasejobOutInfo(context, name); }

}  // namespace

int MultiFax_Prepare(SplJobContext* context) {
  // A second address block starts afresh: files, entries and monitor jobs of the earlier one are
  // released first.
  _release_MultiFaxJobData(context);
  if (!SplIsMultiFaxJob(context) || context->faxAddresses == nullptr) return 0;
  const WORD count = SplFaxInfo(context).destinations;
  // Zeroed entries matter: a destination without a header has length 0, which CopyHeader refuses,
  // and a null monitor job, which the release skips.
  auto* entries = static_cast<SplFaxEntry*>(HeapAlloc(context->heap, HEAP_ZERO_MEMORY, sizeof(SplFaxEntry) * count));
  if (entries == nullptr) return -1;
  context->multiFax.entries = entries;
  context->multiFax.count = count;
  return 0;
}

bool MultiFax_IsComplete(const SplMultiFax& m) {
  // Reaching count means that each destination was opened and closed in turn. A header that failed
  // still counts here, and sending it fails later.
  return m.entries != nullptr && m.headerFile != nullptr && m.bodyFile != nullptr && m.bodyDone &&
         m.part == SplFaxPart::None && m.nextDestination == m.count;
}

BOOL Parse_ctrl_openPrinter(SplJobContext* context, const KvtCommandHeader* header) {
  SplMultiFax& m = context->multiFax;
  // Each destination once, in order, after its FF E4; later ones after destination 0's body.
  if (header->length != 0 || m.entries == nullptr || m.part != SplFaxPart::None || !context->faxDestinationLoaded ||
      context->faxDestination != m.nextDestination || m.nextDestination >= m.count) {
    return FALSE;
  }
  const WORD i = m.nextDestination;
  if (i == 0) {
    // The name is stored in the record before the file is opened, so the release also finds it
    // when opening fails.
    m.headerFile = MakeTempName(context);
    if (m.headerFile == nullptr || !OpenPart(context, m.headerFile, kCreateNoLink, &m.headerStart)) return FALSE;
  } else if (m.headerFile == nullptr || !m.bodyDone || !OpenPart(context, m.headerFile, kAppendNoLink, &m.headerStart)) {
    return FALSE;
  }
  m.part = SplFaxPart::Header;
  m.openDestination = i;
  return TRUE;
}

BOOL Parse_ctrl_closeFaxHeader(SplJobContext* context, const KvtCommandHeader* header) {
  SplMultiFax& m = context->multiFax;
  // Only destination 0 is followed by a body, so a later header cannot be closed by this command.
  if (header->length != 0 || m.part != SplFaxPart::Header || m.openDestination != 0) return FALSE;
  DWORD end = 0;
  const bool closed = ClosePart(context, &end);
  // Done even when closing failed: the entry then has no header, but it still takes over the
  // monitor job.
  FillEntry(context, closed, end);
  m.part = SplFaxPart::Body;
  m.bodyFile = MakeTempName(context);
  DWORD start = 0;
  return m.bodyFile != nullptr && OpenPart(context, m.bodyFile, kCreateNoLink, &start) ? TRUE : FALSE;
}

BOOL Parse_ctrl_closePrinter(SplJobContext* context, const KvtCommandHeader* header) {
  SplMultiFax& m = context->multiFax;
  BYTE payload[kClosePrinterSize];
  if (header->length != kClosePrinterSize || !ReadPayload(context, payload, kClosePrinterSize)) return FALSE;
  // The four bytes must be exactly 1, low byte first. Any other value marks the part as failed,
  // yet the command itself succeeds.
  const bool whole = payload[0] == 1 && payload[1] == 0 && payload[2] == 0 && payload[3] == 0;
  const bool body = m.part == SplFaxPart::Body && m.openDestination == 0;
  const bool laterHeader = m.part == SplFaxPart::Header && m.openDestination != 0;
  if (!body && !laterHeader) return FALSE;
  DWORD end = 0;
  const bool closed = ClosePart(context, &end);
  if (body) {
    // If this stays false, no later destination can be opened and the record never counts as
    // complete.
    m.bodyDone = closed && whole;
  } else {
    FillEntry(context, closed && whole, end);
  }
  m.part = SplFaxPart::None;
  // The count moves on even after a failed part, and clearing the loaded flag forces a new
  // destination selection before the next header.
  ++m.nextDestination;
  context->faxDestinationLoaded = false;
  return TRUE;
}

// Copies exactly count bytes from the file's present position, or everything up to its end when
// count is 0. A count 100 above the piece size takes two reads, one full and one of 100.
BOOL _copy_file2printer(HANDLE printer, HANDLE file, DWORD count) {
  BYTE piece[kFaxCopyPiece];
  DWORD left = count;
  for (;;) {
    const DWORD want = count == 0 || left > kFaxCopyPiece ? kFaxCopyPiece : left;
    DWORD got = 0;
    if (!drvio_file_read(file, piece, want, &got)) return FALSE;
    if (count != 0 && got != want) return FALSE;  // the file ends before the header does
    DWORD written = 0;
    if (got != 0 && !drvio_printer_write(printer, piece, got, &written)) return FALSE;
    if (count != 0) {
      left -= got;
      // Without a count, a read shorter than a piece marks the end. A file of exactly two pieces
      // therefore needs a third read, which gets nothing and writes nothing.
      if (left == 0) return TRUE;
    } else if (got < kFaxCopyPiece) {
      return TRUE;
    }
  }
}

BOOL _output_MultiFaxJob(HANDLE printer, SplMultiFax* record, LPCWSTR documentName) {
  if (record == nullptr || record->entries == nullptr || record->headerFile == nullptr || record->bodyFile == nullptr) {
    return FALSE;
  }
  // A record with no destinations counts as a failure, not as an empty success.
  bool all = record->count != 0;
  for (WORD i = 0; i < record->count; ++i) {
    // One failed destination does not stop the rest; it only makes the overall result FALSE.
    const bool sent = SendDestination(printer, *record, i, documentName);
    PxaHandle& monitor = record->entries[i].monitorJob;
    if (monitor != nullptr) {
      if (sent) {
        jqdm_Go(monitor);
      } else {
        jqdm_Reset(monitor);
      }
      // Cleared through the reference into the entry, so the release that follows does not reset a
      // monitor job already dealt with.
      monitor = nullptr;
    }
    all = all && sent;
  }
  return all ? TRUE : FALSE;
}

void _release_MultiFaxJobData(SplJobContext* context) {
  SplMultiFax& m = context->multiFax;
  // A file still taking output is closed before it is deleted.
  if (m.part != SplFaxPart::None && context->jobData != nullptr) {
    DWORD end = 0;
    ClosePart(context, &end);
  }
  DeleteTempFile(context, &m.headerFile);
  DeleteTempFile(context, &m.bodyFile);
  // Monitor jobs still held here belong to destinations that were never sent, so they are reset
  // before the entries go.
  for (WORD i = 0; m.entries != nullptr && i < m.count; ++i) {
    if (m.entries[i].monitorJob != nullptr) jqdm_Reset(m.entries[i].monitorJob);
  }
  if (m.entries != nullptr) HeapFree(context->heap, 0, m.entries);
  // With the record back to its initial state, a repeated call finds nothing left to free.
  m = SplMultiFax{};
}

BOOL MultiFax_Close(SplJobContext* context) {
  SplMultiFax& m = context->multiFax;
  // Without entries there is no multi-destination job to send, and that counts as success.
  if (m.entries == nullptr) return TRUE;
  // A job that failed or is incomplete sends nothing at all, not even the destinations whose
  // headers are ready.
  const BOOL sent = SplJobOk(context) && MultiFax_IsComplete(m) &&
                    _output_MultiFaxJob(context->printer, &m, context->documentName);
  _release_MultiFaxJobData(context);
  return sent;
}
