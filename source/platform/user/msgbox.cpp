#include "platform/user/msgbox.h"

#include "platform/user/window.h"
#include "platform/user/window_store.h"

#include "platform/win/codepage.h"
#include "platform/win/sandbox.h"
#include "platform/win/system.h"

#include <deque>
#include <iterator>
#include <mutex>

namespace {

// The buttons of each button set (MB_OK .. MB_CANCELTRYCONTINUE), in the order MB_DEFBUTTONn counts.
const std::vector<int> kButtons[] = {
    {IDOK},
    {IDOK, IDCANCEL},
    {IDABORT, IDRETRY, IDIGNORE},
    {IDYES, IDNO, IDCANCEL},
    {IDYES, IDNO},
    {IDRETRY, IDCANCEL},
    {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
};

// The answer of each button set when no one is there to choose: the one that ends what asked.
constexpr int kUnansweredChoice[] = {IDOK, IDCANCEL, IDABORT, IDCANCEL, IDNO, IDCANCEL, IDCANCEL};
static_assert(std::size(kUnansweredChoice) == std::size(kButtons));

struct State {
  std::mutex lock;
  std::deque<int> script;
  std::vector<kvt::test::MessageBoxRecord> shown;
  size_t shownCount = 0;
  bool answered = true;
  bool hookRegistered = false;
};

State& Boxes() {
  static State* state = new State();  // never destroyed: boxes may come during exit
  return *state;
}

void ResetOnNewRoot() { kvt::test::ResetMessageBoxes(); }

// Callers hold the state's lock.
void EnsureResetHook(State& state) {
  if (state.hookRegistered) return;
  state.hookRegistered = true;
  kvt::sandbox::OnReset(ResetOnNewRoot);
}

int Show(HWND owner, std::u16string text, std::u16string caption, UINT type) {
  const UINT buttonSet = type & MB_TYPEMASK;
  if (buttonSet >= sizeof(kButtons) / sizeof(kButtons[0])) {
    SetLastError(ERROR_INVALID_MSGBOX_STYLE);
    return 0;
  }
  const std::vector<int>& buttons = kButtons[buttonSet];
  const size_t defaultIndex = (type & MB_DEFMASK) >> 8;
  State& state = Boxes();
  int answer = 0;
  {
    std::lock_guard<std::mutex> guard(state.lock);
    EnsureResetHook(state);
    if (!state.script.empty()) {
      answer = state.script.front();
      state.script.pop_front();
    } else {
      answer = state.answered ? buttons[defaultIndex < buttons.size() ? defaultIndex : 0] : kUnansweredChoice[buttonSet];
    }
    ++state.shownCount;
    if (state.shown.size() < kvt::test::kMessageBoxLogSize) {
      state.shown.push_back({owner, std::move(caption), std::move(text), type, answer});
    }
  }
  // The box takes the focus while it is up (the control that had it hears its kill-focus) and hands
  // it back when it closes, unless someone moved it meanwhile.
  const HWND hadFocus = GetFocus();
  if (hadFocus != nullptr) SetFocus(nullptr);
  // The box's own modal loop delivers what was posted while it was up.
  kvt::user::PumpPosted();
  if (hadFocus != nullptr && GetFocus() == nullptr && IsWindow(hadFocus)) SetFocus(hadFocus);
  return answer;
}

}  // namespace

int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  return Show(hWnd, lpText == nullptr ? u"" : lpText, lpCaption == nullptr ? u"Error" : lpCaption, uType);
}

int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  return Show(hWnd, lpText == nullptr ? u"" : kvt::codepage::ToWide(lpText),
              lpCaption == nullptr ? u"Error" : kvt::codepage::ToWide(lpCaption), uType);
}

namespace kvt::test {

void ScriptMessageBoxAnswers(const std::vector<int>& answers) {
  State& state = Boxes();
  std::lock_guard<std::mutex> guard(state.lock);
  EnsureResetHook(state);
  state.script.insert(state.script.end(), answers.begin(), answers.end());
}

size_t PendingMessageBoxAnswers() {
  State& state = Boxes();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.script.size();
}

std::vector<MessageBoxRecord> ShownMessageBoxes() {
  State& state = Boxes();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.shown;
}

size_t ShownMessageBoxCount() {
  State& state = Boxes();
  std::lock_guard<std::mutex> guard(state.lock);
  return state.shownCount;
}

void SetMessageBoxesAnswered(bool answered) {
  State& state = Boxes();
  std::lock_guard<std::mutex> guard(state.lock);
  state.answered = answered;
}

void ResetMessageBoxes() {
  State& state = Boxes();
  std::lock_guard<std::mutex> guard(state.lock);
  state.script.clear();
  state.shown.clear();
  state.shownCount = 0;
}

}  // namespace kvt::test
