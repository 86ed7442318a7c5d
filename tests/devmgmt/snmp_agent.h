// A real SNMP agent for tests: Debian's snmpd as a foreground child on a loopback address of its
// own (127.0.0.x, a free port), serving fixed objects and nothing of the host it runs on.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace devmgmt_test {

struct AgentObject {
  std::string oid;    // dotted, with its instance
  std::string type;   // "integer", "octet_str" or "object_id" (snmpd's override types)
  std::string value;
};

struct AgentConfig {
  std::string community = "public";
  std::string sys_object_id;
  std::string sys_name = "kvt-test-device";
  std::vector<AgentObject> objects;
};

class SnmpAgent {
 public:
  // Starts the agent and waits until snmpget reads its sysObjectID; any trouble fails the test.
  explicit SnmpAgent(const AgentConfig& config);
  SnmpAgent(const SnmpAgent&) = delete;
  SnmpAgent& operator=(const SnmpAgent&) = delete;
  ~SnmpAgent();

  bool running() const { return pid_ > 0; }
  // "127.0.0.x:port", the form kvtpmc takes for an agent off port 161.
  std::string address() const { return host_ + ":" + std::to_string(port_); }
  const std::string& host() const { return host_; }
  uint16_t port() const { return port_; }
  // snmpwalk's numeric output for a subtree, read with the given community and version ("1", "2c").
  std::string Walk(const std::string& oid, const std::string& version = "1") const;

 private:
  std::string community_;
  std::string host_;
  uint16_t port_ = 0;
  std::string folder_;
  pid_t pid_ = -1;
};

// A loopback address of this test process's own with a UDP port free on it.
void PickLoopbackEndpoint(std::string& host, uint16_t& port);

}  // namespace devmgmt_test
