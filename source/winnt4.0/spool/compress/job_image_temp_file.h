// The image temporary file over the job's temporary-file record, so that the image file is listed
// in the job's temporary-file list while it exists and failed writes get the retry box.
#pragma once

#include "winnt4.0/spool/compress/image_temp_file.h"
#include "winnt4.0/spool/tempfile/temp_file.h"

class JobImageTempFile final : public ImageTempFile {
 public:
  // Made ready at start job: the resource module instance, no purge.
  JobImageTempFile(HINSTANCE resourceInstance, LPCWSTR listRoot);
  ~JobImageTempFile() override;
  bool EnsureOpen() override;
  bool IsOpen() const override;
  bool WriteAt(DWORD offset, const BYTE* data, DWORD size) override;
  bool ReadAt(DWORD offset, BYTE* data, DWORD size) override;
  void CloseAndDelete() override;

 private:
  TempFileRecord record_;
  bool open_ = false;
};
