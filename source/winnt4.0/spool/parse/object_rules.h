// How each drawing or state command's payload is laid out: its fixed part, the variable parts it
// reaches through u32 offsets (and where their lengths come from), and the form in which the
// device object writes it. The reader checks every part against the payload before an object is
// built; the emitter walks the same row.
#pragma once

#include <span>

#include "platform/win/types.h"

// Where a variable part's byte length comes from.
enum class PartLength : BYTE {
  None,      // the row has no such part
  U32,       // u32 at `countAt`
  U16,       // u16 at `countAt` x `unit`
  U8IfDash,  // u8 at `countAt` x `unit`, only when payload byte 0 is 6 (a dash list)
  MaskRows,  // ((u16 at countAt) + 7) / 8 x (u16 at countAt + 2)
};

inline constexpr BYTE kInlinePart = 0xFF;  // the part follows the fixed part, no offset slot

struct VariablePart {
  PartLength length = PartLength::None;
  BYTE countAt = 0;
  BYTE offsetAt = 0;  // kInlinePart: starts right after the fixed part
  BYTE unit = 1;      // bytes per count
  BYTE element = 1;   // byte width of each element when written (2 and 4 are byte-reversed)
};

// Form letters, one per payload field in order: 'b' one byte as is, 'h' two bytes reversed, 'l' four
// bytes reversed (integers and floats alike), '-' one byte not written, 'P' the next variable part
// (consumes nothing), 'C' / 'F' the 4 colour-component bytes written as bytes / floats by the colour
// space of the byte before them, 'k' / 'K' two / four bytes reversed only when the kind byte (the
// last 'b') is 3, else not written.
struct ObjectRule {
  WORD code;
  DWORD fixed;  // bytes of the fixed part; a payload without parts must be exactly this long
  VariablePart parts[2];
  const char* form;
};

// The row of a code, or null when the code is not an object command.
const ObjectRule* FindObjectRule(WORD code);

// Every row, for checks of the table itself.
std::span<const ObjectRule> ObjectRules();

// A variable part located in a payload.
struct PartSpan {
  DWORD offset = 0;
  DWORD length = 0;
};

// Checks the payload against its row and locates its parts; false when any length, count or offset
// does not fit inside the payload.
bool LocateParts(const ObjectRule& rule, const BYTE* payload, DWORD size, PartSpan spans[2]);

// Checks what a part holds where its row alone cannot: the coded deltas of a line-to command must be
// exactly the point count's pairs, each in a form the language defines. True for every other code.
bool CheckPartContent(WORD code, const BYTE* payload, DWORD size);
