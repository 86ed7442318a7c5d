// Pictures drawn from a fill colour and a one-pixel border, with rectangles drawn over them; in an
// icon, magenta is transparent.
#include "bitmap_builder.h"

#include "byte_writer.h"
#include "compiler.h"
#include "source_values.h"

namespace dddc {

namespace {

// Turns a YAML picture description into uncompressed 24-bit image bytes. readPicture checks the
// description and fills a Picture; no canvas is kept, since colourAt works out each pixel afresh
// whenever pixels or mask asks for it. buildBitmapFile and buildIconDib share that path and differ
// in what they put around the rows: a file header for the one, a doubled height and a mask for the
// other. bitmapFileOf draws nothing and only puts a file header in front of a finished DIB.
struct Rgb {
  uint8_t r, g, b;
};

// A rectangle drawn over the picture, its edge in the border colour when it has one.
struct Part {
  // Counted from the picture's top left. readPart keeps the rectangle inside the picture, so x +
  // width never passes the picture's width.
  uint32_t x, y, width, height;
  Rgb fill, border;
  bool framed;
};

struct Picture {
  uint32_t width, height;
  Rgb fill, border;
  std::vector<Part> parts;  // in drawing order, later ones on top
};

Rgb readColour(const YAML::Node& c, const std::string& what) {
  if (!c || !c.IsSequence() || c.size() != 3) throw CompileError(what + ": [r, g, b] needed");
  uint8_t rgb[3];
  for (int i = 0; i < 3; ++i) rgb[i] = static_cast<uint8_t>(number(c[i], what, 0, 255));
  return {rgb[0], rgb[1], rgb[2]};
}

// The picture's width and height must already be read, as they bound the rectangle; its parts are
// not looked at.
Part readPart(const YAML::Node& node, const Picture& picture, const std::string& what) {
  const YAML::Node& at = node["at"];
  if (!node.IsMap() || !at || !at.IsSequence() || at.size() != 4)
    throw CompileError(what + ": {at: [x, y, width, height], fill, border} needed");
  Part part{};
  part.x = static_cast<uint32_t>(number(at[0], what + ".at", 0, picture.width - 1));
  part.y = static_cast<uint32_t>(number(at[1], what + ".at", 0, picture.height - 1));
  // The limit is what remains to the right of x: in a picture 32 wide, a part at x 30 can be 1 or
  // 2 wide.
  part.width = static_cast<uint32_t>(number(at[2], what + ".at", 1, picture.width - part.x));
  part.height = static_cast<uint32_t>(number(at[3], what + ".at", 1, picture.height - part.y));
  part.fill = readColour(node["fill"], what + ".fill");
  // A key written without a value still counts as present in yaml-cpp, so an empty border is
  // refused by readColour, not taken as no frame.
  part.framed = static_cast<bool>(node["border"]);
  if (part.framed) part.border = readColour(node["border"], what + ".border");
  return part;
}

Picture readPicture(const YAML::Node& node, const std::string& what) {
  if (!node || !node.IsMap()) throw CompileError(what + ": {width, height, fill, border} needed");
  Picture p{};
  // With both sides at most 256, the largest colour image is 768 * 256 = 196608 bytes, so the
  // 32-bit size sums below cannot overflow.
  p.width = static_cast<uint32_t>(number(node["width"], what + ".width", 1, 256));
  p.height = static_cast<uint32_t>(number(node["height"], what + ".height", 1, 256));
  p.fill = readColour(node["fill"], what + ".fill");
  p.border = readColour(node["border"], what + ".border");
  if (const YAML::Node& parts = node["parts"]) {
    if (!parts.IsSequence()) throw CompileError(what + ".parts: a list of rectangles needed");
    for (std::size_t i = 0; i < parts.size(); ++i)
      p.parts.push_back(readPart(parts[i], p, what + ".parts[" + std::to_string(i) + "]"));
  }
  return p;
}

// Expects a point inside the rectangle: one outside it but in line with the left column would also
// pass. With left 4 and width 3, the columns 4 and 6 are edges; a rectangle one or two pixels wide
// is all edge.
bool onEdge(uint32_t x, uint32_t y, uint32_t left, uint32_t top, uint32_t width, uint32_t height) {
  return x == left || y == top || x + 1 == left + width || y + 1 == top + height;
}

// The colour of a pixel, counted from the top left.
Rgb colourAt(const Picture& p, uint32_t x, uint32_t y) {
  Rgb colour = onEdge(x, y, 0, 0, p.width, p.height) ? p.border : p.fill;
  // The loop runs to the end without stopping at a hit, so the last part covering the pixel
  // decides its colour.
  for (const Part& part : p.parts) {
    if (x < part.x || y < part.y || x >= part.x + part.width || y >= part.y + part.height) continue;
    colour = part.framed && onEdge(x, y, part.x, part.y, part.width, part.height) ? part.border : part.fill;
  }
  return colour;
}

// Rounds a row up to whole 32-bit units, as a DIB needs. Five pixels of 24 bits are 120 bits, so
// (120 + 31) / 32 * 4 = 16 bytes; five mask bits take 4 bytes.
uint32_t rowBytes(uint32_t width, uint32_t bits) { return (width * bits + 31) / 32 * 4; }

// The height is passed apart from the picture because an icon states twice its own.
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
  // No colour count and no important colours: 24-bit pixels carry their colour themselves, so no
  // table follows the header.
  out.u32(0);
  out.u32(0);
}

// An exact match: 254, 0, 255 stays an ordinary, opaque colour.
bool isMagenta(const Rgb& c) { return c.r == 255 && c.g == 0 && c.b == 255; }

// The colour rows; an icon's transparent (magenta) pixels are black, as its mask leaves them.
void pixels(ByteWriter& out, const Picture& p, bool icon = false) {
  // From 0 to 3 bytes; a row of 5 pixels has 15 bytes of colour and 1 of padding.
  uint32_t pad = rowBytes(p.width, 24) - p.width * 3;
  // Rows bottom up, as a DIB of positive height keeps them.
  for (uint32_t row = 0; row < p.height; ++row) {
    for (uint32_t x = 0; x < p.width; ++x) {
      Rgb rgb = colourAt(p, x, p.height - 1 - row);
      // Icon colours are combined with the screen by XOR after the mask, so anything but black
      // here would tint the pixels meant to be transparent.
      if (icon && isMagenta(rgb)) rgb = {0, 0, 0};
      // A 24-bit DIB stores blue first.
      out.u8(rgb.b);
      out.u8(rgb.g);
      out.u8(rgb.r);
    }
    for (uint32_t i = 0; i < pad; ++i) out.u8(0);
  }
}

// An icon's mask rows, bottom up: a set bit leaves the screen as it is (the magenta pixels).
void mask(ByteWriter& out, const Picture& p) {
  const uint32_t bytes = rowBytes(p.width, 1);
  for (uint32_t row = 0; row < p.height; ++row) {
    std::vector<uint8_t> line(bytes, 0);
    for (uint32_t x = 0; x < p.width; ++x) {
      // The leftmost pixel is the highest bit: x 10 sets 0x20 in byte 1. The test uses the drawn
      // colour, not the black that pixels wrote, so a truly black pixel stays opaque.
      if (isMagenta(colourAt(p, x, p.height - 1 - row))) line[x / 8] = static_cast<uint8_t>(line[x / 8] | (0x80 >> (x % 8)));
    }
    for (uint8_t b : line) out.u8(b);
  }
}

}  // namespace

