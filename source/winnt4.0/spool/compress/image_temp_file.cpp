/*
 * Keeps image data in a uniquely named file that is made on first use and removed by
 * CloseAndDelete or the destructor. The open handle is the only state that tells whether the file
 * exists, and reads and writes fail until EnsureOpen has succeeded.
 */
#include "winnt4.0/spool/compress/image_temp_file.h"

#include "platform/win/win32.h"

HostImageTempFile::~HostImageTempFile() { CloseAndDelete(); }

bool HostImageTempFile::EnsureOpen() {
  if (IsOpen()) return true;
  WCHAR folder[MAX_PATH] = {};
  WCHAR path[MAX_PATH] = {};
  const DWORD length = GetTempPathW(MAX_PATH, folder);
  // GetTempFileNameW with 0 already creates an empty file, so the failure path below has to delete
  // it.
  if (length == 0 || length >= MAX_PATH || GetTempFileNameW(folder, u"KVI", 0, path) == 0) return false;
  file_ = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (file_ == INVALID_HANDLE_VALUE) {
    DeleteFileW(path);
    return false;
  }
  name_ = path;
  return true;
}

bool HostImageTempFile::IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }

bool HostImageTempFile::WriteAt(DWORD offset, const BYTE* data, DWORD size) {
  DWORD written = 0;
  // A short write counts as a failure too.
  return IsOpen() && SetFilePointer(file_, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == offset &&
         WriteFile(file_, data, size, &written, nullptr) && written == size;
}

bool HostImageTempFile::ReadAt(DWORD offset, BYTE* data, DWORD size) {
  DWORD read = 0;
  return IsOpen() && SetFilePointer(file_, static_cast<LONG>(offset), nullptr, FILE_BEGIN) == offset &&
         ReadFile(file_, data, size, &read, nullptr) && read == size;
}

void HostImageTempFile::CloseAndDelete() {
  if (!IsOpen()) return;
  // The file was opened without sharing, so the handle must be closed before the delete can
  // succeed.
  CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  DeleteFileW(name_.c_str());
  name_.clear();
}
