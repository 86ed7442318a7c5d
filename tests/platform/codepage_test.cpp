#include <gtest/gtest.h>

#include "platform/win/codepage.h"
#include "platform/win/sandbox.h"
#include "platform/win/system.h"
#include "support/sandbox_fixture.h"

#include <iconv.h>

#include <functional>
#include <iterator>
#include <string>
#include <utility>

namespace {

std::string ToBytes(UINT cp, const std::u16string& text, LPCSTR defaultChar = nullptr, BOOL* used = nullptr) {
  const int n = WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, defaultChar, used);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), out.data(), n, defaultChar, used);
  return out;
}

std::u16string ToText(UINT cp, const std::string& bytes, DWORD flags = 0) {
  const int n = MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

class CodePage : public kvt::test::SandboxTest {
 protected:
  void TearDown() override {
    kvt::test::SetAnsiCodePage(1252);
    SandboxTest::TearDown();
  }
};

// Text that each code page holds survives the way there and back, byte for byte as Windows writes it.
TEST_F(CodePage, RoundTripsTheCharactersOfEachPage) {
  struct Case {
    UINT cp;
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {1252, u"Gr\u00FC\u00DFe \u20AC5", "Gr\xFC\xDF" "e \x80" "5"},
      {1252, u"\u0081\u008D", "\x81\x8D"},  // the holes of 1252 map to the C1 controls
      {932, u"\u65E5\u672C\u8A9E\uFF71A", "\x93\xFA\x96\x7B\x8C\xEA\xB1" "A"},
      {932, u"\u2460\u2170", "\x87\x40\xFA\x40"},  // NEC row 13 and the IBM extension
      {932, u"\u2252\uFFE2", "\x81\xE0\x81\xCA"},  // duplicates go to their JIS X 0208 places
      {932, u"\uF8F0\u0080", "\xA0\x80"},
      {CP_UTF8, u"a\u00E9\u65E5\U0001F600", "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToBytes(c.cp, c.text), c.bytes) << c.cp;
    EXPECT_EQ(ToText(c.cp, c.bytes), c.text) << c.cp;
  }
}

// The way back of the single-byte pages is the system converter's for every character: each byte
// that stands for it, else the default character.
TEST_F(CodePage, SingleBytePagesWriteEveryCharacterAsTheSystemConverterDoes) {
  for (const auto& [cp, name] : {std::pair<UINT, const char*>{1252, "CP1252"}, {437, "CP437"}}) {
    iconv_t converter = iconv_open(name, "UTF-16LE");
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1)) << name;
    int differences = 0;
    for (char32_t u = 1; u < 0x10000; ++u) {
      if (u >= 0xD800 && u <= 0xDFFF) continue;
      const char16_t unit = static_cast<char16_t>(u);
      char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
      char out[4] = {};
      char* inAt = in;
      char* outAt = out;
      size_t inLeft = 2, outLeft = sizeof out;
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
      const bool converted = iconv(converter, &inAt, &inLeft, &outAt, &outLeft) != static_cast<size_t>(-1);
      char written = 0;
      BOOL used = FALSE;
      WideCharToMultiByte(cp, 0, &unit, 1, &written, 1, nullptr, &used);
      // What the converter lacks, the page's holes (U+0081 ...) included, is the byte that reads back as it.
      const bool agrees = converted ? !used && written == out[0]
                                    : used || ToText(cp, std::string(1, written)) == std::u16string(1, unit);
      if (!agrees && ++differences < 5) ADD_FAILURE() << name << " U+" << std::hex << static_cast<unsigned>(u);
    }
    iconv_close(converter);
    EXPECT_EQ(differences, 0) << name;
  }
}

