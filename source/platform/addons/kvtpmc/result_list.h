// Result lists: rows of values as answered, read as integer, text or instance OID.
#pragma once

#include <string>
#include <vector>

#include "platform/addons/kvtpmc/pmc.h"
#include "platform/addons/kvtpmc/snmp_message.h"

namespace kvtpmc {

// One value as a caller reads it; absent when the row has no cell in that column.
NPmcResult::ECode ValueAsInteger(const SnmpValue& value, int32_t* out);
NPmcResult::ECode ValueAsText(const SnmpValue& value, char* buffer, size_t size);

struct ResultCell {
  bool present = false;
  VarBind binding;
};

class ResultRow final : public IPmcResultRow {
 public:
  std::vector<ResultCell> cells;
  std::string address;

  size_t value_count() const override { return cells.size(); }
  NPmcResult::ECode get_integer(size_t index, int32_t* value) const override;
  NPmcResult::ECode get_text(size_t index, char* buffer, size_t size) const override;
  NPmcResult::ECode get_oid_text(size_t index, char* buffer, size_t size) const override;
  NPmcResult::ECode get_address_text(char* buffer, size_t size) const override;

 private:
  NPmcResult::ECode Cell(size_t index, const ResultCell** cell) const;
};

class ResultList final : public IPmcResultList {
 public:
  std::vector<ResultRow> rows;

  size_t begin() const override { return 0; }
  size_t end() const override { return rows.size(); }
  const IPmcResultRow* row(size_t position) const override {
    return position < rows.size() ? &rows[position] : nullptr;
  }
  size_t advance(size_t position) const override { return position < rows.size() ? position + 1 : position; }
  void release() override { delete this; }
};

// Copies text into a caller's buffer, cut to size - 1 bytes; false for no buffer.
bool CopyText(const std::string& text, char* buffer, size_t size);

}  // namespace kvtpmc
