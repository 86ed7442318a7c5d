// Windows and the services around them: classes and subclassing, dialog slots, the posted queue,
// rectangles and metrics, tooltips, the scripted common dialogs, recorded help and shell calls, COM.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/user/activation.h"
#include "platform/user/com.h"
#include "platform/user/common_dialogs.h"
#include "platform/user/msgbox.h"
#include "platform/user/shell_help.h"
#include "platform/win/system.h"
#include "platformuser/user_fixture.h"

#include <string>
#include <vector>

namespace kvt::test {
namespace {

using ::testing::ElementsAre;

class WindowTest : public UserTest {};

// Both procedures write to this one list, which makes the order between them visible.
std::vector<std::string> g_calls;
WNDPROC g_original = nullptr;

// Answers WM_USER with 1, so a caller can tell its share of the result from the 10 that
// SubclassProc adds.
LRESULT CALLBACK ClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) g_calls.push_back("create");
  if (message == WM_DESTROY) g_calls.push_back("destroy " + std::to_string(GetDlgCtrlID(window)));
  if (message == WM_NCDESTROY) g_calls.push_back("ncdestroy " + std::to_string(GetDlgCtrlID(window)));
  if (message == WM_USER) {
    g_calls.push_back("class");
    return 1;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) g_calls.push_back("subclass");
  // Every message is handed on to the procedure that was replaced, and only the WM_USER result is
  // changed. A sent WM_USER thus gives 1 + 10 = 11, which proves that both procedures ran.
  return CallWindowProcW(g_original, window, message, wParam, lParam) + (message == WM_USER ? 10 : 0);
}

