// The common property-sheet library ("compstui.dll" is a system library: this platform library
// answers for it): runs a printer interface's sheet function through its reasons and shows the pages
// it hands over in one property sheet.
//   reason 0 (init): the function adds its pages (CPSFUNC_ADD_HPROPSHEETPAGE) and keeps its data in
//     UserData; a result of 0 or less ends the call with ERR_CPSUI_GETLASTERROR, no sheet shown;
//   reason 1 (info header): title, icon and flags of the sheet;
//   the sheet runs; a page's CPSFUNC_SET_RESULT reaches the function as reason 3 inside that call;
//   reason 2 (destroy): lParam 1 when the sheet closed with OK.
// A sheet function may add another one (CPSFUNC_ADD_PFNPROPSHEETUIW), as the printers folder adds a
// driver's: the added function gets init at once and its pages join the same sheet; its set-result
// reaches it and then, with its handle, every function above it; it is destroyed before them. Only
// the first function gives the header (so the Apply button is the first function's choice).
#include "platform/user/compstui.h"

#include "platform/win/system.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

struct Session {
  PFNPROPSHEETUI function = nullptr;
  PROPSHEETUI_INFO info{};
  Session* parent = nullptr;
  std::vector<HPROPSHEETPAGE> pages;  // the first function's session holds the pages of all
  std::vector<std::unique_ptr<Session>> added;
  Session* Root() { return parent == nullptr ? this : parent->Root(); }
};

std::set<Session*>& LiveSessions() {
  static auto* sessions = new std::set<Session*>();
  return *sessions;
}

LONG Call(Session& session, WORD reason, LPARAM lParam) {
  session.info.Reason = reason;
  return session.function(&session.info, lParam);
}

LONG_PTR CALLBACK ComPropSheet(HANDLE handle, UINT function, LPARAM lParam1, LPARAM lParam2);

void Start(Session& session, PFNPROPSHEETUI function, LPARAM lParam, Session* parent) {
  session.function = function;
  session.parent = parent;
  session.info.cbSize = sizeof(PROPSHEETUI_INFO);
  session.info.Version = PROPSHEETUI_INFO_VERSION;
  session.info.hComPropSheet = &session;
  session.info.pfnComPropSheet = ComPropSheet;
  session.info.lParamInit = lParam;
  LiveSessions().insert(&session);
}

LONG_PTR CALLBACK ComPropSheet(HANDLE handle, UINT function, LPARAM lParam1, LPARAM lParam2) {
  auto* session = static_cast<Session*>(handle);
  if (LiveSessions().count(session) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  switch (function) {
    case CPSFUNC_ADD_HPROPSHEETPAGE: {
      auto page = reinterpret_cast<HPROPSHEETPAGE>(lParam1);
      if (page == nullptr) return 0;
      session->Root()->pages.push_back(page);
      return reinterpret_cast<LONG_PTR>(page);
    }
    case CPSFUNC_ADD_PROPSHEETPAGEW: {
      HPROPSHEETPAGE page = CreatePropertySheetPageW(reinterpret_cast<const PROPSHEETPAGEW*>(lParam1));
      if (page == nullptr) return 0;
      session->Root()->pages.push_back(page);
      return reinterpret_cast<LONG_PTR>(page);
    }
    case CPSFUNC_ADD_PFNPROPSHEETUIW: {
      auto added = std::make_unique<Session>();
      Start(*added, reinterpret_cast<PFNPROPSHEETUI>(lParam1), lParam2, session);
      if (added->function == nullptr || Call(*added, PROPSHEETUI_REASON_INIT, lParam2) <= 0) {
        LiveSessions().erase(added.get());
        return 0;
      }
      session->added.push_back(std::move(added));
      return reinterpret_cast<LONG_PTR>(session->added.back().get());
    }
    case CPSFUNC_SET_RESULT: {
      SETRESULT_INFO result{sizeof(SETRESULT_INFO), 0, reinterpret_cast<HANDLE>(lParam1), lParam2};
      session->info.Reason = PROPSHEETUI_REASON_SET_RESULT;
      session->function(&session->info, reinterpret_cast<LPARAM>(&result));
      for (Session* from = session; from->parent != nullptr; from = from->parent) {
        SETRESULT_INFO passed{sizeof(SETRESULT_INFO), 0, from, static_cast<LRESULT>(from->info.Result)};
        Call(*from->parent, PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&passed));
      }
      return 1;
    }
    default: SetLastError(ERROR_NOT_SUPPORTED); return 0;
  }
}

