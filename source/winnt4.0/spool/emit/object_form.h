// The device form of each object command, compiled once from its row of the payload rules into
// steps: runs of fixed fields become one gather of payload bytes in the order they go out, so that
// writing an object reads no form letters.
#pragma once

#include <span>

#include "winnt4.0/spool/parse/object_rules.h"

enum class FormStepKind : BYTE {
  Fields,         // `count` bytes gathered from the payload offsets at `first`
  CutUnlessDash,  // the object ends here unless payload byte 0 is 6 (a dash list)
  IfKind3,        // Fields, written only when the byte at `kindAt` is 3
  Components,     // the 4 colour-component bytes at `at`, as bytes, by the colour space at `kindAt`
  Floats,         // the same as floats
  Part,           // variable part number `count`
  Invalid,        // a letter the writer does not know: the object fails
};

inline constexpr BYTE kNoKindByte = 0xFF;  // no 'b' before the step: the kind reads as 0

struct FormStep {
  FormStepKind kind;
  BYTE count = 0;
  BYTE kindAt = kNoKindByte;
  BYTE at = 0;
  WORD first = 0;  // index into ObjectForm::sources
};

struct ObjectForm {
  const ObjectRule* rule = nullptr;
  std::span<const FormStep> steps;
  const BYTE* sources = nullptr;  // payload offset of each gathered byte
  bool partless = false;          // no variable parts: the payload is exactly the fixed part
};

// The compiled form of a code, or null when the code is not an object command.
const ObjectForm* FindObjectForm(WORD code);
