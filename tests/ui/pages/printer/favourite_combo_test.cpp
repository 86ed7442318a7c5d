// The favourites combo of the printer variant's paper page as a user works it: the favourite the
// settings came from is selected, a changed setting marks it, picking a favourite applies it while
// the document's own items stay, Escape applies nothing and the defaults button goes back to the
// default favourite.
#include "core/devmode/ddm_access.h"
#include "core/util/resource_service.h"
#include "favourites/fav_combo.h"
#include "favourites/fav_store.h"
#include "favourite_fixture.h"
#include "framework/tooltips.h"
#include "framework/window_records.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/propsheet.h"
#include "platform/user/test_driver.h"
#include "printer/paper_page_prn.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace ui_test {
namespace {

constexpr int kPaperTemplate = 520;
constexpr DDMID kDocumentFile = 0x176, kJobType = 0x14E;
constexpr LONG kSamplePrint = 2, kPrintTypeCombo = 1699;
constexpr LONG kCopiesEdit = 1011, kPaperSize = 1006, kDefaults = 1090;

std::u16string ReadText(KVTDEVMODE* devmode, DDMID id) {
  DWORD type = 0, size = 0;
  ULONG_PTR value = 0;
  if (ddm_GetValue(id, devmode, nullptr, &type, &size, &value) != DdmOk || type != DdmTypeWStr) return u"?";
  return reinterpret_cast<LPCWSTR>(value);
}

void WriteText(KVTDEVMODE* devmode, DDMID id, const std::u16string& text) {
  const WCHAR* data = text.c_str();
  ASSERT_EQ(ddm_SetValue(id, devmode, nullptr, DdmTypeWStr, static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)),
                         &data),
            DdmOk);
}

void SetItem(KVTDEVMODE* devmode, DDMID id, ULONG_PTR value) {
  DWORD type = 0, size = 0;
  ULONG_PTR old = 0;
  ASSERT_EQ(ddm_GetValue(id, devmode, nullptr, &type, &size, &old), DdmOk);
  ASSERT_EQ(ddm_SetValue(id, devmode, nullptr, type, size, &value), DdmOk);
}

