/*
 * Opens and closes the file on every call, so each line is flushed before the call returns.
 */
#include "platform/addons/kvtpmc/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace kvtpmc {

void Trace(const char* format, ...) {
  const char* path = std::getenv("KVTPMC_TRACE");
  if (!path || !*path) return;
  static std::mutex lock;
  // Held until the file is closed, so lines from several threads do not mix.
  std::lock_guard guard(lock);
  FILE* file = std::fopen(path, "a");
  if (!file) return;
  std::fputs("kvtpmc: ", file);
  va_list args;
  va_start(args, format);
  std::vfprintf(file, format, args);
  va_end(args);
  std::fputc('\n', file);
  std::fclose(file);
}

}  // namespace kvtpmc
