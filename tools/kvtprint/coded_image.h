// A JPEG or PNG file sent as an application sends it: the private gate opened, then the coded bytes
// in pieces through the direct-image escape, every piece answered with the image's number.
#pragma once

#include <string>
#include <vector>

#include "winnt4.0/render/ddi/ddi_types.h"

namespace kvt::print {

// One piece of a coded image as the direct-image escape takes it.
struct CodedPiece {
  const BYTE* bytes;
  DWORD length;
  DWORD total;     // bytes of the whole image
  DWORD offset;    // of the piece within the image
  WORD sequence;   // 0 for the first piece, then the number it got
  SHORT x, y;
  WORD width, height;
  bool png;
  WORD rotation;
};

// The escape's record: the record fields, the blit parameters, the bitmap header, the piece.
std::vector<BYTE> CodedPieceRecord(const CodedPiece& piece);

// The file's pixel size from its JPEG frame header or PNG header; false for another file.
bool CodedImageSize(const std::string& bytes, WORD* width, WORD* height, bool* png);

// Sends the file at (x, y) in `pieces` pieces; false with the reason when a piece is refused.
bool SendCodedImage(SURFOBJ* surface, const std::string& file, LONG x, LONG y, int pieces, std::string* error);

}  // namespace kvt::print
