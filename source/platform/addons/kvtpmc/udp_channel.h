// One UDP socket with a deadline on every receive.
#pragma once

#include <netinet/in.h>

#include <chrono>
#include <span>
#include <vector>

#include "platform/addons/kvtpmc/pmc.h"

namespace kvtpmc {

using Clock = std::chrono::steady_clock;

class UdpChannel {
 public:
  UdpChannel() = default;
  UdpChannel(const UdpChannel&) = delete;
  UdpChannel& operator=(const UdpChannel&) = delete;
  ~UdpChannel();

  NPmcResult::ECode Open(bool broadcast);
  NPmcResult::ECode Send(const sockaddr_in& to, std::span<const uint8_t> datagram);
  // One datagram, or eTimeout when none arrives before the deadline.
  NPmcResult::ECode Receive(Clock::time_point deadline, std::vector<uint8_t>& datagram, sockaddr_in& from);

 private:
  int fd_ = -1;
};

}  // namespace kvtpmc
