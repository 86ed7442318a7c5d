// The registry file: "KVTREG1\n", then per root {u32 root number, key}; a key is {u32 name length,
// name in UTF-16LE, u32 allowed rights, u32 low and u32 high of the last write time, u32 value count,
// values, u32 subkey count, keys}; a value is {u32 name length, name, u32 type, u32 data size, data}.
// All numbers little-endian.
#include "platform/win/registry_store.h"

#include <cstring>

namespace kvt::registry {
namespace {

// Not NUL-terminated: all 8 bytes are used, so its size is given wherever it is read.
constexpr char kMagic[8] = {'K', 'V', 'T', 'R', 'E', 'G', '1', '\n'};
constexpr int kMaxDepth = 512;  // Windows allows 512 levels of keys

// Shifts instead of copying memory, so the byte order does not depend on the machine: 0x01020304
// becomes 04 03 02 01.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The length counts UTF-16 units, not bytes: "AB" is written as the number 2 and then 4 bytes.
void PutName(std::string& out, const std::u16string& name) {
  PutU32(out, static_cast<uint32_t>(name.size()));
  for (char16_t c : name) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
}

// ReadKey reads these fields in the same order; the two must change together.
void PutKey(std::string& out, const Key& key) {
  PutName(out, key.name);
  PutU32(out, key.allowed);
  PutU32(out, key.lastWrite.dwLowDateTime);
  PutU32(out, key.lastWrite.dwHighDateTime);
  PutU32(out, static_cast<uint32_t>(key.values.size()));
  for (const Value& v : key.values) {
    PutName(out, v.name);
    PutU32(out, v.type);
    PutU32(out, static_cast<uint32_t>(v.data.size()));
    out.append(reinterpret_cast<const char*>(v.data.data()), v.data.size());
  }
  PutU32(out, static_cast<uint32_t>(key.subkeys.size()));
  for (const auto& [name, sub] : key.subkeys) PutKey(out, *sub);
}

class Reader {
 public:
  explicit Reader(const std::string& bytes) : bytes_(bytes) {}

  bool U32(uint32_t& v) {
    // Each read checks what is left before moving pos_, so pos_ never passes the end and this
    // subtraction cannot wrap.
    if (bytes_.size() - pos_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
    pos_ += 4;
    return true;
  }

  bool Bytes(size_t n, std::vector<BYTE>& out) {
    if (bytes_.size() - pos_ < n) return false;
    out.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_), bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return true;
  }

  bool Name(std::u16string& out) {
    uint32_t n = 0;
    // Halves what is left instead of doubling n, which could overflow a 32-bit size. It comes
    // before resize, so a false length does not claim a huge buffer.
    if (!U32(n) || (bytes_.size() - pos_) / 2 < n) return false;
    out.resize(n);
    for (uint32_t i = 0; i < n; ++i)
      out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes_[pos_ + 2 * i]) |
                                     static_cast<unsigned char>(bytes_[pos_ + 2 * i + 1]) << 8);
    pos_ += 2 * static_cast<size_t>(n);
    return true;
  }

  bool Magic() {
    if (bytes_.size() < sizeof(kMagic) || std::memcmp(bytes_.data(), kMagic, sizeof(kMagic)) != 0) return false;
    pos_ = sizeof(kMagic);
    return true;
  }

  bool AtEnd() const { return pos_ == bytes_.size(); }

  bool ReadKey(Key& key, int depth) {
    uint32_t valueCount = 0, subkeyCount = 0;
    // Roots start at depth 0. The limit stops a deeply nested file from using up the stack in this
    // recursion.
    if (depth > kMaxDepth || !Name(key.name) || !U32(key.allowed) || !U32(key.lastWrite.dwLowDateTime) ||
        !U32(key.lastWrite.dwHighDateTime) || !U32(valueCount))
      return false;
    for (uint32_t i = 0; i < valueCount; ++i) {
      Value v;
      uint32_t size = 0;
      // A second value with the same name could never be found by lookup, so it fails the whole
      // file.
      if (!Name(v.name) || !U32(v.type) || !U32(size) || !Bytes(size, v.data) || key.FindValue(v.name) != nullptr)
        return false;
      key.values.push_back(std::move(v));
    }
    if (!U32(subkeyCount)) return false;
    for (uint32_t i = 0; i < subkeyCount; ++i) {
      auto sub = std::make_shared<Key>();
      if (!ReadKey(*sub, depth + 1) || sub->name.empty()) return false;
      // The address stays good because the Key objects read here are made by make_shared and do
      // not move.
      sub->parent = &key;
      if (!key.subkeys.emplace(sub->name, sub).second) return false;
    }
    return true;
  }

 private:
  const std::string& bytes_;
  size_t pos_ = 0;
};

}  // namespace

std::string Serialize(const std::shared_ptr<Key> (&roots)[kRootCount]) {
  std::string out(kMagic, sizeof(kMagic));
  for (int i = 0; i < kRootCount; ++i) {
    PutU32(out, static_cast<uint32_t>(i));
    PutKey(out, *roots[i]);
  }
  return out;
}

// Fills roots in place: when it answers false, some may already be replaced, the last of them
// perhaps only half read.
bool Parse(const std::string& bytes, std::shared_ptr<Key> (&roots)[kRootCount]) {
  Reader reader(bytes);
  if (!reader.Magic()) return false;
  for (int i = 0; i < kRootCount; ++i) {
    uint32_t index = 0;
    if (!reader.U32(index) || index != static_cast<uint32_t>(i)) return false;
    roots[i] = std::make_shared<Key>();
    if (!reader.ReadKey(*roots[i], 0)) return false;
  }
  // Bytes left after the last root make the file invalid.
  return reader.AtEnd();
}

}  // namespace kvt::registry
