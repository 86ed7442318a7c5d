/*
 * Runs the kvtdm program as a child process and judges it by its exit code, its output and the
 * bytes it leaves in its files. The usual path is that `new` or WriteHostFile makes a file under
 * the sandbox root, `set` changes it, and `print` or `options` shows it, with LineOf picking
 * single lines out of the text that Run captured. The commands share no state but the file on
 * disk, so a step depends on the steps before it in the same test. Exit code 1 stands for a
 * refused request and 2 for a wrong command line.
 */
#include "core/devmode/kvtdevmode.h"
#include "support/sandbox_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>

namespace {

class KvtdmTest : public kvt::test::SandboxTest {
 protected:
  struct Result {
    // Stays -1 when the program could not be started or did not exit by itself, for example after
    // a signal. No test expects -1, so a crash cannot pass for a refusal.
    int exitCode;
    std::string output;  // stdout and stderr
  };

  // Runs kvtdm with arguments that need no quoting beyond single quotes.
  Result Run(const std::string& arguments) {
    // The shell splits this line, so a path from File() goes in unquoted and must hold no spaces
    // or shell characters. popen gives only stdout, hence the redirection that brings the error
    // messages along.
    const std::string command = std::string(KVT_BIN_DIR) + "/kvtdm " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    Result result{-1, ""};
    if (pipe == nullptr) return result;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) result.output.append(chunk, n);
    // Called only after fread has reached the end of the output; closing earlier could end a child
    // that is still writing and change its exit status.
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
  }

  std::string File(const std::string& name) { return root() + "/" + name; }

  // The line of one item in a listing, "" when it is missing.
  static std::string LineOf(const std::string& listing, const std::string& id) {
    // Takes the first match anywhere in the text, not only at the start of a line. The space after
    // the identifier keeps out hexadecimal values such as "(0x00DC)", which are followed by a
    // bracket.
    const size_t at = listing.find(id + " ");
    if (at == std::string::npos) return "";
    // When the last line has no newline, find gives npos and the oversized count makes substr stop
    // at the end of the text.
    return listing.substr(at, listing.find('\n', at) - at);
  }
};

TEST_F(KvtdmTest, NewWritesTheModelsDefaultDevmode) {
  const std::string path = File("fresh.dm");
  ASSERT_EQ(Run("new " + path).exitCode, 0);
  const std::string longForm = ReadHostFile(path);
  ASSERT_EQ(longForm.size(), kDevmodeLongSize);

  const Result listing = Run("print " + path);
  ASSERT_EQ(listing.exitCode, 0) << listing.output;
  size_t lines = 0, expected = 0;
  for (char c : listing.output) lines += c == '\n' ? 1 : 0;
  // The expected count comes from the item table itself, so a new table entry needs no change
  // here. Since Run merges stderr into the output, one extra warning line would also break the
  // equality.
  for (const DdmItemInfo& item : kDdmItems) expected += item.area != DdmAreaPrinterData ? 1 : 0;
  EXPECT_EQ(lines, expected) << "every devmode and NONDEVDAT item, no printer-data item";
  EXPECT_EQ(LineOf(listing.output, "0x0004"), "0x0004 dmSize                       u16      220 (0x00DC)");
  EXPECT_EQ(LineOf(listing.output, "0x0103"), "0x0103 ModelName                    wstr     \"Ormix MF-C4500\"");
  EXPECT_EQ(LineOf(listing.output, "0x0007"), "0x0007 dmOrientation                i16      1");
  EXPECT_EQ(LineOf(listing.output, "0x000C"), "0x000C dmCopies                     i16      1");
  EXPECT_EQ(LineOf(listing.output, "0x1401"), "");

  // Writes over the long file from above, so this also shows that `new` replaces an existing file
  // and leaves no longer tail behind.
  ASSERT_EQ(Run("new " + path + " --short").exitCode, 0);
  EXPECT_EQ(ReadHostFile(path), longForm.substr(0, kDevmodeShortSize)) << "the short form is the long one's head";
  const Result shortListing = Run("print " + path);
  EXPECT_NE(LineOf(shortListing.output, "0x01D0"), "");
  EXPECT_EQ(LineOf(shortListing.output, "0x0701"), "") << "a short devmode has no NONDEVDAT";

  ASSERT_EQ(Run("new " + path + " --model PM2200.DDD").exitCode, 0);
  EXPECT_EQ(LineOf(Run("print " + path).output, "0x0103"), "0x0103 ModelName                    wstr     \"Ormix P-M2200\"");
}

