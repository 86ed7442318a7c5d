// IPmcFindDeviceSnmp: one GETNEXT to a broadcast (or single) address, one row per answering device.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/addons/kvtpmc/pmc.h"
#include "platform/addons/kvtpmc/snmp_client.h"

namespace kvtpmc {

// Gathers the settings of one discovery before send_broad_cast uses them; the optional members
// tell a value not yet given from an empty one. release deletes the object itself, so an instance
// must come from new and must not be touched afterwards.
class FindDeviceSnmp final : public IPmcFindDeviceSnmp {
 public:
  void release() override { delete this; }
  NPmcResult::ECode set_community(const char* community) override;
  NPmcResult::ECode init(const char* address, IPmcNetworkAddress::EProtocol protocol, uint16_t port,
                         uint32_t number1, uint32_t number2, uint32_t number3) override;
  NPmcResult::ECode add_oid_string(const char* oid) override;
  NPmcResult::ECode send_broad_cast(IPmcResultList** list) override;

 private:
  // Kept apart from target_, so a community can be held while there is no target yet.
  std::optional<std::string> community_;
  std::optional<SnmpTarget> target_;
  std::chrono::milliseconds listen_{3000};
  size_t max_answers_ = 256;
  std::vector<Oid> oids_;
};

}  // namespace kvtpmc
