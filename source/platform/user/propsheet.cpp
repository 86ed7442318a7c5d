/*
 * Builds and runs property sheets: a dialog frame with tabs, buttons and a dialog for each page.
 * PropertySheetW turns the descriptions into Page records, MakeFrame builds the frame, and
 * SetCurrent makes a page's dialog when it is first shown. After that, buttons and PSM_ messages
 * reach FrameProc, which runs Apply, Cancel and SetCurrent, and these ask the pages through
 * NotifyPage. The SheetState in Sheets() owns the pages and goes at WM_NCDESTROY. A modal sheet
 * ends when ended is set, and its result must be read before the frame is destroyed.
 */
#include "platform/user/propsheet.h"

#include "platform/res/dialog_template.h"
#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialog_internal.h"
#include "platform/user/modal.h"
#include "platform/user/msgbox.h"
#include "platform/user/window_store.h"
#include "platform/win/system.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace {

constexpr size_t kPageV1Size = PROPSHEETPAGEW_V1_SIZE;
constexpr size_t kHeaderV1Size = 40;  // the first PROPSHEETHEADERW on 32-bit Windows

// A page handle: the sheet's own copy of the description, handed to the page at WM_INITDIALOG.
struct Page {
  // The page's dialog receives the address of this copy, so a Page stays at one place on the heap
  // until ReleasePage.
  PROPSHEETPAGEW copy{};
  // Null until the page is first shown; code that talks to all pages skips those without a window.
  HWND window = nullptr;
};

Page* PageOf(HPROPSHEETPAGE handle) { return reinterpret_cast<Page*>(handle); }

// For the reasons whose answer does not matter; EnsurePageWindow makes the PSPCB_CREATE call
// itself, because there a zero refuses the page.
void CallPageCallback(Page& page, UINT reason) {
  if ((page.copy.dwFlags & PSP_USECALLBACK) != 0 && page.copy.pfnCallback != nullptr) {
    page.copy.pfnCallback(nullptr, reason, &page.copy);
  }
}

Page* MakePage(const PROPSHEETPAGEW& description) {
  // The copy starts zeroed, so the fields a first-version record lacks read as null.
  auto* page = new Page();
  // A first-version record ends after pcRefParent: nothing later is read from it.
  std::memcpy(&page->copy, &description, description.dwSize == kPageV1Size ? offsetof(PROPSHEETPAGEW, pszHeaderTitle)
                                                                         : sizeof(PROPSHEETPAGEW));
  // Matched by the PSPCB_RELEASE call in ReleasePage.
  CallPageCallback(*page, PSPCB_ADDREF);
  return page;
}

void ReleasePage(Page* page) {
  if (page == nullptr) return;
  // The window goes first, while the description it was given still exists. It may already be gone
  // with the frame, hence the IsWindow test.
  if (page->window != nullptr && IsWindow(page->window)) DestroyWindow(page->window);
  CallPageCallback(*page, PSPCB_RELEASE);
  delete page;
}

// Accepts a string or a string resource id packed into the pointer. Null gives an empty text, and
// so does an id that loads nothing, as the buffer starts zeroed; a loaded text is cut at 255
// characters.
std::u16string ResourceText(HINSTANCE instance, LPCWSTR text) {
  if (text == nullptr) return {};
  if (!IS_INTRESOURCE(text)) return text;
  WCHAR buffer[256] = {};
  LoadStringW(instance, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)), buffer, 256);
  return buffer;
}

struct SheetState {
  // Owned by the sheet and kept in the order of the tabs, so that one index serves both.
  std::vector<Page*> pages;
  // Index into pages; -1 before the first page is shown and while a removed current page is being
  // replaced.
  int current = -1;
  // Windows of the pages that reported a change; the Apply button is enabled while there are any.
  std::set<HWND> changed;
  // Stays set once an Apply has succeeded, so a sheet that is cancelled later still returns 1.
  bool applied = false;
  bool ended = false;
  INT_PTR restart = 0;
  HWND tabs = nullptr;
  SIZE pageSize{};  // the largest page made so far
};

