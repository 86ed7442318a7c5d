// The picture controls' window procedure over a dialog whose window table holds the colour model's
// default settings: subclassing, painting from the table's current copy and forwarding.
#include "framework/picture_control.h"

#include "core/fields/cdm_handlers.h"
#include "core/util/device_kind.h"
#include "driver_fixture.h"
#include "framework/lparam_table.h"
#include "platform/gdi/gdi.h"
#include "platform/user/window.h"

#include <gtest/gtest.h>

#include <vector>

namespace kvt::test {
namespace {

using kvt::preview::BmpResult;

// Puts the framework's paint procedure on two static controls and follows a message from the
// control, through the dialog's window table, to the saved procedure. SetUp fills the settings
// that the painting reads; the test then hangs a hand-built table on the dialog's DWLP_USER slot.
// Drawing is sent to a test bitmap and forwarding to a recording procedure, so both can be
// checked.
class PictureControlTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    ui_.ddd = OpenModel(kColorModel);
    ASSERT_NE(ui_.ddd, nullptr);
    ASSERT_TRUE(qvLib_GetDDDCapabilities(ui_.ddd->main, ui_.capabilities));
    ASSERT_EQ(cdm_SetDefaultDevmode(ui_.ddd, dm(), pd(), u"P color"), TRUE);
  }

  UiData ui_{};
};

// What reaches the picture controls' saved procedure.
std::vector<UINT> g_forwarded;
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  g_forwarded.push_back(message);
  return DefWindowProcW(window, message, wParam, lParam);
}

// The provider is a plain function pointer without a context argument, so the surface and its
// window are globals. Windows other than g_surfaceWindow get false.
kvt::gdi::WindowSurface g_surface;
HWND g_surfaceWindow = nullptr;
bool SurfaceOfLogo(HWND window, bool, kvt::gdi::WindowSurface* out) {
  if (window != g_surfaceWindow) return false;
  *out = g_surface;
  return true;
}

TEST_F(PictureControlTest, SubclassedPictureControlPaintsFromTheDialogsCurrentSettings) {
  // The dialog class reserves the DWLP_USER slot that holds the table; a class without that extra
  // window memory would not.
  HWND dialog = CreateWindowExW(0, WC_DIALOGW, u"", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, nullptr, nullptr, nullptr,
                                nullptr);
  HWND logo = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 0, 0, 40, 30, dialog,
                              reinterpret_cast<HMENU>(INT_PTR{1217}), nullptr, nullptr);
  HWND hardware = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, 50, 0, 40, 30, dialog,
                                  reinterpret_cast<HMENU>(INT_PTR{1187}), nullptr, nullptr);
  ASSERT_NE(hardware, nullptr);
  // Read before any subclassing, as the reference for the saved procedure.
  const auto ownProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(logo, GWLP_WNDPROC));
  EXPECT_EQ(kvt::preview::bmp_SubclassPictureControl(dialog, 1217), BmpResult::kDrawFailed) << "no UI data";
  UiLParamTbl table{};
  table.uiData = &ui_;
  table.current.devmode = reinterpret_cast<KVTDEVMODE*>(dm());
  table.current.printerData = reinterpret_cast<PrinterData*>(pd());
  SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&table));

  for (int id : {1217, 1187}) ASSERT_EQ(kvt::preview::bmp_SubclassPictureControl(dialog, id), BmpResult::kDone);
  EXPECT_EQ(kvt::preview::bmp_SubclassPictureControl(dialog, 1199), BmpResult::kBadArgument) << "an icon control";
  EXPECT_EQ(ui_.pictureWindowProc, ownProc) << "saved once, from the first control";
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hardware, GWLP_WNDPROC)), &kvt::preview::bmp_ControlPaintProc);

  // Swapped in after the check above, so that what the paint procedure passes on becomes visible.
  ui_.pictureWindowProc = &RecordingProc;
  g_forwarded.clear();
  // The logo control draws on a surface of its own.
  HDC screen = GetDC(nullptr);
  g_surface = {CreateCompatibleBitmap(screen, 40, 30), {0, 0}, {0, 0, 40, 30}};
  ReleaseDC(nullptr, screen);
  g_surfaceWindow = logo;
  const auto previous = kvt::gdi::SetWindowSurfaceProvider(&SurfaceOfLogo);
  InvalidateRect(logo, nullptr, FALSE);
  // UpdateWindow sends WM_PAINT at once rather than through the queue, so the results can be read
  // on return.
  UpdateWindow(logo);
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(logo, &update, FALSE)) << "the paint validated the control";
  EXPECT_EQ(g_forwarded, std::vector<UINT>{WM_PAINT}) << "and went on to the saved procedure";
  const auto drawn = kvt::test::InspectBitmap(g_surface.surface);
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->At(0, 0), 0xC0C0C0u) << "the control's grey shows through the logo's masked corner";
  EXPECT_EQ(drawn->At(1, 8), 0x283C78u) << "the printer body's edge (40, 60, 120)";
  EXPECT_EQ(drawn->At(5, 6), 0xE6ECF5u) << "the printer body (230, 236, 245)";
  // The provider goes before the bitmap does, or a later paint would draw on a deleted surface.
  kvt::gdi::SetWindowSurfaceProvider(previous);
  DeleteObject(g_surface.surface);

  SendMessageW(logo, WM_USER, 0, 0);
  EXPECT_EQ(g_forwarded.back(), static_cast<UINT>(WM_USER));
  // Takes the table away while the control stays subclassed. The count of 2 below is the earlier
  // WM_PAINT and the first WM_USER; the second WM_USER is dropped.
  SetWindowLongPtrW(dialog, DWLP_USER, 0);
  EXPECT_EQ(SendMessageW(logo, WM_USER, 0, 0), 0);
  EXPECT_EQ(g_forwarded.size(), 2u) << "without UI data nothing is forwarded";
  DestroyWindow(dialog);
}

}  // namespace
}  // namespace kvt::test
