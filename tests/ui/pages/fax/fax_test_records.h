// Sender records of the fax tests: a registration name (and company), and lists of them.
#pragma once

#include "core/zolt/fax_records.h"

#include <string>
#include <vector>

namespace fax_test {

inline FaxSenderInfo Sender(const std::u16string& name, const std::u16string& company = u"") {
  FaxSenderInfo record{};
  std::char_traits<char16_t>::copy(record.registrationName, name.c_str(), name.size() + 1);
  std::char_traits<char16_t>::copy(record.company, company.c_str(), company.size() + 1);
  return record;
}

// Senders "S0", "S1" ...
inline std::vector<FaxSenderInfo> Stored(int count) {
  std::vector<FaxSenderInfo> list;
  for (int i = 0; i < count; ++i) list.push_back(Sender(u"S" + std::u16string(1, static_cast<char16_t>(u'0' + i))));
  return list;
}

}  // namespace fax_test
