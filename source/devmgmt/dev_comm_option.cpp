/*
 * Holds the connection settings of one device together with the options last read from it. Init
 * stores address, protocol and numbers and derives the port, SetCommunityStr adds an optional
 * community, and endpoint() bundles all of these for the SNMP readers. Init has to succeed before
 * a refresh, because until then the address is empty and the protocol is 0. The option store is
 * reset separately, so the connection settings survive each refresh.
 */
#include "devmgmt/dev_comm_option.h"

#include <cstdio>
#include <cstring>

#include "devmgmt/medium_size.h"
#include "devmgmt/psw_result.h"

using namespace kvt::devmgmt;

namespace kvt::devmgmt {

bool DeviceOptionData::HasDevice(int32_t n) const {
  for (int32_t i = 0; i < device_count; ++i)
    if (devices[i].index == n) return true;
  return false;
}

}  // namespace kvt::devmgmt

CPSWDevCommOption::CPSWDevCommOption()
    : m_address{}, m_protocol(0), m_port(0), m_numbers{}, m_community{}, m_hasCommunity(false), m_options{} {
  initialize_data();
}

// Delegates to the assignment, which writes every member; a new member must be added there or
// copies will lack it.
CPSWDevCommOption::CPSWDevCommOption(const CPSWDevCommOption& other) { *this = other; }

CPSWDevCommOption& CPSWDevCommOption::operator=(const CPSWDevCommOption& other) {
  if (this == &other) return *this;
  std::memcpy(m_address, other.m_address, sizeof m_address);
  m_protocol = other.m_protocol;
  m_port = other.m_port;
  std::memcpy(m_numbers, other.m_numbers, sizeof m_numbers);
  std::memcpy(m_community, other.m_community, sizeof m_community);
  m_hasCommunity = other.m_hasCommunity;
  m_options = other.m_options;
  return *this;
}

CPSWDevCommOption::~CPSWDevCommOption() = default;

// The object must come from new and must not be touched after this call.
void CPSWDevCommOption::destroy() { delete this; }

// A null text keeps the earlier community, while an empty one still counts as set. Text beyond 255
// characters is cut.
void CPSWDevCommOption::SetCommunityStr(const char* text) {
  if (!text) return;
  std::snprintf(m_community, sizeof m_community, "%s", text);
  m_hasCommunity = true;
}

int32_t CPSWDevCommOption::Init(int32_t protocol, const char* address, uint32_t number1, uint32_t number2,
                                uint32_t number3) {
  if (protocol != kProtocolUdpIp && protocol != kProtocolIpx) return kPswBadArgument;
  // At most 63 characters fit beside the terminator. Both checks run before the first store, so a
  // refused call leaves the earlier settings intact.
  if (!address || std::strlen(address) >= sizeof m_address) return kPswBadArgument;
  std::snprintf(m_address, sizeof m_address, "%s", address);
  m_protocol = protocol;
  m_port = protocol == kProtocolUdpIp ? kSnmpPort : kIpxSnmpSocket;
  m_numbers[0] = number1;
  m_numbers[1] = number2;
  m_numbers[2] = number3;
  return kPswSuccess;
}

void CPSWDevCommOption::initialize_data() {
  m_options = DeviceOptionData{};
}

PmcEndpoint CPSWDevCommOption::endpoint() const {
  // The community is passed as null when none was set, which keeps that case apart from an empty
  // community.
  return {m_address, m_protocol, m_port, {m_numbers[0], m_numbers[1], m_numbers[2]},
          m_hasCommunity ? m_community : nullptr};
}

bool CPSWDevCommOption::parse_version_value(const char* text) {
  int major = 0, minor = 0, revision = 0;
  // The three numbers decide; the words after them may have been cut with a long description.
  if (std::sscanf(text, "Printer Controller v%d.%d.%d - Processor", &major, &minor, &revision) != 3) return false;
  // Reached only with all three numbers read: "Printer Controller v1.20.3" stores 1, 20 and 3. On
  // a mismatch the stored numbers stay as they were.
  m_options.rom_major = major;
  m_options.rom_minor = minor;
  m_options.rom_revision = revision;
  return true;
}

void CPSWDevCommOption::MediaDimensionToMediumSize(int32_t unit, int32_t feed, int32_t cross_feed, int32_t* code,
                                                   int32_t* direction) {
  // The qualified name is needed: without it the call would find this member function and recurse.
  kvt::devmgmt::MediaDimensionToMediumSize(unit, feed, cross_feed, code, direction);
}

void CPSWDevCommOption::ConvertMediumLevel(int32_t unit, int32_t maximum, int32_t level, int32_t* capacity,
                                           int32_t* percent) {
  kvt::devmgmt::ConvertMediumLevel(unit, maximum, level, capacity, percent);
}
