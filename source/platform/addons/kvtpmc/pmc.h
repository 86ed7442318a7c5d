// The interface of kvtpmc, the device-communication library: SNMP reads and discovery for
// kvtdevmgmt. Plain C++ interfaces over an ANSI text API; every call reports an NPmcResult::ECode.
//
// Exports by ordinal: on Windows two entry points are imported by number only. Here they are
// exported under the names pmc_ordinal_<n>; the inline functions below give them their names.
#pragma once

#include <cstddef>
#include <cstdint>

#define KVTPMC_API extern "C" __attribute__((visibility("default")))

namespace NPmcResult {
enum ECode : int32_t {
  eSuccess = 0,
  eInvalidArgument = 1,      // a null or malformed argument (OID text, buffer, count)
  eNoMemory = 2,
  eNotInitialized = 3,       // a request before init, or a walk before any OID was added
  eBadAddress = 4,           // the address text is not four numbers 0..255
  eProtocolUnavailable = 5,  // IPX, or a protocol number the library does not know
  eSocketError = 6,
  eTimeout = 7,              // no acceptable answer within the time-out and retries
  eBadAnswer = 8,            // an answer that could not be used (wrong shape, a walk that loops)
  eNoSuchName = 9,           // the agent has no such object, or the value is absent in this row
  eSnmpError = 10,           // the agent answered with another error status
  eWrongType = 11,           // the value cannot be read in the asked form
  eOutOfRange = 12,          // an integer that does not fit 32 bits
};
}  // namespace NPmcResult

namespace NPmcNetAddress {
enum EProtocol : int32_t { eUdpIp = 1, eIpx = 3 };
}

struct IPmcNetworkAddress {
  enum EProtocol : int32_t { eUdpIp = 1, eIpx = 2 };
};

// One answered row: its values in the order of the added OIDs.
class IPmcResultRow {
 public:
  virtual size_t value_count() const = 0;
  virtual NPmcResult::ECode get_integer(size_t index, int32_t* value) const = 0;
  // Texts longer than the buffer are cut to size - 1 bytes.
  virtual NPmcResult::ECode get_text(size_t index, char* buffer, size_t size) const = 0;
  virtual NPmcResult::ECode get_oid_text(size_t index, char* buffer, size_t size) const = 0;
  // The answering device of a discovery row.
  virtual NPmcResult::ECode get_address_text(char* buffer, size_t size) const = 0;

 protected:
  ~IPmcResultRow() = default;
};

class IPmcResultList {
 public:
  virtual size_t begin() const = 0;
  virtual size_t end() const = 0;
  virtual const IPmcResultRow* row(size_t position) const = 0;  // null at the end
  virtual size_t advance(size_t position) const = 0;
  virtual void release() = 0;

 protected:
  ~IPmcResultList() = default;
};

// Addresses are IPv4 dotted decimal; "a.b.c.d:port" names a port other than the one given to init.

// Reads of one device. The three numbers of init: time-out of one attempt in milliseconds
// (0 = 2000), retries after the first attempt (at most 10), SNMP version (0 v1, 1 v2c).
class IPmcGetData {
 public:
  virtual void release() = 0;
  virtual NPmcResult::ECode set_community(const char* community) = 0;
  virtual NPmcResult::ECode init(const char* address, IPmcNetworkAddress::EProtocol protocol,
                                 uint16_t port, uint32_t number1, uint32_t number2,
                                 uint32_t number3) = 0;
  // scalar 1: the object is a scalar and its instance ".0" is asked for.
  virtual NPmcResult::ECode add_oid_string(const char* oid, int32_t scalar) = 0;
  // Walks every added column; one row per instance of the column first_oid.
  virtual NPmcResult::ECode get_data(IPmcResultList* list, const char* first_oid) = 0;
  virtual NPmcResult::ECode get_text(char* buffer, size_t size) = 0;
  virtual NPmcResult::ECode get_integers(int32_t* values, size_t count) = 0;
  virtual NPmcResult::ECode get_integer(int32_t* value) = 0;

 protected:
  ~IPmcGetData() = default;
};

// Discovery. The three numbers of init: how long answers are collected in milliseconds
// (0 = 3000, at most 30000), the most answers kept (0 = 256, at most 1024), SNMP version.
class IPmcFindDeviceSnmp {
 public:
  virtual void release() = 0;
  virtual NPmcResult::ECode set_community(const char* community) = 0;
  virtual NPmcResult::ECode init(const char* address, IPmcNetworkAddress::EProtocol protocol,
                                 uint16_t port, uint32_t number1, uint32_t number2,
                                 uint32_t number3) = 0;
  virtual NPmcResult::ECode add_oid_string(const char* oid) = 0;
  virtual NPmcResult::ECode send_broad_cast(IPmcResultList** list) = 0;

 protected:
  ~IPmcFindDeviceSnmp() = default;
};

class IPmcDataGramSocket {
 public:
  virtual void release() = 0;

 protected:
  ~IPmcDataGramSocket() = default;
};

KVTPMC_API IPmcFindDeviceSnmp* pmc_create_find_device_snmp(NPmcResult::ECode* code);
KVTPMC_API IPmcGetData* pmc_create_get_data(NPmcResult::ECode* code);
KVTPMC_API NPmcResult::ECode pmc_create_data_gram_socket(NPmcNetAddress::EProtocol protocol,
                                                         IPmcDataGramSocket** socket);
KVTPMC_API IPmcResultList* pmc_ordinal_8(NPmcResult::ECode* code);
KVTPMC_API void pmc_ordinal_204(const char* module, int32_t level, const char* text,
                                NPmcResult::ECode code);

// Ordinal 8: an empty result list for get_data.
inline IPmcResultList* pmc_create_result_list(NPmcResult::ECode* code) { return pmc_ordinal_8(code); }

// Ordinal 204: one line in the library's trace of a failed call.
inline void pmc_trace(const char* module, int32_t level, const char* text, NPmcResult::ECode code) {
  pmc_ordinal_204(module, level, text, code);
}