// Destroys the functions a session added (the newest first), then the session's own.
void EndSession(Session& session, LPARAM destroyArg) {
  for (auto added = session.added.rbegin(); added != session.added.rend(); ++added) EndSession(**added, destroyArg);
  Call(session, PROPSHEETUI_REASON_DESTROY, destroyArg);
  LiveSessions().erase(&session);
}

void FreeUnshownPages(Session& session) {
  for (HPROPSHEETPAGE page : session.pages) DestroyPropertySheetPage(page);
  session.pages.clear();
}

}  // namespace

LONG WINAPI CommonPropertySheetUIW(HWND owner, PFNPROPSHEETUI sheetFunction, LPARAM lParam, LPDWORD result) {
  if (sheetFunction == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERR_CPSUI_GETLASTERROR;
  }
  Session session;
  Start(session, sheetFunction, lParam, nullptr);

  if (Call(session, PROPSHEETUI_REASON_INIT, lParam) <= 0) {
    // The function freed what it made; the pages it added go with it.
    FreeUnshownPages(session);
    for (auto& added : session.added) EndSession(*added, 0);
    LiveSessions().erase(&session);
    return ERR_CPSUI_GETLASTERROR;
  }
  PROPSHEETUI_INFO_HEADER header{};
  header.cbSize = sizeof(PROPSHEETUI_INFO_HEADER);
  header.hWndParent = owner;
  if (Call(session, PROPSHEETUI_REASON_GET_INFO_HEADER, reinterpret_cast<LPARAM>(&header)) <= 0 || session.pages.empty()) {
    FreeUnshownPages(session);
    EndSession(session, 0);
    SetLastError(ERROR_INVALID_PARAMETER);
    return ERR_CPSUI_GETLASTERROR;
  }
  PROPSHEETHEADERW sheet{};
  sheet.dwSize = sizeof(PROPSHEETHEADERW);
  sheet.dwFlags = PSH_DEFAULT;
  if ((header.Flags & PSUIHDRF_NOAPPLYNOW) != 0) sheet.dwFlags |= PSH_NOAPPLYNOW;
  if ((header.Flags & PSUIHDRF_PROPTITLE) != 0) sheet.dwFlags |= PSH_PROPTITLE;
  if ((header.Flags & PSUIHDRF_USEHICON) != 0) {
    sheet.dwFlags |= PSH_USEHICON;
    sheet.hIcon = header.hIcon;
  } else {
    sheet.dwFlags |= PSH_USEICONID;
    sheet.pszIcon = MAKEINTRESOURCEW(header.IconID);
  }
  sheet.hwndParent = owner;
  sheet.hInstance = header.hInst;
  const std::u16string title = header.pTitle == nullptr ? u"" : header.pTitle;
  sheet.pszCaption = title.c_str();
  sheet.nPages = static_cast<UINT>(session.pages.size());
  sheet.phpage = session.pages.data();
  const INT_PTR shown = PropertySheetW(&sheet);  // the sheet frees the pages it was given
  session.pages.clear();

  EndSession(session, shown > 0 ? 1 : 0);
  if (result != nullptr) *result = static_cast<DWORD>(session.info.Result);
  if (shown < 0) return ERR_CPSUI_GETLASTERROR;
  if ((shown & ID_PSREBOOTSYSTEM) == ID_PSREBOOTSYSTEM) return CPSUI_REBOOTSYSTEM;
  if ((shown & ID_PSRESTARTWINDOWS) != 0) return CPSUI_RESTARTWINDOWS;
  return shown > 0 ? CPSUI_OK : CPSUI_CANCEL;
}
