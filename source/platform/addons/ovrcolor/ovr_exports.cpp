// The stand-in colour library: a per-channel level stretch learnt from one run of images.
#include <algorithm>
#include <new>

#include "platform/addons/ovrcolor/ovr.h"

namespace {

// The limits start crossed, so the first byte seen of a channel sets both. If no image comes, high
// minus low is -255, which BuildTables treats as nothing to stretch.
struct OvrState {
  BYTE mode = 0;
  bool open = false;   // between begin and end
  bool ready = false;  // end came after at least one image
  BYTE low[3] = {255, 255, 255};
  BYTE high[3] = {0, 0, 0};
  BYTE table[3][256] = {};
};

OvrState* OvrExportsStateOf(OvrHandle handle) { return static_cast<OvrState*>(handle); }

// Multiplied in 64 bits so that large sides cannot overflow; the cap of 2^28 pixels also bounds
// the byte counts computed later.
bool SizeOk(LONG width, LONG height) { return width > 0 && height > 0 && static_cast<int64_t>(width) * height <= (1LL << 28); }

void BuildTables(OvrState& s) {
  for (int c = 0; c < 3; ++c) {
    const int low = s.low[c], span = s.mode == kOvrModeStretch ? s.high[c] - s.low[c] : 0;
    for (int v = 0; v < 256; ++v) {
      // With low 50 and high 200, 125 becomes 75 * 255 / 150 = 127, while 30 gives -34 and is
      // clamped to 0. A channel of one single value has span 0 and stays unchanged.
      s.table[c][v] = span <= 0 ? static_cast<BYTE>(v) : static_cast<BYTE>(std::clamp((v - low) * 255 / span, 0, 255));
    }
  }
}

}  // namespace

#define OVR_EXPORT extern "C" __attribute__((visibility("default")))

OVR_EXPORT OvrHandle Ovr_LoadOvr32(LPCWSTR dataPath) {
  if (dataPath == nullptr) return nullptr;
  return new (std::nothrow) OvrState;
}

OVR_EXPORT WORD Ovr_FreeOvr32(OvrHandle handle) {
  if (handle == nullptr) return kOvrFailed;
  delete OvrExportsStateOf(handle);
  return kOvrOk;
}

// Drops everything learnt before, including a finished table. Any mode is accepted; those other
// than stretch lead to identity tables.
OVR_EXPORT WORD Ovr_CreateParam_Begin32(OvrHandle handle, BYTE mode) {
  if (handle == nullptr) return kOvrFailed;
  *OvrExportsStateOf(handle) = OvrState{};
  OvrExportsStateOf(handle)->mode = mode;
  OvrExportsStateOf(handle)->open = true;
  return kOvrOk;
}

OVR_EXPORT WORD Ovr_CreateParam32(OvrHandle handle, const BYTE* data, LONG width, LONG height) {
  if (handle == nullptr || data == nullptr || !SizeOk(width, height) || !OvrExportsStateOf(handle)->open) return kOvrFailed;
  OvrState& s = *OvrExportsStateOf(handle);
  // Rows are taken as packed without padding, so the index modulo 3 gives the channel across the
  // whole image.
  const size_t bytes = static_cast<size_t>(width) * height * 3;
  for (size_t i = 0; i < bytes; ++i) {
    const int c = static_cast<int>(i % 3);
    s.low[c] = std::min(s.low[c], data[i]);
    s.high[c] = std::max(s.high[c], data[i]);
  }
  return kOvrOk;
}

OVR_EXPORT WORD Ovr_CreateParam_End32(OvrHandle handle) {
  if (handle == nullptr || !OvrExportsStateOf(handle)->open) return kOvrFailed;
  OvrState& s = *OvrExportsStateOf(handle);
  s.open = false;
  // Set even when the run saw no image; the tables then copy the input.
  s.ready = true;
  BuildTables(s);
  return kOvrOk;
}

// Clears only the ready mark: conversion is refused until another run begins, but a run still open
// carries on.
OVR_EXPORT WORD Ovr_DeleteParam32(OvrHandle handle) {
  if (handle == nullptr) return kOvrFailed;
  OvrExportsStateOf(handle)->ready = false;
  return kOvrOk;
}

OVR_EXPORT WORD Ovr_ColorConvert32(OvrHandle handle, const BYTE* data, BYTE* out, LONG width, LONG height) {
  if (handle == nullptr || data == nullptr || out == nullptr || !SizeOk(width, height)) return kOvrFailed;
  OvrState& s = *OvrExportsStateOf(handle);
  if (!s.ready && !s.open) return kOvrFailed;
  if (s.open) BuildTables(s);  // an early flush converts with what the run has seen so far
  const size_t bytes = static_cast<size_t>(width) * height * 3;
  // Each output byte depends only on the input byte at the same index, so out may be the same
  // buffer as data.
  for (size_t i = 0; i < bytes; ++i) out[i] = s.table[i % 3][data[i]];
  return kOvrOk;
}
