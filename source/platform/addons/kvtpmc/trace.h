// The library's trace: lines appended to the file named by KVTPMC_TRACE, nothing when it is unset.
// Callers never hand it a community text.
#pragma once

namespace kvtpmc {

void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kvtpmc
