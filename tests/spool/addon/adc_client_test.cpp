// The device auto-configuration client against the scripted stand-in library installed in the
// driver directory: the connection, the device's address and web page, device answers out of shape,
// and the display's tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "adc_fixture.h"
#include "platform/user/shell_help.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "winnt4.0/addon/adc_connection.h"
#include "winnt4.0/addon/adc_display.h"
#include "winnt4.0/addon/adc_library.h"

namespace {

constexpr char kAddressKey[] = "_QVZADC_NetworkAddress#0";

std::vector<std::u16string> g_opened;
// Copies the text into a string, so the check does not depend on how long the caller keeps its
// buffer. Returning true reports a page that opened.
bool RecordOpen(LPCWSTR url) {
  g_opened.push_back(url);
  return true;
}

class AdcClientTest : public AdcPrinterTest {
 protected:
  void SetUp() override {
    AdcPrinterTest::SetUp();
    // The list is a global and outlives the fixture, so an earlier test's pages would otherwise be
    // counted here.
    g_opened.clear();
  }
  static void Fail(const std::string& call) { Number("fail:" + call, 1); }
  int Address(LPWSTR out) { return AdcCtl_GetDeviceIPAddress(nullptr, ddd_, u"LPT1:", u"MF-C4500", u"192.0.2.1", out); }
};

TEST_F(AdcClientTest, AddressIsAskedOfTheSelectedDeviceAndTheWebPageOpens) {
  // The length of 10 keeps the terminator: nine characters and the zero. Without it the string
  // would end at the zero and the device text would arrive unterminated.
  Text(kAddressKey, std::string("192.0.2.7\0", 10));
  WCHAR address[kAdcTextChars] = {};
  ASSERT_EQ(Address(address), 1);
  EXPECT_EQ(std::u16string(address), u"192.0.2.7");
  EXPECT_EQ(Recorded("attribute:_QVZADC_LangId"), "1033");
  EXPECT_EQ(Recorded("attribute:_QVZADC_Mode"), "2");
  EXPECT_EQ(Recorded("attribute:_QVZADC_EWSTryAddress"), "192.0.2.1");
  // The port comes first, and the model name fills both remaining fields.
  EXPECT_EQ(Recorded("selection"), "LPT1:|MF-C4500|MF-C4500");
  // The address lookup opens a device by itself, so a count of 0 shows that it also closed it.
  EXPECT_EQ(Recorded("open devices"), "0");
  EXPECT_EQ(QVZADC_StubPath(), "C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\qvzadc.dll");
  EXPECT_EQ(uiAdcDsp_OpenDeviceWebPage(nullptr, ddd_, u"LPT1:", u"MF-C4500", u"192.0.2.1", RecordOpen), 1);
  ASSERT_EQ(g_opened.size(), 1u);
  EXPECT_EQ(g_opened[0], u"http://192.0.2.7/");
}

TEST_F(AdcClientTest, TheSheetsButtonTriesTheStoredAddressOfItsModel) {
  Text(kAddressKey, std::string("192.0.2.7\0", 10));
  // Printer data is a raw byte block, and 2440 is a byte offset. The size of the literal includes
  // its two-byte terminator, so 20 bytes are written.
  std::memcpy(printer_.printerData.data() + 2440, u"192.0.2.1", sizeof u"192.0.2.1");
  ASSERT_EQ(uiAdcDsp_DispEWSWindow(nullptr, ddd_, u"LPT1:", printer_.devmode.data(), printer_.printerData.data(),
                                   RecordOpen),
            1);
  ASSERT_EQ(g_opened.size(), 1u);
  EXPECT_EQ(g_opened[0], u"http://192.0.2.7/");
  EXPECT_EQ(Recorded("attribute:_QVZADC_EWSTryAddress"), "192.0.2.1");
  const std::string selection = Recorded("selection");
  // No model name is passed to this call; it has to come from the printer's own data, so only the
  // port is compared exactly.
  EXPECT_EQ(selection.substr(0, 6), "LPT1:|");
  EXPECT_NE(selection.find("MF"), std::string::npos);
  // Without an opener the call reports 0, although the device would still answer with a good
  // address.
  EXPECT_EQ(uiAdcDsp_DispEWSWindow(nullptr, ddd_, u"LPT1:", printer_.devmode.data(), printer_.printerData.data(),
                                   nullptr),
            0);
}

// The printer interface's opener starts the browser through the shell; a refusing shell opens nothing.
TEST_F(AdcClientTest, TheShellOpensTheDevicePage) {
  Text(kAddressKey, std::string("192.0.2.7\0", 10));
  // The hook keeps earlier shell calls, so the test compares against the count at its start rather
  // than against 1.
  const size_t before = kvt::test::ShellCalls().size();
  EXPECT_EQ(uiAdcDsp_DispEWSWindow(nullptr, ddd_, u"LPT1:", printer_.devmode.data(), printer_.printerData.data(),
                                   uiAdcDsp_ShellOpen),
            1);
  const std::vector<kvt::test::ShellCall> calls = kvt::test::ShellCalls();
  ASSERT_EQ(calls.size(), before + 1);
  EXPECT_EQ(calls.back().verb, u"open");
  EXPECT_EQ(calls.back().file, u"http://192.0.2.7/");
  // ShellExecute reports failure with values up to 32, so 2 counts as a refusal.
  kvt::test::SetShellExecuteResult(2);
  EXPECT_EQ(uiAdcDsp_DispEWSWindow(nullptr, ddd_, u"LPT1:", printer_.devmode.data(), printer_.printerData.data(),
                                   uiAdcDsp_ShellOpen),
            0);
  // The hook's result is not tied to the fixture; leaving 2 in place would make later shell calls
  // fail.
  kvt::test::SetShellExecuteResult(0);
}

TEST_F(AdcClientTest, BadDeviceAnswersOpenNothingAndLeaveNoDeviceOpen) {
  struct Case {
    const char* what;
    std::string address;
    // Name of the call to refuse, or null when the address text itself is the fault.
    const char* failing;
  };
  // The first four cases spoil the address text. The last three give a good address, so only the
  // refused call can account for the 0.
  const Case cases[] = {
      {"text without its end", std::string(256, '7'), nullptr},
      {"a path", std::string("a/b\0", 4), nullptr},
      {"a blank", std::string("x y\0", 4), nullptr},
      {"a scheme", std::string("javascript:x\0", 13), nullptr},
      {"device not chosen", std::string("192.0.2.7\0", 10), "SelectDevice"},
      {"mode refused", std::string("192.0.2.7\0", 10), "SetAttribute:_QVZADC_Mode"},
      {"no device", std::string("192.0.2.7\0", 10), "OpenDevice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the previous case's script, its "fail:" entry and its records. Without this a
    // refusal would carry over and hide the cause of the next result.
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kQvzadcTestKey);
    Text(kAddressKey, c.address);
    if (c.failing != nullptr) Fail(c.failing);
    g_opened.clear();
    EXPECT_EQ(uiAdcDsp_OpenDeviceWebPage(nullptr, ddd_, u"LPT1:", u"MF-C4500", u"", RecordOpen), 0);
    EXPECT_TRUE(g_opened.empty());
    // The count reads "0" when a device was opened and closed again, and "(none)" when the run
    // ended before any count was recorded.
    const std::string open = Recorded("open devices");
    EXPECT_TRUE(open == "0" || open == "(none)") << open;
  }
}

TEST_F(AdcClientTest, AnOpenDeviceKeepsItsLibraryAcrossCalls) {
  Number("NumberOfInputTray#0", 3);
  Number("InputTrayIndex#2", 5);
  AdcConfiguration configuration;
  ASSERT_TRUE(local_ADC_MakeConfiguration(ddd_, u"LPT1:", u"MF-C4500", &configuration));
  // The last argument is the address to try; null leaves that attribute unset, as the "(none)"
  // check confirms.
  QvzadcHandle device = local_ADC_GetHandle(nullptr, configuration, kAdcModeInformation, nullptr);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(Recorded("attribute:_QVZADC_EWSTryAddress"), "(none)");
  // Each read loads and frees the library; the device's own reference keeps it and the device alive.
  DWORD trays = 0, index = 0;
  EXPECT_EQ(local_AdcGetValue(kAdcSigned, device, u"NumberOfInputTray", 0, &trays, nullptr), 1);
  // The index selects the scripted value with the same suffix, so index 2 reads "InputTrayIndex#2"
  // and gives 5.
  EXPECT_EQ(local_AdcGetValue(kAdcSigned, device, u"InputTrayIndex", 2, &index, nullptr), 1);
  EXPECT_EQ(trays, 3u);
  EXPECT_EQ(index, 5u);
  // Nothing is scripted for index 1, so the read fails. The next line asks for a value that
  // exists, but with kind 9, which is refused.
  EXPECT_EQ(local_AdcGetValue(kAdcSigned, device, u"InputTrayIndex", 1, &index, nullptr), 0);
  EXPECT_EQ(local_AdcGetValue(9, device, u"InputTrayIndex", 2, &index, nullptr), 0);
  EXPECT_EQ(Recorded("open devices"), "1");
  // Closing reports success as 0, unlike the reads above. The second close gets 1 because the
  // handle is no longer open.
  EXPECT_EQ(QVZADC_CloseDevice(device), 0);
  EXPECT_EQ(Recorded("open devices"), "0");
  EXPECT_EQ(QVZADC_CloseDevice(device), 1);
}

TEST(AdcLibraryPath, IsFixedOnceAndMustBeABareName) {
  // A null path and one of 300 characters are refused without fixing anything, since the next call
  // can still set a path.
  EXPECT_EQ(QVZADC_StubInit(nullptr), 0);
  EXPECT_EQ(QVZADC_StubInit(std::string(300, 'a').c_str()), 0);
  // Needs a state with no other path set, because a different path is refused once one is fixed.
  // Repeating the same path is accepted.
  EXPECT_EQ(QVZADC_StubInit("C:\\Drivers\\qvzadc.dll"), 1);
  EXPECT_EQ(QVZADC_StubInit("C:\\Drivers\\qvzadc.dll"), 1);
  EXPECT_EQ(QVZADC_StubInit("C:\\Elsewhere\\qvzadc.dll"), 0);
  EXPECT_EQ(QVZADC_StubPath(), "C:\\Drivers\\qvzadc.dll");
  // Separators and colons both disqualify a name; the colon covers drive prefixes as well as
  // stream names. The two dot names contain neither and are refused all the same.
  const struct {
    const char16_t* name;
    bool bare;
  } names[] = {{u"qvzadc.dll", true}, {u"..\\evil.dll", false}, {u"C:evil.dll", false}, {u"a/b.dll", false},
               {u"..", false},        {u".", false},            {u"", false},           {u"x.dll:stream", false}};
  for (const auto& n : names) EXPECT_EQ(IsBareFileName(n.name), n.bare);
}

TEST(AdcDisplay, WebPageAddresses) {
  const struct {
    const char16_t* address;
    const char16_t* url;  // null: refused
  } cases[] = {
      {u"192.0.2.7", u"http://192.0.2.7/"},
      {u"printer1.example.com", u"http://printer1.example.com/"},
      {u"mfp-3", u"http://mfp-3/"},
      {u"2001:db8::7", u"http://[2001:db8::7]/"},
      {u"::ffff:192.0.2.7", u"http://[::ffff:192.0.2.7]/"},
      {u"a/b", nullptr},
      {u"x y", nullptr},
      {u"javascript:x", nullptr},
      {u"", nullptr},
      {u"256.1.1.1", nullptr},
      {u"1.2.3", nullptr},
      {u"-mfp", nullptr},
      {u"2001:db8::7::1", nullptr},
      {u"host?q=1", nullptr},
  };
  for (const auto& c : cases) {
    // The preset text shows that a refused address leaves the output as it was.
    std::u16string url = u"unchanged";
    EXPECT_EQ(uiAdcDsp_MakeEWSUrl(c.address, &url), c.url != nullptr);
    EXPECT_EQ(url, c.url != nullptr ? c.url : u"unchanged");
  }
  // Only letters, so the length alone is at fault; DNS allows 253 characters for a name.
  const std::u16string longName(300, u'a');
  std::u16string url;
  EXPECT_FALSE(uiAdcDsp_MakeEWSUrl(longName.c_str(), &url));
  EXPECT_FALSE(uiAdcDsp_MakeEWSUrl(nullptr, &url));
}

TEST(AdcDisplay, ItemTablesAndTextCutting) {
  DDMID size = 0, orientation = 0, type = 0;
  // The three ids of one tray lie 15 apart: 0x1804, 0x1813 and 0x1822. Tray number 4 has no entry,
  // so the lookup returns 0.
  ASSERT_EQ(uiAdcDsp_GetTraySettingFuncId(257, &size, &orientation, &type), 1);
  EXPECT_EQ(size, 0x1804);
  EXPECT_EQ(orientation, 0x1813);
  EXPECT_EQ(type, 0x1822);
  EXPECT_EQ(uiAdcDsp_GetTraySettingFuncId(4, &size, &orientation, &type), 0);
  DDMID name = 0;
  EXPECT_EQ(uiAdcDsp_GetPaperTypeNameFuncId(15, &name), 1);
  EXPECT_EQ(name, 0x1903);
  EXPECT_EQ(uiAdcDsp_GetPaperTypeNameFuncId(18, &name), 0);
  // Id lists end with 0. One watched id is enough: 0x1109 counts as a change, while 0x110A and
  // 0x182E (0x180F + 0x1F) do not.
  const DDMID touched[] = {0x0007, 0x1109, 0}, untouched[] = {0x0007, 0x110A, 0x180F + 0x1F, 0}, empty[] = {0};
  EXPECT_EQ(uiAdcDsp_SearchChangedId(touched), 1);
  EXPECT_EQ(uiAdcDsp_SearchChangedId(untouched), 0);
  EXPECT_EQ(uiAdcDsp_SearchChangedId(empty), 0);
  EXPECT_EQ(uiAdcDsp_SearchChangedId(nullptr), 0);
  const std::u16string name25 = u"Heavy coated paper (glos)";
  ASSERT_EQ(name25.size(), 25u);
  // The limit includes the mark: 19 characters of the name plus three dots make 22.
  EXPECT_EQ(local_CutDspString(name25, 22, u"..."), u"Heavy coated paper ...");
  EXPECT_EQ(local_CutDspString(u"Plain", 22, u"..."), u"Plain");
  EXPECT_EQ(local_CutDspString(name25, 6, u"1234567"), u"Heavy ");  // a mark too long is left out
}

TEST_F(AdcClientTest, UserPaperSlots) {
  DWORD slot = 0;
  // With no data and no outputs the call is a query and puts the number of slots, 20, into the
  // slot variable.
  EXPECT_EQ(uiAdcDsp_GetUserDefSizeData(&slot, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 1);
  EXPECT_EQ(slot, 20u);
  const WORD width = 1234, length = 2345;
  // Slot 6 keeps its width at byte 2098, its length two bytes later and its name from 2102.
  std::memcpy(printer_.printerData.data() + 2098, &width, sizeof width);
  std::memcpy(printer_.printerData.data() + 2100, &length, sizeof length);
  std::memcpy(printer_.printerData.data() + 2102, u"Card", sizeof u"Card");
  slot = 6;
  WORD paper = 0;
  DWORD w = 0, l = 0;
  WCHAR text[33] = {};
  ASSERT_EQ(uiAdcDsp_GetUserDefSizeData(&slot, printer_.printerData.data(), &paper, &w, &l, text, 33), 1);
  EXPECT_EQ(paper, 287);
  EXPECT_EQ(w, 1234u);
  EXPECT_EQ(l, 2345u);
  EXPECT_EQ(std::u16string(text), u"Card");
  // Both numbers lie beyond the 20 slots and are refused even though every buffer is supplied.
  for (DWORD bad : {21u, 0xFFFFFFFFu}) {
    slot = bad;
    EXPECT_EQ(uiAdcDsp_GetUserDefSizeData(&slot, printer_.printerData.data(), &paper, &w, &l, text, 33), 0);
  }
}

}  // namespace
