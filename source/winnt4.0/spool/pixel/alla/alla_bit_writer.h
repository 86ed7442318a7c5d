// The bit writer of the ALLA coder: prefix codes appended most significant bit first into the output
// buffer of the current call, with the pending bits and the code table carried from call to call.
// Whole bytes gather in the pending word and go out when it fills and at flushBytes, which every call
// of the coder ends with.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// The symbols of the two code tables: 0 a literal, 1-5 runs, 6 the escape of the markers.
enum AllaSymbol : int {
  kAllaLiteral = 0,
  kAllaRun1 = 1,
  kAllaEscape = 6,
};

struct AllaBitWriter {
  uint64_t pending = 0;  // pendingCount bits (at most 64), the oldest the most significant
  DWORD pendingCount = 0;
  int table = 0;  // code table in use, 0 or 1
  BYTE* out = nullptr;
  DWORD capacity = 0;
  DWORD written = 0;
  bool overflow = false;  // a byte did not fit into the output buffer
};

// Starts a new output buffer; the pending bits and the table stay (QomoHuffEncReset).
void QomoHuffEncReset(AllaBitWriter* w, BYTE* out, DWORD capacity);

// Writes the whole bytes of the pending bits into the output buffer; fewer than 8 bits stay.
inline void flushBytes(AllaBitWriter* w) {
  while (w->pendingCount >= 8) {
    w->pendingCount -= 8;
    if (w->written >= w->capacity) {
      w->overflow = true;
    } else {
      w->out[w->written++] = static_cast<BYTE>(w->pending >> w->pendingCount);
    }
  }
  w->pending &= (uint64_t{1} << w->pendingCount) - 1;
}

// Appends the low count bits of value (count at most 32).
inline void putBitsX(AllaBitWriter* w, DWORD value, DWORD count) {
  if (w->pendingCount + count > 64) flushBytes(w);
  w->pending = (w->pending << count) | (value & ((uint64_t{1} << count) - 1));
  w->pendingCount += count;
}

// Appends the code of a symbol in the current table.
void putCode(AllaBitWriter* w, int symbol);

// Appends the run-length code of n (1-17057).
void putRun(AllaBitWriter* w, DWORD n);

// Appends the difference code of d (-255..255), folded modulo 256.
void encodeDiff(AllaBitWriter* w, int d);

// Appends a literal: its code, then the difference of each of `components` bytes of the pixel at
// `pixel` from the pixel at `left`.
void encodeLiteral(AllaBitWriter* w, const BYTE* pixel, const BYTE* left, DWORD components);

// Switches to the other table and writes the table-switch marker.
void encodeDHT(AllaBitWriter* w);

// Writes the end-of-image marker and pads the last byte with 1 bits, writing every byte.
void encodeEOI(AllaBitWriter* w);
