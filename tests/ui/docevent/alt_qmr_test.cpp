// The accounting identity taken by the outside accounting component: the fields it is told, the
// answers it gives, and what reaches the job's settings, over a sheet of a colour model that may
// use the component.
#include "core/scrambler/scrambler.h"
#include "docevent/accounting_prompt.h"
#include "docevent/alt_qmr.h"
#include "docevent/job_owner_tool.h"
#include "framework/page_fixture.h"
#include "framework/ui_device_queries.h"
#include "platform/spool/spool_hooks.h"
#include "platform/spool/spooler.h"
#include "platform/user/shell_help.h"
#include "platform/user/test_driver.h"
#include "platform/win/memory.h"
#include "winnt4.0/addon/halcyra_ready.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

namespace ui_test {
namespace {

constexpr DWORD kConfirmUser = 0x1436, kPassword = 0x1437, kAccount = 0x1438, kUserType = 0x143F,
                kUseComponent = 0x1442, kSetSelect = 0x142B, kPromptSet0 = 0x142D;

// NUL-separated entries of a text list (up to the empty entry that ends it).
std::vector<std::string> Entries(const char* list) {
  std::vector<std::string> entries;
  for (const char* at = list; *at != '\0'; at += entries.back().size() + 1) entries.emplace_back(at);
  return entries;
}

// A scripted component: records the fields and the prompt, answers the given bytes.
struct ScriptedTool : IDrvJobOwnerTool {
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  HRESULT Reserved4() override { return E_FAIL; }
  HRESULT Reserved5() override { return E_FAIL; }
  HRESULT DefineField(const char* name, const char* list) override {
    fields.push_back({name, Entries(list)});
    return defineResult;
  }
  HRESULT Prompt(HWND, const char* nameList, char* out, DWORD size) override {
    names = Entries(nameList);
    answerSize = size;
    std::fill(out, out + size, fillByte);
    std::copy_n(answer.data(), std::min<size_t>(answer.size(), size), out);
    return promptResult;
  }

  ULONG references = 1;
  std::vector<std::pair<std::string, std::vector<std::string>>> fields;
  std::vector<std::string> names;
  DWORD answerSize = 0;
  std::string answer;  // NULs included
  char fillByte = '\0';
  HRESULT defineResult = S_OK;
  HRESULT promptResult = S_OK;
};

class AltQmrTest : public PageTest {
 protected:
  AltQmrTest() {
    // The colour model with the outside accounting component's capability (number 43).
    installModel_ = [this] {
      return InstallModelVariant(u"ACCT", [](YAML::Node& source) {
        source["printer_info"]["capabilities_1"][0] = 0x00000083 | 0x800;
      });
    };
  }
  void SetUp() override {
    PageTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(MakeSheet({&kRowlessPage}));
    kvt::test::RegisterComponent(uiAccountingComponentClass(), [this](REFIID, void** object) {
      tool_.AddRef();
      *object = static_cast<IDrvJobOwnerTool*>(&tool_);
      return S_OK;
    });
  }
  void TearDown() override {
    kvt::test::UnregisterComponents();
    PageTest::TearDown();
  }

  BYTE* Devmode() { return reinterpret_cast<BYTE*>(table_->current.devmode); }
  BYTE* Data() { return reinterpret_cast<BYTE*>(table_->current.printerData); }
  std::u16string Text(DWORD id) { return Halcyra_ItemText(Devmode(), Data(), id); }
  std::u16string Password() {
    LPWSTR plain = nullptr;
    const std::u16string stored = Text(kPassword);
    if (stored.empty() || !qvlib_EncodeOrDecodeData(2, stored.c_str(), &plain) || plain == nullptr) return {};
    std::u16string text = plain;
    GlobalFree(plain);
    return text;
  }

