/*
 * Checks the scrambler, which XORs bytes with a repeating four-byte key and can wrap the result in
 * Base64. The helpers encode and decode through the public functions with buffers sized by the
 * matching size functions, while Xor recomputes the expected bytes independently. The key is
 * cached for the whole process, so a changed registry setting takes effect only after
 * VLXReloadKey, which SetUp calls before each test.
 */
#include "core/scrambler/scrambler.h"

#include "platform/win/win32.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class ScramblerTest : public kvt::test::SandboxTest {
 protected:
  void SetUp() override {
    SandboxTest::SetUp();
    VLXReloadKey();  // the setting of an earlier test's sandbox must not linger
  }

  // The size function leaves room beyond the text itself, so the string is cut to the length
  // reported back.
  static std::string Encode(const std::string& plain) {
    std::string text(static_cast<size_t>(VLXEncryptAndBinToB64BuffSize(static_cast<INT>(plain.size()))), '\0');
    INT length = 0;
    EXPECT_EQ(VLXEncryptAndBinToB64(reinterpret_cast<const BYTE*>(plain.data()), static_cast<INT>(plain.size()),
                                    text.data(), &length, static_cast<INT>(text.size())),
              kVlxOk);
    text.resize(static_cast<size_t>(length));
    return text;
  }

  static std::string Decode(const std::string& text) {
    std::string bytes(static_cast<size_t>(VLXB64ToBinAndEncryptBuffSize(static_cast<INT>(text.size()))) + 3, '\0');
    INT length = 0;
    EXPECT_EQ(VLXB64ToBinAndEncrypt(text.data(), static_cast<INT>(text.size()), reinterpret_cast<BYTE*>(bytes.data()),
                                    &length, static_cast<INT>(bytes.size())),
              kVlxOk);
    bytes.resize(static_cast<size_t>(length));
    return bytes;
  }

  // Expects a key of at least four characters and repeats it: byte 5 is combined with key[1].
  static std::string Xor(const std::string& plain, const char* key) {
    std::string out = plain;
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % 4]);
    return out;
  }
};

TEST_F(ScramblerTest, OutputDecodesWithCoreutilsBase64ToTheKeyXor) {
  const std::string plain = "secret-Box#42 \x7f\x80\xff";
  const std::string text = Encode(plain);
  // An outside decoder is used so that an error made alike in both directions of the scrambler
  // cannot cancel itself out. The single quotes are enough, since the Base64 alphabet contains no
  // quote.
  FILE* pipe = popen(("printf '%s' '" + text + "' | base64 -d").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string decoded;
  char buffer[256];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) decoded.append(buffer, n);
  // A nonzero exit status would mean that base64 rejected the text.
  ASSERT_EQ(pclose(pipe), 0);
  EXPECT_EQ(decoded, Xor(plain, "kbre"));
  EXPECT_EQ(Decode(text), plain);
}

TEST_F(ScramblerTest, LengthsPaddingAndWhiteSpace) {
  EXPECT_EQ(Encode("abc").size(), 4u);
  EXPECT_EQ(Decode(Encode("abc")), "abc");
  EXPECT_EQ(Encode("a").substr(2), "==");
  EXPECT_EQ(Encode("ab").substr(3, 1), "=");
  std::string broken = Encode("password");
  // The line break falls inside the second group of four characters, so the decoder has to skip
  // white space within a group as well as before the text.
  broken.insert(5, "\r\n");
  EXPECT_EQ(Decode(" " + broken), "password");

  // Both sizes include one extra byte. Encoding rounds up to groups of three: 8 bytes give 3 * 4 +
  // 1 = 13. Decoding rounds down to groups of four: 8 characters give 2 * 3 + 1 = 7. A negative
  // length returns the error code instead of a size.
  struct Size {
    INT n, encoded, decoded;
  } sizes[] = {{0, 1, 1}, {1, 5, 1}, {3, 5, 1}, {4, 9, 4}, {8, 13, 7}, {-1, kVlxNoMemory, kVlxNoMemory}};
  for (const Size& s : sizes) {
    EXPECT_EQ(VLXEncryptAndBinToB64BuffSize(s.n), s.encoded) << s.n;
    EXPECT_EQ(VLXB64ToBinAndEncryptBuffSize(s.n), s.decoded) << s.n;
  }
}

