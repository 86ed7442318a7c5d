/*
 * Turns coded image data into packed pixel rows, with one decoder for each of four compression
 * methods. Two of them, the bit-coded run decoder and the delta row decoder, are written out here;
 * the other two hand the data to libtiff and libjpeg. The run decoder reads symbols, run lengths
 * and differences through a shared bit reader and predicts pixels from the current and previous
 * rows. Errors come back as an empty result with a reason, and libjpeg's errors are turned into
 * that form by a long jump.
 */
#include "device_image_codecs.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <tiffio.h>

namespace kvt::dump {
namespace {

// ---- ALLA ----

constexpr uint32_t kRunStart[] = {1, 1, 2, 3, 4, 6, 10, 26, 34, 42, 50, 66, 98, 162, 674, 17058};
// Extra bits for each run group, added to the group's start. The groups join without gaps: group 5
// covers 6 to 9 and group 6 covers 10 to 25. Group 14 ends at 674 + 16383 = 17057, which is
// kMaxPiece, so the two tables and that constant must change together.
constexpr int kRunExtra[] = {0, 0, 0, 0, 1, 2, 4, 3, 3, 3, 4, 5, 6, 9, 14};
constexpr int kDiffStart[] = {0, 1, -1, 2, 4, 8, 16, 48, 80};
// Groups 0 to 2 are complete values; from group 3 on the start is a magnitude and a sign bit comes
// before the extra bits. The largest magnitude is 80 + 63 = 143.
constexpr int kDiffExtra[] = {0, 0, 0, 1, 2, 3, 5, 5, 6};
constexpr uint32_t kMaxPiece = 17057;
enum { kLiteral = 0, kEscape = 6 };

// Reads bits from the highest of each byte down. It keeps a reference, so the vector must outlive
// the reader.
class BitReader {
 public:
  explicit BitReader(const std::vector<uint8_t>& d) : data_(d) {}
  bool Bit(int* b) {
    if (pos_ >= data_.size() * 8) return false;
    *b = (data_[pos_ / 8] >> (7 - pos_ % 8)) & 1;
    ++pos_;
    return true;
  }
  bool Bits(int n, uint32_t* v) {
    *v = 0;
    // With n = 0 this succeeds and gives 0 even at the end of the data, which groups without extra
    // bits depend on.
    for (int i = 0; i < n; ++i) {
      int b;
      if (!Bit(&b)) return false;
      *v = (*v << 1) | static_cast<uint32_t>(b);
    }
    return true;
  }

