// CPSWDeviceFinder: discovery by sysObjectID, the list of found devices and the discovery filters.
#pragma once

#include <cstdint>
#include <list>

#include "platform/addons/kvtpmc/pmc.h"

namespace kvt::devmgmt {

struct FoundDevice {
  char sys_object_id[64];
  char model_name[64];
  char address[32];
};

class CPSWDeviceFinder {
 public:
  static constexpr int kFilterSlots = 50;

  CPSWDeviceFinder();
  CPSWDeviceFinder(const CPSWDeviceFinder&) = delete;
  CPSWDeviceFinder& operator=(const CPSWDeviceFinder&) = delete;
  ~CPSWDeviceFinder();

  void SetCommunity(const char* community);
  // Asks every device at address (a broadcast address, or one device) for its sysObjectID.
  int32_t Find(const char* address, int32_t protocol, uint32_t number1, uint32_t number2, int32_t* count);
  void AddFilter(const char* prefix);
  void ClearFilters();
  void ResetPosition() { position_ = 0; }
  // Copies the device at the read position and moves on; false at the end of the list.
  bool Next(char* address, char* model_name, char* text, char* sys_object_id);

 private:
  void KeepAnswer(const IPmcResultRow& row);
  bool PassesFilters(const char* sys_object_id) const;
  void DropSearch();

  IPmcFindDeviceSnmp* finder_ = nullptr;
  bool searched_ = false;
  std::list<FoundDevice> found_;  // newest answer first
  int32_t position_ = 0;
  char filters_[kFilterSlots][64];
  char community_[256];
};

}  // namespace kvt::devmgmt
