// Message boxes, headless: no window is shown. Each box is logged (owner, caption, text, flags and
// the answer it gave) and answers from a script that a test sets: a queue of answers, one per box.
// With the script empty a box answers its default button (MB_DEFBUTTON1..4 of its button set), or,
// in a process where no one can answer (a spooler, a tool run unattended), as Windows answers a box
// no one sees: with the choice that does not go on (Cancel, No, Abort; OK where OK is all it has),
// so that nothing waits or repeats for a user who is not there.
#pragma once

#include "platform/win/types.h"

#include <string>
#include <vector>

#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_CANCELTRYCONTINUE 0x00000006L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_HELP 0x00004000L
#define MB_NOFOCUS 0x00008000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_DEFAULT_DESKTOP_ONLY 0x00020000L
#define MB_TOPMOST 0x00040000L
#define MB_RIGHT 0x00080000L
#define MB_RTLREADING 0x00100000L
#define MB_SERVICE_NOTIFICATION 0x00200000L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L

// Answers; dialog headers may define the same identifiers.
#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif
#ifndef IDABORT
#define IDABORT 3
#endif
#ifndef IDRETRY
#define IDRETRY 4
#endif
#ifndef IDIGNORE
#define IDIGNORE 5
#endif
#ifndef IDYES
#define IDYES 6
#endif
#ifndef IDNO
#define IDNO 7
#endif
#ifndef IDCLOSE
#define IDCLOSE 8
#endif
#ifndef IDHELP
#define IDHELP 9
#endif
#ifndef IDTRYAGAIN
#define IDTRYAGAIN 10
#endif
#ifndef IDCONTINUE
#define IDCONTINUE 11
#endif

#ifndef ERROR_INVALID_MSGBOX_STYLE
#define ERROR_INVALID_MSGBOX_STYLE 1158L
#endif

extern "C" {

// The answer (IDOK ...), or 0 with ERROR_INVALID_MSGBOX_STYLE for an unknown button set, or 0 when
// the script says so. A null caption shows as "Error", as Windows titles it.
int MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

}  // extern "C"

namespace kvt::test {

struct MessageBoxRecord {
  HWND owner = nullptr;
  std::u16string caption;
  std::u16string text;
  UINT flags = 0;
  int answer = 0;
};

// Queues answers for the next boxes, in order (0 makes a box fail as a failed MessageBox does).
void ScriptMessageBoxAnswers(const std::vector<int>& answers);
// Answers still queued.
size_t PendingMessageBoxAnswers();
// The boxes shown since the last reset, oldest first; the log keeps the first kMessageBoxLogSize.
inline constexpr size_t kMessageBoxLogSize = 1024;
std::vector<MessageBoxRecord> ShownMessageBoxes();
// How many boxes were shown since the last reset, those beyond the log as well.
size_t ShownMessageBoxCount();
// Whether someone answers this process's boxes (the default). Kept across resets: it is a fact of
// the process, not of the sandbox.
void SetMessageBoxesAnswered(bool answered);
// Empties the script and the log; a new sandbox root does the same.
void ResetMessageBoxes();

}  // namespace kvt::test
