// What init of a get-data or finder object shares: address, protocol, version and community.
#pragma once

#include <string>

#include "platform/addons/kvtpmc/pmc.h"
#include "platform/addons/kvtpmc/snmp_client.h"

namespace kvtpmc {

// Longest community text kept; longer texts are refused.
inline constexpr size_t kMaxCommunity = 255;

NPmcResult::ECode CheckCommunity(const char* community);

// Fills target's address and version; the community is the given one or the default setting.
NPmcResult::ECode SetUpTarget(const char* address, IPmcNetworkAddress::EProtocol protocol, uint16_t port,
                              uint32_t version, const std::string* community, SnmpTarget& target);

}  // namespace kvtpmc
