// Pictures drawn from a fill colour and a one-pixel border.
#include "bitmap_builder.h"

#include "byte_writer.h"
#include "compiler.h"
#include "source_values.h"

namespace dddc {

namespace {

struct Picture {
  uint32_t width, height;
  uint8_t fill[3], border[3];
};

Picture readPicture(const YAML::Node& node, const std::string& what) {
  if (!node || !node.IsMap()) throw CompileError(what + ": {width, height, fill, border} needed");
  Picture p{};
  p.width = static_cast<uint32_t>(number(node["width"], what + ".width", 1, 256));
  p.height = static_cast<uint32_t>(number(node["height"], what + ".height", 1, 256));
  auto colour = [&](const char* key, uint8_t* rgb) {
    const YAML::Node& c = node[key];
    if (!c || !c.IsSequence() || c.size() != 3) throw CompileError(what + "." + key + ": [r, g, b] needed");
    for (int i = 0; i < 3; ++i) rgb[i] = static_cast<uint8_t>(number(c[i], what + "." + key, 0, 255));
  };
  colour("fill", p.fill);
  colour("border", p.border);
  return p;
}

uint32_t rowBytes(uint32_t width, uint32_t bits) { return (width * bits + 31) / 32 * 4; }

void infoHeader(ByteWriter& out, const Picture& p, uint32_t height, uint32_t imageBytes) {
  out.u32(40);
  out.u32(p.width);
  out.u32(height);
  out.u16(1);
  out.u16(24);
  out.u32(0);  // BI_RGB
  out.u32(imageBytes);
  out.u32(2835);
  out.u32(2835);
  out.u32(0);
  out.u32(0);
}

void pixels(ByteWriter& out, const Picture& p) {
  uint32_t pad = rowBytes(p.width, 24) - p.width * 3;
  for (uint32_t y = 0; y < p.height; ++y) {
    for (uint32_t x = 0; x < p.width; ++x) {
      bool edge = x == 0 || y == 0 || x + 1 == p.width || y + 1 == p.height;
      const uint8_t* rgb = edge ? p.border : p.fill;
      out.u8(rgb[2]);
      out.u8(rgb[1]);
      out.u8(rgb[0]);
    }
    for (uint32_t i = 0; i < pad; ++i) out.u8(0);
  }
}

}  // namespace

std::vector<uint8_t> buildBitmapFile(const YAML::Node& node, const std::string& what) {
  Picture p = readPicture(node, what);
  uint32_t imageBytes = rowBytes(p.width, 24) * p.height;
  ByteWriter out;
  out.u8('B');
  out.u8('M');
  out.u32(14 + 40 + imageBytes);
  out.u32(0);
  out.u32(14 + 40);
  infoHeader(out, p, p.height, imageBytes);
  pixels(out, p);
  return out.bytes();
}

std::vector<uint8_t> bitmapFileOf(const std::vector<uint8_t>& dib, const std::string& what) {
  if (dib.size() < 40) throw CompileError(what + ": a DIB starts with a 40-byte information header");
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(dib[at] | (dib[at + 1] << 8) | (dib[at + 2] << 16) | (dib[at + 3] << 24));
  };
  uint32_t bits = static_cast<uint32_t>(dib[14] | (dib[15] << 8));
  uint32_t colours = u32(32) != 0 ? u32(32) : (bits <= 8 ? 1u << bits : 0);
  ByteWriter out;
  out.u8('B');
  out.u8('M');
  out.u32(static_cast<uint32_t>(14 + dib.size()));
  out.u32(0);
  out.u32(14 + u32(0) + 4 * colours);
  out.raw(dib);
  return out.bytes();
}

std::vector<uint8_t> buildIconDib(const YAML::Node& node, const std::string& what) {
  Picture p = readPicture(node, what);
  uint32_t maskBytes = rowBytes(p.width, 1) * p.height;
  ByteWriter out;
  infoHeader(out, p, 2 * p.height, rowBytes(p.width, 24) * p.height + maskBytes);
  pixels(out, p);
  for (uint32_t i = 0; i < maskBytes; ++i) out.u8(0);  // every pixel opaque
  return out.bytes();
}

}  // namespace dddc
