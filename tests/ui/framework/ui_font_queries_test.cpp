// The stamp pages' fonts: the desktop's TrueType families and the device's resident fonts, and the
// font a stored face name resolves to.
#include "core/devmode/ddm_access.h"
#include "core/util/resource_service.h"
#include "framework/ui_font_queries.h"
#include "page_fixture.h"
#include "platform/win/memory.h"
#include "platform/win/wstring.h"

#include "compiler.h"

#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

namespace ui_test {
namespace {

// StoreFace writes the face name under this id and uiCom_GetLogFont looks it up under the same id,
// so both must use the constant.
constexpr DDMID kStampFace = 0x0131;
const UiWndInfo kStampPage = {9, &kNoRows, nullptr};

// Opens a stamp page for each test and offers helpers to store a face name and to build a font
// entry.
class FontQueriesTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    MakeSheet({&kStampPage});
    page_ = OpenPage(9);
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    // A test points logFonts at an array on its own stack, which is gone by now. The pointer and
    // count are cleared before the base class tears down the sheet.
    ui_.logFonts = nullptr;
    ui_.logFontCount = 0;
    PageTest::TearDown();
  }

  // String settings are passed as the address of the text pointer, with the size in bytes
  // including the terminator: "Arial" takes (5 + 1) * 2 = 12.
  void StoreFace(const std::u16string& face) {
    const WCHAR* text = face.c_str();
    ASSERT_EQ(ddm_SetValue(kStampFace, table_->current.devmode, table_->current.printerData, DdmTypeWStr,
                           static_cast<DWORD>((face.size() + 1) * sizeof(WCHAR)), &text),
              DdmOk);
  }

  static LOGFONTW Font(const char16_t* face) {
    LOGFONTW font{};
    // The limit of 32 counts the terminator, so at most 31 characters of a face name are kept.
    lstrcpynW(font.lfFaceName, face, 32);
    return font;
  }

  HWND page_ = nullptr;
};

