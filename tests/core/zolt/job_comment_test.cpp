/*
 * Checks the PJL comment block that describes a print job, from binary records down to finished
 * lines. Some tests write words into a Records, pass its View to zoltcmnt_setPageInfo once per
 * page and, where job words matter, to zoltcmnt_setJobInfo, then read the text back through
 * WholeComment. Others set single values on an IJList directly and read one chunk with
 * IJ_lGetComment. Table-driven tests make a fresh list for each value, so that no earlier setting
 * shows in the text.
 */
#include "core/zolt/job_comment.h"
#include "core/zolt/job_comment_fill.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The vectors start zero-filled, so a test writes just the words it cares about. View hands out
// pointers into them, so a Records has to outlive the calls that get its view.
struct Records {
  std::vector<BYTE> job = std::vector<BYTE>(1340);
  std::vector<BYTE> layout = std::vector<BYTE>(172);
  std::vector<BYTE> page = std::vector<BYTE>(140);

  // Stores the low byte first: 0x01020007 at 0 becomes 07 00 02 01. at() throws when an offset
  // runs past the record, and bytes can be 4 at most, since a DWORD has no more to shift out.
  static void Put(std::vector<BYTE>& r, size_t at, DWORD value, int bytes) {
    for (int i = 0; i < bytes; ++i) r.at(at + static_cast<size_t>(i)) = static_cast<BYTE>(value >> (8 * i));
  }
  ZoltCommentRecords View() {
    return {job.data(), 1340, layout.data(), 172, page.data(), 140, nullptr, 0};
  }
};

// Every chunk of the comment, joined.
std::string WholeComment(IJList* list, std::vector<INT>* chunks = nullptr) {
  std::string all;
  char buffer[kZoltCommentChunk];
  // Starts at 1 just to enter the loop; after that each call decides whether another chunk
  // follows.
  DWORD more = 1;
  while (more == 1) {
    const INT n = zoltcmnt_getZOLTComment(list, buffer, &more);
    EXPECT_GE(n, 0);
    // Ends the loop on failure: a negative count would turn into a huge size in append, and a zero
    // count with more still 1 would loop forever.
    if (n <= 0) break;
    if (chunks != nullptr) chunks->push_back(n);
    all.append(buffer, static_cast<size_t>(n));
  }
  return all;
}

TEST(JobComment, MultiPageJobFromItsRecords) {
  Records r;
  Records::Put(r.job, 0, 0x01020007, 4);   // language version 2.0.7
  Records::Put(r.job, 12, 2, 4);           // colour job
  Records::Put(r.job, 168, 3, 2);          // copies
  Records::Put(r.layout, 72, 2, 4);        // long-edge binding
  Records::Put(r.layout, 104, 2, 2);       // 2-up
  Records::Put(r.page, 92, 4, 2);          // logical pages
  IJListPtr list(zoltcmnt_createList());
  ASSERT_TRUE(list);

  // Sizes are in tenths of a millimetre, so 2100 comes out as 210.0. The middle page, 2970 by
  // 2100, is expected short side first with a star. Tray 265 gives 201, and 999 has no number of
  // its own and gives 32768.
  struct Page {
    WORD paper, width, length;
    DWORD colorArgument;
    SHORT tray;
  } pages[] = {{9, 2100, 2970, 2, 1}, {262, 2970, 2100, 0, 999}, {9, 2100, 2970, 2, 265}};
  // The same records are overwritten for each page. The three different PAGEINFO lines hold only
  // if zoltcmnt_setPageInfo takes the values out during the call instead of keeping the pointers.
  for (const Page& p : pages) {
    Records::Put(r.layout, 36, p.paper, 2);
    Records::Put(r.layout, 38, p.width, 2);
    Records::Put(r.layout, 40, p.length, 2);
    Records::Put(r.page, 132, p.colorArgument, 4);
    Records::Put(r.page, 130, static_cast<WORD>(p.tray), 2);
    ASSERT_EQ(zoltcmnt_setPageInfo(list.get(), r.View()), 0);
  }
  // Here the 3 copies become PAGECOPIES=3 with JOBCOPIES=1, because the collating word at 212 is
  // still zero.
  zoltcmnt_setJobInfo(list.get(), r.View());

  const std::string p = "@PJL COMMENT QVJOBINFO ";
  const std::string expected =
      p + "VERSION=1.0.0\n" + p + "BEGIN\n" + p + "PDLTYPE=PDL[ORMIX]:VERSION[2.0.7]\n" + p + "JOBTYPE=PRINT\n" + p +
      "STOREDJOBTYPE=IMMEDIATE\n" + p + "JOBCOPIES=1\n" + p + "PAGECOPIES=3\n" + p + "DUPLEXTYPE=DUPLEX\n" + p +
      "NUP=2\n" + p + "POSTER=1\n" + p + "BOOKLETTYPE=TYPE[NOBOOKLET]\n" + p + "PAGEORDER=1TON\n" + p +
      "SLIPSHEET=NOSLIPSHEET\n" + p + "TONERSAVE=OFF\n" + p + "PHYSICALPAGES=2\n" + p + "LOGICALPAGES=4\n" + p +
      "PAGEINFOBEGIN\n" + p + "PAGEINFO=SIZE[210.0X297.0]:MODE[COLOR]:COLORS[0]:INTRAY[1]\n" + p +
      "PAGEINFO=SIZE[*210.0X297.0]:MODE[EMPTY]:INTRAY[32768]\n" + p +
      "PAGEINFO=SIZE[210.0X297.0]:MODE[COLOR]:COLORS[0]:INTRAY[201]\n" + p + "PAGEINFOEND\n" + p + "END\n";
  std::vector<INT> chunks;
  EXPECT_EQ(WholeComment(list.get(), &chunks), expected);
  // The text has 22 lines, and the 23-byte prefix alone makes 506 bytes of it. With the 14 bytes
  // that follow it on the first line this is already 520, so one chunk cannot hold it.
  ASSERT_GE(chunks.size(), 2u) << "handed out in chunks of at most 513 bytes";
  for (INT n : chunks) EXPECT_LE(n, 513);
  EXPECT_EQ(WholeComment(list.get()), expected) << "a second write starts again";
}

