// The installed options of one device as the last refresh read them.
#pragma once

#include <cstdint>

namespace kvt::devmgmt {

inline constexpr int32_t kMaxDevices = 50;
inline constexpr int32_t kMaxInputTrays = 20;
inline constexpr int32_t kMaxOutputTrays = 20;

// A medium size code when no table row matches, and the direction when none is known.
inline constexpr int32_t kNoMediumSize = 10000;
inline constexpr int32_t kNoDirection = 1;

struct DeviceEntry {
  int32_t index;
  int32_t status;
  char description[64];
};

struct InputTrayEntry {
  int32_t number;              // 1 for the first row answered, then 2, 3 ...
  int32_t type;                // prtInputType
  int32_t media_size;          // medium-size code, kNoMediumSize when none found
  int32_t media_direction;     // 3 feed >= cross-feed, 2 smaller, kNoDirection when not found
  int32_t max_capacity;        // sheets, -1 when not given in sheets
  int32_t level_percent;       // -1 when the device gives none
  int32_t dim_feed;
  int32_t dim_cross_feed;
  char name[64];
  char description[256];
  char media_type[256];
};

struct OutputTrayEntry {
  int32_t number;
  int32_t type;
  int32_t offset_stacking;
};

struct DeviceOptionData {
  char rom_version[64];
  char sys_name[256];
  char netware_unit_name[256];
  bool duplex_module;
  bool manual_feed_tray;
  bool offset_catch;
  bool second_center_tray;
  bool fax_g4_isdn_kit;
  bool fax_line_switch_kit;
  int32_t memory_kbytes;
  int32_t fax_max_speed_dial;
  int32_t rom_major;
  int32_t rom_minor;
  int32_t rom_revision;
  int32_t paper_size_group;
  int32_t paper_size_8k;
  int32_t booklet_max_impressions;
  int32_t device_count;
  DeviceEntry devices[kMaxDevices];
  int32_t input_tray_count;
  InputTrayEntry input_trays[kMaxInputTrays];
  int32_t output_tray_count;
  OutputTrayEntry output_trays[kMaxOutputTrays];

  // True when the device list holds hrDeviceIndex n, whatever its status.
  bool HasDevice(int32_t n) const;
};

}  // namespace kvt::devmgmt
