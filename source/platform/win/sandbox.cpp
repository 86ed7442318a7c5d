#include "platform/win/sandbox.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace kvt::sandbox {
namespace {

std::mutex g_lock;
std::string g_root;
std::vector<ResetHook> g_hooks;

// The scratch root this process made for itself, and the process that made it: only that process
// removes it when it ends (a forked child that exits leaves its parent's root alone).
std::string g_scratchRoot;
pid_t g_scratchOwner = 0;

void RemoveScratchRoot() {
  if (g_scratchRoot.empty() || getpid() != g_scratchOwner) return;
  std::error_code ignored;
  std::filesystem::remove_all(g_scratchRoot, ignored);
}

std::string MakeDefaultRoot() {
  if (const char* env = std::getenv("KVT_ROOT"); env != nullptr && *env != '\0') return env;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kvtroot.XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("cannot create a sandbox root under " + pattern);
  std::string root(buf.data());
  setenv("KVT_ROOT", root.c_str(), 1);
  g_scratchRoot = root;
  g_scratchOwner = getpid();
  std::atexit(RemoveScratchRoot);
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
