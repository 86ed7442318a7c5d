// ALLA lossless image coder (compression method 8) for 8-bit gray and 24-bit RGB images: a row-by-row
// predictive coder whose runs repeat one of five neighbour predictions and whose literals are
// differences from the left neighbour. The output is a bit stream without header.
#pragma once

#include "platform/win/types.h"

struct AllaEncoder;

// Creates the encoder of one image: bits per pixel 8, 24 or 32; height 0 means unlimited rows.
// NULL for another depth, a width below 1, a row longer than the coder can hold, or no memory.
AllaEncoder* allaEncInit(LONG width, LONG height, LONG bitsPerPixel);

// Codes one input row (1, 3 or 4 bytes per pixel) into output; the bytes written, or -1 when the
// encoder refuses rows (all rows done, an earlier failure) or the output did not fit.
LONG allaEncLine(AllaEncoder* enc, const BYTE* row, BYTE* output, DWORD room);

// Codes the pending run and the end-of-image marker into output and frees the encoder in any case;
// the bytes written, or -1 (no output, no room, or an encoder that had failed).
LONG allaEncTerminate(AllaEncoder* enc, BYTE* output, DWORD room);
