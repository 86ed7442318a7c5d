/*
 * Gathers device-language bytes in a small buffer and sends them to a printer, a file, both or the
 * page store. jobData_spool_write fills the buffer and jobData_flush hands it to _Emit, which
 * picks the destination from the state at that moment. Buffered bytes must therefore be flushed
 * before the state or the printer changes, or they would go to the wrong place. A channel is
 * enabled first, then opened on a printer; disabling it closes it if it is still open.
 */
#include "winnt4.0/spool/out/job_data.h"

#include <cstring>
#include <new>

#include "core/util/resource_service.h"
#include "platform/win/win32.h"
#include "winnt4.0/spool/out/drvio.h"

namespace {

constexpr UINT kCaptionStringId = 6;

// Asks whether to repeat a failed file write; only an explicit OK repeats (a box that cannot be
// shown gives up rather than passing the loss over).
bool _AskRetryFileWrite(const JobData* data) {
  WCHAR caption[16] = {};
  WCHAR text[256] = {};
  LoadStringW(data->resourceInstance, kCaptionStringId, caption, 16);
  if (data->failureTextId != 0) LoadStringW(data->resourceInstance, data->failureTextId, text, 256);
  return MessageBoxW(nullptr, text, caption, MB_OKCANCEL | MB_ICONINFORMATION | MB_SETFOREGROUND) == IDOK;
}

// Writes all bytes to the output file, asking the user after each failed or short write. A failed
// write may have put part of its bytes into the file all the same: its repeat starts again where it
// began, so nothing lands twice.
bool _WriteOutFile(const JobData* data, const BYTE* bytes, DWORD count) {
  DWORD done = 0;
  while (done < count) {
    const DWORD at = SetFilePointer(data->outFile, 0, nullptr, FILE_CURRENT);
    if (at == INVALID_SET_FILE_POINTER) return false;
    DWORD moved = 0;
    const BOOL ok = drvio_file_write(data->outFile, bytes + done, count - done, &moved);
    // A short write counts what it moved: if 600 of 1000 bytes were written, an OK goes on with
    // the last 400. A failed write reports 0 moved, so done stays where it was and the file
    // pointer is set back to match.
    done += moved;
    if (ok && done == count) return true;
    if (!_AskRetryFileWrite(data)) return false;
    if (!ok && SetFilePointer(data->outFile, static_cast<LONG>(at), nullptr, FILE_BEGIN) != at) return false;
  }
  return true;
}

bool _ToPrinter(const JobData* data, const BYTE* bytes, DWORD count) {
  DWORD done = 0;
  return drvio_printer_write(data->printer, bytes, count, &done) && done == count;
}

// Sends bytes to the channel's destinations, past the buffer.
bool _Emit(JobData* data, const BYTE* bytes, DWORD count) {
  bool ok = true;
  switch (data->state) {
    case kChannelPrinter:
      ok = _ToPrinter(data, bytes, count);
      break;
    case kChannelFile:
      ok = _WriteOutFile(data, bytes, count);
      break;
    case kChannelPrinterAndFile:
      ok = _ToPrinter(data, bytes, count);
      // The file gets the bytes even when the printer failed; with ok as the first operand, &&
      // would skip this write.
      ok = _WriteOutFile(data, bytes, count) && ok;
      break;
    case kChannelPageStore:
      ok = jobData_page_writeStream(data, count, bytes) == static_cast<LONG>(count);
      break;
    default:
      ok = false;
      break;
  }
  return ok;
}

}  // namespace

JobData* jobData_enable(HINSTANCE resourceInstance) {
  void* block = GlobalAlloc(GPTR, sizeof(JobData));
  if (block == nullptr) return nullptr;
  auto* data = new (block) JobData{};
  data->resourceInstance = resourceInstance;
  // kDrvioNoFile is not null, so the field's null default would pass for an open file in
  // jobData_closeOutfile.
  data->outFile = kDrvioNoFile;
  jobData_page_enable(data);
  return data;
}

void jobData_disable(JobData* data) {
  if (data == nullptr) return;
  // Closing comes before the page store is taken down, because its flush may still write there.
  if (data->state != kChannelClosed) jobData_close(data);
  jobData_page_disable(data);
  data->~JobData();
  GlobalFree(data);
}

// Drops whatever the buffer holds, so a caller that changes printers flushes first, as
// jobData_openPrinter does. The handle is only stored here, and jobData_close forgets it without
// closing it.
int jobData_open(JobData* data, HANDLE printer, LPCWSTR /*documentName*/) {
  if (data == nullptr || printer == nullptr) return -1;
  data->printer = printer;
  data->state = kChannelPrinter;
  data->bufferFill = 0;
  return 0;
}

