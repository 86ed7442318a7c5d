// refresh_options and its readers: each reads one group of objects with a get-data object of its own.
#include <cstdio>
#include <cstring>

#include "devmgmt/dev_comm_option.h"
#include "devmgmt/device_config.h"
#include "devmgmt/pmc_session.h"
#include "devmgmt/psw_result.h"

using namespace kvt::devmgmt;

namespace {

constexpr const char* kSysName = "1.3.6.1.2.1.1.5";
constexpr const char* kHrMemorySize = "1.3.6.1.2.1.25.2.2";
// Columns of hrDeviceTable. The order in which they are added to the session is the cell number
// used when a row is read.
constexpr const char* kHrDeviceIndex = "1.3.6.1.2.1.25.3.2.1.1";
constexpr const char* kHrDeviceDescr = "1.3.6.1.2.1.25.3.2.1.3";
constexpr const char* kHrDeviceStatus = "1.3.6.1.2.1.25.3.2.1.5";
// prtOutputTable: type, name and offset stacking, read as cells 0, 1 and 2.
constexpr const char* kPrtOutputColumns[] = {"1.3.6.1.2.1.43.9.2.1.2", "1.3.6.1.2.1.43.9.2.1.7",
                                             "1.3.6.1.2.1.43.9.2.1.24"};
// prtInputTable: type, dimension unit, feed and cross-feed dimension chosen, capacity unit,
// maximum capacity, current level, name, description, media type.
constexpr const char* kPrtInputColumns[] = {
    "1.3.6.1.2.1.43.8.2.1.2", "1.3.6.1.2.1.43.8.2.1.3",  "1.3.6.1.2.1.43.8.2.1.6",  "1.3.6.1.2.1.43.8.2.1.7",
    "1.3.6.1.2.1.43.8.2.1.8", "1.3.6.1.2.1.43.8.2.1.9",  "1.3.6.1.2.1.43.8.2.1.10", "1.3.6.1.2.1.43.8.2.1.13",
    "1.3.6.1.2.1.43.8.2.1.18", "1.3.6.1.2.1.43.8.2.1.21"};
constexpr const char* kPrtMediaPathType = "1.3.6.1.2.1.43.13.4.1.9";
constexpr const char* kPrtMarkerSuppliesType = "1.3.6.1.2.1.43.11.1.1.5";

// The hrDeviceIndex of the row whose description carries the controller's version text.
constexpr int32_t kPrinterControllerIndex = 10;
// prtInputType value for a manual sheet feeder.
constexpr int32_t kManualSheetFeed = 5;
constexpr int32_t kOffsetStackingOn = 3;
// prtMediaPathType values for duplex paths, bound on the long and on the short edge.
constexpr int32_t kLongEdgeDuplex = 3;
constexpr int32_t kShortEdgeDuplex = 4;

// Adds the columns in array order, which fixes their cell numbers, so reordering an array means
// changing the CellInteger and CellText calls that read it. The first column refused ends the
// setup with its code.
template <size_t N>
int32_t AddColumns(GetDataSession& session, const char* const (&columns)[N]) {
  for (const char* column : columns)
    if (int32_t code = session.Add(column)) return code;
  return 0;
}

}  // namespace

int32_t CPSWDevCommOption::refresh_options() {
  // Has to come first: the table readers append at the stored counts and only ever switch their
  // flags on, so old data would otherwise mix with the new.
  initialize_data();
  // Order matters: the device table is read before the marker supplies, fax and booklet readers,
  // which consult the device list to decide whether to ask at all.
  int32_t (CPSWDevCommOption::*const readers[])() = {
      &CPSWDevCommOption::refresh_system_attributes,         &CPSWDevCommOption::refresh_hrdevice_table,
      &CPSWDevCommOption::refresh_input_tray_table,          &CPSWDevCommOption::refresh_output_tray_table,
      &CPSWDevCommOption::refresh_memory_size,               &CPSWDevCommOption::refresh_prt_media_table,
      &CPSWDevCommOption::refresh_prt_marker_supplies_table, &CPSWDevCommOption::refresh_netware_attributes,
      &CPSWDevCommOption::refresh_fax_attributes,            &CPSWDevCommOption::refresh_paper_size_group_setting,
      &CPSWDevCommOption::refresh_finisher_booklet_info,
  };
  // The first failure ends the refresh, so the groups of the readers after it keep their cleared
  // values.
  for (auto reader : readers)
    if (int32_t code = (this->*reader)()) return code;
  return kPswSuccess;
}

int32_t CPSWDevCommOption::refresh_system_attributes() {
  GetDataSession session;
  if (int32_t code = session.Open(endpoint())) return code;
  if (int32_t code = session.Add(kSysName, 1)) return code;
  return session.ReadText(m_options.sys_name, sizeof m_options.sys_name);
}

