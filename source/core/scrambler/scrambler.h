// Password scrambler: a repeating 4-byte XOR key followed by standard Base64 (RFC 4648, "=" padding,
// no line breaks). Passwords and access codes are kept and sent only in this form. Self-contained:
// kvtdma carries the same file.
#pragma once

#include "platform/win/types.h"

// Results of the VLX functions.
inline constexpr INT kVlxOk = 0;
inline constexpr INT kVlxNullPointer = -1;
inline constexpr INT kVlxBadLength = -2;
inline constexpr INT kVlxBufferTooSmall = -3;
inline constexpr INT kVlxNoMemory = -10;

// The key is a setting: REG_BINARY value "ScramblerKey" (exactly 4 bytes) of this HKLM key; without
// it the driver's default "kbre". Read once per process, on first use.
inline constexpr const char16_t* kVlxKeyRegistryPath = u"SOFTWARE\\Ormix\\KVT";
inline constexpr const char16_t* kVlxKeyValueName = u"ScramblerKey";
inline constexpr BYTE kVlxDefaultKey[4] = {'k', 'b', 'r', 'e'};

// Reads the key setting again (after it was changed); the next scramble uses it.
void VLXReloadKey();

// XOR with the key; *outLength counts the bytes done (also when the buffer ends early: -3).
INT VLXEncrypt(const BYTE* input, INT length, BYTE* output, INT* outLength, INT bufferSize);
// Base64 of length bytes; *outLength = 4 x ceil(length / 3); no terminator written.
INT VLXBinToB64(const BYTE* input, INT length, char* output, INT* outLength, INT bufferSize);
// Decodes Base64, skipping white space; stops at "=", a NUL or after 4 x ((length + 3) / 4) characters.
INT VLXB64ToBin(const char* input, INT length, BYTE* output, INT* outLength, INT bufferSize);
BOOL local_isspace(int character);

INT VLXEncryptAndBinToB64(const BYTE* input, INT length, char* output, INT* outLength, INT bufferSize);
INT VLXB64ToBinAndEncrypt(const char* input, INT length, BYTE* output, INT* outLength, INT bufferSize);
// Buffer sizes for the combined functions, one byte for a terminator included; -10 for n < 0.
INT VLXEncryptAndBinToB64BuffSize(INT length);
INT VLXB64ToBinAndEncryptBuffSize(INT length);

// Mode 1: UTF-16 text -> ANSI -> scrambled Base64 -> UTF-16; any other mode the reverse. *result is
// a new GlobalAlloc block the caller frees. 1 ok, 0 on a missing or empty text or any failure.
BOOL qvlib_EncodeOrDecodeData(int mode, LPCWSTR text, LPWSTR* result);
