// What the device-description reader takes from its surroundings: memory blocks for the caller,
// ANSI text conversion, the resource modules that hold strings, and the user's locale facts for
// defaults. The data-core utilities install the locale facts and the driver directory; until they do,
// resource strings give their fallback text and defaults stay as the file has them.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

// Zero-filled blocks handed to callers, freed with dddFreeBlock only: the user-mode build takes them
// from GlobalAlloc, the kernel build from the engine.
void* dddAlloc(size_t bytes);
void dddFreeBlock(void* block);
// The same without the zero fill, for a block the caller overwrites whole at once (a file's image).
void* dddAllocUnzeroed(size_t bytes);

// A value block holds at least a 32-bit word, zeros past the value, so a number is read from it in
// its type's width without asking the allocator for the block's size.
inline constexpr size_t kDddValueBlockMin = 4;
void* dddAllocValue(size_t bytes);

// A new UTF-16 copy of ANSI text (active code page) up to its first NUL or n bytes; null when
// memory runs out. *wideBytes receives 2 x characters + 2.
LPWSTR dddAnsiToWide(const char* text, size_t n, WORD* wideBytes);

// A new UTF-16 copy of a UTF-16 text.
LPWSTR dddWideDup(LPCWSTR text);
size_t dddWideLen(LPCWSTR text);

// Resource modules named by printer-information item 35, found in the driver directory.
struct DddResourceServices {
  // The driver directory with its trailing separator; empty when not known.
  const WCHAR* (*driverDirectory)();
  HMODULE (*load)(LPCWSTR path);
  // Copies string id into buffer (at most cch - 1 characters and a NUL); answers the characters.
  int (*loadString)(HMODULE module, UINT id, LPWSTR buffer, int cch);
  void (*unload)(HMODULE module);
};
void dddSetResourceServices(const DddResourceServices* services);
const DddResourceServices* dddResourceServices();

// The user's locale facts that correct item defaults.
struct DddLocaleServices {
  // 1 in a letter-size country, 2 otherwise; given the capability switch.
  WORD (*letterFlag)(DWORD capabilitySwitch);
  // Paper-size group of the user's country, 254 when the locale cannot be read.
  BYTE (*paperSizeGroupDefault)(DWORD capabilitySwitch);
  // 8K/16K default of the user's country, 254 when the locale cannot be read.
  BYTE (*default8K16K)();
  // 1 with the user-interface language id.
  BOOL (*langId)(WORD* id);
};
void dddSetLocaleServices(const DddLocaleServices* services);
const DddLocaleServices* dddLocaleServices();
