/*
 * Limits the option reader to known models. Init sets up the base class, reads the device's
 * sysObjectID into m_sysObjectID and looks it up in the model table; is_supported_OID later
 * compares against that stored text. The get_option overrides check their pointers and leave the
 * lookup to the base class.
 */
#include "devmgmt/tessaly_option.h"

#include <cstring>

#include "devmgmt/device_config.h"
#include "devmgmt/pmc_session.h"
#include "devmgmt/psw_result.h"

using namespace kvt::devmgmt;

namespace {
// SNMP's sysObjectID without its .0 instance.
constexpr const char* kTessalySysObjectId = "1.3.6.1.2.1.1.2";

// prefix, then the end of the text or a '.': the OID lies at or under prefix.
bool IsAtOrUnder(const char* oid, const std::string& prefix) {
  return std::strncmp(oid, prefix.c_str(), prefix.size()) == 0 &&
         (oid[prefix.size()] == '\0' || oid[prefix.size()] == '.');
}
}  // namespace

CPSWTessalyOption::CPSWTessalyOption() : m_sysObjectID{} {}

CPSWTessalyOption::CPSWTessalyOption(const CPSWTessalyOption& other) : CPSWDevCommOption(other) {
  std::memcpy(m_sysObjectID, other.m_sysObjectID, sizeof m_sysObjectID);
}

CPSWTessalyOption& CPSWTessalyOption::operator=(const CPSWTessalyOption& other) {
  // On self-assignment memcpy would get overlapping ranges, which is undefined.
  if (this == &other) return *this;
  CPSWDevCommOption::operator=(other);
  std::memcpy(m_sysObjectID, other.m_sysObjectID, sizeof m_sysObjectID);
  return *this;
}

CPSWTessalyOption::~CPSWTessalyOption() = default;

int32_t CPSWTessalyOption::Init(int32_t protocol, const char* address, uint32_t number1, uint32_t number2,
                                uint32_t number3) {
  if (int32_t code = CPSWDevCommOption::Init(protocol, address, number1, number2, number3)) return code;
  return is_supported_device();
}

int32_t CPSWTessalyOption::is_supported_device() {
  GetDataSession session;
  if (int32_t code = session.Open(endpoint())) return code;
  if (int32_t code = session.Add(kTessalySysObjectId, 1)) return code;
  if (int32_t code = session.ReadText(m_sysObjectID, sizeof m_sysObjectID)) return code;
  // Rows without a base do not count as supported. When no row matches, m_sysObjectID still keeps
  // the text that was read.
  for (const ModelRow& row : ModelTable())
    if (row.base && IsAtOrUnder(m_sysObjectID, row.prefix)) return kPswSuccess;
  return kPswBadArgument;
}

// Tests whether the stored text begins with oid, the reverse direction of IsAtOrUnder. A null or
// empty oid matches.
bool CPSWTessalyOption::is_supported_OID(const char* oid) const {
  return !oid || std::strncmp(m_sysObjectID, oid, std::strlen(oid)) == 0;
}

int32_t CPSWTessalyOption::get_option(const char* name, const char** text, uint16_t index) const {
  if (!name || !text) return kPswBadArgument;
  return CPSWDevCommOption::get_option(name, text, index);
}

int32_t CPSWTessalyOption::get_option(const char* name, int32_t* value, uint16_t index) const {
  if (!name || !value) return kPswBadArgument;
  return CPSWDevCommOption::get_option(name, value, index);
}

int32_t CPSWTessalyOption::get_option(const char* name, bool* value, uint16_t index) const {
  if (!name || !value) return kPswBadArgument;
  return CPSWDevCommOption::get_option(name, value, index);
}
