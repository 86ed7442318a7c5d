/*
 * Classifies an address text by trying the dotted IPv4 pattern first and the hexadecimal IPX
 * pattern second.
 */
#include "devmgmt/address_text.h"

#include <cstdio>

namespace kvt::devmgmt {

AddressKind ParseAddressKind(const char* text) {
  if (!text) return kNoAddress;
  int ip[4];
  if (std::sscanf(text, "%d.%d.%d.%d", &ip[0], &ip[1], &ip[2], &ip[3]) == 4) {
    for (int part : ip)
      if (part < 0 || part > 255) return kNoAddress;
    return kIpv4Address;
  }
  unsigned ipx[10];
  if (std::sscanf(text, "%2x%2x%2x%2x:%2x%2x%2x%2x%2x%2x", &ipx[0], &ipx[1], &ipx[2], &ipx[3], &ipx[4], &ipx[5],
                  &ipx[6], &ipx[7], &ipx[8], &ipx[9]) == 10)
    return kIpxAddress;
  return kNoAddress;
}

}  // namespace kvt::devmgmt