int32_t CPSWDevCommOption::refresh_hrdevice_table() {
  GetDataSession session;
  if (int32_t code = session.Open(endpoint())) return code;
  for (const char* column : {kHrDeviceIndex, kHrDeviceDescr, kHrDeviceStatus})
    if (int32_t code = session.Add(column)) return code;
  // Stays true when no controller row is answered, so a device without one is not an error and
  // simply has an empty version text.
  bool version_ok = true;
  int32_t code = session.WalkRows(kHrDeviceIndex, [&](const IPmcResultRow& row) {
    DeviceEntry entry{};
    entry.index = CellInteger(row, 0);
    CellText(row, 1, entry.description, sizeof entry.description);
    entry.status = CellInteger(row, 2);
    if (entry.index == kPrinterControllerIndex) {
      std::snprintf(m_options.rom_version, sizeof m_options.rom_version, "%s", entry.description);
      // A bad version text is only noted here, so the remaining rows are still read; the failure
      // is reported after the walk.
      version_ok = parse_version_value(m_options.rom_version);
    }
    // Rows beyond the 50th are not stored, but the walk goes on, so a controller row found later
    // still sets the version.
    if (m_options.device_count < kMaxDevices) m_options.devices[m_options.device_count++] = entry;
  });
  // A failed walk takes precedence over a version text that does not parse.
  if (code) return code;
  return version_ok ? kPswSuccess : TraceFailure("invalid PrinterROMVersion format", kPswFailure);
}

int32_t CPSWDevCommOption::refresh_input_tray_table() {
  GetDataSession session;
  if (int32_t code = session.Open(endpoint())) return code;
  if (int32_t code = AddColumns(session, kPrtInputColumns)) return code;
  return session.WalkRows(kPrtInputColumns[0], [&](const IPmcResultRow& row) {
    int32_t type = CellInteger(row, 0);
    // Tested before the limit check, so a manual feeder beyond the 20th row still sets the flag.
    if (type == kManualSheetFeed) m_options.manual_feed_tray = true;
    if (m_options.input_tray_count >= kMaxInputTrays) return;
    InputTrayEntry& tray = m_options.input_trays[m_options.input_tray_count];
    tray = InputTrayEntry{};
    // The slot was chosen with the old count, so the first row lands in slot 0 with number 1.
    tray.number = ++m_options.input_tray_count;
    tray.type = type;
    tray.dim_feed = CellInteger(row, 2);
    tray.dim_cross_feed = CellInteger(row, 3);
    // Defaults have to be stored before the conversion, which leaves both fields alone when the
    // unit is different or no size matches.
    tray.media_size = kNoMediumSize;
    tray.media_direction = kNoDirection;
    MediaDimensionToMediumSize(CellInteger(row, 1), tray.dim_feed, tray.dim_cross_feed, &tray.media_size,
                               &tray.media_direction);
    // Same arrangement as for the size: -1 remains when the capacity is not given in sheets.
    tray.max_capacity = -1;
    tray.level_percent = -1;
    ConvertMediumLevel(CellInteger(row, 4), CellInteger(row, 5), CellInteger(row, 6), &tray.max_capacity,
                       &tray.level_percent);
    CellText(row, 7, tray.name, sizeof tray.name);
    CellText(row, 8, tray.description, sizeof tray.description);
    CellText(row, 9, tray.media_type, sizeof tray.media_type);
  });
}

int32_t CPSWDevCommOption::refresh_output_tray_table() {
  GetDataSession session;
  if (int32_t code = session.Open(endpoint())) return code;
  if (int32_t code = AddColumns(session, kPrtOutputColumns)) return code;
  return session.WalkRows(kPrtOutputColumns[0], [&](const IPmcResultRow& row) {
    int32_t stacking = CellInteger(row, 2);
    // One tray with stacking switched on is enough. Like the centre tray test below, this runs
    // before the limit check, so rows that are not stored count too.
    if (stacking == kOffsetStackingOn) m_options.offset_catch = true;
    char instance[1536];  // room for the longest OID kvtpmc accepts
    if (row.get_oid_text(2, instance, sizeof instance) == NPmcResult::eSuccess) {
      size_t length = std::strlen(instance);
      // Looks at the OID text of cell 2, not at its value: a text ending in .24.1.3 sets the flag.
      // The length test keeps an empty text from being indexed before its start.
      if (length && instance[length - 1] == '3') m_options.second_center_tray = true;
    }
    // Leaves only this row's callback; the walk continues with the next row.
    if (m_options.output_tray_count >= kMaxOutputTrays) return;
    OutputTrayEntry& tray = m_options.output_trays[m_options.output_tray_count];
    tray.number = ++m_options.output_tray_count;
    tray.type = CellInteger(row, 0);
    tray.offset_stacking = stacking;
  });
}

