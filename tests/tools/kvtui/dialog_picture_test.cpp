// The pictures of the test templates' controls: a check mark inside its box, grey text on a disabled
// button.
#include "dialog_picture.h"
#include "kvtui_run.h"
#include "layout_check.h"
#include "template_window.h"

#include <gtest/gtest.h>
#include <png.h>

#include "platform/gdi/gdi.h"
#include "platform/res/data_module.h"
#include "platform/res/resource.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/propsheet.h"
#include "platform/user/test_driver.h"
#include "support/sandbox_fixture.h"

namespace kvt::test {
namespace {

constexpr int kPictureControls = 200, kPictureStaple = 204, kDisabled = 216;

struct Picture {
  png_uint_32 width = 0;
  std::vector<png_byte> rgb;
  DWORD At(LONG x, LONG y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return static_cast<DWORD>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  }
};

Picture ReadPicture(const std::string& path) {
  Picture picture;
  picture.rgb = ReadPng(path, &picture.width);
  return picture;
}

class DialogPictureTest : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    module_ = kvt::res::LoadDataModule(std::string(KVT_BIN_DIR) + "/usertest.vrm");
    ASSERT_NE(module_, nullptr);
    dialog_ = CreateDialogParamW(module_, MAKEINTRESOURCEW(kPictureControls), nullptr, &QuietDialog, 0);
    ASSERT_NE(dialog_, nullptr);
    ShowWindow(dialog_, SW_SHOW);
    font_ = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS Shell Dlg");
  }
  void TearDown() override {
    DestroyWindow(dialog_);
    DeleteObject(font_);
    kvt::res::FreeDataModule(module_);
    SandboxTest::TearDown();
  }
  Picture Snap(const std::string& name) {
    const std::string path = root() + "/" + name + ".png";
    std::string error;
    EXPECT_TRUE(kvt::ui::WriteDialogPicture(dialog_, path, &error)) << error;
    return ReadPicture(path);
  }
  // The control's rectangle on the picture.
  RECT Place(int id) {
    RECT window{}, control{};
    GetWindowRect(dialog_, &window);
    GetWindowRect(GetDlgItem(dialog_, id), &control);
    return {control.left - window.left, control.top - window.top, control.right - window.left, control.bottom - window.top};
  }
  static int Count(const Picture& picture, const RECT& r, DWORD color) {
    int n = 0;
    for (LONG y = r.top; y < r.bottom; ++y) {
      for (LONG x = r.left; x < r.right; ++x) n += picture.At(x, y) == color ? 1 : 0;
    }
    return n;
  }

  HMODULE module_ = nullptr;
  HWND dialog_ = nullptr;
  HFONT font_ = nullptr;
};

TEST_F(DialogPictureTest, CheckMarkAppearsInsideItsBox) {
  const RECT control = Place(kPictureStaple);
  const LONG top = (control.top + control.bottom - 13) / 2;
  const RECT inside{control.left + 2, top + 2, control.left + 11, top + 11};
  EXPECT_EQ(Count(Snap("unchecked"), inside, 0x000000), 0);
  Click(Control(kPictureControls, kPictureStaple));
  const Picture checked = Snap("checked");
  EXPECT_GT(Count(checked, inside, 0x000000), 10);
  // The box stays white around the mark.
  EXPECT_GT(Count(checked, inside, 0xFFFFFF), 10);
}

TEST_F(DialogPictureTest, DisabledTextIsGrey) {
  const Picture picture = Snap("states");
  RECT button = Place(kDisabled);
  InflateRect(&button, -3, -3);
  EXPECT_GT(Count(picture, button, 0x808080), 5);
  EXPECT_EQ(Count(picture, button, 0x000000), 0);
}

// A parent that answers WM_CTLCOLORSTATIC: green background, blue text.
constexpr COLORREF kParentInk = RGB(0, 0, 255), kParentFace = RGB(0, 128, 0);
HBRUSH g_parentBrush = nullptr;
INT_PTR CALLBACK Colouring(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_CTLCOLORSTATIC) return FALSE;
  SetTextColor(reinterpret_cast<HDC>(wParam), kParentInk);
  return reinterpret_cast<INT_PTR>(g_parentBrush);
}

