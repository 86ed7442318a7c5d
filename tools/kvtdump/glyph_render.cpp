/*
 * Draws the glyphs of a command stream onto a canvas and can write the result as a one-bit image
 * file. Commands are taken in stream order: some carry glyph records and draw them at once, others
 * store records in a map by address, and show commands look them up there, so a glyph must be
 * registered before it is shown. CheckGlyphRecords runs before records are drawn or stored. A
 * record is either a bitmap, copied bit by bit, or an outline, flattened and then filled. An empty
 * string means success.
 */
#include "glyph_render.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "payload_check.h"
#include "stream_reader.h"
#include "tool_files.h"

namespace kvt::dump {
namespace {

using namespace kvt::stream;

// These three share a record's first big-endian u32: the low 18 bits are its length, and two
// higher bits choose bitmap or outline and the outline's number format. 0x400020 is a bitmap
// record of 32 bytes.
constexpr uint32_t kBitmapFlag = 0x400000;
constexpr uint32_t kFloatFlag = 0x200000;
constexpr uint32_t kLengthMask = 0x3FFFF;
constexpr int kBezierSteps = 16;

struct PointF {
  double x;
  double y;
};

void DrawBitmap(const PayloadView& v, uint64_t at, double x, double y, GlyphCanvas* canvas) {
  const auto ox = static_cast<int32_t>(std::lround(x + v.bef32(at + 4)));
  const auto oy = static_cast<int32_t>(std::lround(y + v.bef32(at + 8)));
  const uint32_t h = v.be16(at + 12), w = v.be16(at + 14), r = v.u8(at + 16);
  for (uint32_t row = 0; row < h; ++row) {
    for (uint32_t col = 0; col < w; ++col) {
      // Rows start 18 bytes into the record, r bytes apart, with the leftmost pixel in the top
      // bit: column 10 is byte 1, mask 0x80 >> 2 = 0x20.
      if (v.u8(at + 18 + uint64_t{row} * r + col / 8) & (0x80 >> (col % 8)))
        canvas->Set(ox + static_cast<int32_t>(col), oy + static_cast<int32_t>(row));
    }
  }
}

// Contours of an outline record, Beziers flattened, in device pixels.
std::vector<std::vector<PointF>> Contours(const PayloadView& v, uint64_t at, double x, double y) {
  const uint32_t head = v.be32(at);
  const uint32_t points = v.be16(at + 4), types = v.be16(at + 6);
  const bool floats = (head & kFloatFlag) != 0;
  // The types follow the points, so their place depends on the number format: 10 points put them
  // at 8 + 40 = 48 in fixed form and at 88 with floats.
  const uint64_t typesAt = at + 8 + uint64_t{points} * (floats ? 8 : 4);
  uint32_t next = 0;
  auto point = [&]() {
    const uint64_t p = at + 8 + uint64_t{next++} * (floats ? 8 : 4);
    if (floats) return PointF{x + v.bef32(p), y + v.bef32(p + 4)};
    return PointF{x + static_cast<int16_t>(v.be16(p)) / 64.0, y + static_cast<int16_t>(v.be16(p + 2)) / 64.0};
  };
  std::vector<std::vector<PointF>> contours;
  for (uint32_t i = 0; i < types && next <= points; ++i) {
    // Two types share a byte, the first in the high half: 0x12 is type 1, then type 2.
    const uint8_t type = (v.u8(typesAt + i / 2) >> (i % 2 == 0 ? 4 : 0)) & 0x0F;
    if (type == 1) {
      contours.push_back({point()});
    } else if (type == 2 && !contours.empty()) {
      contours.back().push_back(point());
    } else if (type == 4 && !contours.empty()) {
      // p0 is a copy because the contour grows, and may move in memory, while the curve is added.
      // Declarators are evaluated left to right, so the three points are read in order.
      const PointF p0 = contours.back().back(), c1 = point(), c2 = point(), p3 = point();
      // Step 0 would repeat p0, which is already in the contour; step 16 gives t = 1 and lands on
      // p3.
      for (int s = 1; s <= kBezierSteps; ++s) {
        const double t = static_cast<double>(s) / kBezierSteps, u = 1 - t;
        contours.back().push_back({u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x,
                                   u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y});
      }
    } else if (type == 6) {
      break;
    }
  }
  return contours;
}

// Fills the contours with the non-zero rule at pixel centres.
void FillOutline(const std::vector<std::vector<PointF>>& contours, GlyphCanvas* canvas) {
  double top = 1e300, bottom = -1e300;
  for (const auto& c : contours)
    for (const PointF& p : c) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  if (top > bottom) return;
  for (auto row = static_cast<int32_t>(std::floor(top)); row <= static_cast<int32_t>(std::ceil(bottom)); ++row) {
    const double cy = row + 0.5;
    std::vector<std::pair<double, int>> crossings;
    for (const auto& c : contours) {
      for (size_t i = 0; i < c.size(); ++i) {
        const PointF& a = c[i];
        const PointF& b = c[(i + 1) % c.size()];
        // The half-open test counts a vertex lying on the scan line once where the outline passes
        // through it. It also skips horizontal edges, which would make the division below divide
        // by zero.
        if ((a.y <= cy) == (b.y <= cy)) continue;
        crossings.emplace_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y), b.y > a.y ? 1 : -1);
      }
    }
    std::sort(crossings.begin(), crossings.end());
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].second;
      if (winding == 0) continue;
      // A pixel is set when its centre lies in the span, left end included, right end not:
      // crossings at 2.3 and 5.5 fill columns 2 to 4.
      for (auto col = static_cast<int32_t>(std::ceil(crossings[i].first - 0.5));
           col + 0.5 < crossings[i + 1].first; ++col)
        canvas->Set(col, row);
    }
  }
}

