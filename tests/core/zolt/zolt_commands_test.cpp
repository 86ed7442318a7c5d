/*
 * Checks how single job-header commands turn devmode items, user and document names, the clock and
 * the job owner into text. The ZoltCommandTest cases compile a model that holds one record under
 * test, set the items it reads and compare the line that One returns, with the code-built commands
 * switched off. The ZoltJobOwnerTest cases leave those commands on and drive the job-owner library
 * and the spooler. Failures show up as "code" and a negative number, so text and errors are
 * compared the same way.
 */
#include "zolt_fixture.h"

#include "platform/spool/spool_hooks.h"
#include "platform/win/test_hooks.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zolt_test {
namespace {

// Nine bytes: the escape character and eight printable ones. The hex escape ends at the percent
// sign, which is no hex digit.
const std::string kUel = "\x1b%-12345X";
// Each string breaks the character rules in its own way: a quote, line ends, control characters,
// and a quote followed by a whole new command line. The escape string is written in two pieces
// because E is a hex digit and would otherwise join the escape before it.
const std::u16string kHostile[] = {u"a\"b", u"a\rb", u"a\nb", u"a\x1b" u"E", u"a\x01", u"a\x7f", u"\"\r\n@PJL EOJ"};

// Replaces the sample's records with the given one, followed by the "%" record. extraCaps is added
// to the sample's capability bits. With attribute false, bit 0x40000 stays as the sample has it;
// it is not cleared.
YAML::Node OneRecord(const std::string& record, bool attribute, DWORD extraCaps = 0) {
  YAML::Node source = SampleSource("ormix_p_m2200");
  DWORD caps = source["printer_info"]["capabilities_0"].as<DWORD>() | extraCaps;
  source["printer_info"]["capabilities_0"] = attribute ? (caps | 0x40000) : caps;
  source["zolt_commands"] = YAML::Load("[" + record + R"(, {id: 99, item: 0, command: "%", argument: "code-built"}])");
  return source;
}

class ZoltCommandTest : public ZoltTest {
 protected:
  void SetUp() override {
    ZoltTest::SetUp();
    // Has to come after the base SetUp, which sets this switch to 1.
    input_.hardCodeSwitch = 0;
  }
  // The header of one record without the universal exit, or "code <n>".
  std::string One(const std::string& record, bool attribute = false, DWORD extraCaps = 0) {
    Model model(OneRecord(record, attribute, extraCaps));
    const std::string head = Head(model);
    // An error text has no universal exit in front, so it must be recognised before the nine bytes
    // are cut off.
    return head.rfind("code", 0) == 0 ? head : head.substr(kUel.size());
  }
};

TEST_F(ZoltCommandTest, UserAndDocumentValuesBreakingTheCharacterRulesAreNeverWritten) {
  for (const std::u16string& bad : kHostile) {
    SCOPED_TRACE(testing::PrintToString(std::string(bad.begin(), bad.end())));
    // Clears what the round before left behind. Item 335, set to 1 further down, would otherwise
    // make item 1831 take the document name. Filling in place also keeps the pointer that input_
    // holds into this vector valid.
    std::fill(devmode_.begin(), devmode_.end(), 0);
    // Texts written as they stand: refused with the writer's error.
    SetText(0x0703, bad);
    EXPECT_EQ(One(R"({id: 1, item: 0x0703, command: "@FANO="})", true), "code -440");
    SetText(1831, bad);
    EXPECT_EQ(One(R"({id: 1, item: 1831, command: "@SDNM="})"), "code -440");
    // The cut to four characters changes just the last string, which still keeps its quote and
    // line ends.
    SetText(435, bad.substr(0, 4));
    EXPECT_EQ(One(R"({id: 1, item: 435, command: "@BOXN="})"), "code -440");
    SetText(329, bad);
    EXPECT_EQ(One(R"({id: 1, item: 329, command: "@JCID="})"), "code -440");
    input_.documentMonitor = 1;
    // Narrowing loses nothing here, since all the test strings stay below 0x80. The copy below
    // takes one byte more for the terminating null.
    std::string id(bad.begin(), bad.end());
    std::memcpy(input_.jobControlId, id.c_str(), id.size() + 1);
    EXPECT_EQ(One(R"({id: 1, item: 8201, command: "@JCID="})"), "code -440");
    // Names: replaced or left out.
    kvt::test::SetUserName(bad);
    EXPECT_EQ(One(R"({id: 1, item: 0x2001, command: "@LUNA="})"), "@LUNA=UnknownUser\n");
    const std::u16string document = u"doc" + bad;
    input_.documentName = document.c_str();
    Set(335, 1);
    EXPECT_EQ(One(R"({id: 1, item: 1831, command: "@SDNM="})", false, 0x2), "");
    // The document string ends with this round, so the pointer to it must not stay in input_.
    input_.documentName = nullptr;
  }
}

TEST_F(ZoltCommandTest, NamesBoxNumbersAndPositions) {
  // Leading zeros are dropped, so 0042 is written as 42, while a number made of zeros alone is
  // refused.
  SetText(435, u"0042");
  EXPECT_EQ(One(R"({id: 1, item: 435, command: "@BOXN="})", true), "@BOXN=42\n") << "not quoted";
  SetText(435, u"000");
  EXPECT_EQ(One(R"({id: 1, item: 435, command: "@BOXN="})"), "code -440");

  kvt::test::SetUserName(u"  ");
  EXPECT_EQ(One(R"({id: 1, item: 0x2001, command: "@LUNA="})"), "@LUNA=UnknownUser\n");
  kvt::test::SetUserName(u"bob");
  EXPECT_EQ(One(R"({id: 1, item: 0x2001, command: "@LUNA="})"), "@LUNA=bob\n");

  // Thirteen characters, one over the limit of 12. Item 1831 then writes nothing at all, whereas
  // item 0x9026 below cuts 26 letters to 24.
  const std::u16string thirteen = u"Report-2026-Q";
  input_.documentName = thirteen.c_str();
  Set(335, 1);
  EXPECT_EQ(One(R"({id: 1, item: 1831, command: "@SDNM="})"), "") << "12 bytes without double-byte names";
  EXPECT_EQ(One(R"({id: 1, item: 1831, command: "@SDNM="})", false, 0x2), "@SDNM=Report-2026-Q\n");
  const std::u16string longName = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  input_.documentName = longName.c_str();
  EXPECT_EQ(One(R"({id: 1, item: 0x9026, command: "@SDNM="})", false, 0x2), "@SDNM=ABCDEFGHIJKLMNOPQRSTUVWX\n");
  Set(335, 2);
  EXPECT_EQ(One(R"({id: 1, item: 1831, command: "@SDNM="})"), "code -620");

  // The value of item 1834, here 10, is the part written after the colon.
  Set(1834, 10);
  Set(1835, 3);
  Set(1836, 3);
  Set(1837, 1);
  EXPECT_EQ(One(R"({id: 1, item: 1834, command: "@INPS="})"), "@INPS=3:10\n");
}

TEST_F(ZoltCommandTest, InsertPaperManualFeedAndCopies) {
  // Paper 9 has a name to write. 999 has none, and 262 together with item 409 set to 1 is refused
  // with the same code.
  Set(410, 9);
  EXPECT_EQ(One(R"({id: 1, item: 410, command: "@INPA="})"), "@INPA=A4\n");
  Set(410, 999);
  EXPECT_EQ(One(R"({id: 1, item: 410, command: "@INPA="})"), "code -610");
  Set(410, 262);
  Set(409, 1);
  EXPECT_EQ(One(R"({id: 1, item: 410, command: "@INPA="})"), "code -610") << "no insert-sheet orientation";

  Set(438, 2);
  EXPECT_EQ(One(R"({id: 1, item: 438, command: "@MAOR="})"), "@MAOR=SEF\n");
  Set(412, 1);
  Set(404, 1);
  Set(407, 4);
  EXPECT_EQ(One(R"({id: 1, item: 412, command: "@MAOR="})"), "@MAOR=LEF\n");

  Set(12, 5);
  Set(18, 1);
  // The two values of item 8205 differ by one in the lowest digit, and that decides whether the 5
  // copies are written as 1 or as 5.
  Set(8205, 0x1010903);
  EXPECT_EQ(One(R"({id: 1, item: 12, command: "@JOCO="})", false, 0x30000), "@JOCO=1\n") << "the device collates";
  Set(8205, 0x1010902);
  EXPECT_EQ(One(R"({id: 1, item: 12, command: "@JOCO="})", false, 0x30000), "@JOCO=5\n");
}

TEST_F(ZoltCommandTest, DelayedPrintMovesToTheNextDayWhenTheTimeHasPassed) {
  // With a bias of 0, local time and UTC agree, so the expected day depends on the clock set below
  // alone.
  kvt::test::SetTimeZoneBias(0);
  SYSTEMTIME now{};
  now.wYear = 2026;
  now.wMonth = 12;
  now.wDay = 31;
  now.wHour = 23;
  now.wMinute = 50;
  kvt::test::SetClock(now);
  // At 23:50, a start at 00:05 has already passed, so it moves to the next day and carries through
  // month and year to 2027:01:01. 23:55 is still ahead and keeps its day.
  Set(451, 0);
  Set(452, 5);
  EXPECT_EQ(One(R"({id: 1, item: 0x8010, command: "@PRTM="})"), "@PRTM=2027:01:01:00:05\n");
  Set(451, 23);
  Set(452, 55);
  EXPECT_EQ(One(R"({id: 1, item: 0x8010, command: "@PRTM="})"), "@PRTM=2026:12:31:23:55\n");
}

TEST_F(ZoltCommandTest, BookletSheetPlaceholderKeepsItsPlace) {
  Set(321, 2);
  Set(446, 1);
  Set(1328, 1);
  for (bool attribute : {true, false}) {
    // With no sheet count yet, the header reserves blanks and reports their place: 9 bytes of
    // universal exit and 11 of the JOB line give offset 20. Once the count is known, the command
    // itself is written and the offset is 0.
    input_.bookletSheets = 0;
    const std::string blanks(attribute ? 38 : 20, ' ');
    EXPECT_EQ(One(R"({id: 1, item: 0, command: "@PJL JOB", argument: "=1"})", attribute, 0x4000000),
              "@PJL JOB=1\n" + blanks + "\n");
    EXPECT_EQ(input_.bktpOffset, kUel.size() + 11);
    input_.bookletSheets = 12;
    EXPECT_EQ(One(R"({id: 1, item: 0, command: "@PJL JOB", argument: "=1"})", attribute, 0x4000000),
              "@PJL JOB=1\n" + std::string(attribute ? "@PJL SET JOBATTR=\"@BKTP=12\"" : "@BKTP=12") + "\n");
    EXPECT_EQ(input_.bktpOffset, 0u);
  }
}

class ZoltJobOwnerTest : public ZoltTest {};

TEST_F(ZoltJobOwnerTest, NupCodesAndOwnerKindsReachTheLibrary) {
  YAML::Node source = SampleSource("ormix_p_m2200");
  // Replaces the capability word instead of adding to it, so the header holds just the commands
  // these bits ask for.
  source["printer_info"]["capabilities_0"] = 0x0040000C;  // NLPP and HOAD, plain syntax
  source["zolt_commands"] = YAML::Load(R"([{id: 1, item: 0, command: "%", argument: "code-built"}])");
  Model model(source);
  Set(295, 4);
  EXPECT_EQ(Head(model), kUel + "@NLPP=2\n@HOAD=127.0.0.1\n@JOAU=1:0:0:alice@HOST1\n");
  // With item 5127 at 1 the owner comes from the text in item 5121 instead of the logged-on user.
  // A name that breaks the character rules is replaced, and the header still succeeds.
  Set(5127, 1);
  SetText(5121, u"Carol");
  EXPECT_EQ(Head(model), kUel + "@NLPP=2\n@HOAD=127.0.0.1\n@JOAU=1:0:0:Carol\n");
  SetText(5121, u"Car\"ol");
  EXPECT_EQ(Head(model), kUel + "@NLPP=2\n@HOAD=127.0.0.1\n@JOAU=1:0:0:UnknownUser\n");
}

TEST_F(ZoltJobOwnerTest, AMissingOrRefusingLibraryFailsTheHeaderExceptForTheHostAddress) {
  YAML::Node source = SampleSource("ormix_mf_c4500");
  Model model(source);
  JobOwnerRefuses("WQGetZOLTStringOfHostAddress");
  EXPECT_EQ(Head(model).find("@HOAD"), std::string::npos);
  JobOwnerRefuses("WQGetZOLTStringOfJobOwnerStringFromUserHostName");
  EXPECT_EQ(Head(model), "code -510");
  // Lifts the refusal, so that the next -510 comes from the library name alone.
  JobOwnerRefuses(nullptr);
  // A Model is compiled when it is constructed, so the changed source needs a second one.
  source["printer_info"]["job_owner_library"] = "nosuchlib.dll";
  Model missing(source);
  EXPECT_EQ(Head(missing), "code -510");
}

TEST_F(ZoltJobOwnerTest, AJobRunAsSystemIsOwnedByTheJobsUser) {
  kvt::spool::PrinterSetup setup;
  setup.name = u"Ormix";
  setup.dataFile = u"MFC4500.DDD";
  ASSERT_TRUE(kvt::spool::InstallPrinter(setup));
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Ormix"), &printer, nullptr));
  kvt::test::SetUserName(u"dave");
  DOC_INFO_1W doc{};
  doc.pDocName = const_cast<LPWSTR>(u"report");
  // Started while dave is the user, so the spooler's job carries that name; the switch to SYSTEM
  // must come later.
  const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&doc));
  ASSERT_NE(job, 0u);
  // The spooler runs the job as the system account; another user has logged on since.
  kvt::test::SetUserName(u"SYSTEM");
  HKEY winlogon = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon", 0,
                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &winlogon, nullptr),
            ERROR_SUCCESS);
  const char16_t last[] = u"mallory";
  // The size is in bytes and includes the terminating null, as REG_SZ data should.
  RegSetValueExW(winlogon, u"DefaultUserName", 0, REG_SZ, reinterpret_cast<const BYTE*>(last), sizeof last);
  RegCloseKey(winlogon);
  input_.printer = printer;
  input_.jobId = job;

  YAML::Node source = SampleSource("ormix_p_m2200");
  source["zolt_commands"] = YAML::Load(R"([{id: 1, item: 0x2001, command: "@LUNA="},
                                           {id: 2, item: 0, command: "%", argument: "code-built"}])");
  Model model(source);
  EXPECT_EQ(Head(model), kUel + "@LUNA=dave\n@JOAU=3:0:11:dave\n");
  // Without a job to ask, neither SYSTEM nor the last logged-on name is used; the owner becomes
  // UnknownUser.
  input_.jobId = 0;
  EXPECT_EQ(Head(model), kUel + "@LUNA=UnknownUser\n@JOAU=3:0:11:UnknownUser\n");
  EndDocPrinter(printer);
  ClosePrinter(printer);
}

}  // namespace
}  // namespace zolt_test
