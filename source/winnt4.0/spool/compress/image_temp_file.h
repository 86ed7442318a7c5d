// The job's image temporary file as the coders see it: created on first use, written and read at
// offsets, closed and deleted at the end of the job. The job's temporary-file registry will stand
// behind this interface; until then HostImageTempFile makes a plain temporary file.
#pragma once

#include <string>

#include "platform/win/types.h"

class ImageTempFile {
 public:
  virtual ~ImageTempFile() = default;
  // Creates the file when it is not open yet; false when it cannot be made.
  virtual bool EnsureOpen() = 0;
  virtual bool IsOpen() const = 0;
  // All `size` bytes at `offset`, or false.
  virtual bool WriteAt(DWORD offset, const BYTE* data, DWORD size) = 0;
  virtual bool ReadAt(DWORD offset, BYTE* data, DWORD size) = 0;
  virtual void CloseAndDelete() = 0;
};

// A temporary file in the system's temporary folder, named "KVI*.tmp".
class HostImageTempFile final : public ImageTempFile {
 public:
  ~HostImageTempFile() override;
  bool EnsureOpen() override;
  bool IsOpen() const override;
  bool WriteAt(DWORD offset, const BYTE* data, DWORD size) override;
  bool ReadAt(DWORD offset, BYTE* data, DWORD size) override;
  void CloseAndDelete() override;
  const std::u16string& name() const { return name_; }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  std::u16string name_;
};
