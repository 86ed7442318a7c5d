// Admission of new recipients, the same-recipient rule and the short-number range.
#include <gtest/gtest.h>

#include "fax/recipients/fax_recipient_rules.h"

#include <string>

namespace {

// Calls the admission, duplicate and short-number rules directly with hand-built records; no
// window or registry takes part. Recipient gives a zeroed record with just a number and its kind,
// so two records built alike agree in every field, and a test changes single fields to see which
// ones count. The same number goes through several sets of facts, so only the facts explain a
// different code.
FaxAddressData Recipient(const std::u16string& number, WORD kind = 0) {
  FaxAddressData record{};
  record.numberKind = kind;
  std::char_traits<char16_t>::copy(record.number, number.c_str(), number.size() + 1);
  return record;
}

// The facts are, in order, the destination limit, the simple controller, one shared cover sheet,
// and whether the codes fit.
constexpr FaxAdmissionFacts kPlain = {86, FALSE, TRUE, TRUE};
constexpr FaxAdmissionFacts kSimpleShared = {86, TRUE, TRUE, TRUE};

TEST(FaxRecipientRules, AdmissionCodesInTheirOrder) {
  std::vector<FaxAddressData> list = {Recipient(u"0311112222")};
  EXPECT_EQ(uiCheckAdrInfo({}, Recipient(u"1"), kPlain), kFaxAdmitted);
  EXPECT_EQ(uiCheckAdrInfo(list, Recipient(u"0311112222"), kPlain), kFaxSameRecipient);
  // With a limit of 1 this number is both a duplicate and one too many; the full list outranks the
  // duplicate.
  EXPECT_EQ(uiCheckAdrInfo(list, Recipient(u"0311112222"), {1, FALSE, TRUE, TRUE}), kFaxListFull);
  EXPECT_EQ(uiCheckAdrInfo(list, Recipient(u"0311112222"), {1, FALSE, TRUE, FALSE}), kFaxCodesTooLong)
      << "codes that do not fit decide first";
  // The model may claim more than the saved block holds: the list stops at 86 all the same.
  std::vector<FaxAddressData> full;
  // The letter and digit make 86 different numbers, from A0 to H3 (85 % 26 is 7, 85 / 26 is 3), so
  // no duplicate can decide the result.
  for (int i = 0; i < 86; ++i) full.push_back(Recipient(std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                                         std::u16string(1, static_cast<char16_t>(u'0' + i / 26))));
  EXPECT_EQ(uiCheckAdrInfo(full, Recipient(u"new"), {100, FALSE, TRUE, TRUE}), kFaxListFull);
}

// The model's item 25 is capped at what a saved block holds; 0 admits nobody, not even the first
// recipient; no model is a limit of 0.
TEST(FaxRecipientRules, TheDestinationLimitAtItsEdges) {
  // The last row also guards the comparison's sign: 0xFFFFFFFF taken as -1 would pass below 86 and
  // come back as 65535.
  const struct {
    DWORD item;
    WORD limit;
  } rows[] = {{0, 0}, {1, 1}, {85, 85}, {86, 86}, {87, 86}, {100, 86}, {0xFFFF, 86}, {0xFFFFFFFF, 86}};
  for (const auto& row : rows) EXPECT_EQ(uiFaxDestinationLimit(row.item), row.limit) << row.item;
  EXPECT_EQ(uiFaxMaxDestinations(nullptr), 0);
  EXPECT_EQ(uiCheckAdrInfo({}, Recipient(u"1"), {0, FALSE, TRUE, TRUE}), kFaxListFull);
}

TEST(FaxRecipientRules, TheSimpleControllerTakesTwelveFaxNumbersOnOneCoverSheet) {
  std::vector<FaxAddressData> list;
  for (int i = 0; i < 12; ++i) list.push_back(Recipient(u"03" + std::u16string(1, static_cast<char16_t>(u'a' + i))));
  EXPECT_EQ(uiCheckAdrInfo(list, Recipient(u"0399"), kSimpleShared), kFaxNumberLimit);
  EXPECT_EQ(uiCheckAdrInfo(list, Recipient(u"123", 1), kSimpleShared), kFaxAdmitted) << "short numbers";
  EXPECT_EQ(uiCheckAdrInfo(list, Recipient(u"0399"), {86, TRUE, FALSE, TRUE}), kFaxAdmitted) << "own cover sheets";
  EXPECT_EQ(uiCheckAdrInfo(list, Recipient(u"0399"), kPlain), kFaxAdmitted);
  // This check takes no new recipient and judges the list as it stands: twelve pass, and the
  // thirteenth pushed below fails.
  EXPECT_EQ(uiCheckAdrInfoNoramlNum(list, kSimpleShared), kFaxAdmitted);
  list.push_back(Recipient(u"0399"));
  EXPECT_EQ(uiCheckAdrInfoNoramlNum(list, kSimpleShared), kFaxNumberLimit);
}

TEST(FaxRecipientRules, BoxAndRelayFieldsCountOnlyForTheirSetting) {
  FaxAddressData a = Recipient(u"0311112222");
  FaxAddressData b = a;
  b.boxPassword[0] = u'1';
  b.relayStation = 4;
  // 0 means the same recipient and 1 a different one; under setting 0 the differing password and
  // relay station are ignored.
  EXPECT_EQ(uiCheckSameAdrInfo(&a, &b), 0);
  a.commSetting = b.commSetting = 1;
  EXPECT_EQ(uiCheckSameAdrInfo(&a, &b), 1) << "box password of a confidential box";
  b.boxPassword[0] = u'\0';
  // The relay stations still differ here, but setting 1 does not look at them.
  EXPECT_EQ(uiCheckSameAdrInfo(&a, &b), 0);
  a.commSetting = b.commSetting = 2;
  EXPECT_EQ(uiCheckSameAdrInfo(&a, &b), 1) << "relay station";
  b.name[0] = u'x';
  a.commSetting = b.commSetting = 0;
  EXPECT_EQ(uiCheckSameAdrInfo(&a, &b), 1);
}

TEST(FaxRecipientRules, ShortNumbersWithinTheDeviceRange) {
  struct Row {
    const char* number;
    BOOL simple;
    UINT message;
  };
  // The top of the range is 200. "19*" passes because it covers 190 to 199, while "21*" starts at
  // 210. The same fault has its own message on the simple controller: 201 gives 5035 or 5100.
  const Row rows[] = {
      {"123", FALSE, 0},    {"000", FALSE, 5042}, {"000", TRUE, 5101}, {"201", FALSE, 5035}, {"201", TRUE, 5100},
      {"***", FALSE, 0},    {"19*", FALSE, 0},    {"21*", FALSE, 5035}, {"a12", FALSE, 5042}, {"", FALSE, 5042},
  };
  for (const Row& row : rows) EXPECT_EQ(uiShortNumberRule(row.number, 200, row.simple), row.message) << row.number;
}

}  // namespace
