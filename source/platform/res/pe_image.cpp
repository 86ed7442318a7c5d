/*
 * Turns the resource section of a PE file in memory into a flat list of entries. ReadPeResources
 * runs one PeReader over the image: the headers give the section table and the resource
 * directory's address, MapRva turns that address into a file offset, and a recursive walk of the
 * type, name and language levels adds one entry per leaf. The headers have to come first, because
 * the directory and the leaf data are both located through the sections they record. The first
 * fault sets the reason and stops the read. Entries own no bytes; they point into the image.
 */
#include "platform/res/pe_image.h"

#include "platform/res/byte_reader.h"

#include <set>

namespace kvt::res {
namespace {

constexpr WORD kDosMagic = 0x5A4D;             // "MZ"
constexpr DWORD kPeSignature = 0x00004550;     // "PE\0\0"
constexpr WORD kPe32Magic = 0x10B;
constexpr WORD kPe32PlusMagic = 0x20B;
constexpr size_t kCoffHeaderSize = 20;
constexpr size_t kSectionHeaderSize = 40;
constexpr WORD kMaxSections = 96;              // the PE format's own limit
constexpr DWORD kResourceDirectoryIndex = 2;
constexpr DWORD kHighBit = 0x80000000u;
constexpr int kResourceLevels = 3;             // type, name, language

// One section, as far as address mapping needs it. Where rawSize is not zero, ReadHeaders has
// checked that the raw range lies in the file.
struct Section {
  DWORD virtualAddress;
  DWORD rawSize;
  DWORD rawOffset;
};

class PeReader {
 public:
  PeReader(const BYTE* image, size_t size) : file_(image, size) {}

  bool Read(std::vector<ResourceEntry>& entries, std::string& reason) {
    DWORD resourceRva = 0;
    if (!ReadHeaders(resourceRva, reason)) return false;
    if (resourceRva == 0) return true;
    size_t treeOffset = 0;
    size_t treeSize = 0;
    // The tree view starts at the root directory, whose header takes 16 bytes, and runs to the end
    // of that section's raw data. Offsets inside the tree count from this start, not from the
    // start of the file.
    if (!MapRva(resourceRva, 16, treeOffset, treeSize)) return Fail(reason, "resource directory outside the sections");
    tree_ = ByteReader(file_.data() + treeOffset, treeSize);
    std::vector<ResourceKey> path;
    return ReadDirectory(0, 0, path, entries, reason);
  }

 private:
  static bool Fail(std::string& reason, const char* why) {
    reason = why;
    return false;
  }

  bool ReadHeaders(DWORD& resourceRva, std::string& reason) {
    WORD dosMagic = 0;
    DWORD peOffset = 0;
    if (!file_.U16(0, dosMagic) || dosMagic != kDosMagic) return Fail(reason, "no DOS header");
    if (!file_.U32(0x3C, peOffset)) return Fail(reason, "truncated DOS header");
    DWORD signature = 0;
    if (!file_.U32(peOffset, signature) || signature != kPeSignature) return Fail(reason, "no PE signature");
    const size_t coff = static_cast<size_t>(peOffset) + 4;
    WORD sectionCount = 0;
    WORD optionalSize = 0;
    if (!file_.U16(coff + 2, sectionCount) || !file_.U16(coff + 16, optionalSize)) {
      return Fail(reason, "truncated file header");
    }
    const size_t optional = coff + kCoffHeaderSize;
    if (!file_.Holds(optional, optionalSize)) return Fail(reason, "optional header outside the file");
    WORD magic = 0;
    if (optionalSize < 2 || !file_.U16(optional, magic)) return Fail(reason, "truncated optional header");
    // The directory count sits at byte 92 of a PE32 optional header and at byte 108 in PE32+,
    // where several fields are wider.
    size_t countField = 0;
    if (magic == kPe32Magic) {
      countField = 92;
    } else if (magic == kPe32PlusMagic) {
      countField = 108;
    } else {
      return Fail(reason, "unknown optional header kind");
    }
    DWORD directoryCount = 0;
    if (countField + 4 > optionalSize || !file_.U32(optional + countField, directoryCount)) {
      return Fail(reason, "truncated optional header");
    }
    const size_t directories = countField + 4;
    // Dividing avoids a product that a huge count could overflow, and the check above keeps the
    // subtraction from going below zero. A PE32 header of 224 bytes leaves 224 - 96 = 128 bytes,
    // room for 16 entries.
    if (directoryCount > (optionalSize - directories) / 8) return Fail(reason, "data directories outside the optional header");
    resourceRva = 0;
    if (directoryCount > kResourceDirectoryIndex) {
      // The result needs no test: the count check has already placed entry 2 inside the optional
      // header, at 96 + 16 = 112 for PE32.
      file_.U32(optional + directories + 8 * kResourceDirectoryIndex, resourceRva);
    }
    if (sectionCount > kMaxSections) return Fail(reason, "too many sections");
    const size_t table = optional + optionalSize;
    if (!file_.Holds(table, static_cast<size_t>(sectionCount) * kSectionHeaderSize)) {
      return Fail(reason, "section table outside the file");
    }
    for (WORD i = 0; i < sectionCount; ++i) {
      const size_t at = table + i * kSectionHeaderSize;
      Section section{};
      file_.U32(at + 12, section.virtualAddress);
      file_.U32(at + 16, section.rawSize);
      file_.U32(at + 20, section.rawOffset);
      // A section without raw bytes may carry any offset; MapRva cannot pick it, since no distance
      // is below a rawSize of 0.
      if (section.rawSize != 0 && !file_.Holds(section.rawOffset, section.rawSize)) {
        return Fail(reason, "section data outside the file");
      }
      sections_.push_back(section);
    }
    return true;
  }

