// Configuration compiled in from data/devmgmt: the ModelTable and the vendor's private objects.
#pragma once

#include <string>
#include <vector>

namespace kvt::devmgmt {

struct ModelRow {
  std::string prefix;      // sysObjectID prefix
  std::string model_name;
  bool base = false;       // the first row of its model: a supported prefix of the device check
};

// The rows in table order.
const std::vector<ModelRow>& ModelTable();

// The private objects read by the option readers (dotted OID with its instance).
struct PrivateOids {
  std::string netware_unit_name;
  std::string fax_isdn_g4_kit;
  std::string fax_line_switch_kit;
  std::string fax_max_speed_dial;
  std::string paper_size_group;
  std::string paper_size_8k;
  std::string finisher_booklet_info;
};
const PrivateOids& VendorOids();

}  // namespace kvt::devmgmt
