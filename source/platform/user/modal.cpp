#include "platform/user/modal.h"

#include "platform/user/window_store.h"

#include <deque>

namespace kvt::user {
namespace {

std::deque<ModalScript>& Scripts() {
  static auto* scripts = new std::deque<ModalScript>();
  return *scripts;
}

}  // namespace

void QueueModalScript(ModalScript script) { Scripts().push_back(std::move(script)); }

size_t PendingModalScripts() { return Scripts().size(); }

void ClearModalScripts() { Scripts().clear(); }

std::exception_ptr RunModal(HWND window, const std::function<bool()>& ended, const std::function<void()>& cancel) {
  std::exception_ptr error;
  PumpPosted();
  if (!ended() && !Scripts().empty()) {
    ModalScript script = std::move(Scripts().front());
    Scripts().pop_front();
    try {
      script(window);
    } catch (...) {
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

}  // namespace kvt::user