TEST_F(CodePage, SizeQueryAndShortBuffer) {
  const char* text = "\x93\xFA\x96\x7B" "ab";  // two Kanji and two letters
  EXPECT_EQ(MultiByteToWideChar(932, 0, text, -1, nullptr, 0), 5);  // with the NUL
  EXPECT_EQ(MultiByteToWideChar(932, 0, text, 6, nullptr, 0), 4);
  WCHAR small[3];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(932, 0, text, -1, small, 3), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u65E5a", -1, nullptr, 0, nullptr, nullptr), 4);
  char bytes[2];
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u65E5a", -1, bytes, 2, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST_F(CodePage, MissingCharactersTakeTheDefaultCharacter) {
  BOOL used = FALSE;
  EXPECT_EQ(ToBytes(1252, u"a\u65E5b", nullptr, &used), "a?b");
  EXPECT_TRUE(used);
  EXPECT_EQ(ToBytes(1252, u"ab", nullptr, &used), "ab");
  EXPECT_FALSE(used);
  EXPECT_EQ(ToBytes(1252, u"\u0100", "*"), "*");  // A-macron does not become A
  EXPECT_EQ(ToBytes(932, u"\u2014\u00A5"), "\x81\x5C\x5C");  // the one-way mappings of 932
  char strict[4] = {};
  EXPECT_EQ(WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, u"\u2014\u00A5", 2, strict, 4, nullptr, &used), 2);
  EXPECT_STREQ(strict, "??");
  EXPECT_TRUE(used);
  EXPECT_EQ(ToBytes(932, u"\u00E9", "\x81\x45"), "\x81\x45");  // a two-byte default character

  // UTF-8 takes neither a default character nor its flag.
  BOOL flag = FALSE;
  SetLastError(0);
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, nullptr, 0, nullptr, &flag), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(CodePage, InvalidSequences) {
  struct Case {
    UINT cp;
    std::string bytes;
    std::u16string lenient;  // without MB_ERR_INVALID_CHARS
  } cases[] = {
      {932, "\x81", u"\u30FB"},              // a lead byte at the end
      {932, "\x81\x7F" "a", u"\u30FBa"},     // a trail byte that names nothing
      {932, "\x82\x0A", u"\u30FB\n"},        // a control after a lead byte stands alone
      {CP_UTF8, "\xC3\x28", u"\uFFFD("},
      {CP_UTF8, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
      {CP_UTF8, "\xE6\x97", u"\uFFFD"},      // a cut sequence
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToText(c.cp, c.bytes), c.lenient) << c.cp;
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(c.cp, MB_ERR_INVALID_CHARS, c.bytes.data(), static_cast<int>(c.bytes.size()), nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    // Nothing of an invalid text reaches the caller's buffer.
    WCHAR out[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
    EXPECT_EQ(MultiByteToWideChar(c.cp, MB_ERR_INVALID_CHARS, c.bytes.data(), static_cast<int>(c.bytes.size()), out, 8), 0);
    EXPECT_EQ(std::u16string(out, 8), u"xxxxxxxx");
  }

  EXPECT_EQ(ToBytes(CP_UTF8, u"a\xD800" u"b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"\xD800", 1, nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST_F(CodePage, BadArgumentsFailWithTheirError) {
  WCHAR out[4];
  struct Case {
    std::function<int()> call;
    DWORD error;
  } cases[] = {
      {[&] { return MultiByteToWideChar(1252, 0, nullptr, 1, out, 4); }, ERROR_INVALID_PARAMETER},
      {[&] { return MultiByteToWideChar(1252, 0, "a", 0, out, 4); }, ERROR_INVALID_PARAMETER},
      {[&] { return MultiByteToWideChar(1250, 0, "a", 1, out, 4); }, ERROR_INVALID_PARAMETER},
      {[&] { return MultiByteToWideChar(CP_UTF8, MB_PRECOMPOSED, "a", 1, out, 4); }, ERROR_INVALID_FLAGS},
      {[&] { return WideCharToMultiByte(1252, WC_ERR_INVALID_CHARS, u"a", 1, nullptr, 0, nullptr, nullptr); },
       ERROR_INVALID_FLAGS},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SetLastError(0);
    EXPECT_EQ(cases[i].call(), 0) << i;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(cases[i].error)) << i;
  }
}

TEST_F(CodePage, LeadBytesOf932AndNoneOf1252) {
  for (int b = 0; b < 256; ++b) {
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(IsDBCSLeadByteEx(932, static_cast<BYTE>(b)) != FALSE, lead) << b;
    EXPECT_FALSE(IsDBCSLeadByteEx(1252, static_cast<BYTE>(b))) << b;
  }
  CPINFO info{};
  ASSERT_TRUE(GetCPInfo(932, &info));
  EXPECT_EQ(info.MaxCharSize, 2u);
  const BYTE ranges[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
  for (size_t i = 0; i < sizeof(ranges); ++i) EXPECT_EQ(info.LeadByte[i], ranges[i]);
  ASSERT_TRUE(GetCPInfo(1252, &info));
  EXPECT_EQ(info.MaxCharSize, 1u);
  EXPECT_EQ(info.LeadByte[0], 0);
  EXPECT_FALSE(GetCPInfo(1250, &info));
}

// The ANSI code page is a setting of the process: CP_ACP and IsDBCSLeadByte follow it, and a new
// sandbox root brings 1252 back.
TEST_F(CodePage, AnsiCodePageIsSettable) {
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(GetOEMCP(), 437u);
  EXPECT_FALSE(IsDBCSLeadByte(0x81));
  EXPECT_FALSE(kvt::test::SetAnsiCodePage(1250));

  ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
  EXPECT_EQ(GetACP(), 932u);
  EXPECT_EQ(GetOEMCP(), 932u);
  EXPECT_TRUE(IsDBCSLeadByte(0x81));
  EXPECT_EQ(ToBytes(CP_ACP, u"\u65E5"), "\x93\xFA");

  kvt::sandbox::SetRoot(root());
  EXPECT_EQ(GetACP(), 1252u);
}

}  // namespace
