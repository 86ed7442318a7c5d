#include "platform/res/data_module.h"

#include "platform/res/module_registry.h"
#include "platform/res/pe_image.h"
#include "platform/res/resource.h"
#include "platform/win/system.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace kvt::res {
namespace {

// Resource modules are small; a larger file is not one of ours.
constexpr off_t kLargestModule = 64 * 1024 * 1024;

// The same file, unchanged since it was read.
struct FileIdentity {
  dev_t device;
  ino_t inode;
  off_t size;
  timespec modified;

  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

// The files open as data modules: while any handle holds a file's resources, another load of the
// unchanged file shares them. A file no handle holds is read anew, as it may have been rewritten in
// place since (a file time is too coarse to tell).
struct DataModuleOpenFile {
  FileIdentity identity;
  std::weak_ptr<const ResourceImage> image;
};

std::mutex g_lock;
// Never destroyed: modules may be freed while the process exits.
std::vector<DataModuleOpenFile>& OpenFiles() {
  static auto* files = new std::vector<DataModuleOpenFile>;
  return *files;
}

// Maps the whole file read-only; the mapping lasts as long as the image that holds it.
std::shared_ptr<const void> MapFile(int fd, size_t size) {
  void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (view == MAP_FAILED) return nullptr;
  return std::shared_ptr<const void>(view, [size](const void* at) { munmap(const_cast<void*>(at), size); });
}

// The resources of the open file: those of a handle open on it when it has not changed, else the
// file mapped and its resource tree read (every range checked against the file's size). Null, with
// the error, for a file that is no well-formed PE image.
std::shared_ptr<const ResourceImage> ImageOf(int fd, DWORD& error) {
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > kLargestModule || info.st_size == 0) {
    error = ERROR_BAD_EXE_FORMAT;
    return nullptr;
  }
  const FileIdentity identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
  std::lock_guard<std::mutex> hold(g_lock);
  std::vector<DataModuleOpenFile>& files = OpenFiles();
  std::erase_if(files, [](const DataModuleOpenFile& file) { return file.image.expired(); });
  for (const DataModuleOpenFile& file : files) {
    if (file.identity == identity) {
      if (std::shared_ptr<const ResourceImage> image = file.image.lock()) return image;
    }
  }
  auto image = std::make_shared<ResourceImage>();
  image->storage = MapFile(fd, static_cast<size_t>(info.st_size));
  std::string reason;
  std::vector<ResourceEntry> entries;
  if (image->storage == nullptr ||
      !ReadPeResources(static_cast<const BYTE*>(image->storage.get()), static_cast<size_t>(info.st_size), entries,
                       reason)) {
    error = ERROR_BAD_EXE_FORMAT;
    return nullptr;
  }
  image->table = ResourceTable(std::move(entries));
  files.push_back(DataModuleOpenFile{identity, image});
  return image;
}

}  // namespace

HMODULE LoadDataModule(const std::string& hostPath) {
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  DWORD error = 0;
  std::shared_ptr<const ResourceImage> image = ImageOf(fd, error);
  close(fd);
  if (image == nullptr) {
    SetLastError(error);
    return nullptr;
  }
  auto module = std::make_unique<ModuleResources>();
  module->dataModule = true;
  module->image = std::move(image);
  // The object's own address is the handle: unique while the module is open.
  HMODULE handle = reinterpret_cast<HMODULE>(module.get());
  RegisterModule(handle, std::move(module));
  return handle;
}

bool FreeDataModule(HMODULE module) { return module != nullptr && UnregisterModule(module, true); }

bool IsDataModule(HMODULE module) {
  const ModuleResources* resources = FindModule(module);
  return resources != nullptr && resources->dataModule;
}

}  // namespace kvt::res
