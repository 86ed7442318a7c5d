// Builds small resource-only PE32 images in memory, with the offsets of the fields that the
// damaged-file tests overwrite.
#pragma once

#include "platform/win/types.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace kvt::test {

// Identifies a type or a resource either by number or by name; id does not reach the image when a
// name is given.
struct PeKey {
  WORD id = 0;
  std::u16string name;  // used when not empty
  // An empty name sorts before any other, so numbered keys come first, by id, and named ones
  // follow, by UTF-16 code unit.
  bool operator<(const PeKey& other) const { return name != other.name ? name < other.name : id < other.id; }
};

struct PeResource {
  PeKey type;
  PeKey name;
  WORD language = 0;
  std::vector<BYTE> data;
};

// An image together with file offsets into it, so a test can damage one chosen field. The offsets
// hold as long as nothing is inserted into or removed from bytes.
struct BuiltPe {
  std::vector<BYTE> bytes;
  size_t peHeader = 0;        // "PE\0\0"
  size_t optionalHeader = 0;
  size_t sectionTable = 0;
  size_t resourceSection = 0;  // file offset of the resource tree's root
  size_t firstTypeEntry = 0;   // file offset of the root's first entry
  size_t firstDataEntry = 0;   // file offset of the first leaf {RVA, size, code page, 0}

  // The four bytes from at must lie inside bytes. PE fields are little-endian and memcpy keeps the
  // host's order, so this relies on a little-endian host.
  void Put32(size_t at, DWORD value) { std::memcpy(bytes.data() + at, &value, 4); }
  void Put16(size_t at, WORD value) { std::memcpy(bytes.data() + at, &value, 2); }
};

// Writes the low byte first and adds no NUL: U+8A9E becomes 9E 8A.
inline std::vector<BYTE> Utf16Bytes(const std::u16string& text) {
  std::vector<BYTE> out;
  for (char16_t ch : text) {
    out.push_back(static_cast<BYTE>(ch & 0xFF));
    out.push_back(static_cast<BYTE>(ch >> 8));
  }
  return out;
}

// A string block of sixteen length-prefixed strings.
inline std::vector<BYTE> StringBlock(const std::vector<std::u16string>& texts) {
  std::vector<BYTE> out;
  // Missing texts become empty strings of two zero bytes, and texts past the sixteenth are left
  // out. For {u"Hi"} the block is 2 + 4 bytes, then 15 * 2, 36 in all.
  for (size_t i = 0; i < 16; ++i) {
    const std::u16string text = i < texts.size() ? texts[i] : std::u16string();
    out.push_back(static_cast<BYTE>(text.size() & 0xFF));
    out.push_back(static_cast<BYTE>(text.size() >> 8));
    const std::vector<BYTE> chars = Utf16Bytes(text);
    out.insert(out.end(), chars.begin(), chars.end());
  }
  return out;
}

