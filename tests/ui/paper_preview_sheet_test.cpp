// The paper page's pictures as a user meets them on the colour model's document sheet: every page
// order the page offers at every number of pages per sheet draws its own layout picture, and the
// printer picture's trays tell their paper where the picture shows them.
#include "dialog_picture.h"
#include "core/devmode/kvtdevmode.h"
#include "platform/user/test_driver.h"
#include "platform/user/window.h"
#include "ui_module_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kvt::test {
namespace {

constexpr LONG kPagesPerSheet = 1351, kPageOrder = 1007, kLayoutPicture = 1186, kPrinterPicture = 1187;
constexpr DWORD kPaperWhite = 0xFFFFFF;

class PaperPreviewSheetTest : public UiModuleTest {
 protected:
  void SetUp() override {
    UiModuleTest::SetUp();
    Load();
    printer_ = InstalledPrinter();
  }
  // Plays the steps on the document sheet's paper page of the printer, then OK.
  void Play(const std::function<void(HWND sheet, HWND page)>& steps, HANDLE printer = nullptr,
            std::u16string name = kUiPrinter) {
    QueueDialogScript([&](HWND sheet) {
      steps(sheet, CurrentPage(sheet));
      Ok(sheet);
    });
    std::vector<BYTE> devmode(kDevmodeShortSize);
    EXPECT_EQ(ui_.documentProperties(nullptr, printer != nullptr ? printer : printer_, name.data(),
                                     reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr, DM_PROMPT | DM_COPY),
              IDOK);
    EXPECT_EQ(PendingDialogScripts(), 0u);
  }
  // Walks every number of pages per sheet and every order the page offers with it; the orders offered
  // at each number.
  std::map<std::u16string, std::vector<std::u16string>> WalkEveryOrder(HANDLE printer = nullptr,
                                                                       std::u16string name = kUiPrinter) {
    std::map<std::u16string, std::vector<std::u16string>> offered;
    Play(
        [&](HWND sheet, HWND page) {
          HWND pages = GetDlgItem(page, kPagesPerSheet), order = GetDlgItem(page, kPageOrder);
          HWND picture = GetDlgItem(page, kLayoutPicture);
          for (const std::u16string& perSheet : Lines(pages)) {
            Select(pages, perSheet);
            std::map<std::vector<DWORD>, std::u16string> pictures;
            for (const std::u16string& choice : Lines(order)) {
              SCOPED_TRACE(testing::Message() << std::string(perSheet.begin(), perSheet.end()) << ", "
                                              << std::string(choice.begin(), choice.end()));
              offered[perSheet].push_back(choice);
              Select(order, choice);
              EXPECT_EQ(Text(order), choice);
              const std::vector<DWORD> shown = ControlPicture(sheet, picture);
              EXPECT_GT(std::count(shown.begin(), shown.end(), kPaperWhite), 1000) << "a sheet is drawn";
              if (perSheet == u"1 page") continue;
              const auto [at, added] = pictures.emplace(shown, choice);
              EXPECT_TRUE(added) << "looks like " << std::string(at->second.begin(), at->second.end());
            }
          }
        },
        printer, name);
    return offered;
  }
  // The picture a control shows, as the sheet is painted.
  static std::vector<DWORD> ControlPicture(HWND sheet, HWND control) {
    const std::optional<Picture> picture = kvt::ui::PaintDialogPicture(sheet);
    RECT frame{}, area{};
    GetWindowRect(sheet, &frame);
    GetWindowRect(control, &area);
    std::vector<DWORD> pixels;
    if (!picture) return pixels;
    for (LONG y = area.top; y < area.bottom; ++y)
      for (LONG x = area.left; x < area.right; ++x) pixels.push_back(picture->At(x - frame.left, y - frame.top));
    return pixels;
  }
  // A point of the page at the offset from the printer picture's top left corner.
  static POINT OnPrinterPicture(HWND page, LONG x, LONG y) {
    RECT area{};
    GetWindowRect(GetDlgItem(page, kPrinterPicture), &area);
    POINT point{area.left + x, area.top + y};
    ScreenToClient(page, &point);
    return point;
  }

  HANDLE printer_ = nullptr;
};

// Every order offered leaves a sheet in the layout picture, and no two orders of one number of pages
// per sheet look alike (one page per sheet has no order to show); on the colour model and on the
// monochrome one.
TEST_F(PaperPreviewSheetTest, EveryPageOrderOfferedDrawsItsOwnLayoutPicture) {
  std::map<std::u16string, std::vector<std::u16string>> offered = WalkEveryOrder();
  const std::vector<std::u16string> two = {u"Left to right", u"Right to left"};
  const std::vector<std::u16string> more = {u"Right, down", u"Down, right", u"Left, down", u"Down, left"};
  EXPECT_EQ(offered[u"1 page"], two);
  EXPECT_EQ(offered[u"2 pages"], two);
  for (const char16_t* perSheet : {u"4 pages", u"8 pages", u"16 pages", u"32 pages"}) EXPECT_EQ(offered[perSheet], more);

  offered = WalkEveryOrder(InstalledPrinter(u"Mono printer", kMonoModel), u"Mono printer");
  EXPECT_EQ(offered, (std::map<std::u16string, std::vector<std::u16string>>{{u"1 page", two}, {u"2 pages", two}}));
}

// The colour model shows trays 1, 2 and 3 on its printer picture: a pointer resting on a cassette
// tells the paper loaded there; beside the trays there is no tip.
TEST_F(PaperPreviewSheetTest, TheTraysOfThePrinterPictureTellTheirPaper) {
  Play([&](HWND, HWND page) {
    for (LONG y : {15, 20, 27}) {
      const auto tip = TooltipAt(page, OnPrinterPicture(page, 72, y));
      ASSERT_TRUE(tip.has_value()) << y;
      EXPECT_EQ(*tip, u"A4Portrait") << y;
    }
    EXPECT_EQ(TooltipAt(page, OnPrinterPicture(page, 72, 40)), std::nullopt);
  });
}

}  // namespace
}  // namespace kvt::test
