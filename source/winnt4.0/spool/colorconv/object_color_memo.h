// What the colours of text and graphics objects need from the job, kept for the whole job: the
// settings items every colour looks at, and the answers of recent conversions of single colours
// (the objects of a page repeat their colours).
#pragma once

#include <array>
#include <cstdint>

#include "platform/win/types.h"

struct ColorParamBlock;

// Items 270, 455 and 454 as the colour of an object uses them. They are read on first use and again
// after the job receives a new devmode or printer data.
struct ObjectColorItems {
  enum Use : BYTE {
    kUnread,
    kNothingToApply,  // no devmode came with the job
    kUnreadable,      // the colour mode cannot be read: every colour object fails
    kApply,
  };
  Use use = kUnread;
  DWORD colorMode = 0;
  DWORD grayHandling = 0;
  DWORD blackHandling = 0;
};

// Single colours converted with the job's parameters: the answer depends only on the steps, the
// object kind and the colour, so a colour seen before is answered from a direct-mapped table (a
// newer colour takes its slot).
class ColorMemo {
 public:
  // ColorConv_ConvertTextGraph of one B, G, R colour into out (three bytes).
  int Convert(const ColorParamBlock* block, WORD steps, int kind, const BYTE* bgr, BYTE* out);

 private:
  struct Entry {
    uint32_t key = 0;  // 0: empty
    int32_t result = 0;
    BYTE out[3] = {};
  };
  static uint32_t Key(WORD steps, int kind, const BYTE* bgr);
  static size_t SlotOf(uint32_t key);

  std::array<Entry, 256> entries_{};
};
