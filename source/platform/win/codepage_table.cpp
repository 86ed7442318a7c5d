#include "platform/win/codepage_table.h"

#include <iconv.h>

#include <cerrno>
#include <initializer_list>
#include <memory>
#include <mutex>

namespace kvt::codepage {
namespace {

struct ByteRange {
  BYTE first;
  BYTE last;
};

// A byte the converter leaves undefined but Windows maps to a fixed character.
struct ByteOverride {
  BYTE byte;
  char16_t ch;
};

struct CodePageSpec {
  UINT id;
  const char* iconvName;
  std::initializer_list<ByteRange> leadBytes;
  std::initializer_list<ByteRange> trailBytes;
  char16_t unicodeDefault;
  std::initializer_list<ByteOverride> overrides;
};

// The supported table code pages. Undefined single bytes of a single-byte page map to U+00xx, as
// Windows does for the five holes of 1252.
const CodePageSpec kSpecs[] = {
    {1252, "CP1252", {}, {}, u'?', {}},
    {437, "CP437", {}, {}, u'?', {}},
    {932, "CP932", {{0x81, 0x9F}, {0xE0, 0xFC}}, {{0x40, 0x7E}, {0x80, 0xFC}}, u'\u30FB',
     {{0x80, u'\u0080'}, {0xA0, u'\uF8F0'}, {0xFD, u'\uF8F1'}, {0xFE, u'\uF8F2'}, {0xFF, u'\uF8F3'}}},
};

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts a whole input; the output size, or -1 when the input is invalid or unmappable.
  int Run(const void* in, size_t inSize, void* out, size_t outSize) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(static_cast<const char*>(in));
    char* outPtr = static_cast<char*>(out);
    size_t inLeft = inSize;
    size_t outLeft = outSize;
    if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return -1;
    return static_cast<int>(outSize - outLeft);
  }

 private:
  iconv_t cd_;
};

// One UTF-16 unit from a byte sequence, kNoChar when the sequence is undefined or not one unit.
char16_t DecodeOne(Converter& conv, const BYTE* in, size_t size) {
  BYTE out[8];
  if (conv.Run(in, size, out, sizeof(out)) != 2) return kNoChar;
  return static_cast<char16_t>(out[0] | (out[1] << 8));
}

bool InRanges(std::initializer_list<ByteRange> ranges, unsigned b) {
  for (const ByteRange& r : ranges)
    if (b >= r.first && b <= r.last) return true;
  return false;
}

std::unique_ptr<CodePageTable> Build(const CodePageSpec& spec) {
  Converter toWide("UTF-16LE", spec.iconvName);
  Converter toBytes(spec.iconvName, "UTF-16LE");
  if (!toWide.ok() || !toBytes.ok()) return nullptr;

  auto t = std::make_unique<CodePageTable>();
  t->id = spec.id;
  t->doubleByte = spec.leadBytes.size() != 0;
  t->unicodeDefault = spec.unicodeDefault;
  size_t slot = 0;
  for (const ByteRange& r : spec.leadBytes) {
    t->leadRanges[slot++] = r.first;
    t->leadRanges[slot++] = r.last;
  }
  t->bytes.assign(0x10000, kNoBytes);
  for (unsigned b = 0; b < 256; ++b) {
    t->lead[b] = InRanges(spec.leadBytes, b);
    const BYTE in = static_cast<BYTE>(b);
    t->single[b] = t->lead[b] ? kNoChar : DecodeOne(toWide, &in, 1);
    if (!t->doubleByte && t->single[b] == kNoChar) t->single[b] = static_cast<char16_t>(b);
  }
  for (const ByteOverride& o : spec.overrides) t->single[o.byte] = o.ch;
  if (t->doubleByte) {
    t->pairs.assign(0x10000, kNoChar);
    for (unsigned l = 0; l < 256; ++l) {
      if (!t->lead[l]) continue;
      for (unsigned tr = 0; tr < 256; ++tr) {
        if (!InRanges(spec.trailBytes, tr)) continue;
        const BYTE in[2] = {static_cast<BYTE>(l), static_cast<BYTE>(tr)};
        t->pairs[l * 256 + tr] = DecodeOne(toWide, in, 2);
      }
    }
  }
  // Backward: the converter's own choice among duplicates, then what only the forward table knows.
  // A single-byte page has no duplicates and no characters beyond its forward table, so the forward
  // table turned round is all of it (asking the converter for every character would cost a whole
  // process start's worth of time).
  for (unsigned u = 1; t->doubleByte && u < 0x10000; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    const BYTE in[2] = {static_cast<BYTE>(u), static_cast<BYTE>(u >> 8)};
    BYTE out[4];
    const int n = toBytes.Run(in, 2, out, sizeof(out));
    if (n == 1) t->bytes[u] = out[0];
    if (n == 2 && t->lead[out[0]]) t->bytes[u] = static_cast<uint16_t>(out[0] << 8 | out[1]);
  }
  t->bytes[0] = 0;
  for (unsigned b = 0; b < 256; ++b)
    if (t->single[b] != kNoChar && t->bytes[t->single[b]] == kNoBytes) t->bytes[t->single[b]] = static_cast<uint16_t>(b);
  return t;
}

}  // namespace

const CodePageTable* TableOf(UINT codePage) {
  constexpr size_t kCount = sizeof(kSpecs) / sizeof(kSpecs[0]);
  static std::once_flag once[kCount];
  static std::unique_ptr<CodePageTable> tables[kCount];
  for (size_t i = 0; i < kCount; ++i) {
    if (kSpecs[i].id != codePage) continue;
    std::call_once(once[i], [i] { tables[i] = Build(kSpecs[i]); });
    return tables[i].get();
  }
  return nullptr;
}

}  // namespace kvt::codepage
