// kvtdevmgmt's own results; kvtpmc's codes (0 success, positive failures) pass through unchanged.
#pragma once

#include <cstdint>

namespace kvt::devmgmt {

enum PswResult : int32_t {
  kPswSuccess = 0,
  kPswFailure = -1,           // the device's ROM version text has an unknown form
  kPswBadArgument = -2,       // a null argument, a bad address, or an unsupported device
  kPswNoMemory = -3,
  kPswUnknownName = -5,       // an option name or command that does not exist
  kPswNoDevice = -8,          // no device chosen yet
  kPswIndexOutOfRange = -11,  // an input tray index past the stored trays
};

// PSWInit's answer when the context itself cannot be allocated.
inline constexpr int32_t kPswInitNoMemory = 3;

}  // namespace kvt::devmgmt
