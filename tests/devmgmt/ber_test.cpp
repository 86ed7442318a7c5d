// The SNMP codec: encodings checked byte for byte, and a table of malformed answers it must refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/addons/kvtpmc/ber.h"
#include "platform/addons/kvtpmc/oid.h"
#include "platform/addons/kvtpmc/snmp_message.h"

namespace {

using namespace kvtpmc;
using Bytes = std::vector<uint8_t>;

// Checks the SNMP codec in both directions against bytes written out by hand. Single integers and
// object identifiers are encoded, compared with hex text and decoded again, while whole messages
// go through EncodeMessage and DecodeMessage. Answers come from a builder that writes raw tags and
// contents, so it can also produce values the decoder has to turn down. Hex skips the spaces
// between byte pairs and ignores a single character left at the end.
Bytes Hex(const std::string& text) {
  Bytes out;
  for (size_t i = 0; i + 1 < text.size();) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    i += 2;
  }
  return out;
}

// The values sit on both sides of the points where the length changes: 127 fits in 7F, but 128
// needs a leading 00 because 80 alone reads as -128, and -129 needs FF 7F because 7F alone reads
// as 127.
TEST(BerTest, IntegersUseTheShortestTwosComplement) {
  struct Case {
    int64_t value;
    const char* hex;
  } cases[] = {
      {0, "02 01 00"},         {127, "02 01 7F"},           {128, "02 02 00 80"},
      {-1, "02 01 FF"},        {-128, "02 01 80"},          {-129, "02 02 FF 7F"},
      {2147483647, "02 04 7F FF FF FF"}, {-2147483648LL, "02 04 80 00 00 00"},
  };
  for (const Case& c : cases) {
    Bytes out;
    ber::PutInteger(out, c.value);
    EXPECT_EQ(out, Hex(c.hex)) << c.value;
    int64_t back = 0;
    // DecodeSigned takes the contents alone, so the tag and the length are skipped. Two bytes are
    // enough because no case here has contents long enough to need a longer length field.
    ASSERT_TRUE(ber::DecodeSigned(std::span(out).subspan(2), back));
    EXPECT_EQ(back, c.value);
  }
}

TEST(BerTest, OidTextAndEncoding) {
  Bytes out;
  ber::PutOid(out, *ParseOid("1.3.6.1.4.1.32473.200"));
  // The first two arcs share one byte, 1 * 40 + 3 = 43 = 2B. Larger arcs go out seven bits at a
  // time with the top bit set on all but the last byte: 32473 = 1 * 16384 + 125 * 128 + 89 gives
  // 81 FD 59, and 200 = 128 + 72 gives 81 48.
  EXPECT_EQ(out, Hex("06 0A 2B 06 01 04 01 81 FD 59 81 48"));
  Oid back;
  ASSERT_TRUE(ber::DecodeOid(std::span(out).subspan(2), back));
  EXPECT_EQ(FormatOid(back), "1.3.6.1.4.1.32473.200");

  // 3.1 breaks the limit of 2 on the first arc, 1.40 the limit of 39 on the second arc under 1,
  // and 4294967296 is one more than 32 bits hold.
  for (const char* bad : {"", "1", "1.", ".", "1..3", "1.3a", "3.1", "1.40", "1.3.4294967296", " 1.3"})
    EXPECT_FALSE(ParseOid(bad)) << bad;
  EXPECT_EQ(FormatOid(*ParseOid(".1.3.6")), "1.3.6");
  // Under a first arc of 2 the second may pass 39, and 4294967295 is the largest arc accepted.
  EXPECT_TRUE(ParseOid("2.999.4294967295"));
}

TEST(BerTest, LongLengthsRoundTrip) {
  SnmpMessage request;
  // A one-byte length ends at 127, so 300 characters force the long form on the community and on
  // the sequence around it.
  request.community = std::string(300, 'c');
  request.request_id = 77;
  request.bindings.push_back({*ParseOid("1.3.6.1.2.1.1.5.0"), {}});
  Bytes datagram = EncodeMessage(request);
  EXPECT_EQ(datagram[0], 0x30);
  EXPECT_EQ(datagram[1], 0x82);  // two length bytes
  SnmpMessage back;
  ASSERT_TRUE(DecodeMessage(datagram, back));
  EXPECT_EQ(back.community, request.community);
  EXPECT_EQ(back.request_id, 77);
  EXPECT_EQ(back.pdu_type, ber::kGetRequest);
  ASSERT_EQ(back.bindings.size(), 1u);
  EXPECT_EQ(back.bindings[0].value.type, ber::kNull);
}

// A response built element by element, with one binding of each value type the library reads.
Bytes ResponseWith(const std::vector<std::pair<uint8_t, Bytes>>& values) {
  // Built from the inside out: a length stands before its contents on the wire, so each level must
  // be finished before it is wrapped.
  Bytes list;
  for (const auto& [tag, content] : values) {
    Bytes pair;
    ber::PutOid(pair, *ParseOid("1.3.6.1.2.1.1.1.0"));
    ber::PutTlv(pair, tag, content);
    ber::PutTlv(list, ber::kSequence, pair);
  }
  Bytes pdu;
  // The request id, then an error status and an error index of zero, which mean no error.
  ber::PutInteger(pdu, 1234);
  ber::PutInteger(pdu, 0);
  ber::PutInteger(pdu, 0);
  ber::PutTlv(pdu, ber::kSequence, list);
  Bytes body;
  ber::PutInteger(body, 1);
  ber::PutOctets(body, Bytes{'p', 'u', 'b'});
  ber::PutTlv(body, ber::kResponse, pdu);
  Bytes out;
  ber::PutTlv(out, ber::kSequence, body);
  return out;
}

