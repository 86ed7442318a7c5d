// Plays a job script through kvtrender as the engine and the printer interface would: driver
// enable, PDEV, document start, the printer interface's escapes at document start, the pages with
// their drawing calls, document end. The KVT stream the driver writes is what comes back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "job_script.h"
#include "sandbox_printer.h"

namespace kvt::print {

struct PlayResult {
  bool ok = false;
  std::string error;
  std::vector<uint8_t> stream;
};

// Plays the job on the printer it names, with the ANSI code page it names (restored afterwards).
PlayResult PlayJob(const JobScript& job);
// The sandbox printer a job script names.
SandboxPrinterOptions PrinterOptionsOf(const JobScript& job);

}  // namespace kvt::print