// Sheets by frame window (the frame's own window state is its dialog's).
std::map<HWND, SheetState>& Sheets() {
  static auto* sheets = new std::map<HWND, SheetState>();
  return *sheets;
}

// Creates the entry when there is none, so code that may run after the frame has gone must check
// first. References stay valid while other sheets come and go, but not past this frame's
// WM_NCDESTROY.
SheetState& SheetOf(HWND frame) { return Sheets()[frame]; }

// Returns the page's answer; for PSN_KILLACTIVE and PSN_QUERYCANCEL the callers take anything but
// 0 as a refusal.
LRESULT NotifyPage(HWND frame, HWND page, UINT code, LPARAM lParam = 0) {
  PSHNOTIFY notify{};
  notify.hdr.hwndFrom = frame;
  notify.hdr.idFrom = 0;
  notify.hdr.code = code;
  notify.lParam = lParam;
  return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
}

void UpdateApplyButton(HWND frame) {
  if (HWND apply = GetDlgItem(frame, IDC_PS_APPLYNOW)) EnableWindow(apply, !SheetOf(frame).changed.empty());
}

// The frame's layout: the tab control around the pages, the buttons in a row below it at the right.
void LayOut(HWND frame) {
  constexpr LONG kMargin = 7, kTabStrip = 20, kInset = 2, kButtonWidth = 75, kButtonHeight = 23, kButtonGap = 6;
  SheetState& sheet = SheetOf(frame);
  // A largest page of 400 by 100 gives tabs 404 wide and 20 + 100 + 4 = 124 high, and then a frame
  // 418 wide with its buttons at y 138.
  const LONG tabsWidth = sheet.pageSize.cx + 2 * kInset, tabsHeight = kTabStrip + sheet.pageSize.cy + 2 * kInset;
  MoveWindow(sheet.tabs, kMargin, kMargin, tabsWidth, tabsHeight, TRUE);
  for (const Page* page : sheet.pages) {
    if (page->window != nullptr) SetWindowPos(page->window, nullptr, kMargin + kInset, kMargin + kTabStrip + kInset, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  const LONG width = tabsWidth + 2 * kMargin, buttonsTop = kMargin + tabsHeight + kMargin;
  LONG x = width - kMargin;
  // Placed from the right edge leftwards, and a missing button leaves no gap: in a frame 418 wide
  // without Help, Apply is at x 336, Cancel at 255 and OK at 174.
  for (int id : {IDHELP, IDC_PS_APPLYNOW, IDCANCEL, IDOK}) {
    HWND button = GetDlgItem(frame, id);
    if (button == nullptr) continue;
    x -= kButtonWidth;
    MoveWindow(button, x, buttonsTop, kButtonWidth, kButtonHeight, TRUE);
    x -= kButtonGap;
  }
  SetWindowPos(frame, nullptr, 0, 0, width, buttonsTop + kButtonHeight + kMargin, SWP_NOMOVE | SWP_NOZORDER);
}

// Makes a page's dialog when it is first shown; false when its callback or template refuses.
bool EnsurePageWindow(HWND frame, Page& page) {
  if (page.window != nullptr) return true;
  if ((page.copy.dwFlags & PSP_USECALLBACK) != 0 && page.copy.pfnCallback != nullptr &&
      page.copy.pfnCallback(nullptr, PSPCB_CREATE, &page.copy) == 0) {
    return false;
  }
  const void* data = page.copy.pResource;
  // A template passed in memory comes without a length; a template found in the resources replaces
  // both data and size.
  size_t size = kvt::user::kUnbounded;
  int templateId = 0;
  if ((page.copy.dwFlags & PSP_DLGINDIRECT) == 0) {
    if (!kvt::user::FindDialogTemplate(page.copy.hInstance, page.copy.pszTemplate, data, size)) return false;
    // A template known by name has no number, so its id stays 0.
    if (IS_INTRESOURCE(page.copy.pszTemplate)) templateId = static_cast<int>(reinterpret_cast<ULONG_PTR>(page.copy.pszTemplate));
  }
  page.window = kvt::user::CreateDialogFromTemplate(page.copy.hInstance, data, size, frame, page.copy.pfnDlgProc,
                                                    reinterpret_cast<LPARAM>(&page.copy), templateId,
                                                    kvt::user::DialogKind::kPage);
  if (page.window == nullptr) return false;
  // The frame, its tabs and buttons take the dialog font of the first page made.
  SheetState& sheet = SheetOf(frame);
  // Once the frame has a font, later pages leave it alone. The new page is skipped in the loop
  // because the font came from it.
  if (SendMessageW(frame, WM_GETFONT, 0, 0) == 0) {
    const WPARAM font = static_cast<WPARAM>(SendMessageW(page.window, WM_GETFONT, 0, 0));
    SendMessageW(frame, WM_SETFONT, font, FALSE);
    for (HWND child = GetWindow(frame, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      if (child != page.window) SendMessageW(child, WM_SETFONT, font, FALSE);
    }
  }
  RECT pageRect{};
  GetClientRect(page.window, &pageRect);
  // The size only grows, so moving to a smaller page does not shrink the frame.
  sheet.pageSize.cx = std::max<LONG>(sheet.pageSize.cx, pageRect.right);
  sheet.pageSize.cy = std::max<LONG>(sheet.pageSize.cy, pageRect.bottom);
  LayOut(frame);
  return true;
}

// Leaves the current page (PSN_KILLACTIVE may keep it) and shows another (PSN_SETACTIVE).
bool SetCurrent(HWND frame, int index) {
  SheetState& sheet = SheetOf(frame);
  if (index < 0 || index >= static_cast<int>(sheet.pages.size())) return false;
  // Choosing the current page again succeeds without any notification.
  if (index == sheet.current) return true;
  if (sheet.current >= 0) {
    HWND old = sheet.pages[static_cast<size_t>(sheet.current)]->window;
    if (NotifyPage(frame, old, PSN_KILLACTIVE) != 0) return false;
  }
  Page& page = *sheet.pages[static_cast<size_t>(index)];
  // The new page is made before the old one is hidden, so if it cannot be made the old one stays
  // visible and current.
  if (!EnsurePageWindow(frame, page)) return false;
  if (sheet.current >= 0) ShowWindow(sheet.pages[static_cast<size_t>(sheet.current)]->window, SW_HIDE);
  // Set before PSN_SETACTIVE is sent, so a page that asks for PSM_GETCURRENTPAGEHWND in its
  // handler gets itself.
  sheet.current = index;
  SendMessageW(sheet.tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  // Help serves the pages that have it.
  if (HWND help = GetDlgItem(frame, IDHELP)) EnableWindow(help, (page.copy.dwFlags & PSP_HASHELP) != 0);
  // Sent while the page is still hidden, so that it can fill its controls before it is seen.
  NotifyPage(frame, page.window, PSN_SETACTIVE);
  ShowWindow(page.window, SW_SHOW);
  return true;
}

// Apply (from OK or the Apply button): the current page may refuse to be left; then every page made
// so far hears PSN_APPLY (lParam 1 for OK) and may refuse; after the Apply button the current page is
// activated again.
bool Apply(HWND frame, bool fromOk) {
  SheetState& sheet = SheetOf(frame);
  if (sheet.current >= 0 && NotifyPage(frame, sheet.pages[static_cast<size_t>(sheet.current)]->window, PSN_KILLACTIVE) != 0) {
    return false;
  }
  for (size_t i = 0; i < sheet.pages.size(); ++i) {
    HWND window = sheet.pages[i]->window;
    // A page that was never shown has nothing to apply.
    if (window == nullptr) continue;
    const LRESULT answer = NotifyPage(frame, window, PSN_APPLY, fromOk ? 1 : 0);
    // PSNRET_INVALID brings the refusing page to the front, the other refusal leaves the view
    // alone. Pages before it have already applied and are not undone: if the second of three
    // refuses, the first has applied and the third hears nothing.
    if (answer == PSNRET_INVALID) SetCurrent(frame, static_cast<int>(i));
    if (answer == PSNRET_INVALID || answer == PSNRET_INVALID_NOCHANGEPAGE) return false;
  }
  // Reached only when no page refused; until then the changed marks stay and the Apply button
  // keeps its state.
  sheet.applied = true;
  sheet.changed.clear();
  UpdateApplyButton(frame);
  // The page stays open after the Apply button: it is made current again.
  if (!fromOk && sheet.current >= 0) {
    NotifyPage(frame, sheet.pages[static_cast<size_t>(sheet.current)]->window, PSN_SETACTIVE);
  }
  return true;
}

void Cancel(HWND frame) {
  SheetState& sheet = SheetOf(frame);
  // The current page alone can stop the cancelling; after that, each page with a window hears
  // PSN_RESET and its answer is ignored.
  if (sheet.current >= 0 && NotifyPage(frame, sheet.pages[static_cast<size_t>(sheet.current)]->window, PSN_QUERYCANCEL) != 0) {
    return;
  }
  for (Page* page : sheet.pages) {
    if (page->window != nullptr) NotifyPage(frame, page->window, PSN_RESET);
  }
  // Only marks the end: the frame must outlive this call, because RunModal and PropertySheetW
  // still read its state.
  sheet.ended = true;
}

// A page's tab shows its own title, or else its template's caption.
std::u16string PageTitle(const Page& page) {
  if ((page.copy.dwFlags & PSP_USETITLE) != 0) return ResourceText(page.copy.hInstance, page.copy.pszTitle);
  const void* data = page.copy.pResource;
  size_t size = kvt::user::kUnbounded;
  if ((page.copy.dwFlags & PSP_DLGINDIRECT) == 0 &&
      !kvt::user::FindDialogTemplate(page.copy.hInstance, page.copy.pszTemplate, data, size)) {
    return {};
  }
  kvt::res::DialogTemplate dialogTemplate;
  // The template is only parsed, as tabs need their titles before the pages have windows. One that
  // cannot be parsed gives an empty title.
  return kvt::res::ParseDialogTemplate(data, size, dialogTemplate) ? dialogTemplate.title : u"";
}

// The position must be the page's index in the sheet's pages, because SetCurrent selects the tab
// by that index.
void AddTab(HWND frame, Page& page, int at) {
  std::u16string title = PageTitle(page);
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = title.data();
  SendMessageW(SheetOf(frame).tabs, TCM_INSERTITEMW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&item));
}

bool RemovePage(HWND frame, int index) {
  SheetState& sheet = SheetOf(frame);
  if (index < 0 || index >= static_cast<int>(sheet.pages.size())) return false;
  Page* page = sheet.pages[static_cast<size_t>(index)];
  sheet.pages.erase(sheet.pages.begin() + index);
  SendMessageW(sheet.tabs, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
  // Otherwise the removed page's change would keep the Apply button enabled.
  if (page->window != nullptr) sheet.changed.erase(page->window);
  if (sheet.current == index) {
    // With no current page, SetCurrent sends no PSN_KILLACTIVE and does not use the old index,
    // which now names another page or none.
    sheet.current = -1;
    // The page that moved into the gap is shown, or the new last one: of three pages, removing
    // index 1 or 2 shows index 1. Removing the only page gives -1, which SetCurrent refuses.
    SetCurrent(frame, std::min(index, static_cast<int>(sheet.pages.size()) - 1));
  } else if (sheet.current > index) {
    // The same page stays current under its new number: with page 2 current, removing page 0 makes
    // it page 1.
    --sheet.current;
  }
  ReleasePage(page);
  UpdateApplyButton(frame);
  return true;
}

void PressButton(HWND frame, int id) {
  SheetState& sheet = SheetOf(frame);
  switch (id) {
    case IDOK:
      // If a page refuses, the sheet stays open.
      if (Apply(frame, true)) sheet.ended = true;
      break;
    case IDCANCEL: Cancel(frame); break;
    case IDC_PS_APPLYNOW: Apply(frame, false); break;
    case IDHELP:
      if (sheet.current >= 0) NotifyPage(frame, sheet.pages[static_cast<size_t>(sheet.current)]->window, PSN_HELP);
      break;
    default: break;
  }
}

// A page named by its handle (lParam) or else by its index (wParam); -1 when there is none.
int PageIndex(const SheetState& sheet, WPARAM index, LPARAM handle) {
  // The index is returned unchecked; SetCurrent and RemovePage refuse one out of range.
  if (handle == 0) return static_cast<int>(index);
  const auto at = std::find(sheet.pages.begin(), sheet.pages.end(), reinterpret_cast<Page*>(handle));
  return at == sheet.pages.end() ? -1 : static_cast<int>(at - sheet.pages.begin());
}

INT_PTR CALLBACK FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  // Must come before SheetOf, which would add an empty sheet for an unknown frame.
  if (Sheets().count(frame) == 0) return FALSE;
  SheetState& sheet = SheetOf(frame);
  // A dialog procedure hands back a message's result through DWLP_MSGRESULT; its own TRUE only
  // says that the message was handled.
  const auto answer = [frame](LRESULT value) {
    SetWindowLongPtrW(frame, DWLP_MSGRESULT, value);
    return TRUE;
  };
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == BN_CLICKED) PressButton(frame, LOWORD(wParam));
      return TRUE;
    case WM_NCDESTROY:
      // The pages' windows went with the frame's children; their descriptions go now.
      for (Page* page : sheet.pages) ReleasePage(page);
      // The sheet reference is dead from here on.
      Sheets().erase(frame);
      return FALSE;
    case PSM_SETCURSEL: return answer(SetCurrent(frame, PageIndex(sheet, wParam, lParam)));
    case PSM_SETCURSELID:
      for (size_t i = 0; i < sheet.pages.size(); ++i) {
        // Compares the pointer values: numeric ids match by number, while a named template matches
        // only through the same pointer.
        if (sheet.pages[i]->copy.pszTemplate == reinterpret_cast<LPCWSTR>(lParam)) return answer(SetCurrent(frame, static_cast<int>(i)));
      }
      return answer(FALSE);
    case PSM_ADDPAGE: {
      Page* page = PageOf(reinterpret_cast<HPROPSHEETPAGE>(lParam));
      if (page == nullptr) return answer(FALSE);
      // The sheet owns the page from here on and releases it; its dialog is made only when it is
      // first selected.
      sheet.pages.push_back(page);
      AddTab(frame, *page, static_cast<int>(sheet.pages.size()) - 1);
      return answer(TRUE);
    }
    case PSM_REMOVEPAGE: return answer(RemovePage(frame, PageIndex(sheet, wParam, lParam)));
    case PSM_CHANGED:
      // A set, so repeated reports from one page count once and a single PSM_UNCHANGED takes them
      // back.
      sheet.changed.insert(reinterpret_cast<HWND>(wParam));
      UpdateApplyButton(frame);
      return answer(0);
    case PSM_UNCHANGED:
      sheet.changed.erase(reinterpret_cast<HWND>(wParam));
      UpdateApplyButton(frame);
      return answer(0);
    // Requests add up, and the result of the sheet is then these bits instead of 1 or 0.
    case PSM_RESTARTWINDOWS: sheet.restart |= ID_PSRESTARTWINDOWS; return answer(0);
    case PSM_REBOOTSYSTEM: sheet.restart |= ID_PSREBOOTSYSTEM; return answer(0);
    case PSM_CANCELTOCLOSE:
      EnableWindow(GetDlgItem(frame, IDCANCEL), FALSE);
      SetWindowTextW(GetDlgItem(frame, IDOK), u"Close");
      return answer(0);
    case PSM_QUERYSIBLINGS:
      for (Page* page : sheet.pages) {
        if (page->window == nullptr) continue;
        // The first page that answers with anything but 0 ends the round, and later pages are not
        // asked.
        if (const LRESULT reply = SendMessageW(page->window, PSM_QUERYSIBLINGS, wParam, lParam); reply != 0) return answer(reply);
      }
      return answer(0);
    case PSM_APPLY: return answer(Apply(frame, false));
    case PSM_PRESSBUTTON: {
      // Indexed by wParam: 3 presses OK and 6 Help. Entries of 0 and values past the end press
      // nothing.
      static constexpr int kButtons[] = {0, 0, 0, IDOK, IDC_PS_APPLYNOW, IDCANCEL, IDHELP};
      if (wParam < sizeof(kButtons) / sizeof(kButtons[0]) && kButtons[wParam] != 0) PressButton(frame, kButtons[wParam]);
      return answer(0);
    }
    case PSM_GETTABCONTROL: return answer(reinterpret_cast<LRESULT>(sheet.tabs));
    case PSM_GETCURRENTPAGEHWND:
      return answer(sheet.current < 0 ? 0 : reinterpret_cast<LRESULT>(sheet.pages[static_cast<size_t>(sheet.current)]->window));
    case PSM_ISDIALOGMESSAGE: return answer(FALSE);
    case PSM_SETTITLEW: {
      std::u16string title = ResourceText(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(frame, GWLP_HINSTANCE)),
                                          reinterpret_cast<LPCWSTR>(lParam));
      if ((wParam & PSH_PROPTITLE) != 0) title += u" Properties";
      SetWindowTextW(frame, title.c_str());
      return answer(0);
    }
    default: return FALSE;
  }
}

