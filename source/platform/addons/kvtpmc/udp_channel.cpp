/*
 * Wraps one IPv4 datagram socket, which Open creates and the destructor closes; Send and Receive
 * need a successful Open first. Receive waits in poll and reads only once the socket reports
 * something.
 */
#include "platform/addons/kvtpmc/udp_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/addons/kvtpmc/trace.h"

namespace kvtpmc {

namespace {
// Largest datagram an SNMP agent may send over UDP.
constexpr size_t kMaxDatagram = 65535;
}  // namespace

UdpChannel::~UdpChannel() {
  if (fd_ >= 0) close(fd_);
}

NPmcResult::ECode UdpChannel::Open(bool broadcast) {
  fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) {
    Trace("socket() failed, errno %d", errno);
    return NPmcResult::eSocketError;
  }
  int on = 1;
  // On failure the descriptor stays in fd_ and the destructor closes it.
  if (broadcast && setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0) {
    Trace("SO_BROADCAST refused, errno %d", errno);
    return NPmcResult::eSocketError;
  }
  return NPmcResult::eSuccess;
}

NPmcResult::ECode UdpChannel::Send(const sockaddr_in& to, std::span<const uint8_t> datagram) {
  ssize_t sent = sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  if (sent != static_cast<ssize_t>(datagram.size())) {
    Trace("sendto() failed, errno %d", errno);
    return NPmcResult::eSocketError;
  }
  return NPmcResult::eSuccess;
}

NPmcResult::ECode UdpChannel::Receive(Clock::time_point deadline, std::vector<uint8_t>& datagram, sockaddr_in& from) {
  for (;;) {
    // Worked out afresh each round from the fixed deadline, so retries do not lengthen the wait.
    // The cast drops fractions: 0.9 ms left counts as 0 and times out.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return NPmcResult::eTimeout;
    pollfd wait{fd_, POLLIN, 0};
    int ready = poll(&wait, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return NPmcResult::eSocketError;
    if (ready == 0) return NPmcResult::eTimeout;
    // Grown to full size every time, because the previous datagram left the vector cut to its own
    // length.
    datagram.resize(kMaxDatagram);
    socklen_t length = sizeof from;
    ssize_t got = recvfrom(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (got < 0) {
      // These errors do not end the wait; the loop polls again with the time that remains.
      if (errno == EINTR || errno == EAGAIN || errno == ECONNREFUSED) continue;
      return NPmcResult::eSocketError;
    }
    // An empty datagram is a success with an empty vector.
    datagram.resize(static_cast<size_t>(got));
    return NPmcResult::eSuccess;
  }
}

}  // namespace kvtpmc
