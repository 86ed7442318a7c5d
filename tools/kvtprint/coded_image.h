// A JPEG or PNG file sent as an application sends it: the private gate opened, then the coded bytes
// in pieces through the direct-image escape, every piece answered with the image's number.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/ddi_types.h"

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

// The escape's record: the record fields, the blit parameters, the bitmap header, the piece. A PNG
// with a colour table (4 bytes an entry: blue, green, red, 0) is described as 8 bits a pixel with
// the table after the header; without one as 24 bits.
std::vector<BYTE> CodedPieceRecord(const CodedPiece& piece, const std::vector<BYTE>& colorTable = {});

// The file's pixel size from its JPEG frame header or PNG header; false for another file.
bool CodedImageSize(const std::string& bytes, WORD* width, WORD* height, bool* png);

// The colour table of a PNG of 8-bit palette indexes, from its PLTE chunk, as CodedPieceRecord takes
// it; empty for any other PNG. False for a palette PNG whose PLTE chunk is missing or damaged.
bool PngColorTable(const std::string& bytes, std::vector<BYTE>* table);

// Sends the file at (x, y) in `pieces` pieces; false with the reason when a piece is refused.
bool SendCodedImage(SURFOBJ* surface, const std::string& file, LONG x, LONG y, int pieces, std::string* error);

}  // namespace kvt::print