TEST_F(DialogPictureTest, ACheckBoxTakesItsParentsColours) {
  DestroyWindow(dialog_);
  g_parentBrush = CreateSolidBrush(kParentFace);
  dialog_ = CreateDialogParamW(module_, MAKEINTRESOURCEW(kPictureControls), nullptr, &Colouring, 0);
  ASSERT_NE(dialog_, nullptr);
  ShowWindow(dialog_, SW_SHOW);
  const Picture picture = Snap("coloured");
  const RECT control = Place(kPictureStaple);
  EXPECT_GT(Count(picture, control, 0x008000), 10);  // the parent's brush behind the label
  EXPECT_GT(Count(picture, control, 0x0000FF), 5);   // the label in the parent's ink
  EXPECT_EQ(Count(picture, control, 0xC0C0C0), 0);   // no face of its own
  DeleteObject(g_parentBrush);
}

}  // namespace
}  // namespace kvt::test

namespace kvt::test {
namespace {

// The templates of the resource module, each opened alone and as the page of a property sheet, show
// every label inside its control. A few pages are kept as pictures to look at.
class ResourceModuleTemplates : public SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    module_ = kvt::res::LoadDataModule(std::string(KVT_BIN_DIR) + "/kvtres.vrm");
    ASSERT_NE(module_, nullptr);
    for (int id = 1; id < 0x8000; ++id) {
      if (FindResourceW(module_, MAKEINTRESOURCEW(id), RT_DIALOG) != nullptr) templates_.push_back(id);
    }
    ASSERT_FALSE(templates_.empty());
  }
  void TearDown() override {
    kvt::res::FreeDataModule(module_);
    SandboxTest::TearDown();
  }

  HMODULE module_ = nullptr;
  std::vector<int> templates_;
};

TEST_F(ResourceModuleTemplates, EveryLabelFitsItsControl) {
  HWND host = CreateWindowExW(0, WC_DIALOGW, u"host", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
  for (int id : templates_) {
    HWND dialog = CreateDialogParamW(module_, MAKEINTRESOURCEW(id), host, &QuietDialog, 0);
    ASSERT_NE(dialog, nullptr) << "template " << id;
    ShowWindow(dialog, SW_SHOW);
    EXPECT_EQ(kvt::ui::FaultTexts(kvt::ui::FindLayoutFaults(dialog, kvt::ui::Shows::kTemplateOnly)), std::vector<std::string>{}) << "template " << id;
    DestroyWindow(dialog);
  }
  DestroyWindow(host);
}

TEST_F(ResourceModuleTemplates, EveryLabelFitsItsControlOnAPage) {
  for (int id : templates_) {
    HWND sheet = OpenTemplateAsPage(module_, id);
    ASSERT_TRUE(IsWindow(sheet)) << "template " << id;
    ShowWindow(sheet, SW_SHOW);
    // The sheet is the test's own, with an Apply button no child dialog or tab meets: access letters
    // are checked on the template alone and on the driver's sheets.
    std::vector<kvt::ui::LayoutFault> faults = kvt::ui::FindLayoutFaults(sheet, kvt::ui::Shows::kTemplateOnly);
    std::erase_if(faults, [](const kvt::ui::LayoutFault& f) { return f.kind == kvt::ui::LayoutFaultKind::kLetterTwice; });
    EXPECT_EQ(kvt::ui::FaultTexts(faults), std::vector<std::string>{}) << "template " << id;
    if (id == 4701 || id == 505 || id == 524 || id == 521) {
      std::string error;
      EXPECT_TRUE(kvt::ui::WriteDialogPicture(sheet, root() + "/page-" + std::to_string(id) + ".png", &error)) << error;
    }
    DestroyWindow(sheet);
  }
}

}  // namespace
}  // namespace kvt::test
