// Request and answer with one agent, walks, and collecting the answers to a broadcast.
#pragma once

#include <netinet/in.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/addons/kvtpmc/pmc.h"
#include "platform/addons/kvtpmc/snmp_message.h"

namespace kvtpmc {

struct SnmpTarget {
  sockaddr_in address{};
  int32_t version = kSnmpV1;
  std::string community;
  std::chrono::milliseconds timeout{2000};
  uint32_t retries = 0;
};

// Most cells one walk collects; an agent that never ends its table is cut off there.
inline constexpr size_t kMaxWalkCells = 10000;

// One GET or GETNEXT, sent again after each time-out; only an answer with the request's id,
// version and community from the target's address and port is taken.
NPmcResult::ECode Exchange(const SnmpTarget& target, uint8_t pdu_type, const std::vector<Oid>& names,
                           std::vector<VarBind>& answer);

// Every cell below column, in agent order; noSuchName and endOfMibView end the walk.
NPmcResult::ECode Walk(const SnmpTarget& target, const Oid& column, std::vector<VarBind>& cells);

struct BroadcastAnswer {
  sockaddr_in from{};
  std::vector<VarBind> bindings;
};

// One GETNEXT to the (broadcast) address; answers are collected until the time is up or
// max_answers devices have answered, one per device.
NPmcResult::ECode CollectAnswers(const SnmpTarget& target, const std::vector<Oid>& names,
                                 std::chrono::milliseconds listen, size_t max_answers,
                                 std::vector<BroadcastAnswer>& answers);

}  // namespace kvtpmc
