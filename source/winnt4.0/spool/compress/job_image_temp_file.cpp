/*
 * Passes the image file operations to a temporary-file record and keeps its own open flag, so that
 * reads, writes and closing do nothing on a record that is not open.
 */
#include "winnt4.0/spool/compress/job_image_temp_file.h"

JobImageTempFile::JobImageTempFile(HINSTANCE resourceInstance, LPCWSTR listRoot) {
  tempFile_init(&record_, FALSE, resourceInstance, listRoot);
}

JobImageTempFile::~JobImageTempFile() { CloseAndDelete(); }

bool JobImageTempFile::EnsureOpen() {
  // A failed open leaves the flag false, so the next call tries again.
  if (!open_) open_ = tempFile_open(&record_) == 0;
  return open_;
}

bool JobImageTempFile::IsOpen() const { return open_; }

bool JobImageTempFile::WriteAt(DWORD offset, const BYTE* data, DWORD size) {
  return open_ && tempFile_seekSet(&record_, offset) >= 0 && tempFile_write(&record_, data, size) == static_cast<LONG>(size);
}

bool JobImageTempFile::ReadAt(DWORD offset, BYTE* data, DWORD size) {
  return open_ && tempFile_seekSet(&record_, offset) >= 0 && tempFile_read(&record_, data, size) == static_cast<LONG>(size);
}

void JobImageTempFile::CloseAndDelete() {
  // Lets the destructor run harmlessly after an explicit close.
  if (!open_) return;
  tempFile_closeAndDelete(&record_);
  open_ = false;
}