TEST_F(WindowTest, ClassesSubclassingAndDestructionOrder) {
  g_calls.clear();
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ClassProc;
  windowClass.hInstance = module();
  windowClass.lpszClassName = u"KvtTestWindow";
  ASSERT_NE(RegisterClassW(&windowClass), 0);
  EXPECT_EQ(RegisterClassW(&windowClass), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  // The class was registered as "KvtTestWindow"; creating from the lower-case name checks that
  // class names match regardless of case.
  HWND parent = CreateWindowExW(0, u"kvttestwindow", u"Parent", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, module(), nullptr);
  // For a WS_CHILD window the menu argument carries the control ID, here 5. ClassProc logs that
  // ID, while the parent, which has none, shows up as 0.
  HWND child = CreateWindowExW(0, u"KvtTestWindow", u"", WS_CHILD, 0, 0, 10, 10, parent,
                               reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(5)), module(), nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(Text(parent), u"Parent");
  // The call returns the procedure it replaces. SubclassProc forwards through g_original, so it
  // must be stored before the child gets its next message.
  g_original = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
  EXPECT_EQ(g_original, ClassProc);
  EXPECT_EQ(SendMessageW(child, WM_USER, 0, 0), 11);
  EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, module(), nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  EXPECT_FALSE(UnregisterClassW(u"KvtTestWindow", module()));  // windows of it are alive
  // Destroying the parent takes the child along. WM_DESTROY reaches the parent first and then the
  // child, WM_NCDESTROY the other way round, hence 0, 5, 5, 0 in the expected list. The child's
  // entries also show that SubclassProc still forwards to ClassProc.
  DestroyWindow(parent);
  EXPECT_FALSE(IsWindow(child));
  EXPECT_THAT(g_calls, ElementsAre("create", "create", "subclass", "class", "destroy 0", "destroy 5", "ncdestroy 5", "ncdestroy 0"));
  // The same call failed above while windows of the class existed; it succeeds now that both are
  // gone.
  EXPECT_TRUE(UnregisterClassW(u"KvtTestWindow", module()));
}

std::vector<std::string> g_activations;

std::string Title(HWND window) {
  const std::u16string text = Text(window);
  // Narrows unit by unit, which is right only for ASCII titles such as those used here.
  return std::string(text.begin(), text.end());
}

LRESULT CALLBACK ActivationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATE) {
    // lParam is the window on the other side of the change: the one losing the activation when
    // this one gains it, and the reverse. Null is logged as "none".
    g_activations.push_back(Title(window) + (wParam == WA_ACTIVE ? " active from " : " inactive for ") +
                            (lParam == 0 ? std::string("none") : Title(reinterpret_cast<HWND>(lParam))));
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(WindowTest, ActivationMovesBetweenTopLevelWindowsAndTakesTheFocus) {
  g_activations.clear();
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = ActivationProc;
  windowClass.hInstance = module();
  windowClass.lpszClassName = u"KvtActivation";
  ASSERT_NE(RegisterClassW(&windowClass), 0);
  HWND first = CreateWindowExW(0, u"KvtActivation", u"first", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, module(), nullptr);
  HWND second = CreateWindowExW(0, u"KvtActivation", u"second", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, module(), nullptr);
  HWND child = CreateWindowExW(0, u"KvtActivation", u"child", WS_CHILD, 0, 0, 10, 10, second,
                               reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(3)), module(), nullptr);
  SetActiveWindow(first);
  ASSERT_EQ(GetActiveWindow(), first);
  // Creating the windows and activating the first may log entries of their own; clearing here
  // leaves just the changes checked below.
  g_activations.clear();
  EXPECT_EQ(SetActiveWindow(second), first);
  EXPECT_EQ(GetActiveWindow(), second);
  EXPECT_EQ(GetFocus(), second);
  EXPECT_EQ(SetActiveWindow(second), second) << "already active: nothing is sent";
  // A focus inside the window that loses the activation moves into the one that gains it.
  SetFocus(child);
  EXPECT_EQ(SetActiveWindow(first), second);
  EXPECT_EQ(GetFocus(), first);
  // A child window is not activated.
  SetLastError(0);
  EXPECT_EQ(SetActiveWindow(child), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(SetActiveWindow(nullptr), nullptr);
  // Two entries for each of the two real changes, the loser before the winner. The repeated
  // activation of second and the refused calls with child and nullptr must add nothing.
  EXPECT_THAT(g_activations, ElementsAre("first inactive for second", "second active from first",
                                         "second inactive for first", "first active from second"));
  DestroyWindow(first);
  DestroyWindow(second);
  EXPECT_TRUE(UnregisterClassW(u"KvtActivation", module()));
}

TEST_F(WindowTest, DialogSlotsHoldUserDataAndTheMessageResult) {
  HWND dialog = OpenControls();
  // The setter returns the previous value, so 0 shows that the slot starts out empty.
  EXPECT_EQ(SetWindowLongPtrW(dialog, DWLP_USER, 0x1234), 0);
  EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_USER), 0x1234);
  SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 7);
  EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_MSGRESULT), 7);
  // A slot may legitimately hold 0, so the return value alone can't show a failure. Clearing the
  // last error first makes the code read afterwards belong to this call.
  SetLastError(0);
  EXPECT_EQ(GetWindowLongPtrW(dialog, DLGWINDOWEXTRA), 0);  // past the dialog's slots
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
  EXPECT_EQ(GetWindowLongPtrW(GetDlgItem(dialog, kNameEdit), GWLP_ID), kNameEdit);
  EXPECT_EQ(GetParent(GetDlgItem(dialog, kNameEdit)), dialog);
  DestroyWindow(dialog);
  // The handle is dead by now, so the result is again 0, but with the error for a bad window
  // rather than a bad index.
  EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_USER), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowTest, PostedMessagesWaitUntilTheRunningHandlerReturns) {
  bool postedArrived = false;
  std::vector<bool> arrivedDuringHandler;
  SetHook([&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    if (message == WM_USER + 7) postedArrived = true;
    if (message == WM_COMMAND && LOWORD(wParam) == kStapleCheck) {
      // The hook is entered again while this call waits inside MessageBoxW: the box's loop
      // delivers the posted message, the nested call sets postedArrived, and the first recorded
      // value is true.
      PostMessageW(dialog, WM_USER + 7, 0, 0);
      MessageBoxW(dialog, u"Saved", u"Note", MB_OK);  // the box's loop delivers it
      arrivedDuringHandler.push_back(postedArrived);
      PostMessageW(dialog, WM_USER + 7, 0, 0);
      // The second post has only been queued, so nothing sets the flag between this reset and the
      // next line. A true value after Click can then come only from the second message.
      postedArrived = false;
      arrivedDuringHandler.push_back(postedArrived);
    }
    return std::nullopt;
  });
  HWND dialog = OpenControls();
  Click(GetDlgItem(dialog, kStapleCheck));
  EXPECT_THAT(arrivedDuringHandler, ElementsAre(true, false));
  EXPECT_TRUE(postedArrived);  // delivered once the click's handler returned
  DestroyWindow(dialog);
}

