// The sandbox root: one host folder that holds the Windows drive tree, the registry and the spooler
// state of everything that runs in this process. It is named by the environment variable KVT_ROOT.
#pragma once

#include <string>

namespace kvt::sandbox {

// The host path of the sandbox root. Taken from KVT_ROOT; when that is unset, a fresh folder under
// the system's temporary folder is made once per process, KVT_ROOT is set to it (processes started
// from this one share it), and the folder is removed when this process ends.
const std::string& Root();

// Points this process at another sandbox root (tests make a fresh one each). Services that cache
// state from the root are told through the reset hooks below.
void SetRoot(const std::string& hostPath);

// A service that keeps state from the sandbox root registers a hook that forgets it; SetRoot runs them.
using ResetHook = void (*)();
void OnReset(ResetHook hook);

}  // namespace kvt::sandbox
