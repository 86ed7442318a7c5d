// A scripted kvtpmc for tests of kvtdevmgmt that must not touch the network: discovery answers
// are given by the test, and every call kvtdevmgmt makes is recorded.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/addons/kvtpmc/pmc.h"

namespace pmc_double {

struct Script {
  // Discovery: one row per answer {address, sysObjectID}.
  std::vector<std::pair<std::string, std::string>> answers;
  NPmcResult::ECode finder_init_result = NPmcResult::eSuccess;
  NPmcResult::ECode broadcast_result = NPmcResult::eSuccess;
  // Get-data: the text every scalar read answers.
  std::string scalar_text;

  // What kvtdevmgmt did.
  std::string init_address;
  int32_t init_protocol = 0;
  uint16_t init_port = 0;
  uint32_t init_numbers[3] = {};
  std::vector<std::string> communities;
  std::vector<std::string> traces;
  int finders_created = 0;
  int finders_released = 0;
};

// The script of the running test; Reset() starts a fresh one.
Script& Current();
void Reset();

}  // namespace pmc_double