TEST_F(WindowTest, ContextHelpClimbsFromTheControlToTheDialog) {
  std::vector<std::string> seen;
  SetHook([&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<INT_PTR> {
    if (message == WM_HELP) {
      const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
      seen.push_back("help " + std::to_string(info->iCtrlId));
    }
    if (message == WM_CONTEXTMENU) {
      // Screen coordinates can be negative. LOWORD turns -5 into 65531, and the cast to SHORT
      // brings -5 back.
      POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
      // ChildWindowFromPoint takes client coordinates of the dialog, while WM_CONTEXTMENU carries
      // screen ones. Logging both IDs checks that the control named in wParam is the one under the
      // point.
      ScreenToClient(dialog, &at);
      seen.push_back("menu " + std::to_string(GetDlgCtrlID(reinterpret_cast<HWND>(wParam))) + " under " +
                     std::to_string(GetDlgCtrlID(ChildWindowFromPoint(dialog, at))));
    }
    return std::nullopt;
  });
  HWND dialog = OpenControls();
  HelpOn(GetDlgItem(dialog, kStapleCheck));
  RightClick(GetDlgItem(dialog, kNameEdit));
  EXPECT_THAT(seen, ElementsAre("help 204", "menu 201 under 201"));
  DestroyWindow(dialog);
}

TEST_F(WindowTest, PeekingLeavesMessagesInOrderAndTakingRemovesThem) {
  HWND dialog = OpenControls();
  PostMessageW(dialog, WM_USER + 1, 1, 0);
  PostMessageW(dialog, WM_USER + 2, 2, 0);
  MSG msg{};
  // Peeking with PM_NOREMOVE must leave the message at the head, so the next call, with PM_REMOVE,
  // returns the same one. The message after it is recognised by its wParam of 2.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  // Messages for a window that is gone are dropped.
  PostMessageW(dialog, WM_USER + 3, 0, 0);
  DestroyWindow(dialog);
  // The message posted just before DestroyWindow was accepted but never arrives, whereas a post to
  // the dead handle is refused outright.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_FALSE(PostMessageW(dialog, WM_USER, 0, 0));
}

TEST_F(WindowTest, ScrollRectanglesAndMetrics) {
  const struct {
    // MulDiv rounds halves away from zero: 7*6/4 is 10.5 and gives 11, -10.5 gives -11, and 5*1/2
    // gives 3. A zero denominator and a result beyond 32 bits, such as 0x7FFFFFFF*2, both give -1.
    int number, numerator, denominator, expected;
  } cases[] = {{7, 6, 4, 11}, {-7, 6, 4, -11}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {1, 1, 0, -1}, {0x7FFFFFFF, 2, 1, -1}};
  for (const auto& row : cases) {
    EXPECT_EQ(MulDiv(row.number, row.numerator, row.denominator), row.expected) << row.number << "*" << row.numerator;
  }
  EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
  EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
  EXPECT_EQ(GetDialogBaseUnits(), MAKELONG(8, 16));
  HWND dialog = OpenControls();
  HWND edit = GetDlgItem(dialog, kNameEdit);
  POINT at{0, 0};
  ClientToScreen(edit, &at);
  EXPECT_EQ(at.x, 15 + 11);
  EXPECT_EQ(ChildWindowFromPoint(dialog, POINT{12, 12}), edit);
  // Showing the dialog may have left the edit waiting for paint. Validating it first ensures that
  // the update found after SetWindowTextW comes from the text change.
  ValidateRect(edit, nullptr);
  EXPECT_FALSE(GetUpdateRect(edit, nullptr, FALSE));
  SetWindowTextW(edit, u"x");
  EXPECT_TRUE(GetUpdateRect(edit, nullptr, FALSE));  // text changes ask for painting
  PAINTSTRUCT paint{};
  // BeginPaint clears the update region, which is why the check after EndPaint finds none.
  BeginPaint(edit, &paint);
  EndPaint(edit, &paint);
  EXPECT_FALSE(GetUpdateRect(edit, nullptr, FALSE));
  // A paint handed on after the window was painted finds nothing to paint and draws nothing.
  BeginPaint(edit, &paint);
  EXPECT_TRUE(paint.rcPaint.right <= paint.rcPaint.left && paint.rcPaint.bottom <= paint.rcPaint.top);
  RECT clip{};
  EXPECT_EQ(GetClipBox(paint.hdc, &clip), NULLREGION);
  EndPaint(edit, &paint);
  HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  SetCursor(wait);
  EXPECT_EQ(GetCursor(), wait);
  DestroyWindow(dialog);
}

TEST_F(WindowTest, TooltipsShowRectangleToolsCallbacksAndModuleTexts) {
  HWND dialog = OpenControls();
  HWND tip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, dialog, nullptr, module(), nullptr);
  ASSERT_NE(tip, nullptr);
  TOOLINFOW tool{};
  // The shorter, older size of the structure must be accepted as well as the full one used for the
  // third tool.
  tool.cbSize = TTTOOLINFOW_V1_SIZE;
  tool.hwnd = dialog;
  tool.uId = 1;
  tool.rect = RECT{0, 0, 50, 50};
  tool.lpszText = const_cast<LPWSTR>(u"Corner");
  EXPECT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
  tool.uId = 2;
  tool.rect = RECT{100, 0, 150, 50};
  tool.hinst = module();
  // With hinst set, this is a string ID to be loaded from the module rather than a pointer to
  // text.
  tool.lpszText = MAKEINTRESOURCEW(400);
  EXPECT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
  tool.cbSize = sizeof(TOOLINFOW);
  // TTF_IDISHWND makes uId a window handle, so the tool covers that control and the rectangle left
  // over from the second tool doesn't count. Its text is a callback: the tip asks tool.hwnd, the
  // dialog, through WM_NOTIFY, and the hook set below supplies "Copies".
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog, kCopiesEdit));
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  EXPECT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
  for (UINT size : {0u, 44u, static_cast<UINT>(sizeof(TOOLINFOW) + 8)}) {
    tool.cbSize = size;
    EXPECT_FALSE(SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) << size;
  }
  // The three adds with a wrong cbSize were refused and must not have left a tool behind.
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 3);
  SetHook([](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<INT_PTR> {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    // The order of the conditions matters: lParam points to a notification header only for
    // WM_NOTIFY, so the message is tested before info is read.
    if (message == WM_NOTIFY && info->hdr.code == TTN_GETDISPINFOW) info->lpszText = const_cast<LPWSTR>(u"Copies");
    return std::nullopt;
  });
  EXPECT_EQ(TooltipAt(dialog, POINT{10, 10}), u"Corner");
  EXPECT_EQ(TooltipAt(dialog, POINT{120, 10}), u"Tip from the module");
  EXPECT_EQ(TooltipAt(GetDlgItem(dialog, kCopiesEdit), POINT{1, 1}), u"Copies");
  // x = 70 lies between the first tool, which ends at 50, and the second, which starts at 100.
  // Once the first tool has moved to 60..90 below, the same point gives "Corner".
  EXPECT_EQ(TooltipAt(dialog, POINT{70, 10}), std::nullopt);
  // Every tool in the order added, each with its rectangle and tip; a control's tool is its client area.
  const std::vector<TooltipTool> tools = TooltipTools(dialog);
  ASSERT_EQ(tools.size(), 3u);
  EXPECT_EQ(tools[0].text, u"Corner");
  EXPECT_EQ(tools[0].control, nullptr);
  EXPECT_EQ(tools[1].rect.left, 100);
  EXPECT_EQ(tools[1].text, u"Tip from the module");
  EXPECT_EQ(tools[2].control, GetDlgItem(dialog, kCopiesEdit));
  EXPECT_EQ(tools[2].text, u"Copies");
  RECT copies{};
  GetClientRect(GetDlgItem(dialog, kCopiesEdit), &copies);
  EXPECT_EQ(tools[2].rect.right, copies.right);
  TOOLINFOW listed{};
  listed.cbSize = sizeof listed;
  // Indexes run from 0 to 2, so 3 is the first one past the end.
  EXPECT_FALSE(SendMessageW(tip, TTM_ENUMTOOLSW, 3, reinterpret_cast<LPARAM>(&listed)));
  // Tools are listed under the window that owns them, here the dialog, and not under the control
  // one of them covers.
  EXPECT_TRUE(TooltipTools(GetDlgItem(dialog, kCopiesEdit)).empty());
  // The first tool's rectangle moves.
  tool = TOOLINFOW{};
  tool.cbSize = TTTOOLINFOW_V1_SIZE;
  tool.hwnd = dialog;
  tool.uId = 1;
  tool.rect = RECT{60, 0, 90, 50};
  // The tool is found by hwnd and uId together; the structure was reset first so that no flags or
  // handle of the third tool remain.
  SendMessageW(tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
  EXPECT_EQ(TooltipAt(dialog, POINT{70, 10}), u"Corner");
  DestroyWindow(dialog);
}

TEST_F(WindowTest, FileAndColourDialogsAnswerFromTheirScripts) {
  WCHAR file[32] = u"start.txt";
  WCHAR title[16] = {};
  OPENFILENAMEW request{};
  request.lStructSize = sizeof(request);
  request.lpstrFile = file;
  request.nMaxFile = 32;
  request.lpstrFileTitle = title;
  request.nMaxFileTitle = 16;
  request.lpstrDefExt = u"csv";
  // The path has no extension, so lpstrDefExt is appended to give c:\data\list.csv. The name then
  // starts at index 8, after "c:\data\", and the extension at 13, after the dot at 12.
  QueueFileDialogAnswer({true, u"c:\\data\\list", 2});
  QueueFileDialogAnswer({true, u"c:\\a\\rather\\deep\\folder\\tree\\name.csv", 0});
  QueueFileDialogAnswer({false, u"", 0});
  ASSERT_TRUE(GetSaveFileNameW(&request));
  EXPECT_EQ(std::u16string(file), u"c:\\data\\list.csv");
  EXPECT_EQ(std::u16string(title), u"list.csv");
  EXPECT_EQ(request.nFileOffset, 8);
  EXPECT_EQ(request.nFileExtension, 13);
  EXPECT_EQ(request.nFilterIndex, 2u);
  EXPECT_FALSE(GetSaveFileNameW(&request));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  // On a buffer that is too small, the first element receives the required length: the path has 37
  // characters and its terminator makes 38, more than the 32 given.
  EXPECT_EQ(file[0], 38);  // the size the path needs
  EXPECT_FALSE(GetOpenFileNameW(&request));
  // A cancelled dialog also returns FALSE; only an extended error of 0 tells it from a failure.
  EXPECT_EQ(CommDlgExtendedError(), 0u);  // cancelled
  EXPECT_FALSE(GetOpenFileNameW(&request));  // nothing queued: cancelled too
  request.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileNameW(&request));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  // Five calls were made, but the one with the wrong lStructSize was refused before a dialog
  // counted as shown. The one with the short buffer does count.
  ASSERT_EQ(ShownFileDialogs().size(), 4u);
  EXPECT_TRUE(ShownFileDialogs()[0].save);

  CHOOSECOLORW color{};
  color.lStructSize = sizeof(color);
  color.rgbResult = 0x00FF0000;
  QueueColorDialogAnswer(true, 0x0000FF00);
  ASSERT_TRUE(ChooseColorW(&color));
  EXPECT_EQ(color.rgbResult, 0x0000FF00u);
  // No answer is queued any more, so this counts as cancelled and must leave the earlier colour in
  // place.
  EXPECT_FALSE(ChooseColorW(&color));
  EXPECT_EQ(color.rgbResult, 0x0000FF00u);
  EXPECT_EQ(ShownColorDialogs().size(), 2u);
}

