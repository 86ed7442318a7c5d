/*
 * Runs modal windows by playing queued scripts in the user's place. RunModal takes at most one
 * script from the front of the queue and always returns, ended or not. Running() works as a stack
 * for nested windows, and through its entries ModalEnded can ask a loop's own ended function.
 */
#include "platform/user/modal.h"

#include "platform/user/window_store.h"

#include <algorithm>
#include <deque>
#include <vector>

namespace kvt::user {
namespace {

std::deque<ModalScript>& Scripts() {
  static auto* scripts = new std::deque<ModalScript>();
  return *scripts;
}

struct RunningModal {
  HWND window;
  // Borrowed from RunModal's caller; valid only while the RunningScope that added it lives.
  const std::function<bool()>* ended;
};

std::vector<RunningModal>& Running() {
  static auto* running = new std::vector<RunningModal>();
  return *running;
}

// The window on the list of running modal windows for as long as its loop runs.
struct RunningScope {
  RunningScope(HWND window, const std::function<bool()>& ended) { Running().push_back({window, &ended}); }
  ~RunningScope() { Running().pop_back(); }
  RunningScope(const RunningScope&) = delete;
  RunningScope& operator=(const RunningScope&) = delete;
};

}  // namespace

void QueueModalScript(ModalScript script) { Scripts().push_back(std::move(script)); }

size_t PendingModalScripts() { return Scripts().size(); }

void ClearModalScripts() { Scripts().clear(); }

std::exception_ptr RunModal(HWND window, const std::function<bool()>& ended, const std::function<void()>& cancel) {
  std::exception_ptr error;
  const RunningScope running(window, ended);
  PumpPosted();
  if (!ended() && !Scripts().empty()) {
    ModalScript script = std::move(Scripts().front());
    // Removed before it runs, so that a modal window opened by the script takes the next one.
    Scripts().pop_front();
    try {
      script(window);
    } catch (...) {
      // Kept rather than thrown on, so that the window is still cancelled below.
      error = std::current_exception();
    }
    PumpPosted();
  }
  if (!ended()) {
    cancel();
    PumpPosted();
  }
  return error;
}

bool ModalEnded(HWND window) {
  const auto& running = Running();
  return std::any_of(running.begin(), running.end(),
                     [window](const RunningModal& modal) { return modal.window == window && (*modal.ended)(); });
}

}  // namespace kvt::user
