// KVT command streams from arbitrary bytes, spooled through kvtspool as the spooler-driver host
// loads it, in the spooler's 4096-byte buffers, on the sample model's sandbox printer.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/spool/spl_host.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/sandbox.h"
#include "platform/win/test_hooks.h"
#include "sandbox_printer.h"

namespace {

kvt::spool::SplHost* g_host = nullptr;
std::u16string g_printer;

}  // namespace

// kvtspool and the printer set-up each carry their own copy of the data core.
extern "C" const char* __asan_default_options() { return "detect_odr_violation=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char root[] = "/tmp/kvt-stream-fuzz-XXXXXX";
  if (mkdtemp(root) == nullptr) return 1;
  kvt::sandbox::SetRoot(root);
  kvt::print::SandboxPrinter printer;
  std::string error;
  if (!kvt::print::InstallSandboxPrinter({}, &printer, &error)) return 1;
  g_printer = printer.name;
  kvt::print::CloseSandboxPrinter(&printer);
  // The spooler driver and the outside libraries the model names for it.
  for (const char* module : {"kvtspool", "kvtjobown", "qvcmp"}) kvt::test::InstallModule(module);
  g_host = new kvt::spool::SplHost;
  return g_host->Loaded() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_host->Print(g_printer, std::vector<uint8_t>(data, data + size), 4096, u"fuzz");
  // The spooler keeps no job, nor its file, from one input to the next.
  for (const kvt::spool::JobRecord& job : kvt::spool::Jobs()) std::remove(job.hostFile.c_str());
  kvt::spool::ResetJobs();
  return 0;
}
