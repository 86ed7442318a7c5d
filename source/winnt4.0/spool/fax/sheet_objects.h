// The device-language objects of the fax send sheet, written straight into a buffer of known room:
// two code bytes, then parameters, every number big-endian and floats as IEEE singles. Each writer
// answers the bytes it wrote, or -1 (nothing written) when the object does not fit the room left.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

struct CfaxBuffer {
  BYTE* data;
  size_t size;
  size_t at = 0;  // the write position
};

INT _cfax_putbyte(CfaxBuffer* b, BYTE value);
INT _cfax_putword(CfaxBuffer* b, WORD value);
INT _cfax_putdword(CfaxBuffer* b, DWORD value);
INT _cfax_putfloat(CfaxBuffer* b, float value);
INT _cfax_putstringbytes(CfaxBuffer* b, const char* bytes, size_t count);

// "AR": the clip reset.
INT _cfax_InitClip(CfaxBuffer* b);
// "AK" with the draw mode.
INT _cfax_SetDrawMode(CfaxBuffer* b, BYTE mode);
// "AL" with the kind and the raster operation.
INT _cfax_SendRopMode(CfaxBuffer* b, BYTE kind, DWORD rop);
// "AM": solid black.
INT _cfax_SetSolidColor(CfaxBuffer* b);
// "DA" with the font id.
INT _cfax_SetFontID(CfaxBuffer* b, WORD fontId);
// "Db" with the six numbers of the font matrix.
INT _cfax_SetMatrix(CfaxBuffer* b, const float matrix[6]);
// "Dd": one line of ANSI bytes at x, y with one advance per character.
INT _cfax_SetFontStringB(CfaxBuffer* b, float x, float y, const float* advances, WORD advanceCount, const char* text,
                         WORD byteCount);
// "Eg": the overlay of the registered form of that ANSI name (name length + 29 bytes).
INT _cfax_formoverlayF(CfaxBuffer* b, const char* name, WORD nameLength);

// Object sizes.
inline constexpr size_t kCfaxOpeningSize = 19;  // AR, AK, AL and AM
inline constexpr size_t kCfaxFontIdSize = 4;
inline constexpr size_t kCfaxMatrixSize = 26;
inline constexpr size_t CfaxStringSize(size_t bytes) { return 15 + 5 * bytes; }
inline constexpr size_t CfaxOverlaySize(size_t nameLength) { return nameLength + 29; }
