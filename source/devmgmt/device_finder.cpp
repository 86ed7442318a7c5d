/*
 * Discovers devices by asking an address for its sysObjectID over SNMP and keeps the answers that
 * match both the model table and the filters. Find discards the previous search, sends the request
 * and fills the list; Next then hands out one device per call from a shared read position.
 * Community and filters are applied while Find runs, so they have to be set before it.
 */
#include "devmgmt/device_finder.h"

#include <cstdio>
#include <cstring>

#include "devmgmt/dev_comm_option.h"
#include "devmgmt/device_config.h"
#include "devmgmt/pmc_session.h"

namespace kvt::devmgmt {

namespace {
constexpr const char* kSysObjectId = "1.3.6.1.2.1.1.2";

// The first ModelTable row whose prefix the OID equals or continues with a '.'.
const ModelRow* FindModel(const char* oid) {
  // Table order decides when several prefixes match, so a longer prefix must stand before a
  // shorter one that covers it.
  for (const ModelRow& row : ModelTable()) {
    size_t length = row.prefix.size();
    if (std::strncmp(oid, row.prefix.c_str(), length) == 0 && (oid[length] == '\0' || oid[length] == '.'))
      return &row;
  }
  return nullptr;
}
}  // namespace

CPSWDeviceFinder::CPSWDeviceFinder() : filters_{}, community_{} {}

CPSWDeviceFinder::~CPSWDeviceFinder() { DropSearch(); }

// Returns to the state before any search. Community and filters are kept for the next Find.
void CPSWDeviceFinder::DropSearch() {
  if (finder_) finder_->release();
  finder_ = nullptr;
  found_.clear();
  position_ = 0;
  searched_ = false;
}

void CPSWDeviceFinder::SetCommunity(const char* community) {
  std::snprintf(community_, sizeof community_, "%s", community ? community : "");
}

int32_t CPSWDeviceFinder::Find(const char* address, int32_t protocol, uint32_t number1, uint32_t number2,
                               int32_t* count) {
  DropSearch();
  NPmcResult::ECode code = NPmcResult::eSuccess;
  finder_ = pmc_create_find_device_snmp(&code);
  // A null finder without an error code is reported as out of memory, so the failure cannot be
  // returned as 0.
  if (!finder_) return TraceFailure("pmc_create_find_device_snmp()", code ? code : NPmcResult::eNoMemory);
  // An empty community is not passed on, which leaves the finder's own setting in place.
  if (community_[0] && (code = finder_->set_community(community_)))
    return TraceFailure("m_pFindDeviceSnmp->set_community()", code);
  uint16_t port = protocol == CPSWDevCommOption::kProtocolUdpIp ? CPSWDevCommOption::kSnmpPort
                                                                : CPSWDevCommOption::kIpxSnmpSocket;
  if ((code = finder_->init(address, static_cast<IPmcNetworkAddress::EProtocol>(protocol), port, number1, number2, 0)))
    return TraceFailure("m_pFindDeviceSnmp->init()", code);
  // From here on Next may read the list. Failures above return without touching *count; those
  // below leave it at 0.
  searched_ = true;
  *count = 0;
  if ((code = finder_->add_oid_string(kSysObjectId))) return TraceFailure("m_pFindDeviceSnmp->add_oid_string()", code);
  IPmcResultList* answers = nullptr;
  if ((code = finder_->send_broad_cast(&answers)) || !answers)
    return TraceFailure("m_pFindDeviceSnmp->send_broad_cast()", code ? code : NPmcResult::eNoMemory);
  for (size_t at = answers->begin(); at != answers->end(); at = answers->advance(at)) {
    if (const IPmcResultRow* row = answers->row(at)) KeepAnswer(*row);
  }
  // Released only after the loop, since the rows are reached through this list. KeepAnswer copies
  // what it needs.
  answers->release();
  *count = static_cast<int32_t>(found_.size());
  return 0;
}

void CPSWDeviceFinder::KeepAnswer(const IPmcResultRow& row) {
  // Read wider than the record so that an answer too long for it is dropped, not cut.
  char address[256];
  char oid[256];
  // Cell 0 is the sysObjectID, the only object requested. An answer with either text unreadable is
  // passed over.
  if (row.get_address_text(address, sizeof address) || row.get_text(0, oid, sizeof oid)) return;
  FoundDevice device{};
  size_t address_length = std::strlen(address);
  size_t oid_length = std::strlen(oid);
  // The comparison leaves room for the terminator: an address of 31 characters is kept, one of 32
  // is dropped.
  if (address_length >= sizeof device.address || oid_length >= sizeof device.sys_object_id) {
    pmc_trace("PSW", 1, "answer too long for the device list", NPmcResult::eSuccess);
    return;
  }
  const ModelRow* model = FindModel(oid);
  if (!model || !PassesFilters(oid)) return;
  std::memcpy(device.sys_object_id, oid, oid_length + 1);
  std::snprintf(device.model_name, sizeof device.model_name, "%s", model->model_name.c_str());
  std::memcpy(device.address, address, address_length + 1);
  found_.push_front(device);
}

bool CPSWDeviceFinder::PassesFilters(const char* sys_object_id) const {
  // AddFilter fills from slot 0, so an empty first slot means that no filter is set and every OID
  // passes. Otherwise one matching prefix is enough.
  if (!filters_[0][0]) return true;
  for (const auto& filter : filters_)
    if (filter[0] && std::strncmp(sys_object_id, filter, std::strlen(filter)) == 0) return true;
  return false;
}

// Takes the first free slot and leaves the filters unchanged when all are in use.
void CPSWDeviceFinder::AddFilter(const char* prefix) {
  for (auto& filter : filters_) {
    if (!filter[0]) {
      std::snprintf(filter, sizeof filter, "%s", prefix);
      return;
    }
  }
}

void CPSWDeviceFinder::ClearFilters() {
  // Clearing the first character is enough, because that is how a free slot is recognised.
  for (auto& filter : filters_) filter[0] = '\0';
}

// Whole arrays are copied, so the caller must provide 32 bytes for address and 64 each for
// model_name and sys_object_id. text only receives a terminator.
bool CPSWDeviceFinder::Next(char* address, char* model_name, char* text, char* sys_object_id) {
  if (!searched_ || position_ >= static_cast<int32_t>(found_.size())) return false;
  auto device = found_.begin();
  std::advance(device, position_);
  std::memcpy(address, device->address, sizeof device->address);
  std::memcpy(model_name, device->model_name, sizeof device->model_name);
  text[0] = '\0';
  std::memcpy(sys_object_id, device->sys_object_id, sizeof device->sys_object_id);
  ++position_;
  return true;
}

}  // namespace kvt::devmgmt
