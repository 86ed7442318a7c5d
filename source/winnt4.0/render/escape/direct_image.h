// Direct images (escape 0x1072): an application hands over a JPEG or PNG image as it is coded, in
// pieces; the device decodes it. Every offset the record names is checked to lie, with what is read
// there, within the record and the input.
#pragma once

#include "platform/win/types.h"

namespace kvt::render {

struct Pdev;

constexpr DWORD kDirectPieceLimit = 0xFF00;  // image bytes one image-data write carries at most

// The piece of an image one escape carries.
struct DirectPiece {
  DWORD total;       // bytes of the whole coded image
  DWORD offset;      // of this piece within the image
  DWORD length;
  WORD sequence;     // 0 for the first piece, then the number the first piece got
};

// record + offset when `length` bytes from there lie within the record's first `total` bytes; null
// for offset 0 or anything beyond.
const BYTE* pesc_CulcBltPtr(const BYTE* record, DWORD offset, DWORD total, DWORD length);

// Counts the piece into the image in progress: the image's sequence number (1-0x3FFF), or 0 when the
// piece does not follow on (a piece of another image drops the image in progress).
WORD pesc_imageContinue(Pdev* pdev, const DirectPiece& piece);

// A piece longer than one image-data write carries goes out as several writes of at most
// kDirectPieceLimit bytes; 0, or -1 when a write fails.
INT PDL_pesc_outputOvrImage(Pdev* pdev, const BYTE* data, DWORD length);

// The image matrix for a rotation of 0, 90, 180 or 270 degrees, scaled by the image size over the
// reference size (1 without one). False for another rotation.
bool _rotated_imageMatrix(double out[6], WORD rotation, WORD width, WORD height, WORD referenceWidth,
                          WORD referenceHeight);

// An image still coming when its page ends, or when anything else is drawn, gets the rest of its
// announced bytes as zeros, so the stream after it stays whole; the image is dropped.
void pesc_dropDirectImage(Pdev* pdev);

// Escape 0x1072: the image's sequence number, 0 when not available, or a negative error.
INT pesc_ctlfc_DirectBlt(Pdev* pdev, ULONG inSize, const BYTE* in);

}  // namespace kvt::render
