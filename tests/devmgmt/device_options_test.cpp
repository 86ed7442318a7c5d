// kvtdevmgmt over the real kvtpmc against snmpd devices built from device tables.
#include <gtest/gtest.h>

#include <string>

#include "device_table.h"
#include "devmgmt/psw.h"
#include "platform/addons/kvtpmc/pmc.h"

namespace devmgmt_test {
namespace {

// Drives the PSW calls against live SNMP agents and checks the options an application would read.
// Each test shapes a DeviceTable, starts an agent from it, chooses that agent by address and
// community, refreshes, and then reads options by name and index. The order matters: the community
// has to be set before the device is chosen, and the options are filled by the refresh. Later
// tests cover what is left when an agent stays silent, a table is absent or too long, or an object
// in the middle of the refresh cannot be read.
constexpr const char* kSupported = "1.3.6.1.4.1.32473.1.2.3.9";  // under a base prefix of the model table
// Choose hands both limits to PSWInitDevice. The test with the wrong community has to wait them
// out, so raising them makes it slower.
constexpr uint32_t kTimeoutMs = 400;
constexpr uint32_t kRetries = 1;

// The refresh test expects this whole text back as PrinterRomVersion, and 1, 2 and 3 as the
// version numbers, so the two must change together.
const char* kVersionText = "Printer Controller v1.2.3 - Processor";


// Gives each test its own context, so communities and options set by one test do not reach the
// next. When PSWInit fails, the fatal assertion in SetUp keeps the test body from running, though
// googletest still calls TearDown.
class DeviceOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(PSWInit(&context_), 0); }
  void TearDown() override { PSWUnInit(context_); }

  // Sets the community first, because PSWInitDevice already queries the agent with it. A null
  // community leaves the library's default in place. The result is returned unchecked, since some
  // tests expect a refusal or a timeout. The check inside is an EXPECT because a fatal ASSERT
  // can't be used in a function that returns a value.
  int32_t Choose(const SnmpAgent& agent, const char* community) {
    if (community) {
      EXPECT_EQ(PSWCommandString(context_, "CmdSetCommunityGetOption", community), 0);
    }
    return PSWInitDevice(context_, agent.address().c_str(), 1, kTimeoutMs, kRetries);
  }
  // Only an exact 1 counts as true. A failed call would read as false, so the EXPECT is what keeps
  // a misspelt name from passing a test that expects false.
  bool Flag(const char* name) {
    int16_t value = -1;
    EXPECT_EQ(PSWGetOptionValueBoolean(context_, name, 0, &value), 0) << name;
    return value == 1;
  }
  // Starts from -99, which no test expects, because -1 is a real answer for an unknown capacity or
  // percentage.
  int32_t Integer(const char* name, uint16_t index = 0) {
    int32_t value = -99;
    EXPECT_EQ(PSWGetOptionValueInteger(context_, name, index, &value), 0) << name << "[" << index << "]";
    return value;
  }
  // The buffer starts as "unset" so that an untouched buffer can't pass for the empty text some
  // tests expect. The call is given no size, so an option's text must fit in 256 bytes with its
  // terminator.
  std::string Text(const char* name, uint16_t index = 0) {
    char buffer[256] = "unset";
    EXPECT_EQ(PSWGetOptionValueString(context_, name, index, buffer), 0) << name << "[" << index << "]";
    return buffer;
  }

  PSWContext* context_ = nullptr;
};

