// The text decoder of kvtdump.
#include "stream_decode.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "image_files.h"
#include "payload_check.h"
#include "record_layouts.h"
#include "stream_check.h"
#include "stream_reader.h"
#include "tool_files.h"
#include "win_ddm/dma_item_printer.h"
#include "winnt4.0/render/kvt_records.h"

namespace kvt::dump {
namespace {

using namespace kvt::stream;

// Sixteen hex digits, the prefix and the terminator take 19 characters at most, so the buffer
// holds any 64-bit value.
std::string Hex(uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(v));
  return text;
}

// Converts up to `chars` UTF-16 units to UTF-8 and stops early at a zero unit or at the payload's
// end, so a name in a fixed-size field prints without its padding.
std::string Utf16Text(const PayloadView& v, uint64_t at, uint64_t chars) {
  std::string out;
  for (uint64_t i = 0; i < chars && v.has(at + 2 * i, 2); ++i) {
    const uint16_t c = v.u16(at + 2 * i);
    if (c == 0) break;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      // Two-byte form: 0x00E9 gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Prints the fields of a layout string from payload offset `at`; answers the offset after them.
uint64_t PrintLayout(std::ostream& out, const PayloadView& v, uint64_t at, const char* layout) {
  std::istringstream items(layout);
  std::string item;
  // Each item is "name:type", and the type alone decides how many bytes the field takes. A type
  // that no branch matches prints an empty value and leaves the offset where it was, shifting the
  // fields after it, so a new type needs its own branch.
  while (items >> item) {
    const size_t colon = item.find(':');
    const std::string name = item.substr(0, colon);
    const std::string type = item.substr(colon + 1);
    std::string value;
    uint64_t size = 0;
    if (type == "u8") value = std::to_string(v.u8(at)), size = 1;
    else if (type == "u16") value = std::to_string(v.u16(at)), size = 2;
    else if (type == "i16") value = std::to_string(v.i16(at)), size = 2;
    else if (type == "u32") value = std::to_string(v.u32(at)) + " (" + Hex(v.u32(at)) + ")", size = 4;
    else if (type == "i32") value = std::to_string(static_cast<int32_t>(v.u32(at))), size = 4;
    else if (type == "f32") { std::ostringstream f; f << v.f32(at); value = f.str(); size = 4; }
    else if (type == "rgb") {
      char text[32];
      std::snprintf(text, sizeof text, "space %u, %02X %02X %02X", v.u8(at), v.u8(at + 1), v.u8(at + 2), v.u8(at + 3));
      value = text, size = 4;
    } else if (type[0] == 'z') {
      // "z4" stands for four bytes expected to be zero: they are passed over silently when they
      // are, and reported when they are not.
      size = std::stoul(type.substr(1));
      bool zero = true;
      for (uint64_t i = 0; i < size; ++i) zero = zero && v.u8(at + i) == 0;
      // The `continue` skips the shared step at the end of the loop, so the offset has to move
      // here.
      if (zero) { at += size; continue; }
      value = "not zero";
    } else if (type.rfind("ws", 0) == 0) {
      // The number counts 16-bit characters, not bytes: "ws32" moves on by 64 bytes however short
      // the text in it is.
      const uint64_t chars = std::stoul(type.substr(2));
      value = "\"" + Utf16Text(v, at, chars) + "\"", size = 2 * chars;
    }
    out << "    " << name << " = " << value << '\n';
    at += size;
  }
  return at;
}

// The record is big-endian, unlike the payload around it. The distance between rows comes from the
// record's own byte at 16 and is not worked out from the width; the rows start at 18.
void PrintBitmapGlyph(std::ostream& out, const PayloadView& v, uint64_t at) {
  const uint32_t h = v.be16(at + 12), w = v.be16(at + 14), r = v.u8(at + 16);
  out << "    bitmap glyph " << w << " x " << h << ", origin (" << v.bef32(at + 4) << ", " << v.bef32(at + 8) << ")\n";
  for (uint32_t y = 0; y < h; ++y) {
    std::string line = "      ";
    // The leftmost pixel is the highest bit: x = 10 tests byte 1 of the row with 0x80 >> 2 = 0x20.
    for (uint32_t x = 0; x < w; ++x) line += (v.u8(at + 18 + uint64_t(y) * r + x / 8) & (0x80 >> (x % 8))) ? '#' : '.';
    out << line << '\n';
  }
}

// After the flag word come the two counts at 4 and 6, the points from 8 on, and then the types,
// packed two to a byte. Everything is big-endian.
void PrintOutlineGlyph(std::ostream& out, const PayloadView& v, uint64_t at) {
  const uint32_t head = v.be32(at);
  // This bit sets the size of a point, 8 bytes instead of 4, and with it the place where the types
  // begin.
  const bool floats = (head & 0x200000) != 0;
  const uint32_t p = v.be16(at + 4), t = v.be16(at + 6);
  out << "    outline glyph: " << p << " points, " << t << " types" << (floats ? ", f32" : ", 16-bit")
      << ((head & 0x01000000) ? ", grey" : "") << ((head & 0x38000000) ? ", bold" : "") << "\n      points";
  const uint64_t step = floats ? 8 : 4;
  for (uint32_t i = 0; i < p; ++i) {
    const uint64_t q = at + 8 + i * step;
    if (floats)
      out << " (" << v.bef32(q) << ", " << v.bef32(q + 4) << ')';
    else
      out << " (" << static_cast<int16_t>(v.be16(q)) / 64.0 << ", " << static_cast<int16_t>(v.be16(q + 2)) / 64.0 << ')';
  }
  out << "\n      types";
  for (uint32_t i = 0; i < t; ++i) {
    // The high half of a byte comes first, so 0x12 gives type 1 and then type 2. With three 16-bit
    // points the types start at 8 + 3 * 4 = 20 within the record.
    const uint8_t b = v.u8(at + 8 + p * step + i / 2);
    out << ' ' << ((i % 2 == 0) ? b >> 4 : b & 0x0F);
  }
  out << '\n';
}

// The loop steps by the length each record gives for itself, and a length of 0 would never move it
// on. The records are therefore checked first, and nothing is printed when the check has something
// to report.
void PrintGlyphRecords(std::ostream& out, const PayloadView& v, uint64_t at, uint64_t size) {
  if (!CheckGlyphRecords(v, at, size).empty()) return;
  // The low 18 bits of the first word are the record's length: 0x00400040 is a bitmap glyph of 64
  // bytes.
  for (const uint64_t end = at + size; at < end; at += v.be32(at) & 0x3FFFF) {
    if (v.be32(at) & 0x400000)
      PrintBitmapGlyph(out, v, at);
    else
      PrintOutlineGlyph(out, v, at);
  }
}

// `count` is in points, not in values: each is an x and a y, taking 8 bytes as floats and 4 as
// 16-bit integers.
void PrintPoints(std::ostream& out, const PayloadView& v, uint64_t at, uint64_t count, bool floats) {
  out << "    points";
  for (uint64_t i = 0; i < count; ++i) {
    if (floats)
      out << " (" << v.f32(at + 8 * i) << ", " << v.f32(at + 8 * i + 4) << ')';
    else
      out << " (" << v.i16(at + 4 * i) << ", " << v.i16(at + 4 * i + 2) << ')';
  }
  out << '\n';
}

// Each point has two values of variable length, so the place of a value is known only after
// reading those before it. The first byte of a value holds a continuation bit (0x80), a sign bit
// (0x40) and the six highest bits of the magnitude.
void PrintDeltas(std::ostream& out, const PayloadView& v) {
  out << "    deltas";
  uint64_t at = 10;
  for (uint32_t i = 0; i < 2u * v.u16(0); ++i) {
    uint8_t byte = v.u8(at++);
    const bool negative = byte & 0x40;
    int32_t m = byte & 0x3F;
    // Each further byte adds seven lower bits: C1 05 is negative with m = 1, then 1 << 7 | 5 =
    // 133, so -133. A read past the payload gives 0, which has no continuation bit and ends this
    // loop.
    while (byte & 0x80) {
      byte = v.u8(at++);
      m = (m << 7) | (byte & 0x7F);
    }
    out << (i % 2 == 0 ? " (" : ", ") << (negative ? -m : m) << (i % 2 == 1 ? ")" : "");
  }
  out << '\n';
}

// `bytes` is a length in bytes and each code takes two, so 6 prints three codes.
void PrintCodes(std::ostream& out, const PayloadView& v, uint64_t at, uint64_t bytes) {
  out << "    codes";
  for (uint64_t i = 0; i + 1 < bytes + 1 && i < bytes; i += 2) out << ' ' << Hex(v.u16(at + i));
  out << '\n';
}

// Prints one command after another and gathers the image files that failed. It keeps references to
// the output and the options, so both must outlive it.
class Decoder {
 public:
  Decoder(std::ostream& out, const KvtDumpOptions& options) : out_(out), options_(options) {}

  // Prints a heading for every command, known or not, then the fields of the fixed layout if the
  // code has one, and leaves the part of variable length or special form to Tail.
  void Command(const KvtParsedCommand& c) {
    const PayloadView v(c.payload, c.length);
    char head[64];
    std::snprintf(head, sizeof head, "%08zX  %-5s  len %u  ", c.offset, CodeText(c.code).c_str(), c.length);
    out_ << head << (c.info != nullptr ? c.info->writer : "unknown") << '\n';
    // Must stay ahead of the decoding: Tail and the image methods take some bytes straight from
    // the payload pointer, without the bounds of PayloadView.
    if (!CheckPayload(c).empty()) return;  // the check lists it; a damaged payload is not decoded
    const char* layout = FixedLayout(c.code);
    if (layout != nullptr) PrintLayout(out_, v, 0, layout);
    Tail(c, v);
  }

  const std::vector<std::string>& unwritten() const { return unwritten_; }

 private:
  void Tail(const KvtParsedCommand& c, const PayloadView& v) {
    // The item printer takes pointers to writable memory while the payload is const, so it gets a
    // copy and the caller's stream stays as it is.
    std::vector<uint8_t> copy(c.payload, c.payload + c.length);
    switch (c.code) {
      case KvtSetDevmode: PrintItemsMasked(out_, copy.data(), c.length, nullptr); break;
      case KvtSetPrinterData: PrintItemsMasked(out_, nullptr, 0, copy.data()); break;
      case KvtSetJobInfo: PrintLayout(out_, v, 0, kJobInfoLayout); break;
      case KvtSetLayoutInfo: PrintLayout(out_, v, 0, kLayoutInfoLayout); break;
      case KvtSetPageCtrl: PrintLayout(out_, v, 0, kPageCtrlLayout); break;
      case KvtSetDocName:
      case KvtCtrlOpen: out_ << "    name = \"" << Utf16Text(v, 0, c.length / 2) << "\"\n"; break;
      case KvtSetClientData:
      case KvtCreateAddressInfo:
      case KvtSetJclHeaders:
      case KvtSetTmData:
      case KvtSetExtTmData:
      case KvtSetJcids:
      case KvtSetFaxInfo:
      case KvtSetSheetPaper: out_ << "    " << c.length << " bytes of job data (not shown)\n"; break;
      case KvtFormDeclaration: out_ << "    name = \"" << std::string(reinterpret_cast<const char*>(c.payload) + 4, v.u16(2)) << "\"\n"; break;
      case KvtFormRegisterBegin: out_ << "    name = \"" << std::string(reinterpret_cast<const char*>(c.payload) + 2, v.u16(0)) << "\"\n"; break;
      case KvtFormOverlay: out_ << "    file = \"" << Utf16Text(v, 36, v.u16(0)) << "\"\n"; break;
      case KvtLineStyle:
        // A length of 8 is a style without dashes. Otherwise byte 3 counts the 16-bit dash lengths
        // that follow; the float form below has its count at 5 and its values from 10.
        if (c.length > 8) { out_ << "    dashes"; for (uint32_t i = 0; i < v.u8(3); ++i) out_ << ' ' << v.i16(8 + 2 * i); out_ << '\n'; }
        break;
      case KvtLineStyleF:
        if (c.length > 10) { out_ << "    dashes"; for (uint32_t i = 0; i < v.u8(5); ++i) out_ << ' ' << v.f32(10 + 4 * i); out_ << '\n'; }
        break;
      case KvtLineTo: PrintPoints(out_, v, 6, v.u16(0), false); break;
      case KvtLineToF: PrintPoints(out_, v, 6, v.u16(0), true); break;
      // The count is in curve segments of three points each: a count of 2 prints six points.
      case KvtCurveTo: PrintPoints(out_, v, 6, 3ull * v.u16(0), false); break;
      case KvtCurveToF: PrintPoints(out_, v, 6, 3ull * v.u16(0), true); break;
      case KvtLineToV: PrintDeltas(out_, v); break;
      case KvtMaskPattern: Pbm(c, v.u16(11), v.u16(13), 19); break;
      case KvtMaskPatternF: Pbm(c, v.u16(15), v.u16(17), 23); break;
      // Ppm takes a vector of its own because Image builds its pixels anew; here the RGB bytes are
      // simply the rest of the payload.
      case KvtRasterPattern: Ppm(c, v.u16(7), v.u16(9), std::vector<uint8_t>(c.payload + 20, c.payload + c.length)); break;
      case KvtRasterPatternF: Ppm(c, v.u16(11), v.u16(13), std::vector<uint8_t>(c.payload + 24, c.payload + c.length)); break;
      case KvtImageMask: Pbm(c, v.u16(4), v.u16(6), 29); break;
      case KvtImageMaskF: Pbm(c, v.u16(8), v.u16(10), 45); break;
      case KvtImage: Image(c, v, 0); break;
      // The float form has the same fields 16 bytes further on, so one method reads both.
      case KvtImageF: Image(c, v, 16); break;
      case KvtStringA: PrintCodes(out_, v, 13, v.u16(7)); break;
      case KvtStringAF: PrintCodes(out_, v, 19, v.u16(13)); break;
      case KvtStringB:
        out_ << "    positions"; for (uint32_t i = 0; i < v.u16(5); ++i) out_ << ' ' << v.i16(17 + 2 * i); out_ << '\n';
        // The codes lie where the payload's own offset field says, not directly behind the
        // positions.
        PrintCodes(out_, v, v.u32(13), v.u16(11));
        break;
      case KvtStringBF:
        out_ << "    positions"; for (uint32_t i = 0; i < v.u16(9); ++i) out_ << ' ' << v.f32(21 + 4 * i); out_ << '\n';
        PrintCodes(out_, v, v.u32(17), v.u16(15));
        break;
      case KvtGlyphData: PrintGlyphRecords(out_, v, 19, v.u32(15)); break;
      case KvtGlyphDataF: PrintGlyphRecords(out_, v, 27, v.u32(23)); break;
      case KvtGlyphsData: PrintGlyphRecords(out_, v, v.u32(12), v.u32(16)); break;
      case KvtGlyphsDataF: PrintGlyphRecords(out_, v, v.u32(16), v.u32(20)); break;
      case KvtRegistCharB: PrintGlyphRecords(out_, v, 10, v.u32(2)); break;
      case KvtRegistChar: PrintGlyphRecords(out_, v, 12, v.u32(4)); break;
      default: break;
    }
  }

  // The command's offset keeps the names apart within one stream: prefix "out" and offset 0x1A4
  // give out-000001A4.pbm.
  std::string ImagePath(const KvtParsedCommand& c, const char* ext) {
    char name[32];
    std::snprintf(name, sizeof name, "-%08zX.%s", c.offset, ext);
    return options_.imagePrefix + name;
  }

  void Pbm(const KvtParsedCommand& c, uint32_t w, uint32_t h, uint64_t at) {
    if (options_.imagePrefix.empty()) return;
    const std::string path = ImagePath(c, "pbm");
    // A non-empty answer means the path would replace the stream being decoded; its text then goes
    // to Written as the reason and no file is opened for writing.
    const std::string over = kvt::cli::OutputOverInput({path}, {{"the stream", options_.streamPath}});
    Written(path, over.empty() ? WritePbm(path, w, h, c.payload + at) : over);
  }

  void Ppm(const KvtParsedCommand& c, uint32_t w, uint32_t h, const std::vector<uint8_t>& rgb) {
    if (options_.imagePrefix.empty()) return;
    const std::string path = ImagePath(c, "ppm");
    const std::string over = kvt::cli::OutputOverInput({path}, {{"the stream", options_.streamPath}});
    Written(path, over.empty() ? WritePpm(path, w, h, rgb) : over);
  }

  // A failure goes both into the listing and into the list DumpStream answers, so a caller learns
  // of it without reading the text.
  void Written(const std::string& path, const std::string& problem) {
    if (problem.empty()) {
      out_ << "    image -> " << path << '\n';
    } else {
      out_ << "    image not written: " << problem << '\n';
      unwritten_.push_back(problem);
    }
  }

  // One command can carry a mask and a colour image, and then gives both a .pbm and a .ppm file;
  // the two tests are independent. `shift` is 0 or 16.
  void Image(const KvtParsedCommand& c, const PayloadView& v, uint64_t shift) {
    const uint32_t w = v.u16(16 + shift), h = v.u16(18 + shift);
    const uint64_t fixed = 58 + shift;
    if (v.u8(20 + shift) == 2) Pbm(c, w, h, fixed);
    if (v.u8(26 + shift) != 2) return;
    const bool indexed = v.u8(27 + shift) == 11;
    const uint32_t bits = indexed ? v.u8(38 + shift) : 24;
    // The palette and image offsets count from the start of the payload.
    const uint64_t palette = v.u32(33 + shift), entries = v.u16(29 + shift);
    const uint64_t image = v.u32(48 + shift), row = RowBytes(bits, w);
    std::vector<uint8_t> rgb;
    rgb.reserve(3ull * w * h);
    for (uint32_t y = 0; y < h; ++y) {
      for (uint32_t x = 0; x < w; ++x) {
        const uint64_t at = image + y * row;
        if (!indexed) {
          for (int k = 0; k < 3; ++k) rgb.push_back(v.u8(at + 3ull * x + k));
          continue;
        }
        const uint64_t bit = uint64_t(x) * bits;
        // Pixels are packed from the high bit down. With 4 bits, x = 3 starts at bit 12: byte 1,
        // shifted by 8 - 4 - 4 = 0, masked with 0x0F. This holds only for depths whose pixels stay
        // within one byte, such as 1, 2, 4 and 8.
        const uint32_t index = (v.u8(at + bit / 8) >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // An index beyond the palette's entries comes out black instead of reading the bytes
        // behind the palette.
        for (int k = 0; k < 3; ++k) rgb.push_back(index < entries ? v.u8(palette + 3ull * index + k) : 0);
      }
    }
    Ppm(c, w, h, rgb);
  }

  std::ostream& out_;
  const KvtDumpOptions& options_;
  std::vector<std::string> unwritten_;  // image files not written, with the reason
};

}  // namespace

void PrintItemsMasked(std::ostream& out, void* devmode, uint32_t devmodeSize, void* printerData) {
  // The whole listing is collected first and then filtered line by line, so that no value reaches
  // `out` before its name has been looked at.
  std::ostringstream listing;
  dma_PrintItems(listing, devmode, devmodeSize, printerData);
  std::istringstream lines(listing.str());
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string id, name, type;
    fields >> id >> name >> type;
    if (name.find("Password") != std::string::npos || name.find("password") != std::string::npos) {
      // The type is searched for only behind the name, since the same letters may occur in the id
      // or the name. A line "12 JobPassword str abcd" becomes "12 JobPassword str ********"; the
      // fixed number of stars does not show the value's length.
      const size_t valueAt = line.find(type, line.find(name) + name.size()) + type.size();
      line = line.substr(0, valueAt) + " ********";
    }
    out << "    " << line << '\n';
  }
}

// The commands are printed up to the point where splitting stops, then the findings of the check
// are listed. An empty answer speaks only of image files: problems in the stream appear in the
// text alone.
std::vector<std::string> DumpStream(std::ostream& out, const uint8_t* data, size_t size, const KvtDumpOptions& options) {
  std::vector<KvtIssue> splitIssues;
  Decoder decoder(out, options);
  for (const KvtParsedCommand& c : SplitStream(data, size, splitIssues)) decoder.Command(c);
  // The check reads the raw data again under the rules for whole jobs, so a piece cut from a job
  // is also measured against the order rules.
  const std::vector<KvtIssue> issues = CheckStream(data, size, KvtCheckScope::WholeJob);
  out << "check: " << (issues.empty() ? "stream is sound" : std::to_string(issues.size()) + " problem(s)") << '\n';
  for (const KvtIssue& issue : issues) {
    char at[24];
    std::snprintf(at, sizeof at, "%08zX", issue.offset);
    out << "  " << at << "  " << issue.message << '\n';
  }
  return decoder.unwritten();
}

}  // namespace kvt::dump
