// The device-output road of kvtprint: the KVT stream kvtrender wrote for a job goes through kvtspool,
// loaded by the spooler-driver host as the printer's spooler driver, into a print job on the same
// printer; the bytes of that job are the device output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/types.h"

namespace kvt::print {

struct DeviceOutput {
  bool ok = false;
  std::string error;
  std::vector<uint8_t> bytes;       // what kvtspool wrote into the print job
  std::vector<DWORD> writeSizes;    // the size of each of its WritePrinter calls
  // The print jobs kvtspool started itself on the printer during the run (a fax's further
  // destinations), in the order they started.
  std::vector<std::vector<uint8_t>> moreJobs;
};

// The spooler hands the stream on in the buffers kvtrender filled: 4096 bytes each.
inline constexpr size_t kSpoolerBufferSize = 4096;

// Places kvtspool in the driver directory and spools `stream` on the installed printer
// `printerName`, in pieces of `pieceSize` bytes (0: the whole stream in one buffer).
DeviceOutput SpoolToDevice(const std::u16string& printerName, const std::u16string& documentName,
                           const std::vector<uint8_t>& stream, size_t pieceSize = kSpoolerBufferSize);

}  // namespace kvt::print
