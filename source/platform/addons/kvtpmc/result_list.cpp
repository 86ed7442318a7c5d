/*
 * Converts decoded SNMP values to the integers and C strings that callers ask for. The row getters
 * first find their cell through ResultRow::Cell, then hand its value to the shared converters,
 * which GetData also uses for scalars. An absent cell and an SNMPv2 exception value both end as
 * eNoSuchName, so a caller handles a missing object in one way.
 */
#include "platform/addons/kvtpmc/result_list.h"

#include <cstring>
#include <limits>

namespace kvtpmc {

bool CopyText(const std::string& text, char* buffer, size_t size) {
  if (!buffer || size == 0) return false;
  // One byte is kept for the terminator: "eth0/1" into a buffer of 4 gives "eth". A cut text still
  // counts as success.
  size_t length = std::min(text.size(), size - 1);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return true;
}

NPmcResult::ECode ValueAsInteger(const SnmpValue& value, int32_t* out) {
  if (!out) return NPmcResult::eInvalidArgument;
  int64_t number = 0;
  switch (value.type) {
    case ber::kInteger:
      number = value.integer;
      break;
    case ber::kCounter32:
    case ber::kGauge32:
    case ber::kTimeTicks:
    case ber::kCounter64:
      // Compared while still unsigned, because a large Counter64 would turn negative in the cast
      // and pass as a small number. A counter of 3000000000 gives eOutOfRange here but can still
      // be read as text.
      if (value.unsigned_ > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return NPmcResult::eOutOfRange;
      number = static_cast<int64_t>(value.unsigned_);
      break;
    case ber::kNoSuchObject:
    case ber::kNoSuchInstance:
    case ber::kEndOfMibView:
      return NPmcResult::eNoSuchName;
    default:
      return NPmcResult::eWrongType;
  }
  // Signed integers are decoded into 64 bits, so both ends of the 32-bit range need checking. The
  // output is left untouched on failure.
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
    return NPmcResult::eOutOfRange;
  *out = static_cast<int32_t>(number);
  return NPmcResult::eSuccess;
}

NPmcResult::ECode ValueAsText(const SnmpValue& value, char* buffer, size_t size) {
  std::string text;
  switch (value.type) {
    case ber::kOctetString:
    case ber::kOpaque:
      // Text ends at an embedded NUL, as the caller's C string would.
      text = value.octets.substr(0, value.octets.find('\0'));
      break;
    case ber::kIpAddress: {
      // Reads four bytes without a length check; DecodeValue guarantees that by refusing addresses
      // of another size. The unsigned type makes byte 192 print as 192 and not as a negative
      // number.
      const auto* b = reinterpret_cast<const uint8_t*>(value.octets.data());
      text = std::to_string(b[0]) + '.' + std::to_string(b[1]) + '.' + std::to_string(b[2]) + '.' + std::to_string(b[3]);
      break;
    }
    case ber::kObjectId:
      text = FormatOid(value.oid);
      break;
    case ber::kInteger:
      text = std::to_string(value.integer);
      break;
    case ber::kCounter32:
    case ber::kGauge32:
    case ber::kTimeTicks:
    case ber::kCounter64:
      text = std::to_string(value.unsigned_);
      break;
    case ber::kNoSuchObject:
    case ber::kNoSuchInstance:
    case ber::kEndOfMibView:
      return NPmcResult::eNoSuchName;
    default:
      return NPmcResult::eWrongType;
  }
  return CopyText(text, buffer, size) ? NPmcResult::eSuccess : NPmcResult::eInvalidArgument;
}

// Sets the pointer only on success, so callers must look at the code before using the cell. It
// points into the row and is valid only while cells stays unchanged.
NPmcResult::ECode ResultRow::Cell(size_t index, const ResultCell** cell) const {
  if (index >= cells.size()) return NPmcResult::eInvalidArgument;
  // A hole in the table is told apart from an index beyond the row, which is an argument error.
  if (!cells[index].present) return NPmcResult::eNoSuchName;
  *cell = &cells[index];
  return NPmcResult::eSuccess;
}

NPmcResult::ECode ResultRow::get_integer(size_t index, int32_t* value) const {
  const ResultCell* cell = nullptr;
  NPmcResult::ECode code = Cell(index, &cell);
  return code ? code : ValueAsInteger(cell->binding.value, value);
}

NPmcResult::ECode ResultRow::get_text(size_t index, char* buffer, size_t size) const {
  const ResultCell* cell = nullptr;
  NPmcResult::ECode code = Cell(index, &cell);
  return code ? code : ValueAsText(cell->binding.value, buffer, size);
}

NPmcResult::ECode ResultRow::get_oid_text(size_t index, char* buffer, size_t size) const {
  const ResultCell* cell = nullptr;
  NPmcResult::ECode code = Cell(index, &cell);
  if (code) return code;
  // Gives the name the agent returned, instance included, not the OID that was added.
  return CopyText(FormatOid(cell->binding.name), buffer, size) ? NPmcResult::eSuccess : NPmcResult::eInvalidArgument;
}

NPmcResult::ECode ResultRow::get_address_text(char* buffer, size_t size) const {
  // Rows built by GetData::get_data leave the address empty, so asking for it there gives
  // eNoSuchName.
  if (address.empty()) return NPmcResult::eNoSuchName;
  return CopyText(address, buffer, size) ? NPmcResult::eSuccess : NPmcResult::eInvalidArgument;
}

}  // namespace kvtpmc