TEST_F(DeviceOptionsTest, RefreshReadsTheDeviceTable) {
  SnmpAgent agent(OfficeDevice().ToAgent("kvt-ro"));
  ASSERT_TRUE(agent.running());
  // Asks the agent directly first, so that a device table that isn't being served shows up here
  // and not as a wrong option later.
  ASSERT_NE(agent.Walk("1.3.6.1.2.1.43.8.2.1.13").find("\"Tray 1\""), std::string::npos);

  ASSERT_EQ(Choose(agent, "kvt-ro"), 0);
  EXPECT_EQ(PSWIsSupportedOID(context_, "1.3.6.1.4.1.32473.1.2"), 1);
  ASSERT_EQ(PSWRefreshOptions(context_), 0);

  struct FlagCase {
    const char* name;
    bool value;
  } flags[] = {
      {"Scanner", true},          {"Copier", true},         {"FAXUnit", true},          {"HardDisk", true},
      {"RamDisk", true},          {"DuplexModule", true},   {"OffsetCatch", true},      {"InTrayMSI", true},
      {"InTrayHCF", false},       {"Finisher", true},       {"FinisherStaple", true},   {"FinisherPunch", true},
      {"FinisherPunchHole2_4", true}, {"FinisherPunchHole3", false}, {"FinisherBooklet", true},
      {"InTrayEx1", false},       {"OutTraySide", false},   {"OutTrayOffsetCatch", false},
      {"OutTrayCenter2", false},  // a third output row, but a finisher is present
      {"FAXISDNG4Kit", true},     {"FAXLineSwitchKit", false},
  };
  for (const FlagCase& c : flags) EXPECT_EQ(Flag(c.name), c.value) << c.name;

  // The memory size appears in both units from one value: 524288 / 1024 = 512.
  struct IntegerCase {
    const char* name;
    int32_t value;
  } integers[] = {
      {"MemorySizeInKByte", 524288}, {"MemorySizeInMByte", 512},     {"FAXMaxSpeedDial", 200},
      {"NumberOfInputTray", 3},      {"PrinterRomVersionMajor", 1},  {"PrinterRomVersionMinor", 2},
      {"PrinterRomVersionRevision", 3}, {"PaperSizeGroupSetting", 2}, {"PaperSize8KSetting", 0},
      {"FinisherBookletImpression", 15}, {"FinisherType", 2},
  };
  for (const IntegerCase& c : integers) EXPECT_EQ(Integer(c.name), c.value) << c.name;

  // The index counts from 0 and the tray number from 1. Tray 1 shows a rounded level: 37 of 250
  // sheets is 14.8, given as 15. In the last row, 10000 with direction 1 is the result for a size
  // that matches no known medium, and -1 marks a capacity or level that isn't known in sheets.
  struct TrayCase {
    uint16_t index;
    int32_t number, type, size, direction, capacity, percent;
    const char *name, *description, *media;
  } trays[] = {
      {0, 1, 5, 25, 3, 100, -1, "Bypass", "Manual feed", "plain"},
      {1, 2, 4, 25, 2, 250, 15, "Tray 1", "Cassette 1", "recycled"},
      {2, 3, 4, 10000, 1, -1, -1, "Tray 2", "Cassette 2", "thick"},
  };
  for (const TrayCase& t : trays) {
    EXPECT_EQ(Integer("InputTrayIndex", t.index), t.number);
    EXPECT_EQ(Integer("InputTrayType", t.index), t.type);
    EXPECT_EQ(Integer("InputTrayMediaSize", t.index), t.size);
    EXPECT_EQ(Integer("InputTrayMediaDirection", t.index), t.direction);
    EXPECT_EQ(Integer("InputTrayMaxCapacityInSheets", t.index), t.capacity);
    EXPECT_EQ(Integer("InputTrayCurrentLevelInPercent", t.index), t.percent);
    EXPECT_EQ(Text("InputTrayName", t.index), t.name);
    EXPECT_EQ(Text("InputTrayDescription", t.index), t.description);
    EXPECT_EQ(Text("InputTrayMediaType", t.index), t.media);
  }
  // These are the raw sides behind size 25 and direction 3 of the first tray: the long side lies
  // in the feed direction.
  EXPECT_EQ(Integer("InputTrayMediaDimFeedDirChosen", 0), 297000);
  EXPECT_EQ(Integer("InputTrayMediaDimXFeedDirChosen", 0), 210000);
  EXPECT_EQ(Text("PrinterRomVersion"), kVersionText);
  EXPECT_EQ(Text("SysName"), "office-mfp-3");
  EXPECT_EQ(Text("NetWareSAPUnitName"), "KVTNW-OFFICE");

  int32_t value = 0;
  char buffer[256];
  // The name is looked up among the options of the requested type before the index is checked: a
  // text option read as an integer gives -5 even at index 3, while a matching type gives -11
  // there, one past the last of three trays. Names are case-sensitive, and an integer option can't
  // be read as unsigned.
  EXPECT_EQ(PSWGetOptionValueInteger(context_, "InputTrayName", 3, &value), -5);
  EXPECT_EQ(PSWGetOptionValueInteger(context_, "InputTrayType", 3, &value), -11);
  EXPECT_EQ(PSWGetOptionValueString(context_, "InputTrayName", 3, buffer), -11);
  EXPECT_EQ(PSWGetOptionValueString(context_, "sysname", 0, buffer), -5);
  uint32_t unsigned_value = 0;
  EXPECT_EQ(PSWGetOptionValueUInteger(context_, "MemorySizeInKByte", 0, &unsigned_value), -5);
  EXPECT_EQ(PSWGetOptionValueInteger(context_, nullptr, 0, &value), -2);
}