class FavouriteComboTest : public FavouritePageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    std::vector<const UiWndInfo*> windows = {&uiWndInfoPaper};
    const UiTabSheet* sheet = uiWndInfoPaper.tabSheet;
    windows.insert(windows.end(), sheet->children, sheet->children + sheet->childCount);
    OpenSheet(windows);
  }
  // The page made by its own procedure and activated as the sheet does.
  void OpenPaperPage() {
    frame_ = CreateWindowExW(0, WC_DIALOGW, u"Sheet", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    PROPSHEETPAGEW description{};
    description.dwSize = sizeof(PROPSHEETPAGEW);
    description.lParam = reinterpret_cast<LPARAM>(table_);
    page_ = CreateDialogParamW(resource_get_hInstance(), MAKEINTRESOURCEW(kPaperTemplate), frame_,
                               uiWndInfoPaper.tabSheet->procedure, reinterpret_cast<LPARAM>(&description));
    ASSERT_NE(page_, nullptr);
    pages_.push_back(page_);
    ShowWindow(frame_, SW_SHOW);
    ShowWindow(page_, SW_SHOW);
    NMHDR header{frame_, 0, static_cast<UINT>(PSN_SETACTIVE)};
    SendMessageW(page_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    combo_ = GetDlgItem(page_, kFavCombo);
    ASSERT_NE(combo_, nullptr);
  }
  LONG Shown() { return static_cast<LONG>(SendMessageW(combo_, CB_GETCURSEL, 0, 0)); }
  LONG PositionOfIndex(DWORD index) {
    for (LONG i = 0; const UserSelInfo* entry = fav_InfoAt(area_, i); ++i) {
      if (entry->index == index) return i;
    }
    return -1;
  }
  void TypeCopies(const char16_t* text) {
    HWND edit = GetDlgItem(page_, kCopiesEdit);
    SetWindowTextW(edit, u"");
    kvt::test::Type(edit, text);
    kvt::test::Focus(GetDlgItem(page_, kPaperSize));
  }
  // A user favourite of the current settings changed by edit, stored and listed first; the page
  // shows the list again with the selection where it was.
  int AddUserFavourite(const char16_t* name, const char16_t* comment, const std::function<void(KVTDEVMODE*)>& edit) {
    const LONG capacity = fav_GetCapacity(ui_.ddd);
    std::vector<WORD> list(static_cast<size_t>(capacity) + 1, 0);
    EXPECT_TRUE(LoadCurrentUserUserInfo(all_, ui_.ddd, list.data(), capacity));
    const int index = CreateFavoriteIndex(list.data(), capacity);
    EXPECT_GT(index, 0);
    DevmodePtr favourite(dmCreateKVTDEVMODE(kDevmodeKindLong));
    std::memcpy(favourite.get(), table_->current.devmode, kDevmodeLongSize);
    edit(favourite.get());
    const DWORD user = kFavoriteUser;
    EXPECT_TRUE(SaveCurrentUserUserSel(all_, ui_.ddd, index, favourite.get(), name, comment, &user));
    EXPECT_TRUE(fav_InsertInfo(area_, 0, index, name, comment, kFavoriteUser, capacity - kUserFavoriteRoom));
    SetValue(kFavSelectedPosition, Value(kFavSelectedPosition) + 1);  // the new favourite went in before it
    NMHDR header{frame_, 0, static_cast<UINT>(PSN_SETACTIVE)};
    SendMessageW(page_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    return index;
  }
  // The last applied settings changed by edit, stored as the base favourite they are and listed
  // first; the page shows the list again with the selection where it was.
  void StoreLastApplied(const std::function<void(KVTDEVMODE*)>& edit) {
    DevmodePtr favourite(dmCreateKVTDEVMODE(kDevmodeKindLong));
    std::memcpy(favourite.get(), table_->current.devmode, kDevmodeLongSize);
    edit(favourite.get());
    const DWORD base = kFavoriteBase;
    EXPECT_TRUE(SaveCurrentUserUserSel(all_, ui_.ddd, kLastAppliedFavorite, favourite.get(), u"Last used", u"", &base));
    if (PositionOfIndex(kLastAppliedFavorite) < 0) {
      EXPECT_TRUE(fav_InsertInfo(area_, 0, kLastAppliedFavorite, u"Last used", u"", kFavoriteBase,
                                 fav_GetCapacity(ui_.ddd) - kUserFavoriteRoom));
      SetValue(kFavSelectedPosition, Value(kFavSelectedPosition) + 1);
    }
    NMHDR header{frame_, 0, static_cast<UINT>(PSN_SETACTIVE)};
    SendMessageW(page_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
  }
  // An item of the favourite as stored.
  LONG Stored(int index, DDMID id) {
    DevmodePtr favourite(dmCreateKVTDEVMODE(kDevmodeKindLong));
    EXPECT_TRUE(LoadCurrentUserUserSel(all_, ui_.ddd, table_->current.devmode, table_->current.printerData, index,
                                       favourite.get(), nullptr, nullptr, nullptr, fav_GetCapacity(ui_.ddd)));
    return static_cast<LONG>(fav_ItemNumber(favourite.get(), nullptr, id));
  }
  void Notify(WORD code) {
    SendMessageW(page_, WM_COMMAND, MAKELONG(kFavCombo, code), reinterpret_cast<LPARAM>(combo_));
  }

  HWND page_ = nullptr;
  HWND combo_ = nullptr;
};

TEST_F(FavouriteComboTest, TheComboFollowsTheSettingsThroughChangesPicksEscapeAndDefaults) {
  OpenPaperPage();
  const LONG defaultPosition = PositionOfIndex(kDefaultFavorite);
  ASSERT_GE(defaultPosition, 0);
  ASSERT_GE(kvt::test::Lines(combo_).size(), 2u);
  EXPECT_EQ(Shown(), Value(kFavSelectedPosition));
  EXPECT_FALSE(area_->differs);

  struct Step {
    const char* action;
    std::function<void()> act;
    LONG copies;
    bool differs;
  };
  const Step steps[] = {
      {"copies typed", [&] { TypeCopies(u"3"); }, 3, true},
      // Picking the line already selected changes nothing, as on Windows: another favourite first.
      {"other favourite picked", [&] { kvt::test::Select(combo_, defaultPosition == 0 ? 1 : 0); }, 1, false},
      {"copies typed again", [&] { TypeCopies(u"4"); }, 4, true},
      {"list dropped and escaped", [&] { kvt::test::DropAndEscape(combo_); }, 4, true},
      // Windows puts the line back with a selection change after a cancelled drop: it applies nothing.
      {"cancelled drop with a selection change",
       [&] {
         Notify(CBN_DROPDOWN);
         SendMessageW(combo_, CB_SETCURSEL, static_cast<WPARAM>(defaultPosition == 0 ? 1 : 0), 0);
         Notify(CBN_SELENDCANCEL);
         Notify(CBN_CLOSEUP);
         Notify(CBN_SELCHANGE);
       },
       4, true},
      {"default picked again", [&] { kvt::test::Select(combo_, static_cast<int>(defaultPosition)); }, 1, false},
      {"copies typed once more", [&] { TypeCopies(u"5"); }, 5, true},
      {"other favourite picked again", [&] { kvt::test::Select(combo_, defaultPosition == 0 ? 1 : 0); }, 1, false},
      {"defaults pressed", [&] { kvt::test::Click(GetDlgItem(page_, kDefaults)); }, 1, false},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(Value(kCopies), step.copies) << step.action;
    EXPECT_EQ(static_cast<bool>(area_->differs), step.differs) << step.action;
    EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty()) << step.action;
  }
  EXPECT_EQ(Value(kFavSelectedPosition), defaultPosition);
  EXPECT_EQ(Shown(), defaultPosition);
}

TEST_F(FavouriteComboTest, APositionPastTheListSelectsTheDefaultFavourite) {
  SetValue(kFavSelectedPosition, 200);
  OpenPaperPage();
  const LONG defaultPosition = PositionOfIndex(kDefaultFavorite);
  ASSERT_GE(defaultPosition, 0);
  EXPECT_EQ(Shown(), defaultPosition);
  EXPECT_EQ(Value(kFavSelectedPosition), defaultPosition);
}

// A user favourite brings its settings, never the document's own file path.
TEST_F(FavouriteComboTest, PickingAUserFavouriteKeepsTheDocumentsOwnItems) {
  OpenPaperPage();
  AddUserFavourite(u"Five", u"Five copies", [](KVTDEVMODE* favourite) {
    SetItem(favourite, kCopies, 5);
    WriteText(favourite, kDocumentFile, u"C:\\favourite.dat");
  });
  WriteText(table_->current.devmode, kDocumentFile, u"C:\\document.dat");
  kvt::test::Select(combo_, 0);
  EXPECT_EQ(Value(kCopies), 5);
  EXPECT_EQ(ReadText(table_->current.devmode, kDocumentFile), u"C:\\document.dat");
  EXPECT_EQ(Value(kFavSelectedPosition), 0);
  EXPECT_FALSE(area_->differs);
  EXPECT_EQ(std::u16string(area_->comment), u"Five copies");
}

// A favourite with sample print but no user to hold the job for: OK applies it corrected (normal
// print) and stores the correction, Cancel applies it corrected but marks it as changed and leaves it
// stored as it was.
TEST_F(FavouriteComboTest, AConflictingUserFavouriteIsAppliedAsTheUserAnswers) {
  OpenPaperPage();
  const int index = AddUserFavourite(u"Sample", u"", [](KVTDEVMODE* favourite) {
    SetItem(favourite, kJobType, kSamplePrint);
  });
  struct Case {
    int answer;
    bool differs;
    LONG stored;
  };
  for (const Case& c : {Case{IDCANCEL, true, kSamplePrint}, Case{IDOK, false, 0}}) {
    kvt::test::Select(combo_, 1);  // back to another favourite first
    kvt::test::ResetMessageBoxes();
    kvt::test::ScriptMessageBoxAnswers({c.answer});
    kvt::test::Select(combo_, 0);
    const auto boxes = kvt::test::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u) << c.answer;
    EXPECT_EQ(boxes[0].text.rfind(u"Favourites: the favourite Sample conflicts", 0), 0u);
    EXPECT_EQ(Value(kJobType), 0) << c.answer;
    EXPECT_EQ(static_cast<bool>(area_->differs), c.differs) << c.answer;
    EXPECT_EQ(Stored(index, kJobType), c.stored) << c.answer;
  }
}

// A base favourite that conflicts is only reported (message 4719, OK alone): it is applied corrected,
// marked as changed, and stays stored as it was.
TEST_F(FavouriteComboTest, AConflictingBaseFavouriteIsReportedAndAppliedCorrected) {
  OpenPaperPage();
  StoreLastApplied([](KVTDEVMODE* favourite) { SetItem(favourite, kJobType, kSamplePrint); });
  const LONG position = PositionOfIndex(kLastAppliedFavorite);
  ASSERT_GE(position, 0);
  kvt::test::Select(combo_, position == 0 ? 1 : 0);
  kvt::test::ResetMessageBoxes();
  kvt::test::Select(combo_, static_cast<int>(position));
  const auto boxes = kvt::test::ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  const std::u16string name = fav_InfoAt(area_, position)->name;
  EXPECT_EQ(boxes[0].text.rfind(u"Favourites: the favourite " + name + u" cannot be applied as it is:", 0), 0u);
  EXPECT_EQ(boxes[0].text.find(u"Press OK"), std::u16string::npos);
  EXPECT_EQ(boxes[0].flags & (MB_OKCANCEL | MB_ICONWARNING), static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(Value(kJobType), 0);
  EXPECT_TRUE(area_->differs);
  EXPECT_EQ(Stored(kLastAppliedFavorite, kJobType), kSamplePrint);
}

// With capability 0x10000000 choosing a print type opens its dialog at once.
TEST_F(FavouriteComboTest, ChoosingAPrintTypeOpensItsDialog) {
  ui_.capabilities[0] |= 0x10000000;
  OpenPaperPage();
  LONG opened = 0;
  kvt::test::QueueDialogScript([&](HWND dialog) {
    opened = 1;
    kvt::test::Cancel(dialog);
  });
  kvt::test::Select(GetDlgItem(page_, kPrintTypeCombo), u"Delayed print");
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(kvt::test::PendingDialogScripts(), 0u);
}

// The page makes the sheet's tray tooltip when it opens, with a tool per installed tray of the model,
// and the combo adds its own tool, whose tip is the selected favourite's comment.
TEST_F(FavouriteComboTest, TheTrayAndFavouriteToolsAreAddedWhenThePageOpens) {
  OpenPaperPage();
  const UiTrayToolTip* trays = ui_.trayToolTip;
  ASSERT_NE(trays, nullptr);
  ASSERT_NE(trays->trays, 0u);
  const auto toolCount = static_cast<unsigned>(std::popcount(trays->trays)) + 1;
  EXPECT_GE(SendMessageW(trays->tooltip, TTM_GETTOOLCOUNT, 0, 0), static_cast<LRESULT>(toolCount));
  AddUserFavourite(u"Tip", u"Shown as the tip", [](KVTDEVMODE*) {});
  kvt::test::Select(combo_, 0);
  RECT area{};
  GetClientRect(combo_, &area);
  const auto tip = kvt::test::TooltipAt(combo_, POINT{area.right / 2, area.bottom / 2});
  ASSERT_TRUE(tip.has_value());
  EXPECT_EQ(*tip, u"Shown as the tip");
}

// Add takes the selected user favourite's name (a base favourite's never) and comment into the
// work area; Edit opens on the selected favourite, on the first when the settings differ, with an
// edit devmode that lives only while the dialog is open.
TEST_F(FavouriteComboTest, AddAndEditOpenOnTheSelectedFavourite) {
  OpenPaperPage();
  AddUserFavourite(u"Mine", u"My comment", [](KVTDEVMODE*) {});
  const LONG base = 1;
  struct Case {
    const char* what;
    LONG line;
    bool changeCopies;
    LONG button;
    std::u16string name;
    LONG editPosition;
  };
  const Case cases[] = {
      {"add on a user favourite", 0, false, 1355, u"Mine", -1},
      {"add on a base favourite", base, false, 1355, u"", -1},
      {"edit on a favourite", base, false, 1356, u"", base},
      {"edit after a change", base, true, 1356, u"", 0},
  };
  for (const Case& c : cases) {
    if (Shown() != c.line) kvt::test::Select(combo_, static_cast<int>(c.line));
    if (c.changeCopies) TypeCopies(u"7");
    bool opened = false;
    kvt::test::QueueDialogScript([&](HWND dialog) {
      opened = true;
      if (c.editPosition < 0) {
        EXPECT_EQ(std::u16string(area_->name), c.name) << c.what;
        if (c.line == 0) {
          EXPECT_EQ(std::u16string(area_->comment), u"My comment") << c.what;
        }
      } else {
        EXPECT_NE(area_->editDevmode, nullptr) << c.what;
        EXPECT_EQ(area_->editPosition, c.editPosition) << c.what;
      }
      kvt::test::Cancel(dialog);
    });
    kvt::test::Click(GetDlgItem(page_, c.button));
    EXPECT_TRUE(opened) << c.what;
    EXPECT_EQ(area_->editDevmode, nullptr) << c.what;
  }
}

TEST(CopiesEdit, TakesAsManyCharactersAsTheLargestValueHasDigits) {
  const std::pair<LONG, int> cases[] = {{0, 1}, {9, 1}, {10, 2}, {999, 3}, {1000, 4}, {-5, 1}};
  for (const auto& [value, digits] : cases) EXPECT_EQ(uiDecimalDigits(value), digits) << value;
}

}  // namespace
}  // namespace ui_test