TEST_F(KvtdmTest, SetsItemsByIdentifierOrNameAndKeepsTheFileOnAnyFault) {
  const std::string path = File("set.dm");
  ASSERT_EQ(Run("new " + path).exitCode, 0);
  // Mixes the accepted spellings: identifiers are hexadecimal without a prefix, values may be
  // decimal or 0x-prefixed, and names and choices match in any case, so 'long EDGE' ends as
  // dmDuplex 2. The value 0312 belongs to a string item and must keep its leading zero.
  const Result set = Run("set " + path + " 0103 'Model \xC3\xBC' 0007 2 0189 0x1000 012D 255 0703 0312 copies 3 "
                         "'2-sided printing' 'long EDGE'");
  ASSERT_EQ(set.exitCode, 0) << set.output;
  const Result listing = Run("print " + path);
  EXPECT_EQ(LineOf(listing.output, "0x0103"), "0x0103 ModelName                    wstr     \"Model \xC3\xBC\"");
  EXPECT_EQ(LineOf(listing.output, "0x0007"), "0x0007 dmOrientation                i16      2");
  EXPECT_EQ(LineOf(listing.output, "0x0189"), "0x0189 ClrScrM                      u32      4096 (0x00001000)");
  EXPECT_EQ(LineOf(listing.output, "0x012D"), "0x012D EspFreeColor                 u32      255 (0x000000FF)");
  EXPECT_EQ(LineOf(listing.output, "0x0703"), "0x0703 BasFaxNumber                 wstr     \"0312\"");
  EXPECT_EQ(LineOf(listing.output, "0x000C"), "0x000C dmCopies                     i16      3");
  EXPECT_EQ(LineOf(listing.output, "0x0010"), "0x0010 dmDuplex                     i16      2");

  // Taken after the successful `set`, so dmOrientation is 2 here. That matters for the fault that
  // first sets 0007 to 1: if that first change were kept, the bytes would differ.
  const std::string before = ReadHostFile(path);
  struct Fault {
    std::string arguments;
    int exitCode;
    std::string message;
  };
  // Each row is appended to a `set` on the same file. The value 40000 does not fit the signed
  // 16-bit item, and the expected message still shows it unwrapped. The last row has an identifier
  // without a value, which is a usage error and so exits with 2.
  const Fault faults[] = {
      {"0103 " + std::string(32, 'x'), 1, "status 4"},  // 66 bytes in a 64-byte item
      {"3000 1", 1, "status 1"},
      {"0151 1", 1, "status 16"},
      {"0145 256", 1, "no byte value"},  // a byte shown as u16 takes no more than a byte
      {"0007 40000", 1, "item 0x0007 Orientation: 40000 is not allowed; the model allows Portrait (1) | Landscape (2)"},
      {"Orientation Sideways", 1, "Sideways is not allowed"},
      {"Copies -5", 1, "item 0x000C Copies: -5 is not allowed; the model allows 1 to 999"},
      {"Colour 1", 1, "items 0x012C, 0x0175 are all named \"Colour\": give the identifier"},
      {"Sideways 1", 1, "the model has no item named \"Sideways\""},
      {"0130 1", 1, "font"},
      {"0007 1 0103 " + std::string(40, 'y'), 1, "status 4"},  // the first item is not kept either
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
  // A record of this driver: its head names its size, structure version and driver version.
  std::string record(kPrinterDataSize, '\0');
  // Three 16-bit words fill the first six bytes in the host's byte order; the rest of the record
  // stays zero.
  const WORD head[] = {kPrinterDataSize, kDmStructVersion, kDmDriverVersion};
  std::memcpy(record.data(), head, sizeof head);
  WriteHostFile(printerData, record);
  // Sets one item by identifier and one by name. The choice "Installed" is stored as 1, which the
  // listing below shows for 0x1001.
  ASSERT_EQ(Run("set " + printerData + " 1401 owner 'duplex unit' Installed").exitCode, 0);
  const Result listing = Run("print " + printerData);
  EXPECT_NE(LineOf(listing.output, "0x1401").find("\"owner\""), std::string::npos) << listing.output;
  EXPECT_EQ(LineOf(listing.output, "0x1001"), "0x1001 -                            flag     1");
  EXPECT_EQ(LineOf(listing.output, "0x0103"), "");
  EXPECT_NE(Run("set " + printerData + " 0103 x").output.find("status 16"), std::string::npos);
  // The name is unique in a devmode, where it means 0x0007, but three printer-data items share it.
  // The list of candidates therefore shows which record's names were searched.
  EXPECT_NE(Run("set " + printerData + " Orientation 1").output.find("items 0x1810, 0x1812, 0x1813"), std::string::npos)
      << "a printer-data file's names are the printer data's";

  const std::string shortForm = File("short.dm");
  ASSERT_EQ(Run("new " + shortForm + " --short").exitCode, 0);
  EXPECT_NE(Run("set " + shortForm + " 0703 1").output.find("status 16"), std::string::npos)
      << "NONDEVDAT lies beyond a short devmode";

  const std::string odd = File("odd.bin");
  // 100 bytes is the size of none of the known records, so the file is refused by its size, and
  // the message has to state that size.
  WriteHostFile(odd, std::string(100, '\0'));
  const Result r = Run("print " + odd);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.output.find("100 bytes"), std::string::npos);
}