int32_t CPSWDevCommOption::refresh_memory_size() {
  GetDataSession session;
  if (int32_t code = session.Open(endpoint())) return code;
  if (int32_t code = session.Add(kHrMemorySize, 1)) return code;
  // Reads straight into the option store, as a single value needs no checking or conversion.
  return session.ReadIntegers(&m_options.memory_kbytes, 1);
}

int32_t CPSWDevCommOption::refresh_prt_media_table() {
  GetDataSession session;
  if (int32_t code = session.Open(endpoint())) return code;
  if (int32_t code = session.Add(kPrtMediaPathType)) return code;
  return session.WalkRows(kPrtMediaPathType, [&](const IPmcResultRow& row) {
    int32_t type = CellInteger(row, 0);
    // Any one duplex path is enough, and later rows of another type do not switch the flag off
    // again.
    if (type == kLongEdgeDuplex || type == kShortEdgeDuplex) m_options.duplex_module = true;
  });
}

int32_t CPSWDevCommOption::refresh_prt_marker_supplies_table() {
  // Without device 134 or 106 in the list nothing is sent, and the reader counts as successful.
  if (!has_device_index(134) && !has_device_index(106)) return kPswSuccess;
  GetDataSession session;
  if (int32_t code = session.Open(endpoint())) return code;
  if (int32_t code = session.Add(kPrtMarkerSuppliesType)) return code;
  // The rows are not stored; only the result code of the walk reaches the caller, so a failure
  // here still ends the refresh.
  return session.WalkRows(kPrtMarkerSuppliesType, [](const IPmcResultRow&) {});
}

int32_t CPSWDevCommOption::refresh_netware_attributes() {
  GetDataSession session;
  if (int32_t code = session.Open(endpoint())) return code;
  // The configured OID already includes its instance, so one value is read and no table is walked.
  if (int32_t code = session.Add(VendorOids().netware_unit_name.c_str())) return code;
  return session.ReadText(m_options.netware_unit_name, sizeof m_options.netware_unit_name);
}

int32_t CPSWDevCommOption::refresh_fax_attributes() {
  // The fax objects are requested only when the device list holds index 104; otherwise the fax
  // options keep their cleared values.
  if (!has_device_index(104)) return kPswSuccess;
  GetDataSession session;
  if (int32_t code = session.Open(endpoint())) return code;
  const PrivateOids& oids = VendorOids();
  // This order fixes the positions in values below: ISDN kit, line switch kit, speed dial maximum.
  for (const std::string* oid : {&oids.fax_isdn_g4_kit, &oids.fax_line_switch_kit, &oids.fax_max_speed_dial})
    if (int32_t code = session.Add(oid->c_str())) return code;
  int32_t values[3] = {};
  // Goes through a local array so that a failed read returns before any fax option is changed.
  if (int32_t code = session.ReadIntegers(values, 3)) return code;
  // Only the value 1 counts as installed; any other answer leaves the kit marked as absent.
  m_options.fax_g4_isdn_kit = values[0] == 1;
  m_options.fax_line_switch_kit = values[1] == 1;
  m_options.fax_max_speed_dial = values[2];
  return kPswSuccess;
}

int32_t CPSWDevCommOption::refresh_paper_size_group_setting() {
  GetDataSession session;
  if (int32_t code = session.Open(endpoint())) return code;
  const PrivateOids& oids = VendorOids();
  for (const std::string* oid : {&oids.paper_size_group, &oids.paper_size_8k})
    if (int32_t code = session.Add(oid->c_str())) return code;
  int32_t values[2] = {};
  if (int32_t code = session.ReadIntegers(values, 2)) return code;
  // A negative answer is not stored, so the field keeps the 0 set at the start of the refresh.
  // Answers -1 and 2 leave the group at 0 and set the 8K setting to 2.
  if (values[0] >= 0) m_options.paper_size_group = values[0];
  if (values[1] >= 0) m_options.paper_size_8k = values[1];
  return kPswSuccess;
}

int32_t CPSWDevCommOption::refresh_finisher_booklet_info() {
  // Asked only when index 124 is in the device list; otherwise the maximum stays 0.
  if (!has_device_index(124)) return kPswSuccess;
  GetDataSession session;
  if (int32_t code = session.Open(endpoint())) return code;
  if (int32_t code = session.Add(VendorOids().finisher_booklet_info.c_str())) return code;
  char text[256];
  if (int32_t code = session.ReadText(text, sizeof text)) return code;
  int impressions = 0;
  // "Max Impression = 15" stores 15. A text of another form is not treated as an error and leaves
  // the maximum at 0.
  if (std::sscanf(text, "Max Impression = %d", &impressions) == 1) m_options.booklet_max_impressions = impressions;
  return kPswSuccess;
}
