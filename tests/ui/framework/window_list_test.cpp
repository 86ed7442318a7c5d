/*
 * Cross-checks the list of UI windows against the resource module and the consistency check's own
 * list of templates, for the fax and the printer build. Each test walks the whole list and asks
 * per build whether a window belongs to it, since one record can carry a different template in
 * each. The last test covers the accessors of child dialog records instead.
 */
#include "framework/ui_description.h"
#include "framework/window_list.h"

#include "platform/res/data_module.h"
#include "platform/res/resource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

constexpr UiBuild kBuilds[] = {UiBuild::kFax, UiBuild::kPrinter};

// The templates whose control, label, help and dim-out IDs the consistency check knows.
std::set<DWORD> CheckedTemplates() {
  // A file that cannot be opened yields an empty set, which the caller rejects before it compares
  // anything.
  std::ifstream file(std::string(KVT_SOURCE_DIR) + "/tests/tools/rescheck/kvtres_windows.yaml");
  const std::regex line(R"(^\s*- template: (\d+))");
  std::set<DWORD> templates;
  for (std::string text; std::getline(file, text);) {
    std::smatch m;
    if (std::regex_search(text, m, line)) templates.insert(static_cast<DWORD>(std::stoul(m[1])));
  }
  return templates;
}

TEST(WindowList, EveryTemplateOfBothBuildsIsInTheResourceModuleAndTheConsistencyCheck) {
  HMODULE module = kvt::res::LoadDataModule(std::string(KVT_BIN_DIR) + "/kvtres.vrm");
  ASSERT_NE(module, nullptr);
  const std::set<DWORD> checked = CheckedTemplates();
  ASSERT_FALSE(checked.empty());
  for (UiBuild build : kBuilds) {
    for (const UiWindowListing& window : uiWindowList()) {
      const DWORD id = uiWindowTemplate(window, build);
      // A window outside the build must answer 0, while one inside it may do so too and is then
      // skipped.
      if (!uiWindowInBuild(window, build)) {
        EXPECT_EQ(id, 0u) << window.record;
        continue;
      }
      if (id == 0) continue;  // never opened
      EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG), nullptr) << window.record << " " << id;
      EXPECT_TRUE(checked.count(id)) << window.record << " " << id;
    }
  }
  kvt::res::FreeDataModule(module);
}

// Dialog number 3 is the one number that two windows of a build share; 7, 9 and 12 belong to no
// window.
TEST(WindowList, ABuildHoldsOneWindowPerNumberSaveTheGraphicsPair) {
  for (UiBuild build : kBuilds) {
    std::map<LONG, int> windows;
    for (const UiWindowListing& window : uiWindowList()) {
      if (!uiWindowInBuild(window, build)) continue;
      EXPECT_GE(window.dialogNo, 0);
      EXPECT_LT(window.dialogNo, UI_DLGNO_COUNT);
      ++windows[window.dialogNo];
    }
    for (const auto& [number, count] : windows) EXPECT_EQ(count, number == 3 ? 2 : 1) << number;
    for (LONG unused : {7, 9, 12}) EXPECT_EQ(windows.count(unused), 0u);
  }
}

// Index 1 is the second record, hence 513. A null record gives -1 as its ID, because 0 could pass
// for a real one.
TEST(WindowList, ChildDialogRecordAccessorsAnswerNull) {
  const UiDialogBox boxes[] = {{510, nullptr, 8, UI_ID_NONE, 0, 0}, {513, nullptr, 23, UI_ID_NONE, 0, 0}};
  EXPECT_EQ(uiGetDlgID(uiGetDialogBoxByIndex(boxes, 1)), 513);
  EXPECT_EQ(uiGetDlgID(nullptr), -1);
  EXPECT_EQ(uiGetDlgProc(nullptr), nullptr);
  EXPECT_EQ(uiGetDialogBoxByIndex(nullptr, 0), nullptr);
}

}  // namespace