TEST(JobComment, ChunkStopsBeforeALineThatDoesNotFit) {
  IJListPtr list(IJ_lInit(1, 1));
  IJ_lSetJobType(list.get(), 0);
  char buffer[40];
  DWORD more = 0, status = 0;
  // "...VERSION=1.0.0\n" is 37 bytes; "...BEGIN\n" (29) does not fit the rest.
  EXPECT_EQ(IJ_lGetComment(list.get(), buffer, sizeof buffer, &more, &status), 37u);
  EXPECT_EQ(more, 1u);
  // The call resumes at the line held back. After these 29 bytes 11 are left, too few for the
  // 37-byte JOBTYPE=PRINT line.
  EXPECT_EQ(IJ_lGetComment(list.get(), buffer, sizeof buffer, &more, &status), 29u);
  EXPECT_EQ(std::string(buffer, 29), "@PJL COMMENT QVJOBINFO BEGIN\n");
  // Only the job type was set, so required items are reported as lacking, yet the lines are still
  // written.
  EXPECT_EQ(status & kIJStatusLacksRequired, kIJStatusLacksRequired);
  char tiny[10];
  // A new list is needed, since the first one has already moved past its opening line.
  IJListPtr other(IJ_lInit(1, 1));
  EXPECT_EQ(IJ_lGetComment(other.get(), tiny, sizeof tiny, &more, &status), 0u);
  EXPECT_EQ(more, 0u) << "a line longer than the buffer does not ask to be called forever";
  EXPECT_NE(status & kIJStatusLineTooLong, 0u);
}

TEST(JobComment, ValuesThatFailTheirTestGiveBarePrefixLines) {
  IJListPtr list(IJ_lInit(1, 1));
  // Switches the line ends from a bare line feed to carriage return and line feed.
  IJ_lSetCRPut(list.get(), TRUE);
  IJ_lSetJobCopies(list.get(), 0);
  // Set before the duplex type, yet its line comes after both bare prefixes: the list's own order
  // counts, not the order of the setters.
  IJ_lSetBooklet(list.get(), 2, 5);
  IJ_lSetDuplexType(list.get(), 7);
  const std::string p = "@PJL COMMENT QVJOBINFO ";
  char buffer[513];
  DWORD more = 0, status = 0;
  const DWORD n = IJ_lGetComment(list.get(), buffer, sizeof buffer, &more, &status);
  EXPECT_EQ(std::string(buffer, n), p + "VERSION=1.0.0\r\n" + p + "BEGIN\r\n" + p + "\r\n" + p + "\r\n" + p +
                                        "BOOKLETTYPE=TYPE[AUTODIVIDE]:THRESHOLD[5]\r\n" + p + "END\r\n");
}

