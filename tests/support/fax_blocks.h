// Fax address blocks for tests: a header and one record per destination, names and numbers filled in.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "core/zolt/fax_records.h"

namespace kvt::test {

struct FaxDestinationText {
  std::u16string number;
  std::u16string name;
  std::u16string company;
};

// A whole block of the destinations given; the count word may be set apart from the records.
inline std::vector<BYTE> FaxBlock(const std::vector<FaxDestinationText>& destinations, std::u16string title = u"",
                                  std::u16string comment = u"") {
  std::vector<BYTE> block(FaxAddressInfoSize(static_cast<DWORD>(destinations.size())));
  FaxAddressHeaderInfo header{};
  std::memcpy(header.tag, kFaxAddressTag, sizeof(kFaxAddressTag));
  header.count = static_cast<WORD>(destinations.size());
  title.copy(header.title, 40);
  comment.copy(header.comment, 670);
  std::memcpy(block.data(), &header, sizeof(header));
  for (size_t i = 0; i < destinations.size(); ++i) {
    FaxAddressData d{};
    destinations[i].number.copy(d.number, 128);
    destinations[i].name.copy(d.name, 40);
    destinations[i].company.copy(d.company, 82);
    std::memcpy(block.data() + FaxAddressInfoSize(static_cast<DWORD>(i)), &d, sizeof(d));
  }
  return block;
}

// n destinations named "Recipient <i>" with the number "0<i>".
inline std::vector<BYTE> FaxBlockOf(size_t n) {
  std::vector<FaxDestinationText> list;
  for (size_t i = 0; i < n; ++i) {
    const std::u16string digit(1, static_cast<char16_t>(u'0' + i % 10));
    list.push_back({u"0" + digit, u"Recipient " + digit, u"Company " + digit});
  }
  return FaxBlock(list);
}

}  // namespace kvt::test
