// The KFM block: an 87-byte header whose offsets count from byte 6, then the extended metrics, the
// width table, the names, the device font id and the pair-kerning table.
#include "kfm_builder.h"

#include <cstdio>
#include <string>

#include "byte_writer.h"
#include "compiler.h"
#include "source_values.h"

namespace dddc {

namespace {

// Turns a YAML font description into the bytes of a metrics block, with a default for most values
// the source leaves out. The names and character widths are gathered first, because the offsets in
// the header depend on how much room they take. Header, extended metrics, widths, names, id and
// kerning are then appended in the order in which the offsets were added up. A part that is added,
// resized or moved therefore has to change both in the offset sums and in the writing below them.
constexpr uint32_t kBase = 6;
constexpr uint32_t kHeaderSize = 87;
constexpr uint32_t kExtendedSize = 52;

// Widths of a proportional face when the source gives none: narrow and wide letters differ.
uint16_t profileWidth(int c, uint16_t average) {
  static const std::string narrow = " !'(),-./:;Iijlrt[]`{|}";
  static const std::string wide = "MWmw@%";
  // Codes from 128 up are not looked up and get the average. With an average of 500, 'i' gets 250,
  // 'M' gets 750 and 'a' gets 500.
  if (c < 128 && narrow.find(static_cast<char>(c)) != std::string::npos) return static_cast<uint16_t>(average / 2);
  if (c < 128 && wide.find(static_cast<char>(c)) != std::string::npos) return static_cast<uint16_t>(average * 3 / 2);
  return average;
}

}  // namespace

std::vector<uint8_t> buildKfm(const YAML::Node& k, const std::string& what) {
  auto num = [&](const char* key, uint32_t fallback, uint32_t max = 0xFFFF) {
    return numberOr(k[key], what + "." + key, fallback, max);
  };
  // Both limits are at most 255 because the header stores each of them in one byte.
  uint32_t first = num("first", 32, 255), last = num("last", 255, 255);
  // Keeps the unsigned last - first + 1 below from wrapping. Equal values are allowed and give a
  // single width.
  if (last < first) throw CompileError(what + ": last character below first");
  uint32_t pitchFamily = num("pitch_family", 0x21, 255);
  uint32_t average = num("avg_width", 500), maximum = num("max_width", 1000);
  uint32_t ascent = num("ascent", 800), resolution = num("resolution", 600);
  std::string face = ansi(k["face"] ? k["face"].as<std::string>() : std::string("Device"), what + ".face");
  std::string family = ansi(k["family"] ? k["family"].as<std::string>() : face, what + ".family");
  uint32_t deviceId = num("device_id", 0);

  std::vector<uint16_t> widths;
  const YAML::Node& w = k["widths"];
  for (uint32_t c = first; c <= last; ++c) {
    if (w && w.IsSequence()) {
      // The first pass already compares the length, before an element is read. The default range
      // 32 to 255 needs 224 widths.
      if (w.size() != last - first + 1) throw CompileError(what + ".widths: one width per character needed");
      widths.push_back(static_cast<uint16_t>(number(w[c - first], what + ".widths", 0, 0x7FFF)));
    } else if (w && w.IsScalar()) {
      // A single number serves as the width of every character in the range.
      widths.push_back(static_cast<uint16_t>(number(w, what + ".widths", 0, 0x7FFF)));
    } else {
      // The low bit of the pitch family chooses between varied and equal widths: the default 0x21
      // has it set, while 0x20 gives every character the average.
      widths.push_back((pitchFamily & 1) ? profileWidth(static_cast<int>(c), static_cast<uint16_t>(average))
                                         : static_cast<uint16_t>(average));
    }
  }
  const YAML::Node& kerning = k["kerning"];

  // Positions relative to the base, in the order the parts follow the header.
  uint32_t extendedAt = kHeaderSize - kBase;
  // With 224 widths and two names of six bytes, the extended metrics are at 81, the widths at 133,
  // the face name at 581, the id at 595 and the kerning at 600.
  uint32_t widthsAt = extendedAt + kExtendedSize;
  uint32_t faceAt = widthsAt + 2 * static_cast<uint32_t>(widths.size());
  uint32_t driverInfoAt = faceAt + static_cast<uint32_t>(face.size() + 1 + family.size() + 1);
  char idText[8];
  // The id is at most 0xFFFF, so it is four hexadecimal digits and a terminator, the five bytes
  // that kerningAt adds.
  std::snprintf(idText, sizeof idText, "%04X", deviceId);
  uint32_t kerningAt = driverInfoAt + 5;
  // An empty list counts as no kerning: the offset and the pair count stay 0 and no table is
  // written.
  bool hasKerning = kerning && kerning.IsSequence() && kerning.size() > 0;

  ByteWriter out;
  out.u16(0x100);  // version
  out.u32(0);      // size, patched below
  out.u16(0x81);   // type: vector device font
  out.u16(num("point_size", 10));
  out.u16(resolution);
  out.u16(resolution);
  out.u16(ascent);
  out.u16(num("internal_leading", 200));
  out.u16(num("external_leading", 0));
  out.u8(num("italic", 0, 255));
  out.u8(num("underline", 0, 255));
  out.u8(num("strike_out", 0, 255));
  out.u16(num("weight", 400));
  out.u8(num("charset", 0, 255));
  out.u16(0);  // pixel width
  out.u16(num("pixel_height", 1000));
  out.u8(pitchFamily);
  out.u16(average);
  out.u16(maximum);
  out.u8(first);
  out.u8(last);
  out.u8(num("default", 0, 255));
  out.u8(num("break", 0, 255));
  out.u16(0);            // width bytes
  out.u32(0);            // device-name offset
  out.u32(faceAt);       // face-name offset
  out.u32(0);            // bits pointer
  out.u32(0);            // bits offset
  out.u16(30);           // size of extension fields
  out.u32(extendedAt);   // extended metrics
  out.u32(widthsAt);     // width table
  out.u32(0);            // origin table
  out.u32(hasKerning ? kerningAt : 0);
  out.u32(0);            // track kerning
  out.u32(driverInfoAt); // driver information: the device font id
  out.u32(0);            // wide-width extension
  // Every offset is computed from kHeaderSize, so a header field added or resized without changing
  // the constant would make them all point to the wrong place.
  if (out.size() != kHeaderSize) throw CompileError("KFM header size");

  const YAML::Node& x = k["extended"];
  auto ext = [&](const char* key, int32_t fallback) {
    // A value from the source must fit a signed 16-bit number, while the fallback is only cast.
    // Negative numbers are stored in two's complement, so -350 becomes 0xFEA2.
    return static_cast<uint16_t>(x && x[key] ? number(x[key], what + ".extended." + key, -32768, 32767) : fallback);
  };
  // The heights follow the ascent when the source gives none: an ascent of 800 gives a cap height
  // of 700 and an x-height of 500.
  uint32_t cap = ext("cap_height", static_cast<int32_t>(ascent * 7 / 8));
  out.u16(kExtendedSize);
  out.u16(num("point_size", 10));
  out.u16(0);     // orientation
  out.u16(1000);  // master height
  out.u16(1);     // minimum scale
  out.u16(ext("max_scale", 32767));
  out.u16(1000);  // master units
  out.u16(cap);
  out.u16(ext("x_height", static_cast<int32_t>(ascent * 5 / 8)));
  out.u16(ext("lowercase_ascent", static_cast<int32_t>(ascent * 7 / 8)));
  out.u16(ext("lowercase_descent", 200));
  out.u16(ext("slant", 0));
  out.u16(ext("superscript", -350));
  out.u16(ext("subscript", 140));
  out.u16(ext("superscript_size", 600));
  out.u16(ext("subscript_size", 600));
  out.u16(ext("underline_offset", 100));
  out.u16(ext("underline_width", 50));
  out.u16(0);
  out.u16(0);
  out.u16(0);
  out.u16(0);
  out.u16(ext("strike_out_offset", 300));
  out.u16(ext("strike_out_width", 50));
  out.u16(hasKerning ? static_cast<uint32_t>(kerning.size()) : 0);
  out.u16(0);
  for (uint16_t width : widths) out.u16(width);
  // The extra byte of each name is the one counted in driverInfoAt.
  out.fixedText(face, face.size() + 1);
  out.fixedText(family, family.size() + 1);
  out.fixedText(idText, 5);
  if (hasKerning) {
    // The same pair count also stands in the extended metrics. Each pair after it takes four
    // bytes.
    out.u16(static_cast<uint32_t>(kerning.size()));
    for (const YAML::Node& pair : kerning) {
      if (!pair.IsSequence() || pair.size() != 3) throw CompileError(what + ".kerning: [first, second, amount] needed");
      out.u8(static_cast<uint32_t>(number(pair[0], what + ".kerning", 0, 255)));
      out.u8(static_cast<uint32_t>(number(pair[1], what + ".kerning", 0, 255)));
      out.u16(static_cast<uint16_t>(number(pair[2], what + ".kerning", -32768, 32767)));
    }
  }
  // The size field follows the 16-bit version, hence position 2. It counts the whole block from
  // its first byte, not from kBase.
  out.patchU32(2, static_cast<uint32_t>(out.size()));
  return out.bytes();
}

}  // namespace dddc
