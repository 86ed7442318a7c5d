/*
 * Tests the 980-byte user setting record that is built from the printer data and written back to
 * it. SetUp seeds a few printer data items; DMA_GetUserSettingInfo packs them behind a header with
 * version and model name, and DMA_SetUserSettingInfo unpacks a record into the items again. The
 * tests reach record fields by byte offset, and those offsets depend on the record's version.
 */
#include "dma_api_fixture.h"

#include "core/usersettings/user_setting_info.h"

#include <gtest/gtest.h>

namespace kvt::test {
namespace {

class DmaApiUserTest : public DmaApiTest {
 protected:
  // Each seeded value is recognizable at its place in the record, such as 0x2174 as the driver
  // version and 5 at byte 624.
  void SetUp() override {
    DmaApiTest::SetUp();
    SetItem(0x200B, 3, 2, 0x2174);
    SetItemText(0x1409, u"Dept-7");
    SetItemText(0x141E, u"Owner");
    SetItemText(0x1436, u"Keeps");
    SetItem(0x142D, 8, 1, 5);
    SetItem(0x1431, 1, 4, 1);
    SetItem(0x143A, 3, 2, 3);
  }
  // Reads up to the first NUL, so the field at this offset must be ended.
  static std::u16string At(const UserSettingInfo& record, DWORD offset) {
    return std::u16string(reinterpret_cast<const char16_t*>(reinterpret_cast<const BYTE*>(&record) + offset));
  }
  // Copies the text with its NUL and does not check the field's length; the caller must choose a
  // text that fits.
  static void Put(UserSettingInfo* record, DWORD offset, const std::u16string& text) {
    std::memcpy(reinterpret_cast<BYTE*>(record) + offset, text.c_str(), 2 * (text.size() + 1));
  }
};

TEST_F(DmaApiUserTest, RecordIsBuiltFromThePrinterDataAndTheModelName) {
  std::memset(info.modelName, 'M', sizeof info.modelName);  // not ended within its field
  UserSettingInfo record;
  uint32_t size = 0;
  EXPECT_EQ(DMA_GetUserSettingInfo(&info, nullptr, &size), DMA_ERR_BUFFER_SIZE);
  EXPECT_EQ(size, 980u);
  // One byte short is refused, and the size must be raised again because the next call reuses it.
  size = 979;
  EXPECT_EQ(DMA_GetUserSettingInfo(&info, &record, &size), DMA_ERR_BUFFER_SIZE);
  EXPECT_EQ(DMA_GetUserSettingInfo(&info, &record, &size), DMA_OK);
  EXPECT_EQ(record.wVersion, 3);
  EXPECT_EQ(record.wDriverVersion, 0x2174);
  EXPECT_EQ(record.wDocPartSize, 354);
  EXPECT_EQ(std::u16string(record.szModelName), std::u16string(31, u'M'));  // 31 and the NUL
  EXPECT_EQ(At(record, 74), u"Dept-7");
  EXPECT_EQ(At(record, 432), u"Owner");
  EXPECT_EQ(reinterpret_cast<const BYTE*>(&record)[624], 5);
  EXPECT_EQ(reinterpret_cast<const BYTE*>(&record)[628], 1);
  EXPECT_EQ(reinterpret_cast<const BYTE*>(&record)[640], 3);
}

TEST_F(DmaApiUserTest, RecordRoundTripsThroughThePrinterData) {
  UserSettingInfo record;
  uint32_t size = sizeof record;
  ASSERT_EQ(DMA_GetUserSettingInfo(&info, &record, &size), DMA_OK);
  Put(&record, 432, u"NewOwner");
  Put(&record, 136, u"user@example.com");
  // The value 1 differs from the stored 0x2174, so a header that was written back would show in
  // item 0x200B.
  record.wDriverVersion = 1;  // the header is never written
  EXPECT_EQ(DMA_SetUserSettingInfo(&info, &record), DMA_OK);
  EXPECT_EQ(ItemText(0x141E), u"NewOwner");
  EXPECT_EQ(ItemText(0x141B), u"user@example.com");
  EXPECT_EQ(ItemValue(0x200B), 0x2174u);
  UserSettingInfo back;
  ASSERT_EQ(DMA_GetUserSettingInfo(&info, &back, &size), DMA_OK);
  // The two data parts are compared without the header, whose driver version differs between the
  // records on purpose.
  EXPECT_EQ(std::memcmp(&back.abDocPart, &record.abDocPart, sizeof back.abDocPart), 0);
  EXPECT_EQ(std::memcmp(&back.abPrnPart, &record.abPrnPart, sizeof back.abPrnPart), 0);
}

TEST_F(DmaApiUserTest, OlderRecordsAreBroughtUpAndUnknownVersionsRefused) {
  UserSettingInfo old{};
  old.wVersion = 1;
  // Version 1 keeps the owner at byte 72, while version 3 has it at 432.
  Put(&old, 72, u"V1Owner");  // 0x141E where version 1 kept it
  SetItem(0x142B, 8, 1, 1);
  EXPECT_EQ(DMA_SetUserSettingInfo(&info, &old), DMA_OK);
  EXPECT_EQ(ItemText(0x141E), u"V1Owner");
  EXPECT_EQ(ItemText(0x1436), u"Keeps");  // not in version 1: unchanged
  // SetUp stored 3 here, so the 7 can only come from the update.
  EXPECT_EQ(ItemValue(0x143A), 7u);       // reset for an older record

  const std::vector<BYTE> before = Snapshot();
  // 0 and 4 lie directly outside versions 1 and 3, which are accepted in these tests.
  for (WORD version : {0, 4, 0xFFFF}) {
    UserSettingInfo record{};
    record.wVersion = version;
    EXPECT_EQ(DMA_SetUserSettingInfo(&info, &record), DMA_ERR_FAILED) << version;
  }
  EXPECT_EQ(DMA_SetUserSettingInfo(nullptr, &old), DMA_ERR_FAILED);
  EXPECT_EQ(DMA_SetUserSettingInfo(&info, nullptr), DMA_ERR_FAILED);
  uint32_t size = 980;
  // A null record is a size query when the size is 0; with 980 it is an error.
  EXPECT_EQ(DMA_GetUserSettingInfo(&info, nullptr, &size), DMA_ERR_FAILED);
  // Only the pointer in the record is cleared; the fixture still owns the buffer, so the snapshot
  // remains comparable.
  info.printerData = nullptr;
  EXPECT_EQ(DMA_SetUserSettingInfo(&info, &old), DMA_ERR_FAILED);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace kvt::test
