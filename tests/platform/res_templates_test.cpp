// The dialog templates of the resource module: every window of both builds (and the other dialogs
// the sheets open) has its template, each parses, and its visible controls lie inside the dialog
// without overlapping one another.
#include "platform/res/data_module.h"
#include "platform/res/dialog_template.h"
#include "platform/res/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kvt::res {
namespace {

constexpr WORD kTemplates[] = {
    // window list of both builds
    4000, 4701, 520, 521, 505, 537, 869, 4702, 501, 503, 510, 509, 506, 504, 2590, 529, 524, 525, 532, 534, 533, 513, 514, 536,
    512, 507, 2440, 2770, 4100, 4400, 4300, 4200, 929, 930, 867, 934, 3430, 3460, 3490, 3340, 3377, 3400, 4800, 4703, 3580,
    3520, 3670, 4423,
    // accounting prompt, phone-book search and its duplicates box
    3550, 4500, 4700};
constexpr WORD kPropertyPages[] = {4000, 4701, 520, 521, 505, 537, 4702, 501, 503, 506, 504, 2590, 524, 512, 507, 2440, 2770, 3430, 4703, 3580};
constexpr DWORD WS_VISIBLE_BIT = 0x10000000;
constexpr SHORT kComboVisibleHeight = 14;

bool IsGroupBox(const DialogControl& c) { return c.className == u"Button" && (c.style & 0xF) == 7; }

RECT VisibleRect(const DialogControl& c) {
  RECT r = c.Rect();
  if (c.className == u"ComboBox") r.bottom = r.top + std::min<SHORT>(c.cy, kComboVisibleHeight);  // the closed box
  return r;
}

bool Overlap(const RECT& a, const RECT& b) { return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom; }

class Templates : public ::testing::Test {
 protected:
  void SetUp() override { module_ = LoadDataModule(std::string(KVT_BIN_DIR) + "/kvtres.vrm"); }
  void TearDown() override {
    if (module_ != nullptr) FreeDataModule(module_);
  }
  bool Parse(WORD id, DialogTemplate& dialog) {
    HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), RT_DIALOG);
    return found != nullptr && ParseDialogTemplate(LockResource(LoadResource(module_, found)), SizeofResource(module_, found), dialog);
  }
  HMODULE module_ = nullptr;
};

TEST_F(Templates, EveryWindowHasATemplateWithItsControlsInsideAndApart) {
  ASSERT_NE(module_, nullptr);
  for (WORD id : kTemplates) {
    DialogTemplate dialog;
    ASSERT_TRUE(Parse(id, dialog)) << id;
    EXPECT_TRUE(dialog.extended) << id;
    EXPECT_FALSE(dialog.title.empty()) << id;
    EXPECT_FALSE(dialog.controls.empty()) << id;
    std::set<DWORD> ids;
    std::vector<const DialogControl*> shown;
    for (const DialogControl& c : dialog.controls) {
      const std::string where = std::to_string(id) + "/" + std::to_string(static_cast<int32_t>(c.id));
      if (c.id != 0xFFFFFFFF) {
        EXPECT_TRUE(ids.insert(c.id).second) << where << " twice";
      }
      const RECT r = VisibleRect(c);
      // Hidden carriers of an ID for the code may take no room at all.
      const bool sized = (c.cx > 0 && c.cy > 0) || (c.style & WS_VISIBLE_BIT) == 0;
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= dialog.cx && r.bottom <= dialog.cy && sized) << where << " leaves the dialog";
      if ((c.style & WS_VISIBLE_BIT) != 0 && !IsGroupBox(c)) shown.push_back(&c);
    }
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(Overlap(VisibleRect(*shown[i]), VisibleRect(*shown[j])))
            << id << ": " << static_cast<int32_t>(shown[i]->id) << " overlaps " << static_cast<int32_t>(shown[j]->id);
  }
}

// The layered previews place pictures up to 180 x 128 pixels; with the dialog font's 1.5 x 1.625
// pixels per unit their controls need at least 120 x 79 units.
TEST_F(Templates, LayoutPictureControlsHoldThePageAreaAndTheIconStrip) {
  ASSERT_NE(module_, nullptr);
  struct Picture {
    WORD dialog;
    DWORD control;
  } const pictures[] = {{4701, 1186}, {520, 1186}, {521, 1186}, {509, 1212}, {529, 1534}, {534, 1556}, {532, 1527}};
  for (const Picture& p : pictures) {
    DialogTemplate dialog;
    ASSERT_TRUE(Parse(p.dialog, dialog)) << p.dialog;
    const auto found = std::find_if(dialog.controls.begin(), dialog.controls.end(), [&](const DialogControl& c) { return c.id == p.control; });
    ASSERT_NE(found, dialog.controls.end()) << p.dialog << "/" << p.control;
    EXPECT_GE(found->cx, 120) << p.dialog << "/" << p.control;
    EXPECT_GE(found->cy, 79) << p.dialog << "/" << p.control;
  }
}

// Every page has the one size of the sheet, room for the paper page's settings beside its picture.
TEST_F(Templates, PropertyPagesShareOneSize) {
  ASSERT_NE(module_, nullptr);
  for (WORD id : kPropertyPages) {
    DialogTemplate dialog;
    ASSERT_TRUE(Parse(id, dialog)) << id;
    EXPECT_EQ(dialog.cx, 300) << id;
    EXPECT_EQ(dialog.cy, 236) << id;
    EXPECT_NE(dialog.style & 0x40000000, 0u) << id << " is not a child window";
  }
}

}  // namespace
}  // namespace kvt::res
