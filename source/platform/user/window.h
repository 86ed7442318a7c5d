// Headless windows: classes, window procedures, parents and owners, messages sent and posted,
// focus, enable, show, text, rectangles, painting, cursors and system metrics. Nothing is shown;
// the window tree lives in the process and the test driver (test_driver.h) plays the user.
#pragma once

#include "platform/user/user_messages.h"

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

// Zero, so no bit test can find it. A top-level window is recognised by the absence of WS_CHILD,
// as TopLevelWindows does.
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
// Covers two bits, WS_BORDER | WS_DLGFRAME (0x00800000 + 0x00400000). Testing for a caption means
// comparing the masked value with the whole of WS_CAPTION, since a plain non-zero test also
// accepts a window with just a border.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L

// The cast turns the unsigned literal into the smallest int, -2147483648. Compare a coordinate
// with it before doing arithmetic on it, because adding a negative offset would overflow.
#define CW_USEDEFAULT (static_cast<int>(0x80000000))

// The named fields have negative indexes, so they can't collide with offsets into a window's extra
// bytes, which count up from 0.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_USERDATA (-21)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
// Slots of a dialog window (on a 64-bit build: message result, dialog procedure, user value).
#define DWLP_MSGRESULT 0
// A byte offset, not a slot number: the message result before it takes 8 bytes, and the procedure
// pointer here takes another 8, which puts DWLP_USER at 16. These values hold for 64-bit pointers.
#define DWLP_DLGPROC 8
#define DWLP_USER 16
// The three slots above end at byte 24 (16 + 8), so they fit within these 48 bytes. A dialog class
// with window bytes of its own has to place them after this block.
#define DLGWINDOWEXTRA 48

#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
// Same value as SW_SHOWNORMAL, so a switch can't have a case for both.
#define SW_NORMAL 1
#define SW_SHOW 5
#define SW_SHOWNA 8
#define SW_RESTORE 9

// The SWP_NO... bits switch a part of the call off. With flags of 0, SetWindowPos moves, sizes and
// reorders the window, so a caller that wants just one of these must mask out the others.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

// Zero means that the message stays in the queue, so code must test for the PM_REMOVE bit and not
// for this name.
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

#define RDW_INVALIDATE 0x0001
#define RDW_ERASE 0x0004
#define RDW_ALLCHILDREN 0x0080
#define RDW_UPDATENOW 0x0100

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXEDGE 45
#define SM_CYEDGE 46
#define SM_CXSMICON 49
#define SM_CYSMICON 50

// The cursor names are small numbers packed into a pointer, not text. Code that receives one must
// recognise this form before it reads characters through the pointer.
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_NO MAKEINTRESOURCEW(32648)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)

#ifndef ERROR_INVALID_WINDOW_HANDLE
// The error codes are guarded because another platform header may have defined them first. The
// first definition seen then stays in force.
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#endif
#ifndef ERROR_CANNOT_FIND_WND_CLASS
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#endif
#ifndef ERROR_CLASS_ALREADY_EXISTS
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#endif
#ifndef ERROR_RESOURCE_NOT_FOUND
#define ERROR_RESOURCE_NOT_FOUND 1812L
#endif
#ifndef ERROR_INVALID_INDEX
#define ERROR_INVALID_INDEX 1413L
#endif
#ifndef ERROR_INVALID_DATA
#define ERROR_INVALID_DATA 13L
#endif

#pragma pack(push, 8)

// Field order and 8-byte packing fix the binary layout. On a 64-bit build style takes 4 bytes and
// 4 more are padding, so lpfnWndProc lies at offset 8.
struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};

// The sizes and positions run backwards here (cy, cx, y, x) compared with the parameters of
// CreateWindowExW, so fill the fields by name and not by position.
struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  // Signed, unlike the DWORD style parameter: a window with WS_POPUP has a negative value here.
  // Test it with masks, not with comparisons.
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