TEST_F(KvtdmTest, OptionsListTheModelsItemsWithTheirChoices) {
  const Result defaults = Run("options");
  ASSERT_EQ(defaults.exitCode, 0) << defaults.output;
  // The star marks the current choice. Without a file that is the model's default; with a file it
  // is the value stored there, as the Landscape check below shows.
  EXPECT_EQ(LineOf(defaults.output, "0x0007"), "0x0007 Orientation: *Portrait (1) | Landscape (2)");
  EXPECT_EQ(LineOf(defaults.output, "0x000C"), "0x000C Copies: 1 to 999, *1");
  EXPECT_EQ(LineOf(defaults.output, "0x1001"), "0x1001 Duplex unit: Not installed (0) | *Installed (1)");

  const std::string path = File("landscape.dm");
  ASSERT_EQ(Run("new " + path).exitCode, 0);
  ASSERT_EQ(Run("set " + path + " Orientation Landscape").exitCode, 0);
  EXPECT_EQ(LineOf(Run("options " + path).output, "0x0007"), "0x0007 Orientation: Portrait (1) | *Landscape (2)")
      << "the file's value is marked";
  EXPECT_EQ(LineOf(Run("options --model PM2200.DDD").output, "0x0008"), "0x0008 Paper size: A4 (9) | *Letter (1) | User-defined size (256)");
}

// A file of a devmode's size that is no devmode of this driver (noise, another driver's) is refused
// by every command with the fields that tell, and left as it is.
TEST_F(KvtdmTest, AFileOfADevmodesSizeThatIsNoDevmodeIsRefused) {
  const std::string real = File("real.dm");
  ASSERT_EQ(Run("new " + real + " --short").exitCode, 0);
  std::string otherDriver = ReadHostFile(real);
  // Flips only the lowest bit of the version's first byte, so 0x2174 becomes the 0x2175 expected
  // in the message while the other fields stay valid.
  otherDriver[offsetof(KVTDEVMODE, wDriverVersion)] ^= 0x01;  // another driver's private part
  std::string noise(kDevmodeShortSize, '\0');
  // A fixed formula instead of random bytes, so a failure can be repeated. Index 0 gives 13 >> 3 =
  // 1, and index 1 gives 7932 >> 3 = 991, which is cut to the byte 0xDF.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) >> 3);
  const struct {
    const char* name;
    std::string bytes;
    const char* words;
  } files[] = {
      {"noise.dm", noise, "dmSize "},
      {"noise_long.dm", noise + std::string(kDevmodeLongSize - kDevmodeShortSize, 'x'), "dmSpecVersion "},
      {"other.dm", otherDriver, "driver version 0x2175"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const std::string path = File(f.name);
    WriteHostFile(path, f.bytes);
    for (const std::string command : {"print ", "set ", "options "}) {
      // `set` gets a complete, valid pair, so that its failure comes from the file and not from a
      // usage error, which would exit with 2.
      const Result r = Run(command + path + (command == "set " ? " Orientation 2" : ""));
      EXPECT_EQ(r.exitCode, 1) << command << r.output;
      EXPECT_NE(r.output.find(path + ": not a devmode of this driver"), std::string::npos) << command << r.output;
      EXPECT_NE(r.output.find(f.words), std::string::npos) << command << r.output;
    }
    // Compared once after the three commands, so a write by one of them would show here.
    EXPECT_EQ(ReadHostFile(path), f.bytes);
  }
}

}  // namespace
