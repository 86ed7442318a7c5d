// A sheet over a variant of the colour model that offers the paper page's, margin sheet's and
// job-type dialogs' items, with the pages of this area opened from kvtres.vrm by their own
// procedures.
#pragma once

#include "page_fixture.h"

namespace ui_test {

class PaperSheetTest : public PageTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A page or tab of the template made by its own dialog procedure, activated as the sheet does.
  HWND OpenOwnPage(int templateId, DLGPROC procedure);
  void Notify(HWND page, int code);
  // What the message boxes said since the last call.
  std::vector<std::u16string> Messages();

  HANDLE adminPrinter_ = nullptr;
};

}  // namespace ui_test
