// An independent writer of phone-book files for the tests: it lays out the bytes from the format's
// tables by hand, so that the library's own encoder is not what its reader is checked against.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace phone_test {

void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v);
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v);
uint16_t Get16(const std::vector<uint8_t>& b, size_t at);
uint32_t Get32(const std::vector<uint8_t>& b, size_t at);

struct Kojin {
  std::array<std::string, 13> texts;
  std::array<std::string, 3> ext;
  uint16_t numberA = 0;
  uint16_t numberB = 0;
  uint8_t lineKind = 0;
  uint8_t commMode = 0;
  uint8_t option = 0;
  uint8_t commSetting = 0;
  uint8_t relayOutput = 0;
};

// An individual record in the "0200" form.
std::vector<uint8_t> KojinBytes(const Kojin& k);
// A group record with the given member slots; further counts slots written beyond n.
std::vector<uint8_t> GroupBytes(const std::string& name, const std::string& reading,
                                const std::vector<uint16_t>& members, uint16_t further = 0);

class TelBuilder {
 public:
  explicit TelBuilder(bool layout0200 = true) : layout0200_(layout0200) {
    version = layout0200 ? "0200" : "0100";
  }
  std::string magic = "RURU";
  std::string version;
  int individualCount = -1;  // -1: the number of individuals added
  int groupCount = -1;
  uint16_t maxIndividuals = 9999;
  uint16_t maxGroups = 5000;
  std::array<std::string, 5> okonomi;

  // Adds a record and points the slot's entry at it.
  void Individual(uint16_t slot, uint8_t tab, const std::vector<uint8_t>& record);
  void Group(uint16_t slot, uint8_t tab, const std::vector<uint8_t>& record);

  std::vector<uint8_t> Build() const;

  // File offset of an entry, by the layout being built.
  size_t IndividualEntryAt(uint16_t slot) const;
  size_t GroupEntryAt(uint16_t slot) const;

 private:
  struct Item {
    bool group;
    uint16_t slot;
    uint8_t tab;
    std::vector<uint8_t> record;
  };
  bool layout0200_;
  std::vector<Item> items_;
};

}  // namespace phone_test
