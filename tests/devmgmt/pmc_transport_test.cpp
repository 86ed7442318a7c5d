// kvtpmc on the wire: answer matching and broadcast collection against scripted responders on
// loopback, walks and the trace against snmpd.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/addons/kvtpmc/pmc.h"
#include "platform/addons/kvtpmc/snmp_message.h"
#include "snmp_agent.h"

namespace devmgmt_test {
namespace {

using kvtpmc::SnmpMessage;

// A UDP socket on a loopback address and port, for playing agents.
class LoopbackSocket {
 public:
  // Port 0 asks the kernel for a free port, which is how a test gets a second sender on an address
  // already in use. A failed bind is only remembered in bound_, so the test has to check it.
  LoopbackSocket(const std::string& host, uint16_t port) {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // Without this limit of three seconds a request that never comes would leave the responder
    // thread in recvfrom and the test stuck in join().
    timeval wait{3, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~LoopbackSocket() { close(fd_); }
  bool bound() const { return bound_; }
  // One request, with the address it came from.
  bool Receive(SnmpMessage& request, sockaddr_in& from) {
    uint8_t buffer[2048];
    socklen_t length = sizeof from;
    ssize_t got = recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    // The test for got > 0 has to come first: recvfrom gives -1 on a timeout, and that cast to
    // size_t would make a span far larger than the buffer.
    return got > 0 && kvtpmc::DecodeMessage(std::span(buffer, static_cast<size_t>(got)), request);
  }
  void Send(const std::vector<uint8_t>& datagram, const sockaddr_in& to) {
    sendto(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }

 private:
  int fd_ = -1;
  bool bound_ = false;
};

// The answer an agent would give to request: same id, version and community, one text value.
SnmpMessage AnswerTo(const SnmpMessage& request, const std::string& text) {
  // Starting from a copy keeps the id, version, community and names of the request, so a test can
  // spoil just one of them and know why the answer is refused.
  SnmpMessage answer = request;
  answer.pdu_type = kvtpmc::ber::kResponse;
  for (auto& binding : answer.bindings) {
    // A GETNEXT answer must name an object after the one asked for. Appending 0 does that:
    // 1.3.6.1.2.1.1.2 becomes 1.3.6.1.2.1.1.2.0. A plain GET keeps its name.
    if (request.pdu_type == kvtpmc::ber::kGetNextRequest) binding.name.push_back(0);
    binding.value.type = kvtpmc::ber::kOctetString;
    binding.value.octets = text;
  }
  return answer;
}

// Ties release() to the scope, so the object is also given back when a failed ASSERT leaves the
// test early.
struct GetDataHolder {
  IPmcGetData* data;
  explicit GetDataHolder() {
    NPmcResult::ECode code;
    data = pmc_create_get_data(&code);
  }
  ~GetDataHolder() { data->release(); }
};

// Seven unusable datagrams reach the client before the good one. Each differs from a proper answer
// in one respect, and the text that get_text() returns tells which of them was taken.
TEST(PmcTransportTest, OnlyTheMatchingAnswerIsTaken) {
  std::string host;
  uint16_t port = 0;
  PickLoopbackEndpoint(host, port);
  LoopbackSocket agent(host, port);
  LoopbackSocket stranger(host, 0);  // same address, another port
  ASSERT_TRUE(agent.bound());

  // Filled by the responder thread and read by the test, which is why the checks on it stand after
  // join().
  SnmpMessage seen;
  std::thread responder([&] {
    sockaddr_in client{};
    if (!agent.Receive(seen, client)) return;
    auto wrong = [&](std::function<void(SnmpMessage&)> change) {
      SnmpMessage answer = AnswerTo(seen, "wrong");
      change(answer);
      agent.Send(kvtpmc::EncodeMessage(answer), client);
    };
    // Flipping the lowest bit gives an id that is sure to differ and is still a neighbour of the
    // right one.
    wrong([](SnmpMessage& m) { m.request_id ^= 1; });
    wrong([](SnmpMessage& m) { m.community = "other"; });
    wrong([](SnmpMessage& m) { m.version = kvtpmc::kSnmpV2c; });
    wrong([](SnmpMessage& m) { m.pdu_type = kvtpmc::ber::kGetRequest; });
    wrong([](SnmpMessage& m) { m.bindings.clear(); });
    // The sequence header announces three bytes of content and only two follow, so decoding has to
    // stop at the end of the datagram.
    agent.Send({0x30, 0x03, 0x02, 0x01}, client);  // cut short
    // This message is correct in every field, the id included. Only the port it comes from gives
    // it away.
    stranger.Send(kvtpmc::EncodeMessage(AnswerTo(seen, "stranger")), client);
    // Sent last on purpose: a client that accepted one of the earlier datagrams would already have
    // its text and never get to this one.
    agent.Send(kvtpmc::EncodeMessage(AnswerTo(seen, "right")), client);
  });

  GetDataHolder get;
  ASSERT_EQ(get.data->set_community("c-one"), NPmcResult::eSuccess);
  // The port inside the address wins over the 161 passed beside it, since the agent listens only
  // on the former. The final 0 selects SNMPv1, as the check of seen.version confirms.
  ASSERT_EQ(get.data->init((host + ":" + std::to_string(port)).c_str(), IPmcNetworkAddress::eUdpIp, 161, 2000, 0, 0),
            NPmcResult::eSuccess);
  // With 1 as the second argument the instance .0 is added to the name, so the agent sees
  // 1.3.6.1.2.1.1.5.0.
  ASSERT_EQ(get.data->add_oid_string("1.3.6.1.2.1.1.5", 1), NPmcResult::eSuccess);
  char text[256] = {};
  EXPECT_EQ(get.data->get_text(text, sizeof text), NPmcResult::eSuccess);
  responder.join();
  EXPECT_STREQ(text, "right");
  EXPECT_EQ(seen.community, "c-one");
  EXPECT_EQ(seen.version, kvtpmc::kSnmpV1);
  EXPECT_EQ(seen.pdu_type, kvtpmc::ber::kGetRequest);
  ASSERT_EQ(seen.bindings.size(), 1u);
  EXPECT_EQ(kvtpmc::FormatOid(seen.bindings[0].name), "1.3.6.1.2.1.1.5.0");
}

// No set_community() call is made here, so the community in the request can only come from the
// file named by KVTPMC_CONF. The comment line and the blanks around key and value check that the
// parser skips and trims them.
TEST(PmcTransportTest, DefaultCommunityComesFromTheSettings) {
  std::string host;
  uint16_t port = 0;
  PickLoopbackEndpoint(host, port);
  LoopbackSocket agent(host, port);
  std::string settings = ::testing::TempDir() + "kvtpmc-" + std::to_string(getpid()) + ".conf";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before init() needs it.
  std::ofstream(settings) << "# site settings\n DefaultCommunity = site-read \n";
  setenv("KVTPMC_CONF", settings.c_str(), 1);

  SnmpMessage seen;
  std::thread responder([&] {
    sockaddr_in client{};
    if (agent.Receive(seen, client)) agent.Send(kvtpmc::EncodeMessage(AnswerTo(seen, "ok")), client);
  });
  GetDataHolder get;
  ASSERT_EQ(get.data->init((host + ":" + std::to_string(port)).c_str(), IPmcNetworkAddress::eUdpIp, 161, 2000, 0, 0),
            NPmcResult::eSuccess);
  // Variable and file are gone before the request is sent, so the test also requires that the
  // settings are read no later than init().
  unsetenv("KVTPMC_CONF");
  std::remove(settings.c_str());
  ASSERT_EQ(get.data->add_oid_string("1.3.6.1.2.1.1.5", 1), NPmcResult::eSuccess);
  char text[16];
  EXPECT_EQ(get.data->get_text(text, sizeof text), NPmcResult::eSuccess);
  responder.join();
  EXPECT_EQ(seen.community, "site-read");
}

// Two retries mean three requests in all. The answers with a foreign id must neither satisfy the
// read nor turn the timeout into another error.
TEST(PmcTransportTest, RetriesThenTimesOut) {
  std::string host;
  uint16_t port = 0;
  PickLoopbackEndpoint(host, port);
  LoopbackSocket agent(host, port);
  int requests = 0;
  std::thread responder([&] {
    SnmpMessage request;
    sockaddr_in client{};
    while (agent.Receive(request, client)) {
      ++requests;
      SnmpMessage answer = AnswerTo(request, "late");
      answer.request_id += 1000;  // an answer to some other request
      agent.Send(kvtpmc::EncodeMessage(answer), client);
      // Leaving after the third request spares join() the three seconds that one more Receive()
      // would wait.
      if (requests == 3) break;
    }
  });
  GetDataHolder get;
  ASSERT_EQ(get.data->init((host + ":" + std::to_string(port)).c_str(), IPmcNetworkAddress::eUdpIp, 161, 150, 2, 1),
            NPmcResult::eSuccess);
  ASSERT_EQ(get.data->add_oid_string("1.3.6.1.2.1.1.5", 1), NPmcResult::eSuccess);
  char text[16];
  EXPECT_EQ(get.data->get_text(text, sizeof text), NPmcResult::eTimeout);
  responder.join();
  EXPECT_EQ(requests, 3);
}

TEST(PmcTransportTest, DiscoveryKeepsOneAnswerPerDeviceUpToTheCap) {
  // Three "devices" on three loopback addresses with one port; the request reaches the first, and
  // all of them answer it as if it had been a broadcast.
  std::string hosts[3];
  uint16_t port = 0;
  PickLoopbackEndpoint(hosts[0], port);
  for (int i = 1; i < 3; ++i) hosts[i] = "127.0.0." + std::to_string((std::stoi(hosts[0].substr(8)) + i * 7) % 250 + 2);
  LoopbackSocket first(hosts[0], port), second(hosts[1], port), third(hosts[2], port);
  ASSERT_TRUE(first.bound() && second.bound() && third.bound());

  // Runs one discovery with the given cap and returns its rows as "address oid". The devices
  // answer in a fixed order, so the rows can be compared as a list.
  auto run = [&](uint32_t cap) {
    std::thread devices([&] {
      SnmpMessage request;
      sockaddr_in client{};
      // Only the first socket is sent a request; the other two answer to the client address
      // learned here.
      if (!first.Receive(request, client)) return;
      EXPECT_EQ(request.pdu_type, kvtpmc::ber::kGetNextRequest);
      first.Send(kvtpmc::EncodeMessage(AnswerTo(request, "1.3.6.1.4.1.32473.1.1.1")), client);
      second.Send(kvtpmc::EncodeMessage(AnswerTo(request, "1.3.6.1.4.1.32473.2.11")), client);
      // A second answer from the same address must not add a row or replace the text of the first.
      second.Send(kvtpmc::EncodeMessage(AnswerTo(request, "again")), client);
      SnmpMessage elsewhere = AnswerTo(request, "sysUpTime");
      elsewhere.bindings[0].name = *kvtpmc::ParseOid("1.3.6.1.2.1.1.3.0");  // not under the asked object
      third.Send(kvtpmc::EncodeMessage(elsewhere), client);
    });
    NPmcResult::ECode code;
    IPmcFindDeviceSnmp* finder = pmc_create_find_device_snmp(&code);
    EXPECT_EQ(finder->set_community("public"), NPmcResult::eSuccess);
    EXPECT_EQ(finder->init((hosts[0] + ":" + std::to_string(port)).c_str(), IPmcNetworkAddress::eUdpIp, 161, 600, cap, 0),
              NPmcResult::eSuccess);
    EXPECT_EQ(finder->add_oid_string("1.3.6.1.2.1.1.2"), NPmcResult::eSuccess);
    IPmcResultList* list = nullptr;
    EXPECT_EQ(finder->send_broad_cast(&list), NPmcResult::eSuccess);
    // Joined before the rows are read, so the sockets are idle again when the next run starts.
    devices.join();
    std::vector<std::string> rows;
    for (size_t at = list->begin(); at != list->end(); at = list->advance(at)) {
      char address[32], oid[64];
      EXPECT_EQ(list->row(at)->get_address_text(address, sizeof address), NPmcResult::eSuccess);
      EXPECT_EQ(list->row(at)->get_text(0, oid, sizeof oid), NPmcResult::eSuccess);
      rows.push_back(std::string(address) + " " + oid);
    }
    list->release();
    finder->release();
    return rows;
  };
  // A cap of 0 sets no limit: two devices are listed, and the third is missing because its answer
  // names another object.
  std::vector<std::string> all = run(0);
  EXPECT_EQ(all, (std::vector<std::string>{hosts[0] + " 1.3.6.1.4.1.32473.1.1.1", hosts[1] + " 1.3.6.1.4.1.32473.2.11"}));
  EXPECT_EQ(run(1).size(), 1u);
}

TEST(PmcTransportTest, RefusesWhatItCannotReach) {
  IPmcDataGramSocket* socket = nullptr;
  EXPECT_EQ(pmc_create_data_gram_socket(NPmcNetAddress::eIpx, &socket), NPmcResult::eProtocolUnavailable);
  EXPECT_EQ(socket, nullptr);
  GetDataHolder get;
  EXPECT_EQ(get.data->init("0000000A:00000000000B", IPmcNetworkAddress::eIpx, 36879, 0, 0, 0),
            NPmcResult::eProtocolUnavailable);
  // In turn: a host name, an octet above 255, port 0, a port above 65535, a trailing blank and no
  // text at all.
  for (const char* address : {"printer.example", "127.0.0.256", "127.0.0.1:0", "127.0.0.1:70000", "127.0.0.1 ", ""})
    EXPECT_EQ(get.data->init(address, IPmcNetworkAddress::eUdpIp, 161, 0, 0, 0), NPmcResult::eBadAddress) << address;
  EXPECT_EQ(get.data->init("127.0.0.1", IPmcNetworkAddress::eUdpIp, 161, 0, 0, 5), NPmcResult::eInvalidArgument);
  EXPECT_EQ(get.data->set_community(std::string(256, 'x').c_str()), NPmcResult::eInvalidArgument);
  EXPECT_EQ(get.data->add_oid_string("1.3.x", 0), NPmcResult::eInvalidArgument);
  char text[8];
  // None of the failed init() calls may leave the object half set up, so a read still reports that
  // it was not initialized.
  EXPECT_EQ(get.data->get_text(text, sizeof text), NPmcResult::eNotInitialized);
}

// Reads two columns of one table, where the instance 1.2 has a type but no name. The rows must be
// joined by instance and not by position, or "Side" would slip up into the second row.
TEST(PmcTransportTest, WalksTablesWithHolesInBothVersionsAndKeepsTheCommunityOutOfTheTrace) {
  AgentConfig config;
  config.community = "s3cret-community";
  config.sys_object_id = "1.3.6.1.4.1.32473.1.1";
  config.objects = {{"1.3.6.1.2.1.43.9.2.1.2.1.1", "integer", "3"},
                    {"1.3.6.1.2.1.43.9.2.1.2.1.2", "integer", "4"},
                    {"1.3.6.1.2.1.43.9.2.1.2.1.13", "integer", "5"},
                    {"1.3.6.1.2.1.43.9.2.1.7.1.1", "octet_str", "Top"},
                    {"1.3.6.1.2.1.43.9.2.1.7.1.13", "octet_str", "Side"}};
  SnmpAgent agent(config);
  ASSERT_TRUE(agent.running());
  // Reads the last object with snmpwalk first, so that a later failure points at kvtpmc and not at
  // the agent's configuration.
  ASSERT_NE(agent.Walk("1.3.6.1.2.1.43.9.2.1.7", "2c").find("\"Side\""), std::string::npos);

  std::string trace = ::testing::TempDir() + "kvtpmc-trace-" + std::to_string(getpid()) + ".log";
  setenv("KVTPMC_TRACE", trace.c_str(), 1);
  // Version 0 is SNMPv1 and 1 is SNMPv2c. They mark the end of the data differently on the wire,
  // yet both have to give the same rows.
  for (uint32_t version : {0u, 1u}) {
    GetDataHolder get;
    ASSERT_EQ(get.data->set_community("s3cret-community"), NPmcResult::eSuccess);
    ASSERT_EQ(get.data->init(agent.address().c_str(), IPmcNetworkAddress::eUdpIp, 161, 500, 1, version),
              NPmcResult::eSuccess);
    ASSERT_EQ(get.data->add_oid_string("1.3.6.1.2.1.43.9.2.1.2", 0), NPmcResult::eSuccess);
    ASSERT_EQ(get.data->add_oid_string("1.3.6.1.2.1.43.9.2.1.7", 0), NPmcResult::eSuccess);
    NPmcResult::ECode code;
    IPmcResultList* list = pmc_create_result_list(&code);
    ASSERT_EQ(get.data->get_data(list, "1.3.6.1.2.1.43.9.2.1.2"), NPmcResult::eSuccess) << "version " << version;
    std::vector<std::string> rows;
    for (size_t at = list->begin(); at != list->end(); at = list->advance(at)) {
      const IPmcResultRow* row = list->row(at);
      int32_t type = 0;
      char name[16] = "", oid[64] = "";
      EXPECT_EQ(row->get_integer(0, &type), NPmcResult::eSuccess);
      NPmcResult::ECode name_code = row->get_text(1, name, sizeof name);
      EXPECT_EQ(row->get_oid_text(0, oid, sizeof oid), NPmcResult::eSuccess);
      // Success counts as zero here, so any failure to read the name shows as "(none)".
      rows.push_back(std::to_string(type) + " " + (name_code ? "(none)" : name) + " " + oid);
    }
    list->release();
    // Instance 1.13 follows 1.2, which is numeric order; sorted as text it would come before it.
    EXPECT_EQ(rows, (std::vector<std::string>{"3 Top 1.3.6.1.2.1.43.9.2.1.2.1.1", "4 (none) 1.3.6.1.2.1.43.9.2.1.2.1.2",
                                              "5 Side 1.3.6.1.2.1.43.9.2.1.2.1.13"}))
        << "version " << version;
  }
  pmc_trace("PSW", 1, "pGetData->get_data()", NPmcResult::eTimeout);
  unsetenv("KVTPMC_TRACE");
  std::stringstream text;
  text << std::ifstream(trace).rdbuf();
  std::remove(trace.c_str());
  EXPECT_NE(text.str().find("GETNEXT to " + agent.address()), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("[PSW/1] pGetData->get_data() failed, code 7"), std::string::npos);
  // Searching for the first part of the community also catches a trace that holds it cut short.
  EXPECT_EQ(text.str().find("s3cret"), std::string::npos);
}

}  // namespace
}  // namespace devmgmt_test
