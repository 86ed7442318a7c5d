// kvtdump: a job with every command decodes and checks clean; damaged streams are named precisely.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

#include "every_command_job.h"
#include "stream_check.h"
#include "stream_decode.h"
#include "stream_reader.h"
#include "win_ddm/dma_item_printer.h"
#include "winnt4.0/render/kvt_commands.h"

namespace kvt::test {
namespace {

using namespace kvt::dump;
using namespace kvt::stream;

// Cuts each UTF-16 unit to one byte, so it suits ASCII text only, as the password is.
std::string Utf8(const char16_t* text) {
  std::string out;
  for (; *text; ++text) out += static_cast<char>(*text);
  return out;
}

TEST(KvtDump, EveryCommandJobIsSoundAndFullyDecoded) {
  const std::vector<BYTE> job = EveryCommandJob();
  const std::vector<KvtIssue> issues = CheckStream(job.data(), job.size(), KvtCheckScope::WholeJob);
  for (const KvtIssue& issue : issues) ADD_FAILURE() << issue.offset << ": " << issue.message;

  std::vector<KvtIssue> splitIssues;
  std::set<uint16_t> written;
  // Splitting gives the code of each command; a set is enough, as only presence counts, not how
  // often a code occurs.
  for (const KvtParsedCommand& c : SplitStream(job.data(), job.size(), splitIssues)) written.insert(c.code);
  for (const KvtCommandInfo& info : kKvtCommands) {
    // The comparison works both ways: a writable command missing from the job fails, and so does a
    // code that should never be written but turns up. A new entry in the table therefore needs a
    // call in the every-command job.
    const bool neverWritten = info.kind == KvtLengthKind::ReaderOnly || info.code == KvtMoveCharB || info.code == KvtMoveChar;
    EXPECT_EQ(written.count(info.code) == 1, !neverWritten) << info.writer;
  }

  const std::filesystem::path images = std::filesystem::temp_directory_path() / "kvtdump-test";
  std::filesystem::create_directories(images);
  std::ostringstream text;
  // The first option is a path prefix, so the image files land in the test's own directory, where
  // they are counted and then removed.
  DumpStream(text, job.data(), job.size(), KvtDumpOptions{(images / "img").string(), ""});
  const std::string out = text.str();
  EXPECT_NE(out.find("check: stream is sound"), std::string::npos);
  EXPECT_NE(out.find("languageVersion = 16908295"), std::string::npos) << "JobInfo decoded as a structure";
  EXPECT_NE(out.find("documentName = \"Report\""), std::string::npos);
  EXPECT_NE(out.find("deltas (100, 0) (-9120, 280)"), std::string::npos);
  EXPECT_NE(out.find("      #..\n      .#.\n      ..#\n"), std::string::npos) << "bitmap glyph as text art";
  EXPECT_NE(out.find("name = \"Logo\""), std::string::npos);
  size_t pnm = 0;
  // Each comparison counts as 0 or 1, so the sum is the number of colour and bitmap files.
  for (const auto& entry : std::filesystem::directory_iterator(images)) pnm += entry.path().extension() == ".ppm" || entry.path().extension() == ".pbm";
  EXPECT_GE(pnm, 6u) << "patterns, masks and images land in PNM files";
  std::filesystem::remove_all(images);

  // The password reaches the item listing, and kvtdump masks it.
  EXPECT_EQ(out.find(Utf8(kJobPassword)), std::string::npos);
  // The item's name must still be listed; otherwise the password could be missing merely because
  // the item was not printed.
  EXPECT_NE(out.find("CstBoxPassword"), std::string::npos);
  std::vector<BYTE> devmode(5348);
  // The same offset as in the every-command job, 2664. The plain item printer shows the password
  // in clear, which proves that its absence from the dump comes from masking and not from a
  // misplaced item.
  std::memcpy(devmode.data() + 1540 + 1124, kJobPassword, sizeof kJobPassword);
  std::ostringstream raw;
  dma_PrintItems(raw, devmode.data(), 5348, nullptr);
  EXPECT_NE(raw.str().find(Utf8(kJobPassword)), std::string::npos) << "the fixture puts the password where the item is";
}

// Builds one command: two code bytes, the payload length in four bytes with the lowest first, then
// the payload. A payload of 139 bytes gets the length 8B 00 00 00. Damage to the length itself
// needs raw bytes instead.
std::vector<BYTE> Cmd(BYTE a, BYTE b, std::vector<BYTE> payload) {
  const DWORD n = static_cast<DWORD>(payload.size());
  std::vector<BYTE> out = {a, b, BYTE(n), BYTE(n >> 8), BYTE(n >> 16), BYTE(n >> 24)};
  for (BYTE x : payload) out.push_back(x);
  return out;
}

std::vector<BYTE> Join(std::initializer_list<std::vector<BYTE>> parts) {
  std::vector<BYTE> out;
  for (const auto& p : parts)
    for (BYTE x : p) out.push_back(x);
  return out;
}

// Each stream is sound but for the damage its name tells, so the expected message can be traced to
// one cause.
TEST(KvtDump, DamagedStreamsAreNamed) {
  const auto enable = Cmd(0xFF, 0xF6, {});
  const auto start = Cmd(0xFF, 0xDC, {});
  const auto disable = Cmd(0xFF, 0xF5, {});
  struct Case {
    const char* name;
    std::vector<BYTE> stream;
    const char* message;
  };
  // The numbers in the messages follow from the bytes. The truncated command announces 3C 05 00
  // 00, 1340 bytes, and only two follow. The count of 9 needs 4 + 9 = 13 bytes where 5 are given.
  // The offset 7 should be 6, right after the two-byte and four-byte fields before it.
  const Case cases[] = {
      {"record of the wrong length", Join({enable, start, Cmd(0xFF, 0xD4, std::vector<BYTE>(139)), disable}), "length is 139, expected 140"},
      {"payload on an empty command", Join({enable, start, Cmd('B', 'A', {0}), disable}), "length is 1, expected 0"},
      {"unknown code", Join({enable, Cmd('Z', 'Q', {}), disable}), "unknown command code"},
      {"truncated payload", Join({enable, {0xFF, 0xD6, 0x3C, 0x05, 0, 0, 1, 2}}), "runs past the end"},
      {"offset outside the fixed part", Join({enable, start, Cmd('B', 'P', {1, 0, 7, 0, 0, 0, 1, 0, 1, 0}), disable}), "offset is 7, expected 6"},
      {"count beyond the payload", Join({enable, start, Cmd(0xFF, 0xD1, {9, 0, 0, 0, 1}), disable}), "length is 5, expected 13"},
      {"name without terminator", Join({enable, Cmd(0xFF, 0xFB, {'a', 0}), disable}), "without its terminating 0"},
      {"no enable first", Join({start, disable}), "must begin with FF F6"},
      {"drawing before the job", Join({enable, Cmd('A', 'C', {}), disable}), "before the job was started"},
      {"unclosed stamp", Join({enable, start, Cmd(0xFF, 0xF8, {}), disable}), "stamp drawing still open at FF F5"},
      {"end page without start", Join({enable, start, Cmd(0xFF, 0xEA, {}), disable}), "closed without being opened"},
      {"storing stop without start",
       Join({enable, start, Cmd(0xFF, 0xF2, {1, 0, 1, 0}), Cmd(0xFF, 0xF0, {1, 0}), disable}), "no page is being stored"},
      {"no disable at the end", Join({enable, start}), "ends without FF F5"},
      {"a code kvtrender never writes", Join({enable, start, Cmd('B', 'V', {}), disable}), "never writes"},
      {"bad glyph record", Join({enable, start, Cmd('D', 'L', {0, 0, 4, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0, 2}), disable}), "glyph record"},
  };
  for (const Case& c : cases) {
    const std::vector<KvtIssue> issues = CheckStream(c.stream.data(), c.stream.size(), KvtCheckScope::WholeJob);
    // One fault can lead to further issues, so all messages are joined and the expected one may
    // stand anywhere among them.
    std::string all;
    for (const KvtIssue& i : issues) all += i.message + "\n";
    EXPECT_NE(all.find(c.message), std::string::npos) << c.name << " gave:\n" << all;
  }
}

}  // namespace
}  // namespace kvt::test
