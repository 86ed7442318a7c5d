/*
 * Translates between SnmpMessage and its BER form. Encoding builds from the inside out, since each
 * wrapper needs its finished content; decoding descends through nested readers in the opposite
 * direction. Decoding is strict: a wrong tag, an unknown value type or leftover bytes reject the
 * whole datagram. What the fields mean, such as whether an id fits a request, is left to the
 * caller.
 */
#include "platform/addons/kvtpmc/snmp_message.h"

#include <limits>

namespace kvtpmc {

namespace {

// Decodes into 64 bits first, so a number too large for the field is refused and not cut down;
// value changes only on success.
bool ReadInt32(ber::Reader& reader, int32_t& value) {
  ber::Element element;
  int64_t wide = 0;
  if (!reader.Next(element) || element.tag != ber::kInteger || !ber::DecodeSigned(element.content, wide))
    return false;
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) return false;
  value = static_cast<int32_t>(wide);
  return true;
}

bool DecodeValue(const ber::Element& element, SnmpValue& value) {
  // The tag is kept as the type, which tells later readers which member of the value was filled.
  value.type = element.tag;
  switch (element.tag) {
    case ber::kInteger:
      return ber::DecodeSigned(element.content, value.integer);
    case ber::kCounter32:
    case ber::kGauge32:
    case ber::kTimeTicks:
      // These types are 32 bits wide by definition, so a larger number marks a malformed answer.
      return ber::DecodeUnsigned(element.content, value.unsigned_) && value.unsigned_ <= UINT32_MAX;
    case ber::kCounter64:
      return ber::DecodeUnsigned(element.content, value.unsigned_);
    case ber::kIpAddress:
      // ValueAsText later reads four bytes without checking, so the size must be settled here.
      if (element.content.size() != 4) return false;
      [[fallthrough]];
    case ber::kOctetString:
    case ber::kOpaque:
      value.octets.assign(element.content.begin(), element.content.end());
      return true;
    case ber::kObjectId:
      return ber::DecodeOid(element.content, value.oid);
    case ber::kNull:
    case ber::kNoSuchObject:
    case ber::kNoSuchInstance:
    case ber::kEndOfMibView:
      // These types say everything by their tag; any content makes them malformed.
      return element.content.empty();
    default:
      return false;
  }
}

bool DecodeBindings(std::span<const uint8_t> content, std::vector<VarBind>& bindings) {
  ber::Reader list(content);
  while (!list.AtEnd()) {
    ber::Element pair, name, value;
    // The limit is tested before reading the next pair, so a list of exactly kMaxBindings passes
    // and one more is refused. An empty list is valid.
    if (bindings.size() == kMaxBindings || !list.Next(pair) || pair.tag != ber::kSequence) return false;
    ber::Reader fields(pair.content);
    VarBind binding;
    if (!fields.Next(name) || name.tag != ber::kObjectId || !ber::DecodeOid(name.content, binding.name))
      return false;
    // A pair holds a name and one value and nothing more, hence the AtEnd test between reading and
    // decoding.
    if (!fields.Next(value) || !fields.AtEnd() || !DecodeValue(value, binding.value)) return false;
    bindings.push_back(std::move(binding));
  }
  return true;
}

void PutValue(ber::Bytes& out, const SnmpValue& value) {
  switch (value.type) {
    case ber::kInteger:
      ber::PutInteger(out, value.integer);
      return;
    case ber::kCounter32:
    case ber::kGauge32:
    case ber::kTimeTicks:
    case ber::kCounter64:
      // The four types share one encoding and differ only by tag, so the type is passed along.
      ber::PutUnsigned(out, value.type, value.unsigned_);
      return;
    case ber::kOctetString:
    case ber::kOpaque:
    case ber::kIpAddress:
      ber::PutTlv(out, value.type, std::span(reinterpret_cast<const uint8_t*>(value.octets.data()), value.octets.size()));
      return;
    case ber::kObjectId:
      ber::PutOid(out, value.oid);
      return;
    case ber::kNull:
      ber::PutNull(out);
      return;
    default:  // the exceptions noSuchObject, noSuchInstance, endOfMibView carry no content
      ber::PutTlv(out, value.type, {});
  }
}

}  // namespace

ber::Bytes EncodeMessage(const SnmpMessage& message) {
  ber::Bytes bindings;
  for (const VarBind& binding : message.bindings) {
    ber::Bytes pair;
    ber::PutOid(pair, binding.name);
    PutValue(pair, binding.value);
    // Appends each finished pair to the list, so the order of the bindings is the order of the
    // names asked for.
    ber::PutTlv(bindings, ber::kSequence, pair);
  }
  ber::Bytes pdu;
  // The order of these puts is the wire order: id, error status, error index, bindings.
  // DecodeMessage reads them back in the same order.
  ber::PutInteger(pdu, message.request_id);
  ber::PutInteger(pdu, message.error_status);
  ber::PutInteger(pdu, message.error_index);
  ber::PutTlv(pdu, ber::kSequence, bindings);
  ber::Bytes body;
  ber::PutInteger(body, message.version);
  ber::PutOctets(body, std::span(reinterpret_cast<const uint8_t*>(message.community.data()),
                                 message.community.size()));
  // The PDU type serves as the tag of this wrapper, which is how a GET differs from a GETNEXT.
  ber::PutTlv(body, message.pdu_type, pdu);
  ber::Bytes out;
  ber::PutTlv(out, ber::kSequence, body);
  return out;
}

// Fills message while reading, so after a false result it may hold a mix of old and new fields and
// must not be used.
bool DecodeMessage(std::span<const uint8_t> datagram, SnmpMessage& message) {
  // Callers reuse one message for many datagrams, and DecodeBindings appends; without this,
  // bindings of a rejected datagram would join the next.
  message.bindings.clear();
  ber::Reader outer(datagram);
  ber::Element whole, community, pdu, bindings;
  // One datagram is one message: bytes after the outer sequence cause a refusal.
  if (!outer.Next(whole) || whole.tag != ber::kSequence || !outer.AtEnd()) return false;
  ber::Reader body(whole.content);
  if (!ReadInt32(body, message.version)) return false;
  if (!body.Next(community) || community.tag != ber::kOctetString) return false;
  message.community.assign(community.content.begin(), community.content.end());
  if (!body.Next(pdu) || !body.AtEnd()) return false;
  // Checked before the fields are read, because the layout below is assumed only for these three
  // types.
  if (pdu.tag != ber::kGetRequest && pdu.tag != ber::kGetNextRequest && pdu.tag != ber::kResponse) return false;
  message.pdu_type = pdu.tag;
  ber::Reader fields(pdu.content);
  if (!ReadInt32(fields, message.request_id) || !ReadInt32(fields, message.error_status) ||
      !ReadInt32(fields, message.error_index))
    return false;
  if (!fields.Next(bindings) || bindings.tag != ber::kSequence || !fields.AtEnd()) return false;
  return DecodeBindings(bindings.content, message.bindings);
}

}  // namespace kvtpmc
