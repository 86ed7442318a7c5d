// String tables: blocks of 16 length-prefixed UTF-16 strings, block id / 16 + 1 of resource type 6.
#include "core/kernel/services/km_resource.h"

#include "platform/engine/engine_module.h"

namespace {

constexpr int kStringTableType = 6;

}  // namespace

INT km_LoadString(HANDLE module, UINT id, LPWSTR buffer, INT capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  buffer[0] = 0;
  ULONG size = 0;
  const auto* block = static_cast<const BYTE*>(EngFindResource(module, static_cast<int>(id / 16 + 1), kStringTableType, &size));
  if (block == nullptr) return 0;
  ULONG at = 0;
  auto word = [&](ULONG offset) { return static_cast<WORD>(block[offset] | block[offset + 1] << 8); };
  for (UINT skip = id % 16; skip > 0; --skip) {
    if (at + 2 > size) return 0;
    at += 2 + 2u * word(at);
  }
  if (at + 2 > size) return 0;
  ULONG length = word(at);
  at += 2;
  if (at + 2ull * length > size) length = (size - at) / 2;  // a damaged block gives what it holds
  INT n = 0;
  for (; n < capacity - 1 && static_cast<ULONG>(n) < length; ++n) buffer[n] = word(at + 2 * n);
  buffer[n] = 0;
  return n;
}
