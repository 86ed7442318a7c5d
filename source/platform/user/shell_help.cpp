/*
 * Replaces launching help or a program with appending the call's arguments to a shared log and
 * answering with a result that tests can set. Tests read copies of the logs, and a reset drops the
 * logs and the set results together.
 */
#include "platform/user/shell_help.h"

namespace {

struct Records {
  std::vector<kvt::test::HelpCall> help;
  std::vector<kvt::test::ShellCall> shell;
  bool helpFails = false;
  ULONG_PTR shellResult = 0;
};

Records& TheRecords() {
  static auto* records = new Records();
  return *records;
}

std::u16string OrEmpty(LPCWSTR text) { return text == nullptr ? u"" : text; }

// The pair list ends at a 0 control ID; a list longer than this is cut (a bad pointer's runaway).
constexpr size_t kMaxPairs = 4096;

}  // namespace

BOOL WINAPI WinHelpW(HWND window, LPCWSTR helpFile, UINT command, ULONG_PTR data) {
  kvt::test::HelpCall call{window, OrEmpty(helpFile), command, data, {}};
  // Just these two commands make data an address to read; for others the number is only stored.
  // From {5, 100, 7, 200, 0} the loop keeps 5, 100, 7, 200 and stops at the 0 without reading a
  // context after it.
  if ((command == HELP_WM_HELP || command == HELP_CONTEXTMENU) && data != 0) {
    const auto* pairs = reinterpret_cast<const DWORD*>(data);
    for (size_t i = 0; i < kMaxPairs && pairs[2 * i] != 0; ++i) {
      call.pairs.push_back(pairs[2 * i]);
      call.pairs.push_back(pairs[2 * i + 1]);
    }
  }
  TheRecords().help.push_back(call);
  return TheRecords().helpFails ? FALSE : TRUE;
}

HINSTANCE WINAPI ShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT show) {
  TheRecords().shell.push_back({window, OrEmpty(verb), OrEmpty(file), OrEmpty(parameters), OrEmpty(directory), show});
  // Zero means no result was set, so it becomes 33, the lowest value that counts as success.
  const ULONG_PTR result = TheRecords().shellResult == 0 ? 33 : TheRecords().shellResult;
  return reinterpret_cast<HINSTANCE>(result);
}

namespace kvt::test {

std::vector<HelpCall> HelpCalls() { return TheRecords().help; }
std::vector<ShellCall> ShellCalls() { return TheRecords().shell; }
void SetWinHelpFails(bool fails) { TheRecords().helpFails = fails; }
void SetShellExecuteResult(ULONG_PTR result) { TheRecords().shellResult = result; }

}  // namespace kvt::test

namespace kvt::user {

void ResetShellAndHelp() { TheRecords() = Records(); }

}  // namespace kvt::user