// Builds the section in passes: directories, leaves, names, then data, with earlier fields patched
// once later offsets are known. The headers are put in front at the end.
inline BuiltPe BuildPe(const std::vector<PeResource>& resources) {
  constexpr DWORD kSectionRva = 0x1000;
  constexpr size_t kSectionFileOffset = 0x200;
  std::map<PeKey, std::map<PeKey, std::map<WORD, const PeResource*>>> tree;
  // A repeated type, name and language keeps only the last resource. The tree holds pointers into
  // the caller's vector, which must outlive the call.
  for (const PeResource& resource : resources) tree[resource.type][resource.name][resource.language] = &resource;

  std::vector<BYTE> section;
  // These take offsets instead of pointers because section grows between writes and may move in
  // memory.
  auto put32 = [&](size_t at, DWORD value) { std::memcpy(section.data() + at, &value, 4); };
  auto put16 = [&](size_t at, WORD value) { std::memcpy(section.data() + at, &value, 2); };
  auto directory = [&](size_t count) {
    const size_t at = section.size();
    section.resize(at + 16 + count * 8, 0);
    put16(at + 14, static_cast<WORD>(count));  // all entries counted as numbered; the reader sums both
    return at;
  };
  std::vector<std::pair<size_t, std::u16string>> names;  // entry name fields to patch
  std::vector<std::pair<size_t, const PeResource*>> leaves;
  auto key = [&](size_t entry, const PeKey& k) {
    if (k.name.empty()) {
      put32(entry, k.id);
    } else {
      names.emplace_back(entry, k.name);
    }
  };
  const size_t root = directory(tree.size());
  size_t t = 0;
  for (const auto& [type, byName] : tree) {
    const size_t typeEntry = root + 16 + 8 * t++;
    key(typeEntry, type);
    const size_t nameDir = directory(byName.size());
    // The high bit marks an offset that leads to another directory. Such offsets count from the
    // start of the section, not from the file or the image base.
    put32(typeEntry + 4, 0x80000000u | static_cast<DWORD>(nameDir));
    size_t n = 0;
    for (const auto& [name, byLanguage] : byName) {
      const size_t nameEntry = nameDir + 16 + 8 * n++;
      key(nameEntry, name);
      const size_t languageDir = directory(byLanguage.size());
      put32(nameEntry + 4, 0x80000000u | static_cast<DWORD>(languageDir));
      size_t l = 0;
      for (const auto& [language, resource] : byLanguage) {
        const size_t languageEntry = languageDir + 16 + 8 * l++;
        put32(languageEntry, language);
        leaves.emplace_back(languageEntry, resource);
      }
    }
  }
  size_t firstLeaf = 0;
  // Leaves are laid out back to back with nothing between them, so leaf i is at firstLeaf + 16 *
  // i. The data pass below depends on that.
  for (size_t i = 0; i < leaves.size(); ++i) {
    const size_t leaf = section.size();
    if (i == 0) firstLeaf = leaf;
    section.resize(leaf + 16, 0);
    // Without the high bit, the offset denotes a data entry instead of a subdirectory.
    put32(leaves[i].first + 4, static_cast<DWORD>(leaf));
  }
  for (const auto& [entry, text] : names) {
    const size_t at = section.size();
    section.resize(at + 2, 0);
    put16(at, static_cast<WORD>(text.size()));
    const std::vector<BYTE> chars = Utf16Bytes(text);
    section.insert(section.end(), chars.begin(), chars.end());
    put32(entry, 0x80000000u | static_cast<DWORD>(at));
  }
  for (size_t i = 0; i < leaves.size(); ++i) {
    // Each resource starts on a multiple of 8; a section of 0x5D bytes is first padded to 0x60.
    section.resize((section.size() + 7) & ~size_t{7}, 0);
    const size_t at = section.size();
    section.insert(section.end(), leaves[i].second->data.begin(), leaves[i].second->data.end());
    // Unlike the tree's offsets, a leaf holds an address relative to the image, hence the added
    // kSectionRva.
    put32(firstLeaf + 16 * i, kSectionRva + static_cast<DWORD>(at));
    put32(firstLeaf + 16 * i + 4, static_cast<DWORD>(leaves[i].second->data.size()));
  }
  // Pads to the next multiple of 0x200, so 0x2A0 bytes become 0x400. The headers then use this
  // padded size throughout.
  section.resize((section.size() + 0x1FF) & ~size_t{0x1FF}, 0);

  BuiltPe pe;
  pe.bytes.assign(kSectionFileOffset, 0);
  pe.bytes[0] = 'M';
  pe.bytes[1] = 'Z';
  pe.peHeader = 0x40;
  pe.Put32(0x3C, static_cast<DWORD>(pe.peHeader));
  std::memcpy(pe.bytes.data() + pe.peHeader, "PE\0\0", 4);
  const size_t coff = pe.peHeader + 4;
  pe.Put16(coff, 0x14C);      // i386
  pe.Put16(coff + 2, 1);      // one section
  pe.Put16(coff + 16, 224);   // optional header size of PE32 with 16 directories
  pe.Put16(coff + 18, 0x2102);
  pe.optionalHeader = coff + 20;
  pe.Put16(pe.optionalHeader, 0x10B);
  pe.Put32(pe.optionalHeader + 92, 16);
  // The directories start 96 bytes into the optional header at 8 bytes each, so the resource
  // directory, index 2, is at 96 + 16.
  pe.Put32(pe.optionalHeader + 96 + 16, kSectionRva);
  pe.Put32(pe.optionalHeader + 96 + 20, static_cast<DWORD>(section.size()));
  pe.sectionTable = pe.optionalHeader + 224;
  std::memcpy(pe.bytes.data() + pe.sectionTable, ".rsrc\0\0\0", 8);
  pe.Put32(pe.sectionTable + 8, static_cast<DWORD>(section.size()));
  pe.Put32(pe.sectionTable + 12, kSectionRva);
  pe.Put32(pe.sectionTable + 16, static_cast<DWORD>(section.size()));
  // With this mapping, address 0x1010 in the image is file offset 0x210.
  pe.Put32(pe.sectionTable + 20, static_cast<DWORD>(kSectionFileOffset));
  pe.resourceSection = kSectionFileOffset;
  pe.firstTypeEntry = kSectionFileOffset + 16;
  // The first leaf follows the sorted order of the tree, not the caller's list. With no resources
  // firstLeaf stays 0, and neither this nor firstTypeEntry points at a real entry.
  pe.firstDataEntry = kSectionFileOffset + firstLeaf;
  pe.bytes.insert(pe.bytes.end(), section.begin(), section.end());
  return pe;
}

}  // namespace kvt::test
