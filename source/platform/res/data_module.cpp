#include "platform/res/data_module.h"

#include "platform/res/module_registry.h"
#include "platform/res/pe_image.h"
#include "platform/res/resource.h"
#include "platform/win/system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kvt::res {
namespace {

// Resource modules are small; a larger file is not one of ours.
constexpr off_t kLargestModule = 64 * 1024 * 1024;

bool ReadWholeFile(const std::string& hostPath, std::vector<BYTE>& bytes, DWORD& error) {
  const int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_MOD_NOT_FOUND;
    return false;
  }
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kLargestModule;
  if (ok) {
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
      if (got < 0 && errno == EINTR) continue;
      ok = got > 0;
      if (ok) done += static_cast<size_t>(got);
    }
  }
  close(fd);
  if (!ok) error = ERROR_BAD_EXE_FORMAT;
  return ok;
}

}  // namespace

HMODULE LoadDataModule(const std::string& hostPath) {
  auto module = std::make_unique<ModuleResources>();
  module->dataModule = true;
  DWORD error = 0;
  if (!ReadWholeFile(hostPath, module->bytes, error)) {
    SetLastError(error);
    return nullptr;
  }
  std::string reason;
  if (!ReadPeResources(module->bytes.data(), module->bytes.size(), module->entries, reason)) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    return nullptr;
  }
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