// Magenta is drawn as it is here, since only icons treat it as transparent.
std::vector<uint8_t> buildBitmapFile(const YAML::Node& node, const std::string& what) {
  Picture p = readPicture(node, what);
  uint32_t imageBytes = rowBytes(p.width, 24) * p.height;
  ByteWriter out;
  out.u8('B');
  out.u8('M');
  // Header sizes plus rows: a picture of 5 by 2 gives 14 + 40 + 32 = 86.
  out.u32(14 + 40 + imageBytes);
  out.u32(0);
  out.u32(14 + 40);
  infoHeader(out, p, p.height, imageBytes);
  pixels(out, p);
  return out.bytes();
}

std::vector<uint8_t> bitmapFileOf(const std::vector<uint8_t>& dib, const std::string& what) {
  // The fields read below end at byte 35, so this check covers every access.
  if (dib.size() < 40) throw CompileError(what + ": a DIB starts with a 40-byte information header");
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(dib[at] | (dib[at + 1] << 8) | (dib[at + 2] << 16) | (dib[at + 3] << 24));
  };
  uint32_t bits = static_cast<uint32_t>(dib[14] | (dib[15] << 8));
  // A stored count of 0 means the full table for up to 8 bits a pixel, and none above that.
  uint32_t colours = u32(32) != 0 ? u32(32) : (bits <= 8 ? 1u << bits : 0);
  ByteWriter out;
  out.u8('B');
  out.u8('M');
  out.u32(static_cast<uint32_t>(14 + dib.size()));
  out.u32(0);
  // The pixels start after both headers and a table of 4 bytes a colour: 8-bit data with a count
  // of 0 and a 40-byte header gives 14 + 40 + 1024 = 1078.
  out.u32(14 + u32(0) + 4 * colours);
  out.raw(dib);
  return out.bytes();
}

std::vector<uint8_t> buildIconDib(const YAML::Node& node, const std::string& what) {
  Picture p = readPicture(node, what);
  uint32_t maskBytes = rowBytes(p.width, 1) * p.height;
  ByteWriter out;
  // For 16 by 16 the stated height is 32 and the size 768 + 64 = 832. The colour rows must come
  // before the mask, as the doubled height implies.
  infoHeader(out, p, 2 * p.height, rowBytes(p.width, 24) * p.height + maskBytes);
  pixels(out, p, true);
  mask(out, p);
  return out.bytes();
}

}  // namespace dddc