TEST_F(DeviceOptionsTest, DiscoveryAddressedToOneAgentListsIt) {
  SnmpAgent agent(OfficeDevice().ToAgent("kvt-find"));
  ASSERT_TRUE(agent.running());
  // Discovery has a community of its own, separate from the one Choose sets for reading options.
  ASSERT_EQ(PSWCommandString(context_, "CmdSetCommunityFind", "kvt-find"), 0);
  int32_t count = -1;
  ASSERT_EQ(PSWFindDeviceSNMP(context_, agent.address().c_str(), 1, 300, 0, &count), 0);
  ASSERT_EQ(count, 1);
  char address[32], model[64], text[8], oid[64];
  // Each call hands out one device and returns 1, then 0 once the list is used up.
  ASSERT_EQ(PSWGetDeviceNext(context_, address, model, text, oid), 1);
  // The listed address is the agent's host alone, not the address text that was given to the
  // search.
  EXPECT_EQ(std::string(address), agent.host());
  EXPECT_STREQ(model, "KVT C5530 MFP");
  EXPECT_STREQ(oid, kSupported);
  EXPECT_EQ(PSWGetDeviceNext(context_, address, model, text, oid), 0);

  // Under another community the agent stays silent and nothing is found.
  ASSERT_EQ(PSWCommandString(context_, "CmdSetCommunityFind", "kvt-other"), 0);
  // The count still holds 1 from the first search, so a 0 shows that the new search wrote its own
  // result.
  ASSERT_EQ(PSWFindDeviceSNMP(context_, agent.address().c_str(), 1, 300, 0, &count), 0);
  EXPECT_EQ(count, 0);
}

TEST_F(DeviceOptionsTest, AgentWithAnotherCommunityDoesNotAnswer) {
  SnmpAgent agent(OfficeDevice().ToAgent("right-one"));
  ASSERT_TRUE(agent.running());
  // An SNMP agent drops a request with the wrong community without replying, so the caller sees a
  // timeout and not a refusal.
  EXPECT_EQ(Choose(agent, "wrong-one"), NPmcResult::eTimeout);
  EXPECT_EQ(PSWIsSupportedOID(context_, "1.3.6.1.4.1.32473"), 0);  // nothing was read
  EXPECT_EQ(PSWRefreshOptions(context_), NPmcResult::eTimeout);
  // The options can still be read after the failed refresh: the calls succeed and give zero and
  // empty text.
  EXPECT_EQ(Integer("NumberOfInputTray"), 0);
  EXPECT_EQ(Text("SysName"), "");
}

TEST_F(DeviceOptionsTest, UnsupportedSysObjectIdIsRefused) {
  DeviceTable device = OfficeDevice();
  device.sys_object_id = "1.3.6.1.4.1.32473.1.20";  // a base prefix followed by a digit
  SnmpAgent agent(device.ToAgent("kvt-ro"));
  ASSERT_TRUE(agent.running());
  // The agent did answer, so this is -2 and not a timeout. As text the identifier begins with a
  // base prefix, but 20 is a different arc from 2, and the choice has to tell them apart.
  EXPECT_EQ(Choose(agent, "kvt-ro"), -2);
  EXPECT_EQ(PSWIsSupportedOID(context_, "1.3.6.1.4.1.32473.1.2"), 1);  // plain prefix test on the kept text
  EXPECT_EQ(PSWIsSupportedOID(context_, "1.3.6.1.4.1.32473.1.1"), 0);
}