// Filled by BeginPaint and handed back to EndPaint, so it must live for the whole of the painting
// between the two calls.
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

#pragma pack(pop)

extern "C" {

ATOM WINAPI RegisterClassW(const WNDCLASSW* windowClass);
BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE instance);
BOOL WINAPI GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* windowClass);
int WINAPI GetClassNameW(HWND window, LPWSTR buffer, int size);

// The class procedure gets WM_NCCREATE and WM_CREATE (lParam: the CREATESTRUCTW); -1 from
// WM_CREATE or FALSE from WM_NCCREATE destroys the window again and answers null.
HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
// Children first get WM_DESTROY after their parent, then WM_NCDESTROY; owned windows go too.
BOOL WINAPI DestroyWindow(HWND window);
BOOL WINAPI IsWindow(HWND window);
BOOL WINAPI IsChild(HWND parent, HWND window);
HWND WINAPI GetParent(HWND window);
HWND WINAPI SetParent(HWND child, HWND newParent);
HWND WINAPI GetWindow(HWND window, UINT relation);
HWND WINAPI ChildWindowFromPoint(HWND parent, POINT point);

LONG_PTR WINAPI GetWindowLongPtrW(HWND window, int index);
LONG_PTR WINAPI SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
// LONG has 32 bits. Pointers and handles need the LongPtr pair above, or a 64-bit build loses
// their upper half.
LONG WINAPI GetWindowLongW(HWND window, int index);
LONG WINAPI SetWindowLongW(HWND window, int index, LONG value);

LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Queues the message for the calling thread; the running modal loop delivers it after the current
// handler returns (PumpPostedMessages in test code).
BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Used for subclassing: the replacement procedure passes on what it doesn't handle to the old one,
// which SetWindowLongPtrW returned for GWLP_WNDPROC.
LRESULT WINAPI CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL WINAPI PeekMessageW(LPMSG msg, HWND window, UINT first, UINT last, UINT remove);
LRESULT WINAPI DispatchMessageW(const MSG* msg);

HWND WINAPI SetFocus(HWND window);
HWND WINAPI GetFocus();
HWND WINAPI GetActiveWindow();
// Answers whether the window was disabled before the call, not whether the call succeeded.
BOOL WINAPI EnableWindow(HWND window, BOOL enable);
BOOL WINAPI IsWindowEnabled(HWND window);
BOOL WINAPI ShowWindow(HWND window, int command);
BOOL WINAPI IsWindowVisible(HWND window);

BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text);
int WINAPI GetWindowTextW(HWND window, LPWSTR buffer, int size);
int WINAPI GetWindowTextLengthW(HWND window);

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
// Takes a width and a height, while a RECT holds right and bottom edges. Passing {10, 20, 110, 70}
// on means a width of 100 and a height of 50.
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL WINAPI ClientToScreen(HWND window, LPPOINT point);
BOOL WINAPI ScreenToClient(HWND window, LPPOINT point);
int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
// The left and top edges belong to the rectangle, the right and bottom ones don't: in {0, 0, 10,
// 10} the point (9, 9) is inside and (10, 9) is outside.
BOOL WINAPI PtInRect(const RECT* rect, POINT point);
BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom);
// Moves both opposite edges outwards, so dx = 2 makes the rectangle 4 wider. Negative values
// shrink it.
BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy);
BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy);

BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL WINAPI ValidateRect(HWND window, const RECT* rect);
BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
BOOL WINAPI UpdateWindow(HWND window);
BOOL WINAPI RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint);
BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint);

HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name);
HCURSOR WINAPI SetCursor(HCURSOR cursor);
HCURSOR WINAPI GetCursor();
int WINAPI GetSystemMetrics(int index);
// Multiplies in 64 bits and rounds to the nearest whole number, so the product can't overflow: 11
// * 96 / 72 = 14.67 gives 15. A zero denominator gives -1.
int WINAPI MulDiv(int number, int numerator, int denominator);

}  // extern "C"
