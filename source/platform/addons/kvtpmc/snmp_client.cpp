/*
 * Carries SNMP requests over UDP and decides which datagrams count as answers. Exchange is the
 * basis: it sends, waits and filters for one agent, and Walk repeats it, feeding each returned
 * name into the next GETNEXT. CollectAnswers has its own loop, because many devices answer a
 * single datagram. Both loops keep a fixed deadline, so unrelated traffic cannot lengthen the
 * wait.
 */
#include "platform/addons/kvtpmc/snmp_client.h"

#include <algorithm>
#include <atomic>
#include <random>

#include "platform/addons/kvtpmc/ipv4_address.h"
#include "platform/addons/kvtpmc/trace.h"
#include "platform/addons/kvtpmc/udp_channel.h"

namespace kvtpmc {

namespace {

int32_t NextRequestId() {
  // Unpredictable start, so that a stray or forged answer is unlikely to carry a live id.
  static std::atomic<uint32_t> next{std::random_device{}() & 0x3FFFFFFF};
  // The mask keeps ids within 0..0x7FFFFFFF when the counter runs on, so they stay non-negative as
  // signed integers. The atomic step gives concurrent callers different ids.
  return static_cast<int32_t>(next.fetch_add(1) & 0x7FFFFFFF);
}

SnmpMessage MakeRequest(const SnmpTarget& target, uint8_t pdu_type, const std::vector<Oid>& names) {
  SnmpMessage request;
  request.version = target.version;
  request.community = target.community;
  request.pdu_type = pdu_type;
  request.request_id = NextRequestId();
  for (const Oid& name : names) request.bindings.push_back({name, {}});
  return request;
}

// The answer belongs to this request: same id, version and community, a response with one
// binding per asked name.
bool Matches(const SnmpMessage& request, const SnmpMessage& answer) {
  // The binding count is checked only for error-free answers, since an error is reported by its
  // status and its bindings are not used.
  return answer.pdu_type == ber::kResponse && answer.request_id == request.request_id &&
         answer.version == request.version && answer.community == request.community &&
         (answer.error_status != kNoError || answer.bindings.size() == request.bindings.size());
}

// Both sides are in network byte order, so they compare without conversion.
bool SameEndpoint(const sockaddr_in& a, const sockaddr_in& b) {
  return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

}  // namespace

NPmcResult::ECode Exchange(const SnmpTarget& target, uint8_t pdu_type, const std::vector<Oid>& names,
                           std::vector<VarBind>& answer) {
  UdpChannel channel;
  if (NPmcResult::ECode code = channel.Open(false)) return code;
  SnmpMessage request = MakeRequest(target, pdu_type, names);
  // Encoded once and reused for every attempt. The id stays the same, so a late answer to an
  // earlier attempt is still accepted.
  ber::Bytes datagram = EncodeMessage(request);
  std::vector<uint8_t> received;
  SnmpMessage reply;
  // Retries come on top of the first attempt: 2 retries with a time-out of 2000 ms mean three
  // sends and up to about 6 seconds.
  for (uint32_t attempt = 0; attempt <= target.retries; ++attempt) {
    Trace("%s to %s:%u, %zu objects, attempt %u", pdu_type == ber::kGetRequest ? "GET" : "GETNEXT",
          FormatIpv4(target.address).c_str(), ntohs(target.address.sin_port), names.size(), attempt + 1);
    if (NPmcResult::ECode code = channel.Send(target.address, datagram)) return code;
    Clock::time_point deadline = Clock::now() + target.timeout;
    sockaddr_in from{};
    for (;;) {
      NPmcResult::ECode code = channel.Receive(deadline, received, from);
      if (code == NPmcResult::eTimeout) break;
      if (code) return code;
      // The order matters: the sender is checked before any decoding, and reply holds this
      // datagram's data only after DecodeMessage has succeeded. A rejected datagram goes back to
      // waiting under the same deadline.
      if (!SameEndpoint(from, target.address) || !DecodeMessage(received, reply) || !Matches(request, reply)) {
        Trace("dropped a datagram of %zu bytes that does not answer the request", received.size());
        continue;
      }
      if (reply.error_status == kNoSuchNameStatus) return NPmcResult::eNoSuchName;
      if (reply.error_status != kNoError) {
        Trace("agent error status %d at %d", reply.error_status, reply.error_index);
        return NPmcResult::eSnmpError;
      }
      // The caller's vector is written only here, so it keeps its content on every error.
      answer = std::move(reply.bindings);
      return NPmcResult::eSuccess;
    }
  }
  Trace("no answer from %s:%u", FormatIpv4(target.address).c_str(), ntohs(target.address.sin_port));
  return NPmcResult::eTimeout;
}

NPmcResult::ECode Walk(const SnmpTarget& target, const Oid& column, std::vector<VarBind>& cells) {
  cells.clear();
  // The first GETNEXT asks for the column itself, which yields the first cell below it.
  Oid current = column;
  for (;;) {
    std::vector<VarBind> answer;
    NPmcResult::ECode code = Exchange(target, ber::kGetNextRequest, {current}, answer);
    if (code == NPmcResult::eNoSuchName) return NPmcResult::eSuccess;  // v1 end of the MIB
    if (code) return code;
    VarBind& cell = answer.front();
    // Tested before the limit below, so a column of exactly 10000 cells still succeeds; one more
    // gives eBadAnswer.
    if (cell.value.type == ber::kEndOfMibView || !IsBelow(cell.name, column)) return NPmcResult::eSuccess;
    // An agent must answer with a later name each time; anything else would loop for ever.
    if (!std::lexicographical_compare(current.begin(), current.end(), cell.name.begin(), cell.name.end()) ||
        cells.size() == kMaxWalkCells) {
      Trace("walk of %s stopped: the agent does not advance", FormatOid(column).c_str());
      return NPmcResult::eBadAnswer;
    }
    // Must be copied before the cell is moved into the result on the next line.
    current = cell.name;
    cells.push_back(std::move(cell));
  }
}

NPmcResult::ECode CollectAnswers(const SnmpTarget& target, const std::vector<Oid>& names,
                                 std::chrono::milliseconds listen, size_t max_answers,
                                 std::vector<BroadcastAnswer>& answers) {
  answers.clear();
  UdpChannel channel;
  if (NPmcResult::ECode code = channel.Open(true)) return code;
  SnmpMessage request = MakeRequest(target, ber::kGetNextRequest, names);
  Trace("discovery to %s:%u, %zu objects", FormatIpv4(target.address).c_str(), ntohs(target.address.sin_port),
        names.size());
  // Sent once with no retry, so target.timeout and target.retries play no part in discovery.
  if (NPmcResult::ECode code = channel.Send(target.address, EncodeMessage(request))) return code;
  Clock::time_point deadline = Clock::now() + listen;
  std::vector<uint8_t> received;
  SnmpMessage reply;
  // Reaching the limit ends the call at once, without waiting out the rest of the listening time.
  while (answers.size() < max_answers) {
    sockaddr_in from{};
    NPmcResult::ECode code = channel.Receive(deadline, received, from);
    if (code == NPmcResult::eTimeout) break;
    if (code) return code;
    // Compares the host address only, so a device that answers twice keeps its first answer.
    bool repeated = std::any_of(answers.begin(), answers.end(),
                                [&](const BroadcastAnswer& a) { return a.from.sin_addr.s_addr == from.sin_addr.s_addr; });
    // The source address cannot be compared with the target, as a broadcast is answered from each
    // device's own address; only the port must agree. Answers with an error status are dropped, so
    // such a device does not appear.
    if (repeated || from.sin_port != target.address.sin_port || !DecodeMessage(received, reply) ||
        !Matches(request, reply) || reply.error_status != kNoError) {
      Trace("dropped a datagram of %zu bytes from %s", received.size(), FormatIpv4(from).c_str());
      continue;
    }
    answers.push_back({from, std::move(reply.bindings)});
  }
  Trace("discovery collected %zu answers", answers.size());
  return NPmcResult::eSuccess;
}

}  // namespace kvtpmc
