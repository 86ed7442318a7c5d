/*
 * Passes an escape to ExtEscape, swapping the argument order to code, input size, input, output
 * size, output.
 */
#include "docevent/doc_escapes.h"

#include "platform/gdi/gdi_printer.h"

int SendEscape(HDC dc, DocEscape code, const void* input, size_t inputSize, void* output, size_t outputSize) {
  return ExtEscape(dc, code, static_cast<int>(inputSize), static_cast<LPCSTR>(input), static_cast<int>(outputSize),
                   static_cast<LPSTR>(output));
}
