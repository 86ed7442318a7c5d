// SNMP v1/v2c messages: a GET or GETNEXT request out, a response in.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/addons/kvtpmc/ber.h"
#include "platform/addons/kvtpmc/oid.h"

namespace kvtpmc {

enum SnmpVersion : int32_t { kSnmpV1 = 0, kSnmpV2c = 1 };
enum SnmpErrorStatus : int32_t { kNoError = 0, kTooBig = 1, kNoSuchNameStatus = 2 };

// One value as the agent sent it.
struct SnmpValue {
  uint8_t type = ber::kNull;
  int64_t integer = 0;    // INTEGER
  uint64_t unsigned_ = 0; // Counter32, Gauge32, TimeTicks, Counter64
  std::string octets;     // OCTET STRING, Opaque, IpAddress (4 bytes)
  Oid oid;                // OBJECT IDENTIFIER
};

struct VarBind {
  Oid name;
  SnmpValue value;
};

struct SnmpMessage {
  int32_t version = kSnmpV1;
  std::string community;
  uint8_t pdu_type = ber::kGetRequest;
  int32_t request_id = 0;
  int32_t error_status = kNoError;
  int32_t error_index = 0;
  std::vector<VarBind> bindings;
};

// Most bindings one message may carry; more are refused as a malformed answer.
inline constexpr size_t kMaxBindings = 256;

// Any message with its bindings' values; a request leaves them NULL.
ber::Bytes EncodeMessage(const SnmpMessage& message);
// Any message this library can read; false for anything malformed, with message left unusable.
bool DecodeMessage(std::span<const uint8_t> datagram, SnmpMessage& message);

}  // namespace kvtpmc
