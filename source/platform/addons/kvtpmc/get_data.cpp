/*
 * Reads scalars with one GET and tables with one walk per column, from a device set up by init.
 * The setters fill a shared target and an ordered OID list, and that order fixes the position of
 * every value handed back. A read needs a successful init and at least one added OID, otherwise it
 * returns eNotInitialized. Table cells are joined into rows by the part of their name that follows
 * the column OID.
 */
#include "platform/addons/kvtpmc/get_data.h"

#include <algorithm>
#include <map>

#include "platform/addons/kvtpmc/result_list.h"
#include "platform/addons/kvtpmc/target_setup.h"

namespace kvtpmc {

namespace {
constexpr uint32_t kDefaultTimeoutMs = 2000;
constexpr uint32_t kMaxRetries = 10;
// One request carries at most this many objects, well inside a small datagram.
constexpr size_t kGetDataMaxObjects = 32;
}  // namespace

NPmcResult::ECode GetData::set_community(const char* community) {
  if (NPmcResult::ECode code = CheckCommunity(community)) return code;
  community_ = community;
  // A target that is already set up gets the new community too, so set_community works before or
  // after init.
  if (target_) target_->community = community;
  return NPmcResult::eSuccess;
}

NPmcResult::ECode GetData::init(const char* address, IPmcNetworkAddress::EProtocol protocol, uint16_t port,
                                uint32_t number1, uint32_t number2, uint32_t number3) {
  SnmpTarget target;
  if (NPmcResult::ECode code = SetUpTarget(address, protocol, port, number3, community_ ? &*community_ : nullptr, target))
    return code;
  target.timeout = std::chrono::milliseconds(number1 ? number1 : kDefaultTimeoutMs);
  target.retries = std::min(number2, kMaxRetries);
  // Stored only once everything has succeeded; a failed init leaves the earlier target in force.
  target_ = target;
  return NPmcResult::eSuccess;
}

NPmcResult::ECode GetData::add_oid_string(const char* oid, int32_t scalar) {
  if (!oid) return NPmcResult::eInvalidArgument;
  std::optional<Oid> parsed = ParseOid(oid);
  // A scalar needs room for its trailing 0, so an OID that already has 128 arcs is refused when
  // scalar is set.
  if (!parsed || oids_.size() == kGetDataMaxObjects || (scalar && parsed->size() == kMaxOidArcs))
    return NPmcResult::eInvalidArgument;
  if (scalar) parsed->push_back(0);
  oids_.push_back(std::move(*parsed));
  return NPmcResult::eSuccess;
}

NPmcResult::ECode GetData::get_data(IPmcResultList* list, const char* first_oid) {
  // Rows are written straight into ResultList, so another implementation of IPmcResultList is
  // refused as an invalid argument.
  auto* results = dynamic_cast<ResultList*>(list);
  std::optional<Oid> first = first_oid ? ParseOid(first_oid) : std::nullopt;
  if (!results || !first) return NPmcResult::eInvalidArgument;
  if (!target_ || oids_.empty()) return NPmcResult::eNotInitialized;
  // first_oid must equal an added OID arc for arc; its position picks the key column below.
  auto key = std::find(oids_.begin(), oids_.end(), *first);
  if (key == oids_.end()) return NPmcResult::eInvalidArgument;

  // Each column is walked on its own, so a table with holes still lines up by instance.
  std::vector<std::map<Oid, VarBind>> columns(oids_.size());
  for (size_t c = 0; c < oids_.size(); ++c) {
    std::vector<VarBind> cells;
    // A failing column ends the call before rows is cleared, so the caller's list keeps its former
    // content.
    if (NPmcResult::ECode code = Walk(*target_, oids_[c], cells)) return code;
    for (VarBind& cell : cells) {
      // Cuts the column off the name: column 1.3.6.1.2.1.2.2.1.2 and cell 1.3.6.1.2.1.2.2.1.2.7
      // give instance 7. Walk returns only names below the column, so the instance has at least
      // one arc. It must be built before the cell is moved away.
      Oid instance(cell.name.begin() + static_cast<ptrdiff_t>(oids_[c].size()), cell.name.end());
      columns[c].emplace(std::move(instance), std::move(cell));
    }
  }
  results->rows.clear();
  // The map yields instances in ascending order. An instance missing from the key column gets no
  // row, even if other columns have it.
  for (const auto& [instance, unused] : columns[static_cast<size_t>(key - oids_.begin())]) {
    ResultRow row;
    for (auto& column : columns) {
      auto cell = column.find(instance);
      // A hole becomes an absent cell instead of being skipped, so index i in a row still means
      // the i-th added OID.
      row.cells.push_back(cell == column.end() ? ResultCell{} : ResultCell{true, cell->second});
    }
    results->rows.push_back(std::move(row));
  }
  return NPmcResult::eSuccess;
}

NPmcResult::ECode GetData::GetAll(std::vector<VarBind>& answer) {
  if (!target_ || oids_.empty()) return NPmcResult::eNotInitialized;
  // Exchange accepts a successful answer only with one binding per name, so the callers may index
  // it like oids_.
  return Exchange(*target_, ber::kGetRequest, oids_, answer);
}

NPmcResult::ECode GetData::get_text(char* buffer, size_t size) {
  if (!buffer || size == 0) return NPmcResult::eInvalidArgument;
  std::vector<VarBind> answer;
  if (NPmcResult::ECode code = GetAll(answer)) return code;
  return ValueAsText(answer.front().value, buffer, size);
}

NPmcResult::ECode GetData::get_integers(int32_t* values, size_t count) {
  if (!values || count == 0 || count > oids_.size()) return NPmcResult::eInvalidArgument;
  std::vector<VarBind> answer;
  if (NPmcResult::ECode code = GetAll(answer)) return code;
  // Stops at the first value that cannot be converted; the ones before it are already written to
  // the caller's array.
  for (size_t i = 0; i < count; ++i)
    if (NPmcResult::ECode code = ValueAsInteger(answer[i].value, &values[i])) return code;
  return NPmcResult::eSuccess;
}

NPmcResult::ECode GetData::get_integer(int32_t* value) { return get_integers(value, 1); }

}  // namespace kvtpmc
