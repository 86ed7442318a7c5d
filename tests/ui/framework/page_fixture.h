// Framework tests over a sheet of the colour model: a printer, the sheet's UiData with its open
// device description, a default setting copy, and pages of the resource module whose rows the
// tests give. Pages run the framework's dispatch as the real pages do.
#pragma once

#include "driver_fixture.h"
#include "framework/dispatch.h"
#include "framework/drv_ui_doc.h"
#include "framework/page_tables.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace YAML {
class Node;
}

namespace ui_test {

// A row table without help pairs, and a page without rows.
inline constexpr UiHelpPair kNoHelp[] = {{0, 0}};
inline const UiControlInfo kNoRows = {nullptr, 0, 0, 0, kNoHelp, nullptr, 0};
inline const UiWndInfo kRowlessPage = {3, &kNoRows, nullptr};

// Whether the window is visible.
inline BOOL Shown(HWND window) { return (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// How many pixels of the picture control, painted as the screen paints it, do not show the resource
// module's bitmap from its top-left corner: the bitmap's magenta and the rest of the control show the
// control's grey. -1 when the control or the bitmap cannot be pictured.
long PixelsNotShowingBitmap(HWND control, int bitmapId);

// The detail page template: check boxes 3290, 1044 and 3292, combo boxes 3295 and 3297 with labels
// 3291 and 3296, the defaults button 1090.
inline constexpr int kDetailTemplate = 504;

// The option page: its template and number, its get-info button and address field.
inline constexpr int kOptionTemplate = 503;
inline constexpr LONG kOptionNo = 6, kGetInfoButton = 1749, kAddress = 1750;

// The OK and Cancel buttons of the driver's dialogs.
inline constexpr LONG kDialogOk = 1092, kDialogCancel = 1091;

class PageTest : public kvt::test::DriverTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The sheet's control-info copies of these windows; the first table made from the default copy.
  void MakeSheet(std::vector<const UiWndInfo*> windows);
  // A page of the template as a window of that kind and dialog number; null on failure. With
  // framework the framework initialises it, else the test builds what it needs.
  HWND OpenPage(LONG dialogNo, SHORT kind = UI_WND_ROOT, int templateId = kDetailTemplate, bool framework = false);
  // A fresh message context of a page.
  MsgInfo Context(HWND page, LONG dialogNo, UINT message = 0);

  // Compiles a variant of the colour model whose A5 paper always asks for confirmation (a plain
  // warning) into the driver directory; its data file name.
  std::u16string InstallWarningModel();
  // Compiles the colour model changed by edit into the driver directory as file (and its linked
  // file "<stem>L.DDD"); the data file name. A stem names one variant: it is compiled once per
  // test program.
  std::u16string InstallModelVariant(const std::u16string& stem, const std::function<void(YAML::Node&)>& edit);
  // The variant of the colour model that describes none of these document items.
  std::u16string InstallModelWithoutItems(const std::u16string& stem, std::initializer_list<unsigned> ids);

  LONG Value(DDMID id);
  void SetValue(DDMID id, LONG value);

  // The data file of the printer SetUp installs: the colour model, or InstallWarningModel's when
  // warningModel_ is set.
  virtual std::u16string Model();

  bool warningModel_ = false;  // the printer uses InstallWarningModel's model; set before SetUp
  std::function<std::u16string()> installModel_;  // when set (before SetUp), installs the printer's model
  HANDLE printer_ = nullptr;
  UiData ui_{};
  UiSettingData source_{};
  UiLParamTbl* table_ = nullptr;
  HWND frame_ = nullptr;  // the sheet frame the pages live in
  std::vector<HWND> pages_;
};

}  // namespace ui_test
