// The option values get_option derives from the data of the last refresh, row by row.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "devmgmt/dev_comm_option.h"

namespace {

// An option store filled directly, as a refresh would leave it.
class StoredOptions : public CPSWDevCommOption {
 public:
  StoredOptions(const std::vector<int32_t>& devices, bool flags) {
    // Appends one row per device and raises the count with it, so device_count ends as the number
    // of devices given; just the index of each row is set.
    for (const int32_t n : devices) m_options.devices[m_options.device_count++].index = n;
    // One argument drives all six flags, so a test turns them on or off together.
    m_options.duplex_module = m_options.offset_catch = m_options.manual_feed_tray = flags;
    m_options.second_center_tray = m_options.fax_g4_isdn_kit = m_options.fax_line_switch_kit = flags;
  }
  bool Flag(const char* name) const {
    bool value = false;
    EXPECT_EQ(get_option(name, &value, 0), 0) << name;
    return value;
  }
  bool is_supported_OID(const char*) const override { return true; }
};

// Every device index the option table names.
const std::vector<int32_t> kNamedDevices = {3, 11, 102, 103, 104, 106, 107, 110, 113, 121, 122, 124, 128, 129, 132, 134};

TEST(OptionValuesTest, EachBooleanOptionFollowsItsDevicesAndFlags) {
  // Several rows with one name list alternatives: 134 or 106 gives Finisher. Devices within a row
  // are present together: FinisherPunchHole2_4 is true for 122 with 129, and false when 128 takes
  // the place of either. OutTrayCenter2 follows its flag, but a finisher, 106 or 134, turns it
  // off.
  struct Case {
    const char* name;
    std::initializer_list<int32_t> devices;
    bool flags;
    bool value;
  } cases[] = {
      {"Scanner", {102}, false, true},        {"Copier", {103}, false, true},
      {"FAXUnit", {104}, false, true},        {"HardDisk", {11}, false, true},
      {"RamDisk", {3}, false, true},          {"InTrayHCF", {107}, false, true},
      {"Finisher", {134}, false, true},       {"Finisher", {106}, false, true},
      {"FinisherStaple", {121}, false, true}, {"FinisherPunch", {122}, false, true},
      {"FinisherPunch", {128}, false, true},  {"FinisherPunch", {129}, false, true},
      {"FinisherPunchHole2_4", {122, 129}, false, true},
      {"FinisherPunchHole2_4", {122, 128}, false, false},
      {"FinisherPunchHole2_4", {129, 128}, false, false},
      {"FinisherPunchHole3", {128}, false, true},
      {"FinisherBooklet", {124}, false, true}, {"InTrayEx1", {110}, false, true},
      {"OutTraySide", {113}, false, true},     {"OutTrayOffsetCatch", {132}, false, true},
      {"DuplexModule", {}, true, true},        {"OffsetCatch", {}, true, true},
      {"InTrayMSI", {}, true, true},           {"FAXISDNG4Kit", {}, true, true},
      {"FAXLineSwitchKit", {}, true, true},    {"OutTrayCenter2", {}, true, true},
      {"OutTrayCenter2", {106}, true, false},  {"OutTrayCenter2", {134}, true, false},
  };
  for (const Case& c : cases) {
    const std::vector<int32_t> devices(c.devices);
    EXPECT_EQ(StoredOptions(devices, c.flags).Flag(c.name), c.value)
        << c.name << " with " << testing::PrintToString(devices);
  }
  // Every device the table does not name for an option, and no flag, leaves it false.
  for (const Case& c : cases) {
    // Collects the named devices that appear in no true row of this option. For
    // FinisherPunchHole2_4 that leaves out 122 and 129 but keeps 128, whose rows expect false. For
    // OutTrayCenter2, whose true row has no devices, all 16 remain.
    std::vector<int32_t> others;
    for (const int32_t n : kNamedDevices) {
      bool named = false;
      for (const Case& row : cases) {
        if (std::string(row.name) != c.name || !row.value) continue;
        for (const int32_t d : row.devices) named = named || d == n;
      }
      if (!named) others.push_back(n);
    }
    EXPECT_FALSE(StoredOptions(others, false).Flag(c.name)) << c.name << " without its devices";
  }
}

TEST(OptionValuesTest, FinisherTypeNamesTheFinisherFound) {
  struct Case {
    std::vector<int32_t> devices;
    // With both finishers present 134 wins, giving 4 and not 2; with neither the type is 0.
    int32_t type;
  } cases[] = {{{134}, 4}, {{106}, 2}, {{106, 134}, 4}, {{}, 0}};
  for (const Case& c : cases) {
    int32_t type = -1;
    // All flags are on here, which shows that they do not change the type, even when there is no
    // finisher.
    ASSERT_EQ(StoredOptions(c.devices, true).get_option("FinisherType", &type, 0), 0);
    EXPECT_EQ(type, c.type) << testing::PrintToString(c.devices);
  }
}

}  // namespace
