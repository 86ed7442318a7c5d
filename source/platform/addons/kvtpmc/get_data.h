// IPmcGetData: scalar reads and table walks of one device.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/addons/kvtpmc/pmc.h"
#include "platform/addons/kvtpmc/snmp_client.h"

namespace kvtpmc {

// Keeps the community, the target and the OID list between calls, so one object can be read
// repeatedly after a single setup. Each added OID stays in the list, and adding more widens every
// later request. get_text and the integer reads share GetAll, while get_data walks the columns
// instead. Instances must come from new, because release deletes them.
class GetData final : public IPmcGetData {
 public:
  void release() override { delete this; }
  NPmcResult::ECode set_community(const char* community) override;
  NPmcResult::ECode init(const char* address, IPmcNetworkAddress::EProtocol protocol, uint16_t port,
                         uint32_t number1, uint32_t number2, uint32_t number3) override;
  NPmcResult::ECode add_oid_string(const char* oid, int32_t scalar) override;
  NPmcResult::ECode get_data(IPmcResultList* list, const char* first_oid) override;
  NPmcResult::ECode get_text(char* buffer, size_t size) override;
  NPmcResult::ECode get_integers(int32_t* values, size_t count) override;
  NPmcResult::ECode get_integer(int32_t* value) override;

 private:
  NPmcResult::ECode GetAll(std::vector<VarBind>& answer);

  std::optional<std::string> community_;
  std::optional<SnmpTarget> target_;
  // In the order added; get_text and get_integer answer with the first one.
  std::vector<Oid> oids_;
};

}  // namespace kvtpmc
