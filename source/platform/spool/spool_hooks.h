// Test surface of the spooler stand-in: install printers, grant rights, read what jobs received and
// make writes fail. Production code never includes this header.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/spool/spooler.h"

namespace kvt::spool {

// An installed printer. Paths are Windows paths; file names are relative to the driver directory.
struct PrinterSetup {
  std::u16string name;
  std::u16string port = u"LPT1:";
  std::u16string driverName = u"KVT Printer Driver";
  std::u16string driverFile = u"kvtrender.dll";
  std::u16string dataFile;  // the model's device description, e.g. "model.DDD"
  std::u16string configFile = u"kvtprnui.dll";
  std::u16string helpFile;  // empty: the driver names no help file
  DWORD grantedAccess = PRINTER_ALL_ACCESS;  // the rights this user has on the printer
  DWORD attributes = 0;                       // PRINTER_INFO_2 Attributes (PRINTER_ATTRIBUTE_*)
  std::vector<uint8_t> devmode;  // the printer's default devmode (GetPrinterW level 2), empty: none
};

// Installs (or replaces) a printer in the sandbox registry; its printer data starts empty.
bool InstallPrinter(const PrinterSetup& setup);
// Narrows or widens the rights of the current user on a printer.
bool SetPrinterAccess(const std::u16string& printerName, DWORD grantedAccess);
// What PRINTER_INFO_2 reports of the printer: shared, on the network, ...
bool SetPrinterAttributes(const std::u16string& printerName, DWORD attributes);

// A raw job as the spooler keeps it.
struct JobRecord {
  DWORD id = 0;
  std::u16string printer;
  std::u16string document;
  std::u16string datatype;
  std::u16string owner;
  std::string hostFile;             // where the job's bytes landed
  std::vector<DWORD> writeSizes;    // the size of each WritePrinter call, in order
  uint64_t bytes = 0;               // what the job's file holds so far
  bool ended = false;               // EndDocPrinter was called
  bool aborted = false;
  bool damaged = false;             // its file could not take every byte the job took
  bool held = false;                // the configuration module refused the job's devmode
  std::u16string heldText;          // and said why
  DWORD status = 0;                 // as SetJobW level 1 last set it
  std::u16string statusText;
};
std::vector<JobRecord> Jobs();
std::vector<uint8_t> JobBytes(DWORD jobId);
// The job leaves the spooler, as a printed job does: its record goes and its file is deleted. False
// for an unknown job or a file that cannot be deleted.
bool DeleteJob(DWORD jobId);

// The write that would pass byte `offset` of the next job of a printer fails, or (shortWrite) takes
// the bytes before the offset and answers TRUE with that short count.
void FailJobWriteAtByte(const std::u16string& printerName, uint64_t offset, bool shortWrite);

// The ordinal-th StartDocPrinterW on the printer from now (1: the next) fails with nothing started,
// or the ordinal-th EndDocPrinter of a job on it fails (the job is lost: no more writes, never ended).
void FailJobStart(const std::u16string& printerName, int ordinal);
void FailJobEnd(const std::u16string& printerName, int ordinal);

// Called at the start of every WritePrinter on a job, before the write, on the writing thread; a
// test holds a driver's output there. An empty function removes it.
void SetWritePrinterGate(std::function<void(DWORD jobId)> gate);

// ---- the printer's configuration module, called as the spooler calls it (config_module.cpp) ----
// Installs the printer, runs DrvPrinterEvent(PRINTER_EVENT_INITIALIZE) and stores the driver's
// default devmode (DrvConvertDevMode, CDM_DRIVER_DEFAULT) as the printer's. False when any step fails.
bool AddPrinterWithDriver(const PrinterSetup& setup);
// A connection to an installed printer: DrvPrinterEvent(PRINTER_EVENT_ADD_CONNECTION).
bool AddPrinterConnection(const std::u16string& printerName);
// A new driver version for an installed printer: DrvUpgradePrinter level 1.
bool UpgradePrinterDriver(const std::u16string& printerName);
// A devmode for the printer's default (as SetPrinter level 2 takes one): converted with
// DrvConvertDevMode (CDM_CONVERT), then stored. False when the module refuses it (nothing stored).
bool SetPrinterDevmode(const std::u16string& printerName, const std::vector<uint8_t>& devmode);
// Before a job prints: DevQueryPrintEx with the job's devmode (null: the printer's default); a
// refusal holds the job with the module's text. True when the job may print.
bool CheckJobBeforePrinting(DWORD jobId, const DEVMODEW* devmode);

// Forgets jobs and faults (printers stay in the registry of the sandbox).
void ResetJobs();

}  // namespace kvt::spool
