// The device-output road of kvtprint: the KVT stream kvtrender wrote for a job goes through kvtspool,
// loaded by the spooler-driver host as the printer's spooler driver, into a print job on the same
// printer; the bytes of that job are the device output.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/spool/spl_host.h"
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

// SpoolToDevice for a stream handed on while it is made: the bytes of each Write go to kvtspool in
// buffers of `pieceSize` as soon as one is full, so the stream is never held whole (pieceSize 0 holds
// it, to give it in one buffer). The spool job starts with the first Write, on the printer as it is
// installed by then; Finish hands on the rest and answers as SpoolToDevice does for the same bytes.
class SpoolFeed {
 public:
  SpoolFeed(std::u16string printerName, std::u16string documentName, size_t pieceSize = kSpoolerBufferSize);
  ~SpoolFeed();
  SpoolFeed(const SpoolFeed&) = delete;
  SpoolFeed& operator=(const SpoolFeed&) = delete;

  void Write(const uint8_t* data, size_t size);
  DeviceOutput Finish();

 private:
  bool Start();
  void Hand(const uint8_t* data, size_t size);

  std::u16string printerName_;
  std::u16string documentName_;
  size_t pieceSize_;
  std::unique_ptr<spool::SplHost> host_;
  std::set<DWORD> jobsBefore_;
  uint64_t writeFailuresBefore_ = 0;
  std::string error_;         // why the job could not start
  std::vector<uint8_t> piece_;  // the bytes of a buffer not yet full
  bool finished_ = false;
};

}  // namespace kvt::print
