// The device sheet's pages over a sheet of a variant of the colour model (its capability word 0
// given), as administrator or as a user without permission.
#pragma once

#include "page_fixture.h"

#include <string>

namespace ui_test {

inline constexpr DWORD kColourCapabilities = 0x0807000C, kColourCapabilities1 = 0x000000C3;
inline constexpr DWORD kCapAccounting = 0x2000000, kCapAutoOwner = 0x1000000, kCapScrambled = 0x40000000;

class DevicePageTest : public PageTest {
 protected:
  void TearDown() override;
  // The printer on the variant (its capability words 0 and 1); the sheet holds the device settings page (5), the accounting page
  // (46) with its detail dialog (47) and the option page (6).
  // With trayPicture, tray 1 alone has a picture item (0x1201) on the printer picture, at a place of its own.
  void UseModel(DWORD capabilities, BOOL permission, DWORD capabilities1 = kColourCapabilities1,
                bool trayPicture = false);
  // The page opened by the framework and activated.
  HWND OpenActive(LONG dialogNo, int templateId, SHORT kind = UI_WND_ROOT);
  HWND Item(HWND page, int id) { return GetDlgItem(page, id); }
  std::u16string Text(DDMID id);
  void SetText(DDMID id, const std::u16string& text);
};

}  // namespace ui_test
