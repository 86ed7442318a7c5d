// Address texts of devices: IPv4 dotted decimal (UDP/IP) or IPX network:node in hexadecimal.
#pragma once

#include <cstdint>

namespace kvt::devmgmt {

enum AddressKind : int32_t { kNoAddress = 0, kIpv4Address = 1, kIpxAddress = 2 };

// The pattern must match up to its last field; what follows it is not looked at.
AddressKind ParseAddressKind(const char* text);

}  // namespace kvt::devmgmt