  // File offset of an RVA and the bytes of its section that follow it; at least minimum of them.
  bool MapRva(DWORD rva, size_t minimum, size_t& offset, size_t& available) const {
    // Takes the first section whose raw bytes cover the address; the part of a section that exists
    // only in memory has no file offset. With virtualAddress 0x3000, rawSize 0x200 and rawOffset
    // 0x800, RVA 0x3010 gives offset 0x810 with 0x1F0 bytes available.
    for (const Section& section : sections_) {
      if (rva < section.virtualAddress) continue;
      const size_t inside = rva - section.virtualAddress;
      if (inside >= section.rawSize) continue;
      offset = section.rawOffset + inside;
      available = section.rawSize - inside;
      return available >= minimum;
    }
    return false;
  }

  bool ReadKey(DWORD field, ResourceKey& key, std::string& reason) const {
    if ((field & kHighBit) == 0) {
      // The cast below would cut a larger value: 0x10005 would pass as 5.
      if (field > 0xFFFF) return Fail(reason, "resource identifier out of range");
      key = ResourceKey::FromId(static_cast<WORD>(field));
      return true;
    }
    // With the high bit removed, the field is the tree offset of a 16-bit length followed by that
    // many UTF-16 units.
    const size_t at = field & ~kHighBit;
    WORD length = 0;
    if (!tree_.U16(at, length) || !tree_.Holds(at + 2, static_cast<size_t>(length) * 2)) {
      return Fail(reason, "resource name outside the resource section");
    }
    // A key with an empty name counts as a numeric identifier, so an empty string would turn into
    // id 0.
    if (length == 0) return Fail(reason, "empty resource name");
    std::u16string name(length, u'\0');
    for (WORD i = 0; i < length; ++i) {
      WORD ch = 0;
      tree_.U16(at + 2 + i * 2u, ch);
      name[i] = static_cast<char16_t>(ch);
    }
    // Upper-cased because ResourceKey::FromArgument does the same to the name being looked up.
    key = ResourceKey{0, UpperName(std::move(name))};
    return true;
  }

  // Reads a 16-byte header, then the named and numbered entries of 8 bytes each. The path holds
  // the keys of the levels above, so it has as many elements as level says.
  bool ReadDirectory(size_t at, int level, std::vector<ResourceKey>& path, std::vector<ResourceEntry>& entries,
                     std::string& reason) {
    // Well-formed trees never share a directory: a second visit is a loop or a fan-out bomb.
    if (!visited_.insert(at).second) return Fail(reason, "resource directory visited twice");
    WORD named = 0;
    WORD numbered = 0;
    if (!tree_.U16(at + 12, named) || !tree_.U16(at + 14, numbered)) {
      return Fail(reason, "resource directory outside the resource section");
    }
    const size_t count = static_cast<size_t>(named) + numbered;
    // Covers the U32 reads in the loop, which is why their results are not tested.
    if (!tree_.Holds(at + 16, count * 8)) return Fail(reason, "resource entries outside the resource section");
    for (size_t i = 0; i < count; ++i) {
      DWORD nameField = 0;
      DWORD dataField = 0;
      tree_.U32(at + 16 + i * 8, nameField);
      tree_.U32(at + 20 + i * 8, dataField);
      ResourceKey key;
      if (!ReadKey(nameField, key, reason)) return false;
      const bool subdirectory = (dataField & kHighBit) != 0;
      const size_t target = dataField & ~kHighBit;
      if (level + 1 < kResourceLevels) {
        if (!subdirectory) return Fail(reason, "resource leaf above the language level");
        path.push_back(std::move(key));
        if (!ReadDirectory(target, level + 1, path, entries, reason)) return false;
        // Dropped again so that the next sibling sees the same parents.
        path.pop_back();
        continue;
      }
      if (subdirectory) return Fail(reason, "resource directory below the language level");
      if (!key.IsId()) return Fail(reason, "resource language given by name");
      ResourceEntry entry{path[0], path[1], key.id, nullptr, 0};
      if (!ReadLeaf(target, entry, reason)) return false;
      entries.push_back(std::move(entry));
    }
    return true;
  }

  bool ReadLeaf(size_t at, ResourceEntry& entry, std::string& reason) const {
    DWORD dataRva = 0;
    DWORD size = 0;
    if (!tree_.U32(at, dataRva) || !tree_.U32(at + 4, size) || !tree_.Holds(at, 16)) {
      return Fail(reason, "resource data entry outside the resource section");
    }
    size_t offset = 0;
    size_t available = 0;
    // Unlike directory offsets, a leaf's address is an RVA of the image, so it goes through the
    // section table again.
    if (size != 0 && !MapRva(dataRva, size, offset, available)) return Fail(reason, "resource data outside the file");
    // An empty resource gets the image start as its pointer, so data is not null although no byte
    // may be read through it.
    entry.data = size != 0 ? file_.data() + offset : file_.data();
    entry.size = size;
    return true;
  }

  ByteReader file_;
  ByteReader tree_{nullptr, 0};
  std::vector<Section> sections_;
  std::set<size_t> visited_;
};

}  // namespace

bool ReadPeResources(const BYTE* image, size_t size, std::vector<ResourceEntry>& entries, std::string& reason) {
  entries.clear();
  PeReader reader(image, size);
  if (reader.Read(entries, reason)) return true;
  // Leaves read before the fault are dropped, so a caller does not see a partial list.
  entries.clear();
  return false;
}

}  // namespace kvt::res
