// Payload layouts of the variable-length commands, checked field by field.
#include "payload_check.h"

namespace kvt::dump {
namespace {

using namespace kvt::stream;

// Recomputes, from the counts inside a payload, where its blocks must start and how long the whole
// must be, and compares that with what the payload says. CheckPayload settles unknown codes, fixed
// lengths and the minimum length, then applies the rule of the command at hand; images, delta
// lists and glyph records have walks of their own. An empty string means a check passed, which
// lets the rules be listed in order with the first failure reported. Length sums are done in 64
// bits, so a huge 32-bit count cannot wrap round to a plausible length.
std::string Expect(const char* what, uint64_t got, uint64_t want) {
  if (got == want) return "";
  return std::string(what) + " is " + std::to_string(got) + ", expected " + std::to_string(want);
}

// The first failing check, or "".
std::string First(std::initializer_list<std::string> checks) {
  // The strings are all computed before this loop starts, so a later check, a glyph record walk
  // included, runs even when an earlier one failed. The order in the list decides just which
  // message is reported.
  for (const std::string& c : checks)
    if (!c.empty()) return c;
  return "";
}

std::string DocumentName(const PayloadView& v, bool mayBeEmpty) {
  if (mayBeEmpty && v.size() == 0) return "";
  // The test for at least 2 bytes also protects the read of the last character below, which would
  // otherwise start before the payload.
  if (v.size() % 2 != 0 || v.size() < 2) return "name length is not a whole number of characters";
  // The terminating 0 counts too: 260 characters and the 0 make 261 units of 2 bytes, or 522.
  if (v.size() > 522) return "name longer than 260 characters";
  return v.u16(v.size() - 2) == 0 ? "" : "name without its terminating 0";
}

std::string Deltas(const PayloadView& v) {
  const uint32_t n = v.u16(0);
  const uint32_t d = v.u32(2);
  // Returning here on a wrong length matters: afterwards v.size() equals 10 + d, so the loop can
  // use the payload's end as the end of the deltas.
  if (auto e = First({Expect("offset", v.u32(6), 10), Expect("length", v.size(), 10ull + d)}); !e.empty()) return e;
  uint64_t at = 10;
  // A point has two deltas, and a set top bit in a byte means the delta goes on. With n = 1 and
  // the bytes 85 01 03, the first delta is 85 01 and the second 03; at moves from 10 to 13, so d
  // must be 3.
  for (uint32_t i = 0; i < 2 * n; ++i) {
    for (int b = 0;; ++b) {
      if (at >= v.size()) return "deltas end before " + std::to_string(n) + " points";
      const uint8_t byte = v.u8(at++);
      if (!(byte & 0x80)) break;
      // b counts from 0, so this is a third byte that still asks for another.
      if (b == 2) return "delta longer than 3 bytes";
    }
  }
  // Bytes left over after the last point show up here as a difference from d.
  return Expect("delta bytes", at - 10, d);
}

constexpr uint8_t kCodedJpeg = 4;
constexpr uint8_t kCodedPng = 8;
// Accepted as a colour model just for float-form images whose compression is one of the two values
// above.
constexpr uint8_t kModelFromCoding = 5;

std::string Image(const PayloadView& v, bool floatForm) {
  // The position and the six matrix values come first: eight fields that grow from 2 to 4 bytes in
  // the float form. Everything after them therefore sits 16 bytes later, and the fixed part grows
  // from 58 to 74.
  const uint64_t shift = floatForm ? 16 : 0;
  const uint64_t fixed = 58 + shift;
  if (v.size() < fixed) return "shorter than the fixed part";
  const uint64_t w = v.u16(16 + shift), h = v.u16(18 + shift);
  const bool mask = v.u8(20 + shift) == 2;
  const uint64_t m = v.u32(22 + shift);
  const bool image = v.u8(26 + shift) == 2;
  const uint8_t model = v.u8(27 + shift);
  const bool indexed = model == 11;
  const uint64_t e = v.u16(29 + shift), p = v.u16(31 + shift);
  // Model 4 has its 24 bits per pixel set here; other models take the depth from the payload.
  const uint64_t bits = model == 4 ? 24 : v.u8(38 + shift);
  const uint64_t i = v.u32(40 + shift);
  // Images an application coded itself (JPEG, PNG) carry as many bytes as their coding took.
  const uint8_t compression = v.u8(39 + shift);
  const bool coded = floatForm && (compression == kCodedJpeg || compression == kCodedPng);
  if (model != 11 && model != 4 && !(coded && model == kModelFromCoding))
    return "unknown colour model " + std::to_string(model);
  // The blocks follow the fixed part as mask, palette, image. In the integer form, a 10 x 4
  // indexed image of 8 bits with 16 palette entries and no mask has p = 48 and i = 40: palette
  // offset 58, image offset 106, length 146. The image offset is checked even without an image,
  // while the image bytes then do not count towards the length.
  return First({Expect("mask bytes", m, mask ? RowBytes(1, w) * h : 0),
                indexed ? Expect("palette bytes", p, 3 * e) : Expect("palette bytes", p, 0),
                indexed ? Expect("palette offset", v.u32(33 + shift), fixed + m) : "",
                mask ? Expect("mask offset", v.u32(44 + shift), fixed) : "",
                Expect("image offset", v.u32(48 + shift), fixed + m + p),
                image && !coded ? Expect("image bytes", i, RowBytes(bits, w) * h) : "",
                Expect("length", v.size(), fixed + m + p + (image ? i : 0))});
}

}  // namespace

// Steps from record to record by the length in each header, staying within the given range. A size
// of 0 holds no records and passes.
std::string CheckGlyphRecords(const PayloadView& v, uint64_t at, uint64_t size) {
  const uint64_t end = at + size;
  while (at < end) {
    if (!v.has(at, 8)) return "glyph record header runs past the payload";
    const uint32_t head = v.be32(at);
    // The low 18 bits of the big-endian head are the record's length, header included; two higher
    // bits, tested below, select the form.
    const uint64_t length = head & 0x3FFFF;
    // The minimum of 8 also guarantees that the walk moves forward, and the bound on end makes the
    // last record finish exactly there.
    if (length < 8 || length % 4 != 0 || at + length > end) return "glyph record of bad length " + std::to_string(length);
    uint64_t used;
    if (head & 0x400000) {
      // Row bytes times height follow an 18-byte header. A bitmap 10 wide and 5 high has 2 bytes
      // per row and uses 18 + 10 = 28.
      used = 18 + uint64_t(v.u8(at + 16)) * v.be16(at + 12);
      if (v.u8(at + 16) != RowBytes(1, v.be16(at + 14))) return "bitmap glyph row bytes do not match its width";
    } else {
      // The first count takes 4 or 8 bytes per item by the flag, the second half a byte per item,
      // rounded up. Counts of 3 and 5 use 8 + 12 + 3 = 23 bytes in the small form, so the record
      // needs 24.
      used = 8 + uint64_t(v.be16(at + 4)) * ((head & 0x200000) ? 8 : 4) + (v.be16(at + 6) + 1) / 2;
    }
    // Less is fine: the data may be followed by padding up to the multiple of 4.
    if (used > length) return "glyph record data longer than its length";
    at += length;
  }
  return "";
}

std::string CheckPayload(const KvtParsedCommand& c) {
  const PayloadView v(c.payload, c.length);
  const KvtCommandInfo* info = c.info;
  if (info == nullptr) return "unknown command code";
  if (info->kind == KvtLengthKind::Fixed) return Expect("length", c.length, info->length);
  // Past this line the fixed part is known to be present, so the cases below read its counts and
  // offsets without testing the length first.
  if (c.length < info->length) return "shorter than its fixed part (" + std::to_string(info->length) + ")";
  switch (c.code) {
    case KvtSetDocName: return DocumentName(v, false);
    case KvtCtrlOpen: return DocumentName(v, true);
    case KvtSetTmData:
    case KvtSetExtTmData:
    case KvtSetJcids: return Expect("length", c.length, 4ull + v.u32(0));
    case KvtFormDeclaration:
      return First({v.u16(2) > 255 ? "form name longer than 255 bytes" : "", Expect("length", c.length, 4ull + v.u16(2))});
    case KvtFormRegisterBegin:
      return First({v.u16(0) > 255 ? "form name longer than 255 bytes" : "", Expect("length", c.length, 2ull + v.u16(0))});
    case KvtFormOverlay: return Expect("length", c.length, 36ull + 2 * v.u16(0));
    case KvtLineStyle:
      // Kind 1 is complete in its fixed part and has no entries to locate, so it passes before the
      // rules for kind 6.
      if (c.length == 8 && v.u8(0) == 1) return "";
      return First({Expect("style kind", v.u8(0), 6), Expect("offset", v.u32(4), 8), Expect("length", c.length, 8ull + 2 * v.u8(3))});
    case KvtLineStyleF:
      if (c.length == 10 && v.u8(0) == 1) return "";
      return First({Expect("style kind", v.u8(0), 6), Expect("offset", v.u32(6), 10), Expect("length", c.length, 10ull + 4 * v.u8(5))});
    case KvtMaskPattern:
      return First({Expect("offset", v.u32(15), 19), Expect("length", c.length, 19 + RowBytes(1, v.u16(11)) * v.u16(13))});
    case KvtMaskPatternF:
      return First({Expect("offset", v.u32(19), 23), Expect("length", c.length, 23 + RowBytes(1, v.u16(15)) * v.u16(17))});
    case KvtRasterPattern:
      // Starting the product with 3ull makes it 64-bit throughout; two 16-bit sizes multiplied as
      // int could overflow. An 8 x 8 pattern has 192 pixel bytes and a length of 212.
      return First({Expect("pixel bytes", v.u32(12), 3ull * v.u16(7) * v.u16(9)), Expect("offset", v.u32(16), 20),
                    Expect("length", c.length, 20ull + v.u32(12))});
    case KvtRasterPatternF:
      return First({Expect("pixel bytes", v.u32(16), 3ull * v.u16(11) * v.u16(13)), Expect("offset", v.u32(20), 24),
                    Expect("length", c.length, 24ull + v.u32(16))});
    case KvtLineTo: return First({Expect("offset", v.u32(2), 6), Expect("length", c.length, 6 + 4ull * v.u16(0))});
    case KvtLineToF: return First({Expect("offset", v.u32(2), 6), Expect("length", c.length, 6 + 8ull * v.u16(0))});
    // A segment is three points of 4 bytes, so two segments give 6 + 24 = 30; the float form
    // doubles the point size.
    case KvtCurveTo: return First({Expect("offset", v.u32(2), 6), Expect("length", c.length, 6 + 12ull * v.u16(0))});
    case KvtCurveToF: return First({Expect("offset", v.u32(2), 6), Expect("length", c.length, 6 + 24ull * v.u16(0))});
    case KvtLineToV: return Deltas(v);
    case KvtImageMask:
      return First({Expect("mask bytes", v.u32(21), RowBytes(1, v.u16(4)) * v.u16(6)), Expect("offset", v.u32(25), 29),
                    Expect("length", c.length, 29ull + v.u32(21))});
    case KvtImageMaskF:
      return First({Expect("mask bytes", v.u32(37), RowBytes(1, v.u16(8)) * v.u16(10)), Expect("offset", v.u32(41), 45),
                    Expect("length", c.length, 45ull + v.u32(37))});
    case KvtImage: return Image(v, false);
    case KvtImageF: return Image(v, true);
    case KvtStringA: return First({Expect("offset", v.u32(9), 13), Expect("length", c.length, 13ull + v.u16(7))});
    case KvtStringAF: return First({Expect("offset", v.u32(15), 19), Expect("length", c.length, 19ull + v.u16(13))});
    case KvtStringB: {
      // There is one more 2-byte code than there are positions. With k = 3 the positions start at
      // 17, the codes at 23 and take 8 bytes, and the length is 31.
      const uint64_t k = v.u16(5);
      return First({Expect("offset", v.u32(7), 17), Expect("code bytes", v.u16(11), 2 * (k + 1)),
                    Expect("code offset", v.u32(13), 17 + 2 * k), Expect("length", c.length, 17 + 2 * k + v.u16(11))});
    }
    case KvtStringBF: {
      // Positions widen to 4 bytes but codes stay at 2: k = 3 puts the codes at 33 and the end at
      // 41.
      const uint64_t k = v.u16(9);
      return First({Expect("offset", v.u32(11), 21), Expect("code bytes", v.u16(15), 2 * (k + 1)),
                    Expect("code offset", v.u32(17), 21 + 4 * k), Expect("length", c.length, 21 + 4 * k + v.u16(15))});
    }
    case KvtGlyphData:
      return First({Expect("glyphs", v.u16(9), 1), Expect("offset", v.u32(11), 19), Expect("length", c.length, 19ull + v.u32(15)),
                    CheckGlyphRecords(v, 19, v.u32(15))});
    case KvtGlyphDataF:
      return First({Expect("glyphs", v.u16(17), 1), Expect("offset", v.u32(19), 27), Expect("length", c.length, 27ull + v.u32(23)),
                    CheckGlyphRecords(v, 27, v.u32(23))});
    case KvtGlyphsData: {
      // A list of k 2-byte offsets precedes the glyph records, so k = 4 starts them at 28; the
      // record walk begins at that computed place, not at the offset read from the payload.
      const uint64_t k = v.u16(6);
      return First({Expect("offset", v.u32(8), 20), Expect("glyph offset", v.u32(12), 20 + 2 * k),
                    Expect("length", c.length, 20 + 2 * k + v.u32(16)), CheckGlyphRecords(v, 20 + 2 * k, v.u32(16))});
    }
    case KvtGlyphsDataF: {
      const uint64_t k = v.u16(10);
      return First({Expect("offset", v.u32(12), 24), Expect("glyph offset", v.u32(16), 24 + 4 * k),
                    Expect("length", c.length, 24 + 4 * k + v.u32(20)), CheckGlyphRecords(v, 24 + 4 * k, v.u32(20))});
    }
    case KvtRegistCharB:
      return First({Expect("offset", v.u32(6), 10), Expect("length", c.length, 10ull + v.u32(2)), CheckGlyphRecords(v, 10, v.u32(2))});
    case KvtRegistChar:
      return First({Expect("offset", v.u32(8), 12), Expect("length", c.length, 12ull + v.u32(4)), CheckGlyphRecords(v, 12, v.u32(4))});
    // Variable-length codes without a case of their own pass on the minimum length alone.
    default: return "";
  }
}

}  // namespace kvt::dump
