// The Graphics page of the colour model and its adjustment tab: which entry the object-dependent
// rows and the parameter list show, and when the guarantee note is shown; the monochrome page on a
// model without lightness and contrast.
#include "pages/graphics/graphics_page.h"

#include "framework/page_tables.h"
#include "page_fixture.h"
#include "pages/graphics/colour_tabs.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"

#include <gtest/gtest.h>

namespace ui_test {
namespace {

// Each test opens one page in a sheet, writes settings by item id and sends the page a
// notification or a button click, then compares the entry a row shows, a control's state or the
// message boxes. The page is activated again after settings change, since the checks look at what
// it shows after PSN_SETACTIVE. The fixture owns that sequence and ends it with PSN_RESET; a
// derived fixture runs the same steps on a model with two items taken out.
constexpr int kColourTemplate = 505, kAdjustmentTemplate = 506, kMonoTemplate = 537;
constexpr LONG kGraphicsPage = 3, kAdjustmentTab = 11;
const UiWndInfo kGraphicsWindow = {kGraphicsPage, &uiCtlInfoGraphicsColor, nullptr};
const UiWndInfo kAdjustmentWindow = {kAdjustmentTab, &uiCtlInfoLccColor, nullptr};

// Gives the first row with this control id, as a pointer into the table itself, or null when there
// is none; the tests assert on it before use.
const UiControlTbl* RowOf(const UiControlInfo& info, LONG controlId) {
  for (WORD i = 0; i < info.rowCount; ++i) {
    if (info.rows[i].controlId == controlId) return &info.rows[i];
  }
  return nullptr;
}

class GraphicsPageTest : public PageTest {
 protected:
  // A failed ASSERT here returns from Open only, not from the calling test, and leaves page_ null;
  // TearDown checks for that.
  void Open(const UiWndInfo& window, SHORT kind, int templateId) {
    MakeSheet({&window});
    page_ = OpenPage(window.dialogNo, kind, templateId, true);
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    // The sheet's Cancel: the pages let go of what they hold while active.
    if (page_ != nullptr) Notify(PSN_RESET);
    PageTest::TearDown();
  }
  // SendMessageW returns after the page has handled the notification, so a test can check the
  // result on the next line.
  void Notify(int code) {
    PSHNOTIFY notify{{frame_, 0, static_cast<UINT>(code)}, 0};
    SendMessageW(page_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
  }
  void Activate() { Notify(PSN_SETACTIVE); }
  HWND page_ = nullptr;
};

TEST_F(GraphicsPageTest, ObjectRowsShowTheChosenObjectOnlyWhileObjectsAreAdjustedSeparately) {
  Open(kAdjustmentWindow, UI_WND_CHILDTAB, kAdjustmentTemplate);
  const UiControlTbl* lightness = RowOf(uiCtlInfoLccColor, 1094);
  const UiControlTbl* contrastScroll = RowOf(uiCtlInfoLccColor, 1104);
  ASSERT_NE(lightness, nullptr);
  ASSERT_NE(contrastScroll, nullptr);
  // With 0x522 at 0 the object is ignored: {0, 2} still shows entry 3. With it at 1 the entry
  // equals the object number, so {1, 2} shows entry 2.
  const struct {
    LONG eachObject, object, shown;
  } cases[] = {{0, 0, 3}, {0, 2, 3}, {1, 0, 0}, {1, 1, 1}, {1, 2, 2}};
  for (const auto& c : cases) {
    SetValue(0x522, c.eachObject);
    SetValue(0x110, c.object);
    Activate();
    EXPECT_EQ(uiTabGetDspPos(page_, lightness), c.shown) << c.eachObject << "/" << c.object;
    EXPECT_EQ(uiTabGetDspPos(page_, contrastScroll), c.shown) << c.eachObject << "/" << c.object;
  }
}

TEST_F(GraphicsPageTest, ImageQualityChoosesTheParameterAndTheGuaranteeNoteNeedsAutoColourAt513) {
  Open(kGraphicsWindow, UI_WND_ROOT, kColourTemplate);
  // IsWindowVisible also needs every parent to be visible, so with a hidden frame or page the note
  // would count as hidden in all cases.
  ShowWindow(frame_, SW_SHOW);
  ShowWindow(page_, SW_SHOW);
  const UiControlTbl* parameters = RowOf(uiCtlInfoGraphicsColor, 1224);
  ASSERT_NE(parameters, nullptr);
  // Entry order does not follow quality order: quality 2 picks entry 2 (0x186), but quality 3
  // picks entry 1 (0x17).
  const struct {
    LONG quality, entry;  // entries: no item, 0x17, 0x186
  } qualities[] = {{1, 0}, {2, 2}, {3, 1}, {4, 0}};
  for (const auto& q : qualities) {
    SetValue(0x125, q.quality);
    Activate();
    EXPECT_EQ(uiTabGetDspPos(page_, parameters), q.entry) << q.quality;
  }
  HWND note = GetDlgItem(page_, 1092);
  // The second and third cases each change one value of the first, which shows that mode 3 and
  // resolution 513 are both required.
  const struct {
    LONG mode, resolution;
    bool shown;
  } notes[] = {{3, 513, true}, {2, 513, false}, {3, 769, false}};
  for (const auto& n : notes) {
    SetValue(0x10E, n.mode);
    SetValue(0x10F, n.resolution);
    Activate();
    EXPECT_EQ(IsWindowVisible(note) != FALSE, n.shown) << n.mode << "/" << n.resolution;
  }
}

TEST_F(GraphicsPageTest, DefaultsFromTheFineResolutionResetPrintQualityWithAWarning) {
  Open(kGraphicsWindow, UI_WND_ROOT, kColourTemplate);
  ShowWindow(frame_, SW_SHOW);
  ShowWindow(page_, SW_SHOW);
  Activate();
  SetValue(0x10F, 1032);
  HWND defaults = GetDlgItem(page_, 1090);
  SendMessageW(page_, WM_COMMAND, static_cast<WPARAM>(1090 | BN_CLICKED << 16), reinterpret_cast<LPARAM>(defaults));
  EXPECT_EQ(Value(0x10F), 513);
  const auto boxes = kvt::test::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Printer Settings");
  EXPECT_NE(boxes[0].flags & MB_ICONWARNING, 0u);
  EXPECT_NE(boxes[0].text.find(u"Print quality"), std::u16string::npos) << std::string(boxes[0].text.begin(), boxes[0].text.end());

  // The first click left the resolution at 513, so this one starts from there. Clearing the
  // recorded boxes keeps the first warning out of the check.
  kvt::test::ResetMessageBoxes();
  SendMessageW(page_, WM_COMMAND, static_cast<WPARAM>(1090 | BN_CLICKED << 16), reinterpret_cast<LPARAM>(defaults));
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty()) << "from another resolution nothing is said";
}

// A model that describes neither lightness nor contrast: on the monochrome page each one's edit, its
// arrows and its scroll bar are dimmed alike, while the resolution it describes stays the user's.
class GraphicsPageWithoutAdjustmentTest : public GraphicsPageTest {
 protected:
  GraphicsPageWithoutAdjustmentTest() {
    // GoogleTest runs the constructor before SetUp, so the replacement installer is already in
    // place when the fixture is set up.
    installModel_ = [this] { return InstallModelWithoutItems(u"NOLC", {0x0112, 0x011A}); };
  }
};

TEST_F(GraphicsPageWithoutAdjustmentTest, TheMonochromePageDimsEveryControlOfLightnessAndContrast) {
  const UiWndInfo mono = {kGraphicsPage, &uiCtlInfoGrpMono, nullptr};
  Open(mono, UI_WND_ROOT, kMonoTemplate);
  Activate();
  for (LONG id : {1094, 3563, 1097, 1103, 3562, 1104}) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, id))) << id;
  // Guards against a page that is disabled as a whole, which would pass the loop above too.
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page_, 1080)));
}

}  // namespace
}  // namespace ui_test
