// Times opening the document and device sheets of kvtprnui as an application opens them (the
// spooler loads the module for the call), from the call to the first painted page:
//   BM_SheetOpen       inside a process that opened the sheet before (target: under 50 ms);
//   BM_SheetOpenFirst  the first open of a fresh process (target: under 100 ms);
//   BM_KvtuiRun        a whole kvtui run that opens the document sheet and presses OK (under 150 ms);
// beside their baselines in the same run: a bare load of the module (BM_BareModuleLoad), its load with
// the module's initialisation (BM_ModuleLoad) and a kvtui run that only prints its usage.
#include "platform/spool/printer_interface_client.h"
#include "platform/user/paint.h"
#include "platform/user/test_driver.h"
#include "platform/win/registry_flush.h"
#include "platform/win/win32.h"
#include "core/devmode/kvtdevmode.h"
#include "ui_module_fixture.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kOpenOnce = "--open-sheet-once";

enum class Sheet { kDocument, kDevice };

// Opens the sheet of the installed printer and paints its first page: the seconds that took.
double OpenAndPaint(HANDLE printer, Sheet sheet) {
  const auto start = Clock::now();
  Clock::time_point painted = start;
  kvt::test::QueueDialogScript([&](HWND window) {
    kvt::user::PaintWindowTree(window);
    painted = Clock::now();
    kvt::test::Cancel(window);
  });
  if (sheet == Sheet::kDocument) {
    std::u16string name = kvt::test::kUiPrinter;
    std::vector<BYTE> output(kDevmodeLongSize);
    DocumentPropertiesW(nullptr, printer, name.data(), reinterpret_cast<DEVMODEW*>(output.data()), nullptr,
                        DM_PROMPT | DM_COPY);
  } else {
    PrinterProperties(nullptr, printer);
  }
  return std::chrono::duration<double>(painted - start).count();
}

HANDLE OpenInstalledPrinter() {
  std::u16string name = kvt::test::kUiPrinter;
  PRINTER_DEFAULTSW allAccess{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE printer = nullptr;
  return OpenPrinterW(name.data(), &printer, &allAccess) ? printer : nullptr;
}

class Env : public kvt::test::UiModuleTest {
 public:
  void TestBody() override {}
  void Start() {
    SetUp();
    printer_ = InstalledPrinter();
    kvt::registry::FlushRegistryFile();  // fresh processes read the printer from the sandbox
  }
  void Stop() { TearDown(); }
  HANDLE printer() const { return printer_; }
  const std::string& RootPath() const { return root(); }

 private:
  HANDLE printer_ = nullptr;
};

// Runs a program and waits for it: its standard output (through a file) and the seconds it ran.
struct Run {
  bool ok = false;
  std::string out;
  double seconds = 0;
};

Run RunProgram(const std::vector<std::string>& words, const std::string& outFile) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  Run run;
  pid_t child = 0;
  const auto start = Clock::now();
  if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    run.ok = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  posix_spawn_file_actions_destroy(&actions);
  std::ifstream in(outFile);
  std::getline(in, run.out);
  return run;
}

std::string SelfPath() { return std::filesystem::read_symlink("/proc/self/exe").string(); }

void BM_BareModuleLoad(benchmark::State& state) {
  Env env;
  env.Start();
  for (auto _ : state) {
    HMODULE module = LoadLibraryExW(u"kvtprnui.dll", nullptr, DONT_RESOLVE_DLL_REFERENCES);
    if (module == nullptr) state.SkipWithError("kvtprnui cannot be loaded");
    FreeLibrary(module);
  }
  env.Stop();
}
BENCHMARK(BM_BareModuleLoad)->Unit(benchmark::kMillisecond);

// The load as the spooler does it, the module's initialisation included.
void BM_ModuleLoad(benchmark::State& state) {
  Env env;
  env.Start();
  for (auto _ : state) {
    HMODULE module = LoadLibraryW(u"kvtprnui.dll");
    if (module == nullptr) state.SkipWithError("kvtprnui cannot be loaded");
    FreeLibrary(module);
  }
  env.Stop();
}
BENCHMARK(BM_ModuleLoad)->Unit(benchmark::kMillisecond);

void BM_SheetOpen(benchmark::State& state, Sheet sheet) {
  Env env;
  env.Start();
  OpenAndPaint(env.printer(), sheet);  // the process has opened it before
  for (auto _ : state) state.SetIterationTime(OpenAndPaint(env.printer(), sheet));
  env.Stop();
}
BENCHMARK_CAPTURE(BM_SheetOpen, document, Sheet::kDocument)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SheetOpen, device, Sheet::kDevice)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each open in a process of its own (this program again), which reports the seconds of the open.
void BM_SheetOpenFirst(benchmark::State& state, Sheet sheet) {
  Env env;
  env.Start();
  const std::string outFile = env.RootPath() + "/open-once.txt";
  const std::vector<std::string> words = {SelfPath(), kOpenOnce, sheet == Sheet::kDocument ? "document" : "device"};
  for (auto _ : state) {
    const Run run = RunProgram(words, outFile);
    if (!run.ok) {
      state.SkipWithError("the sheet did not open in a fresh process");
      break;
    }
    state.SetIterationTime(std::strtod(run.out.c_str(), nullptr));
  }
  env.Stop();
}
BENCHMARK_CAPTURE(BM_SheetOpenFirst, document, Sheet::kDocument)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_SheetOpenFirst, device, Sheet::kDevice)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// A whole kvtui run in a fresh sandbox: the document sheet of a new printer opened and OK pressed,
// or (the baseline) only the usage printed.
void BM_KvtuiRun(benchmark::State& state, bool openSheet) {
  Env env;
  env.Start();
  const std::string folder = env.RootPath();
  const std::string script = folder + "/open-then-ok.ui";
  std::ofstream(script) << "open 520\nok\n";
  const std::string kvtui = std::string(KVT_BIN_DIR) + "/kvtui";
  for (auto _ : state) {
    const std::string root = folder + "/run";
    std::filesystem::create_directories(root);
    setenv("KVT_ROOT", root.c_str(), 1);
    const std::vector<std::string> words =
        openSheet ? std::vector<std::string>{kvtui, "--printer", "P", "--script", script, "--out", folder + "/out"}
                  : std::vector<std::string>{kvtui, "--help"};
    const Run run = RunProgram(words, folder + "/kvtui-out.txt");
    setenv("KVT_ROOT", folder.c_str(), 1);
    if (openSheet && !run.ok) {
      state.SkipWithError("kvtui did not open the sheet");
      break;
    }
    state.SetIterationTime(run.seconds);
    std::filesystem::remove_all(root);
  }
  env.Stop();
}
BENCHMARK_CAPTURE(BM_KvtuiRun, usage_only, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_KvtuiRun, open_then_ok, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The child of BM_SheetOpenFirst: opens the sheet once in the sandbox it inherits and prints the seconds.
int OpenSheetOnce(const std::string& sheet) {
  HANDLE printer = OpenInstalledPrinter();
  if (printer == nullptr) return 1;
  const double seconds = OpenAndPaint(printer, sheet == "device" ? Sheet::kDevice : Sheet::kDocument);
  ClosePrinter(printer);
  std::printf("%.9f\n", seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kOpenOnce) == 0) return OpenSheetOnce(argv[2]);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
