// The hidden-mark add-on client's settings side: handles that each keep the library, the driver
// attributes the add-on asks for, its settings dialog and conflict check, and answers out of range.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hidden_mark_printer_fixture.h"
#include "platform/addons/qvzpk/qvzpk.h"
#include "platform/user/msgbox.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "sandbox_printer.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/addon/zpk_attr_list.h"
#include "winnt4.0/addon/zpk_ctrl.h"
#include "winnt4.0/addon/zpk_library.h"

namespace {

const HWND kOwner = reinterpret_cast<HWND>(0x1234);

class HiddenMarkSettingsTest : public HiddenMarkPrinterTest {
 protected:
  void SetUp() override {
    HiddenMarkPrinterTest::SetUp();
    // Held here so that the script outlives the client's own references.
    addon_ = LoadLibraryA(kvt::test::kHiddenMarkAddonPath);
    ASSERT_NE(addon_, nullptr);
    ASSERT_EQ(zpk_ctrl_GetHandle(u"Office MFP", u"MF-C4500", 0, 1041, &block_), kZpkOk);
    kvt::test::ResetMessageBoxes();
  }
  void TearDown() override {
    // The handle is released while the fixture's library reference is still held; a test that
    // released it itself sets block_ to null first.
    if (block_ != nullptr) zpk_ctrl_ReleaseHandle(block_);
    if (addon_ != nullptr) {
      // Puts the usual answers back, as the script could otherwise carry over: the conflict test
      // builds its attribute list before it scripts anything.
      Script(2, nullptr, 0, 16, 1, 2);
      FreeLibrary(addon_);
    }
    HiddenMarkPrinterTest::TearDown();
  }
  // Every call replaces all the answers together, so a test that varies one still passes the
  // others.
  void Script(LONG count, const WORD* ids, DWORD idCount, LONG settingsSize, LONG dialog, LONG conflict) {
    kvt::ProcAs<PFN_qvzpk_test_Script>(GetProcAddress(addon_, "qvzpk_test_Script"))(count, ids, idCount, settingsSize,
                                                                                     dialog, conflict);
  }
  LONG OpenHandles() { return kvt::ProcAs<PFN_qvzpk_test_OpenHandles>(GetProcAddress(addon_, "qvzpk_test_OpenHandles"))(); }

