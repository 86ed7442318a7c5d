// File mappings and their views over mmap.
#include "platform/win/file.h"

#include "platform/win/file_object.h"
#include "platform/win/system.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace kvt::win {
namespace {

// Host pages of 4096 bytes divide this evenly, so an offset that passes the check also meets the
// page alignment mmap asks for.
constexpr uint64_t kGranularity = 65536;

class MappingObject : public KernelObject {
 public:
  ~MappingObject() override {
    if (fd >= 0) close(fd);
  }
  int fd = -1;  // its own descriptor: the mapping outlives the file handle
  uint64_t size = 0;
  bool writable = false;
};

// Guards Views(), which keeps the length of each view under its base address, because munmap needs
// a length and UnmapViewOfFile is given only the address.
std::mutex g_viewLock;
// Never destroyed: modules may call in while the process exits.
std::map<void*, size_t>& Views() {
  static auto* value = new std::map<void*, size_t>;
  return *value;
}

}  // namespace
}  // namespace kvt::win

using namespace kvt::win;

extern "C" {

HANDLE WINAPI CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD sizeHigh, DWORD sizeLow,
                                 LPCWSTR) {
  // Only the low byte selects the page protection; higher flag bits are ignored, so 0x08000004
  // counts as PAGE_READWRITE.
  DWORD page = protect & 0xFF;
  if (page != PAGE_READONLY && page != PAGE_READWRITE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto mapping = std::make_shared<MappingObject>();
  mapping->writable = page == PAGE_READWRITE;
  uint64_t size = (static_cast<uint64_t>(sizeHigh) << 32) | sizeLow;
  if (file == INVALID_HANDLE_VALUE) {
    if (size == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    mapping->fd = memfd_create("kvt-mapping", MFD_CLOEXEC);
    if (mapping->fd < 0 || ftruncate(mapping->fd, static_cast<off_t>(size)) != 0) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    mapping->size = size;
    return AddHandle(std::move(mapping));
  }
  auto source = FindHandleAs<FileObject>(file);
  if (!source) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Read access is needed even for a writable mapping, since each view is mapped with PROT_READ.
  if (!(source->access & kAccessRead) || (mapping->writable && !(source->access & kAccessWrite))) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  struct stat st;
  fstat(source->fd, &st);
  uint64_t fileSize = static_cast<uint64_t>(st.st_size);
  if (size == 0) size = fileSize;
  if (size == 0) {
    SetLastError(ERROR_FILE_INVALID);
    return nullptr;
  }
  // With a file of 4096 bytes and a size of 10000, 5904 bytes are allocated from offset 4096; a
  // read-only mapping is refused instead.
  if (size > fileSize) {
    // A writable mapping larger than its file grows the file, as on Windows, with its blocks given
    // now: a page the file system could not give when first written (a full disk) would be SIGBUS.
    if (!mapping->writable ||
        posix_fallocate(source->fd, static_cast<off_t>(fileSize), static_cast<off_t>(size - fileSize)) != 0) {
      SetLastError(mapping->writable ? ERROR_DISK_FULL : ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
  }
  // The duplicate shares the open file description, so a lock taken by HoldAgainstDelete lasts
  // until this descriptor is closed too.
  mapping->fd = dup(source->fd);
  mapping->size = size;
  return AddHandle(std::move(mapping));
}

LPVOID WINAPI MapViewOfFile(HANDLE handle, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
  auto mapping = FindHandleAs<MappingObject>(handle);
  if (!mapping) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  bool write = (access & FILE_MAP_WRITE) != 0;
  // Compared whole, not as a bit: FILE_MAP_ALL_ACCESS contains the FILE_MAP_COPY bit but must give
  // a shared view.
  bool copy = access == FILE_MAP_COPY;
  if (write && !mapping->writable) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  uint64_t offset = (static_cast<uint64_t>(offsetHigh) << 32) | offsetLow;
  if (offset % kGranularity != 0) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  if (offset >= mapping->size || (bytes != 0 && offset + bytes > mapping->size)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // In a mapping of 100000 bytes, offset 65536 with bytes 0 gives a length of 34464.
  size_t length = bytes != 0 ? bytes : static_cast<size_t>(mapping->size - offset);
  // A copy view can be written even over a read-only mapping, as MAP_PRIVATE keeps the changes out
  // of the file.
  int protection = PROT_READ | (write || copy ? PROT_WRITE : 0);
  void* view = mmap(nullptr, length, protection, copy ? MAP_PRIVATE : MAP_SHARED, mapping->fd, static_cast<off_t>(offset));
  if (view == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard<std::mutex> guard(g_viewLock);
  Views()[view] = length;
  return view;
}

BOOL WINAPI UnmapViewOfFile(LPCVOID address) {
  std::lock_guard<std::mutex> guard(g_viewLock);
  // Only the exact base address is found; a pointer into the middle of a view fails.
  auto it = Views().find(const_cast<void*>(address));
  if (it == Views().end()) {
    SetLastError(ERROR_INVALID_ADDRESS);
    return FALSE;
  }
  // Another thread's mmap may get this address as soon as munmap returns, but it needs the lock to
  // record it, so the erase drops only the old entry.
  munmap(it->first, it->second);
  Views().erase(it);
  return TRUE;
}

}  // extern "C"