TEST_F(DeviceOptionsTest, DeviceWithoutTablesReadsAsEmpty) {
  DeviceTable device;
  device.sys_object_id = kSupported;
  device.memory_kbytes = 65536;
  device.netware_unit_name = "NW";
  device.fax_isdn_g4_kit = "1";  // not asked: the device has no fax unit
  device.fax_line_switch_kit = "1";
  device.fax_max_speed_dial = "99";
  device.paper_size_group = "-3";
  device.paper_size_8k = "1";
  SnmpAgent agent(device.ToAgent("public"));
  ASSERT_TRUE(agent.running());

  ASSERT_EQ(Choose(agent, nullptr), 0);  // kvtpmc's default community
  // No device row means no version text at all, and that doesn't stop the refresh, unlike a
  // version text that can't be read.
  ASSERT_EQ(PSWRefreshOptions(context_), 0);
  EXPECT_EQ(Integer("NumberOfInputTray"), 0);
  int32_t value = 0;
  EXPECT_EQ(PSWGetOptionValueInteger(context_, "InputTrayType", 0, &value), -11);
  for (const char* name : {"FAXUnit", "FAXISDNG4Kit", "FAXLineSwitchKit", "Finisher", "DuplexModule", "InTrayMSI",
                           "OutTrayCenter2", "OffsetCatch"})
    EXPECT_FALSE(Flag(name)) << name;
  // The agent does serve 99, but without a fax unit the value stays 0.
  EXPECT_EQ(Integer("FAXMaxSpeedDial"), 0);
  // The device reports -3, and the option reads 0.
  EXPECT_EQ(Integer("PaperSizeGroupSetting"), 0);
  EXPECT_EQ(Integer("PaperSize8KSetting"), 1);
  EXPECT_EQ(Integer("MemorySizeInMByte"), 64);
  EXPECT_EQ(Integer("FinisherType"), 0);
  EXPECT_EQ(Text("PrinterRomVersion"), "");
  EXPECT_EQ(Text("NetWareSAPUnitName"), "NW");
  EXPECT_EQ(PSWTransportAvailable(1), 1);
  EXPECT_EQ(PSWTransportAvailable(2), 0);
}

TEST_F(DeviceOptionsTest, ThirdOutputRowWithoutFinisherIsASecondCentreTray) {
  DeviceTable device = OfficeDevice();
  // Position 6 must be the finisher row in OfficeDevice(), so reordering that table breaks this
  // test.
  device.devices.erase(device.devices.begin() + 6);  // no finisher 106
  device.devices.push_back({107, "High-capacity feeder"});
  device.devices.push_back({113, "Side tray"});
  device.output_trays = {{1, 3, 2}, {2, 3, 2}, {13, 3, 2}};  // row 13 ends in 3 as well
  SnmpAgent agent(device.ToAgent("kvt-ro"));
  ASSERT_TRUE(agent.running());
  ASSERT_EQ(Choose(agent, "kvt-ro"), 0);
  ASSERT_EQ(PSWRefreshOptions(context_), 0);
  EXPECT_TRUE(Flag("OutTrayCenter2"));
  EXPECT_FALSE(Flag("Finisher"));
  EXPECT_TRUE(Flag("InTrayHCF"));
  EXPECT_TRUE(Flag("OutTraySide"));
  EXPECT_EQ(Integer("FinisherType"), 0);
}

