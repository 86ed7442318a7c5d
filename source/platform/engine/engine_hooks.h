// Test surface of the graphics-engine stand-in: what the driver allocated and wrote, and faults to
// inject into it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace kvt::engine {

// Where EngWritePrinter sends the bytes of a printer handle. The handler answers like the spooler:
// TRUE with the count it took, or FALSE. The default handler records into PrinterOutput.
using PrinterWriter = std::function<BOOL(HANDLE printer, const BYTE* data, DWORD size, DWORD* written)>;
void SetPrinterWriter(PrinterWriter writer);

// What EngWritePrinter received for one printer handle under the default handler.
struct PrinterOutput {
  std::vector<BYTE> bytes;
  std::vector<DWORD> callSizes;  // the size of each EngWritePrinter call, in order
};
const PrinterOutput& RecordedOutput(HANDLE printer);

// Faults: the write that would pass byte `offset` of a printer's output fails (short = it takes
// the bytes up to the offset and reports that short count instead of failing).
void FailWriteAtByte(HANDLE printer, size_t offset, bool shortWrite);
// The n-th EngAllocMem call from now (1 = the next) answers null.
void FailAllocationAt(unsigned n);

// Live engine allocations and their tags, to find leaks.
size_t LiveAllocations();
size_t LiveAllocationsWithTag(ULONG tag);

// Lines printed with EngDebugPrint since the last reset.
const std::vector<std::string>& DebugLines();

// Forgets every recording, fault and handler (allocations stay tracked).
void Reset();

}  // namespace kvt::engine