TEST(JobComment, BookletJobsTumbleAndRegisteredFormsStayOnePage) {
  Records r;
  // The layout record stays zero, so the tumble duplex can only come from the job record. The 5 at
  // 68 comes out as the threshold.
  Records::Put(r.job, 60, 1, 4);
  Records::Put(r.job, 64, 1, 4);
  Records::Put(r.job, 68, 5, 2);
  Records::Put(r.job, 124, 1, 4);  // form registration
  IJListPtr list(zoltcmnt_createList());
  ASSERT_EQ(zoltcmnt_setPageInfo(list.get(), r.View()), 0);
  // The second page is accepted with 0 but not added, so the index stays at 1.
  ASSERT_EQ(zoltcmnt_setPageInfo(list.get(), r.View()), 0);
  EXPECT_EQ(IJ_lGetIndex(list.get()), 1u);
  zoltcmnt_setJobInfo(list.get(), r.View());
  const std::string all = WholeComment(list.get());
  EXPECT_NE(all.find("DUPLEXTYPE=TUMBLE\n"), std::string::npos);
  EXPECT_NE(all.find("BOOKLETTYPE=TYPE[AUTODIVIDE]:THRESHOLD[5]\n"), std::string::npos);
  EXPECT_NE(all.find("JOBTYPE=FORMREGISTRATION\n"), std::string::npos);
}

