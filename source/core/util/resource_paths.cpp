/*
 * Splits and joins path text for the resource service, and copies the recorded driver directory
 * into a caller's buffer.
 */
#include "core/util/resource_paths.h"

#include "core/ddd/ddd_strings.h"
#include "core/util/resource_service.h"

#include <algorithm>

namespace {

constexpr DWORD kSmallestDirectoryBuffer = 520;  // bytes

}  // namespace

std::u16string resource_DirectoryOf(const std::u16string& modulePath) {
  // The backslash is kept, so "C:\drv\a.dll" gives "C:\drv\" and a name can be appended directly.
  const size_t slash = modulePath.find_last_of(u'\\');
  return slash == std::u16string::npos ? std::u16string() : modulePath.substr(0, slash + 1);
}

std::u16string resource_ModulePath(const std::u16string& directory, LPCWSTR name) {
  if (!dddIsBareFileName(name)) return {};
  std::u16string path = directory + name;
  return path.size() < MAX_PATH ? path : std::u16string();
}

// Declared with the resource service: both builds copy the recorded directory out alike.
BOOL qvlib_GetDriverDirectory(LPWSTR buffer, DWORD sizeBytes) {
  if (buffer == nullptr || sizeBytes < kSmallestDirectoryBuffer) return FALSE;
  const std::u16string directory = qvlib_DriverDirectory();
  // The bound counts characters and reserves one for the NUL: 520 bytes allow 259 characters, as
  // many as a recorded path can hold.
  const size_t length = std::min<size_t>(directory.size(), sizeBytes / 2 - 1);
  directory.copy(buffer, length);
  buffer[length] = u'\0';
  return TRUE;
}
