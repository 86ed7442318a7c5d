/*
 * Plays a print job through GDI on a sandbox printer and keeps what the driver did with it. Print
 * installs or reuses the printer, stores the job's settings, hooks the device context and the
 * engine's writer, and then draws the pages. The hooks fill the recorded events and the output
 * stream, which last until the next Print that gets as far as hooking. CodesOf and InputOf look up
 * the recorded events, and DeviceBytes runs the stream through the spooler side, so all three need
 * a Print before them.
 */
#include "docevent_dc_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "job_player.h"
#include "platform/engine/engine_hooks.h"
#include "platform/gdi/gdi_printer.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/test_hooks.h"
#include "spool_process.h"
#include "win_ddm/dma_item_core.h"

namespace kvt::test {

namespace {

// Replaces the one occurrence of `from` in the text; false when it is not there once.
bool ReplaceOnce(std::string* text, const std::string& from, const std::string& to) {
  const size_t at = text->find(from);
  // The second search starts one character on, so overlapping matches count too: "aa" in "aaa" is
  // found at 0 and 1 and refused. The text is unchanged on refusal.
  if (at == std::string::npos || text->find(from, at + 1) != std::string::npos) return false;
  text->replace(at, from.size(), to);
  return true;
}

}  // namespace

// The second member tells the kinds apart: false means the number counts, true means the text
// does.
print::Setting Item(uint32_t id, int64_t value) { return print::Setting{id, false, value, {}}; }
print::Setting TextItem(uint32_t id, const std::u16string& text) { return print::Setting{id, true, 0, text}; }

void DocumentEventDcTest::TearDown() {
  // The observer goes first because it refers to this fixture, and the printer is closed before
  // the sandbox around it is taken down.
  SetPrinterDcObserver(nullptr);
  print::CloseSandboxPrinter(&printer_);
  MonitorSandboxTest::TearDown();
}

std::string DocumentEventDcTest::hiddenMarkModel_;

// Emptying the path as well as the folder makes a repeated run of the suite compile the model
// again.
void DocumentEventDcTest::TearDownTestSuite() {
  std::error_code ignored;
  if (!hiddenMarkModel_.empty()) std::filesystem::remove_all(hiddenMarkModel_, ignored);
  hiddenMarkModel_.clear();
}

std::string DocumentEventDcTest::CompileHiddenMarkModel() {
  if (!hiddenMarkModel_.empty()) return hiddenMarkModel_;
  // Compiled once for the suite, outside the tests' sandboxes.
  const std::string folder = (std::filesystem::temp_directory_path() /
                              ("kvt-hidden-mark-model." + std::to_string(getpid()))).string();
  // The process ID in the name keeps test processes running side by side out of each other's
  // folder.
  std::filesystem::create_directories(folder);
  std::ifstream in(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_mf_c4500.yaml");
  std::stringstream text;
  text << in.rdbuf();
  std::string yaml = text.str();
  // 0xC3 to 0xD3 adds the single bit 0x10 to the capabilities.
  EXPECT_TRUE(ReplaceOnce(&yaml, "capabilities_1: [0x000000C3]", "capabilities_1: [0x000000D3]"));
  // The new command takes ID 7 and the language command moves to 8. The match stops in the middle
  // of the row, so the rest of that row stays as it was.
  EXPECT_TRUE(ReplaceOnce(&yaml, "  - {id: 7, item: 0, conditions: [], command: \"@PJL ENTER LANGUAGE\"",
                          "  - {id: 7, item: 0x2009, conditions: [], command: \"@PJL SET JOBCONTROLID=\", argument: "
                          "\"\", additional_flag: 0}\n"
                          "  - {id: 8, item: 0, conditions: [], command: \"@PJL ENTER LANGUAGE\""));
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // dddc reads it.
  std::ofstream(folder + "/hidden_mark.yaml") << yaml;
  const std::string command = std::string(KVT_BIN_DIR) + "/dddc -o " + folder + " " + folder + "/hidden_mark.yaml";
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "dddc failed";
    return folder;
  }
  // Set only after a successful compile, so a failed one is tried again by the next call.
  hiddenMarkModel_ = folder;
  return folder;
}

bool DocumentEventDcTest::Print(const print::SandboxPrinterOptions& options, const DcJob& job, std::string* error) {
  engine::Reset();
  // A new printer is installed on the first call, after a failed install, or when the model folder
  // or the configuration module changes. Otherwise the tests' later jobs share the installed one.
  if (!installed_ || options.modelFolder != printerModelFolder_ || options.configModule != printerModule_) {
    print::CloseSandboxPrinter(&printer_);
    installed_ = print::InstallSandboxPrinter(options, &printer_, error);
    if (!installed_) return false;
    printerModelFolder_ = options.modelFolder;
    printerModule_ = options.configModule;
  }
  print::SandboxPrinter& printer = printer_;
  // Fonts and settings are written into these copies, not into the printer's own buffers.
  std::vector<BYTE> devmode = printer.devmode;
  std::vector<BYTE> printerData = printer.printerData;
  const auto* nonDev = reinterpret_cast<const NONDEVDAT*>(devmode.data() + kDevmodeShortSize);
  for (const auto& [id, font] : job.fonts) {
    const LOGFONTW* value = &font;
    // The call takes the address of a pointer to the font, not the font itself, and returns 0 on
    // success.
    if (dma_SetValue(id, devmode.data(), printerData.data(), DdmTypeLogFont, sizeof font, &value) != 0) {
      *error = "font item " + std::to_string(id) + " refused";
      return false;
    }
  }
  // Settings must be applied before the printer data are stored. A failure up to here returns
  // before any hook is set, so there is nothing to undo.
  if (!print::ApplyJobSettings(job.settings, &devmode, &printerData, error) ||
      !print::StoreSandboxPrinterData(&printer, printerData, nonDev, error, job.hiddenMarkSettings,
                                      job.faxRecipients)) {
    return false;
  }
  spool::SetPrinterAttributes(printer.name, job.attributes);
  SetEmfSpooling(printer.name, job.emfSpooling);
  events_.clear();
  nestedEvents_.clear();
  std::vector<RecordedEscape> pending;
  // Escapes are held in pending until the next outermost event is reported, which takes them all:
  // escapes A and B followed by STARTDOCPOST are filed under STARTDOCPOST. A nested event leaves
  // only its code and takes no escapes, so they stay for the outer one. DOCUMENTEVENT_ESCAPE
  // itself is not recorded.
  SetPrinterDcObserver([&](HDC, const PrinterDcCall& call) {
    if (call.kind == PrinterDcCall::Escape) {
      const auto* in = static_cast<const BYTE*>(call.input);
      // The bytes are copied because the input belongs to the caller; a null input becomes an
      // empty vector.
      pending.push_back({call.code, in != nullptr ? std::vector<BYTE>(in, in + call.inputSize) : std::vector<BYTE>{},
                         call.result});
    } else if (call.code != DOCUMENTEVENT_ESCAPE && call.depth == 0) {
      events_.push_back({call.code, std::move(pending), call.result});
      // A moved-from vector has no guaranteed content, so it is emptied explicitly.
      pending.clear();
    } else if (call.code != DOCUMENTEVENT_ESCAPE) {
      nestedEvents_.push_back(call.code);
    }
  });
  stream_.clear();
  // Collects the output and reports every byte as written.
  engine::SetPrinterWriter([this](HANDLE, const BYTE* data, DWORD size, DWORD* written) {
    stream_.insert(stream_.end(), data, data + size);
    *written = size;
    return TRUE;
  });
  bool ok = false;
  HDC dc = CreateDCW(nullptr, printer.name.c_str(), nullptr, reinterpret_cast<const DEVMODEW*>(devmode.data()));
  const DOCINFOW doc{sizeof(DOCINFOW), u"Add-on job", nullptr, nullptr, 0};
  if (dc == nullptr) {
    *error = "CreateDC failed";
  } else if (StartDocW(dc, &doc) <= 0) {
    *error = "StartDoc failed";
  } else if (job.abortAfterStart) {
    ok = AbortDoc(dc) > 0;
  } else {
    ok = true;
    // Each page holds a line of text, drawn through GDI, which opens it in kvtrender.
    pageEscapeAnswers_.clear();
    for (int i = 0; ok && i < job.pages; ++i) {
      ok = StartPage(dc) > 0 && TextOutW(dc, 300, 300, u"Page", 4);
      // Sent while the page is open. Answers run page by page: with three escapes, the second
      // page's first answer is at index 3.
      for (const auto& [code, input] : job.pageEscapes) {
        pageEscapeAnswers_.push_back(ExtEscape(dc, code, static_cast<int>(input.size()),
                                               reinterpret_cast<LPCSTR>(input.data()), 0, nullptr));
      }
      ok = ok && EndPage(dc) > 0;
    }
    ok = ok && EndDoc(dc) > 0;
    if (!ok) {
      *error = "a page or the document end failed";
      // Ends the document after a failed step, so that it is not left open when the device context
      // is deleted.
      AbortDoc(dc);
    }
  }
  // The context is deleted while the observer is still set, so events raised by the deletion are
  // recorded. The observer must then go before Print returns, because it refers to the local
  // pending list.
  if (dc != nullptr) DeleteDC(dc);
  SetPrinterDcObserver(nullptr);
  engine::SetPrinterWriter(nullptr);
  SetEmfSpooling(printer.name, false);
  return ok;
}

std::vector<uint8_t> DocumentEventDcTest::DeviceBytes(std::string* error) {
  if (!InstallModule("kvtspool")) {
    *error = "kvtspool is not built";
    return {};
  }
  print::SpoolProcessRequest request;
  request.program = std::string(KVT_BIN_DIR) + "/kvtspoolplay";
  request.root = root();
  request.printerName = printer_.name;
  request.documentName = u"Add-on job";
  // Plays the stream of the last Print in a separate process, under the same sandbox root and
  // printer name.
  const print::DeviceOutput device = print::SpoolInOwnProcess(request, stream_);
  if (!device.ok) *error = device.error;
  moreJobs_ = device.moreJobs;
  return device.ok ? device.bytes : std::vector<uint8_t>{};
}

std::vector<int> DocumentEventDcTest::CodesOf(int event) const {
  std::vector<int> codes;
  for (const RecordedEvent& e : events_) {
    if (e.event != event) continue;
    for (const RecordedEscape& escape : e.escapes) codes.push_back(escape.code);
    // Only the first event of this kind is looked at, even if it had no escapes.
    break;
  }
  return codes;
}

std::vector<BYTE> DocumentEventDcTest::InputOf(int event, int code) const {
  for (const RecordedEvent& e : events_) {
    if (e.event != event) continue;
    for (const RecordedEscape& escape : e.escapes) {
      if (escape.code == code) return escape.input;
    }
    break;
  }
  // Empty can mean that the event did not occur, that its first occurrence lacks this escape, or
  // that the escape had no input.
  return {};
}

}  // namespace kvt::test
