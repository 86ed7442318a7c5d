// Ending a tool's run on a signal.
#include "signal_end.h"

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace kvt::cli {

namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
std::atomic<bool> g_brokenPipeTaken{false};
constexpr auto kChildGrace = std::chrono::seconds(2);

struct Steps {
  std::recursive_mutex lock;
  std::map<uint64_t, std::function<void()>> byId;  // a newer step has a higher id
  uint64_t nextId = 1;
};

// Never destroyed: a signal may come while the process exits.
Steps& Registry() {
  static auto* steps = new Steps;
  return *steps;
}

[[noreturn]] void EndRun(int signal) {
  Steps& steps = Registry();
  steps.lock.lock();  // held until the process is gone: the run's threads stop at their next step
  for (auto step = steps.byId.rbegin(); step != steps.byId.rend(); ++step) {
    try {
      step->second();
    } catch (...) {
      // One step that fails keeps none of the others from running.
    }
  }
  _exit(128 + signal);
}

void TakeSignals(sigset_t watched) {
  for (;;) {
    int signal = 0;
    if (sigwait(&watched, &signal) == 0) EndRun(signal);
  }
}

}  // namespace

void EndRunOnSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    sigset_t watched;
    sigemptyset(&watched);
    for (int signal : kEndingSignals) {
      // A signal the run was started to ignore (nohup, a background job's SIGINT) stays ignored.
      struct sigaction current {};
      if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) sigaddset(&watched, signal);
    }
    pthread_sigmask(SIG_BLOCK, &watched, nullptr);
    g_brokenPipeTaken = sigismember(&watched, SIGPIPE) == 1;
    std::thread(TakeSignals, watched).detach();
  });
}

void EndRunOnBrokenPipe() {
  if (!g_brokenPipeTaken) return;
  // Sent to the process, not to this thread: the watching thread takes it and ends the run.
  kill(getpid(), SIGPIPE);
  for (;;) pause();
}

void EndRunWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) kill(getpid(), SIGTERM);  // the parent ended before the signal was asked for
}

void UnblockSignalsInChild(posix_spawnattr_t* attributes) {
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(attributes, &none);
  short flags = 0;
  posix_spawnattr_getflags(attributes, &flags);
  posix_spawnattr_setflags(attributes, static_cast<short>(flags | POSIX_SPAWN_SETSIGMASK));
}

int EndingSignalOf(int waitStatus) {
  if (WIFSIGNALED(waitStatus)) return WTERMSIG(waitStatus);
  if (!WIFEXITED(waitStatus)) return 0;
  for (int signal : kEndingSignals) {
    if (WEXITSTATUS(waitStatus) == 128 + signal) return signal;
  }
  return 0;
}

CleanupPause::CleanupPause() { Registry().lock.lock(); }

CleanupPause::~CleanupPause() { Registry().lock.unlock(); }

Cleanup::Cleanup(std::function<void()> step) {
  Steps& steps = Registry();
  std::lock_guard<std::recursive_mutex> guard(steps.lock);
  id_ = steps.nextId++;
  steps.byId.emplace(id_, std::move(step));
}

Cleanup Cleanup::RemovePath(std::string path) {
  return Cleanup([path = std::move(path)] {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  });
}

Cleanup Cleanup::EndChild(pid_t child) {
  return Cleanup([child] {
    int status = 0;
    kill(child, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kChildGrace;
    while (std::chrono::steady_clock::now() < deadline) {
      const pid_t ended = waitpid(child, &status, WNOHANG);
      if (ended != 0 && !(ended < 0 && errno == EINTR)) return;  // reaped, or not ours to wait for
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  });
}

Cleanup Cleanup::Run(std::function<void()> step) { return Cleanup(std::move(step)); }

Cleanup::Cleanup(Cleanup&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

Cleanup& Cleanup::operator=(Cleanup&& other) noexcept {
  if (this != &other) {
    Release();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

Cleanup::~Cleanup() { Release(); }

void Cleanup::Release() {
  if (id_ == 0) return;
  Steps& steps = Registry();
  std::lock_guard<std::recursive_mutex> guard(steps.lock);
  steps.byId.erase(std::exchange(id_, 0));
}

int WaitForChild(pid_t child, Cleanup* ending) {
  siginfo_t info{};
  // Waits for the end without reaping: until the step is gone, the number is still the child's.
  while (waitid(P_PID, child, &info, WEXITED | WNOWAIT) != 0) {
    if (errno != EINTR) return -1;
  }
  {
    CleanupPause pause;
    ending->Release();
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace kvt::cli