TEST_F(WindowTest, HelpAndShellCallsAreRecordedNotRun) {
  // Control IDs alternate with help contexts, and a zero pair ends the list. The recorded call
  // keeps the four values before it.
  const DWORD pairs[] = {201, 1001, 202, 1002, 0, 0};
  EXPECT_TRUE(WinHelpW(nullptr, u"c:\\drv\\kvt.hlp", HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(pairs)));
  // Failure changes only the result: the refused call is still recorded, so two entries are
  // expected.
  SetWinHelpFails(true);
  EXPECT_FALSE(WinHelpW(nullptr, u"c:\\drv\\kvt.hlp", HELP_QUIT, 0));
  ASSERT_EQ(HelpCalls().size(), 2u);
  EXPECT_THAT(HelpCalls()[0].pairs, ElementsAre(201u, 1001u, 202u, 1002u));
  // ShellExecuteW reports success by a value above 32; smaller values are error codes.
  EXPECT_GT(reinterpret_cast<ULONG_PTR>(ShellExecuteW(nullptr, u"open", u"http://example.invalid", nullptr, nullptr, SW_SHOW)), 32u);
  ASSERT_EQ(ShellCalls().size(), 1u);
  EXPECT_EQ(ShellCalls()[0].file, u"http://example.invalid");
}

