/*
 * Asks devices for a few SNMP objects by broadcast and returns one result row for each device that
 * has them all. A successful init and at least one added object must come before sending, which
 * otherwise reports eNotInitialized. The community may be set before or after init, because it is
 * kept apart from the target and also copied into an existing one.
 */
#include "platform/addons/kvtpmc/find_device_snmp.h"

#include <algorithm>
#include <new>

#include "platform/addons/kvtpmc/ipv4_address.h"
#include "platform/addons/kvtpmc/result_list.h"
#include "platform/addons/kvtpmc/target_setup.h"

namespace kvtpmc {

namespace {
constexpr uint32_t kDefaultListenMs = 3000;
constexpr uint32_t kMaxListenMs = 30000;
constexpr uint32_t kDefaultAnswers = 256;
constexpr uint32_t kMaxAnswers = 1024;
constexpr size_t kMaxObjects = 8;
}  // namespace

NPmcResult::ECode FindDeviceSnmp::set_community(const char* community) {
  if (NPmcResult::ECode code = CheckCommunity(community)) return code;
  community_ = community;
  if (target_) target_->community = community;
  return NPmcResult::eSuccess;
}

NPmcResult::ECode FindDeviceSnmp::init(const char* address, IPmcNetworkAddress::EProtocol protocol, uint16_t port,
                                       uint32_t number1, uint32_t number2, uint32_t number3) {
  SnmpTarget target;
  if (NPmcResult::ECode code = SetUpTarget(address, protocol, port, number3, community_ ? &*community_ : nullptr, target))
    return code;
  // Zero selects the default and larger values are capped: 0 listens 3000 ms, 50000 listens 30000
  // ms. This runs only after the target is set up, so a failed init keeps the earlier target and
  // limits.
  listen_ = std::chrono::milliseconds(std::min(number1 ? number1 : kDefaultListenMs, kMaxListenMs));
  max_answers_ = std::min(number2 ? number2 : kDefaultAnswers, kMaxAnswers);
  target_ = target;
  return NPmcResult::eSuccess;
}

NPmcResult::ECode FindDeviceSnmp::add_oid_string(const char* oid) {
  std::optional<Oid> parsed = oid ? ParseOid(oid) : std::nullopt;
  // Unreadable text and a ninth object get the same code, and the list stays as it was.
  if (!parsed || oids_.size() == kMaxObjects) return NPmcResult::eInvalidArgument;
  oids_.push_back(std::move(*parsed));
  return NPmcResult::eSuccess;
}

NPmcResult::ECode FindDeviceSnmp::send_broad_cast(IPmcResultList** list) {
  if (!list) return NPmcResult::eInvalidArgument;
  *list = nullptr;
  if (!target_ || oids_.empty()) return NPmcResult::eNotInitialized;
  std::vector<BroadcastAnswer> answers;
  if (NPmcResult::ECode code = CollectAnswers(*target_, oids_, listen_, max_answers_, answers)) return code;
  auto* results = new (std::nothrow) ResultList;
  if (!results) return NPmcResult::eNoMemory;
  for (BroadcastAnswer& answer : answers) {
    // A device that has none of the asked objects answers with whatever follows them: not ours.
    bool below = true;
    // Answers are compared by position, so each must carry at least as many bindings as there are
    // objects asked for. One binding outside its object drops the whole device.
    for (size_t i = 0; i < oids_.size(); ++i) below = below && IsBelow(answer.bindings[i].name, oids_[i]);
    if (!below) continue;
    ResultRow row;
    row.address = FormatIpv4(answer.from);
    // The bindings are moved out only after the check above has read their names.
    for (VarBind& binding : answer.bindings) row.cells.push_back({true, std::move(binding)});
    results->rows.push_back(std::move(row));
  }
  *list = results;
  // Success can come with an empty list when no device qualified. The list now belongs to the
  // caller.
  return NPmcResult::eSuccess;
}

}  // namespace kvtpmc
