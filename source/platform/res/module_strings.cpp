/*
 * Gives a module string resources built in memory, in the block format that string tables have in
 * PE files. BindModuleStrings groups the strings into blocks, writes them into one byte buffer,
 * points an entry at each block and registers the result under the module's handle.
 * UnbindModuleStrings removes it again.
 */
#include "platform/res/module_strings.h"

#include "platform/res/module_registry.h"

#include <map>
#include <string>

namespace kvt::res {
namespace {

constexpr WORD kStringType = 6;
constexpr UINT kStringsPerBlock = 16;

void AppendWord(std::vector<BYTE>& bytes, WORD value) {
  bytes.push_back(static_cast<BYTE>(value & 0xFF));
  bytes.push_back(static_cast<BYTE>(value >> 8));
}

}  // namespace

void BindModuleStrings(HMODULE module, std::span<const ModuleString> strings) {
  // Build the string blocks exactly as a resource compiler lays them out: block id / 16 + 1 holds
  // sixteen length-prefixed strings, empty ones with length 0.
  std::map<WORD, std::u16string[kStringsPerBlock]> blocks;
  for (const ModuleString& entry : strings) {
    const WORD id = static_cast<WORD>(entry.id);
    // Id 17 goes to block 2, slot 1. When an id occurs twice, the later string wins.
    blocks[static_cast<WORD>(id / kStringsPerBlock + 1)][id % kStringsPerBlock] = entry.text;
  }
  auto bytes = std::make_shared<std::vector<BYTE>>();
  // Offsets are kept rather than pointers, because the buffer may move as it grows; pointers are
  // taken once it is complete.
  std::vector<std::pair<WORD, size_t>> offsets;
  for (const auto& [block, texts] : blocks) {
    offsets.emplace_back(block, bytes->size());
    for (const std::u16string& text : texts) {
      AppendWord(*bytes, static_cast<WORD>(text.size()));
      for (char16_t ch : text) AppendWord(*bytes, static_cast<WORD>(ch));
    }
  }
  std::vector<ResourceEntry> entries;
  for (size_t i = 0; i < offsets.size(); ++i) {
    const size_t end = i + 1 < offsets.size() ? offsets[i + 1].second : bytes->size();
    ResourceEntry entry{ResourceKey::FromId(kStringType), ResourceKey::FromId(offsets[i].first), 0,
                        bytes->data() + offsets[i].second, static_cast<DWORD>(end - offsets[i].second)};
    entries.push_back(std::move(entry));
  }
  auto image = std::make_shared<ResourceImage>();
  image->table = ResourceTable(std::move(entries));
  // Moving the shared pointer leaves the buffer where it is, so the entries' data pointers stay
  // valid for the image's lifetime.
  image->storage = std::move(bytes);
  auto resources = std::make_unique<ModuleResources>();
  resources->image = std::move(image);
  RegisterModule(module, std::move(resources));
}

// Passing false restricts removal to bound strings; a data module under this handle stays.
bool UnbindModuleStrings(HMODULE module) { return UnregisterModule(module, false); }

}  // namespace kvt::res
