// Image compression before the attribute cache: the method choice and the coders that replace an
// image's raw data by coded data when that is smaller.
//
// The parser's image objects are not defined yet; an image reaches this stage through
// ImageCompRequest, which the parser fills from the draw-image payload and reads back afterwards.
#pragma once

#include "platform/win/types.h"

class ImageTempFile;
struct CompressLibrary;

// Compression methods of the device language.
enum ImageCompMethod : BYTE {
  kCompMethodNone = 1,
  kCompMethodJpeg = 4,
  kCompMethodDeltaRow = 6,
  kCompMethodMmr = 7,
  kCompMethodAlla = 8,
};

// Colour models met here.
enum ImageColorModel : BYTE {
  kColorModelGray = 3,         // 8 bits, 0 = white (ink amount)
  kColorModelRgb = 4,          // 24 bits, stored B, G, R
  kColorModelJpeg = 5,         // the data is a JPEG stream
  kColorModelGrayPalette = 10, // one gray byte per palette entry
  kColorModelIndexed = 11,
};

// Coder results; bit 0x1000 means the raw data was destroyed.
enum ImageCompResult : DWORD {
  kCompReplaced = 0,
  kCompRefused = 2,
  kCompNotSmaller = 3,
  kCompNoMemory = 4,
  kCompTempFileFailed = 5,
  kCompBadArguments = 16,
  kCompDataDestroyed = 0x1000,
  kCompReadBackFailed = 0x1005,
};

// Results of ImageComp_CompressImageData.
enum ImageCompOutcome : DWORD { kCompDone = 0, kCompLeftRaw = 1, kCompFatal = 4096 };

inline constexpr DWORD kCompMinimumBytes = 1024;
inline constexpr BYTE kRopKindCode = 2;
inline constexpr DWORD kRopSourceCopy = 0xCC;

struct ImageCompRequest {
  DWORD imageFlag = 0;     // 1: the payload carries image data
  DWORD bitsPerPixel = 0;  // 24 for colour model 4
  LONG width = 0;
  LONG height = 0;
  BYTE method = kCompMethodNone;  // written on success
  BYTE requestedMethod = kCompMethodNone;
  BYTE colorModel = 0;
  DWORD byteCount = 0;            // bytes of the data buffer; the coded size on success
  BYTE* palette = nullptr;
  DWORD paletteBytes = 0;
  ImageTempFile* tempFile = nullptr;  // the job's image temporary file
  BYTE ropKind = 0;                   // current raster operation of the job
  DWORD ropCode = 0;
  CompressLibrary* compressLibrary = nullptr;  // NULL when not loaded
};

// Bytes of one packed row: width x 3 for model 4, else (width x bits per pixel + 7) / 8.
DWORD ImageComp_RowBytes(const ImageCompRequest& request);

// 0 done (compressed or left raw), 1 left raw, 4096 fatal (the data was destroyed).
DWORD ImageComp_CompressImageData(ImageCompRequest& request, BYTE* data);
// The method for this image into *method; 1 when it is 1 (no compression), else 0.
DWORD ImageComp_GetCompressMethod(const ImageCompRequest& request, const BYTE* data, BYTE* method);
DWORD ImageComp_CompressImageData_byMethod(ImageCompRequest& request, BYTE* data, BYTE method);

DWORD _ImageComp_CompressByALLA(ImageCompRequest& request, BYTE* data);
DWORD _ImageComp_CompressByJPEG(ImageCompRequest& request, BYTE* data);
DWORD _ImageComp_CompressByDeltaRowMMR(ImageCompRequest& request, BYTE* data, BYTE method);

// Kind 1 inverts every palette byte, 2 every data byte, 3 maps every data byte through the palette.
enum GrayConversion { kGrayInvertPalette = 1, kGrayInvertData = 2, kGrayThroughPalette = 3 };
void _ImageComp_ConvertGrayImage(int kind, ImageCompRequest& request, BYTE* data);
