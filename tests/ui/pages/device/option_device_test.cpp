// The option page's button against a device: the auto-configuration stand-in asks an snmpd agent
// through kvtdevmgmt, and the options, trays and address the device reports reach the settings.
#include "device_page_fixture.h"
#include "device_table.h"
#include "framework/msg_info_access.h"
#include "platform/addons/qvzadc/qvzadc.h"
#include "platform/res/resource.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

namespace ui_test {
namespace {

using devmgmt_test::DeviceTable;
using devmgmt_test::SnmpAgent;

// The office device, with or without its duplex module.
DeviceTable Device(bool duplex) {
  // With duplex false the media path types shrink to the single value 2 and everything else stays
  // as OfficeDevice built it, so the agents of the two tests differ in that list alone.
  DeviceTable device = devmgmt_test::OfficeDevice();
  if (!duplex) device.media_path_types = {2};
  return device;
}

class OptionDeviceTest : public DevicePageTest {
 protected:
  void SetUp() override {
    DevicePageTest::SetUp();
    ASSERT_TRUE(kvt::test::InstallModule("qvzadc"));
    UseModel(kColourCapabilities, TRUE);
    // kvtdevmgmt has no fax-memory or page-counter option: the script answers those.
    Script("FaxMemoryMB#0", 20);
    Script("PageCounter#0", 999);
  }
  static void Script(const char* name, DWORD value) {
    // RegCreateKeyExA opens the key when it already exists, so the values of Script and UseAgent
    // gather under one key.
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, kQvzadcTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }
  static void UseAgent(const SnmpAgent& agent) {
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, kQvzadcTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    const std::string address = agent.address();
    // The size of a REG_SZ value counts bytes including the terminating null, hence the + 1.
    RegSetValueExA(key, "agent", 0, REG_SZ, reinterpret_cast<const BYTE*>(address.c_str()),
                   static_cast<DWORD>(address.size() + 1));
    RegCloseKey(key);
  }
  std::vector<std::u16string> Messages() {
    std::vector<std::u16string> texts;
    for (const auto& box : kvt::test::ShownMessageBoxes()) texts.push_back(box.text);
    return texts;
  }
  static std::u16string String(UINT id) {
    // The zeroed buffer turns an id without a string into an empty text; a string longer than 255
    // characters would be cut.
    WCHAR text[256] = {};
    LoadStringW(uiGetDlgHInst(nullptr), id, text, 256);
    return text;
  }
};

TEST_F(OptionDeviceTest, OptionsTraysAndAddressFollowTheDevice) {
  SnmpAgent agent(Device(true).ToAgent("public"));
  ASSERT_TRUE(agent.running());
  UseAgent(agent);
  // Each setting starts at the opposite of the value expected after the click (0 to 1, or 1 to 0
  // for 0x1003), so a click that changes nothing fails the test.
  SetValue(0x1001, 0);
  SetValue(0x1002, 0);
  SetValue(0x1003, 1);
  SetValue(0x1005, 0);
  HWND page = OpenActive(kOptionNo, kOptionTemplate);
  // Boxes shown while the page opened are dropped here, so the check below counts those of the
  // click.
  kvt::test::ResetMessageBoxes();
  kvt::test::Click(GetDlgItem(page, kGetInfoButton));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Value(0x1001), 1);  // duplex module
  EXPECT_EQ(Value(0x1002), 1);  // finisher
  EXPECT_EQ(Value(0x1003), 0);  // no paper feeder
  EXPECT_EQ(Value(0x1005), 1);  // hard disk
  EXPECT_EQ(Value(0x1801), 9);  // A4 in tray 1
  const std::u16string host(agent.host().begin(), agent.host().end());
  EXPECT_EQ(Text(0x2011), host);
  EXPECT_EQ(kvt::test::Text(GetDlgItem(page, kAddress)), host);
}

TEST_F(OptionDeviceTest, DeviceFailingTheFaxCheckGivesOnlyTheAddress) {
  SnmpAgent agent(Device(false).ToAgent("public"));
  ASSERT_TRUE(agent.running());
  UseAgent(agent);
  SetValue(0x1002, 0);
  // Read before the click and compared after it: a refused device must leave the tray as it was.
  const LONG tray = Value(0x1801);
  HWND page = OpenActive(kOptionNo, kOptionTemplate);
  kvt::test::ResetMessageBoxes();
  kvt::test::Click(GetDlgItem(page, kGetInfoButton));
  // Comparing the whole list also fails on a second box, not just on a wrong text.
  EXPECT_EQ(Messages(), std::vector<std::u16string>{String(4638)});
  EXPECT_EQ(Value(0x1002), 0);
  EXPECT_EQ(Value(0x1801), tray);
  // The address is stored although the options of the same answer were refused.
  EXPECT_EQ(Text(0x2011), std::u16string(agent.host().begin(), agent.host().end()));
}

}  // namespace
}  // namespace ui_test
