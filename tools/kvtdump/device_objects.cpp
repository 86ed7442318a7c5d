/*
 * Turns one device object, two code bytes and big-endian parameters, into name=value text and a
 * byte count. ReadDeviceObject finds the code in a table whose rows hold a layout string or a
 * reader function; both take values from one BigReader and add them to one Fields. Objects carry
 * no length, so the reader's final position gives the size, and a layout that consumes too much or
 * too little puts the next object out of step. A read past the end is remembered and tested after
 * the fields. Page start is handled apart from the table because its length depends on what
 * follows it.
 */
#include "device_objects.h"

#include <bit>
#include <cstdio>
#include <sstream>
#include <vector>

namespace kvt::dump {
namespace {

constexpr size_t kShownValues = 8;  // longer lists show their first values and their count

// Big-endian reads that stop at the end of the data; after one read too far every read is 0.
class BigReader {
 public:
  // The caller must pass `at` no greater than `size`: the room left is size minus position, which
  // would otherwise wrap round to a huge number.
  BigReader(const uint8_t* data, size_t size, size_t at) : data_(data), size_(size), at_(at) {}
  bool ok() const { return ok_; }
  size_t at() const { return at_; }
  const uint8_t* Bytes(uint64_t count) {
    // Comparing with the room left, rather than adding count to the position, keeps a huge count
    // from wrapping round. A failed read leaves the position where it was.
    if (!ok_ || count > size_ - at_) {
      ok_ = false;
      return nullptr;
    }
    const uint8_t* start = data_ + at_;
    at_ += count;
    return start;
  }
  uint32_t Unsigned(int width) {
    // Takes 1 to 4 bytes, the first one highest: 01 02 gives 1 << 8 | 2 = 258. Only ok() tells a
    // real 0 from the 0 of a failed read.
    const uint8_t* p = Bytes(width);
    uint32_t value = 0;
    for (int i = 0; p != nullptr && i < width; ++i) value = value << 8 | p[i];
    return value;
  }
  uint8_t U8() { return static_cast<uint8_t>(Unsigned(1)); }
  int16_t I16() { return static_cast<int16_t>(Unsigned(2)); }
  uint16_t U16() { return static_cast<uint16_t>(Unsigned(2)); }
  int32_t I32() { return static_cast<int32_t>(Unsigned(4)); }
  uint32_t U32() { return Unsigned(4); }
  // Keeps the bits and changes their type, so 3F 80 00 00 gives 1.0; a numeric conversion would
  // give 1065353216.
  float F32() { return std::bit_cast<float>(Unsigned(4)); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_;
  bool ok_ = true;
};

// %g keeps six significant digits: 2.50 shows as 2.5 and 1234567 as 1.23457e+06. Byte counts go
// through Fields::Data, which prints them in full.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The decoded fields of one object, "name=value" separated by blanks.
class Fields {
 public:
  void Put(const std::string& name, const std::string& value) {
    if (!text_.empty()) text_ += ' ';
    text_ += name + '=' + value;
  }
  void Put(const std::string& name, double value) { Put(name, Number(value)); }
  void List(const std::string& name, const std::vector<double>& values) {
    std::string shown = "[";
    for (size_t i = 0; i < values.size() && i < kShownValues; ++i) shown += (i ? " " : "") + Number(values[i]);
    if (values.size() > kShownValues) shown += " ... " + std::to_string(values.size()) + " values";
    Put(name, shown + "]");
  }
  void Data(const std::string& name, uint64_t bytes) { Put(name, std::to_string(bytes) + " bytes"); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// One field of a fixed layout: b u8, h i16, w u16, l i32, u u32, f f32.
double ReadField(BigReader& r, char kind) {
  switch (kind) {
    case 'b': return r.U8();
    case 'h': return r.I16();
    case 'w': return r.U16();
    case 'l': return r.I32();
    case 'u': return r.U32();
    default: return r.F32();
  }
}

std::vector<double> ReadList(BigReader& r, char kind, uint64_t count) {
  std::vector<double> values;
  // The ok() test ends the loop after the first failed read; without it a large count in damaged
  // data would go on adding zeros.
  for (uint64_t i = 0; i < count && r.ok(); ++i) values.push_back(ReadField(r, kind));
  return values;
}

// A fixed layout: blank-separated "[count]kind:name" tokens, e.g. "4h:box b:kind".
void Layout(BigReader& r, Fields& f, const char* layout) {
  // An empty layout yields no tokens, which is how objects without parameters are read: nothing is
  // consumed and no field is added.
  std::istringstream tokens(layout);
  std::string token;
  while (tokens >> token) {
    size_t at = 0;
    unsigned count = 0;
    while (at < token.size() && token[at] >= '0' && token[at] <= '9') count = count * 10 + (token[at++] - '0');
    // The name starts after the kind letter and the colon: "4h:box" gives count 4, kind h and name
    // box. Without digits count stays 0, which stands for a single value instead of a list.
    const char kind = token[at];
    const std::string name = token.substr(at + 2);
    if (count == 0)
      f.Put(name, ReadField(r, kind));
    else
      f.List(name, ReadList(r, kind, count));
  }
}

using ObjectReader = void (*)(BigReader&, Fields&);

struct ObjectRow {
  char first;
  char second;
  const char* name;
  const char* layout;   // fixed layout, or null when `reader` reads the object
  ObjectReader reader;
};

// Colour components by colour space: spaces 1 and 2 four bytes, 3 one, others three; the float
// forms give space 2 and 3 one value.
void Components(BigReader& r, Fields& f, uint8_t space, bool asFloat) {
  const uint64_t count = space == 1 ? 4 : space == 2 ? (asFloat ? 1 : 4) : space == 3 ? 1 : 3;
  f.List("colour", ReadList(r, asFloat ? 'f' : 'b', count));
}

uint8_t Space(BigReader& r, Fields& f) {
  const uint8_t space = r.U8();
  f.Put("space", space);
  return space;
}

void LineStyle(BigReader& r, Fields& f, char kind) {
  const uint8_t style = r.U8();
  f.Put("kind", style);
  // Only style 6 is followed by a phase and dashes; reading on for another style would eat into
  // the next object.
  if (style != 6) return;
  f.Put("phase", ReadField(r, kind));
  const uint8_t n = r.U8();
  f.List("dashes", ReadList(r, kind, n));
}

void Points(BigReader& r, Fields& f, char kind, unsigned perCount) {
  const uint16_t n = r.U16();
  f.Put("count", n);
  // perCount is the number of values for each counted item: 2 for a line's point, 6 for a curve. A
  // curve count of 2 therefore reads 12 values.
  f.List("points", ReadList(r, kind, uint64_t{n} * perCount));
}

// B0 deltas: 1 to 3 bytes each, bit 7 set on every byte but the last, the sign in bit 6 of the first.
void Deltas(BigReader& r, Fields& f) {
  const int16_t n = r.I16();
  f.Put("count", n);
  std::vector<double> deltas;
  for (int i = 0; i < 2 * n && r.ok(); ++i) {
    uint8_t byte = r.U8();
    const bool negative = (byte & 0x40) != 0;
    // Sign and magnitude, not two's complement: in C1 05 bit 6 of the first byte makes it negative
    // and the magnitude is 1 << 7 | 5 = 133, so the delta is -133.
    int32_t magnitude = byte & 0x3F;
    // At most two more bytes are taken, giving 6 + 7 + 7 = 20 bits of magnitude; bit 7 of a third
    // byte is masked off and does not continue the number.
    for (int more = 0; (byte & 0x80) != 0 && more < 2 && r.ok(); ++more) {
      byte = r.U8();
      magnitude = magnitude << 7 | (byte & 0x7F);
    }
    deltas.push_back(negative ? -magnitude : magnitude);
  }
  f.List("deltas", deltas);
}

void CountedData(BigReader& r, Fields& f, const char* name) {
  const uint32_t length = r.U32();
  r.Bytes(length);
  f.Data(name, length);
}

void Text(BigReader& r, Fields& f) {
  const uint16_t length = r.U16();
  std::string text;
  // The length is in bytes and the text in 16-bit units, so a length of 10 reads 5 characters.
  // Units outside printable ASCII show as a question mark, which keeps line breaks out of the
  // text.
  for (unsigned i = 0; i < length / 2u && r.ok(); ++i) {
    const uint16_t c = r.U16();
    text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
  f.Put("text", "\"" + text + "\"");
}

// A u16 byte count and that many ANSI bytes.
void AnsiText(BigReader& r, Fields& f) {
  const uint16_t length = r.U16();
  std::string text;
  for (unsigned i = 0; i < length && r.ok(); ++i) {
    const uint8_t c = r.U8();
    text += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
  f.Put("text", "\"" + text + "\"");
}

// Glyph records carry their own length in bits 0-17 of their first big-endian u32.
void Glyphs(BigReader& r, Fields& f, uint64_t count) {
  uint64_t bytes = 0;
  for (uint64_t i = 0; i < count && r.ok(); ++i) {
    // The copy looks at the length word without moving r, because the record's length includes
    // that word. With fewer than four bytes left the peek gives 0 and the branch below marks the
    // failure.
    BigReader peek = r;
    const uint32_t length = peek.U32() & 0x3FFFF;
    if (length < 4) {
      r.Bytes(~uint64_t{0});  // a record shorter than its own length word: the object is unreadable
      return;
    }
    r.Bytes(length);
    bytes += length;
  }
  f.Put("glyphs", static_cast<double>(count));
  f.Data("glyph data", bytes);
}

void SolidColor(BigReader& r, Fields& f) {
  f.Put("target", r.U8());
  // Space runs before the body of Components, so the space byte is read ahead of the colour values
  // whose number depends on it. BackColor and Pattern rely on the same order.
  Components(r, f, Space(r, f), false);
}
void BackColor(BigReader& r, Fields& f) {
  f.Put("target", r.U8());
  f.Put("mode", r.U8());
  Components(r, f, Space(r, f), false);
}
void Pattern(BigReader& r, Fields& f, char kind, bool mask) {
  f.Put("x", ReadField(r, kind));
  f.Put("y", ReadField(r, kind));
  f.Put("target", r.U8());
  Components(r, f, Space(r, f), kind == 'f');
  f.Put(mask ? "kind" : "hatch", r.U8());
  if (!mask) return;
  const uint16_t width = r.U16();
  const uint16_t height = r.U16();
  f.Put("size", std::to_string(width) + "x" + std::to_string(height));
  // Mask rows are padded to whole bytes: 12 x 8 pixels take (12 + 7) / 8 = 2 bytes a row, 16 in
  // all.
  r.Bytes(uint64_t{(width + 7u) / 8u} * height);
  f.Data("mask", uint64_t{(width + 7u) / 8u} * height);
}
void RasterPattern(BigReader& r, Fields& f, char kind) {
  // Unlike Pattern, no colour values follow the space byte, and the pixels bring their own u32
  // byte count, so their size is not worked out from width and height.
  Layout(r, f, kind == 'f' ? "f:x f:y b:target b:space b:bits h:width h:height b:kind"
                           : "h:x h:y b:target b:space b:bits h:width h:height b:kind");
  CountedData(r, f, "pixels");
}

void DrawString(BigReader& r, Fields& f, char kind, bool positions) {
  f.Put("x", ReadField(r, kind));
  f.Put("y", ReadField(r, kind));
  f.Put("spacing", r.U8());
  if (positions) {
    const uint16_t n = r.U16();
    f.List("positions", ReadList(r, kind, n));
    // UTF-16 text has two bytes for each position at least; ANSI text (the fax send sheet's lines,
    // one position per character) fewer.
    BigReader peek = r;
    // With 5 positions a length of 5 means ANSI, and 10 or more means UTF-16. The peek leaves r in
    // front of the length, because both text readers read it themselves.
    if (peek.U16() < 2u * n) {
      AnsiText(r, f);
      return;
    }
  } else {
    f.Put("advance", ReadField(r, kind));
  }
  Text(r, f);
}

void DrawDataA(BigReader& r, Fields& f, char kind) {
  f.Put("x", ReadField(r, kind));
  f.Put("y", ReadField(r, kind));
  const uint8_t dataKind = r.U8();
  f.Put("kind", dataKind);
  f.Put("a", ReadField(r, kind));
  // Kind 3 alone has this second value; it comes before the count, so leaving it out would shift
  // both the count and the glyph record.
  if (dataKind == 3) f.Put("b", ReadField(r, kind));
  f.Put("count", r.I16());
  Glyphs(r, f, 1);
}

void DrawDataB(BigReader& r, Fields& f, char kind) {
  f.Put("x", ReadField(r, kind));
  f.Put("y", ReadField(r, kind));
  f.Put("kind", r.U8());
  const uint8_t direction = r.U8();
  f.Put("direction", direction);
  const uint16_t k = r.U16();
  f.List("offsets", ReadList(r, kind, k));
  // The first glyph stands at x, y and needs no offset, hence the + 1. Direction 3 spends two
  // offsets on each further glyph: k = 4 means 3 glyphs there and 5 otherwise.
  Glyphs(r, f, direction == 3 ? k / 2u + 1 : k + 1u);
}

void FormName(BigReader& r, Fields& f) {
  const uint16_t n = r.U16();
  const uint8_t* name = r.Bytes(n);
  // Bytes gives null when the name runs past the end, and a std::string must not be built from
  // null, so an empty name stands in until the caller sees the failure.
  f.Put("name", "\"" + (name != nullptr ? std::string(reinterpret_cast<const char*>(name), n) : std::string()) + "\"");
}

void FormOverlay(BigReader& r, Fields& f) {
  FormName(r, f);
  f.List("matrix", ReadList(r, 'f', 6));
  const uint8_t kind = r.U8();
  f.Put("kind", kind);
  // Kind 2 alone goes on with a place byte, and only place 0x51 adds two i32 offsets to it.
  if (kind != 2) return;
  const uint8_t place = r.U8();
  f.Put("place", place);
  if (place == 0x51) f.List("offset", ReadList(r, 'l', 2));
}

// CQ and Cq: placement, then the mask and image descriptions, then mask rows and image data.
void DrawImage(BigReader& r, Fields& f, char kind) {
  if (kind == 'f') {
    f.List("placement", ReadList(r, 'f', 8));
  } else {
    f.List("placement", ReadList(r, 'h', 8));
  }
  const int16_t width = r.I16();  // read in order: the operands of + have no set order
  const int16_t height = r.I16();
  f.Put("size", std::to_string(width) + "x" + std::to_string(height));
  const uint8_t maskMarker = r.U8();
  // Both lengths stay 0 unless their marker is 2, so the skips further down consume nothing for an
  // absent mask or image.
  uint32_t maskLength = 0;
  if (maskMarker == 2) {
    r.U8();
    maskLength = r.U32();
  }
  const uint8_t imageMarker = r.U8();
  uint32_t dataLength = 0;
  if (imageMarker == 2) {
    const uint8_t space = Space(r, f);
    // Spaces 8 to 11 carry a palette between the space byte and the remaining image fields; it has
    // to be skipped here for bits, method and length to be read from the right place.
    if (space >= 8 && space <= 11) {
      f.Put("index bits", r.U8());
      f.Put("entries", r.I16());
      const uint16_t paletteBytes = r.U16();
      r.Bytes(paletteBytes);
      f.Data("palette", paletteBytes);
    }
    r.U8();
    f.Put("bits", r.U8());
    f.Put("method", r.U8());
    dataLength = r.U32();
  }
  // The data of both parts follows both descriptions, mask first, so the two lengths have to be
  // kept until here.
  r.Bytes(maskLength);
  r.Bytes(dataLength);
  if (maskMarker == 2) f.Data("mask", maskLength);
  if (imageMarker == 2) f.Data("image", dataLength);
}

void Palette(BigReader& r, Fields& f) {
  Layout(r, f, "b:space b:bits h:entries");
  const uint16_t bytes = r.U16();
  r.Bytes(bytes);
  f.Data("palette", bytes);
}

void TimingText(BigReader& r, Fields& f) {
  const uint8_t length = r.U8();
  const uint8_t* text = r.Bytes(length);
  f.Put("text", text != nullptr ? std::string(reinterpret_cast<const char*>(text), length) : std::string());
}

void GlyphBlockAfter(BigReader& r, Fields& f, char addressKind) {
  f.Put("address", ReadField(r, addressKind));
  Glyphs(r, f, 1);
}

// Each row sets either layout or reader, never both; with both null ReadDeviceObject would call
// through a null pointer. Case matters in the second letter: where a code exists in both cases,
// the lower-case one takes its coordinates or measures as floats.
const ObjectRow kObjects[] = {
    {'F', 'F', "draw mode flag", "b:mode", nullptr},
    {'A', 'I', "stroke", "b:stroke", nullptr},
    {'A', 'B', "clip box", "4h:box", nullptr},
    {'A', 'b', "clip box", "4f:box", nullptr},
    {'A', 'C', "clip to path", "", nullptr},
    {'A', 'D', "line width", "h:width", nullptr},
    {'A', 'd', "line width", "f:width", nullptr},
    {'A', 'E', "line cap", "b:cap", nullptr},
    {'A', 'F', "line join", "b:join", nullptr},
    {'A', 'G', "miter limit", "b:limit", nullptr},
    {'A', 'g', "miter limit", "f:limit", nullptr},
    {'A', 'H', "line style", nullptr, [](BigReader& r, Fields& f) { LineStyle(r, f, 'h'); }},
    {'A', 'h', "line style", nullptr, [](BigReader& r, Fields& f) { LineStyle(r, f, 'f'); }},
    {'A', 'J', "fill mode", "b:mode", nullptr},
    {'A', 'K', "draw mode", "b:mode", nullptr},
    {'A', 'L', "raster operation", "b:kind u:code", nullptr},
    {'A', 'R', "initial clip", "", nullptr},
    {'A', 'M', "solid colour", nullptr, SolidColor},
    {'A', 'Q', "background colour", nullptr, BackColor},
    {'A', 'N', "hatch pattern", nullptr, [](BigReader& r, Fields& f) { Pattern(r, f, 'h', false); }},
    {'A', 'n', "hatch pattern", nullptr, [](BigReader& r, Fields& f) { Pattern(r, f, 'f', false); }},
    {'A', 'O', "mask pattern", nullptr, [](BigReader& r, Fields& f) { Pattern(r, f, 'h', true); }},
    {'A', 'o', "mask pattern", nullptr, [](BigReader& r, Fields& f) { Pattern(r, f, 'f', true); }},
    {'A', 'P', "raster pattern", nullptr, [](BigReader& r, Fields& f) { RasterPattern(r, f, 'h'); }},
    {'A', 'p', "raster pattern", nullptr, [](BigReader& r, Fields& f) { RasterPattern(r, f, 'f'); }},
    {'A', 'V', "palette", nullptr, Palette},
    {'A', 'A', "page direction", "6h:matrix", nullptr},
    {'A', 'a', "transform", "6f:matrix", nullptr},
    {'B', 'A', "new path", "", nullptr},
    {'B', 'B', "move to", "h:x h:y", nullptr},
    {'B', 'b', "move to", "f:x f:y", nullptr},
    {'B', 'C', "close path", "", nullptr},
    {'B', 'D', "draw path", "", nullptr},
    {'B', '0', "line to (deltas)", nullptr, Deltas},
    {'B', 'P', "line to", nullptr, [](BigReader& r, Fields& f) { Points(r, f, 'h', 2); }},
    {'B', 'p', "line to", nullptr, [](BigReader& r, Fields& f) { Points(r, f, 'f', 2); }},
    {'B', 'U', "curve to", nullptr, [](BigReader& r, Fields& f) { Points(r, f, 'h', 6); }},
    {'B', 'u', "curve to", nullptr, [](BigReader& r, Fields& f) { Points(r, f, 'f', 6); }},
    {'B', 'V', "box", "h:x h:y", nullptr},
    {'B', 'v', "box", "f:x f:y", nullptr},
    {'C', 'C', "ellipse", "6h:ellipse", nullptr},
    {'C', 'c', "ellipse", "6f:ellipse", nullptr},
    {'C', 'G', "rectangle", "4h:box", nullptr},
    {'C', 'g', "rectangle", "4f:box", nullptr},
    {'C', 'P', "image mask", nullptr,
     [](BigReader& r, Fields& f) {
       Layout(r, f, "4h:place b:polarity 6h:matrix");
       CountedData(r, f, "mask");
     }},
    {'C', 'p', "image mask", nullptr,
     [](BigReader& r, Fields& f) {
       Layout(r, f, "2f:at w:width w:height b:polarity 6f:matrix");
       CountedData(r, f, "mask");
     }},
    {'C', 'Q', "image", nullptr, [](BigReader& r, Fields& f) { DrawImage(r, f, 'h'); }},
    {'C', 'q', "image", nullptr, [](BigReader& r, Fields& f) { DrawImage(r, f, 'f'); }},
    {'D', 'A', "font", "h:font", nullptr},
    {'D', 'B', "font scale", "6h:matrix", nullptr},
    {'D', 'b', "font scale", "6f:matrix", nullptr},
    {'D', 'C', "string", nullptr, [](BigReader& r, Fields& f) { DrawString(r, f, 'h', false); }},
    {'D', 'c', "string", nullptr, [](BigReader& r, Fields& f) { DrawString(r, f, 'f', false); }},
    {'D', 'D', "string with positions", nullptr, [](BigReader& r, Fields& f) { DrawString(r, f, 'h', true); }},
    {'D', 'd', "string with positions", nullptr, [](BigReader& r, Fields& f) { DrawString(r, f, 'f', true); }},
    {'D', 'E', "glyph from data", nullptr, [](BigReader& r, Fields& f) { DrawDataA(r, f, 'h'); }},
    {'D', 'e', "glyph from data", nullptr, [](BigReader& r, Fields& f) { DrawDataA(r, f, 'f'); }},
    {'D', 'F', "glyphs from data", nullptr, [](BigReader& r, Fields& f) { DrawDataB(r, f, 'h'); }},
    {'D', 'f', "glyphs from data", nullptr, [](BigReader& r, Fields& f) { DrawDataB(r, f, 'f'); }},
    {'D', 'L', "glyph download", nullptr, [](BigReader& r, Fields& f) { GlyphBlockAfter(r, f, 'h'); }},
    {'D', 'H', "glyph download", nullptr, [](BigReader& r, Fields& f) { GlyphBlockAfter(r, f, 'u'); }},
    {'D', 'M', "show glyph", "h:x h:y h:address", nullptr},
    {'D', 'm', "show glyph", "f:x f:y h:address", nullptr},
    {'D', 'N', "move glyph", "h:from h:to", nullptr},
    {'D', 'I', "show glyph", "h:x h:y u:address", nullptr},
    {'D', 'i', "show glyph", "f:x f:y u:address", nullptr},
    {'D', 'J', "move glyph", "u:from u:to", nullptr},
    {'F', 'A', "pattern resolution", "b:kind h:resolution", nullptr},
    {'F', 'a', "pattern resolution", "b:kind f:resolution", nullptr},
    {'F', 'E', "uncharged show page", "b:flag", nullptr},
    {'F', 'I', "orientation", "b:orientation", nullptr},
    {'F', 'C', "new section", "", nullptr},
    {'F', 'B', "show page", "", nullptr},
    {'E', 'D', "end page", "", nullptr},
    {'E', 'H', "form declaration", nullptr,
     [](BigReader& r, Fields& f) {
       f.Put("form", r.U16());
       FormName(r, f);
     }},
    {'E', 'E', "form registration", nullptr, FormName},
    {'E', 'F', "form registration end", "", nullptr},
    {'E', 'g', "form overlay", nullptr, FormOverlay},
    {'E', 'P', "timing text", nullptr, TimingText},
    {'E', 'A', "start job", "b:flags", nullptr},
    {'E', 'B', "end job", "", nullptr},
};

const ObjectRow* FindRow(const uint8_t* data, size_t size, size_t at) {
  // Testing `at` against size first keeps the subtraction from wrapping round; after that, two
  // bytes are known to be there for the comparison.
  if (at > size || size - at < 2) return nullptr;
  for (const ObjectRow& row : kObjects)
    if (data[at] == static_cast<uint8_t>(row.first) && data[at + 1] == static_cast<uint8_t>(row.second)) return &row;
  return nullptr;
}

// A paper dimension in millimetres as a page start gives it: 0 (not given) or a sheet's size.
bool PaperDimension(float value) { return value == 0.0f || (value >= 20.0f && value <= 100000.0f); }

// Ec: three argument bytes, then the paper width and length when the page gives them. The object
// carries no length, so the two readings are told apart by what follows each and, when both could
// be right, by whether the floats are paper sizes.
bool ReadPageStart(const uint8_t* data, size_t size, size_t at, DeviceObject* object) {
  BigReader r(data, size, at + 2);
  Fields f;
  Layout(r, f, "b:colour b:tray b:paper");
  if (!r.ok()) return false;
  const size_t bare = r.at();
  // A reading fits when it ends exactly at the end of the data or in front of a known object code.
  const bool bareFits = bare == size || IsDeviceObjectCode(data, size, bare);
  const bool sizedFits = size - bare >= 8 && (bare + 8 == size || IsDeviceObjectCode(data, size, bare + 8));
  // A second reader tries the floats, so r stays behind the three argument bytes in case the
  // floats turn out to belong to the next object.
  BigReader floats(data, size, bare);
  const float width = sizedFits ? floats.F32() : 0.0f;
  const float length = sizedFits ? floats.F32() : 0.0f;
  // At least one size must be given, since both are also 0 when the longer reading does not fit. A
  // NaN fails the comparisons in PaperDimension and so does not count as paper.
  const bool paper = PaperDimension(width) && PaperDimension(length) && (width != 0.0f || length != 0.0f);
  // A width of 195 is stored as 43 43 00 00, and 43 43 is also the code CC, so both readings can
  // fit; the paper test then decides for the sizes. When neither fits, the short reading of 5
  // bytes is taken instead of the 13-byte one.
  if (sizedFits && (!bareFits || paper)) Layout(r, f, "f:width f:length");
  object->size = r.at() - at;
  object->text = f.text();
  return true;
}

}  // namespace

// Page start has no table row, so it is tested by hand; without this a page start would not be
// recognised as the object following another one.
bool IsDeviceObjectCode(const uint8_t* data, size_t size, size_t at) {
  if (at + 2 <= size && data[at] == 'E' && data[at + 1] == 'c') return true;
  return FindRow(data, size, at) != nullptr;
}

bool ReadDeviceObject(const uint8_t* data, size_t size, size_t at, DeviceObject* object) {
  *object = DeviceObject{};
  // On this and the other failures size stays 0, so a caller must not use it to step to the next
  // object.
  if (at + 2 > size) {
    object->text = "object code cut off";
    return false;
  }
  object->code = static_cast<uint16_t>(data[at] << 8 | data[at + 1]);
  if (data[at] == 'E' && data[at + 1] == 'c') {
    object->name = "page start";
    if (ReadPageStart(data, size, at, object)) return true;
    object->text = "page start cut off";
    return false;
  }
  const ObjectRow* row = FindRow(data, size, at);
  if (row == nullptr) {
    object->text = "unknown object code";
    return false;
  }
  object->name = row->name;
  BigReader r(data, size, at + 2);
  Fields f;
  if (row->layout != nullptr)
    Layout(r, f, row->layout);
  else
    row->reader(r, f);
  // One test after all the fields is enough, because a failed read stays failed. The fields
  // gathered by then may hold zeros that were not in the data, so the message replaces them.
  if (!r.ok()) {
    object->text = "object runs past the end of the data";
    return false;
  }
  // The size counts the two code bytes as well, so `at` plus size is where the next object starts.
  object->size = r.at() - at;
  object->text = f.text();
  return true;
}

}  // namespace kvt::dump
