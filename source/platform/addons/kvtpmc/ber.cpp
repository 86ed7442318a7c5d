/*
 * Encodes and decodes the BER elements of SNMP messages. The writers append to a caller's byte
 * vector; numbers and object ids are first built apart, because the length precedes the content,
 * and then go out through one shared tag-length-content writer. In the other direction, Reader
 * splits a span into elements whose content is a view into that same input, so the input must
 * outlive them. The content then goes to the decoder for its type, or to a further Reader when it
 * holds nested elements.
 */
#include "platform/addons/kvtpmc/ber.h"

namespace kvtpmc::ber {

namespace {

// Lengths below 128 take one byte. Longer ones take a byte with 0x80 plus the digit count, then
// the digits from the highest: 300 becomes 82 01 2C.
void PutLength(Bytes& out, size_t length) {
  if (length < 0x80) {
    out.push_back(static_cast<uint8_t>(length));
    return;
  }
  uint8_t digits[sizeof(size_t)];
  size_t count = 0;
  for (; length; length >>= 8) digits[count++] = static_cast<uint8_t>(length & 0xFF);
  out.push_back(static_cast<uint8_t>(0x80 | count));
  while (count) out.push_back(digits[--count]);
}

// Splits the value into groups of 7 bits, sent highest first, with 0x80 on all but the last: 300
// becomes 82 2C. Ten groups hold any 64-bit value, and the do loop gives zero its one byte.
void PutSubidentifier(Bytes& out, uint64_t value) {
  uint8_t groups[10];
  size_t count = 0;
  do {
    groups[count++] = static_cast<uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value);
  while (count > 1) out.push_back(static_cast<uint8_t>(groups[--count] | 0x80));
  out.push_back(groups[0]);
}

}  // namespace

// The content must not point into out, since appending may move that vector's bytes.
void PutTlv(Bytes& out, uint8_t tag, std::span<const uint8_t> content) {
  out.push_back(tag);
  PutLength(out, content.size());
  out.insert(out.end(), content.begin(), content.end());
}

void PutInteger(Bytes& out, int64_t value) {
  uint8_t bytes[8];
  for (int i = 7; i >= 0; --i) bytes[7 - i] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (i * 8));
  // Shortest two's-complement form: drop a leading byte that only repeats the sign.
  size_t first = 0;
  // Stopping at index 7 keeps at least one byte. So 0 becomes 00, 128 becomes 00 80 and -128
  // becomes 80.
  while (first < 7 && ((bytes[first] == 0x00 && !(bytes[first + 1] & 0x80)) ||
                       (bytes[first] == 0xFF && (bytes[first + 1] & 0x80))))
    ++first;
  PutTlv(out, kInteger, std::span<const uint8_t>(bytes + first, 8 - first));
}

void PutUnsigned(Bytes& out, uint8_t tag, uint64_t value) {
  // The ninth byte stays zero to keep the sign bit clear: 0xFFFFFFFF goes out as 00 FF FF FF FF.
  uint8_t bytes[9] = {};
  for (int i = 0; i < 8; ++i) bytes[8 - i] = static_cast<uint8_t>(value >> (i * 8));
  size_t first = 0;
  while (first < 8 && bytes[first] == 0 && !(bytes[first + 1] & 0x80)) ++first;
  PutTlv(out, tag, std::span<const uint8_t>(bytes + first, 9 - first));
}

void PutOctets(Bytes& out, std::span<const uint8_t> octets) { PutTlv(out, kOctetString, octets); }

void PutNull(Bytes& out) { PutTlv(out, kNull, {}); }

void PutOid(Bytes& out, const Oid& oid) {
  Bytes content;
  if (oid.size() >= 2) {
    // The first two arcs share one sub-identifier: 1.3 becomes 43. The sum is made in 64 bits so
    // that a large second arc does not wrap.
    PutSubidentifier(content, uint64_t{oid[0]} * 40 + oid[1]);
    for (size_t i = 2; i < oid.size(); ++i) PutSubidentifier(content, oid[i]);
  }
  PutTlv(out, kObjectId, content);
}

// On failure neither the position nor the element changes.
bool Reader::Next(Element& element) {
  size_t remaining = data_.size() - pos_;
  if (remaining < 2) return false;
  uint8_t tag = data_[pos_];
  if ((tag & 0x1F) == 0x1F) return false;  // multi-byte tags never occur in SNMP
  uint8_t first = data_[pos_ + 1];
  size_t header = 2;
  size_t length = first;
  if (first & 0x80) {
    size_t count = first & 0x7F;
    // Indefinite lengths are not allowed in SNMP; four length bytes are far more than a datagram.
    if (count == 0 || count > 4 || remaining < 2 + count) return false;
    length = 0;
    for (size_t i = 0; i < count; ++i) length = (length << 8) | data_[pos_ + 2 + i];
    header += count;
  }
  // The header is already known to fit, so the subtraction cannot wrap, whereas adding header and
  // length could.
  if (length > remaining - header) return false;
  element.tag = tag;
  element.content = data_.subspan(pos_ + header, length);
  pos_ += header + length;
  return true;
}

bool DecodeSigned(std::span<const uint8_t> content, int64_t& value) {
  if (content.empty() || content.size() > 8) return false;
  // Starting from all ones for a negative number extends its sign: the single byte 80 decodes to
  // -128.
  uint64_t bits = (content[0] & 0x80) ? ~uint64_t{0} : 0;
  for (uint8_t byte : content) bits = (bits << 8) | byte;
  value = static_cast<int64_t>(bits);
  return true;
}

bool DecodeUnsigned(std::span<const uint8_t> content, uint64_t& value) {
  if (content.empty() || content.size() > 9) return false;
  // Nine bytes are allowed only with a leading zero, the form a value with bit 63 set needs.
  if (content.size() == 9 && content[0] != 0) return false;
  if (content[0] & 0x80) return false;  // a negative number is no unsigned value
  value = 0;
  for (uint8_t byte : content) value = (value << 8) | byte;
  return true;
}

// On failure the result may hold the arcs decoded so far, so callers must not use it.
bool DecodeOid(std::span<const uint8_t> content, Oid& oid) {
  oid.clear();
  if (content.empty()) return false;
  size_t pos = 0;
  bool first = true;
  while (pos < content.size()) {
    if (content[pos] == 0x80) return false;  // a sub-identifier may not start with padding
    uint64_t value = 0;
    size_t used = 0;
    for (;;) {
      // Refuses content that ends inside a sub-identifier. Five bytes carry 35 bits, enough for a
      // 32-bit arc and for the first pair's extra 80.
      if (pos == content.size() || used == 5) return false;
      uint8_t byte = content[pos++];
      ++used;
      value = (value << 7) | (byte & 0x7F);
      if (!(byte & 0x80)) break;
    }
    if (first) {
      // Undoes the joining of the first two arcs: 43 gives 1.3 and 120 gives 2.40, since only a
      // first arc of 2 allows a second above 39.
      uint64_t head = value < 40 ? 0 : value < 80 ? 1 : 2;
      uint64_t second = value - head * 40;
      if (second > UINT32_MAX) return false;
      oid.push_back(static_cast<uint32_t>(head));
      oid.push_back(static_cast<uint32_t>(second));
      first = false;
    } else {
      if (value > UINT32_MAX || oid.size() == kMaxOidArcs) return false;
      oid.push_back(static_cast<uint32_t>(value));
    }
  }
  return true;
}

}  // namespace kvtpmc::ber
