// CPSWDevCommOption: the option store of one device and the readers that fill it over SNMP.
#pragma once

#include <cstddef>
#include <cstdint>

#include "devmgmt/option_data.h"
#include "devmgmt/pmc_endpoint.h"

#define KVT_DEVMGMT_API __attribute__((visibility("default")))

// Abstract base: a derived class supplies is_supported_OID. The virtual functions form the call
// interface, so inserting or reordering one shifts the slots of those after it.
class KVT_DEVMGMT_API CPSWDevCommOption {
 public:
  CPSWDevCommOption();
  CPSWDevCommOption(const CPSWDevCommOption& other);
  CPSWDevCommOption& operator=(const CPSWDevCommOption& other);

  // Virtual operations in their slot order.
  virtual void destroy();
  virtual void SetCommunityStr(const char* text);
  // Clears the option store, then runs the readers one after another. The first failing reader
  // ends the refresh with its code, and what was read before it stays in the store.
  virtual int32_t refresh_options();
  // Returns kPswBadArgument for an unknown protocol, a null address or one of 64 characters or
  // more.
  virtual int32_t Init(int32_t protocol, const char* address, uint32_t number1, uint32_t number2, uint32_t number3);
  virtual bool is_supported_OID(const char* oid) const = 0;
  virtual int32_t get_option(const char* name, const char** text, uint16_t index) const;
  virtual int32_t get_option(const char* name, uint32_t* value, uint16_t index) const;
  virtual int32_t get_option(const char* name, int32_t* value, uint16_t index) const;
  virtual int32_t get_option(const char* name, bool* value, uint16_t index) const;
  // Virtual so that the delete in destroy() also runs the derived class's destructor.
  virtual ~CPSWDevCommOption();

  static constexpr int32_t kProtocolUdpIp = 1;
  static constexpr int32_t kProtocolIpx = 2;
  static constexpr uint16_t kSnmpPort = 161;
  static constexpr uint16_t kIpxSnmpSocket = 36879;

 protected:
  // Gives useful answers only after refresh_hrdevice_table has filled the device list.
  bool has_device_index(int32_t n) const { return m_options.HasDevice(n); }
  void initialize_data();
  // Expects a non-null text; false means that the pattern did not match.
  bool parse_version_value(const char* text);
  int32_t refresh_system_attributes();
  int32_t refresh_hrdevice_table();
  int32_t refresh_input_tray_table();
  int32_t refresh_output_tray_table();
  int32_t refresh_memory_size();
  int32_t refresh_prt_media_table();
  int32_t refresh_prt_marker_supplies_table();
  int32_t refresh_netware_attributes();
  int32_t refresh_fax_attributes();
  int32_t refresh_paper_size_group_setting();
  int32_t refresh_finisher_booklet_info();
  static void MediaDimensionToMediumSize(int32_t unit, int32_t feed, int32_t cross_feed, int32_t* code,
                                         int32_t* direction);
  static void ConvertMediumLevel(int32_t unit, int32_t maximum, int32_t level, int32_t* capacity, int32_t* percent);

  char m_address[64];
  int32_t m_protocol;
  uint16_t m_port;
  uint32_t m_numbers[3];
  char m_community[256];
  // Tells "never set" from "set to an empty text", which m_community alone cannot show.
  bool m_hasCommunity;
  // Emptied by initialize_data and filled by the refresh readers.
  kvt::devmgmt::DeviceOptionData m_options;

  // Where and how the readers reach the device.
  kvt::devmgmt::PmcEndpoint endpoint() const;
};
