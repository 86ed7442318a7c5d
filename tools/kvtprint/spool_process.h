// The spooler side of the print road in a process of its own, as in the system, where kvtspool never
// shares a process with kvtrender or with the printer set-up: the stream goes to kvtspoolplay through a
// file, and the device bytes and the sizes of the writes come back the same way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "spool_road.h"

namespace kvt::print {

struct SpoolProcessRequest {
  std::string program;  // the kvtspoolplay executable
  std::string root;     // the sandbox root the printer was installed in
  std::u16string printerName;
  std::u16string documentName;
  size_t pieceSize = kSpoolerBufferSize;
  UINT codePage = 1252;
  std::optional<SYSTEMTIME> clock;  // a fixed clock and tick count for repeatable timing texts
  std::optional<DWORD> ticks;
  // Spooler faults for tests: the n-th job started (ended) on the printer from the start fails.
  std::optional<int> failJobStart;
  std::optional<int> failJobEnd;
};

// Spools `stream` in a child process; the result as SpoolToDevice gives it, with the child's error text.
DeviceOutput SpoolInOwnProcess(const SpoolProcessRequest& request, const std::vector<uint8_t>& stream);

// kvtspoolplay beside the running program.
std::string SpoolProgramBesideThisOne();

}  // namespace kvt::print
