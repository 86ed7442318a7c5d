// The device a kvtpmc object is set up for.
#pragma once

#include <cstdint>

namespace kvt::devmgmt {

struct PmcEndpoint {
  const char* address;
  int32_t protocol;          // 1 UDP/IP, 2 IPX
  uint16_t port;
  uint32_t numbers[3];       // handed through to kvtpmc's init
  const char* community;     // null: kvtpmc's default
};

}  // namespace kvt::devmgmt
