/*
 * Checks the text and font helpers of the preview: where an access key mark goes in a name, how a
 * title is cut to its buffer, which font items are written and listed, and how the sample fonts
 * are sized. The helpers are called directly, and the font item tests hand in a writer callback
 * that records the calls or fails on purpose. Buffers and output pointers start with values the
 * helpers must change or leave alone, so a stray write or an uncleared result shows. Item lists
 * and fonts that come back belong to the test, which frees them.
 */
#include "caption.h"
#include "font_items.h"
#include "preview_fixture.h"

#include "platform/win/memory.h"

#include <vector>

namespace kvt::previewtest {
namespace {

using kvt::preview::local_InsertShortCutKey;

TEST(ShortCutKey, AccessLetterGoesBeforeTheFirstMatchingCharacter) {
  struct Row {
    const char16_t* name;
    const char16_t* key;
    const char16_t* marker;
    const char16_t* text;
    bool inserted;
  };
  // The letter looked for is the one right after the marker in the key, here A. It matches at
  // index 0 of "Advanced" and index 1 of "Paper"; "Print" has no match, so the name comes back
  // unchanged with inserted false. An empty key or marker gives the same result.
  const Row rows[] = {
      {u"Advanced", u"(&A)", u"&", u"&Advanced", true},
      {u"Paper", u"(&A)", u"&", u"P&aper", true},  // either case
      {u"Print", u"(&A)", u"&", u"Print", false},
      {u"Advanced", u"", u"&", u"Advanced", false},
      {u"Advanced", u"(&A)", u"", u"Advanced", false},
      {u"Advanced", u"(A&", u"&", u"Advanced", false},  // marker last: no letter
  };
  for (const Row& row : rows) {
    const auto result = local_InsertShortCutKey(row.name, row.key, row.marker);
    EXPECT_EQ(result.text, row.text);
    EXPECT_EQ(result.inserted, row.inserted);
  }
}

// A name from the model data longer than the caller's buffer is cut, not written past it.
TEST_F(PreviewTest, CaptionIsCutToTheCallersBuffer) {
  HMODULE module = Resources();
  ASSERT_NE(module, nullptr);
  const std::u16string name(300, u'N');
  // The limit passed is 257 units, 256 characters and the terminator. The 8 units behind it keep
  // their # filling unless the function writes too far, which the check of buffer[257] would show.
  std::vector<WCHAR> buffer(257 + 8, u'#');
  ASSERT_TRUE(kvt::preview::uiDspCom_MakeTitle(module, buffer.data(), 257, name.c_str(), kvt::preview::kNoString,
                                               kvt::preview::kNoString, u"extra"));
  EXPECT_EQ(std::u16string(buffer.data()), name.substr(0, 256));
  EXPECT_EQ(buffer[257], u'#');
  ASSERT_TRUE(kvt::preview::uiDspCom_MakeTitle(module, buffer.data(), 257, u"Copies", kvt::preview::kNoString,
                                               kvt::preview::kNoString, u":"));
  EXPECT_EQ(std::u16string(buffer.data()), u"Copies:");
  // The cut falls at a character: a pair of surrogates that does not fit whole stays out.
  const std::u16string pair = name.substr(0, 255) + u"\U0001F5A8";
  // The text is 255 + 2 = 257 units and needs 258 with its terminator. Cutting at 256 would keep
  // only the first half of the surrogate pair, so 255 are expected.
  ASSERT_TRUE(kvt::preview::uiDspCom_MakeTitle(module, buffer.data(), 257, pair.c_str(), kvt::preview::kNoString,
                                               kvt::preview::kNoString, nullptr));
  EXPECT_EQ(std::u16string(buffer.data()), name.substr(0, 255));
  // A null module gives FALSE, and so does a resource title with kNoString in first place, though
  // the calls above show that kNoString is accepted in the later places.
  EXPECT_FALSE(kvt::preview::uiDspCom_MakeTitle(nullptr, buffer.data(), 257, u"x", -3, -3, nullptr));
  EXPECT_FALSE(kvt::preview::uiDspCom_MakeResTitle(module, buffer.data(), 257, kvt::preview::kNoString, -3, -3,
                                                   nullptr));
}

// One call of the writer as the test remembers it; of the value only the size is kept.
struct Write {
  DWORD id;
  DWORD type;
  DWORD size;
};

LOGFONTW SampleFont() {
  LOGFONTW font{};
  font.lfWidth = 7;
  font.lfCharSet = 128;
  // All LF_FACESIZE units are filled, so reading the name as a plain string would run past the
  // array. The item test expects LF_FACESIZE - 1 letters, which leaves room for a terminator.
  for (int i = 0; i < LF_FACESIZE; ++i) font.lfFaceName[i] = u'F';  // unterminated
  return font;
}

TEST(FontItems, StoredDeviceFaceKeepsItsFaceItem) {
  std::vector<Write> writes;
  std::u16string face;
  const auto writer = [&](DWORD id, DWORD type, DWORD size, const void* value) -> WORD {
    writes.push_back({id, type, size});
    // For type 6 the value points to a string pointer, not to the characters, hence the extra
    // dereference; the text is copied while the call lasts.
    if (type == 6) face = *static_cast<const WCHAR* const*>(value);
    return 0;
  };
  WORD* list = nullptr;
  int count = 0;
  ASSERT_TRUE(kvt::preview::uiDspCom_SetFontNameInfo(SampleFont(), 3, 2, writer, &list, &count));
  // The third argument selects the item set: 2 gives the eight consecutive ids 0x16D to 0x174, 1
  // gives nine from 0x131 to 0x13F. A zero ends the list and is not counted, so list[count] must
  // be readable.
  ASSERT_EQ(count, 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(list[i], 0x16D + i);
  EXPECT_EQ(list[8], 0);
  GlobalFree(list);

  writes.clear();
  ASSERT_TRUE(kvt::preview::uiDspCom_SetFontNameInfo(SampleFont(), 1, 1, writer, &list, &count));
  ASSERT_EQ(count, 9);
  EXPECT_EQ(list[0], 0x131);
  EXPECT_EQ(list[8], 0x13F);
  EXPECT_EQ(list[9], 0);
  EXPECT_EQ(face, std::u16string(LF_FACESIZE - 1, u'F'));
  EXPECT_EQ(writes[8].size, 4u);
  GlobalFree(list);
}

TEST(FontItems, FailedWriteOrUnknownSetGivesNoList) {
  int calls = 0;
  // Zero means written, and any other result stops the work. The third call returns 5, and calls
  // staying at 3 proves that no item is written after the failure.
  const auto failing = [&](DWORD, DWORD, DWORD, const void*) -> WORD { return ++calls == 3 ? 5 : 0; };
  // A non-null start value makes the later null check prove that the function clears the pointer
  // itself.
  WORD* list = reinterpret_cast<WORD*>(1);
  int count = -1;
  EXPECT_FALSE(kvt::preview::uiDspCom_SetFontNameInfo(SampleFont(), 1, 1, failing, &list, &count));
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(calls, 3);
  const auto ok = [](DWORD, DWORD, DWORD, const void*) -> WORD { return 0; };
  // This writer cannot fail, so the refusal comes from the set number alone.
  for (int kind : {0, 3, -1}) {
    EXPECT_FALSE(kvt::preview::uiDspCom_SetFontNameInfo(SampleFont(), 1, kind, ok, &list, &count));
    EXPECT_EQ(list, nullptr);
  }
}

TEST_F(PreviewTest, SampleFontsAreTenPointBoldAndBoldItalic) {
  ASSERT_TRUE(kvt::test::SetScreen(32, 120));
  HDC screen = GetDC(nullptr);
  const auto fonts = kvt::preview::MakeSampleFonts(screen);
  ReleaseDC(nullptr, screen);
  LOGFONTW bold{}, italic{};
  ASSERT_NE(GetObjectW(fonts.bold, sizeof bold, &bold), 0);
  ASSERT_NE(GetObjectW(fonts.boldItalic, sizeof italic, &italic), 0);
  // Ten points at 120 dots per inch are 10 * 120 / 72 = 16.67, rounded to 17; the minus sign asks
  // for character height instead of cell height.
  EXPECT_EQ(bold.lfHeight, -17);
  EXPECT_EQ(bold.lfWeight, 700);
  EXPECT_EQ(bold.lfItalic, 0);
  EXPECT_EQ(italic.lfItalic, 1);
  EXPECT_EQ(std::u16string(italic.lfFaceName), u"Times New Roman");
  DeleteObject(fonts.bold);
  DeleteObject(fonts.boldItalic);
}

}  // namespace
}  // namespace kvt::previewtest
