#include "platform/win/sandbox.h"

#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace kvt::sandbox {
namespace {

std::mutex g_lock;
std::string g_root;
std::vector<ResetHook> g_hooks;

std::string MakeDefaultRoot() {
  if (const char* env = std::getenv("KVT_ROOT"); env != nullptr && *env != '\0') return env;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kvtroot.XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("cannot create a sandbox root under " + pattern);
  std::string root(buf.data());
  setenv("KVT_ROOT", root.c_str(), 1);
  return root;
}

}  // namespace

const std::string& Root() {
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_root.empty()) g_root = MakeDefaultRoot();
  return g_root;
}

void SetRoot(const std::string& hostPath) {
  std::vector<ResetHook> hooks;
  {
    std::lock_guard<std::mutex> guard(g_lock);
    g_root = hostPath;
    setenv("KVT_ROOT", hostPath.c_str(), 1);
    hooks = g_hooks;
  }
  for (ResetHook hook : hooks) hook();
}

void OnReset(ResetHook hook) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_hooks.push_back(hook);
}

}  // namespace kvt::sandbox