int jobData_flush(JobData* data) {
  if (data == nullptr) return -1;
  if (data->bufferFill == 0) return 0;
  if (data->state == kChannelClosed) return -1;
  const bool ok = _Emit(data, data->buffer, data->bufferFill);
  // Emptied even after a failure: the next flush does not send these bytes again.
  data->bufferFill = 0;
  return ok ? 0 : -1;
}

int jobData_close(JobData* data) {
  if (data == nullptr) return -1;
  int result = 0;
  if (data->state == kChannelFile || data->state == kChannelPrinterAndFile) {
    DWORD size = 0;
    // Flushes while the state still names the file, so the flush below then finds nothing; that
    // one serves the printer and page-store states.
    result = jobData_closeOutfile(data, &size);
  }
  if (jobData_flush(data) != 0) result = -1;
  const bool hadPrinter = data->printer != nullptr;
  data->printer = nullptr;
  data->state = kChannelClosed;
  return hadPrinter ? result : -1;
}

LONG jobData_spool_write(JobData* data, DWORD count, const void* bytes) {
  if (data == nullptr || data->state == kChannelClosed || (bytes == nullptr && count != 0)) return -1;
  if (count == 0) return 0;
  // With 2000 bytes held, 48 more fill the buffer to 2048 and wait there; 49 more force out the
  // 2000 and then go straight to the destination, which keeps the order. The 64-bit sum keeps a
  // huge count from wrapping round and seeming to fit.
  if (data->bufferFill + static_cast<uint64_t>(count) <= kSpoolBufferSize) {
    std::memcpy(data->buffer + data->bufferFill, bytes, count);
    data->bufferFill += count;
    return static_cast<LONG>(count);
  }
  if (jobData_flush(data) != 0) return -1;
  return _Emit(data, static_cast<const BYTE*>(bytes), count) ? static_cast<LONG>(count) : -1;
}

int jobData_openOutfile(JobData* data, LPCWSTR path, DWORD* size, DWORD mode) {
  if (data == nullptr || jobData_flush(data) != 0) return -1;
  data->outFile = drvio_file_open(path, mode);
  if (data->outFile == kDrvioNoFile) return -1;
  // Besides giving the size, this moves to the end, so a file opened without mode bit 0 is
  // appended to.
  const LONG end = drvio_file_seekLast(data->outFile, 0);
  if (size != nullptr) *size = end < 0 ? 0 : static_cast<DWORD>(end);
  data->state = kChannelFile;
  return 0;
}

int jobData_closeOutfile(JobData* data, DWORD* size) {
  if (data == nullptr || data->outFile == kDrvioNoFile) return -1;
  // Must come before the state goes back to the printer, or the last buffered bytes would miss the
  // file.
  int result = jobData_flush(data);
  const LONG end = drvio_file_seekLast(data->outFile, 0);
  if (size != nullptr) *size = end < 0 ? 0 : static_cast<DWORD>(end);
  data->state = kChannelPrinter;
  drvio_file_close(data->outFile);
  data->outFile = kDrvioNoFile;
  return result;
}

int jobData_startOutputPrinterAndFile(JobData* data, LPCWSTR path) {
  if (data == nullptr || data->state != kChannelPrinter || jobData_flush(data) != 0) return -1;
  data->outFile = drvio_file_open(path, 1 | 4);  // made anew, never through a link
  if (data->outFile == kDrvioNoFile) return -1;
  data->state = kChannelPrinterAndFile;
  return 0;
}

int jobData_finishOutputPrinterAndFile(JobData* data) {
  if (data == nullptr || data->state != kChannelPrinterAndFile) return -1;
  return jobData_closeOutfile(data, nullptr);
}

BOOL jobData_isOpened(const JobData* data) { return data != nullptr && data->printer != nullptr; }

int jobData_openPrinter(JobData* data, HANDLE jobPrinter, LPCWSTR documentName) {
  if (data == nullptr || jobData_flush(data) != 0) return -1;  // the old destination gets its bytes first
  HANDLE printer = drvio_printer_force_open(jobPrinter, documentName);
  if (printer == nullptr) return -1;
  return jobData_open(data, printer, documentName);
}

int jobData_closePrinter(JobData* data) {
  if (data == nullptr || data->printer == nullptr) return -1;
  HANDLE printer = data->printer;
  // _Emit sends to data->printer, so the flush has to run before that field is cleared.
  const int flushed = jobData_flush(data);
  data->printer = nullptr;
  data->state = kChannelClosed;
  // The close stands first in the condition so that a failed flush cannot skip it and leave the
  // print job open.
  return drvio_printer_force_close(printer) && flushed == 0 ? 0 : -1;
}
