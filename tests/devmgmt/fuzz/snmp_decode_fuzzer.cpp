// Feeds arbitrary datagrams to the SNMP decoder; what it accepts must encode and decode to the same.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/addons/kvtpmc/snmp_message.h"

// Compares decoded fields and not bytes, because BER can write one value in several ways: length 5
// may be 05 or 81 05.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvtpmc::SnmpMessage message;
  if (!kvtpmc::DecodeMessage(std::span(data, size), message)) return 0;
  kvtpmc::SnmpMessage back;
  // The trap aborts the process, which makes the fuzzer report the input.
  if (!kvtpmc::DecodeMessage(kvtpmc::EncodeMessage(message), back)) __builtin_trap();
  if (back.community != message.community || back.request_id != message.request_id ||
      back.bindings.size() != message.bindings.size())
    __builtin_trap();
  // The sizes were found equal above, so i is valid in both lists.
  for (size_t i = 0; i < back.bindings.size(); ++i) {
    const auto& a = message.bindings[i];
    const auto& b = back.bindings[i];
    if (a.name != b.name || a.value.type != b.value.type || a.value.integer != b.value.integer ||
        a.value.unsigned_ != b.value.unsigned_ || a.value.octets != b.value.octets || a.value.oid != b.value.oid)
      __builtin_trap();
  }
  return 0;
}