// One row per job word the comment reads: the word set in the record, the line it gives.
TEST(JobComment, EachJobWordReachesItsLine) {
  struct Word { size_t at; DWORD value; int bytes; };
  struct Row { const char* what; std::vector<Word> words; std::vector<std::string> lines; };
  const Row rows[] = {
      {"collated copies are job copies", {{168, 3, 2}, {212, 1, 4}}, {"JOBCOPIES=3", "PAGECOPIES=1"}},
      {"uncollated copies are page copies", {{168, 3, 2}}, {"JOBCOPIES=1", "PAGECOPIES=3"}},
      {"a proof job copies whole jobs", {{168, 2, 2}, {220, 2, 4}}, {"STOREDJOBTYPE=PROOF", "JOBCOPIES=2"}},
      {"secure print", {{220, 1, 4}}, {"STOREDJOBTYPE=SECURITY"}},
      {"box print", {{220, 3, 4}}, {"STOREDJOBTYPE=PERSONALBOX"}},
      {"driver-made copies", {{168, 4, 2}, {176, 1, 4}}, {"JOBCOPIES=1", "PAGECOPIES=1"}},
      {"empty slip sheets", {{224, 1, 4}}, {"SLIPSHEET=EMPTY"}},
      {"copied slip sheets", {{224, 2, 4}}, {"SLIPSHEET=COPY"}},
      {"toner save", {{216, 1, 4}}, {"TONERSAVE=ON"}},
      {"reverse order", {{180, 1, 4}}, {"PAGEORDER=NTO1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Records r;
    // One copy is the default, written first so that a row naming offset 168 overwrites it.
    Records::Put(r.job, 168, 1, 2);
    for (const Word& w : row.words) Records::Put(r.job, w.at, w.value, w.bytes);
    IJListPtr list(zoltcmnt_createList());
    ASSERT_EQ(zoltcmnt_setPageInfo(list.get(), r.View()), 0);
    zoltcmnt_setJobInfo(list.get(), r.View());
    const std::string all = WholeComment(list.get());
    for (const std::string& line : row.lines) {
      // The word in front and the line end pin the whole line; without the line end, JOBCOPIES=1
      // would also be found in JOBCOPIES=10.
      EXPECT_NE(all.find("QVJOBINFO " + line + "\n"), std::string::npos) << line;
    }
  }
}

// The one line an item gives on a list that holds nothing else.
std::string OnlyLine(const std::function<void(IJList*)>& set) {
  IJListPtr list(IJ_lInit(1, 1));
  set(list.get());
  char buffer[kZoltCommentChunk];
  DWORD more = 0, status = 0;
  const std::string all(buffer, IJ_lGetComment(list.get(), buffer, sizeof buffer, &more, &status));
  const std::string head = "@PJL COMMENT QVJOBINFO VERSION=1.0.0\n@PJL COMMENT QVJOBINFO BEGIN\n";
  const std::string tail = "@PJL COMMENT QVJOBINFO END\n";
  // The frame must be whole before it is cut off, since its 66 bytes of head and 27 of tail are
  // subtracted below. On a mismatch the text itself is returned, so the caller's failed check
  // shows it.
  if (!all.starts_with(head) || !all.ends_with(tail)) return "not framed: " + all;
  return all.substr(head.size(), all.size() - head.size() - tail.size());
}

// Every word of the value tables the list writes, by its value.
TEST(JobComment, EveryValueWordByItsValue) {
  struct Table {
    const char* item;
    std::function<void(IJList*, DWORD)> set;
    // The position in the list is the value to set, so a new word belongs at the index of its
    // value.
    std::vector<std::string> words;
  };
  const Table tables[] = {
      {"PDLTYPE=PDL[", [](IJList* l, DWORD v) { IJ_lSetPdlType(l, v, "1"); }, {"UNKNOWN", "ORMIX", "POSTSCRIPT", "PCLXL"}},
      {"JOBTYPE=", &IJ_lSetJobType, {"PRINT", "TELVANE", "INTERNETFAX", "FORMREGISTRATION"}},
      {"STOREDJOBTYPE=", &IJ_lSetStoredType, {"IMMEDIATE", "SECURITY", "PROOF", "DELAY", "QUICKCOPY", "PERSONALBOX"}},
      {"DUPLEXTYPE=", &IJ_lSetDuplexType, {"SIMPLEX", "DUPLEX", "TUMBLE"}},
      {"BOOKLETTYPE=TYPE[", [](IJList* l, DWORD v) { IJ_lSetBooklet(l, v, 4); },
       {"NOBOOKLET", "NONEDIVIDE", "AUTODIVIDE", "MANUALDIVIDE"}},
      {"PAGEORDER=", &IJ_lSetPageOrder, {"1TON", "NTO1"}},
      {"SLIPSHEET=", &IJ_lSetSlipSheet, {"NOSLIPSHEET", "EMPTY", "COPY"}},
      {"TONERSAVE=", &IJ_lSetTonerSave, {"OFF", "ON"}},
  };
  for (const Table& table : tables) {
    for (DWORD value = 0; value < table.words.size(); ++value) {
      SCOPED_TRACE(std::string(table.item) + table.words[value]);
      const std::string line = OnlyLine([&](IJList* l) { table.set(l, value); });
      // Only the start is compared, because the PDLTYPE and BOOKLETTYPE lines go on after the
      // word.
      EXPECT_TRUE(line.starts_with("@PJL COMMENT QVJOBINFO " + std::string(table.item) + table.words[value])) << line;
    }
    // One past the table fails the value's test: the prefix alone.
    const std::string past = OnlyLine([&](IJList* l) { table.set(l, static_cast<DWORD>(table.words.size())); });
    // JOBTYPE, for example, has words for 0 to 3, so 4 is refused. Its line is still written, with
    // nothing after the prefix.
    EXPECT_EQ(past, "@PJL COMMENT QVJOBINFO \n") << table.item;
  }
  // The colour mode of a page.
  const char* modes[] = {"UNKNOWN", "COLOR", "MONOCHROME", "EMPTY"};
  for (DWORD mode = 0; mode < 4; ++mode) {
    const std::string lines = OnlyLine([&](IJList* l) {
      // The page is appended before its mode is set, and as it has no size, MODE is the first
      // field of its line.
      IJ_lAppendPage(l);
      IJ_lSetColorMode(l, mode);
    });
    EXPECT_NE(lines.find("PAGEINFO=MODE[" + std::string(modes[mode]) + "]\n"), std::string::npos) << lines;
  }
}

// The input tray of every page, by the tray the page was fed from.
TEST(JobComment, EveryInputTrayHasItsNumber) {
  const struct {
    SHORT tray;
    DWORD number;
  } trays[] = {{7, 0},     {1, 1},     {3, 2},     {2, 3},     {261, 3},   {257, 4}, {262, 4},
               {4, 5},     {260, 5},   {265, 201}, {266, 202}, {267, 203}, {5, 32768}, {-1, 32768}};
  for (const auto& t : trays) {
    Records r;
    // The cast keeps the bits, so tray -1 goes into the record as 0xFFFF.
    Records::Put(r.page, 130, static_cast<WORD>(t.tray), 2);
    IJListPtr list(zoltcmnt_createList());
    ASSERT_EQ(zoltcmnt_setPageInfo(list.get(), r.View()), 0);
    EXPECT_NE(WholeComment(list.get()).find(":INTRAY[" + std::to_string(t.number) + "]\n"), std::string::npos) << t.tray;
  }
}

// This comment needs no list: the function writes the whole frame itself, 198 bytes, with its own
// language version 1.8.2.
TEST(JobComment, FormReEntryComment) {
  char buffer[1025];
  const DWORD n = zoltcmnt_formReEntryComment(buffer, sizeof buffer);
  const std::string p = "@PJL COMMENT QVJOBINFO ";
  EXPECT_EQ(std::string(buffer, n), p + "VERSION=1.0.0\n" + p + "BEGIN\n" + p + "PDLTYPE=PDL[ORMIX]:VERSION[1.8.2]\n" +
                                        p + "JOBTYPE=FORMREGISTRATION\n" + p + "END\n");
}

}  // namespace