TEST_F(ScramblerTest, ScramblingTwiceGivesTheInputBack) {
  // Seven bytes end in the middle of the key's second round, and the values include zero and bytes
  // above 0x7F.
  const BYTE plain[] = {0, 1, 2, 3, 4, 0xFF, 0x80};
  BYTE once[7], twice[7];
  INT n = 0;
  ASSERT_EQ(VLXEncrypt(plain, 7, once, &n, 7), kVlxOk);
  ASSERT_EQ(VLXEncrypt(once, 7, twice, &n, 7), kVlxOk);
  // The explicit length is needed because the first byte is 0, which would otherwise end the
  // string at once.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(twice), 7), std::string(reinterpret_cast<const char*>(plain), 7));
}

TEST_F(ScramblerTest, RefusalsNeverWritePastTheBuffer) {
  BYTE in[6] = {1, 2, 3, 4, 5, 6};
  BYTE out[8] = {};
  char text[8] = {};
  INT n = -7;
  EXPECT_EQ(VLXEncrypt(nullptr, 1, out, &n, 8), kVlxNullPointer);
  EXPECT_EQ(VLXEncrypt(in, 0, out, &n, 8), kVlxBadLength);
  // Six bytes into room for four: the first four are done and counted, and out[4] stays untouched.
  EXPECT_EQ(VLXEncrypt(in, 6, out, &n, 4), kVlxBufferTooSmall);
  EXPECT_EQ(n, 4) << "counts the bytes done";
  EXPECT_EQ(out[4], 0);
  // Six bytes need eight characters. Unlike VLXEncrypt, this call writes nothing at all when the
  // room is too small.
  EXPECT_EQ(VLXBinToB64(in, 6, text, &n, 7), kVlxBufferTooSmall);
  EXPECT_EQ(text[0], 0);
  // A capacity of 0 is reported as a bad length, not as a buffer that is too small.
  EXPECT_EQ(VLXBinToB64(in, 1, text, &n, 0), kVlxBadLength);
  // "QUJD" stands for the three bytes "ABC", one more than fits.
  EXPECT_EQ(VLXB64ToBin("QUJD", 4, out, &n, 2), kVlxBufferTooSmall);
  EXPECT_EQ(VLXB64ToBin(nullptr, 4, out, &n, 8), kVlxNullPointer);
  EXPECT_EQ(VLXEncryptAndBinToB64(in, -1, text, &n, 8), kVlxBadLength);
}

TEST_F(ScramblerTest, KeyComesFromItsSettingWithTheDefaultKept) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kVlxKeyRegistryPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  const BYTE shortKey[3] = {'x', 'y', 'z'};
  ASSERT_EQ(RegSetValueExW(key, kVlxKeyValueName, 0, REG_BINARY, shortKey, 3), ERROR_SUCCESS);
  VLXReloadKey();
  const std::string withDefault = Encode("abcd");
  const BYTE otherKey[4] = {'W', 'X', 'Y', 'Z'};
  // The setting changes without a reload, so the next Encode must still use the cached key.
  ASSERT_EQ(RegSetValueExW(key, kVlxKeyValueName, 0, REG_BINARY, otherKey, 4), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(Encode("abcd"), withDefault) << "read once until reloaded";
  VLXReloadKey();
  const std::string withSetting = Encode("abcd");
  EXPECT_NE(withSetting, withDefault);
  EXPECT_EQ(Decode(withSetting), "abcd");
  VLXReloadKey();
}

TEST_F(ScramblerTest, TextsRoundTripThroughTheAnsiCodePage) {
  LPWSTR encoded = nullptr;
  ASSERT_TRUE(qvlib_EncodeOrDecodeData(1, u"P\u00e4ss1", &encoded));
  // In a single-byte code page the five characters are 5 bytes, which fill two Base64 groups,
  // hence 8 characters.
  EXPECT_EQ(std::u16string(encoded).size(), 8u);
  LPWSTR decoded = nullptr;
  ASSERT_TRUE(qvlib_EncodeOrDecodeData(0, encoded, &decoded));
  EXPECT_EQ(std::u16string(decoded), u"P\u00e4ss1");
  GlobalFree(encoded);
  GlobalFree(decoded);
  // Empty and null texts are refused, and the output pointer is left null, so there is nothing to
  // free.
  LPWSTR none = nullptr;
  EXPECT_FALSE(qvlib_EncodeOrDecodeData(1, u"", &none));
  EXPECT_FALSE(qvlib_EncodeOrDecodeData(1, nullptr, &none));
  EXPECT_EQ(none, nullptr);
}

}  // namespace
