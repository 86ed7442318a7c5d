// The fax recipients as a "TLVX001" block, and the check of a stored block's count.
#include "core/zolt/fax_block.h"
#include "exports/upgrade_printer_properties.h"
#include "framework/ui_fax_address.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Recipient lists are turned into one allocated block, checked byte by byte and read back, which
// pins the layout: a head of 1442 bytes, then 742 bytes for each recipient. Further tests hold the
// two bounds, the longest list that may be stored and a count that must fit the block's real size.
// A block that was made belongs to the caller, who releases it with GlobalFree.
FaxAddressData Recipient(const std::u16string& number) {
  FaxAddressData data{};
  // copy writes no terminator; the zeroed record supplies it for a number shorter than the field.
  number.copy(data.number, 128);
  return data;
}

TEST(FaxAddressBlock, RecipientsOldestFirstFromByte1442) {
  UiFaxAdrInfo info{};
  std::u16string(u"Title").copy(info.title, 40);
  std::u16string(u"Comment").copy(info.comment, 670);
  for (const char16_t* number : {u"A", u"B", u"C"}) info.recipients.push_back(Recipient(number));
  DWORD bytes = 0;
  BYTE* block = uiFaxAdr_MakeAddressBlock(&info, &bytes);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(bytes, 3u * 742 + 1442);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(block)), u"TLVX001");
  WORD count = 0;
  // The tag's seven characters and its terminator take 16 bytes, so the count follows at byte 16.
  std::memcpy(&count, block + 16, 2);
  EXPECT_EQ(count, 3);
  // From 18 to 100 there is room for 40 characters and a terminator, and from 100 to 1442 for 670
  // and a terminator, the same limits as the copies above.
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(block + 18)), u"Title");
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(block + 100)), u"Comment");
  for (int i = 0; i < 3; ++i) {
    // The records start at bytes 1442, 2184 and 2926.
    const auto* record = reinterpret_cast<const FaxAddressData*>(block + 1442 + i * 742);
    EXPECT_EQ(std::u16string(record->number), std::u16string(1, static_cast<char16_t>(u'A' + i)));
  }
  UiFaxAdrInfo read{};
  ASSERT_TRUE(uiFaxAdr_ReadAddressBlock(block, bytes, &read));
  EXPECT_EQ(read.recipients.size(), 3u);
  // The third record ends at byte 3668, so 3667 bytes cut it by one and the read must fail.
  EXPECT_FALSE(uiFaxAdr_ReadAddressBlock(block, bytes - 1, &read)) << "a block short of its records";
  EXPECT_EQ(ui_FaxBlockBytes(block), static_cast<LONG>(bytes));
  GlobalFree(block);
}

// A list longer than the store keeps is refused, never cut.
TEST(FaxAddressBlock, ListBeyondTheStoreIsRefused) {
  UiFaxAdrInfo info{};
  // Exactly the maximum is still accepted; the one recipient added below tips it over.
  info.recipients.assign(kFaxMaxDestinations, Recipient(u"1"));
  DWORD bytes = 0;
  BYTE* block = uiFaxAdr_MakeAddressBlock(&info, &bytes);
  ASSERT_NE(block, nullptr);
  GlobalFree(block);
  info.recipients.push_back(Recipient(u"2"));
  EXPECT_EQ(uiFaxAdr_MakeAddressBlock(&info, &bytes), nullptr);
}

// A stored block whose count claims more records than its bytes hold is never sized by its count.
TEST(FaxAddressBlock, StoredCountIsCheckedAgainstTheBlock) {
  UiFaxAdrInfo info{};
  info.recipients.assign(2, Recipient(u"1"));
  DWORD bytes = 0;
  BYTE* block = uiFaxAdr_MakeAddressBlock(&info, &bytes);
  ASSERT_NE(block, nullptr);
  // Five records would need 1442 + 5 * 742 = 5152 bytes, but the block was made for two, 2926
  // bytes. The mismatch gives -1, while a null block gives 0.
  const WORD lie = 5;
  std::memcpy(block + 16, &lie, 2);
  EXPECT_EQ(ui_FaxBlockBytes(block), -1);
  EXPECT_EQ(ui_FaxBlockBytes(nullptr), 0);
  GlobalFree(block);
}

}  // namespace
