// Texts of the resource module that the driver parses rather than shows: the character-class
// lists of the edit controls, the sign and decimal-point characters and the numbers read as text.
#include "platform/res/data_module.h"
#include "platform/res/resource.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kvt::res {
namespace {

class ModuleTexts : public ::testing::Test {
 protected:
  // Loads the module afresh for each test. A failed load leaves a null handle, which each test
  // asserts against before reading any text.
  void SetUp() override { module_ = LoadDataModule(std::string(KVT_BIN_DIR) + "/kvtres.vrm"); }
  void TearDown() override {
    if (module_ != nullptr) FreeDataModule(module_);
  }
  // A buffer size of 0 makes LoadStringW store a pointer to the resource text itself in `text` and
  // return its length. That text need not end in a NUL, so the copy goes by length. Narrowing each
  // WCHAR to char suits the ASCII texts read here; a missing id gives an empty string.
  std::string Text(UINT id) {
    LPWSTR text = nullptr;
    const INT length = LoadStringW(module_, id, reinterpret_cast<LPWSTR>(&text), 0);
    return length > 0 ? std::string(text, text + length) : std::string();
  }
  HMODULE module_ = nullptr;
};

// Comma-separated hexadecimal byte values, as the class-table builder reads them.
std::vector<int> HexBytes(const std::string& text) {
  std::vector<int> values;
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, ',');) {
    // `std::stoi` stops at the first character it can't read, so "3G" would pass as 3 if `used`
    // were not compared with the item's length.
    size_t used = 0;
    const int value = std::stoi(item, &used, 16);
    EXPECT_EQ(used, item.size()) << text;
    EXPECT_TRUE(value >= 0 && value <= 0xFF) << text;
    values.push_back(value);
  }
  return values;
}

TEST_F(ModuleTexts, CharacterClassListsAreWellFormedRangesAndBytes) {
  ASSERT_NE(module_, nullptr);
  enum Kind { Ranges1, Ranges2, Singles1, Pairs2 };
  struct List {
    UINT id;
    Kind kind;
  } const lists[] = {{9219, Ranges1}, {9220, Ranges1}, {9221, Ranges1}, {9222, Ranges2}, {9223, Ranges1}, {9224, Ranges1},
                     {9225, Ranges1}, {9226, Ranges1}, {9227, Ranges1}, {9228, Ranges1}, {9229, Ranges1}, {9230, Ranges1},
                     {9231, Ranges1}, {9232, Ranges2}, {9233, Ranges2}, {9234, Ranges1}, {9235, Ranges1}, {9236, Pairs2},
                     {9237, Singles1}, {9238, Singles1}, {9285, Ranges1}};
  for (const List& list : lists) {
    const std::string text = Text(list.id);
    ASSERT_FALSE(text.empty()) << list.id;
    const std::vector<int> v = HexBytes(text);
    // Values per entry: low and high for Ranges1, lead and trail byte for Pairs2, two such pairs
    // for Ranges2, one for Singles1.
    const size_t group = list.kind == Ranges1 || list.kind == Pairs2 ? 2 : list.kind == Ranges2 ? 4 : 1;
    ASSERT_EQ(v.size() % group, 0u) << list.id << " " << text;
    for (size_t i = 0; list.kind == Ranges1 && i < v.size(); i += 2) EXPECT_LE(v[i], v[i + 1]) << list.id;
    // Each end is joined lead byte first before comparing, so 0x81,0x40 counts as 0x8140.
    // Comparing byte by byte would reject a valid range whose last trail byte is smaller than its
    // first.
    for (size_t i = 0; list.kind == Ranges2 && i < v.size(); i += 4) EXPECT_LE(v[i] << 8 | v[i + 1], v[i + 2] << 8 | v[i + 3]) << list.id;
  }
  EXPECT_EQ(HexBytes(Text(9219)), (std::vector<int>{0x30, 0x39}));  // the digits
  EXPECT_EQ(HexBytes(Text(9236)), (std::vector<int>{0x81, 0x40}));  // the double-byte space
}

TEST_F(ModuleTexts, SignsDecimalPointAndNumbersReadAsText) {
  ASSERT_NE(module_, nullptr);
  EXPECT_EQ(Text(9239), "+");
  EXPECT_EQ(Text(9240), "-");
  EXPECT_EQ(Text(9241), ".");
  for (UINT id : {4640u, 4641u, 4642u, 4643u, 4644u, 4645u, 4646u, 4647u, 4648u, 5183u, 5186u}) {
    const std::string text = Text(id);
    // One to three decimal digits, with no sign or blank, so 999 is the largest number accepted.
    EXPECT_TRUE(!text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos) << id << ": " << text;
  }
}

}  // namespace
}  // namespace kvt::res