HWND MakeButton(HWND frame, const char16_t* text, int id, DWORD style) {
  // Position and size are provisional; LayOut places the button once a page's size is known.
  return CreateWindowExW(0, WC_BUTTONW, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 75, 23, frame,
                         reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), nullptr, nullptr);
}

// The frame window with its tab control and buttons, and the pages of the header.
HWND MakeFrame(const PROPSHEETHEADERW& header, std::vector<Page*> pages) {
  HWND frame = CreateWindowExW(0, WC_DIALOGW, u"", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 0,
                               header.hwndParent, nullptr, header.hInstance, nullptr);
  if (frame == nullptr) {
    // The pages belong to this function from the call on, even when it fails, so the caller must
    // not release them again.
    for (Page* page : pages) ReleasePage(page);
    return nullptr;
  }
  SetWindowLongPtrW(frame, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(FrameProc));
  SheetState& sheet = SheetOf(frame);
  sheet.tabs = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, frame,
                               reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(IDC_PS_TABCONTROL)), nullptr, nullptr);
  MakeButton(frame, u"OK", IDOK, BS_DEFPUSHBUTTON);
  MakeButton(frame, u"Cancel", IDCANCEL, BS_PUSHBUTTON);
  // Starts disabled, as no page has reported a change yet; UpdateApplyButton copes with the button
  // being absent.
  if ((header.dwFlags & PSH_NOAPPLYNOW) == 0) EnableWindow(MakeButton(frame, u"&Apply", IDC_PS_APPLYNOW, BS_PUSHBUTTON), FALSE);
  // Decided once, from the pages present at the start; SetCurrent then enables the button for the
  // pages that have help.
  const bool pageHelp = std::any_of(pages.begin(), pages.end(), [](const Page* page) { return (page->copy.dwFlags & PSP_HASHELP) != 0; });
  if ((header.dwFlags & PSH_HASHELP) != 0 || pageHelp) MakeButton(frame, u"Help", IDHELP, BS_PUSHBUTTON);
  std::u16string caption = ResourceText(header.hInstance, header.pszCaption);
  if ((header.dwFlags & PSH_PROPTITLE) != 0) caption += u" Properties";
  SetWindowTextW(frame, caption.c_str());
  sheet.pages = std::move(pages);
  // Makes the tabs alone; the pages' dialogs wait for SetCurrent.
  for (size_t i = 0; i < sheet.pages.size(); ++i) AddTab(frame, *sheet.pages[i], static_cast<int>(i));
  return frame;
}

