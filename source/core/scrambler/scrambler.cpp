// XOR scrambling and Base64 coding of passwords.
#include "core/scrambler/scrambler.h"

#include "platform/win/win32.h"

#include <cstring>

// Defined in scrambler_key.cpp and declared only here. The pointer leads to four shared bytes that
// VLXReloadKey can rewrite.
const BYTE* VLXKey();

namespace {

constexpr char B64TBL[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of a Base64 character; characters outside the alphabet count as 0.
BYTE B64Value(char c) {
  // strchr also finds the closing NUL of the table, which would give 64, a value that does not fit
  // six bits; hence the test for NUL first.
  const char* hit = c != '\0' ? std::strchr(B64TBL, c) : nullptr;
  return hit != nullptr ? static_cast<BYTE>(hit - B64TBL) : 0;
}

// Clears a temporary that held plain or scrambled password bytes.
void Wipe(void* block, SIZE_T bytes) {
  // Stores through a volatile pointer must be carried out, even though the block is freed right
  // afterwards and never read again.
  volatile BYTE* p = static_cast<volatile BYTE*>(block);
  while (bytes-- > 0) *p++ = 0;
}

}  // namespace

BOOL local_isspace(int character) { return (character >= 9 && character <= 13) || character == 32; }

// XOR undoes itself, so the same call scrambles and restores. The key starts again at its first
// byte on each call: data handled in pieces must be split at multiples of 4. Input and output may
// be the same buffer.
INT VLXEncrypt(const BYTE* input, INT length, BYTE* output, INT* outLength, INT bufferSize) {
  if (input == nullptr || output == nullptr || outLength == nullptr) return kVlxNullPointer;
  if (length <= 0 || bufferSize <= 0) return kVlxBadLength;
  const BYTE* key = VLXKey();
  INT done = 0;
  // With 10 bytes and room for 8, the first 8 are written, *outLength becomes 8 and the result is
  // -3.
  for (; done < length && done < bufferSize; ++done) output[done] = input[done] ^ key[done % 4];
  *outLength = done;
  return done < length ? kVlxBufferTooSmall : kVlxOk;
}

INT VLXBinToB64(const BYTE* input, INT length, char* output, INT* outLength, INT bufferSize) {
  if (input == nullptr || output == nullptr || outLength == nullptr) return kVlxNullPointer;
  if (length <= 0 || bufferSize <= 0) return kVlxBadLength;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. Checking this first
  // means that a short buffer is left untouched.
  const INT needed = (length + 2) / 3 * 4;
  if (needed < 0 || bufferSize < needed) return kVlxBufferTooSmall;
  INT o = 0;
  for (INT i = 0; i < length; i += 3) {
    const INT left = length - i;
    // Up to three bytes form 24 bits, with zeros for missing ones. The single byte 0x2A gives
    // 0x2A0000, whose first two sextets are 10 and 32, so the text is "Kg==".
    const DWORD group = (DWORD{input[i]} << 16) | (left > 1 ? DWORD{input[i + 1]} << 8 : 0) |
                        (left > 2 ? DWORD{input[i + 2]} : 0);
    output[o++] = B64TBL[(group >> 18) & 63];
    output[o++] = B64TBL[(group >> 12) & 63];
    output[o++] = left > 1 ? B64TBL[(group >> 6) & 63] : '=';
    output[o++] = left > 2 ? B64TBL[group & 63] : '=';
  }
  *outLength = o;
  return kVlxOk;
}

INT VLXB64ToBin(const char* input, INT length, BYTE* output, INT* outLength, INT bufferSize) {
  if (input == nullptr || output == nullptr || outLength == nullptr) return kVlxNullPointer;
  if (length <= 0 || bufferSize <= 0) return kVlxBadLength;
  const INT groups = (length + 3) / 4;
  // Room is judged by the raw length, white space and padding included, so the loop can write
  // unchecked. "Kg==" needs room for 3 bytes although it yields one.
  if (bufferSize < groups * 3) return kVlxBufferTooSmall;
  const INT limit = groups * 4;
  INT read = 0;  // characters of the text taken as Base64
  INT pos = 0;
  INT o = 0;
  char quad[4];
  INT inQuad = 0;
  bool ended = false;
  while (!ended && pos < length && read < limit) {
    const char c = input[pos++];
    if (c == '\0') break;
    if (local_isspace(static_cast<unsigned char>(c))) continue;
    ++read;
    if (c == '=') {
      ended = true;
      break;
    }
    quad[inQuad++] = c;
    if (inQuad == 4) {
      const DWORD g = (DWORD{B64Value(quad[0])} << 18) | (DWORD{B64Value(quad[1])} << 12) |
                      (DWORD{B64Value(quad[2])} << 6) | B64Value(quad[3]);
      output[o++] = static_cast<BYTE>(g >> 16);
      output[o++] = static_cast<BYTE>(g >> 8);
      output[o++] = static_cast<BYTE>(g);
      inQuad = 0;
    }
  }
  // A last group cut short by "=" or the end: two characters give one byte, three give two.
  if (inQuad >= 2) {
    // For "Kg==" the values 10 and 32 give 0x2A0000, so the byte 0x2A comes out. A single
    // left-over character holds only six bits and is dropped without an error.
    const DWORD g = (DWORD{B64Value(quad[0])} << 18) | (DWORD{B64Value(quad[1])} << 12) |
                    (inQuad > 2 ? DWORD{B64Value(quad[2])} << 6 : 0);
    output[o++] = static_cast<BYTE>(g >> 16);
    if (inQuad > 2) output[o++] = static_cast<BYTE>(g >> 8);
  }
  *outLength = o;
  return kVlxOk;
}

// 10 bytes give (10 + 2) / 3 * 4 + 1 = 17.
INT VLXEncryptAndBinToB64BuffSize(INT length) { return length < 0 ? kVlxNoMemory : (length + 2) / 3 * 4 + 1; }

INT VLXB64ToBinAndEncryptBuffSize(INT length) { return length < 0 ? kVlxNoMemory : length / 4 * 3 + 1; }

INT VLXEncryptAndBinToB64(const BYTE* input, INT length, char* output, INT* outLength, INT bufferSize) {
  if (input == nullptr || output == nullptr || outLength == nullptr) return kVlxNullPointer;
  if (length <= 0 || bufferSize <= 0) return kVlxBadLength;
  BYTE* scrambled = static_cast<BYTE*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(length) + 1));
  if (scrambled == nullptr) return kVlxNoMemory;
  INT scrambledLength = 0;
  // The temporary has one byte more than the input, so this step cannot run out of room; only the
  // caller's buffer can be too small.
  INT result = VLXEncrypt(input, length, scrambled, &scrambledLength, length + 1);
  if (result == kVlxOk) result = VLXBinToB64(scrambled, scrambledLength, output, outLength, bufferSize);
  Wipe(scrambled, static_cast<SIZE_T>(length) + 1);
  GlobalFree(scrambled);
  return result;
}

