// Dialog 34 opened as the send page's child over phone books written by the phone-book library,
// played as a user plays it.
#include "fax/qvt_search_dialog.h"
#include "framework/ui_fax_address.h"
#include "framework/page_fixture.h"
#include "framework/window_records.h"
#include "phonebook/tl_api.h"
#include "core/devmode/ddm_access.h"
#include "platform/user/controls.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"
#include "platform/win/codepage.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

#include "kvtui/dialog_picture.h"
#include "kvtui/layout_check.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace kvt::test;

// Phone books are written as files through the phone library's own functions, the search dialog is
// opened from the send page, and a queued script plays the user while it is open. The script
// clicks and types by control id, stores what it sees in locals of the test and closes the dialog
// with 1092. The test body then checks those locals, the message boxes shown and the recipient
// list reached through Info(). The order matters: the book is written and the scripts queued
// before uiOpenAddressFileDialog, because the checks run after that call has returned.
constexpr int kSearchTemplate = 4500;
constexpr char kBookPath[] = "C:\\books\\office.tel";

// Entry points of the phone library, filled by dlsym in SetUp. Taking the types with decltype from
// the header keeps the pointers in step with the declarations without linking the test to the
// library.
struct PhoneLibrary {
  decltype(&TL_CreateFaxUtl) create;
  decltype(&TL_DestroyFaxUtl) destroy;
  decltype(&TL_createDataBase) createBook;
  decltype(&TL_closeDataBase) close;
  decltype(&TL_writeKojin) writeKojin;
  decltype(&TL_writeGroup) writeGroup;
};

// The record starts zeroed, so commSetting and the relay fields stay 0 or empty until a test sets
// them. The company is fixed, and the tests expect it in list lines and in the refusal message.
KojinInfo BookPerson(const char* name, const char* reading, const char* fax) {
  KojinInfo k{};
  std::strcpy(k.name, name);
  std::strcpy(k.reading, reading);
  std::strcpy(k.faxNumber, fax);
  std::strcpy(k.company, "Ormix");
  return k;
}

