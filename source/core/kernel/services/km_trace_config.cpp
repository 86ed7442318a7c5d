// Reading the kernel trace-log configuration.
#include "core/kernel/services/km_trace_config.h"

#include <cstring>
#include <string>

#include "core/kernel/services/km_mapfile.h"
#include "platform/engine/engine_module.h"

namespace {

constexpr char kConfigFolder[] = "\\SystemRoot\\system32\\spool\\drivers\\w32x86\\2\\";
constexpr char kConfigName[] = "kvtpkg.cfg";
constexpr std::string_view kKey = "LOG=0x";
constexpr size_t kMaxDigits = 8;

DWORD g_value = 0;
bool g_read = false;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

DWORD KmParseTraceConfig(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  const size_t key = text.find(kKey);
  if (key == std::string_view::npos) return 0;
  std::string_view digits = text.substr(key + kKey.size());
  // A file saved by an editor ends its last line: the line end closes the value as the text's end would.
  while (!digits.empty() && (digits.back() == '\n' || digits.back() == '\r')) digits.remove_suffix(1);
  if (digits.empty() || digits.size() > kMaxDigits) return 0;
  DWORD value = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return 0;
    value = value << 4 | static_cast<DWORD>(d);
  }
  return value;
}

DWORD KmTraceConfig() {
  if (g_read) return g_value;
  g_read = true;
  g_value = 0;
  // The folder is plain ASCII, so its code-page 1252 text widens byte by byte.
  std::u16string path;
  for (const char* p : {kConfigFolder, kConfigName})
    for (; *p != 0; ++p) path += static_cast<char16_t>(static_cast<unsigned char>(*p));
  HANDLE module = nullptr;
  PVOID view = nullptr;
  ULONG size = 0;
  if (MAPFILE(path.c_str(), &module, &view, &size)) {
    g_value = KmParseTraceConfig(std::string_view(static_cast<const char*>(view), size));
    EngFreeModule(module);
  }
  return g_value;
}

VOID KmRefreshTraceConfig() { g_read = false; }