TEST(BerTest, DecodesEveryValueType) {
  // FF 38 is 65336 - 65536 = -200. The gauge and the 64-bit counter carry a leading 00 because
  // their top bit is set, so they take five and nine bytes for 32 and 64 bits.
  Bytes datagram = ResponseWith({{ber::kInteger, Hex("FF 38")},
                                 {ber::kOctetString, Bytes{'a', 'b'}},
                                 {ber::kObjectId, Hex("2B 06 01")},
                                 {ber::kGauge32, Hex("00 FF FF FF FF")},
                                 {ber::kCounter64, Hex("00 80 00 00 00 00 00 00 00")},
                                 {ber::kIpAddress, Hex("7F 00 00 05")},
                                 {ber::kEndOfMibView, {}}});
  SnmpMessage message;
  ASSERT_TRUE(DecodeMessage(datagram, message));
  EXPECT_EQ(message.version, 1);
  EXPECT_EQ(message.community, "pub");
  EXPECT_EQ(message.request_id, 1234);
  ASSERT_EQ(message.bindings.size(), 7u);
  EXPECT_EQ(message.bindings[0].value.integer, -200);
  EXPECT_EQ(message.bindings[1].value.octets, "ab");
  EXPECT_EQ(FormatOid(message.bindings[2].value.oid), "1.3.6.1");
  EXPECT_EQ(message.bindings[3].value.unsigned_, 0xFFFFFFFFu);
  EXPECT_EQ(message.bindings[4].value.unsigned_, 0x8000000000000000u);
  // The explicit length of 4 keeps the zero bytes, where a plain literal would end at the first
  // one.
  EXPECT_EQ(message.bindings[5].value.octets, std::string("\x7F\0\0\x05", 4));
  EXPECT_EQ(message.bindings[6].value.type, ber::kEndOfMibView);

  // Encoding the decoded message gives back the same bytes.
  EXPECT_EQ(EncodeMessage(message), datagram);
}

TEST(BerTest, RefusesMalformedAnswers) {
  Bytes good = ResponseWith({{ber::kInteger, Hex("05")}});
  SnmpMessage message;
  // Shows that the builder's answer is accepted, so the refusals of its altered forms below come
  // from the alteration.
  ASSERT_TRUE(DecodeMessage(good, message));

  // The unknown PDU case overwrites byte 10: two bytes of outer header, three of version and five
  // of community come before the PDU tag. Adding to those fields moves that offset.
  struct Case {
    const char* what;
    Bytes datagram;
  } cases[] = {
      {"empty", {}},
      {"tag only", Hex("30")},
      {"cut short", Bytes(good.begin(), good.end() - 1)},
      {"trailing byte", [&] { Bytes b = good; b.push_back(0); return b; }()},
      {"length past the end", Hex("30 10 02 01 00")},
      {"indefinite length", Hex("30 80 02 01 00 00 00")},
      {"five length bytes", Hex("30 85 00 00 00 00 03 02 01 00")},
      {"huge length", Hex("30 84 FF FF FF FF 02 01 00")},
      {"multi-byte tag", Hex("3F 81 01 00")},
      {"not a sequence", Hex("31 03 02 01 00")},
      {"version not an integer", Hex("30 05 04 01 00 04 00")},
      {"empty integer", Hex("30 0C 02 00 04 01 70 A2 05 02 00 02 00 02")},
      {"version too wide", Hex("30 0D 02 09 01 00 00 00 00 00 00 00 00 04 00")},
      {"unknown pdu", [] { Bytes b = ResponseWith({}); b[10] = 0xA7; return b; }()},
      {"counter too wide", ResponseWith({{ber::kCounter32, Hex("01 00 00 00 00")}})},
      {"negative gauge", ResponseWith({{ber::kGauge32, Hex("80")}})},
      {"counter64 of ten bytes", ResponseWith({{ber::kCounter64, Hex("00 00 00 00 00 00 00 00 00 01")}})},
      {"ip address of three bytes", ResponseWith({{ber::kIpAddress, Hex("7F 00 01")}})},
      {"oid with padding", ResponseWith({{ber::kObjectId, Hex("2B 80 01")}})},
      {"oid cut inside an arc", ResponseWith({{ber::kObjectId, Hex("2B 86")}})},
      {"oid arc past 32 bits", ResponseWith({{ber::kObjectId, Hex("2B 90 80 80 80 00")}})},
      {"empty oid", ResponseWith({{ber::kObjectId, {}}})},
      {"null with content", ResponseWith({{ber::kNull, Hex("00")}})},
      {"end of view with content", ResponseWith({{ber::kEndOfMibView, Hex("00")}})},
      {"unknown value type", ResponseWith({{0x47, Hex("00")}})},
      {"integer of nine bytes", ResponseWith({{ber::kInteger, Hex("00 00 00 00 00 00 00 00 01")}})},
  };
  for (const Case& c : cases) EXPECT_FALSE(DecodeMessage(c.datagram, message)) << c.what;

  // 2B already holds two arcs, so with kMaxOidArcs more of one byte each the identifier is two
  // over the limit.
  Bytes too_many_arcs = Hex("2B");
  too_many_arcs.insert(too_many_arcs.end(), kMaxOidArcs, 0x01);
  EXPECT_FALSE(DecodeMessage(ResponseWith({{ber::kObjectId, too_many_arcs}}), message));
  // Empty nulls are valid values, which leaves their number, one over the limit, as the thing
  // refused.
  std::vector<std::pair<uint8_t, Bytes>> many(kMaxBindings + 1, {ber::kNull, {}});
  EXPECT_FALSE(DecodeMessage(ResponseWith(many), message));
}

}  // namespace