 private:
  const std::vector<uint8_t>& data_;
  size_t pos_ = 0;
};

// Symbols: table 0 has run 1 = "0", literal = "10"; table 1 the other way round; then 110, 111xx.
bool ReadSymbol(BitReader& r, int table, int* sym) {
  // The comma expressions store the symbol and then return true. After 111 two more bits give 3 to
  // 6, so 11111 is kEscape, while 1 to 5 are positions in the recency list.
  int b;
  if (!r.Bit(&b)) return false;
  if (b == 0) return *sym = table == 0 ? 1 : kLiteral, true;
  if (!r.Bit(&b)) return false;
  if (b == 0) return *sym = table == 0 ? kLiteral : 1, true;
  if (!r.Bit(&b)) return false;
  if (b == 0) return *sym = 2, true;
  uint32_t v;
  if (!r.Bits(2, &v)) return false;
  *sym = 3 + static_cast<int>(v);
  return true;
}

// 00 is a run of 1. Otherwise three bits form group 2 to 7, and 7 is widened by three more bits to
// 7 to 14. For example 100 is group 4 and one extra bit 1 makes 5; 111 001 is group 8, from 34 up.
bool ReadRun(BitReader& r, uint32_t* n) {
  uint32_t p;
  if (!r.Bits(2, &p)) return false;
  if (p == 0) return *n = 1, true;
  int b;
  if (!r.Bit(&b)) return false;
  int g = static_cast<int>(p << 1 | static_cast<uint32_t>(b));
  if (g == 7) {
    uint32_t q;
    if (!r.Bits(3, &q)) return false;
    g = 7 + static_cast<int>(q);
  }
  uint32_t extra;
  if (!r.Bits(kRunExtra[g], &extra)) return false;
  *n = kRunStart[g] + extra;
  return true;
}

// 100 1 01 is group 4, negative, extra 1, which gives -5. The prefix 111 takes one more bit to
// choose group 7 or 8.
bool ReadDiff(BitReader& r, int* d) {
  uint32_t p;
  if (!r.Bits(3, &p)) return false;
  int g = static_cast<int>(p);
  if (g == 7) {
    int b;
    if (!r.Bit(&b)) return false;
    g = 7 + b;
  }
  if (g < 3) return *d = kDiffStart[g], true;
  int sign;
  uint32_t extra;
  if (!r.Bit(&sign) || !r.Bits(kDiffExtra[g], &extra)) return false;
  const int m = kDiffStart[g] + static_cast<int>(extra);
  *d = sign ? -m : m;
  return true;
}

// Lets a decoder set the reason and return the empty result in one statement; a null error pointer
// is allowed.
Pixels Fail(std::string* error, const char* why) {
  if (error != nullptr) *error = why;
  return std::nullopt;
}

// ---- JPEG ----

struct ErrorJump {
  // Must stay the first member: JumpBack gets a pointer to it and casts that to the whole struct.
  jpeg_error_mgr pub;
  jmp_buf resume;
};
// libjpeg does not expect error_exit to return, and its default one ends the process. Jumping back
// to RunJpeg turns a bad image into an ordinary failure.
void JumpBack(j_common_ptr cinfo) { longjmp(reinterpret_cast<ErrorJump*>(cinfo->err)->resume, 1); }

// Decodes into `out`; false when the library reports an error. No C++ object lives across setjmp.
bool RunJpeg(const std::vector<uint8_t>& coded, std::vector<uint8_t>* out, int* width, int* height) {
  jpeg_decompress_struct cinfo = {};
  ErrorJump errors = {};
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = JumpBack;
  // Set before the first library call that can fail. The zeroed cinfo lets the destroy call work
  // even if creation itself raised the error.
  if (setjmp(errors.resume) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, coded.data(), static_cast<unsigned long>(coded.size()));
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  *width = static_cast<int>(cinfo.output_width);
  *height = static_cast<int>(cinfo.output_height);
  const size_t stride = static_cast<size_t>(cinfo.output_width) * static_cast<size_t>(cinfo.output_components);
  out->resize(stride * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out->data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

// Each symbol is a literal pixel, a run copied from one of five neighbouring contexts, or an
// escape. Rows are built in `cur`, appended to the image when full and then become `prev`. Success
// needs exactly height rows and then the end marker.
Pixels DecodeAlla(const std::vector<uint8_t>& data, int width, int height, int bitsPerPixel, std::string* error) {
  if (width <= 0 || height <= 0 || (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32))
    return Fail(error, "ALLA: bad size");
  const int inBytes = bitsPerPixel / 8;
  // 24-bit pixels are held as four bytes, the fourth staying 0xFF, and only inBytes of each go to
  // the image.
  const int step = bitsPerPixel == 8 ? 1 : 4;
  const uint8_t fill = bitsPerPixel == 8 ? 0 : 0xFF;
  const size_t rowLen = static_cast<size_t>(width) * step;
  // The 8 bytes before and 12 after each row let contexts reach up to 8 bytes left and two pixels
  // right without bounds tests. They are never written and so keep the fill value, which also
  // stands in for the row above the first.
  std::vector<uint8_t> rows[2] = {std::vector<uint8_t>(8 + rowLen + 12, fill), std::vector<uint8_t>(8 + rowLen + 12, fill)};
  uint8_t* prev = rows[0].data() + 8;
  uint8_t* cur = rows[1].data() + 8;
  std::vector<uint8_t> image;
  int recency[5] = {0, 2, 1, 3, 4};
  int adjust = 0, table = 0, x = 0, rowsDone = 0;
  BitReader r(data);

  auto pixel = [&](int col) { return cur + static_cast<ptrdiff_t>(col) * step; };
  // Predictions of the five context kinds at column col; kind 0 repeats the pixel left of segStart.
  auto context = [&](int kind, int col, int segStart) -> const uint8_t* {
    switch (kind) {
      case 0: return pixel(segStart - 1);
      case 1: return prev + static_cast<ptrdiff_t>(col - 1) * step;
      case 2: return prev + static_cast<ptrdiff_t>(col) * step;
      case 3: return prev + static_cast<ptrdiff_t>(col + 1) * step;
      default: return step == 1 ? cur + col - 8 : prev + static_cast<ptrdiff_t>(col + 2) * step;
    }
  };
  auto finishPixel = [&]() {
    if (++x < width) return;
    for (int i = 0; i < width; ++i) image.insert(image.end(), pixel(i), pixel(i) + inBytes);
    ++rowsDone;
    std::swap(prev, cur);
    x = 0;
  };

  for (;;) {
    int sym;
    if (!ReadSymbol(r, table, &sym)) return Fail(error, "ALLA: data ends early");
    if (sym == kEscape) {
      int b;
      if (!r.Bit(&b)) return Fail(error, "ALLA: data ends early");
      // Escape and 0 swaps the codes of run symbol 1 and the literal until the next swap.
      if (b == 0) {
        table ^= 1;
        continue;
      }
      uint32_t rest;
      // The end marker is escape, 1, 11, so eight one bits in all, and it is valid only when the
      // last row is complete. The bits left after it must be ones too.
      if (!r.Bits(2, &rest) || rest != 3 || x != 0 || rowsDone != height) return Fail(error, "ALLA: bad end");
      int pad;
      while (r.Bit(&pad))
        if (pad != 1) return Fail(error, "ALLA: bad padding");
      return image;
    }
    if (rowsDone == height) return Fail(error, "ALLA: more pixels than the image");
    if (sym == kLiteral) {
      // Each byte is a difference from the same byte of the left pixel, modulo 256: 250 with 10
      // gives 4. At column 0 the left pixel is the fill margin.
      for (int c = 0; c < inBytes; ++c) {
        int d;
        if (!ReadDiff(r, &d)) return Fail(error, "ALLA: data ends early");
        pixel(x)[c] = static_cast<uint8_t>(pixel(x - 1)[c] + d);
      }
      adjust = 0;
      finishPixel();
      continue;
    }
    const int position = sym + adjust;
    if (position > 5) return Fail(error, "ALLA: bad context");
    const int kind = recency[position - 1];
    uint32_t n;
    if (!ReadRun(r, &n)) return Fail(error, "ALLA: data ends early");
    // Moves the chosen kind to the front: position 3 of {0, 2, 1, 3, 4} gives {1, 0, 2, 3, 4}.
    std::rotate(recency, recency + position - 1, recency + position);
    // After a run shorter than kMaxPiece the next run symbol skips the front kind, so symbol 1
    // then means position 2. A run of exactly 17057 may be continued with the same kind, so
    // nothing is skipped.
    adjust = n % kMaxPiece != 0 ? 1 : 0;
    int segStart = x;
    for (uint32_t i = 0; i < n; ++i) {
      if (rowsDone == height) return Fail(error, "ALLA: more pixels than the image");
      std::memmove(pixel(x), context(kind, x, segStart), static_cast<size_t>(step));
      finishPixel();
      // A run may go on into the next row. Kind 0 then repeats the fill margin left of that row,
      // not the pixel it repeated before.
      if (x == 0) segStart = 0;
    }
  }
}

Pixels DecodeMmr(const std::vector<uint8_t>& coded, int width, int height, const std::string& scratchPath,
                 std::string* error) {
  if (width <= 0 || height <= 0) return Fail(error, "MMR: bad size");
  // These handlers are global to the process; null silences libtiff's own messages, and failures
  // are seen through return values.
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  // The coded bytes become the one strip of a group 4 TIFF, which libtiff then reads.
  TIFF* out = TIFFOpen(scratchPath.c_str(), "w");
  if (out == nullptr) return Fail(error, "MMR: scratch file");
  TIFFSetField(out, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(width));
  TIFFSetField(out, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(height));
  TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 1);
  TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
  TIFFSetField(out, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
  // One strip must hold all the rows, because the coded data is one unbroken sequence.
  TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(height));
  TIFFWriteRawStrip(out, 0, const_cast<uint8_t*>(coded.data()), static_cast<tmsize_t>(coded.size()));
  TIFFClose(out);
  TIFF* in = TIFFOpen(scratchPath.c_str(), "r");
  if (in == nullptr) return Fail(error, "MMR: scratch file");
  const size_t rowBytes = static_cast<size_t>(width + 7) / 8;
  std::vector<uint8_t> pixels(rowBytes * static_cast<size_t>(height));
  bool ok = true;
  // Rows are read in order, since group 4 codes each row against the one above it.
  for (int y = 0; y < height && ok; ++y) ok = TIFFReadScanline(in, pixels.data() + rowBytes * y, static_cast<uint32_t>(y), 0) == 1;
  TIFFClose(in);
  std::remove(scratchPath.c_str());
  if (!ok) return Fail(error, "MMR: bad coding");
  return pixels;
}

Pixels DecodeDeltaRows(const std::vector<uint8_t>& coded, int lines, int bytesPerLine, std::string* error) {
  if (lines < 0 || bytesPerLine <= 0) return Fail(error, "delta rows: bad size");
  std::vector<uint8_t> pixels;
  // Holds the previous row, and commands overwrite parts of it. A row of length 0 repeats it
  // unchanged, and the first row starts from zeros.
  std::vector<uint8_t> seed(static_cast<size_t>(bytesPerLine), 0);
  size_t at = 0;
  for (int y = 0; y < lines; ++y) {
    if (at + 2 > coded.size()) return Fail(error, "delta rows: data ends early");
    const size_t length = (static_cast<size_t>(coded[at]) << 8) | coded[at + 1];
    at += 2;
    const size_t end = at + length;
    if (end > coded.size()) return Fail(error, "delta rows: row runs past the data");
    // Each command: 3 bits count - 1, 5 bits offset (31: more offset bytes until one below 255).
    size_t position = 0;
    while (at < end) {
      const uint8_t command = coded[at++];
      // 0x42 is count 3, offset 2: from the start of a row it skips two bytes and replaces bytes 2
      // to 4. The next offset counts from byte 5.
      const size_t count = (command >> 5) + 1;
      size_t offset = command & 0x1F;
      // Offset bytes 255 and 4 after the 31 give 290; an offset of exactly 31 needs a following 0.
      if (offset == 31) {
        uint8_t more = 255;
        while (more == 255) {
          if (at >= end) return Fail(error, "delta rows: offset runs past the row");
          more = coded[at++];
          offset += more;
        }
      }
      position += offset;
      if (at + count > end || position + count > seed.size()) return Fail(error, "delta rows: bytes past the row");
      std::copy(coded.begin() + static_cast<ptrdiff_t>(at), coded.begin() + static_cast<ptrdiff_t>(at + count),
                seed.begin() + static_cast<ptrdiff_t>(position));
      at += count;
      position += count;
    }
    pixels.insert(pixels.end(), seed.begin(), seed.end());
  }
  if (at != coded.size()) return Fail(error, "delta rows: bytes after the last row");
  return pixels;
}

Pixels DecodeJpegImage(const std::vector<uint8_t>& coded, int width, int height, std::string* error) {
  std::vector<uint8_t> pixels;
  int w = 0, h = 0;
  if (!RunJpeg(coded, &pixels, &w, &h)) return Fail(error, "JPEG: the library refused the data");
  // The size comes from the stream itself, so it is compared with the size the image object
  // states.
  if (w != width || h != height) return Fail(error, "JPEG: size differs from the image");
  return pixels;
}

}  // namespace kvt::dump
