/*
 * Counts characters and, in the same pass, the bytes that fit an output with room kept for its
 * NUL.
 */
#include "core/util/codepage_chars.h"

MultiByteCount codepage_CountChars(LeadByteTest isLeadByte, UINT codePage, LPCSTR text, INT outputChars) {
  MultiByteCount count{0, 0};
  size_t bytes = 0;
  while (text[bytes] != '\0') {
    bytes += isLeadByte(codePage, static_cast<BYTE>(text[bytes])) && text[bytes + 1] != '\0' ? 2 : 1;
    ++count.characters;
    // With outputChars 3, the last value kept is the byte count after the second character.
    if (outputChars > 0 && count.characters < outputChars) count.fittingBytes = bytes;
  }
  return count;
}
