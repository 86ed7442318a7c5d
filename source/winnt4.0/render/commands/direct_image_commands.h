// Images an application hands over already coded (JPEG, PNG): the 'C','q' header from the
// application's image header, then the coded bytes in pieces. 0 written, -1 refused or failed.
#pragma once

#include "winnt4.0/render/stream/kvt_stream.h"

namespace kvt::stream {

struct KvtDirectImageHeader {
  double x;
  double y;
  double matrix[6];  // m11, m12, m21, m22, dx, dy
  WORD width;
  WORD height;
  DWORD maskBytes;  // 0: no mask
  BYTE colorModel;  // 11 indexed, 4 RGB, 5 as the coding says; 8, 9 and 10 are refused
  BYTE bitsPerComponent;
  BYTE compression;
  DWORD imageBytes;
  WORD requestedMethod;
  const BYTE* palette;  // indexed: 3 bytes per entry
  WORD paletteEntries;
};

// 'C','q' with the header's fields; an indexed image's palette follows at once.
INT kvtc_beginimage(PKVTSTREAM s, const KvtDirectImageHeader& header);
// Image bytes of the open 'C','q'; at most 65535 bytes a call (a longer piece is refused).
INT kvtc_drawscanline(PKVTSTREAM s, const BYTE* bytes, DWORD count);

}  // namespace kvt::stream
