// Resolution reduction of large images: the image is resampled to the device's image resolution by
// area weights (in 1/256) before it is written, at most 14 source pixels to one output pixel.
#pragma once

#include <vector>

#include "platform/engine/ddi_types.h"

namespace kvt::render {

struct Pdev;

// One output pixel's source span: first and last source index with their weights in 1/256.
struct DdaEntry {
  WORD first;
  WORD firstWeight;
  WORD last;
  WORD lastWeight;
};

constexpr ULONG kMaxReduction = 14;
constexpr ULONG kMaxKeptRows = 16;

struct ResoConv {
  DWORD mode = 0;
  DWORD outputWidth = 0;
  DWORD sourceWidth = 0;
  DWORD sourceHeight = 0;
  DWORD outputHeight = 0;
  DWORD xResolution = 0;
  DWORD yResolution = 0;
  DWORD targetResolution = 0;
  std::vector<std::vector<BYTE>> keptRows;  // source rows of the output row in progress
  std::vector<std::vector<BYTE>> reducedRows;
  std::vector<BYTE> outputRow;
  std::vector<DdaEntry> xTable;
  std::vector<DdaEntry> yTable;
  DWORD keptCount = 0;
  DWORD receivedRows = 0;
  DWORD outputRows = 0;
};

std::vector<DdaEntry> _rv_ComputeDDA(DWORD sourceSize, DWORD outputSize);
BOOL ResoConv_Init(ResoConv* conv, DWORD mode, DWORD xResolution, DWORD yResolution, DWORD targetResolution);
BOOL ResoConv_GetNewSize(ResoConv* conv, LONG sourceWidth, LONG sourceHeight, LONG targetWidth, LONG targetHeight,
                         LONG* outWidth, LONG* outHeight);
BOOL ResoConv_CreateConvParam(ResoConv* conv, LONG sourceWidth, LONG sourceHeight, LONG outWidth, LONG outHeight);
// Bytes of a finished output row, 0 when none is finished yet, -1 on error.
int ResoConv_ConvertData(ResoConv* conv, const BYTE* row, ULONG bytes, ULONG bitsPerPixel);
void ResoConv_GetLineData(const ResoConv* conv, BYTE* target, ULONG length);

// Sets a conversion up for an image drawn into `target` when the devmode asks for it and the image
// gets smaller; false when the image goes without.
bool ResoConv_Setup(Pdev* pdev, ResoConv* conv, LONG sourceWidth, LONG sourceHeight, const RECTL& target);

}  // namespace kvt::render
