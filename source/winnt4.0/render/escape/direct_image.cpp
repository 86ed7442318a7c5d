#include "winnt4.0/render/escape/direct_image.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/engine/engine_draw.h"
#include "winnt4.0/render/commands/direct_image_commands.h"
#include "winnt4.0/render/commands/drawing_commands.h"
#include "winnt4.0/render/doc/job_control.h"
#include "winnt4.0/render/image/merge_image.h"
#include "winnt4.0/render/path/clip.h"
#include "winnt4.0/render/pdev/pdev.h"

namespace kvt::render {

namespace {

constexpr DWORD kRecordSize = 40;
constexpr DWORD kBlitSize = 32;
constexpr DWORD kBitmapHeaderSize = 40;
constexpr DWORD kDestinationSize = 8;
constexpr DWORD kSrcCopy = 0xCC0020;
constexpr DWORD kBiJpeg = 4;
constexpr DWORD kBiPng = 5;
constexpr WORD kLastSequence = 0x3FFF;
constexpr DWORD kFullPalette = 256;
constexpr BYTE kKindRop3 = 2;
constexpr DWORD kRopCopy = 0xCC;

// The device's codes of a coded image: compression and colour model.
constexpr BYTE kCompressionJpeg = 4;
constexpr BYTE kCompressionPng = 8;
constexpr BYTE kModelFromCoding = 5;
constexpr BYTE kModelRgb = 4;
constexpr BYTE kModelIndexed = 11;
constexpr BYTE kBitsPerSample = 8;

WORD U16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD U32(const BYTE* p) { return static_cast<DWORD>(U16(p)) | (static_cast<DWORD>(U16(p + 2)) << 16); }
SHORT I16(const BYTE* p) { return static_cast<SHORT>(U16(p)); }
LONG I32(const BYTE* p) { return static_cast<LONG>(U32(p)); }

// A direct-image record taken apart, every part checked to lie within the record.
struct DirectRecord {
  DirectPiece piece;
  WORD rotation;
  SHORT x, y;
  WORD referenceWidth, referenceHeight;
  WORD width, height;
  const BYTE* destination;  // i16 x, y, width, height; or null
  const BYTE* data;         // the piece's bytes
  bool png;
  WORD bitCount;
  const BYTE* colorTable;  // PNG of 8 bits: 4 bytes an entry (blue, green, red, unused)
  DWORD colorEntries;
};

// 1 with the record read, 0 for a raster operation other than a copy, else the escape's error.
INT ReadRecord(ULONG inSize, const BYTE* in, DirectRecord* r) {
  if (inSize < kRecordSize) return -4;
  const DWORD total = U32(in);
  if (total < kRecordSize || total > inSize) return -4;
  const BYTE* blit = pesc_CulcBltPtr(in, U32(in + 8), total, kBlitSize);
  if (blit == nullptr) return -4;
  if (U32(blit + 28) != kSrcCopy) return 0;
  r->piece = DirectPiece{U32(in + 12), U32(in + 16), U32(in + 20), U16(in + 24)};
  r->rotation = U16(in + 26);
  const DWORD destinationAt = U32(in + 36);
  r->destination = destinationAt == 0 ? nullptr : pesc_CulcBltPtr(in, destinationAt, total, kDestinationSize);
  if (destinationAt != 0 && r->destination == nullptr) return -4;
  const DWORD headerAt = U32(blit + 24);
  const BYTE* header = pesc_CulcBltPtr(in, headerAt, total, kBitmapHeaderSize);
  if (header == nullptr) return -4;
  r->x = I16(blit + 4);
  r->y = I16(blit + 6);
  r->referenceWidth = U16(blit + 8);
  r->referenceHeight = U16(blit + 10);
  r->width = U16(blit + 16);
  r->height = U16(blit + 18);
  // The blit's image size must be the bitmap header's.
  if (U16(blit + 12) != 0 || U16(blit + 14) != 0 || LONG{r->width} != I32(header + 4) ||
      LONG{r->height} != std::labs(I32(header + 8))) {
    return -5;
  }
  if (r->rotation != 0 && r->rotation != 90 && r->rotation != 180 && r->rotation != 270) return -5;
  const DWORD compression = U32(header + 16);
  if (compression != kBiJpeg && compression != kBiPng) return -3;
  r->png = compression == kBiPng;
  r->bitCount = U16(header + 14);
  r->colorTable = nullptr;
  r->colorEntries = 0;
  if (r->png && r->bitCount == 8) {
    const DWORD used = U32(header + 32);
    r->colorEntries = used == 0 || used > 255 ? kFullPalette : used;
    r->colorTable = pesc_CulcBltPtr(in, headerAt + kBitmapHeaderSize, total, r->colorEntries * 4);
    if (r->colorTable == nullptr) return -4;
  } else if (r->png && r->bitCount != 24) {
    return -5;
  }
  r->data = r->piece.length == 0 ? in : pesc_CulcBltPtr(in, U32(blit + 20), total, r->piece.length);
  return r->data == nullptr ? -4 : 1;
}

// Where the image may paint: its destination rectangle, or the whole page.
BOOL ClipImage(Pdev* pdev, const DirectRecord& r) {
  if (r.destination == nullptr) return bDoClipObj(pdev, nullptr, nullptr);
  const LONG x = I16(r.destination);
  const LONG y = I16(r.destination + 2);
  CLIPOBJ clip{};
  clip.iDComplexity = DC_RECT;
  clip.rclBounds = RECTL{x, y, x + I16(r.destination + 4), y + I16(r.destination + 6)};
  return bDoClipObj(pdev, &clip, nullptr);
}

// The header of the coded image, before its first piece.
INT pesc_sendDirectImageHeader(Pdev* pdev, const DirectRecord& r) {
  stream::KvtDirectImageHeader h{};
  h.x = r.x;
  h.y = r.y;
  if (!_rotated_imageMatrix(h.matrix, r.rotation, r.width, r.height, r.referenceWidth, r.referenceHeight)) return -1;
  h.width = r.width;
  h.height = r.height;
  h.bitsPerComponent = kBitsPerSample;
  h.compression = r.png ? kCompressionPng : kCompressionJpeg;
  h.colorModel = !r.png ? kModelFromCoding : r.bitCount == 8 ? kModelIndexed : kModelRgb;
  h.imageBytes = r.piece.total;
  std::vector<BYTE> palette;
  if (r.colorTable != nullptr) {
    for (DWORD i = 0; i < r.colorEntries; ++i) palette.insert(palette.end(), r.colorTable + 4 * i, r.colorTable + 4 * i + 3);
    h.palette = palette.data();
    h.paletteEntries = static_cast<WORD>(r.colorEntries);
  }
  return stream::kvtc_beginimage(&pdev->stream, h);
}

// The first piece opens the image: its clip, a plain copy, its header; then the piece goes out as
// image data, one write, or several when it is longer than one write carries.
INT PDL_pesc_sendPartialImage(Pdev* pdev, const DirectRecord& r, bool first) {
  stream::KvtStream* s = &pdev->stream;
  if (first && (!ClipImage(pdev, r) || !stream::kvt_setropmode(s, kKindRop3, kRopCopy) ||
                pesc_sendDirectImageHeader(pdev, r) != 0)) {
    return -1;
  }
  if (r.piece.length > kDirectPieceLimit) return PDL_pesc_outputOvrImage(pdev, r.data, r.piece.length);
  return r.piece.length == 0 ? 0 : stream::kvtc_drawscanline(s, r.data, r.piece.length);
}

void PadDroppedImage(Pdev* pdev, DWORD missing) {
  static constexpr BYTE kZeros[1024] = {};
  while (missing > 0) {
    const DWORD count = std::min<DWORD>(missing, sizeof(kZeros));
    if (stream::kvtc_drawscanline(&pdev->stream, kZeros, count) != 0) return;
    missing -= count;
  }
}

}  // namespace

INT PDL_pesc_outputOvrImage(Pdev* pdev, const BYTE* data, DWORD length) {
  for (DWORD done = 0; done < length;) {
    const DWORD count = std::min(length - done, kDirectPieceLimit);
    if (stream::kvtc_drawscanline(&pdev->stream, data + done, count) != 0) return -1;
    done += count;
  }
  return 0;
}

const BYTE* pesc_CulcBltPtr(const BYTE* record, DWORD offset, DWORD total, DWORD length) {
  if (record == nullptr || offset == 0 || uint64_t{offset} + length > total) return nullptr;
  return record + offset;
}

WORD pesc_imageContinue(Pdev* pdev, const DirectPiece& piece) {
  EscapeState& e = pdev->escapeState;
  if (e.imageSequence == 0) {
    if (piece.offset != 0 || piece.sequence != 0 || piece.total == 0 || piece.length > piece.total) return 0;
    e.lastImageSequence = e.lastImageSequence >= kLastSequence ? 1 : static_cast<WORD>(e.lastImageSequence + 1);
    e.imageSequence = e.lastImageSequence;
    e.imageTotal = piece.total;
    e.imageReceived = 0;
  } else if (piece.sequence != e.imageSequence) {
    e.imageSequence = 0;  // another image: the one in progress is dropped
    return 0;
  }
  // Pieces follow each other without a gap and never pass the image's end.
  if (piece.offset != e.imageReceived || uint64_t{e.imageReceived} + piece.length > e.imageTotal) return 0;
  const WORD sequence = e.imageSequence;
  e.imageReceived += piece.length;
  if (e.imageReceived == e.imageTotal) {
    e.imageSequence = 0;
    e.imageTotal = 0;
    e.imageReceived = 0;
  }
  return sequence;
}

bool _rotated_imageMatrix(double out[6], WORD rotation, WORD width, WORD height, WORD referenceWidth,
                          WORD referenceHeight) {
  const double sx = referenceWidth != 0 ? static_cast<double>(width) / referenceWidth : 1.0;
  const double sy = referenceHeight != 0 ? static_cast<double>(height) / referenceHeight : 1.0;
  const double w = width;
  const double h = height;
  switch (rotation) {
    case 0: { const double m[6] = {sx, 0, 0, sy, 0, 0}; std::memcpy(out, m, sizeof(m)); return true; }
    case 90: { const double m[6] = {0, -sy, sx, 0, 0, h}; std::memcpy(out, m, sizeof(m)); return true; }
    case 180: { const double m[6] = {-sx, 0, 0, -sy, w, h}; std::memcpy(out, m, sizeof(m)); return true; }
    case 270: { const double m[6] = {0, sy, -sx, 0, w, 0}; std::memcpy(out, m, sizeof(m)); return true; }
    default: return false;
  }
}

void pesc_dropDirectImage(Pdev* pdev) {
  EscapeState& e = pdev->escapeState;
  if (e.imageSequence == 0) return;
  PadDroppedImage(pdev, e.imageTotal - e.imageReceived);
  e.imageSequence = 0;
  e.imageTotal = 0;
  e.imageReceived = 0;
}

INT pesc_ctlfc_DirectBlt(Pdev* pdev, ULONG inSize, const BYTE* in) {
  if (in == nullptr) return -1;
  DirectRecord r{};
  const INT read = ReadRecord(inSize, in, &r);
  if (read != 1) return read;
  const EscapeState& e = pdev->escapeState;
  const bool first = e.imageSequence == 0;
  // A later piece goes on with the open image, on the page its first piece opened.
  if (first && jobCtrl_informStartDDI(pdev) != 0) return -1;
  const DWORD missing = e.imageTotal - e.imageReceived;
  const WORD sequence = pesc_imageContinue(pdev, r.piece);
  if (sequence == 0) {
    // A dropped image still gets the bytes its header announced, so the stream after it stays whole.
    if (!first && e.imageSequence == 0) PadDroppedImage(pdev, missing);
    return -4;
  }
  if (first && !SendMergeImage(pdev)) return -1;
  return PDL_pesc_sendPartialImage(pdev, r, first) == 0 ? sequence : -1;
}

}  // namespace kvt::render
