// IPv4 addresses from dotted text, built from the numbers alone: no name service is asked.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <optional>
#include <string>

namespace kvtpmc {

// Exactly four decimal numbers 0..255 separated by dots, optionally followed by ":port" (1..65535)
// which takes the place of the given port; nullopt for anything else.
std::optional<sockaddr_in> ParseIpv4(const char* text, uint16_t port);
std::string FormatIpv4(const sockaddr_in& address);

}  // namespace kvtpmc
