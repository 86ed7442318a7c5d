// The common property-sheet library ("compstui.dll" is a system library: this platform library
// answers for it): runs a printer interface's sheet function through its reasons and shows the pages
// it hands over in one property sheet.
//   reason 0 (init): the function adds its pages (CPSFUNC_ADD_HPROPSHEETPAGE) and keeps its data in
//     UserData; a result of 0 or less ends the call with ERR_CPSUI_GETLASTERROR, no sheet shown;
//   reason 1 (info header): title, icon and flags of the sheet;
//   the sheet runs; a page's CPSFUNC_SET_RESULT reaches the function as reason 3 inside that call;
//   reason 2 (destroy): lParam 1 when the sheet closed with OK.
#include "platform/user/compstui.h"

#include "platform/win/system.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

struct Session {
  PFNPROPSHEETUI function = nullptr;
  PROPSHEETUI_INFO info{};
  std::vector<HPROPSHEETPAGE> pages;
};

std::set<Session*>& LiveSessions() {
  static auto* sessions = new std::set<Session*>();
  return *sessions;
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
      session->pages.push_back(page);
      return reinterpret_cast<LONG_PTR>(page);
    }
    case CPSFUNC_ADD_PROPSHEETPAGEW: {
      HPROPSHEETPAGE page = CreatePropertySheetPageW(reinterpret_cast<const PROPSHEETPAGEW*>(lParam1));
      if (page == nullptr) return 0;
      session->pages.push_back(page);
      return reinterpret_cast<LONG_PTR>(page);
    }
    case CPSFUNC_SET_RESULT: {
      SETRESULT_INFO result{sizeof(SETRESULT_INFO), 0, reinterpret_cast<HANDLE>(lParam1), lParam2};
      session->info.Reason = PROPSHEETUI_REASON_SET_RESULT;
      session->function(&session->info, reinterpret_cast<LPARAM>(&result));
      return 1;
    }
    default: SetLastError(ERROR_NOT_SUPPORTED); return 0;
  }
}

LONG Call(Session& session, WORD reason, LPARAM lParam) {
  session.info.Reason = reason;
  return session.function(&session.info, lParam);
}

void EndSession(Session& session, LPARAM destroyArg) {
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
  session.function = sheetFunction;
  session.info.cbSize = sizeof(PROPSHEETUI_INFO);
  session.info.Version = PROPSHEETUI_INFO_VERSION;
  session.info.hComPropSheet = &session;
  session.info.pfnComPropSheet = ComPropSheet;
  session.info.lParamInit = lParam;
  LiveSessions().insert(&session);

  if (Call(session, PROPSHEETUI_REASON_INIT, lParam) <= 0) {
    // The function freed what it made; the pages it added go with it.
    FreeUnshownPages(session);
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