  ScriptedTool tool_;
};

const std::string kGoodAnswer = std::string("UserID=alice\0AccountID=77\0Password=1234\0", 41);

TEST_F(AltQmrTest, TheAnsweredIdentityIsStoredWithThePasswordEncoded) {
  tool_.answer = kGoodAnswer;
  ASSERT_EQ(local_CallAltQMR(nullptr, Devmode(), Data(), ui_.ddd), 1);
  EXPECT_EQ(Text(kConfirmUser), u"alice");
  EXPECT_EQ(Text(kAccount), u"77");
  EXPECT_NE(Text(kPassword), u"1234");
  EXPECT_EQ(Password(), u"1234");
  // The three fields with their allowed characters, label and hint, then one prompt of 1024 bytes.
  ASSERT_EQ(tool_.fields.size(), 3u);
  EXPECT_EQ(tool_.fields[0].first, "UserID");
  EXPECT_EQ(tool_.fields[0].second,
            (std::vector<std::string>{"Allowed: 30-39,41-5A,61-7A,A6-DF,21-2F,3A-40,5B-60,7B-7E,A1-A5,81-9F,E0-FC", "User ID",
                                      "Enter your user ID."}));
  EXPECT_EQ(tool_.fields[1].second[0], "Allowed: 30-39,41-5A,61-7A,A6-DF,00");
  EXPECT_EQ(tool_.fields[2].first, "Password");
  EXPECT_EQ(tool_.names, (std::vector<std::string>{"UserID", "AccountID", "Password"}));
  EXPECT_EQ(tool_.answerSize, 1024u);
  EXPECT_EQ(tool_.references, 1u) << "released";
  // COM was started for the call only.
  IUnknown* object = nullptr;
  EXPECT_EQ(CoCreateInstance(uiAccountingComponentClass(), nullptr, 1, uiAccountingComponentInterface(),
                             reinterpret_cast<void**>(&object)),
            CO_E_NOTINITIALIZED);
}

// Answers that are not three entries in field order, values that fail their entry rules, and
// failing calls give -1 with nothing stored.
TEST_F(AltQmrTest, AnUnusableAnswerStoresNothing) {
  struct Case {
    const char* name;
    std::string answer;
    char fill;
    HRESULT define;
    HRESULT prompt;
  };
  const Case cases[] = {
      {"no NUL in the buffer", std::string(1024, 'x'), 'x', S_OK, S_OK},
      {"the last entry runs to the end", std::string("UserID=bob\0AccountID=1\0Password=", 32), 'x', S_OK, S_OK},
      {"entries out of order", std::string("AccountID=1\0UserID=bob\0Password=1\0", 34), '\0', S_OK, S_OK},
      {"a field missing", std::string("UserID=bob\0AccountID=1\0", 23), '\0', S_OK, S_OK},
      {"no equals sign", std::string("UserID bob\0AccountID=1\0Password=1\0", 34), '\0', S_OK, S_OK},
      {"a user ID with a space", std::string("UserID=b b\0AccountID=1\0Password=1\0", 34), '\0', S_OK, S_OK},
      {"a 33-character user ID", "UserID=" + std::string(33, 'a') + std::string("\0AccountID=1\0Password=1\0", 24),
       '\0', S_OK, S_OK},
      {"a 13-character password", std::string("UserID=bob\0AccountID=1\0Password=1234567890123\0", 46), '\0',
       S_OK, S_OK},
      {"a field refused", kGoodAnswer, '\0', E_FAIL, S_OK},
      {"the prompt cancelled", kGoodAnswer, '\0', S_OK, E_FAIL},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(uiSetDat_MemcpySettingData(&table_->current, &source_));
    tool_ = ScriptedTool{};
    tool_.answer = c.answer;
    tool_.fillByte = c.fill;
    tool_.defineResult = c.define;
    tool_.promptResult = c.prompt;
    EXPECT_EQ(local_CallAltQMR(nullptr, Devmode(), Data(), ui_.ddd), -1) << c.name;
    EXPECT_EQ(Text(kConfirmUser), u"") << c.name;
    EXPECT_EQ(Text(kAccount), u"") << c.name;
    EXPECT_EQ(Text(kPassword), u"") << c.name;
    EXPECT_EQ(tool_.references, 1u) << c.name;
  }
  kvt::test::UnregisterComponents();
  EXPECT_EQ(local_CallAltQMR(nullptr, Devmode(), Data(), ui_.ddd), -1) << "no component";
}

// At print start the component takes the place of dialog 3550 when the settings ask for it.
TEST_F(AltQmrTest, PrintStartAsksTheComponentInsteadOfTheDialog) {
  tool_.answer = kGoodAnswer;
  SetValue(kSetSelect, 1);
  SetValue(kUseComponent, 1);
  SetValue(kUserType, 1);
  EXPECT_EQ(_PrinterStartDocProc(printer_, nullptr, Devmode(), Data(), ui_.ddd, 0), 1);
  EXPECT_EQ(Text(kConfirmUser), u"alice");
  EXPECT_EQ(Value(kPromptSet0), 1) << "the set's prompt flag";
  EXPECT_EQ(Value(kUserType), 0) << "the confirmation user";

  tool_.promptResult = E_FAIL;
  EXPECT_EQ(_PrinterStartDocProc(printer_, nullptr, Devmode(), Data(), ui_.ddd, 0), -1) << "no identity, no job";
  // Without a component the prompt flag decides: off, the job goes without a prompt.
  kvt::test::UnregisterComponents();
  SetValue(kPromptSet0, 0);
  EXPECT_EQ(_PrinterStartDocProc(printer_, nullptr, Devmode(), Data(), ui_.ddd, 0), 1);
}

// Dialog 3550's help: the Help button opens its context, F1 and a right click the control's pair,
// all in the driver's help file.
TEST_F(AltQmrTest, AccountingDialogHelp) {
  kvt::spool::PrinterSetup setup;
  setup.name = u"Accounting help";
  setup.dataFile = kvt::test::kColorModel;
  setup.helpFile = u"kvt.hlp";
  ASSERT_TRUE(kvt::spool::InstallPrinter(setup));
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(setup.name.data(), &printer, &all));
  SetValue(kSetSelect, 1);
  SetValue(kPromptSet0, 1);
  kvt::test::QueueDialogScript([](HWND) {
    using namespace kvt::test;
    Click(Control(kQmrDialog, 1341));
    HelpOn(Control(kQmrDialog, 1343));
    RightClick(Control(kQmrDialog, 3552));
    Type(Control(kQmrDialog, 1343), u"alice");
    Click(Control(kQmrDialog, 1092));
  });
  EXPECT_EQ(_PrinterStartDocProc(printer, nullptr, Devmode(), Data(), ui_.ddd, 0), 1);
  ClosePrinter(printer);
  const std::vector<kvt::test::HelpCall> calls = kvt::test::HelpCalls();
  ASSERT_EQ(calls.size(), 3u);
  for (const kvt::test::HelpCall& call : calls) {
    EXPECT_TRUE(call.file.ends_with(u"\\kvt.hlp")) << "the driver's help file";
  }
  EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTEXT));
  EXPECT_EQ(calls[0].data, 42730u);
  EXPECT_EQ(calls[1].command, static_cast<UINT>(HELP_WM_HELP));
  EXPECT_EQ(calls[2].command, static_cast<UINT>(HELP_CONTEXTMENU));
  const std::vector<DWORD>& pairs = calls[1].pairs;
  ASSERT_GE(pairs.size(), 4u);
  EXPECT_EQ((std::vector<DWORD>(pairs.begin(), pairs.begin() + 4)), (std::vector<DWORD>{3552, 42710, 3553, 42720}));
  EXPECT_EQ(Text(kConfirmUser), u"alice");
}

TEST(CodeRangeText, PairsOfHexadecimalValues) {
  struct Case {
    const char* values;
    bool twoByte;
    const char* text;
  };
  const Case cases[] = {
      {"20,7E,41,30", false, "20-7E,"},  // a reversed last pair leaves the comma before it
      {"41,30,20,7E", false, "20-7E"},   // a reversed pair goes with its comma
      {"30,39,2E,2E", false, "30-39,2E"},
      {"30,39,41", false, "30-39"},  // a value without its partner
      {"30,zz", false, ""},
      {"", false, ""},
      {"81,40,9F,FC,E0,40,FC,FC", true, "81-9F,E0-FC"},
      {"00,00,00,00", true, "00"},
      {"81,40,9F", true, "81-9F"},
  };
  for (const Case& c : cases) EXPECT_EQ(uiCodeRangeText(c.values, c.twoByte), c.text) << c.values;
}

}  // namespace
}  // namespace ui_test
