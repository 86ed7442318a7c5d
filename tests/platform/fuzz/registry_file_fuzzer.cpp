// The registry file from arbitrary bytes: what parses is written out again, and that must parse.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win/registry_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::shared_ptr<kvt::registry::Key> roots[kvt::registry::kRootCount];
  if (!kvt::registry::Parse(std::string(reinterpret_cast<const char*>(data), size), roots)) return 0;
  std::shared_ptr<kvt::registry::Key> again[kvt::registry::kRootCount];
  if (!kvt::registry::Parse(kvt::registry::Serialize(roots), again)) __builtin_trap();
  return 0;
}