class QvtDialogTest : public ui_test::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // The readings in these tests are Shift-JIS bytes, so the code page has to be in place before
    // a book is written or read.
    ASSERT_TRUE(SetAnsiCodePage(932));
    phone_ = dlopen(KVT_BIN_DIR "/libkvtphone.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(phone_, nullptr) << dlerror();
    tl_.create = reinterpret_cast<decltype(tl_.create)>(dlsym(phone_, "TL_CreateFaxUtl"));
    tl_.destroy = reinterpret_cast<decltype(tl_.destroy)>(dlsym(phone_, "TL_DestroyFaxUtl"));
    tl_.createBook = reinterpret_cast<decltype(tl_.createBook)>(dlsym(phone_, "TL_createDataBase"));
    tl_.close = reinterpret_cast<decltype(tl_.close)>(dlsym(phone_, "TL_closeDataBase"));
    tl_.writeKojin = reinterpret_cast<decltype(tl_.writeKojin)>(dlsym(phone_, "TL_writeKojin"));
    tl_.writeGroup = reinterpret_cast<decltype(tl_.writeGroup)>(dlsym(phone_, "TL_writeGroup"));
    ASSERT_TRUE(CreateDirectoryA("C:\\books", nullptr));
    ASSERT_NO_FATAL_FAILURE(MakeSheet({&uiWndInfoBase, &uiWndInfoAddressFile}));
    page_ = OpenPage(0, UI_WND_ROOT, 4000);
    ASSERT_NE(page_, nullptr);
    // The item carries the path behind a leading colon, while WriteBook uses kBookPath without it.
    // Both must name the same file or the dialog finds no book.
    SetBookItem(u":C:\\books\\office.tel");
  }
  // The base class tears down first, while the phone library is still loaded. The null check
  // covers a SetUp that stopped at dlopen, since gtest runs TearDown even then.
  void TearDown() override {
    PageTest::TearDown();
    if (phone_ != nullptr) dlclose(phone_);
  }

  void SetBookItem(const std::u16string& path) {
    const WCHAR* data = path.c_str();
    const auto size = static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR));
    // A string item is passed as the address of the string pointer, with the size in bytes
    // including the terminator: the 20 characters of ":C:\books\office.tel" give (20 + 1) * 2 =
    // 42.
    ASSERT_EQ(ddm_SetValue(0x707, table_->current.devmode, table_->current.printerData, DdmTypeWStr, size, &data), DdmOk);
  }

  // A book of the given people, then groups of member ids (individual ids are 1, 2, ... in order).
  void WriteBook(const std::vector<KojinInfo>& people, const std::vector<std::vector<WORD>>& groups = {}) {
    FaxUtl* utl = tl_.create();
    ASSERT_EQ(tl_.createBook(utl, kBookPath), 0);
    for (const KojinInfo& k : people) {
      WORD id = 0;
      ASSERT_EQ(tl_.writeKojin(utl, &k, &id, -1), 0);
    }
    for (size_t g = 0; g < groups.size(); ++g) {
      GroupInfo info{};
      // Group names count from 1, so groups[0] is found in the list as "Team 1".
      std::snprintf(info.name, sizeof info.name, "Team %zu", g + 1);
      std::strcpy(info.reading, "\x82\xBD");  // ta row
      WORD id = 0;
      ASSERT_EQ(tl_.writeGroup(utl, &info, &id, static_cast<WORD>(groups[g].size()), groups[g].data()), 0);
    }
    // The book is closed before the handle it was created through is destroyed.
    ASSERT_EQ(tl_.close(utl, 0), 0);
    tl_.destroy(utl);
  }

  // Looked up through the table at each call, so tests see the list as it stands after the dialog
  // has worked on it.
  UiFaxAdrInfo* Info() { return static_cast<UiFaxAdrInfo*>(table_->current.faxAddress); }
  std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    for (const FaxAddressData& r : Info()->recipients) names.emplace_back(r.name);
    return names;
  }
  // Selects the lines whose text starts with each name.
  static void Pick(HWND list, const std::vector<std::u16string>& names) {
    const auto lines = Lines(list);
    for (const auto& name : names) {
      for (size_t i = 0; i < lines.size(); ++i) {
        // rfind with position 0 is a prefix test, so a name also selects longer ones that start
        // with it: "Team 1" would take "Team 10" too. LB_SETSEL adds to the selection, which lets
        // several names be picked in turn.
        if (lines[i].rfind(name, 0) == 0) SendMessageW(list, LB_SETSEL, TRUE, static_cast<LPARAM>(i));
      }
    }
    // LB_SETSEL sends the parent no notification, so the LBN_SELCHANGE a user's click would cause
    // is sent by hand. The control id is fixed at 4510, so the helper fits the phone-book list and
    // no other.
    SendMessageW(GetParent(list), WM_COMMAND, static_cast<WPARAM>(LBN_SELCHANGE) << 16 | 4510,
                 reinterpret_cast<LPARAM>(list));
  }

  HWND page_ = nullptr;
  PhoneLibrary tl_{};
  void* phone_ = nullptr;
};

