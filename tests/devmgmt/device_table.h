// A test device described as tables: it becomes the objects of an snmpd agent, and the same
// tables say what kvtdevmgmt must answer.
#pragma once

#include <string>
#include <vector>

#include "snmp_agent.h"

namespace devmgmt_test {

struct DeviceRow {
  int index;
  std::string description;
  int status = 2;  // running
};

struct InputTrayRow {
  int type;
  int dimension_unit;
  int feed;
  int cross_feed;
  int capacity_unit;
  int maximum;
  int level;
  std::string name;
  std::string description;
  std::string media_type;
};

struct OutputTrayRow {
  int index;
  int type;
  int offset_stacking;
};

struct DeviceTable {
  std::string sys_object_id;
  std::string sys_name = "kvt-test-device";
  int memory_kbytes = 0;
  std::vector<DeviceRow> devices;
  std::vector<InputTrayRow> input_trays;
  std::vector<OutputTrayRow> output_trays;
  std::vector<int> media_path_types;
  std::vector<int> marker_supply_types;
  // The vendor's private objects; each is left out of the agent when empty.
  std::string netware_unit_name;
  std::string fax_isdn_g4_kit;
  std::string fax_line_switch_kit;
  std::string fax_max_speed_dial;
  std::string paper_size_group;
  std::string paper_size_8k;
  std::string finisher_booklet_info;

  AgentConfig ToAgent(const std::string& community) const;
};

// A colour multifunction device with fax, booklet finisher, three input and three output trays,
// under the model table's supported prefix.
DeviceTable OfficeDevice();

}  // namespace devmgmt_test
