// Throughput of the SNMP codec: a ten-object request encoded, a ten-binding answer decoded.
#include <benchmark/benchmark.h>

#include "platform/addons/kvtpmc/snmp_message.h"

namespace {

using namespace kvtpmc;

// Makes ten bindings whose names share one base OID and differ in the last arc, 1 to 10. Only a
// response gets values, the strings Cassette 1 to Cassette 10; for other PDU types the bindings
// keep their default value.
SnmpMessage TenBindings(uint8_t pdu_type) {
  SnmpMessage message;
  message.version = kSnmpV2c;
  message.community = "public";
  message.pdu_type = pdu_type;
  message.request_id = 0x12345678;
  for (uint32_t i = 1; i <= 10; ++i) {
    // The parsed OID is dereferenced at once, so the literal must stay valid.
    VarBind binding{*ParseOid("1.3.6.1.2.1.43.8.2.1.13.1"), {}};
    binding.name.push_back(i);
    if (pdu_type == ber::kResponse) {
      binding.value.type = ber::kOctetString;
      binding.value.octets = "Cassette " + std::to_string(i);
    }
    message.bindings.push_back(std::move(binding));
  }
  return message;
}

void BM_EncodeRequest(benchmark::State& state) {
  SnmpMessage request = TenBindings(ber::kGetNextRequest);
  size_t bytes = 0;
  for (auto _ : state) {
    ber::Bytes datagram = EncodeMessage(request);
    bytes += datagram.size();
    benchmark::DoNotOptimize(datagram.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_EncodeRequest);

void BM_DecodeAnswer(benchmark::State& state) {
  ber::Bytes datagram = EncodeMessage(TenBindings(ber::kResponse));
  SnmpMessage answer;
  for (auto _ : state) {
    bool ok = DecodeMessage(datagram, answer);
    benchmark::DoNotOptimize(ok);
  }
  // Every turn decodes the same datagram, so its size times the iterations gives the total.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * datagram.size()));
}
BENCHMARK(BM_DecodeAnswer);

}  // namespace