void DrawRecord(const PayloadView& v, uint64_t at, double x, double y, GlyphCanvas* canvas) {
  if (v.be32(at) & kBitmapFlag) DrawBitmap(v, at, x, y, canvas);
  else FillOutline(Contours(v, at, x, y), canvas);
}

// Draws the records of glyph data at their positions.
std::string DrawRecords(const PayloadView& v, uint64_t at, uint64_t size, const std::vector<PointF>& positions,
                        GlyphCanvas* canvas) {
  // The check comes first because the loop steps from record to record by their stored lengths.
  // Records left over after the last position are not drawn.
  std::string problem = CheckGlyphRecords(v, at, size);
  if (!problem.empty()) return problem;
  for (const PointF& p : positions) {
    if (size == 0) return "fewer glyph records than positions";
    const uint64_t length = v.be32(at) & kLengthMask;
    DrawRecord(v, at, p.x, p.y, canvas);
    at += length;
    size -= length;
  }
  return "";
}

std::vector<PointF> GlyphSetPositions(const PayloadView& v, bool floats) {
  const double x = floats ? v.f32(0) : v.i16(0), y = floats ? v.f32(4) : v.i16(2);
  const uint8_t direction = v.u8(floats ? 9 : 5);
  const uint32_t k = v.u16(floats ? 10 : 6);
  const uint64_t offsets = v.u32(floats ? 12 : 8);
  auto offset = [&](uint32_t i) { return floats ? static_cast<double>(v.f32(offsets + 4ull * i)) : v.i16(offsets + 2ull * i); };
  std::vector<PointF> positions{{x, y}};
  const uint32_t n = direction == 3 ? k / 2 + 1 : k + 1;
  for (uint32_t i = 1; i < n; ++i) {
    // Offsets count from the start point, not from the previous glyph: x 100 with offsets 10 and
    // 25 gives 100, 110 and 125.
    if (direction == 1) positions.push_back({x + offset(i - 1), y});
    else if (direction == 2) positions.push_back({x, y + offset(i - 1)});
    else positions.push_back({x + offset(2 * (i - 1)), y + offset(2 * (i - 1) + 1)});
  }
  return positions;
}

}  // namespace

