/*
 * Covers the calls that read or write one item by its DmaID: numbers, strings, passwords, cover
 * sheet texts and fonts. Values are written through the call under test and checked through the
 * core or in the raw bytes, and many are then read back. Reads of texts and fonts share a size
 * protocol: a null buffer with size 0, or a buffer that is too short, gives DMA_ERR_BUFFER_SIZE
 * and puts the needed size into the caller's variable. Later calls often reuse that variable, so
 * the order of the steps matters.
 */
#include "dma_api_fixture.h"


#include <gtest/gtest.h>

namespace kvt::test {
namespace {

using DmaApiValuesTest = DmaApiTest;

TEST_F(DmaApiValuesTest, NumbersGoThroughTheItemsStoredTypeAndRefuseStringsAndFonts) {
  EXPECT_EQ(DMA_SetValue(&info, 0x0007, 2), DMA_OK);  // dmOrientation
  EXPECT_EQ(ItemValue(0x0007), 2u);
  // Of 0x1234 only 0x34 is stored, at byte 578. Byte 579 must stay 0, which shows that the write
  // does not run into its neighbor.
  EXPECT_EQ(DMA_SetValue(&info, 0x012C, 0x1234), DMA_OK);  // a byte item takes the low byte
  EXPECT_EQ(devmode[578], 0x34);
  EXPECT_EQ(devmode[579], 0);
  // In memory 0x100 is 00 01 00 00, so the first byte is 0 and the flag reads as off.
  EXPECT_EQ(DMA_SetValue(&info, 0x01C7, 0x100), DMA_OK);  // flag 0x0507: only the first byte counts
  EXPECT_EQ(ItemValue(0x0507), 0u);
  EXPECT_EQ(DMA_SetValue(&info, 0x01C7, 1), DMA_OK);
  uint32_t value = 99;
  EXPECT_EQ(DMA_GetValue(&info, 0x01C7, &value), DMA_OK);
  EXPECT_EQ(value, 1u);
  EXPECT_EQ(DMA_GetValue(&info, 0x012C, &value), DMA_OK);
  EXPECT_EQ(value, 0x34u);

  // Reading and writing must refuse an id with the same code, so one result serves both calls.
  struct Case {
    DWORD dmaId;
    int32_t result;
  } cases[] = {{0x0103, DMA_ERR_IS_STRING},   {0x0130, DMA_ERR_IS_FONT},       {DMA_ID_COVER_TITLE, DMA_ERR_IS_STRING},
               {0x9001, DMA_ERR_IS_STRING},   {0x0502, DMA_ERR_NO_ITEM},       {0x3000, DMA_ERR_NO_ITEM}};
  for (const Case& c : cases) {
    // A nonzero start value shows that a refused read still clears the output.
    value = 7;
    EXPECT_EQ(DMA_GetValue(&info, c.dmaId, &value), c.result) << std::hex << c.dmaId;
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(DMA_SetValue(&info, c.dmaId, 1), c.result) << std::hex << c.dmaId;
  }
}

TEST_F(DmaApiValuesTest, StringsAreSizedInCharactersAndKeepRoomForTheirNul) {
  uint32_t length = 0;
  EXPECT_EQ(DMA_GetStringData(&info, 0x0103, nullptr, &length), DMA_ERR_BUFFER_SIZE);
  // The item is empty at this point, so 32 is the size of the field and not of its text.
  EXPECT_EQ(length, 32u);
  const std::string full(32, 'M');
  // Thirty-two characters would leave no place for the NUL; 31 is the longest text accepted.
  EXPECT_EQ(DMA_SetStringData(&info, 0x0103, full.c_str(), 32), DMA_ERR_TOO_LONG);
  EXPECT_EQ(DMA_SetStringData(&info, 0x0103, full.c_str(), 31), DMA_OK);
  EXPECT_EQ(ItemText(0x0103), std::u16string(31, u'M'));
  char buffer[64] = {};
  length = 31;
  EXPECT_EQ(DMA_GetStringData(&info, 0x0103, buffer, &length), DMA_ERR_BUFFER_SIZE);
  EXPECT_EQ(length, 32u);
  EXPECT_EQ(DMA_GetStringData(&info, 0x0103, buffer, &length), DMA_OK);
  EXPECT_EQ(std::string(buffer), std::string(31, 'M'));

  // Item 0x0149 holds bytes and is sized in bytes.
  EXPECT_EQ(DMA_GetStringData(&info, 0x0149, nullptr, &(length = 0)), DMA_ERR_BUFFER_SIZE);
  // The count includes the NUL, so 48 bytes is the longest text this item takes.
  EXPECT_EQ(length, 49u);
  const std::string job(49, 'J');
  EXPECT_EQ(DMA_SetStringData(&info, 0x0149, job.c_str(), 49), DMA_ERR_TOO_LONG);
  EXPECT_EQ(DMA_SetStringData(&info, 0x0149, job.c_str(), 48), DMA_OK);
  // Read as single bytes, because this item is not stored as UTF-16.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&devmode[693])), std::string(48, 'J'));
  EXPECT_EQ(DMA_GetStringData(&info, 0x0149, buffer, &length), DMA_OK);
  EXPECT_EQ(std::string(buffer), std::string(48, 'J'));
}

TEST_F(DmaApiValuesTest, DoubleByteTextIsConvertedWithinTheCallersLength) {
  ASSERT_TRUE(SetAnsiCodePage(932));
  std::u16string wide;
  for (int i = 0; i < 31; ++i) wide += u'\u30C6';
  SetItemText(0x0103, wide);
  // 31 characters need 62 bytes and the NUL: the largest length in characters is not enough.
  std::vector<char> buffer(64, 'x');
  // This is the full field size in characters, but 31 double-byte characters need 31 * 2 + 1 = 63
  // bytes.
  uint32_t length = 32;
  EXPECT_EQ(DMA_GetStringData(&info, 0x0103, buffer.data(), &length), DMA_ERR_BUFFER_SIZE);
  EXPECT_EQ(length, 63u);
  // The filler survives directly behind the 32 bytes the caller offered, so the failed call did
  // not write there.
  EXPECT_EQ(buffer[32], 'x');
  EXPECT_EQ(DMA_GetStringData(&info, 0x0103, buffer.data(), &length), DMA_OK);
  EXPECT_EQ(std::string(buffer.data()).size(), 62u);

  // The length counts bytes: six bytes make three characters.
  EXPECT_EQ(DMA_SetStringData(&info, 0x0103, kSjisTest.c_str(), 6), DMA_OK);
  EXPECT_EQ(ItemText(0x0103), kWideTest);
  length = 0;
  EXPECT_EQ(DMA_GetStringData_StrLength(&info, 0x0103, nullptr, &length), DMA_ERR_BUFFER_SIZE);
  // This variant reports the text's own need, six bytes and a NUL, where the plain one started
  // from the field's 32 characters.
  EXPECT_EQ(length, 7u);
  EXPECT_EQ(DMA_GetStringData_StrLength(&info, 0x0103, buffer.data(), &length), DMA_OK);
  EXPECT_EQ(std::string(buffer.data()), kSjisTest);
  // A lead byte without its trail byte cannot be converted.
  EXPECT_EQ(DMA_SetStringData(&info, 0x0103, "\x83", 1), DMA_ERR_FAILED);
  // The failed conversion left the earlier text in place.
  EXPECT_EQ(ItemText(0x0103), kWideTest);
}

TEST_F(DmaApiValuesTest, StrLengthVariantsSizeByTheTextAndClearTheItem) {
  // A longer text goes in first, so remains of it would show behind the shorter one.
  SetItemText(0x0103, std::u16string(30, u'a'));
  EXPECT_EQ(DMA_SetStringData_StrLength(&info, 0x0103, "abc", 3), DMA_OK);
  // The item takes bytes 224 to 287. "abc" and its NUL fill eight of them, and the rest must be
  // zero instead of leftover letters.
  for (size_t i = 224 + 8; i < 288; ++i) EXPECT_EQ(devmode[i], 0) << i;
  EXPECT_EQ(ItemText(0x0103), u"abc");
  char buffer[8] = {};
  // Room for the three letters but not for the NUL; the size becomes 4.
  uint32_t length = 3;
  EXPECT_EQ(DMA_GetStringData_StrLength(&info, 0x0103, buffer, &length), DMA_ERR_BUFFER_SIZE);
  EXPECT_EQ(length, 4u);
  const std::string tooLong(32, 'z');  // 66 bytes with the NUL in a 64-byte item
  EXPECT_EQ(DMA_SetStringData_StrLength(&info, 0x0103, tooLong.c_str(), 32), DMA_ERR_TOO_LONG);
  EXPECT_EQ(ItemText(0x0103), u"abc");
  // The caller's length bounds the text even when it does not end there.
  EXPECT_EQ(DMA_SetStringData_StrLength(&info, 0x0103, "xyzUNENDED", 3), DMA_OK);
  EXPECT_EQ(ItemText(0x0103), u"xyz");
}

// A password is stored XORed with "kbre" and then in Base64; the stored forms below were worked out
// by hand: "secret-12345" gives the bytes 18 07 11 17 0E 16 5F 54 59 51 46 50, "a" the byte 0A.
TEST_F(DmaApiValuesTest, PasswordsAreStoredScrambledAndNeverHandedOut) {
  // The size reported for a password id is that of the plain text, while the item holds the longer
  // Base64 form. For "a", 0x61 XOR 0x6B is 0x0A, which encodes as "Cg==".
  struct Case {
    DWORD dmaId;
    DWORD item;
    uint32_t plainChars;
    std::string password;
    std::string stored;
  } cases[] = {{0x9001, 0x1427, 13, "secret-12345", "GAoDOm8NO9IZNVHM"},
               {0x9005, 0x0742, 21, std::string(21, 'p'), "GxICFRsSAhUbEgIVGxICFRsSAhUb"},
               {0x9008, 0x1441, 13, "a", "Cg=="}};
  for (const Case& c : cases) {
    uint32_t length = 0;
    EXPECT_EQ(DMA_GetStringData(&info, c.dmaId, nullptr, &length), DMA_ERR_BUFFER_SIZE);
    EXPECT_EQ(length, c.plainChars);
    EXPECT_EQ(DMA_SetStringData(&info, c.dmaId, c.password.c_str(), static_cast<uint32_t>(c.password.size())), DMA_OK);
    EXPECT_EQ(ItemText(c.item), std::u16string(c.stored.begin(), c.stored.end()));
    char buffer[64] = {};
    // The whole buffer is offered, so the refusal that follows is not about size.
    length = sizeof buffer;
    EXPECT_EQ(DMA_GetStringData(&info, c.dmaId, buffer, &length), DMA_ERR_FAILED);
    EXPECT_EQ(buffer[0], '\0');
    // The stored form is what the other functions reach.
    EXPECT_EQ(DMA_GetStringData_StrLength(&info, c.dmaId, buffer, &length), DMA_OK);
    EXPECT_EQ(std::string(buffer), c.stored);
  }

  // Still the form stored by the first case: 12 characters became 16 in Base64, which with the NUL
  // exactly fill the item's 17.
  const std::u16string kept = ItemText(0x1427);
  // Fourteen characters already exceed the plain-text size of 13, before any encoding matters.
  EXPECT_EQ(DMA_SetStringData(&info, 0x9001, "0123456789abcd", 14), DMA_ERR_TOO_LONG);
  // 13 characters are within the plain-text size, but their 20-character Base64 form and its NUL
  // do not fit the 17 characters of the item.
  EXPECT_EQ(DMA_SetStringData(&info, 0x9001, "0123456789abc", 13), DMA_ERR_TOO_LONG);
  EXPECT_EQ(ItemText(0x1427), kept);
  // An empty password empties the item, with no encoded form left behind.
  EXPECT_EQ(DMA_SetStringData(&info, 0x9001, "", 0), DMA_OK);
  EXPECT_EQ(ItemText(0x1427), u"");
}

TEST_F(DmaApiValuesTest, CoverSheetTextsLiveInTheFaxBlockHeader) {
  EXPECT_EQ(DMA_SetStringData(&info, DMA_ID_COVER_TITLE, "Quarterly", 9), DMA_OK);
  // Storing a cover text also tags a block that was still zeroed.
  EXPECT_EQ(std::memcmp(fax.data(), u"TLVX001", 16), 0);
  const std::string comment(670, 'c');
  EXPECT_EQ(DMA_SetStringData(&info, DMA_ID_COVER_COMMENT, comment.c_str(), 670), DMA_OK);
  // The title field has 41 characters including the NUL, so 40 is the most it takes. The refusal
  // must leave "Quarterly", which is read back below.
  EXPECT_EQ(DMA_SetStringData(&info, DMA_ID_COVER_TITLE, std::string(41, 't').c_str(), 41), DMA_ERR_TOO_LONG);
  uint32_t length = 0;
  EXPECT_EQ(DMA_GetStringData(&info, DMA_ID_COVER_TITLE, nullptr, &length), DMA_ERR_BUFFER_SIZE);
  // Cover texts are sized by their content: nine characters and the NUL.
  EXPECT_EQ(length, 10u);
  char title[16] = {};
  EXPECT_EQ(DMA_GetStringData(&info, DMA_ID_COVER_TITLE, title, &length), DMA_OK);
  EXPECT_EQ(std::string(title), "Quarterly");
  std::vector<char> text(671);
  length = 671;
  EXPECT_EQ(DMA_GetStringData(&info, DMA_ID_COVER_COMMENT, text.data(), &length), DMA_OK);
  EXPECT_EQ(std::string(text.data()), comment);
  // A title that fills its field without a NUL is read within the field.
  std::memset(fax.data() + 18, 'A', 82);
  length = sizeof title;
  EXPECT_EQ(DMA_GetStringData(&info, DMA_ID_COVER_TITLE, title, &length), DMA_ERR_BUFFER_SIZE);
  EXPECT_EQ(length, 42u);
  info.faxAddressInfo = nullptr;
  // Without a fax block the cover ids count as missing items, not as a general failure.
  EXPECT_EQ(DMA_SetStringData(&info, DMA_ID_COVER_TITLE, "x", 1), DMA_ERR_NO_ITEM);
}

TEST_F(DmaApiValuesTest, FontsTravelAsTheSixtyByteAnsiLayout) {
  uint32_t size = 0;
  EXPECT_EQ(DMA_GetLogFontData(&info, 0x0130, nullptr, &size), DMA_ERR_BUFFER_SIZE);
  EXPECT_EQ(size, 60u);
  // Zeroed first, because the final comparison covers all 60 bytes, including those behind the
  // face name.
  DmaLogFontA font{};
  font.lfHeight = -24;
  font.lfEscapement = 450;
  font.lfWeight = 700;
  font.lfItalic = 1;
  font.lfCharSet = 128;
  font.lfQuality = 2;
  std::strcpy(font.lfFaceName, "Arial");
  // The size must be exactly 60, and the two wrong directions have different codes: 61 is too
  // long, 59 too small.
  EXPECT_EQ(DMA_SetLogFontData(&info, 0x0130, &font, 61), DMA_ERR_TOO_LONG);
  EXPECT_EQ(DMA_SetLogFontData(&info, 0x0130, &font, 59), DMA_ERR_BUFFER_SIZE);
  EXPECT_EQ(DMA_SetLogFontData(&info, 0x0130, &font, 60), DMA_OK);
  LOGFONTW stored;
  // Copied out of the byte array, so the wide structure is not read in place at byte 588.
  std::memcpy(&stored, &devmode[588], sizeof stored);
  EXPECT_EQ(stored.lfHeight, -24);
  EXPECT_EQ(stored.lfEscapement, 450);
  EXPECT_EQ(stored.lfCharSet, 128);
  EXPECT_EQ(std::u16string(stored.lfFaceName), u"Arial");
  DmaLogFontA back{};
  size = 59;
  EXPECT_EQ(DMA_GetLogFontData(&info, 0x0130, &back, &size), DMA_ERR_BUFFER_SIZE);
  EXPECT_EQ(DMA_GetLogFontData(&info, 0x0130, &back, &size), DMA_OK);
  // Equality over the whole structure means the bytes after "Arial" must come back as zeros too.
  EXPECT_EQ(std::memcmp(&back, &font, sizeof font), 0);
  EXPECT_EQ(DMA_GetLogFontData(&info, 0x0103, &back, &size), DMA_ERR_IS_STRING);
  // A numeric item gives the same code here as it does for the string calls.
  EXPECT_EQ(DMA_GetLogFontData(&info, 0x0007, &back, &size), DMA_ERR_NOT_STRING);
}

TEST_F(DmaApiValuesTest, FaceNamesAreCutWithinThirtyTwoBytesBetweenCharacters) {
  ASSERT_TRUE(SetAnsiCodePage(932));
  // Sixteen double-byte characters need 32 bytes and a NUL: fifteen come back.
  LOGFONTW wide{};
  for (int i = 0; i < 16; ++i) wide.lfFaceName[i] = u'\u65E5';
  // For a font item the core takes the address of a pointer to the structure, as it does for a
  // string.
  const LOGFONTW* pointer = &wide;
  ASSERT_EQ(dma_SetValue(0x0130, devmode.data(), printerData.data(), 9, 92, &pointer), 0);
  DmaLogFontA font{};
  uint32_t size = 60;
  EXPECT_EQ(DMA_GetLogFontData(&info, 0x0130, &font, &size), DMA_OK);
  // Fifteen characters take 30 bytes and a NUL, 31 in all. A sixteenth would need 33, and cutting
  // at 32 would split it.
  EXPECT_EQ(std::strlen(font.lfFaceName), 30u);
  // A face of 32 bytes without a NUL whose last byte leads a character: that byte is dropped.
  std::string face;
  for (int i = 0; i < 15; ++i) face += "\x93\xFA";
  // Thirty bytes of double-byte characters, then "A" and a lone lead byte, make exactly 32.
  face += "A\x93";
  std::memcpy(font.lfFaceName, face.data(), 32);
  EXPECT_EQ(DMA_SetLogFontData(&info, 0x0130, &font, 60), DMA_OK);
  std::memcpy(&wide, &devmode[588], sizeof wide);
  // The fifteen characters and the "A" arrive; the lone lead byte adds nothing to the name.
  EXPECT_EQ(std::u16string(wide.lfFaceName), std::u16string(15, u'\u65E5') + u"A");
}

TEST_F(DmaApiValuesTest, BadArgumentsChangeNothing) {
  // Must be taken before the table below, because building the table already makes the calls.
  const std::vector<BYTE> before = Snapshot();
  uint32_t value = 0, length = 0;
  char buffer[8] = {};
  DmaLogFontA font{};
  const DmaAccessInfo* none = nullptr;
  // The results are stored while the array is initialized, in the order written, so one snapshot
  // afterwards covers all the refused calls.
  struct Case {
    const char* what;
    int32_t result;
    int32_t expected;
  } cases[] = {
      {"get value, no record", DMA_GetValue(none, 0x0007, &value), DMA_ERR_FAILED},
      {"get value, no out", DMA_GetValue(&info, 0x0007, nullptr), DMA_ERR_FAILED},
      {"set value, no record", DMA_SetValue(none, 0x0007, 1), DMA_ERR_FAILED},
      {"get string, no record", DMA_GetStringData(none, 0x0103, buffer, &length), DMA_ERR_FAILED},
      {"get string, no length", DMA_GetStringData(&info, 0x0103, buffer, nullptr), DMA_ERR_FAILED},
      {"set string, no text", DMA_SetStringData(&info, 0x0103, nullptr, 0), DMA_ERR_FAILED},
      {"set string, not a string", DMA_SetStringData(&info, 0x0007, "1", 1), DMA_ERR_NOT_STRING},
      {"set string, unknown id", DMA_SetStringData(&info, 0x0502, "1", 1), DMA_ERR_NO_ITEM},
      {"set string, bad sheet id", DMA_SetStringData(&info, 0xA003, "1", 1), DMA_ERR_NO_ITEM},
      {"set strlen, no record", DMA_SetStringData_StrLength(none, 0x0103, "1", 1), DMA_ERR_FAILED},
      {"get strlen, no buffer but a length", DMA_GetStringData_StrLength(&info, 0x0103, nullptr, &(length = 5)),
       DMA_ERR_FAILED},
      {"set font, no record", DMA_SetLogFontData(none, 0x0130, &font, 60), DMA_ERR_FAILED},
      {"set font, no font", DMA_SetLogFontData(&info, 0x0130, nullptr, 60), DMA_ERR_FAILED},
      {"set font, not a font", DMA_SetLogFontData(&info, 0x0007, &font, 60), DMA_ERR_NOT_STRING},
      {"set font, size 59", DMA_SetLogFontData(&info, 0x0130, &font, 59), DMA_ERR_BUFFER_SIZE},
      {"set font, size 61", DMA_SetLogFontData(&info, 0x0130, &font, 61), DMA_ERR_TOO_LONG},
      {"get font, no size", DMA_GetLogFontData(&info, 0x0130, &font, nullptr), DMA_ERR_FAILED},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  EXPECT_EQ(Snapshot(), before);
  // Clears the pointer in the record alone; the buffer stays with the fixture and is still part of
  // the snapshot.
  info.devmode = nullptr;
  EXPECT_EQ(DMA_SetValue(&info, 0x0007, 1), DMA_ERR_FAILED);
  EXPECT_EQ(DMA_SetStringData(&info, 0x0103, "1", 1), DMA_ERR_FAILED);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace kvt::test