// The two long names become equal and are listed once, so three device names remain. The 40
// characters are cut to 31 plus a terminator.
TEST_F(FontQueriesTest, DeviceFontNamesAreDistinctAndBounded) {
  YAML::Node source = YAML::LoadFile(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_mf_c4500.yaml");
  source["file_name"] = "FONTS.DDD";
  source["linked_file_name"] = "FONTSL.DDD";
  const std::string longName(40, 'L');
  source["fonts"][1]["name"] = longName;
  source["fonts"][2]["name"] = longName;  // the same name again
  const dddc::CompiledModel compiled = dddc::compileModel(source, dddc::CompileOptions{});
  WriteDriverFile(u"FONTS.DDD", std::string(compiled.main.bytes.begin(), compiled.main.bytes.end()));
  WriteDriverFile(u"FONTSL.DDD", std::string(compiled.linked.bytes.begin(), compiled.linked.bytes.end()));
  CdddHandle* model = OpenModel(u"FONTS.DDD");
  ASSERT_NE(model, nullptr);

  UiStampFontInfo* info = uiCom_GetStampFontInfo(model);
  ASSERT_NE(info, nullptr);
  // An assertion, because the names below are read by index and a shorter list would be overrun.
  ASSERT_EQ(info->deviceCount, 3);
  EXPECT_EQ(std::u16string(info->deviceNames[0]), u"Ormix Sans");
  EXPECT_EQ(std::u16string(info->deviceNames[1]), std::u16string(31, u'L'));
  EXPECT_EQ(std::u16string(info->deviceNames[2]), u"Ormix Mono");
  WORD count = 0;
  for (const UiStampTrueTypeFont* node = info->trueType; node != nullptr; node = node->next) {
    ++count;
    // A width of 0 lets GDI choose the width that suits the height, so the list must not fix one.
    EXPECT_EQ(node->font.lfWidth, 0);
    EXPECT_LT(std::u16string(node->face).size(), 32u);
  }
  // The stored count must match the nodes actually linked, since a caller may rely on either.
  EXPECT_EQ(count, info->trueTypeCount);
  EXPECT_GT(count, 0);
  // One call releases the whole result; the nodes walked above must not be used after it.
  uiCom_FreeStampFontInfo(info);
  EXPECT_EQ(uiCom_GetStampFontInfo(nullptr), nullptr);
}

// Two kinds end at Arial. A face that the device does not know gives FALLBACK; a device font whose
// substitute is missing from the list gives DEFAULT. The font list therefore leaves out Times New
// Roman on purpose.
TEST_F(FontQueriesTest, AStoredFaceResolvesToItselfItsSubstituteOrTheDefault) {
  LOGFONTW fonts[] = {Font(u"Liberation Serif"), Font(u"Arial"), Font(u"Courier New")};
  ui_.logFonts = fonts;
  ui_.logFontCount = 3;
  struct Case {
    const char16_t* stored;
    const char16_t* found;  // null: none
    int kind;
  } cases[] = {
      {u"Liberation Serif", u"Liberation Serif", UI_LOGFONT_LISTED},
      {u"Ormix Mono", u"Courier New", UI_LOGFONT_SUBSTITUTE},  // its first TrueType substitute
      {u"Nowhere Gothic", u"Arial", UI_LOGFONT_FALLBACK},
      {u"Ormix Serif", u"Arial", UI_LOGFONT_DEFAULT},  // Times New Roman is not there
  };
  for (const Case& c : cases) {
    StoreFace(c.stored);
    // Reset to a value outside the expected kinds, so a result left over from the previous row
    // cannot pass.
    int kind = -1;
    BYTE charSet = 0xEE, pitch = 0xEE;
    const LOGFONTW* font = uiCom_GetLogFont(page_, &ui_, kStampFace, &kind, &charSet, &pitch);
    ASSERT_NE(font, nullptr) << std::string(c.stored, c.stored + std::char_traits<char16_t>::length(c.stored));
    EXPECT_EQ(std::u16string(font->lfFaceName), c.found);
    EXPECT_EQ(kind, c.kind);
  }
  // The loop ended with another face stored, so the device font is stored again before its pitch
  // is checked.
  StoreFace(u"Ormix Mono");
  int kind = -1;
  BYTE charSet = 0xEE, pitch = 0xEE;
  ASSERT_NE(uiCom_GetLogFont(page_, &ui_, kStampFace, &kind, &charSet, &pitch), nullptr);
  EXPECT_EQ(pitch, 0x30 | 1);  // modern, fixed pitch
  // Shortening the count hides Arial as well as Courier New, so neither the substitute nor the
  // default can be found.
  ui_.logFontCount = 1;        // only the serif face: nothing to offer for the device font
  EXPECT_EQ(uiCom_GetLogFont(page_, &ui_, kStampFace, &kind, &charSet, &pitch), nullptr);
  EXPECT_EQ(uiCom_GetLogFont(page_, nullptr, kStampFace, &kind, &charSet, &pitch), nullptr);
}

// Without a given TrueType name the device name decides: Mincho and Gothic have their own faces
// and other names get Arial. A given name wins over this mapping and is cut to 31 characters.
TEST_F(FontQueriesTest, DeviceFontsMapToTrueTypeFaces) {
  const std::u16string longFace(40, u'T');
  struct Case {
    const char16_t* device;
    const char16_t* trueType;
    std::u16string face;
  } cases[] = {
      {u"Mincho", nullptr, u"MS Mincho"},
      {u"Gothic", nullptr, u"MS Gothic"},
      {u"Other", nullptr, u"Arial"},
      {u"Other", u"Given Face", u"Given Face"},
      {u"Other", longFace.c_str(), std::u16string(31, u'T')},
  };
  for (const Case& c : cases) {
    WCHAR name[UI_FACE_CHARS];
    ASSERT_TRUE(local_DevFontToTTFontName(resource_get_hInstance(), name, c.device, c.trueType));
    EXPECT_EQ(std::u16string(name), c.face);
  }
  WCHAR name[UI_FACE_CHARS];
  // With no device name there is nothing to map, and the call fails.
  EXPECT_FALSE(local_DevFontToTTFontName(resource_get_hInstance(), name, nullptr, nullptr));
}

}  // namespace
}  // namespace ui_test
