#include "core/devmode/kvtdevmode.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

class KvtdmTest : public kvt::test::SandboxTest {
 protected:
  struct Result {
    int exitCode;
    std::string output;  // stdout and stderr
  };

  // Runs kvtdm with arguments that need no quoting beyond single quotes.
  Result Run(const std::string& arguments) {
    const std::string command = std::string(KVT_BIN_DIR) + "/kvtdm " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Result result{-1, ""};
    if (pipe == nullptr) return result;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) result.output.append(chunk, n);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

  std::string File(const std::string& name) { return root() + "/" + name; }

  // The line of one item in a listing, "" when it is missing.
  static std::string LineOf(const std::string& listing, const std::string& id) {
    const size_t at = listing.find(id + " ");
    if (at == std::string::npos) return "";
    return listing.substr(at, listing.find('\n', at) - at);
  }
};

TEST_F(KvtdmTest, PrintsAFreshDevmodeItemByItem) {
  const std::string path = File("fresh.dm");
  ASSERT_EQ(Run("new " + path).exitCode, 0);
  EXPECT_EQ(ReadHostFile(path), std::string(kDevmodeLongSize, '\0'));

  const Result listing = Run("print " + path);
  ASSERT_EQ(listing.exitCode, 0) << listing.output;
  size_t lines = 0, expected = 0;
  for (char c : listing.output) lines += c == '\n' ? 1 : 0;
  for (const DdmItemInfo& item : kDdmItems) expected += item.area != DdmAreaPrinterData ? 1 : 0;
  EXPECT_EQ(lines, expected) << "every devmode and NONDEVDAT item, no printer-data item";
  EXPECT_EQ(LineOf(listing.output, "0x0103"), "0x0103 ModelName                    wstr     \"\"");
  EXPECT_EQ(LineOf(listing.output, "0x0504"), "0x0504 -                            u32      1 (0x00000001)")
      << "the inverted flag reads 1 while its bit is clear";
  EXPECT_EQ(LineOf(listing.output, "0x0007"), "0x0007 dmOrientation                i16      0");
  EXPECT_NE(LineOf(listing.output, "0x0745"), "");
  EXPECT_EQ(LineOf(listing.output, "0x1401"), "");

  ASSERT_EQ(Run("new " + path + " --short").exitCode, 0);
  const Result shortListing = Run("print " + path);
  EXPECT_NE(LineOf(shortListing.output, "0x01D0"), "");
  EXPECT_EQ(LineOf(shortListing.output, "0x0701"), "") << "a short devmode has no NONDEVDAT";
}

TEST_F(KvtdmTest, SetsItemsThroughTheCoreAndKeepsTheFileOnAnyFault) {
  const std::string path = File("set.dm");
  ASSERT_EQ(Run("new " + path).exitCode, 0);
  const Result set = Run("set " + path + " 0103 'Model \xC3\xBC' 0007 -2 0189 0xAB00 0110 255 0703 0312");
  ASSERT_EQ(set.exitCode, 0) << set.output;
  const Result listing = Run("print " + path);
  EXPECT_EQ(LineOf(listing.output, "0x0103"), "0x0103 ModelName                    wstr     \"Model \xC3\xBC\"");
  EXPECT_EQ(LineOf(listing.output, "0x0007"), "0x0007 dmOrientation                i16      -2");
  EXPECT_EQ(LineOf(listing.output, "0x0189"), "0x0189 ClrScrM                      u32      43776 (0x0000AB00)");
  EXPECT_EQ(LineOf(listing.output, "0x0110"), "0x0110 ClrObjType                   u16      255 (0x00FF)");
  EXPECT_EQ(LineOf(listing.output, "0x0703"), "0x0703 BasFaxNumber                 wstr     \"0312\"");

  const std::string before = ReadHostFile(path);
  struct Fault {
    std::string arguments;
    int exitCode;
    std::string message;
  };
  const Fault faults[] = {
      {"0103 " + std::string(32, 'x'), 2, "status 4"},  // 66 bytes in a 64-byte item
      {"3000 1", 2, "status 1"},
      {"0151 1", 2, "status 16"},
      {"0110 256", 2, "no byte value"},  // a byte shown as u16 takes no more than a byte
      {"0007 40000", 2, "no i16 value"},
      {"0130 1", 2, "font"},
      {"0007 1 0103 " + std::string(40, 'y'), 2, "status 4"},  // the first item is not kept either
      {"0007", 2, "usage"},
  };
  for (const Fault& f : faults) {
    const Result r = Run("set " + path + " " + f.arguments);
    EXPECT_EQ(r.exitCode, f.exitCode) << f.arguments;
    EXPECT_NE(r.output.find(f.message), std::string::npos) << f.arguments << ": " << r.output;
    EXPECT_EQ(ReadHostFile(path), before) << f.arguments;
  }
}

TEST_F(KvtdmTest, PrinterDataAndShortDevmodesAreTheirOwnRecords) {
  const std::string printerData = File("printer.pd");
  WriteHostFile(printerData, std::string(kPrinterDataSize, '\0'));
  ASSERT_EQ(Run("set " + printerData + " 1401 owner 1021 1").exitCode, 0);
  const Result listing = Run("print " + printerData);
  EXPECT_NE(LineOf(listing.output, "0x1401").find("\"owner\""), std::string::npos) << listing.output;
  EXPECT_EQ(LineOf(listing.output, "0x1021"), "0x1021 -                            flag     1");
  EXPECT_EQ(LineOf(listing.output, "0x0103"), "");
  EXPECT_NE(Run("set " + printerData + " 0103 x").output.find("status 16"), std::string::npos);

  const std::string shortForm = File("short.dm");
  ASSERT_EQ(Run("new " + shortForm + " --short").exitCode, 0);
  EXPECT_NE(Run("set " + shortForm + " 0703 1").output.find("status 16"), std::string::npos)
      << "NONDEVDAT lies beyond a short devmode";

  const std::string odd = File("odd.bin");
  WriteHostFile(odd, std::string(100, '\0'));
  const Result r = Run("print " + odd);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("100 bytes"), std::string::npos);
}

}  // namespace
