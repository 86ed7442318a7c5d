// The quarter-turn image turner used before compression. One handle per job; its work buffer is
// reused for every image and only grows, and a turned image stays valid until the next turn.
#pragma once

#include "platform/win/types.h"

struct ImgRotHandle {
  DWORD size;  // bytes of the work buffer
  BYTE* buffer;
};

enum ImgRotResult { kImgRotDone = 0, kImgRotNotDone = 1 };

ImgRotHandle* imgrot_CreateHandle();
void imgrot_DeleteHandle(ImgRotHandle* handle);

// Turns width x height pixels of 8, 16, 24 or 32 bits a quarter turn clockwise: source (column i,
// row j) goes to destination row i, column height - 1 - j. Destination rows are height pixels,
// padded to a multiple of rowAlignment bytes. 0 done (*out points into the handle's buffer), 1 not
// done (another depth, a bad size, or no memory).
int imgrot_ImageRotation(ImgRotHandle* handle, LONG width, LONG height, LONG sourceRowBytes, LONG bitsPerPixel,
                         const BYTE* data, LONG rowAlignment, BYTE** out);
