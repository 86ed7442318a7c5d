// A printer DC of a sandbox printer driven as an application drives it, with every escape the
// printer interface sends kvtrender recorded with its input, event by event.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "job_script.h"
#include "platform/gdi/gdi.h"
#include "monitor_fixture.h"
#include "sandbox_printer.h"

namespace kvt::test {

// The escape that sets the job headers the printer interface sends at document start.
inline constexpr int kSetJclHeader = 0x5025;

// The little-endian word at `at` of an escape's input; 0 past its end.
inline DWORD U32(const std::vector<BYTE>& bytes, size_t at) {
  DWORD value = 0;
  if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

struct RecordedEscape {
  int code;
  std::vector<BYTE> input;
  int result;
};

struct RecordedEvent {
  int event;
  std::vector<RecordedEscape> escapes;
  int result;
};

struct DcJob {
  std::vector<print::Setting> settings;  // items set in the application's devmode and the printer data
  std::vector<BYTE> hiddenMarkSettings;  // stored with the printer's non-device data when not empty
  int pages = 1;
  bool emfSpooling = false;  // the printer's jobs are spooled as EMF
  DWORD attributes = 0;      // PRINTER_INFO_2 attributes of the printer
  bool abortAfterStart = false;  // the application aborts the document once it has started
  std::vector<std::pair<uint32_t, LOGFONTW>> fonts;  // font items set in the devmode
  std::vector<BYTE> faxRecipients;  // the recipients the printer keeps (a FaxAddressInfo block)
  // Escapes the application sends on each page after its text (code, input); answers in pageEscapeAnswers_.
  std::vector<std::pair<int, std::vector<BYTE>>> pageEscapes;
};

class DocumentEventDcTest : public MonitorSandboxTest {
 protected:
  void TearDown() override;
  static void TearDownTestSuite();

  // The sample colour model with hidden-mark capability (bit 36) and a job-header record that
  // carries the document monitor's job id, compiled once for the suite; its folder.
  std::string CompileHiddenMarkModel();
  // Installs the printer (options as for the sandbox printer; kept for the next job of the same
  // model), stores the job's settings and prints its pages through a printer DC. False with the
  // reason when a call failed.
  bool Print(const print::SandboxPrinterOptions& options, const DcJob& job, std::string* error);

  // The codes of the escapes an event sent (its first occurrence).
  std::vector<int> CodesOf(int event) const;
  // The input of the first escape of that code in the event; empty when it was not sent.
  std::vector<BYTE> InputOf(int event, int code) const;

  // The device bytes kvtspool makes of the last printed job's stream, in a process of its own as the
  // spooler's; empty with the reason in *error when that fails.
  std::vector<uint8_t> DeviceBytes(std::string* error);
  // The further print jobs kvtspool started during the last DeviceBytes, in the order they started.
  std::vector<std::vector<uint8_t>> moreJobs_;

  std::vector<RecordedEvent> events_;
  std::vector<int> nestedEvents_;  // events raised inside another event, in order
  std::vector<uint8_t> stream_;    // the KVT stream kvtrender wrote for the last job
  std::vector<int> pageEscapeAnswers_;  // ExtEscape's answers to the job's page escapes, in order

 private:
  // The printer stays installed between the jobs of a test that share its model.
  print::SandboxPrinter printer_;
  std::string printerModelFolder_;
  std::u16string printerModule_;
  bool installed_ = false;
  static std::string hiddenMarkModel_;
};

// A number setting of the job.
print::Setting Item(uint32_t id, int64_t value);
// A text setting of the job.
print::Setting TextItem(uint32_t id, const std::u16string& text);

}  // namespace kvt::test