TEST_F(DeviceOptionsTest, RomVersionTextGivesItsThreeNumbersOrEndsTheRefresh) {
  // The first text has 67 characters, so the 63 kept end in "Proce". The Engine case also passes,
  // so the closing word isn't required. The last two fail for a missing third number and for a
  // different opening.
  struct Case { std::string text; int32_t refresh; int32_t major, minor, revision; };
  const Case cases[] = {
      // Longer than the 63 characters kept: the cut tail loses the closing word, not the numbers.
      {"Printer Controller v0000000000000007.0000000000000008.9 - Processor", 0, 7, 8, 9},
      {"Printer Controller v1.2.3 - Engine", 0, 1, 2, 3},
      {"Printer Controller v1.2 - Processor", -1, 0, 0, 0},
      {"Print Controller v1.2.3 - Processor", -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DeviceTable device = OfficeDevice();
    // Row 1 of OfficeDevice() is the one that carries the version text.
    device.devices[1].description = c.text;
    SnmpAgent agent(device.ToAgent("kvt-ro"));
    ASSERT_TRUE(agent.running());
    // The cases share one context, so the zeros expected after a failed refresh also show that
    // nothing from the device before is kept.
    ASSERT_EQ(Choose(agent, "kvt-ro"), 0);
    EXPECT_EQ(PSWRefreshOptions(context_), c.refresh);
    EXPECT_TRUE(Flag("HardDisk"));  // the device list was read either way
    EXPECT_EQ(Integer("NumberOfInputTray"), c.refresh == 0 ? 3 : 0) << "the trays come after the version";
    // With "v1.2" the major number stays 0 and not 1: a text that doesn't give all three numbers
    // sets none.
    EXPECT_EQ(Integer("PrinterRomVersionMajor"), c.major);
    EXPECT_EQ(Integer("PrinterRomVersionMinor"), c.minor);
    EXPECT_EQ(Integer("PrinterRomVersionRevision"), c.revision);
  }
}

// Fifty device rows are kept: the 50th (129, in index order) still counts, the 51st (132) does not.
TEST_F(DeviceOptionsTest, TheDeviceListKeepsFiftyRows) {
  DeviceTable device = OfficeDevice();
  // Adds 39 rows, which together with row 132 make 51. The count rests on the size of
  // OfficeDevice(), so a row added there or taken away moves the cut and this loop must follow.
  for (int index = 20; index < 59; ++index) device.devices.push_back({index, "Unit"});
  device.devices.push_back({132, "Offset catch tray"});
  SnmpAgent agent(device.ToAgent("kvt-ro"));
  ASSERT_TRUE(agent.running());
  ASSERT_EQ(Choose(agent, "kvt-ro"), 0);
  ASSERT_EQ(PSWRefreshOptions(context_), 0);
  EXPECT_TRUE(Flag("FinisherPunchHole2_4"));
  EXPECT_FALSE(Flag("OutTrayOffsetCatch"));
}

TEST_F(DeviceOptionsTest, TableLimitsAndMissingPrivateObject) {
  DeviceTable device = OfficeDevice();
  device.devices.push_back({134, "Finisher B"});
  device.input_trays.clear();
  // Fills the twenty tray rows the library keeps, each at 500 of 500 sheets.
  for (int i = 0; i < 20; ++i) device.input_trays.push_back({4, 4, 210000, 297000, 8, 500, 500, "T", "", ""});
  device.input_trays.push_back({5, 4, 210000, 297000, 8, 50, 0, "Bypass", "", ""});  // the 21st row
  device.output_trays = {{1, 3, 2}, {2, 3, 2}};
  // An empty name here makes the agent leave the object out, and not serve an empty text.
  device.netware_unit_name.clear();
  SnmpAgent agent(device.ToAgent("kvt-ro"));
  ASSERT_TRUE(agent.running());
  ASSERT_EQ(Choose(agent, "kvt-ro"), 0);

  // Without the private NetWare object the refresh stops there with kvtpmc's code.
  EXPECT_EQ(PSWRefreshOptions(context_), NPmcResult::eNoSuchName);
  // What was read before the failure stays in place, with the trays cut to twenty. InTrayMSI is
  // true even though the bypass is the row that was dropped.
  EXPECT_EQ(Integer("NumberOfInputTray"), 20);
  EXPECT_TRUE(Flag("InTrayMSI"));
  // Index 19 is the last tray kept, and 500 of 500 sheets gives 100.
  EXPECT_EQ(Integer("InputTrayCurrentLevelInPercent", 19), 100);
  EXPECT_FALSE(Flag("OffsetCatch"));
  EXPECT_EQ(Integer("FinisherType"), 4);
  EXPECT_EQ(Integer("FAXMaxSpeedDial"), 0);  // read after the failing object
}

}  // namespace
}  // namespace devmgmt_test