// Ids follow the writing order, Akiko 1 to Taro 4, so the group {3, 4} holds Gaku and Taro. Gaku
// is added first by a search and then met again inside the group, which raises the duplicate
// question.
TEST_F(QvtDialogTest, ListsSearchesAndAddsEntriesThatComeBackToThePage) {
  WriteBook({BookPerson("Akiko", "\x82\xA0\x82\xAB", "0111"), BookPerson("Ayumi", "\x82\xA0\x82\xE4", "0222"),
             BookPerson("Gaku", "\x82\xAA\x82\xAD", "0333"), BookPerson("Taro", "\x82\xBD\x82\xEB", "0444")},
            {{3, 4}});
  Info()->recipients.clear();
  std::vector<std::u16string> firstTab, searched, recipientLines;
  std::u16string entryText;
  QueueDialogScript([&](HWND dialog) {
    HWND book = Control(kSearchTemplate, 4510);
    // Read before anything is typed, so these are the lines of the tab the dialog opens on.
    firstTab = Lines(book);
    EXPECT_FALSE(Enabled(Control(kSearchTemplate, 4501)));
    // The keyword is katakana while Gaku's reading is stored in hiragana, so the hit depends on
    // both being normalised to one form.
    Type(Control(kSearchTemplate, 4503), u"\u30AC");  // katakana ga
    EXPECT_TRUE(Enabled(Control(kSearchTemplate, 4501)));
    Click(Control(kSearchTemplate, 4501));
    searched = Lines(book);
    // A search moves the tab control to index 1, where the hits are listed.
    EXPECT_EQ(SendDlgItemMessageW(dialog, 4509, TCM_GETCURSEL, 0, 0), 1);
    Pick(book, {u"Gaku"});
    entryText = Text(Control(kSearchTemplate, 4507));
    Click(Control(kSearchTemplate, 4506));
    SendDlgItemMessageW(dialog, 4509, TCM_SETCURSEL, 5, 0);  // the ta row
    // TCM_SETCURSEL does not notify the parent, so the list would keep the old tab's lines without
    // this hand-made TCN_SELCHANGE.
    NMHDR change{Control(kSearchTemplate, 4509), 4509, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(dialog, WM_NOTIFY, 4509, reinterpret_cast<LPARAM>(&change));
    Pick(book, {u"Team 1"});
    Click(Control(kSearchTemplate, 4506));  // Gaku again (a duplicate) and Taro
    recipientLines = Lines(Control(kSearchTemplate, 4511));
    // Comparing with an empty list, rather than testing for emptiness, makes a failure print the
    // layout faults found.
    EXPECT_EQ(kvt::ui::FaultTexts(kvt::ui::FindLayoutFaults(dialog)), std::vector<std::string>{});
    if (const char* folder = std::getenv("KVT_UI_PICTURES")) {
      std::string error;
      EXPECT_TRUE(kvt::ui::WriteDialogPicture(dialog, std::string(folder) + "/phone_search_live.png", &error)) << error;
    }
    Click(Control(kSearchTemplate, 1092));
  });
  // Scripts are used in the order the dialogs open: the one above serves the search dialog, the
  // next the duplicate question 4700 raised while the first is still running.
  ScriptMessageBoxAnswers({});
  // The duplicate question: skip it.
  QueueDialogScript([](HWND box) { Click(Control(4700, 4703)); (void)box; });
  ASSERT_EQ(uiOpenAddressFileDialog(page_), 1);

  ASSERT_EQ(firstTab.size(), 2u);  // the a row: Akiko, Ayumi
  EXPECT_EQ(firstTab[0].rfind(u"Akiko\t0111\tOrmix\t", 0), 0u);
  ASSERT_EQ(searched.size(), 1u);
  EXPECT_EQ(searched[0].rfind(u"Gaku", 0), 0u);
  EXPECT_FALSE(entryText.empty());
  EXPECT_EQ(recipientLines.size(), 2u);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Gaku", u"Taro"}));
  EXPECT_EQ(std::u16string(Info()->recipients[1].number), u"0444");
  // No message box is expected. One that did appear fails the test with its own text.
  for (const auto& box : ShownMessageBoxes()) ADD_FAILURE() << std::string(box.text.begin(), box.text.end());
}

TEST_F(QvtDialogTest, AnUnusableBookIsReportedAndTheDialogCancelsItself) {
  // A missing file and an unreadable one must give different messages. The two malformed books
  // differ in kind: one is 200008 bytes long with a wrong fourth letter, the other has the letters
  // right but ends after 8 bytes.
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file
    std::u16string message;
  } cases[] = {
      {"missing", "", u"The recipient list cannot be opened."},
      {"bad magic", std::string("RURX0200") + std::string(200000, '\0'),
       u"The recipients cannot be read from the address book."},
      {"short", "RURU0200", u"The recipients cannot be read from the address book."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the book of the previous case, so that "missing" and the cases after it do not
    // depend on their order.
    DeleteFileA(kBookPath);
    if (!c.bytes.empty()) {
      HANDLE file = CreateFileA(kBookPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      DWORD written = 0;
      WriteFile(file, c.bytes.data(), static_cast<DWORD>(c.bytes.size()), &written, nullptr);
      CloseHandle(file);
    }
    ResetMessageBoxes();
    // One blank recipient is put in beforehand, so the size check below shows that the failure
    // neither clears the list nor adds to it.
    Info()->recipients = {FaxAddressData{}};
    bool scriptRan = false;
    QueueDialogScript([&](HWND) { scriptRan = true; });
    uiOpenAddressFileDialog(page_);
    const auto boxes = ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_EQ(Info()->recipients.size(), 1u);
    EXPECT_EQ(uiGetUiData(page_)->qvtAddressList, nullptr);
  }
}

// With 25 recipients present and 30 members in the group the total would be 55. The group must be
// refused as a unit: the list stays at 25 instead of being filled up with the first members.
TEST_F(QvtDialogTest, TheLimitRefusesAGroupWhole) {
  std::vector<KojinInfo> people;
  std::vector<WORD> members;
  for (int i = 0; i < 30; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "P%02d", i);
    char fax[16];
    std::snprintf(fax, sizeof fax, "%04d", i);
    people.push_back(BookPerson(name, "\x82\xBD", fax));
    // Individual ids start at 1, so the person written at index i has id i + 1.
    members.push_back(static_cast<WORD>(i + 1));
  }
  WriteBook(people, {members});
  Info()->recipients.assign(25, FaxAddressData{});
  QueueDialogScript([&](HWND dialog) {
    SendDlgItemMessageW(dialog, 4509, TCM_SETCURSEL, 0, 0);  // all
    NMHDR change{Control(kSearchTemplate, 4509), 4509, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(dialog, WM_NOTIFY, 4509, reinterpret_cast<LPARAM>(&change));
    Pick(Control(kSearchTemplate, 4510), {u"Team 1"});
    Click(Control(kSearchTemplate, 4506));
    EXPECT_EQ(Lines(Control(kSearchTemplate, 4511)).size(), 25u);
    Click(Control(kSearchTemplate, 1092));
  });
  ASSERT_EQ(uiOpenAddressFileDialog(page_), 1);
  const auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"The recipient list is full: no more recipients can be added.");
  EXPECT_EQ(Info()->recipients.size(), 25u);
}

// Akiko and Ben go in first, then Team 1 brings both again. The first duplicate raises the
// question and 4702 answers it for the rest, so Team 2 is added without a second one: 2 + 2 + 2 =
// 6 recipients and one question.
TEST_F(QvtDialogTest, AddAllAddsLaterDuplicatesWithoutAsking) {
  WriteBook({BookPerson("Akiko", "\x82\xA0", "0111"), BookPerson("Ben", "\x82\xA0\x82\xA0", "0222")}, {{1, 2}, {1, 2}});
  Info()->recipients.clear();
  int asked = 0;
  QueueDialogScript([&](HWND dialog) {
    SendDlgItemMessageW(dialog, 4509, TCM_SETCURSEL, 0, 0);
    NMHDR change{Control(kSearchTemplate, 4509), 4509, static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(dialog, WM_NOTIFY, 4509, reinterpret_cast<LPARAM>(&change));
    Pick(Control(kSearchTemplate, 4510), {u"Akiko", u"Ben", u"Team 1", u"Team 2"});
    Click(Control(kSearchTemplate, 4506));
    Click(Control(kSearchTemplate, 1092));
  });
  QueueDialogScript([&](HWND) {
    ++asked;
    Click(Control(4700, 4702));
  });
  ASSERT_EQ(uiOpenAddressFileDialog(page_), 1);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Info()->recipients.size(), 6u);
}

TEST_F(QvtDialogTest, AnEntryWhoseCodesAreTooLongIsReportedAndLeftOut) {
  // The temporary string lives until the end of this statement, and BookPerson copies its
  // characters, so no pointer to it is kept.
  KojinInfo longCodes = BookPerson("Relay", "\x82\xA0", std::string(100, '5').c_str());
  longCodes.commSetting = 2;
  std::strcpy(longCodes.relayStation, "5");
  std::strcpy(longCodes.relayNumbers, "1,2,3,4,5,6,7,8,9");
  WriteBook({longCodes, BookPerson("Plain", "\x82\xA0\x82\xA0", "0111")});
  Info()->recipients.clear();
  QueueDialogScript([&](HWND dialog) {
    // Both entries are picked in one go, so the refusal of the first must not keep the second from
    // being added.
    Pick(Control(kSearchTemplate, 4510), {u"Relay", u"Plain"});
    Click(Control(kSearchTemplate, 4506));
    Click(Control(kSearchTemplate, 1092));
    (void)dialog;
  });
  ScriptMessageBoxAnswers({IDOK});
  ASSERT_EQ(uiOpenAddressFileDialog(page_), 1);
  const auto boxes = ShownMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  // The message names the entry by number, name and company, in that order.
  EXPECT_EQ(boxes[0].text, std::u16string(100, u'5') + u" Relay Ormix cannot be added.");
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Plain"}));
}

}  // namespace
