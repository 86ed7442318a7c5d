// The library's six entry points. A handle holds one bitmap's set-up and, once coded, its output.
#include <algorithm>
#include <new>
#include <vector>

#include "platform/addons/qvcmp/delta_row_encoder.h"
#include "platform/addons/qvcmp/g4_encoder.h"
#include "platform/addons/qvcmp/qvcmp.h"

namespace {

constexpr LONG kOk = 0;
constexpr LONG kRefused = 1;

// A handle moves through InitBitmap, CompressBitmap, GetBitmap and FinishBitmap. A kind other than
// 0 marks the set-up as done, and `coded` marks `output` as ready to fetch.
struct CompressState {
  LONG kind = 0;  // 0: no bitmap set up
  LONG width = 0;
  LONG lines = 0;
  LONG bytesPerLine = 0;
  bool coded = false;
  std::vector<uint8_t> output;
};

CompressState* QvcmpExportsStateOf(QvcmpHandle handle) { return static_cast<CompressState*>(handle); }

}  // namespace

#define QVCMP_EXPORT extern "C" __attribute__((visibility("default")))

QVCMP_EXPORT QvcmpHandle qvcmp_LoadCompress() { return new (std::nothrow) CompressState; }

QVCMP_EXPORT LONG qvcmp_InitBitmap(QvcmpHandle handle, LONG kind, LONG width, LONG lines, LONG bytesPerLine) {
  CompressState* state = QvcmpExportsStateOf(handle);
  if (state == nullptr || (kind != kQvcmpKindMmr && kind != kQvcmpKindDeltaRow)) return kRefused;
  // A row must hold all its pixels, with bits rounded up to whole bytes: a width of 9 gives (9 +
  // 7) / 8 = 2, so bytesPerLine 1 is refused and 2 or more is accepted.
  if (width < 1 || lines < 1 || bytesPerLine < (width + 7) / 8) return kRefused;
  *state = CompressState{kind, width, lines, bytesPerLine, false, {}};
  return kOk;
}

QVCMP_EXPORT LONG qvcmp_CompressBitmap(QvcmpHandle handle, const BYTE* bitmap, LONG lines, LONG* codedSize) {
  CompressState* state = QvcmpExportsStateOf(handle);
  if (state == nullptr || state->kind == 0 || bitmap == nullptr || codedSize == nullptr) return kRefused;
  // The bitmap must have exactly the line count given to qvcmp_InitBitmap.
  if (lines != state->lines) return kRefused;
  // Running out of memory becomes a refusal here, so that std::bad_alloc does not leave through
  // the C interface.
  try {
    if (state->kind == kQvcmpKindMmr) {
      state->output = G4Encode(bitmap, state->width, lines, state->bytesPerLine);
    } else if (!DeltaRowEncode(bitmap, lines, state->bytesPerLine, state->output)) {
      return kRefused;
    }
  } catch (const std::bad_alloc&) {
    return kRefused;
  }
  // The size is answered as a LONG, so output beyond the largest positive 32-bit value is refused.
  if (state->output.size() > 0x7FFFFFFF) return kRefused;
  state->coded = true;
  *codedSize = static_cast<LONG>(state->output.size());
  return kOk;
}

QVCMP_EXPORT LONG qvcmp_GetBitmap(QvcmpHandle handle, BYTE* out) {
  CompressState* state = QvcmpExportsStateOf(handle);
  // The call takes no buffer size: `out` must have room for the codedSize that
  // qvcmp_CompressBitmap answered. The output stays in the handle, so it can be fetched again.
  if (state == nullptr || !state->coded || out == nullptr) return kRefused;
  std::copy(state->output.begin(), state->output.end(), out);
  return kOk;
}

QVCMP_EXPORT LONG qvcmp_FinishBitmap(QvcmpHandle handle) {
  CompressState* state = QvcmpExportsStateOf(handle);
  // Finishing resets the handle to its blank state, ready for another qvcmp_InitBitmap. A second
  // finish in a row is refused, because kind is 0 again.
  if (state == nullptr || state->kind == 0) return kRefused;
  *state = CompressState{};
  return kOk;
}

QVCMP_EXPORT LONG qvcmp_FreeCompress(QvcmpHandle handle) {
  if (handle == nullptr) return kRefused;
  delete QvcmpExportsStateOf(handle);
  return kOk;
}
