// The modules' export lists, their entry point, trace lines and the job check before printing.
#include "core/devcaps/devcaps.h"
#include "core/fontsub/sys_tt_list.h"
#include "core/devmode/kvtdevmode.h"
#include "platform/win/path_map.h"
#include "ui_module_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace kvt::test {
namespace {

const std::set<std::string> kExports = {
    "DrvDocumentPropertySheets", "DrvDocumentProperties", "DrvAdvancedDocumentProperties", "DrvDevicePropertySheets",
    "PrinterProperties",         "DrvConvertDevMode",     "DrvDeviceCapabilities",         "DrvDocumentEvent",
    "DrvPrinterEvent",           "DevQueryPrintEx",       "DrvUpgradePrinter",             "GetUpgradedPrinterData",
    "DllInitialize"};

// Runs nm on the library and takes the text after the last space of each line as the symbol's
// name. If the pipe cannot be opened or nm prints nothing the set is empty, which fails the
// comparison with kExports instead of passing unnoticed.
std::set<std::string> DefinedDynamicSymbols(const std::string& library) {
  std::set<std::string> names;
  FILE* pipe = popen(("nm -D --defined-only " + library).c_str(), "r");
  if (pipe == nullptr) return names;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    const size_t last = text.find_last_of(' ');
    // With "0000 T Foo" and a newline, the last space is at 6 and the last character of the name
    // at 9, so three characters are taken and the line end is dropped.
    if (last != std::string::npos) names.insert(text.substr(last + 1, text.find_last_not_of("\r\n") - last));
  }
  pclose(pipe);
  return names;
}

TEST(UiExportList, EachModuleExportsExactlyThePrinterInterface) {
  for (const char* module : {"kvtfaxui", "kvtprnui"}) {
    // Comparing whole sets catches both a missing export and an extra symbol that has become
    // visible.
    EXPECT_EQ(DefinedDynamicSymbols(std::string(KVT_BIN_DIR) + "/lib" + module + ".so"), kExports) << module;
  }
}

class UiExportsTest : public UiModuleTest {};

// DllInitialize is the linked entry point: the loader runs it, and it writes the TrueType list file.
TEST_F(UiExportsTest, LoaderRunsDllInitializeAtAttach) {
  const std::string list = kvt::HostPath(GetSysTTFListFileName().substr(4));
  // The old list must go before Load, or one left by an earlier run would satisfy the check below.
  std::remove(list.c_str());
  Load();
  EXPECT_FALSE(ReadHostFile(list).empty());
}

TEST_F(UiExportsTest, TraceLinesNameEachExportAndItsResult) {
  // Tracing has to be on before Load, because the attach lines are written while the module is
  // being loaded.
  TraceOn();
  Load();
  DEVQUERYPRINT_INFO query{};
  ui_.devQueryPrint(&query);
  std::u16string name = kUiPrinter;
  ui_.printerEvent(name.data(), PRINTER_EVENT_DELETE, 0, 0);
  // 0x7FFF is a capability the driver does not answer; its result of -1 appears in the trace as
  // 0xFFFFFFFF.
  ui_.deviceCapabilities(Printer(), name.data(), 0x7FFF, nullptr, nullptr);
  const std::string trace = TraceText();
  for (const char* line : {"IN <<DllInitialize_ATTACH", "OUT>>DllInitialize_ATTACH", "IN <<DevQueryPrintEx",
                           "OUT>>DevQueryPrintEx RetValue = 1", "IN <<DrvPrinterEvent", "OUT>>DrvPrinterEvent",
                           "OUT>>DrvDeviceCapabilities RetValue = 0xFFFFFFFF"}) {
    EXPECT_NE(trace.find(line), std::string::npos) << line << "\n" << trace;
  }
  EXPECT_EQ(trace.find("DrvPrinterEvent RetValue"), std::string::npos) << "its exit line carries no value";
}

