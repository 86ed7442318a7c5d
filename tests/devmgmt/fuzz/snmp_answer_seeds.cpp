// Seeds for the SNMP decoder: the answers a device gives, as Debian's snmpd serving the test office
// device sends them. Each object is asked with GET in v1 and v2c, the whole tree is walked with
// GETNEXT, and an object the device lacks is asked in both versions (an error status in v1, an
// exception value in v2c); every answer datagram becomes a seed, and so does each kind of request.
// fuzz.sh runs it as snmp_decode_fuzzer_seeds FOLDER; without snmpd it says so and writes none.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device_table.h"
#include "platform/addons/kvtpmc/snmp_message.h"
#include "snmp_agent.h"

namespace {

constexpr int kWalkSteps = 400;

class Asker {
 public:
  Asker(const devmgmt_test::SnmpAgent& agent) {
    socket_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    timeval wait{2, 0};
    setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    agent_.sin_family = AF_INET;
    agent_.sin_port = htons(agent.port());
    inet_pton(AF_INET, agent.host().c_str(), &agent_.sin_addr);
  }
  ~Asker() { ::close(socket_); }

  // The answer datagram to a request, empty when none came.
  std::vector<uint8_t> Ask(const kvtpmc::SnmpMessage& request) {
    const kvtpmc::ber::Bytes datagram = kvtpmc::EncodeMessage(request);
    sendto(socket_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&agent_), sizeof agent_);
    std::vector<uint8_t> answer(65536);
    const ssize_t got = recv(socket_, answer.data(), answer.size(), 0);
    answer.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return answer;
  }

 private:
  int socket_ = -1;
  sockaddr_in agent_{};
};

kvtpmc::SnmpMessage Request(int32_t version, uint8_t type, const std::string& oid, int32_t id) {
  kvtpmc::SnmpMessage message;
  message.version = version;
  message.community = "public";
  message.pdu_type = type;
  message.request_id = id;
  message.bindings.push_back({*kvtpmc::ParseOid(oid), {}});
  return message;
}

void Seed(const std::filesystem::path& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return;
  std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: snmp_decode_fuzzer_seeds FOLDER\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  if (std::system("command -v snmpd >/dev/null 2>&1") != 0) {
    std::fprintf(stderr, "snmp_decode_fuzzer_seeds: no snmpd here: no device answers are seeded\n");
    return 0;
  }
  const devmgmt_test::AgentConfig config = devmgmt_test::OfficeDevice().ToAgent("public");
  devmgmt_test::SnmpAgent agent(config);
  if (!agent.running()) return 1;
  Asker asker(agent);
  int32_t id = 1;
  int seeds = 0;
  std::vector<std::string> oids = {"1.3.6.1.2.1.1.2.0", "1.3.6.1.2.1.1.5.0"};
  for (const devmgmt_test::AgentObject& object : config.objects) oids.push_back(object.oid);
  for (const std::string& oid : oids) {
    for (int32_t version : {kvtpmc::kSnmpV1, kvtpmc::kSnmpV2c}) {
      const std::vector<uint8_t> answer = asker.Ask(Request(version, kvtpmc::ber::kGetRequest, oid, id++));
      Seed(folder, "get-v" + std::to_string(version + 1) + "-" + oid, answer);
      seeds += answer.empty() ? 0 : 1;
    }
  }
  // The walk a device's options are read with: each answer names the next object.
  std::string next = "1.3.6.1";
  for (int step = 0; step < kWalkSteps; ++step) {
    const std::vector<uint8_t> answer = asker.Ask(Request(kvtpmc::kSnmpV2c, kvtpmc::ber::kGetNextRequest, next, id++));
    kvtpmc::SnmpMessage decoded;
    if (answer.empty() || !kvtpmc::DecodeMessage(answer, decoded) || decoded.bindings.empty() ||
        decoded.bindings[0].value.type >= 0x80) {
      break;
    }
    Seed(folder, "walk-" + std::to_string(step), answer);
    ++seeds;
    next = kvtpmc::FormatOid(decoded.bindings[0].name);
  }
  for (int32_t version : {kvtpmc::kSnmpV1, kvtpmc::kSnmpV2c}) {
    Seed(folder, "missing-v" + std::to_string(version + 1),
         asker.Ask(Request(version, kvtpmc::ber::kGetRequest, "1.3.6.1.4.1.32473.99.0", id++)));
  }
  Seed(folder, "request-get", kvtpmc::EncodeMessage(Request(kvtpmc::kSnmpV1, kvtpmc::ber::kGetRequest, oids[0], 7)));
  Seed(folder, "request-getnext",
       kvtpmc::EncodeMessage(Request(kvtpmc::kSnmpV2c, kvtpmc::ber::kGetNextRequest, "1.3.6.1", 8)));
  std::printf("snmp_decode_fuzzer_seeds: %d device answers\n", seeds);
  return seeds > 0 ? 0 : 1;
}
