/*
 * Checks how a requested face is matched to one of the device's fonts. common_selectSubstFont
 * looks the face up in a substitution table and picks among the device fonts of the name found
 * there; common_selectDevFont can also fall back on scoring names, aliases, character set, pitch,
 * family and style. The alias groups used for scoring depend on the table last chosen with
 * common_set_Fontset, which is shared state that outlives a single call.
 */
#include <gtest/gtest.h>

#include "winnt4.0/render/fontmatch/font_matching.h"

namespace kvt::render {
namespace {

// Device fonts code the pitch in the low digit as 0 for fixed and 1 for variable; the requests
// below use 2 for variable, as LOGFONT does.
constexpr BYTE kAnsi = 0, kSwissVar = 0x21, kModernFixed = 0x30, kRomanVar = 0x11;

DEVFONTINFO Font(const char16_t* face, BYTE pitchFamily = kSwissVar, BYTE charSet = kAnsi, WORD weight = 400,
                 BYTE italic = 0) {
  return {face, pitchFamily, charSet, weight, italic};
}

// The character set stands before the pitch here but after it in Font, and both are bytes, so
// swapped values would still compile.
MatchRequest Request(const char16_t* face, BYTE pitchFamily = 0x22, WORD weight = 400, bool italic = false) {
  return {face, kAnsi, pitchFamily, weight, italic};
}

// Pairs: TrueType face, device font; an empty name ends the table.
const WCHAR kTable[] = u"Arial\0Ormix Sans\0Times New Roman\0Missing Font\0\0";

// expected is an index into fonts, so the order of the fonts in a case matters.
struct Case {
  const char* name;
  std::vector<DEVFONTINFO> fonts;
  MatchRequest request;
  ULONG expected;
};

// The alias cases need the table of fontset 1, so it is chosen first. In the last case the font
// with the requested name loses to another name because its character set is 128 instead of 0.
TEST(FontMatching, FullMatchScoresNamesAliasesPitchAndStyle) {
  common_set_Fontset(1);
  const Case cases[] = {
      {"alias group beats a plain name", {Font(u"Courier", kModernFixed), Font(u"Helvetica")}, Request(u"Arial"), 1},
      {"shorter-length alias lookup", {Font(u"Courier", kModernFixed), Font(u"Tms Rmn", kRomanVar)},
       Request(u"Times", 0x12), 1},
      {"equal names score highest", {Font(u"Ormix Sans"), Font(u"ormix")}, Request(u"Ormix"), 1},
      {"an alias scores the same as the face itself", {Font(u"Helvetica"), Font(u"swiss")}, Request(u"Swiss"), 0},
      {"vertical faces never match horizontal ones by name", {Font(u"ＭＳ 明朝", kRomanVar, 128), Font(u"@ＭＳ 明朝", kRomanVar, 128)},
       MatchRequest{u"@ＭＳ 明朝", 128, 0x12, 400, false}, 1},
      {"pitch and family when no name matches", {Font(u"Ormix Mono", kModernFixed), Font(u"Ormix Serif", kRomanVar)},
       Request(u"Unknown Face", 0x12), 1},
      {"swiss request for a listed roman face", {Font(u"Roman A", kRomanVar), Font(u"Modern B", 0x31)},
       Request(u"Century", 0x22), 0},
      {"italic request prefers an italic font", {Font(u"Face"), Font(u"Face", kSwissVar, kAnsi, 400, 1)},
       Request(u"Face", 0x22, 400, true), 1},
      {"lighter weight beats heavier", {Font(u"Face", kSwissVar, kAnsi, 700), Font(u"Face", kSwissVar, kAnsi, 300)},
       Request(u"Face", 0x22, 400), 1},
      {"equal scores: the earlier record wins", {Font(u"Twin"), Font(u"Twin")}, Request(u"Twin"), 0},
      {"character set first", {Font(u"Face", kSwissVar, 128), Font(u"Other")}, Request(u"Face"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ULONG index = 99;
    // The table u"\0" is present but holds no pairs, so the result comes from scoring alone.
    ASSERT_EQ(common_selectDevFont(u"\0", c.request.face, c.request, c.fonts, &index), kMatchFound);
    EXPECT_EQ(index, c.expected);
  }
}

// The three results differ: kMatchNone means the table leads to no usable font, kMatchFailure that
// a table was needed but absent. Each entry is a pair, so "Arial" leads to "Ormix Sans", which
// fonts 1 and 2 carry; the requested weight 400 then decides for font 1.
TEST(FontMatching, TableMatchNamesTheDeviceFontOrNothing) {
  const std::vector<DEVFONTINFO> fonts = {Font(u"Ormix Serif", kRomanVar), Font(u"Ormix Sans"),
                                          Font(u"Ormix Sans", kSwissVar, kAnsi, 700)};
  ULONG index = 99;
  EXPECT_EQ(common_selectSubstFont(kTable, u"Arial", Request(u"Arial"), fonts, &index), kMatchFound);
  EXPECT_EQ(index, 1u) << "the regular weight of the named font";
  EXPECT_EQ(common_selectSubstFont(kTable, u"arial", Request(u"arial"), fonts, &index), kMatchNone) << "case counts";
  EXPECT_EQ(common_selectSubstFont(kTable, u"Times New Roman", Request(u"Times New Roman"), fonts, &index), kMatchNone)
      << "a table entry whose device font is absent";
  EXPECT_EQ(common_selectSubstFont(kTable, u"", Request(u""), fonts, &index), kMatchNone);
  EXPECT_EQ(common_selectSubstFont(nullptr, u"Arial", Request(u"Arial"), fonts, &index), kMatchFailure);
  EXPECT_EQ(common_selectSubstFont(nullptr, u"", Request(u""), fonts, &index), kMatchNone)
      << "an empty name needs no table";
  // Reset, because index may still hold the 1 that is expected next.
  index = 99;
  EXPECT_EQ(common_selectDevFont(nullptr, u"Ormix", Request(u"Ormix Sans"), fonts, &index), kMatchFound)
      << "without a table the scoring match still chooses";
  EXPECT_EQ(index, 1u);
  const std::vector<DEVFONTINFO> otherSet = {Font(u"Ormix Sans", kSwissVar, 128)};
  EXPECT_EQ(common_selectSubstFont(kTable, u"Arial", Request(u"Arial"), otherSet, &index), kMatchNone)
      << "a device font of another character set gains nothing in the character-set round";
}

// Without a Bookman group both fonts score the same and the earlier one, index 0, is taken; with
// the group the alias lifts index 1. A fontset number of 2 is refused.
TEST(FontMatching, FontsetsChooseTheAliasTable) {
  const std::vector<DEVFONTINFO> fonts = {Font(u"Plain"), Font(u"Bookman")};
  ULONG index = 99;
  EXPECT_TRUE(common_set_Fontset(0));
  ASSERT_EQ(common_selectDevFont(u"\0", u"Bookman Old Style", Request(u"Bookman Old Style"), fonts, &index), kMatchFound);
  EXPECT_EQ(index, 0u) << "the 7-group table has no Bookman group";
  EXPECT_TRUE(common_set_Fontset(1));
  ASSERT_EQ(common_selectDevFont(u"\0", u"Bookman Old Style", Request(u"Bookman Old Style"), fonts, &index), kMatchFound);
  EXPECT_EQ(index, 1u);
  EXPECT_FALSE(common_set_Fontset(2));
}

// Fontset 0 needs bit 0x1000 set and bit 0x800 clear: 0x1000 gives 0, but 0x1800 gives 1 again.
TEST(FontMatching, JobFontsetFromTheModelsCapabilities) {
  const struct {
    DWORD word0;
    DWORD fontset;
  } cases[] = {{0, 1}, {0x800, 1}, {0x1000, 0}, {0x1800, 1}};
  for (const auto& c : cases) {
    const DWORD words[2] = {c.word0, 0};
    EXPECT_EQ(FontsetForCapabilities(words), c.fontset) << std::hex << c.word0;
  }
}

}  // namespace
}  // namespace kvt::render
