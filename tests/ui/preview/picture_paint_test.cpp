/*
 * Checks the step between a dialog control and its picture: the control ID chooses the kind of
 * picture and the drawing mode, and the paint call runs a builder and draws the layer it fills.
 * The paint must validate the control whether the builder works, fails or is missing, otherwise
 * Windows would keep sending WM_PAINT.
 */
#include "picture_paint.h"
#include "preview_fixture.h"

#include "platform/user/controls.h"
#include "platform/user/window.h"

namespace kvt::previewtest {
namespace {

using kvt::preview::BmpResult;
using kvt::preview::PictureKind;

TEST(PictureControls, ControlIdsChooseThePictureAndItsDrawing) {
  EXPECT_EQ(kvt::preview::PictureForControl(1186)->kind, PictureKind::kLayout);
  EXPECT_EQ(kvt::preview::PictureForControl(1186)->mode.background, kvt::preview::Background::kPatterned);
  EXPECT_EQ(kvt::preview::PictureForControl(1310)->kind, PictureKind::kHardware);
  EXPECT_FALSE(kvt::preview::PictureForControl(1282)->mode.offScreen);
  // This ID is known but has no picture, which is not the same as an unknown ID, for which no
  // entry comes back at all.
  EXPECT_EQ(kvt::preview::PictureForControl(1766)->kind, PictureKind::kNone);
  EXPECT_FALSE(kvt::preview::PictureForControl(1199).has_value());  // an icon, not a layer
}

// Whatever the builder answers, the paint validates the control, so WM_PAINT does not come again.
TEST_F(PreviewTest, EveryPaintValidatesTheControl) {
  // The window has to be visible, since Windows gathers no update region for a hidden one.
  HWND control = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr, nullptr,
                                 nullptr);
  ASSERT_NE(control, nullptr);
  const kvt::preview::LayerBuilder failing = [](kvt::preview::UiPalette&, kvt::preview::UiLayer& layer) {
    layer.Add(MakeBitmap(1, 1, {0}), 0, 0);  // handed out with a failure: still freed
    return BmpResult::kResourceMissing;
  };
  const kvt::preview::LayerBuilder working = [](kvt::preview::UiPalette&, kvt::preview::UiLayer& layer) {
    layer.Add(MakeBitmap(1, 1, {0xFF0000}), 0, 0);
    return BmpResult::kDone;
  };
  struct Case {
    const char* what;
    kvt::preview::LayerBuilder builder;
    BmpResult result;
  };
  // The builder's own failure is passed on unchanged, while a missing builder gives kDrawFailed.
  const Case cases[] = {{"failing builder", failing, BmpResult::kResourceMissing},
                        {"no builder", nullptr, BmpResult::kDrawFailed},
                        {"working builder", working, BmpResult::kDone}};
  for (const Case& c : cases) {
    // Each case needs a fresh invalid area. The assertion below proves that it is there, so the
    // last check cannot pass just because nothing was pending.
    InvalidateRect(control, nullptr, FALSE);
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(control, &update, FALSE)) << c.what;
    EXPECT_EQ(kvt::preview::bmp_PaintControl(Resources(), control, c.builder,
                                             kvt::preview::PictureForControl(1105)->mode),
              c.result)
        << c.what;
    // GetUpdateRect does not validate anything itself, so an empty answer here is the work of the
    // paint call.
    EXPECT_FALSE(GetUpdateRect(control, &update, FALSE)) << c.what;
  }
  DestroyWindow(control);
}

}  // namespace
}  // namespace kvt::previewtest