INT VLXB64ToBinAndEncrypt(const char* input, INT length, BYTE* output, INT* outLength, INT bufferSize) {
  if (input == nullptr || output == nullptr || outLength == nullptr) return kVlxNullPointer;
  if (length <= 0 || bufferSize <= 0) return kVlxBadLength;
  // Rounds up as VLXB64ToBin does, so its room check passes: 5 characters give 2 * 3 + 1 = 7, and
  // it asks for 6.
  const INT decodedSize = (length + 3) / 4 * 3 + 1;
  BYTE* decoded = static_cast<BYTE*>(GlobalAlloc(GPTR, static_cast<SIZE_T>(decodedSize)));
  if (decoded == nullptr) return kVlxNoMemory;
  INT decodedLength = 0;
  INT result = VLXB64ToBin(input, length, decoded, &decodedLength, decodedSize);
  // VLXEncrypt refuses a length of 0, so text that decodes to nothing, such as "=", is answered
  // here as success with no bytes.
  if (result == kVlxOk && decodedLength > 0) result = VLXEncrypt(decoded, decodedLength, output, outLength, bufferSize);
  else if (result == kVlxOk) *outLength = 0;
  Wipe(decoded, static_cast<SIZE_T>(decodedSize));
  GlobalFree(decoded);
  return result;
}