// Lives on the test's stack, so Release only counts down and never deletes. QueryInterface gives
// out the same object whatever interface is asked for, which is why the test can pass a class ID
// as the interface ID.
struct Counter : IUnknown {
  ULONG refs = 1;
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = this;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
};

TEST_F(WindowTest, CoCreateInstanceMakesRegisteredComponents) {
  const CLSID known{0x12345678, 1, 2, {1, 2, 3, 4, 5, 6, 7, 8}};
  // Differs from known only in the last byte, so a lookup that compared less than the whole ID
  // would find the wrong component.
  const CLSID unknown{0x12345678, 1, 2, {1, 2, 3, 4, 5, 6, 7, 9}};
  Counter counter;
  RegisterComponent(known, [&counter](REFIID iid, void** object) { return counter.QueryInterface(iid, object); });
  void* object = nullptr;
  // Must come before CoInitialize: even a registered component is refused until COM has been
  // initialised.
  EXPECT_EQ(CoCreateInstance(known, nullptr, CLSCTX_INPROC_SERVER, known, &object), CO_E_NOTINITIALIZED);
  ASSERT_EQ(CoInitialize(nullptr), S_OK);
  EXPECT_EQ(CoCreateInstance(known, nullptr, CLSCTX_INPROC_SERVER, known, &object), S_OK);
  EXPECT_EQ(object, &counter);
  EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, known, &object), REGDB_E_CLASSNOTREG);
  // The pointer still held &counter from the successful call, so null here shows that a failure
  // clears it.
  EXPECT_EQ(object, nullptr);
  // A non-null outer object asks for aggregation, which is refused even though the class is
  // registered.
  EXPECT_EQ(CoCreateInstance(known, &counter, CLSCTX_INPROC_SERVER, known, &object), CLASS_E_NOAGGREGATION);
  CoUninitialize();
}

}  // namespace
}  // namespace kvt::test
