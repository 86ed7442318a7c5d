/*
 * Hands the coded bytes of a JPEG or PNG file to the driver through DrvEscape, without decoding
 * any pixels. SendCodedImage reads the file, takes size and kind from its header and the colour
 * table from a palette PNG, opens the gate and then sends one record for each piece. A record
 * describes the whole image as well as its own piece. The driver's answer to the first piece is
 * the number that every later piece must carry and get back.
 */
#include "coded_image.h"

#include <cstring>
#include <vector>
#include <string_view>

#include "tool_files.h"
#include "winnt4.0/render/ddi/ddi_entries.h"

namespace kvt::print {
namespace {

constexpr ULONG kGate = 0x1071;
constexpr ULONG kDirectImage = 0x1072;
constexpr DWORD kBlitAt = 40;
constexpr DWORD kHeaderAt = 72;
// The bitmap header's 40 bytes lie between kHeaderAt and here (72 + 40 = 112), so the two offsets
// move together.
constexpr DWORD kDataAt = 112;
constexpr DWORD kBiJpeg = 4;
constexpr DWORD kBiPng = 5;
constexpr DWORD kSrcCopy = 0xCC0020;

// The casts matter where char is signed: a byte of 0x80 or more would otherwise fill the upper
// bits with ones. The caller makes sure that at + 1 is within the data.
WORD Be16(const std::string& b, size_t at) {
  return static_cast<WORD>(static_cast<BYTE>(b[at]) << 8 | static_cast<BYTE>(b[at + 1]));
}

// Callers name T, and so fix the width of the field whatever the type of the value. Copying the
// bytes needs no alignment.
template <typename T>
void Put(std::vector<BYTE>& b, size_t at, T v) {
  std::memcpy(b.data() + at, &v, sizeof(v));
}

}  // namespace

// The vector starts zeroed, so every field not set here is 0. A table of 256 entries takes 1024
// bytes and moves the coded bytes from 112 to 1136.
std::vector<BYTE> CodedPieceRecord(const CodedPiece& piece, const std::vector<BYTE>& colorTable) {
  const auto dataAt = static_cast<DWORD>(kDataAt + colorTable.size());
  std::vector<BYTE> r(dataAt + piece.length);
  Put<DWORD>(r, 0, static_cast<DWORD>(r.size()));
  Put<DWORD>(r, 8, kBlitAt);
  Put<DWORD>(r, 12, piece.total);
  Put<DWORD>(r, 16, piece.offset);
  Put<DWORD>(r, 20, piece.length);
  Put<WORD>(r, 24, piece.sequence);
  Put<WORD>(r, 26, piece.rotation);
  Put<SHORT>(r, kBlitAt + 4, piece.x);
  Put<SHORT>(r, kBlitAt + 6, piece.y);
  Put<WORD>(r, kBlitAt + 16, piece.width);
  Put<WORD>(r, kBlitAt + 18, piece.height);
  // This offset and the next count from the start of the record, not from the blit parameters.
  Put<DWORD>(r, kBlitAt + 20, dataAt);
  Put<DWORD>(r, kBlitAt + 24, kHeaderAt);
  Put<DWORD>(r, kBlitAt + 28, kSrcCopy);
  Put<DWORD>(r, kHeaderAt, 40);
  Put<LONG>(r, kHeaderAt + 4, piece.width);
  Put<LONG>(r, kHeaderAt + 8, piece.height);
  Put<WORD>(r, kHeaderAt + 12, 1);
  Put<WORD>(r, kHeaderAt + 14, colorTable.empty() ? 24 : 8);
  Put<DWORD>(r, kHeaderAt + 16, piece.png ? kBiPng : kBiJpeg);
  Put<DWORD>(r, kHeaderAt + 32, static_cast<DWORD>(colorTable.size() / 4));
  if (!colorTable.empty()) std::memcpy(r.data() + kDataAt, colorTable.data(), colorTable.size());
  if (piece.length != 0) std::memcpy(r.data() + dataAt, piece.bytes, piece.length);
  return r;
}

bool PngColorTable(const std::string& b, std::vector<BYTE>* table) {
  table->clear();
  constexpr size_t kDepthAt = 24;
  constexpr size_t kColourTypeAt = 25;
  constexpr char kPalette = 3;
  // The PNG header chunk comes first, which gives depth and colour type fixed places. Any image
  // but one of 8-bit palette indexes is no failure: the answer is true and the table stays empty.
  if (b.size() <= kColourTypeAt || b[kDepthAt] != 8 || b[kColourTypeAt] != kPalette) return true;
  // Chunks from the header on: u32 length, type, data, CRC.
  for (size_t at = 8; at + 8 <= b.size();) {
    const uint64_t length = uint64_t{Be16(b, at)} << 16 | Be16(b, at + 2);
    // The 12 bytes are the chunk's length, type and CRC. The sum is made in 64 bits, so a huge
    // length cannot wrap past the test.
    if (at + 12 + length > b.size()) return false;
    if (b.compare(at + 4, 4, "PLTE") == 0) {
      if (length == 0 || length % 3 != 0 || length / 3 > 256) return false;
      // PLTE holds red, green, blue; the table wants them reversed with a zero behind: FF 80 00
      // becomes 00 80 FF 00.
      for (size_t i = 0; i < length; i += 3) {
        const size_t rgb = at + 8 + i;
        table->insert(table->end(), {static_cast<BYTE>(b[rgb + 2]), static_cast<BYTE>(b[rgb + 1]),
                                     static_cast<BYTE>(b[rgb]), 0});
      }
      return true;
    }
    if (b.compare(at + 4, 4, "IDAT") == 0) break;  // the palette comes before the image data
    at += 12 + length;
  }
  return false;
}

// Sets the results only when it answers true.
bool CodedImageSize(const std::string& b, WORD* width, WORD* height, bool* png) {
  static const char kPngSignature[] = "\x89PNG\r\n\x1a\n";
  if (b.size() >= 24 && b.compare(0, 8, kPngSignature, 8) == 0 && b.compare(12, 4, "IHDR") == 0) {
    // Width and height are 32-bit fields at 16 and 20, of which only the low halves fit the
    // results.
    if (b[16] != 0 || b[17] != 0 || b[20] != 0 || b[21] != 0) return false;  // wider than 65535
    *width = Be16(b, 18);
    *height = Be16(b, 22);
    *png = true;
    return true;
  }
  if (b.size() < 4 || static_cast<BYTE>(b[0]) != 0xFF || static_cast<BYTE>(b[1]) != 0xD8) return false;
  // Markers up to the frame header (SOF0-SOF15 but DHT, JPG and DAC), which holds height then width.
  for (size_t at = 2; at + 9 <= b.size();) {
    if (static_cast<BYTE>(b[at]) != 0xFF) return false;
    const BYTE marker = static_cast<BYTE>(b[at + 1]);
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      *height = Be16(b, at + 5);
      *width = Be16(b, at + 7);
      *png = false;
      return true;
    }
    // A segment's length counts its own two bytes but not the two of the marker: a length of 16
    // moves on by 18.
    at += 2 + Be16(b, at + 2);
  }
  return false;
}

