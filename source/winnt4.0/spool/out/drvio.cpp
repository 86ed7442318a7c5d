/*
 * Wraps the Win32 file and spooler calls that the output channel is built on. It keeps no state:
 * the caller holds the handle an open gave it and passes it to the later calls. File reads and
 * writes report their byte count apart from success, while a printer write succeeds only as a
 * whole. A separate print job is started as document, then page, and ended in the reverse order.
 */
#include "winnt4.0/spool/out/drvio.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

// Mode 1 gives read and write access to an emptied file; mode 0 keeps the content of an existing
// one. The share mode of 0 keeps others from opening the file until the handle is closed.
HANDLE drvio_file_open(LPCWSTR path, DWORD mode) {
  if (path == nullptr) return kDrvioNoFile;
  DWORD access = GENERIC_READ;
  if ((mode & 0x2) == 0) access |= GENERIC_WRITE;
  const DWORD disposition = (mode & 0x1) != 0 ? CREATE_ALWAYS : OPEN_ALWAYS;
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | ((mode & 0x4) != 0 ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
  HANDLE file = CreateFileW(path, access, 0, nullptr, disposition, flags, nullptr);
  return file == INVALID_HANDLE_VALUE ? kDrvioNoFile : file;
}

BOOL drvio_file_close(HANDLE file) {
  if (file == kDrvioNoFile) return FALSE;
  return CloseHandle(file);
}

BOOL drvio_file_read(HANDLE file, void* buffer, DWORD count, DWORD* done) {
  if (done != nullptr) *done = 0;
  if (count == 0) return TRUE;
  if (buffer == nullptr || file == kDrvioNoFile) return FALSE;
  DWORD moved = 0;
  const BOOL ok = ReadFile(file, buffer, count, &moved, nullptr);
  if (done != nullptr) *done = ok ? moved : 0;
  return ok;
}

// A short write still returns TRUE, so the caller must compare *done with count, as _WriteOutFile
// does. After a failure *done is 0 even if some bytes reached the file.
BOOL drvio_file_write(HANDLE file, const void* buffer, DWORD count, DWORD* done) {
  if (done != nullptr) *done = 0;
  if (count == 0) return TRUE;
  if (buffer == nullptr || file == kDrvioNoFile) return FALSE;
  DWORD moved = 0;
  const BOOL ok = WriteFile(file, buffer, count, &moved, nullptr);
  if (done != nullptr) *done = ok ? moved : 0;
  return ok;
}

namespace {

LONG Seek(HANDLE file, LONG distance, DWORD method) {
  if (file == kDrvioNoFile) return -1;
  const DWORD position = SetFilePointer(file, distance, nullptr, method);
  return position == INVALID_SET_FILE_POINTER ? -1 : static_cast<LONG>(position);
}

}  // namespace

LONG drvio_file_seekSet(HANDLE file, LONG distance) { return Seek(file, distance, FILE_BEGIN); }
LONG drvio_file_seekLast(HANDLE file, LONG distance) { return Seek(file, distance, FILE_END); }

BOOL drvio_printer_write(HANDLE printer, const void* buffer, DWORD count, DWORD* done) {
  if (done != nullptr) *done = 0;
  if (count == 0) return TRUE;
  if (printer == nullptr || buffer == nullptr) return FALSE;
  const BYTE* bytes = static_cast<const BYTE*>(buffer);
  DWORD total = 0;
  // 2,500,000 bytes go out as 1,000,000, 1,000,000 and 500,000. When a later piece fails, the
  // earlier ones have already been handed to the spooler, though *done stays 0.
  while (total < count) {
    const DWORD piece = std::min(count - total, kPrinterWritePiece);
    DWORD written = 0;
    if (!WritePrinter(printer, const_cast<BYTE*>(bytes + total), piece, &written) || written != piece) return FALSE;
    total += written;
  }
  if (done != nullptr) *done = total;
  return TRUE;
}

HANDLE drvio_printer_force_open(HANDLE jobPrinter, LPCWSTR documentName) {
  DWORD needed = 0;
  // Called without a buffer only to learn the size. In the second call pName points into the
  // filled block, so info must live until the name is copied.
  GetPrinterW(jobPrinter, 1, nullptr, 0, &needed);
  if (needed == 0) return nullptr;
  std::vector<BYTE> info(needed);
  if (!GetPrinterW(jobPrinter, 1, info.data(), needed, &needed)) return nullptr;
  const auto* printerInfo = reinterpret_cast<const PRINTER_INFO_1W*>(info.data());
  if (printerInfo->pName == nullptr) return nullptr;
  std::u16string name = printerInfo->pName;
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return nullptr;
  std::u16string document = documentName != nullptr ? documentName : u"";
  std::u16string datatype = u"RAW";
  DOC_INFO_1W doc{document.data(), nullptr, datatype.data()};
  if (StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc)) == 0) {
    ClosePrinter(printer);
    return nullptr;
  }
  if (!StartPagePrinter(printer)) {
    EndDocPrinter(printer);
    ClosePrinter(printer);
    return nullptr;
  }
  return printer;
}

BOOL drvio_printer_force_close(HANDLE printer) {
  if (printer == nullptr) return FALSE;
  // The three calls run before their results are combined, so a failed page end does not skip
  // ending the document or closing the handle.
  const BOOL page = EndPagePrinter(printer);
  const BOOL doc = EndDocPrinter(printer);
  const BOOL closed = ClosePrinter(printer);
  return page && doc && closed;
}
