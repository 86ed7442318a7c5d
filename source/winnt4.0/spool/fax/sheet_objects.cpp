/*
 * Serialises drawing objects into a caller's buffer, with every byte passing through Put, which
 * alone moves the write position. Objects with parameters go through Object, which checks the room
 * for the whole object before its body writes the first byte. An object that does not fit
 * therefore leaves the buffer as it was. The sizes given to Object must match what the bodies
 * write.
 */
#include "winnt4.0/spool/fax/sheet_objects.h"

#include <cstring>

namespace {

constexpr BYTE kDrawModeLength = 1;
constexpr BYTE kSolidModel = 2, kColorModel = 4;

bool Room(const CfaxBuffer* b, size_t count) {
  // The position is compared with the size first so that the subtraction cannot wrap. Comparing
  // against the room left also avoids an overflow that at + count could have.
  return b != nullptr && b->data != nullptr && b->at <= b->size && count <= b->size - b->at;
}

INT Put(CfaxBuffer* b, const void* bytes, size_t count) {
  if (!Room(b, count)) return -1;
  std::memcpy(b->data + b->at, bytes, count);
  b->at += count;
  return static_cast<INT>(count);
}

INT Code(CfaxBuffer* b, char first, char second) {
  const char code[2] = {first, second};
  return Put(b, code, 2);
}

// Writes an object whose whole size is known first: all of it, or nothing.
template <typename Body>
INT Object(CfaxBuffer* b, size_t size, Body body) {
  // The bodies ignore the results of their inner writes, which is right only because the full size
  // is tested here. A size stated too small would let an object be cut in the middle.
  if (!Room(b, size)) return -1;
  const size_t start = b->at;
  body();
  return static_cast<INT>(b->at - start);
}

}  // namespace

INT _cfax_putbyte(CfaxBuffer* b, BYTE value) { return Put(b, &value, 1); }

INT _cfax_putword(CfaxBuffer* b, WORD value) {
  // High byte first whatever the processor's order: 0x1234 is written as 12 34.
  const BYTE bytes[2] = {static_cast<BYTE>(value >> 8), static_cast<BYTE>(value)};
  return Put(b, bytes, 2);
}

INT _cfax_putdword(CfaxBuffer* b, DWORD value) {
  const BYTE bytes[4] = {static_cast<BYTE>(value >> 24), static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8),
                         static_cast<BYTE>(value)};
  return Put(b, bytes, 4);
}

INT _cfax_putfloat(CfaxBuffer* b, float value) {
  // Copies the bit pattern instead of converting the value: 1.0 goes out as 3F 80 00 00.
  DWORD bits = 0;
  std::memcpy(&bits, &value, 4);
  return _cfax_putdword(b, bits);
}

INT _cfax_putstringbytes(CfaxBuffer* b, const char* bytes, size_t count) {
  if (bytes == nullptr && count != 0) return -1;
  return Put(b, bytes, count);
}

INT _cfax_InitClip(CfaxBuffer* b) { return Code(b, 'A', 'R'); }

INT _cfax_SetDrawMode(CfaxBuffer* b, BYTE mode) {
  return Object(b, 2 + kDrawModeLength, [&] {
    Code(b, 'A', 'K');
    _cfax_putbyte(b, mode);
  });
}

// Code, kind and operation make 2 + 1 + 4 = 7 bytes. With AR at 2, AK at 3 and AM at 7 this adds
// up to kCfaxOpeningSize, which has to change with any of them.
INT _cfax_SendRopMode(CfaxBuffer* b, BYTE kind, DWORD rop) {
  return Object(b, 7, [&] {
    Code(b, 'A', 'L');
    _cfax_putbyte(b, kind);
    _cfax_putdword(b, rop);
  });
}

INT _cfax_SetSolidColor(CfaxBuffer* b) {
  return Object(b, 7, [&] {
    Code(b, 'A', 'M');
    const BYTE black[5] = {kSolidModel, kColorModel, 0, 0, 0};
    Put(b, black, sizeof(black));
  });
}

INT _cfax_SetFontID(CfaxBuffer* b, WORD fontId) {
  return Object(b, kCfaxFontIdSize, [&] {
    Code(b, 'D', 'A');
    _cfax_putword(b, fontId);
  });
}

INT _cfax_SetMatrix(CfaxBuffer* b, const float matrix[6]) {
  if (matrix == nullptr) return -1;
  return Object(b, kCfaxMatrixSize, [&] {
    Code(b, 'D', 'b');
    for (int i = 0; i < 6; ++i) _cfax_putfloat(b, matrix[i]);
  });
}

INT _cfax_SetFontStringB(CfaxBuffer* b, float x, float y, const float* advances, WORD advanceCount, const char* text,
                         WORD byteCount) {
  if ((advances == nullptr && advanceCount != 0) || (text == nullptr && byteCount != 0)) return -1;
  // The fixed parts make 15 bytes. Three single-byte characters give 15 + 12 + 3 = 30, the same as
  // CfaxStringSize(3); one double-byte character gives 15 + 4 + 2 = 21 where CfaxStringSize(2)
  // reserves 25.
  const size_t size = 2 + 4 + 4 + 1 + 2 + 4 * size_t{advanceCount} + 2 + byteCount;
  return Object(b, size, [&] {
    Code(b, 'D', 'd');
    _cfax_putfloat(b, x);
    _cfax_putfloat(b, y);
    _cfax_putbyte(b, 2);
    _cfax_putword(b, advanceCount);
    for (WORD i = 0; i < advanceCount; ++i) _cfax_putfloat(b, advances[i]);
    _cfax_putword(b, byteCount);
    _cfax_putstringbytes(b, text, byteCount);
  });
}

INT _cfax_formoverlayF(CfaxBuffer* b, const char* name, WORD nameLength) {
  if (name == nullptr && nameLength != 0) return -1;
  return Object(b, CfaxOverlaySize(nameLength), [&] {
    Code(b, 'E', 'g');
    _cfax_putword(b, nameLength);
    _cfax_putstringbytes(b, name, nameLength);
    // The identity matrix places the form unscaled and unshifted. Its 24 bytes, the code, the
    // length and the closing byte are the 29 added to the name, so "Cover1" takes 35.
    const float identity[6] = {1, 0, 0, 1, 0, 0};
    for (float v : identity) _cfax_putfloat(b, v);
    _cfax_putbyte(b, 0);
  });
}