// The build switch gives each variant its own trace file.
TEST_F(UiExportsTest, FaxVariantTracesIntoItsOwnFile) {
  TraceOn();
  Load(u"kvtfaxui.dll");
  const std::string fax = ReadHostFile(kvt::HostPath(u"C:\\DEBUG_LOG\\WINNT\\DDI_FAXUI_TRACE_LOG.txt"));
  EXPECT_NE(fax.find("IN <<DllInitialize_ATTACH"), std::string::npos);
  // TraceText reads the printer variant's file, which must stay empty while the fax module is
  // traced.
  EXPECT_EQ(TraceText(), "");
}

// A devmode that is not the driver's holds the job; the text is cut to the caller's buffer and the
// needed length is reported whatever the buffer.
TEST_F(UiExportsTest, DevQueryPrintRefusesForeignDevmodes) {
  Load();
  std::vector<BYTE> ours = DefaultDevmode();
  std::vector<BYTE> foreign = ours;
  // Dropping the private part is enough to make the devmode foreign, while a null devmode, the
  // first case below, lets the job through.
  reinterpret_cast<DEVMODEW*>(foreign.data())->dmDriverExtra = 0;
  struct Case {
    const std::vector<BYTE>* devmode;
    DWORD bufferChars;
    bool withBuffer;
    BOOL result;
    std::u16string text;
  } cases[] = {
      {nullptr, 64, true, TRUE, u"-"},
      {&ours, 64, true, TRUE, u"-"},
      {&foreign, 64, true, FALSE, u"Invalid DEVMODE structure."},
      {&foreign, 10, true, FALSE, u"Invalid D"},
      {&foreign, 1, true, FALSE, u""},
      {&foreign, 0, true, FALSE, u"-"},
      {&foreign, 10, false, FALSE, u"-"},
  };
  for (const Case& c : cases) {
    // The dash marks an untouched buffer. It survives when the job is accepted, when the stated
    // size is 0 and when no buffer is passed; a size of 1 replaces it with an empty string.
    WCHAR buffer[64] = {u'-', 0};
    DEVQUERYPRINT_INFO info{};
    info.cbSize = sizeof(info);
    info.hPrinter = Printer();
    info.pDevMode = c.devmode != nullptr ? reinterpret_cast<DEVMODEW*>(const_cast<BYTE*>(c.devmode->data())) : nullptr;
    info.pszErrorStr = c.withBuffer ? buffer : nullptr;
    info.cchErrorStr = c.bufferChars;
    EXPECT_EQ(ui_.devQueryPrint(&info), c.result) << c.bufferChars;
    EXPECT_EQ(std::u16string(buffer), c.text) << c.bufferChars;
    if (!c.result) {
      // The message has 26 characters and its terminator makes 27, the same for each refused case
      // however small the buffer.
      EXPECT_EQ(info.cchNeeded, 27u);
    }
  }
  EXPECT_FALSE(ui_.devQueryPrint(nullptr));
}

TEST_F(UiExportsTest, DeviceCapabilitiesAnswerFromThePrintersModel) {
  Load();
  std::u16string name = kUiPrinter;
  const DWORD papers = ui_.deviceCapabilities(Printer(), name.data(), DC_PAPERS, nullptr, nullptr);
  // The result is checked as signed because a failure of -1 would be a huge DWORD, pass as
  // positive and then set the size of the vector.
  ASSERT_GT(static_cast<LONG>(papers), 0);
  std::vector<WORD> ids(papers);
  // The first call, without an output buffer, gives only the count; the second fills the ids and
  // must return that same count.
  EXPECT_EQ(ui_.deviceCapabilities(Printer(), name.data(), DC_PAPERS, ids.data(), nullptr), papers);
  EXPECT_EQ(ui_.deviceCapabilities(Printer(), name.data(), DC_SIZE, nullptr, nullptr), 220u);
  // The public 220 bytes and these 1320 private ones add up to the 1540 bytes of the whole
  // devmode.
  EXPECT_EQ(ui_.deviceCapabilities(Printer(), name.data(), DC_EXTRA, nullptr, nullptr), 1320u);
  EXPECT_EQ(static_cast<LONG>(ui_.deviceCapabilities(Printer(), name.data(), 0x7FFF, nullptr, nullptr)), -1);
}

}  // namespace
}  // namespace kvt::test
