// What the C client needs of the test platform and cannot say in C: the ANSI code page of the
// process, a driver temporary file and the host path of a Windows path.
#include "core/tempreg/driver_temp_path.h"
#include "platform/win/codepage.h"
#include "platform/win/path_map.h"

#include <cstring>

extern "C" {

int client_SetAnsiCodePage(unsigned codePage) { return kvt::test::SetAnsiCodePage(codePage) ? 1 : 0; }

// A new driver temporary file; its Windows path (MAX_PATH UTF-16 units) into path.
int client_MakeDriverTempFile(char16_t* path) { return drvtmp_CreateFile(path) ? 1 : 0; }

// The host path of a Windows path into buffer; 0 when it does not fit.
int client_HostPath(const char16_t* windowsPath, char* buffer, size_t size) {
  const std::string host = kvt::HostPath(windowsPath);
  if (host.empty() || host.size() + 1 > size) return 0;
  std::memcpy(buffer, host.c_str(), host.size() + 1);
  return 1;
}

}  // extern "C"
