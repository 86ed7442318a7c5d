// Feeds arbitrary datagrams to the SNMP decoder, and re-encodes what it accepts as a request.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/addons/kvtpmc/snmp_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvtpmc::SnmpMessage message;
  if (kvtpmc::DecodeMessage(std::span(data, size), message)) {
    kvtpmc::ber::Bytes again = kvtpmc::EncodeRequest(message);
    kvtpmc::SnmpMessage back;
    if (!kvtpmc::DecodeMessage(again, back) || back.bindings.size() != message.bindings.size()) __builtin_trap();
  }
  return 0;
}
