/*
 * Compares the MD5 routines with the host's md5sum command, then rebuilds a printer identifier by
 * hand from a set clock and the printer's name. The same command digests the hand-built bytes, so
 * the expected identifier does not depend on the routines under test. The last part covers storing
 * an identifier and reading it back.
 */
#include "core/store/prnid.h"

#include "core/store/md5.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class PrnIdTest : public kvt::test::SandboxTest {
 protected:
  // md5sum of the bytes, as lower-case hex.
  std::string Md5Sum(const std::string& bytes) {
    const std::string path = root() + "/md5input.bin";
    WriteHostFile(path, bytes);
    std::string command = "md5sum '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    char line[128] = {};
    // The digest is the first 32 characters of the line. An empty result equals no digest, so a
    // failed command fails the test.
    std::string out = fgets(line, sizeof line, pipe) != nullptr ? std::string(line, 32) : std::string();
    pclose(pipe);
    return out;
  }
  static std::string Hex(const BYTE* digest) {
    std::string out;
    char two[3];
    for (int i = 0; i < 16; ++i) {
      std::snprintf(two, sizeof two, "%02x", digest[i]);
      out += two;
    }
    return out;
  }
};

TEST_F(PrnIdTest, Md5MatchesMd5sum) {
  // Padding needs at least nine bytes: 55 is the longest input that still fits one 64-byte block
  // with it, 56 spills into a second, and 119 is 64 + 55.
  for (size_t length : {0u, 1u, 55u, 56u, 64u, 119u, 1000u}) {
    std::string input;
    for (size_t i = 0; i < length; ++i) input += static_cast<char>(i * 31 + 5);
    md5_state_t state;
    md5_init(&state);
    // In two uneven parts, to cross block boundaries.
    md5_append(&state, reinterpret_cast<const BYTE*>(input.data()), static_cast<DWORD>(length / 3));
    md5_append(&state, reinterpret_cast<const BYTE*>(input.data()) + length / 3,
               static_cast<DWORD>(length - length / 3));
    BYTE digest[16];
    md5_finish(&state, digest);
    EXPECT_EQ(Hex(digest), Md5Sum(input)) << length;
  }
}

TEST_F(PrnIdTest, IdentifierIsDigestOfTimeAndPrinterName) {
  kvt::spool::PrinterSetup setup;
  setup.name = u"Büro Drucker";
  ASSERT_TRUE(kvt::spool::InstallPrinter(setup));
  SYSTEMTIME utc{2024, 5, 0, 17, 8, 30, 15, 0};
  kvt::test::SetClock(utc);
  HANDLE printer = nullptr;
  std::u16string name = setup.name;
  PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, &all));

  BYTE id[16];
  ASSERT_TRUE(CreatePRNID(printer, id));
  const DWORD seconds = 1715934615;  // 2024-05-17 08:30:15 UTC
  std::string input;
  // The seconds go in lowest byte first: 1715934615 is 0x66471597, giving 97 15 47 66.
  for (int i = 0; i < 4; ++i) input += static_cast<char>(seconds >> (8 * i));
  for (char16_t unit : name) {
    // Each UTF-16 unit adds its low byte, then its high byte, so "ü" gives FC 00. No terminator is
    // digested.
    input += static_cast<char>(unit & 0xFF);
    input += static_cast<char>(unit >> 8);
  }
  EXPECT_EQ(Hex(id), Md5Sum(input));

  // Made once: a second identifier does not replace the first.
  BYTE stored[16] = {};
  EXPECT_FALSE(getPRNID(printer, stored));
  ASSERT_TRUE(setPRNID(printer, id));
  BYTE other[16] = {1, 2, 3};
  // Success here means that an identifier is present, not that this one was written.
  EXPECT_TRUE(setPRNID(printer, other));
  ASSERT_TRUE(getPRNID(printer, stored));
  EXPECT_EQ(Hex(stored), Hex(id));
  ClosePrinter(printer);
}

}  // namespace
