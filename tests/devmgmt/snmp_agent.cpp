/*
 * Runs snmpd as a child process for the length of a test. The constructor picks a free loopback
 * endpoint, writes the configuration into a temporary folder, forks, and then polls with snmpget
 * until the configured sysObjectID comes back. Failures are recorded as test failures and not
 * thrown, so a caller checks running() before using the agent. The folder and the process id are
 * the state that the destructor cleans up.
 */
#include "snmp_agent.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace devmgmt_test {

namespace {

constexpr const char* kSnmpd = "/usr/sbin/snmpd";
// Only the system group, the override objects and access control: nothing of the host leaks in.
constexpr const char* kModules = "system_mib,override,vacm_conf,vacm_vars";

// Returns only what the command writes to standard output. A command that cannot run gives an
// empty or partial text, which the callers treat as no answer.
std::string Run(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
  }
  return output;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

void PickLoopbackEndpoint(std::string& host, uint16_t& port) {
  // Mixing in the process id helps test processes that run side by side to choose different
  // addresses.
  static std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(getpid()));
  for (int attempt = 0; attempt < 50; ++attempt) {
    host = "127.0.0." + std::to_string(2 + random() % 250);
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    socklen_t length = sizeof address;
    // Binding to port 0 makes the kernel choose a port, and getsockname reads which one. The
    // socket is then closed so that the caller can bind the same endpoint.
    bool ok = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(fd);
    if (ok) {
      port = ntohs(address.sin_port);
      return;
    }
  }
  ADD_FAILURE() << "no free UDP port on loopback";
}

SnmpAgent::SnmpAgent(const AgentConfig& config) : community_(config.community) {
  for (const char* program : {kSnmpd, "/usr/bin/snmpget", "/usr/bin/snmpwalk"}) {
    if (access(program, X_OK) != 0) {
      ADD_FAILURE() << program << " is missing: install snmpd and snmp (scripts/deps.sh)";
      return;
    }
  }
  char folder[] = "/tmp/kvt-snmpd-XXXXXX";
  if (!mkdtemp(folder)) {
    ADD_FAILURE() << "cannot make a folder for snmpd";
    return;
  }
  // Set only once the folder exists, because the destructor deletes whatever folder this names.
  folder_ = folder;
  PickLoopbackEndpoint(host_, port_);

  std::ofstream conf(folder_ + "/snmpd.conf");
  conf << "rocommunity " << config.community << " 127.0.0.0/8\n"
       << "sysObjectID ." << config.sys_object_id << "\n"
       << "sysName " << config.sys_name << "\n"
       << "sysDescr kvt test device\nsysContact test\nsysLocation loopback\n";
  for (const AgentObject& object : config.objects) {
    conf << "override ." << object.oid << " " << object.type << " ";
    if (object.type == "octet_str") conf << '"' << object.value << '"';
    else conf << object.value;
    conf << "\n";
  }
  // Closing flushes the text, which must be on disk before the child reads it.
  conf.close();

  std::string listen = "udp:" + host_ + ":" + std::to_string(port_);
  std::string conf_path = folder_ + "/snmpd.conf";
  std::string log_path = folder_ + "/snmpd.log";
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
    setenv("SNMP_PERSISTENT_DIR", folder_.c_str(), 1);
    setenv("MIBS", "", 1);
    setenv("MIBDIRS", folder_.c_str(), 1);
    int null_fd = open("/dev/null", O_RDWR);
    for (int fd : {0, 1, 2}) dup2(null_fd, fd);
    execl(kSnmpd, "snmpd", "-f", "-C", "-r", "-c", conf_path.c_str(), "-Lf", log_path.c_str(), "-I", kModules,
          listen.c_str(), static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit skips the exit handlers copied from the test process, and
    // the parent notices the ended child in its polling loop.
    _exit(127);
  }
  if (pid_ < 0) {
    ADD_FAILURE() << "fork failed";
    return;
  }
  // The agent is ready once it answers with the configured sysObjectID.
  std::string expected = "." + config.sys_object_id + "\n";
  std::string command = "MIBS= MIBDIRS=" + folder_ + " snmpget -v1 -c " + config.community +
                        " -t 0.2 -r 0 -On -Oqv " + address() + " .1.3.6.1.2.1.1.2.0 2>/dev/null";
  for (int attempt = 0; attempt < 50; ++attempt) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // waitpid has reaped the child, so its id may be reused. Clearing it makes running() false
      // and keeps the destructor from signalling a stranger.
      pid_ = -1;
      ADD_FAILURE() << "snmpd ended at start:\n" << ReadFile(log_path);
      return;
    }
    if (Run(command) == expected) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ADD_FAILURE() << "snmpd at " << address() << " does not answer:\n" << ReadFile(log_path);
}

SnmpAgent::~SnmpAgent() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting for the end of snmpd comes before the folder is removed, since it may write there
    // until it exits.
    waitpid(pid_, &status, 0);
  }
  if (!folder_.empty()) std::filesystem::remove_all(folder_);
}

std::string SnmpAgent::Walk(const std::string& oid, const std::string& version) const {
  return Run("MIBS= MIBDIRS=" + folder_ + " snmpwalk -v" + version + " -c " + community_ + " -t 0.5 -r 1 -On " +
             address() + " ." + oid + " 2>/dev/null");
}

}  // namespace devmgmt_test
