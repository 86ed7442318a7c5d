/*
 * Turns dotted text into a socket address and back by hand-written digit loops. Parsing builds the
 * host number in host byte order and converts it at the end; formatting reverses that.
 */
#include "platform/addons/kvtpmc/ipv4_address.h"

#include <arpa/inet.h>

#include <cstring>

namespace kvtpmc {

std::optional<sockaddr_in> ParseIpv4(const char* text, uint16_t port) {
  if (!text) return std::nullopt;
  uint32_t host = 0;
  const char* p = text;
  for (int part = 0; part < 4; ++part) {
    if (part && *p++ != '.') return std::nullopt;
    uint32_t number = 0;
    int digits = 0;
    // Reading stops after four digits, which keeps the number small and lets the check below
    // refuse "0001".
    while (*p >= '0' && *p <= '9' && digits < 4) {
      number = number * 10 + static_cast<uint32_t>(*p++ - '0');
      ++digits;
    }
    if (digits == 0 || digits > 3 || number > 255) return std::nullopt;
    host = (host << 8) | number;
  }
  if (*p == ':') {
    uint32_t number = 0;
    int digits = 0;
    // Six digits at most fit 32 bits easily; a seventh is left over and fails the end-of-text
    // check.
    for (++p; *p >= '0' && *p <= '9' && digits < 6; ++p, ++digits) number = number * 10 + static_cast<uint32_t>(*p - '0');
    if (digits == 0 || number == 0 || number > 65535) return std::nullopt;
    port = static_cast<uint16_t>(number);
  }
  if (*p) return std::nullopt;
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(host);
  return address;
}

std::string FormatIpv4(const sockaddr_in& address) {
  uint32_t host = ntohl(address.sin_addr.s_addr);
  return std::to_string(host >> 24) + '.' + std::to_string((host >> 16) & 0xFF) + '.' +
         std::to_string((host >> 8) & 0xFF) + '.' + std::to_string(host & 0xFF);
}

}  // namespace kvtpmc
