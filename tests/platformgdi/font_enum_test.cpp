// The font enumeration over a list of faces: one call per family (families that differ in case are
// listed apart), one per face of a family named in any case, a callback's 0 ending it, enumerations
// inside a callback, and a replaced list.
#include "platform/gdi/font_enum.h"
#include "platform/gdi/gdi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kvt::test::FontFace;

struct Calls {
  std::vector<std::u16string> names;  // family, or full name of a face
  bool faces = false;
  int stopAfter = -1;
};

int CALLBACK Record(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) {
  auto* calls = reinterpret_cast<Calls*>(data);
  const auto* full = reinterpret_cast<const ENUMLOGFONTW*>(font);
  calls->names.push_back(calls->faces ? full->elfFullName : font->lfFaceName);
  return static_cast<int>(calls->names.size()) == calls->stopAfter ? 0 : 1;
}

std::vector<std::u16string> Enumerate(HDC dc, const char16_t* family, int stopAfter = -1, int* answer = nullptr) {
  Calls calls{{}, family != nullptr && *family != u'\0', stopAfter};
  const int result = EnumFontFamiliesW(dc, family, &Record, reinterpret_cast<LPARAM>(&calls));
  if (answer != nullptr) *answer = result;
  return calls.names;
}

class FontEnum : public ::testing::Test {
 protected:
  void SetUp() override {
    kvt::test::SetFontList(std::vector<FontFace>{{u"Arial", u"Condensed Bold", u"Arial Condensed Bold", true},
                                                 {u"Arial", u"Condensed", u"Arial Condensed", true},
                                                 {u"Arial", u"Regular", u"Arial", true},
                                                 {u"Courier", u"Regular", u"Courier", false},
                                                 {u"Arial", u"Bold", u"Arial Bold", true},
                                                 {u"ARIAL", u"Italic", u"ARIAL Italic", true}});
    dc_ = GetDC(nullptr);
  }
  void TearDown() override {
    ReleaseDC(nullptr, dc_);
    kvt::test::SetFontList(std::nullopt);
  }
  HDC dc_ = nullptr;
};

// Families come once each in alphabetical order, a family's faces regular, italic, bold, whatever
// order the list gives them in; condensed faces come after them, as a family of their own would.
TEST_F(FontEnum, FamiliesOnceAndTheFacesOfAFamilyInAnyCase) {
  EXPECT_EQ(Enumerate(dc_, nullptr), (std::vector<std::u16string>{u"Arial", u"ARIAL", u"Courier"}));
  EXPECT_EQ(Enumerate(dc_, u""), (std::vector<std::u16string>{u"Arial", u"ARIAL", u"Courier"}));
  const std::vector<std::u16string> arial = {u"Arial", u"ARIAL Italic", u"Arial Bold", u"Arial Condensed",
                                               u"Arial Condensed Bold"};
  EXPECT_EQ(Enumerate(dc_, u"arial"), arial);
  EXPECT_TRUE(Enumerate(dc_, u"Helvetica").empty());
  int answer = -1;
  EXPECT_EQ(Enumerate(dc_, u"Arial", 2, &answer).size(), 2u);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(EnumFontFamiliesW(nullptr, nullptr, &Record, 0), 0);  // no device context
}

// A callback that enumerates again, and replaces the list meanwhile, still sees the list its own
// enumeration started with.
TEST_F(FontEnum, AnEnumerationInsideACallbackKeepsItsList) {
  struct Nested {
    HDC dc;
    std::vector<size_t> faces;
  } nested{dc_, {}};
  EnumFontFamiliesW(
      dc_, nullptr,
      [](const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM data) {
        auto* n = reinterpret_cast<Nested*>(data);
        n->faces.push_back(Enumerate(n->dc, font->lfFaceName).size());
        kvt::test::SetFontList(std::vector<FontFace>{});
        return 1;
      },
      reinterpret_cast<LPARAM>(&nested));
  EXPECT_EQ(nested.faces, (std::vector<size_t>{5, 0, 0}));
  EXPECT_TRUE(Enumerate(dc_, nullptr).empty());
}

}  // namespace