  HMODULE addon_ = nullptr;
  ZpkHandleBlock* block_ = nullptr;
};

TEST_F(HiddenMarkSettingsTest, ReleasingOneHandleLeavesTheOtherItsLibrary) {
  ZpkHandleBlock* second = nullptr;
  ASSERT_EQ(zpk_ctrl_GetHandle(u"Office MFP", u"MF-C4500", 0, 1041, &second), kZpkOk);
  EXPECT_EQ(OpenHandles(), 2);
  ASSERT_EQ(zpk_ctrl_ReleaseHandle(block_), kZpkOk);
  // Cleared so that TearDown does not release the same handle a second time.
  block_ = nullptr;
  const BYTE settings[] = {3, 0, 0, 0};
  const ZpkSettings job{sizeof settings, settings, 0, nullptr};
  DWORD outputs = 0;
  // The second handle must still reach the add-on after the first has given up its library
  // reference.
  EXPECT_EQ(zpk_ctrl_GetNumOfSerial(second, &job, &outputs), kZpkOk);
  EXPECT_EQ(outputs, 3u);
  EXPECT_EQ(zpk_ctrl_ReleaseHandle(second), kZpkOk);
  EXPECT_EQ(OpenHandles(), 0);
  // A handle the client never made is not the library's to release.
  EXPECT_EQ(QVZPK_ReleaseHandle(reinterpret_cast<QvzpkHandle>(0x10)), 0);
}

TEST_F(HiddenMarkSettingsTest, AttributeListsFromWhatTheAddOnAsks) {
  const WORD copies = 7;
  std::memcpy(printer_.devmode.data() + kCopiesAt, &copies, sizeof copies);
  const WORD numbers[] = {0x000C, 0x010E};
  const WORD withText[] = {0x000C, 0x0152};  // the form name is a text
  const WORD unknown[] = {0x000C, 0x7777};
  struct Case {
    const char* what;
    LONG count;
    const WORD* ids;
    DWORD idCount;
    int result;
  };
  // One bad identifier fails the whole list, even though 0x000C before it is valid. A text item is
  // recognised but not read as a number, while 0x7777 cannot be converted at all. Asking for 3
  // with 2 named also fails.
  const Case cases[] = {
      {"two numbers", 2, numbers, 2, kZpkOk},
      {"error count", -1, numbers, 2, kZpkRefused},
      {"no identifiers", 0, numbers, 2, kZpkNoAttributes},
      {"huge count", 0x7FFFFFFF, numbers, 2, kZpkRefused},
      {"more asked than named", 3, numbers, 2, kZpkAttrNotConverted},
      {"a text item", 2, withText, 2, kZpkAttrNotRead},
      {"an identifier that is no item", 2, unknown, 2, kZpkAttrNotConverted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Script(c.count, c.ids, c.idCount, 16, 1, 2);
    ZpkDrvAttrList* list = nullptr;
    // The list pointer starts as null in each round, so a failure that left a partial list behind
    // would show.
    EXPECT_EQ(zpk_ctrl_CreateDrvAttrList(block_, printer_.devmode.data(), printer_.printerData.data(), &list), c.result);
    if (c.result != kZpkOk) {
      EXPECT_EQ(list, nullptr);
      continue;
    }
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 2u);
    EXPECT_EQ(list->attributes[0].size, 12u);
    EXPECT_EQ(list->attributes[0].dmaId, 0x000C);
    // The WORD 7 written into the devmode arrives widened to the attribute's number.
    EXPECT_EQ(list->attributes[0].value, 7u);
    EXPECT_EQ(list->attributes[1].reserved, 0);
    EXPECT_EQ(zpk_ctrl_RegisterDrvAttrList(block_, list), kZpkOk);
    // Registering does not take the list over; the caller still deletes it.
    zpk_ctrl_DeleteDrvAttrList(list);
  }
}

TEST_F(HiddenMarkSettingsTest, SettingsDialogAnswers) {
  const BYTE old[] = {1, 0, 0, 0, 'X'};
  // The same block type serves for input and output, so its data pointer is not const and the
  // constant old settings need the cast.
  const ZpkSettingsBlock current{sizeof old, const_cast<BYTE*>(old)};
  struct Case {
    const char* what;
    LONG size;
    LONG dialog;
    int result;
    bool warned;
  };
  // A size that is negative, zero or 0x40000000 ends the call before the scripted OK can count. Of
  // the refusals, only the add-on's own error warns the user; cancelling is silent.
  const Case cases[] = {
      {"OK", 16, 1, kZpkUiChanged, false},
      {"cancelled", 16, 2, kZpkUiCancelled, false},
      {"add-on error", 16, -1, kZpkRefused, true},
      {"no size", -1, 1, kZpkNoSettingsSize, false},
      {"zero size", 0, 1, kZpkNoSettingsSize, false},
      {"huge size", 0x40000000, 1, kZpkNoSettingsSize, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so boxes[0] below can only come from this call.
    kvt::test::ResetMessageBoxes();
    Script(2, nullptr, 0, c.size, c.dialog, 2);
    ZpkSettingsBlock updated{0, nullptr};
    DWORD changed = 0;
    EXPECT_EQ(zpk_ctrl_OpenUI(kOwner, block_, &current, &updated, &changed), c.result);
    if (c.result == kZpkUiChanged) {
      ASSERT_NE(updated.data, nullptr);
      // The new length is the scripted size of 16, not the 5 bytes of the old settings.
      EXPECT_EQ(updated.length, 16u);
      EXPECT_EQ(updated.data[0], 'D');
      EXPECT_EQ(changed, 1u);
      // Changed settings are handed over in global memory that the caller must free; in the other
      // cases the pointer stays null.
      GlobalFree(updated.data);
    } else {
      EXPECT_EQ(updated.data, nullptr);
    }
    const auto boxes = kvt::test::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(boxes[0].caption, u"警告");
      EXPECT_EQ(boxes[0].text, u"予期しないエラーが発生しました。\r\n[隠し印刷の設定]の変更は破棄されます。");
    }
  }
}

TEST_F(HiddenMarkSettingsTest, ConflictCheckAndOutputCountAnswers) {
  ZpkDrvAttrList* list = nullptr;
  ASSERT_EQ(zpk_ctrl_CreateDrvAttrList(block_, printer_.devmode.data(), printer_.printerData.data(), &list), kZpkOk);
  const BYTE bytes[] = {1, 0, 0, 0};
  const ZpkSettings settings{sizeof bytes, bytes, 0, nullptr};
  const struct {
    LONG answer;
    int result;
  } cases[] = {{1, kZpkOk}, {0, kZpkConflict}, {-1, kZpkRefused}};
  // The answer 1 means no conflict, 0 a conflict and -1 an add-on error, and each has its own
  // result code.
  for (const auto& c : cases) {
    Script(2, nullptr, 0, 16, 1, c.answer);
    EXPECT_EQ(zpk_ctrl_ValidateSetting(nullptr, block_, list, &settings), c.result) << c.answer;
  }
  EXPECT_TRUE(kvt::test::ShownMessageBoxes().empty());  // no owner, no box
  zpk_ctrl_DeleteDrvAttrList(list);
  // Read as a little-endian count, these bytes are 0x7FFFFFFF, which is positive but far too many
  // outputs.
  const BYTE huge[] = {0xFF, 0xFF, 0xFF, 0x7F};
  const ZpkSettings many{sizeof huge, huge, 0, nullptr};
  // Starts at 5 so that the last check can tell an untouched output from one set to zero or to the
  // refused count.
  DWORD outputs = 5;
  EXPECT_EQ(zpk_ctrl_GetNumOfSerial(block_, &many, &outputs), kZpkRefused);
  EXPECT_EQ(outputs, 5u);
}

}  // namespace
