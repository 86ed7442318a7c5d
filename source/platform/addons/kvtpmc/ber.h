// Basic Encoding Rules as SNMP uses them: definite lengths, one-byte tags.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/addons/kvtpmc/oid.h"

namespace kvtpmc::ber {

enum Tag : uint8_t {
  kInteger = 0x02,
  kOctetString = 0x04,
  kNull = 0x05,
  kObjectId = 0x06,
  kSequence = 0x30,
  kIpAddress = 0x40,
  kCounter32 = 0x41,
  kGauge32 = 0x42,
  kTimeTicks = 0x43,
  kOpaque = 0x44,
  kCounter64 = 0x46,
  kNoSuchObject = 0x80,
  kNoSuchInstance = 0x81,
  kEndOfMibView = 0x82,
  kGetRequest = 0xA0,
  kGetNextRequest = 0xA1,
  kResponse = 0xA2,
};

using Bytes = std::vector<uint8_t>;

// Appends one element: tag, length, content.
void PutTlv(Bytes& out, uint8_t tag, std::span<const uint8_t> content);
void PutInteger(Bytes& out, int64_t value);
void PutOctets(Bytes& out, std::span<const uint8_t> octets);
// Counter32, Gauge32, TimeTicks and Counter64: unsigned, with a leading zero byte where needed.
void PutUnsigned(Bytes& out, uint8_t tag, uint64_t value);
void PutNull(Bytes& out);
void PutOid(Bytes& out, const Oid& oid);

struct Element {
  uint8_t tag = 0;
  std::span<const uint8_t> content;
};

// Reads elements one after another out of a bounded span; every read checks the bounds.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> data) : data_(data) {}
  bool AtEnd() const { return pos_ == data_.size(); }
  // The next element, or false when it is cut short or its length form is not allowed.
  bool Next(Element& element);

 private:
  std::span<const uint8_t> data_;
  size_t pos_ = 0;
};

// Content decoders; false when the content is not a valid value of the type.
bool DecodeSigned(std::span<const uint8_t> content, int64_t& value);
bool DecodeUnsigned(std::span<const uint8_t> content, uint64_t& value);
bool DecodeOid(std::span<const uint8_t> content, Oid& oid);

}  // namespace kvtpmc::ber
