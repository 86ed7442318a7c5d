// Field layouts of payloads for the decoder: "name:type" items separated by spaces.
// Types: u8 u16 i16 u32 i32 f32, rgb (colour-space byte and three colour bytes), zN (N reserved
// bytes, shown only when not zero), wsN (N UTF-16 characters, shown as text).
#pragma once

#include <cstdint>

namespace kvt::dump {

// The layout of a command's fixed part, or null when the decoder has none.
const char* FixedLayout(uint16_t code);

extern const char* const kJobInfoLayout;
extern const char* const kLayoutInfoLayout;
extern const char* const kPageCtrlLayout;

}  // namespace kvt::dump