int PropsheetStartPage(const PROPSHEETHEADERW& header, const std::vector<Page*>& pages) {
  // A start index beyond the pages falls back to page 0, as does a start title that no page has.
  if ((header.dwFlags & PSH_USEPSTARTPAGE) == 0) return header.nStartPage < pages.size() ? static_cast<int>(header.nStartPage) : 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::u16string title = ResourceText(pages[i]->copy.hInstance, pages[i]->copy.pszTitle);
    if (header.pStartPage != nullptr && title == ResourceText(header.hInstance, header.pStartPage)) return static_cast<int>(i);
  }
  return 0;
}

}  // namespace

HPROPSHEETPAGE WINAPI CreatePropertySheetPageW(LPCPROPSHEETPAGEW page) {
  if (page == nullptr || (page->dwSize != kPageV1Size && page->dwSize != sizeof(PROPSHEETPAGEW))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The handle is the Page's address, which PageOf turns back.
  return reinterpret_cast<HPROPSHEETPAGE>(MakePage(*page));
}

// For pages that no sheet has taken; a sheet releases its own, and a second release would free the
// same Page twice.
BOOL WINAPI DestroyPropertySheetPage(HPROPSHEETPAGE page) {
  if (page == nullptr) return FALSE;
  ReleasePage(PageOf(page));
  return TRUE;
}

INT_PTR WINAPI PropertySheetW(LPCPROPSHEETHEADERW header) {
  if (header == nullptr || (header->dwSize != kHeaderV1Size && header->dwSize != sizeof(PROPSHEETHEADERW)) ||
      header->nPages == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  std::vector<Page*> pages;
  const auto* record = reinterpret_cast<const BYTE*>(header->ppsp);
  for (UINT i = 0; i < header->nPages; ++i) {
    if ((header->dwFlags & PSH_PROPSHEETPAGE) == 0) {
      // Null handles are skipped, so the sheet may have fewer pages than nPages says.
      if (header->phpage[i] != nullptr) pages.push_back(PageOf(header->phpage[i]));
      continue;
    }
    // The records are native: a first-version record (size 40) takes the whole native record's room
    // here too, so the array steps by the native size.
    const auto* description = reinterpret_cast<const PROPSHEETPAGEW*>(record);
    HPROPSHEETPAGE made = CreatePropertySheetPageW(description);
    if (made == nullptr) {
      // Nothing owns the pages made so far, so they are released here before giving up.
      for (Page* page : pages) ReleasePage(page);
      return -1;
    }
    pages.push_back(PageOf(made));
    record += sizeof(PROPSHEETPAGEW);
  }
  // Worked out before the pages are moved into MakeFrame, which leaves this vector without them.
  const int start = PropsheetStartPage(*header, pages);
  HWND frame = MakeFrame(*header, std::move(pages));
  if (frame == nullptr) return -1;
  if ((header->dwFlags & PSH_USECALLBACK) != 0 && header->pfnCallback != nullptr) header->pfnCallback(frame, PSCB_INITIALIZED, 0);
  if (!SetCurrent(frame, start)) {
    // Destroying the frame also releases the pages, through WM_NCDESTROY.
    DestroyWindow(frame);
    return -1;
  }
  if ((header->dwFlags & PSH_MODELESS) != 0) {
    ShowWindow(frame, SW_SHOW);
    // A modeless sheet returns its window at once and leaves the owner enabled.
    return reinterpret_cast<INT_PTR>(frame);
  }
  const HWND owner = header->hwndParent;
  const bool ownerWasEnabled = owner != nullptr && IsWindowEnabled(owner);
  // Only an owner that was enabled is disabled, so the end does not enable one that was disabled
  // before.
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(frame, SW_SHOW);
  const std::exception_ptr error = kvt::user::RunModal(
      frame, [frame] { return !IsWindow(frame) || SheetOf(frame).ended; }, [frame] { Cancel(frame); });
  INT_PTR result = 0;
  // A frame destroyed while the loop ran has no state left to read, and the result stays 0.
  if (IsWindow(frame) && Sheets().count(frame) != 0) {
    SheetState& sheet = SheetOf(frame);
    // A restart request outranks applied, and it counts even when the sheet was cancelled.
    result = sheet.restart != 0 ? sheet.restart : (sheet.applied ? 1 : 0);
    DestroyWindow(frame);
  }
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  // Raised last, so that a failing script leaves neither the frame behind nor the owner disabled.
  if (error) std::rethrow_exception(error);
  return result;
}
