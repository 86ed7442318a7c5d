#include "fax/recip_library.h"

namespace {
constexpr struct {
  WORD devmode;
  SHORT library;
} kFaxComMode[] = {{0, 0}, {1, 2}, {2, 1}};
}  // namespace

BOOL local_ChangeFaxComModeDMtoRcp(WORD devmodeMode, SHORT* libraryMode) {
  for (const auto& row : kFaxComMode) {
    if (row.devmode == devmodeMode) {
      *libraryMode = row.library;
      return TRUE;
    }
  }
  return FALSE;
}

BOOL local_ChangeFaxComModeRcptoDM(SHORT libraryMode, WORD* devmodeMode) {
  for (const auto& row : kFaxComMode) {
    if (row.library == libraryMode) {
      *devmodeMode = row.devmode;
      return TRUE;
    }
  }
  return FALSE;
}

// Until the exchange lands, the add-address button leaves the list as it is.
BOOL local_uiOpenFaxRecipDialog(HWND, LPCWSTR) { return FALSE; }
