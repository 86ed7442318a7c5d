/*
 * Checks the protocol, version and address in turn before writing the target, so a refused call
 * leaves it as it was. Community length is checked only by the separate call; the set-up stores
 * the text as given.
 */
#include "platform/addons/kvtpmc/target_setup.h"

#include <cstring>

#include "platform/addons/kvtpmc/ipv4_address.h"
#include "platform/addons/kvtpmc/settings.h"
#include "platform/addons/kvtpmc/trace.h"

namespace kvtpmc {

NPmcResult::ECode CheckCommunity(const char* community) {
  if (!community || std::strlen(community) > kMaxCommunity) return NPmcResult::eInvalidArgument;
  return NPmcResult::eSuccess;
}

NPmcResult::ECode SetUpTarget(const char* address, IPmcNetworkAddress::EProtocol protocol, uint16_t port,
                              uint32_t version, const std::string* community, SnmpTarget& target) {
  if (protocol == IPmcNetworkAddress::eIpx) {
    Trace("IPX is not available");
    return NPmcResult::eProtocolUnavailable;
  }
  if (protocol != IPmcNetworkAddress::eUdpIp) return NPmcResult::eProtocolUnavailable;
  // Compared before the cast below, which therefore only ever sees 0 or 1.
  if (version != kSnmpV1 && version != kSnmpV2c) return NPmcResult::eInvalidArgument;
  std::optional<sockaddr_in> parsed = ParseIpv4(address, port);
  if (!parsed) return NPmcResult::eBadAddress;
  target.address = *parsed;
  target.version = static_cast<int32_t>(version);
  // Only a null pointer selects the default; an empty string counts as given.
  target.community = community ? *community : DefaultCommunity();
  return NPmcResult::eSuccess;
}

}  // namespace kvtpmc
