// Plays a job script as an application prints: a printer DC of the sandbox printer (kvtrender as its
// graphics driver, the printer interface (kvtprnui, or kvtfaxui for the fax variant) told of each step
// through its document events), one document, the pages with their drawing calls handed to the driver.
// The KVT stream the driver writes is what comes back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "job_script.h"
#include "model_settings.h"
#include "printer_hold.h"
#include "sandbox_printer.h"

namespace kvt::print {

struct PlayResult {
  bool ok = false;
  std::string error;
  std::vector<uint8_t> stream;
  // The print jobs the printer interface sent of its own on the printer while the job played (a
  // stored form sent again at the document's start), in the order they started.
  std::vector<std::vector<uint8_t>> interfaceJobs;
};

// Plays the job on the printer it names, with the ANSI code page it names (restored afterwards). With
// a hold, the printer is shared with the other processes of the sandbox, or owned when the job sets
// it up otherwise than installed; the hold stays with the caller (for the spooling that follows).
PlayResult PlayJob(const JobScript& job, PrinterHold* hold = nullptr);
// Where the stream goes as kvtrender writes it, one piece at a time.
using StreamSink = std::function<void(const uint8_t* data, size_t size)>;
// PlayJob with the stream handed to `sink` as it is made; the result's stream stays empty.
PlayResult PlayJob(const JobScript& job, PrinterHold* hold, const StreamSink& sink);
// Sets the items of a job's settings in its devmode and printer data; false with a one-line reason
// when an item is unknown or refuses its value. With the model, items and choices may be named, and a
// value the model does not allow is refused with what it allows.
bool ApplyJobSettings(const std::vector<Setting>& settings, std::vector<BYTE>* devmode, std::vector<BYTE>* printerData,
                      std::string* error, const ModelSettings* model = nullptr);
// The sandbox printer a job script names.
SandboxPrinterOptions PrinterOptionsOf(const JobScript& job);

}  // namespace kvt::print