namespace {

// A JPEG starts with its start-of-image marker, a PNG with its signature: nothing else is read on.
bool MayStartAsCodedImage(std::string_view head) {
  // Cutting a head shorter than the signature is allowed and simply compares unequal.
  return head.substr(0, 2) == "\xFF\xD8" || head.substr(0, 8) == "\x89PNG\r\n\x1A\n";
}

}  // namespace

bool SendCodedImage(SURFOBJ* surface, const std::string& file, LONG x, LONG y, int pieces, std::string* error) {
  std::string bytes;
  if (!kvt::cli::ReadInput(file, {"a coded image", kvt::cli::kLargest32BitFile, MayStartAsCodedImage}, &bytes, error)) {
    *error = "coded image: " + *error;
    return false;
  }
  WORD width = 0, height = 0;
  bool png = false;
  if (!CodedImageSize(bytes, &width, &height, &png)) {
    *error = "coded image: " + file + " is no JPEG or PNG file";
    return false;
  }
  std::vector<BYTE> colorTable;
  if (png && !PngColorTable(bytes, &colorTable)) {
    *error = "coded image: " + file + " is a palette PNG without a whole colour table";
    return false;
  }
  // The gate has to answer 1 before the first piece is sent.
  BYTE open[8] = {8, 0, 0, 0, 1, 0, 0, 0};
  if (DrvEscape(surface, kGate, sizeof(open), open, 0, nullptr) != 1) {
    *error = "coded image: the gate does not open";
    return false;
  }
  const DWORD total = static_cast<DWORD>(bytes.size());
  WORD number = 0;
  for (int i = 0; i < pieces; ++i) {
    // Multiplying in 64 bits keeps large files from overflowing. Each piece starts where the one
    // before ended and the last ends at `total`: 10 bytes in 3 pieces are 0-3, 3-6 and 6-10.
    const DWORD from = static_cast<DWORD>(uint64_t{total} * i / pieces);
    const DWORD to = static_cast<DWORD>(uint64_t{total} * (i + 1) / pieces);
    const std::vector<BYTE> r = CodedPieceRecord({reinterpret_cast<const BYTE*>(bytes.data()) + from, to - from, total,
                                                  from, number, static_cast<SHORT>(x), static_cast<SHORT>(y), width,
                                                  height, png, 0}, colorTable);
    const LONG answer = static_cast<LONG>(DrvEscape(surface, kDirectImage, static_cast<ULONG>(r.size()), const_cast<BYTE*>(r.data()), 0, nullptr));
    // The first piece may get any positive number; after that a different number is a failure too.
    if (answer <= 0 || (number != 0 && answer != number)) {
      *error = "coded image: piece " + std::to_string(i + 1) + " answered " + std::to_string(answer);
      return false;
    }
    number = static_cast<WORD>(answer);
  }
  return true;
}

}  // namespace kvt::print
