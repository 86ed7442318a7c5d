/*
 * Flattens a DeviceTable into the OID, type and value strings that an AgentConfig carries, and
 * supplies one filled-in sample table. ToAgent appends a row number to each standard column OID,
 * while the vendor's objects get their OIDs by name from a data file that is read anew on every
 * call. OfficeDevice just fills in the tables; nothing becomes an agent object until ToAgent is
 * called on the result.
 */
#include "device_table.h"

#include <fstream>
#include <map>

namespace devmgmt_test {

namespace {

// The private OIDs as data/devmgmt configures them for kvtdevmgmt.
std::map<std::string, std::string> PrivateOids() {
  std::map<std::string, std::string> oids;
  // A file that does not open gives no lines and so an empty map; ToAgent then throws
  // std::out_of_range at its first non-empty private value.
  std::ifstream file(std::string(KVT_SOURCE_DIR) + "/data/devmgmt/private_oids.tsv");
  std::string line;
  while (std::getline(file, line)) {
    size_t tab = line.find('\t');
    // Splits at the first tab, so later tabs stay in the value, and a repeated name keeps its last
    // OID.
    if (!line.empty() && line[0] != '#' && tab != std::string::npos) oids[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return oids;
}

void Add(AgentConfig& agent, const std::string& oid, int value) {
  agent.objects.push_back({oid, "integer", std::to_string(value)});
}

void Add(AgentConfig& agent, const std::string& oid, const std::string& text) {
  agent.objects.push_back({oid, "octet_str", text});
}

}  // namespace

AgentConfig DeviceTable::ToAgent(const std::string& community) const {
  AgentConfig agent;
  agent.community = community;
  agent.sys_object_id = sys_object_id;
  agent.sys_name = sys_name;
  Add(agent, "1.3.6.1.2.1.25.2.2.0", memory_kbytes);
  for (const DeviceRow& row : devices) {
    // Devices keep their own numbers, gaps included: row 11 serves its description at
    // 1.3.6.1.2.1.25.3.2.1.3.11.
    std::string index = "." + std::to_string(row.index);
    Add(agent, "1.3.6.1.2.1.25.3.2.1.1" + index, row.index);
    Add(agent, "1.3.6.1.2.1.25.3.2.1.3" + index, row.description);
    Add(agent, "1.3.6.1.2.1.25.3.2.1.5" + index, row.status);
  }
  for (size_t i = 0; i < input_trays.size(); ++i) {
    const InputTrayRow& t = input_trays[i];
    // Input trays carry no index, so their order in the vector numbers them from 1. The office
    // device's second tray becomes row .1.2, and its level 37 is served at
    // 1.3.6.1.2.1.43.8.2.1.10.1.2.
    std::string row = ".1." + std::to_string(i + 1);
    std::string table = "1.3.6.1.2.1.43.8.2.1.";
    Add(agent, table + "2" + row, t.type);
    Add(agent, table + "3" + row, t.dimension_unit);
    Add(agent, table + "6" + row, t.feed);
    Add(agent, table + "7" + row, t.cross_feed);
    Add(agent, table + "8" + row, t.capacity_unit);
    Add(agent, table + "9" + row, t.maximum);
    Add(agent, table + "10" + row, t.level);
    Add(agent, table + "13" + row, t.name);
    Add(agent, table + "18" + row, t.description);
    Add(agent, table + "21" + row, t.media_type);
  }
  for (const OutputTrayRow& t : output_trays) {
    std::string row = ".1." + std::to_string(t.index);
    Add(agent, "1.3.6.1.2.1.43.9.2.1.2" + row, t.type);
    Add(agent, "1.3.6.1.2.1.43.9.2.1.7" + row, "Output " + std::to_string(t.index));
    Add(agent, "1.3.6.1.2.1.43.9.2.1.24" + row, t.offset_stacking);
  }
  // Numbered by position as well: types {2, 4} become 2 at row 1 and 4 at row 2.
  for (size_t i = 0; i < media_path_types.size(); ++i)
    Add(agent, "1.3.6.1.2.1.43.13.4.1.9.1." + std::to_string(i + 1), media_path_types[i]);
  for (size_t i = 0; i < marker_supply_types.size(); ++i)
    Add(agent, "1.3.6.1.2.1.43.11.1.1.5.1." + std::to_string(i + 1), marker_supply_types[i]);

  std::map<std::string, std::string> oids = PrivateOids();
  // Integers are passed on as the text they were given, with no conversion. A non-empty value
  // needs its name in the file, since at() throws for one that is missing.
  auto add_private = [&](const char* name, const std::string& value, bool text) {
    if (value.empty()) return;
    if (text) Add(agent, oids.at(name), value);
    else agent.objects.push_back({oids.at(name), "integer", value});
  };
  add_private("NetWareSAPUnitName", netware_unit_name, true);
  add_private("FaxISDNG4Kit", fax_isdn_g4_kit, false);
  add_private("FaxLineSwitchKit", fax_line_switch_kit, false);
  add_private("FaxMaxSpeedDial", fax_max_speed_dial, false);
  add_private("PaperSizeGroupSetting", paper_size_group, false);
  add_private("PaperSize8KSetting", paper_size_8k, false);
  add_private("FinisherBookletInfo", finisher_booklet_info, true);
  return agent;
}

DeviceTable OfficeDevice() {
  DeviceTable device;
  device.sys_object_id = "1.3.6.1.4.1.32473.1.2.3.9";
  device.sys_name = "office-mfp-3";
  device.memory_kbytes = 524288;
  device.devices = {{3, "RAM disk"}, {10, "Printer Controller v1.2.3 - Processor"}, {11, "Hard disk"},
                    {102, "Scanner"},  {103, "Copier"}, {104, "Fax"}, {106, "Finisher"}, {121, "Stapler"},
                    {122, "Punch"},    {124, "Booklet"}, {129, "Punch 4"}};
  // Values follow the member order of InputTrayRow. The last tray uses dimension unit 3 and
  // capacity unit 7 where the others use 4 and 8, so both kinds of unit occur.
  device.input_trays = {
      {5, 4, 297000, 210000, 8, 100, -2, "Bypass", "Manual feed", "plain"},
      {4, 4, 210000, 297000, 8, 250, 37, "Tray 1", "Cassette 1", "recycled"},
      {4, 3, 11000, 8500, 7, 500, 300, "Tray 2", "Cassette 2", "thick"},
  };
  device.output_trays = {{1, 3, 2}, {2, 3, 3}, {3, 3, 2}};
  device.media_path_types = {2, 4};
  device.marker_supply_types = {3};
  device.netware_unit_name = "KVTNW-OFFICE";
  device.fax_isdn_g4_kit = "1";
  device.fax_line_switch_kit = "2";
  device.fax_max_speed_dial = "200";
  device.paper_size_group = "2";
  // Not empty, so it is served, as the integer -1.
  device.paper_size_8k = "-1";
  device.finisher_booklet_info = "Max Impression = 15";
  return device;
}

}  // namespace devmgmt_test