std::string RenderStreamGlyphs(const uint8_t* stream, size_t size, GlyphCanvas* canvas) {
  std::vector<KvtIssue> issues;
  std::map<uint32_t, std::vector<uint8_t>> memory;  // registered records by glyph-memory address
  for (const KvtParsedCommand& c : SplitStream(stream, size, issues)) {
    const PayloadView v(c.payload, c.length);
    std::string problem;
    uint32_t shown = 0;
    double x = 0, y = 0;
    bool show = false;
    switch (c.code) {
      case KvtGlyphData: problem = DrawRecords(v, 19, v.u32(15), {{double(v.i16(0)), double(v.i16(2))}}, canvas); break;
      case KvtGlyphDataF: problem = DrawRecords(v, 27, v.u32(23), {{v.f32(0), v.f32(4)}}, canvas); break;
      case KvtGlyphsData: problem = DrawRecords(v, v.u32(12), v.u32(16), GlyphSetPositions(v, false), canvas); break;
      case KvtGlyphsDataF: problem = DrawRecords(v, v.u32(16), v.u32(20), GlyphSetPositions(v, true), canvas); break;
      case KvtRegistCharB:
      case KvtRegistChar: {
        const bool units = c.code == KvtRegistCharB;
        const uint64_t at = units ? 10 : 12;
        const uint32_t bytes = v.u32(units ? 2 : 4);
        problem = CheckGlyphRecords(v, at, bytes);
        // KvtRegistCharB gives its address in units of 64, so its 3 and a KvtRegistChar address of
        // 192 are the same key. Registering an address again replaces its records.
        if (problem.empty()) memory[units ? v.u16(0) * 64u : v.u32(0)].assign(c.payload + at, c.payload + at + bytes);
        break;
      }
      case KvtShowCharB: x = v.i16(0), y = v.i16(2), shown = v.u16(4) * 64u, show = true; break;
      case KvtShowCharBF: x = v.f32(0), y = v.f32(4), shown = v.u16(8) * 64u, show = true; break;
      case KvtShowChar: x = v.i16(0), y = v.i16(2), shown = v.u32(4), show = true; break;
      case KvtShowCharF: x = v.f32(0), y = v.f32(4), shown = v.u32(8), show = true; break;
      default: break;
    }
    if (show) {
      auto found = memory.find(shown);
      if (found == memory.end()) problem = "glyph shown from an address never registered";
      else DrawRecord(PayloadView(found->second.data(), static_cast<uint32_t>(found->second.size())), 0, x, y, canvas);
    }
    if (!problem.empty()) return CodeText(c.code) + " at " + std::to_string(c.offset) + ": " + problem;
  }
  // Issues from splitting the stream are reported only when drawing met no problem, and then just
  // the first.
  return issues.empty() ? "" : issues.front().message;
}

std::string WriteGlyphPage(const uint8_t* stream, size_t size, const std::string& path) {
  GlyphCanvas page(0, 0, 4960, 7016);
  const std::string problem = RenderStreamGlyphs(stream, size, &page);
  if (!problem.empty()) return problem;
  std::string bytes = "P4\n" + std::to_string(page.width) + ' ' + std::to_string(page.height) + '\n';
  const size_t rowBytes = static_cast<size_t>(page.width + 7) / 8;
  for (int32_t y = 0; y < page.height; ++y) {
    // PBM rows are whole bytes with the first pixel in the top bit and 1 for black; 4960 pixels
    // make 620 bytes. The row is appended as zeros, so only set pixels change it.
    const size_t row = bytes.size();
    bytes.append(rowBytes, '\0');
    for (int32_t x = 0; x < page.width; ++x)
      if (page.At(x, y)) bytes[row + static_cast<size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
  }
  std::string error;
  return kvt::cli::WriteOutput(path, bytes, &error) ? "" : error;
}

}  // namespace kvt::dump
