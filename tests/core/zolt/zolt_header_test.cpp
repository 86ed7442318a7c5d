/*
 * Checks the whole job header and the rules for choosing its records. The golden cases run the
 * sample models in both syntaxes with the code-built commands on, and the size tests check the
 * allowance a caller must reserve. The ZoltRecordTest cases replace the sample's records with
 * short YAML lists, set the items their conditions read, and see from the written lines which
 * records applied. One Model serves many Head calls, since the items are read from the devmode
 * anew each time.
 */
#include "zolt_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace zolt_test {
namespace {

using ZoltHeaderTest = ZoltTest;

const std::string kHeaderUel = "\x1b%-12345X";

// A sample model as it is, or with the other syntax (capability bit 0x40000 flipped).
YAML::Node WithSyntax(const std::string& name, bool attribute) {
  YAML::Node source = SampleSource(name);
  DWORD caps = source["printer_info"]["capabilities_0"].as<DWORD>();
  // Both directions are forced, so the result doesn't depend on the syntax the sample was written
  // with.
  caps = attribute ? (caps | 0x40000) : (caps & ~0x40000u);
  source["printer_info"]["capabilities_0"] = caps;
  return source;
}

// The colour model with its own job-header records instead of the sample's, and the "%" record last
// (the tests that use it switch the code-built commands off).
YAML::Node WithRecords(const std::string& records, bool attribute = true, const char* model = "ormix_mf_c4500") {
  YAML::Node source = WithSyntax(model, attribute);
  source["zolt_commands"] = YAML::Load(records);
  // Goes in last, so it adds nothing to the lines under test once the switch is off.
  source["zolt_commands"].push_back(YAML::Load(R"({id: 99, item: 0, command: "%", argument: "code-built"})"));
  return source;
}

// The base SetUp turns the code-built commands on, so the switch is cleared after it. What is left
// in a header is the universal exit and the lines of the records.
class ZoltRecordTest : public ZoltTest {
 protected:
  void SetUp() override {
    ZoltTest::SetUp();
    input_.hardCodeSwitch = 0;
  }
};

TEST_F(ZoltHeaderTest, GoldenHeadersAndTailsOfTheSampleModelsInBothSyntaxes) {
  struct Case {
    const char* model;
    bool attribute;
    std::function<void(ZoltHeaderTest&)> settings;
    std::string head;
  };
  // On the colour model the duplex setting gives its own DUPLEX=2 line. The mono model writes just
  // COPIES=3 from these two items.
  const auto copiesDuplex = [](ZoltHeaderTest& t) {
    t.Set(12, 3);
    t.Set(0x10, 2);
  };
  // Item 295 at 4 reaches the two models differently: the colour one writes NLPP=2, the mono one
  // puts the 4 into the second field of JOAU, 3:4:11.
  const auto nupStapleColour = [](ZoltHeaderTest& t) {
    t.Set(12, 1);
    t.Set(0x10, 1);
    t.Set(295, 4);
    t.Set(0x140, 3);
    t.Set(0x10E, 1);
  };
  const Case cases[] = {
      {"ormix_mf_c4500", true, copiesDuplex,
       "@PJL JOB NAME=\"KVT\"\n@PJL SET JOBATTR=\"@HOAD=127.0.0.1\"\n@PJL SET JOBATTR=\"@JOAU=1:0:0:alice@HOST1\"\n"
       "@PJL SET COPIES=3\n@PJL SET DUPLEX=2\n@PJL SET COLORMODE=0\n@PJL ENTER LANGUAGE=KVT\n"},
      {"ormix_mf_c4500", false, copiesDuplex,
       "@PJL JOB NAME=\"KVT\"\n@HOAD=127.0.0.1\n@JOAU=1:0:0:alice@HOST1\n"
       "@PJL SET COPIES=3\n@PJL SET DUPLEX=2\n@PJL SET COLORMODE=0\n@PJL ENTER LANGUAGE=KVT\n"},
      {"ormix_mf_c4500", true, nupStapleColour,
       "@PJL JOB NAME=\"KVT\"\n@PJL SET JOBATTR=\"@NLPP=2\"\n@PJL SET JOBATTR=\"@HOAD=127.0.0.1\"\n"
       "@PJL SET JOBATTR=\"@JOAU=1:0:0:alice@HOST1\"\n@PJL SET COPIES=1\n@PJL SET STAPLE=3\n@PJL SET COLORMODE=1\n"
       "@PJL ENTER LANGUAGE=KVT\n"},
      {"ormix_p_m2200", false, copiesDuplex,
       "@PJL JOB NAME=\"KVT\"\n@JOAU=3:0:11:alice@HOST1\n@PJL SET COPIES=3\n@PJL ENTER LANGUAGE=KVT\n"},
      {"ormix_p_m2200", true, copiesDuplex,
       "@PJL JOB NAME=\"KVT\"\n@PJL SET JOBATTR=\"@JOAU=3:0:11:alice@HOST1\"\n@PJL SET COPIES=3\n"
       "@PJL ENTER LANGUAGE=KVT\n"},
      {"ormix_p_m2200", false, nupStapleColour,
       "@PJL JOB NAME=\"KVT\"\n@JOAU=3:4:11:alice@HOST1\n@PJL SET COPIES=1\n@PJL ENTER LANGUAGE=KVT\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + (c.attribute ? " attribute" : " plain"));
    // Settings would otherwise add up from case to case. Item 295 left at 4 by the third case
    // would turn the fourth one's JOAU=3:0:11 into 3:4:11.
    std::fill(devmode_.begin(), devmode_.end(), 0);
    c.settings(*this);
    Model model(WithSyntax(c.model, c.attribute));
    EXPECT_EQ(Head(model), kHeaderUel + c.head);
    // The tail is the end-of-job line with the universal exit in front; the end-of-job call below
    // gives the same line without it.
    EXPECT_EQ(Tail(model), kHeaderUel + (c.attribute ? "@PJL EOJ\n" : "@EOJO\n"));
    std::vector<char> eoj(static_cast<size_t>(zolt_bufferSizeEndOfJob(model.main(), model.linked())));
    const INT n = zolt_getZOLTCommandsEndOfJob(model.main(), model.linked(), eoj.data(), static_cast<DWORD>(eoj.size()));
    // Stops here on an error code, which the cast below would turn into a huge length.
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(eoj.data(), static_cast<size_t>(n)), c.attribute ? "@PJL EOJ\n" : "@EOJO\n");
  }
}

TEST_F(ZoltHeaderTest, SizeAllowanceFollowsSyntaxCapabilitiesAndFaxItems) {
  Model colour(SampleSource("ormix_mf_c4500"));
  // 1024 + 9 + 20 + 84 + 37 (NLPP) + 47 (HOAD) + 66 + 183 + 64 x 86 + 40 (fax).
  EXPECT_EQ(zolt_bufferSizeHead(colour.main(), colour.linked()), 1024 + 9 + 20 + 84 + 37 + 47 + 66 + 183 + 5544);
  Model mono(SampleSource("ormix_p_m2200"));
  // The mono model has no fax items and plain syntax, so those shares are absent: 835 bytes
  // against 7014 for the colour model.
  EXPECT_EQ(zolt_bufferSizeHead(mono.main(), mono.linked()), 512 + 9 + 84 + 47 + 183);
  YAML::Node noSize = SampleSource("ormix_p_m2200");
  // A base size of zero is refused as a whole; the other shares are not returned without it.
  noSize["printer_info"]["zolt_header_size"] = 0;
  Model zero(noSize);
  EXPECT_EQ(zolt_bufferSizeHead(zero.main(), zero.linked()), kZoltBadSize);
  YAML::Node noFax = SampleSource("ormix_mf_c4500");
  // The fax share is 86 bytes for each destination and 40 more, so zero destinations is taken as a
  // bad model, not as a share of 40.
  noFax["printer_info"]["max_fax_destinations"] = 0;
  Model fax(noFax);
  EXPECT_EQ(zolt_bufferSizeHead(fax.main(), fax.linked()), kZoltBadSize);
  // Makes 20 bytes. The plain tail needs 15 of them, nine for the universal exit and six for the
  // end-of-job line.
  EXPECT_EQ(zolt_bufferSizeTail(mono.main(), mono.linked()), 1 + 9 + 5 + 5);
  EXPECT_EQ(zolt_bufferSizeUniversalExit(), 14);
}

TEST_F(ZoltRecordTest, NoWrittenRecordsGiveTheUniversalExitAlone) {
  // The "%" record is still there, but with the switch off it writes nothing.
  Model model(WithRecords("[]", false, "ormix_p_m2200"));
  EXPECT_EQ(Head(model), kHeaderUel);
}

TEST_F(ZoltRecordTest, FirstApplyingAlternativeWins) {
  // Records 1 and 2 share one command, 3 and 4 another, and within each pair the first that
  // applies is written. Operator 3 means that the condition's value is greater than the item: with
  // 4 copies 5 > 4 holds and record 3 writes the item, with 5 copies it fails and record 4 writes
  // its fixed 1.
  const std::string records = R"([
    {id: 1, item: 0, command: "@PJL SET JOBATTR=", argument: "\"@DUPL=ON\"",
     conditions: [{op: 1, id: 0x0010, value: {type: i16, value: 2}, join: 0}]},
    {id: 2, item: 0, command: "@PJL SET JOBATTR=", argument: "\"@DUPL=OFF\""},
    {id: 3, item: 0x000C, command: "@PJL SET COPIES=", conditions: [{op: 3, id: 0x000C, value: {type: i16, value: 5}, join: 0}]},
    {id: 4, item: 0, command: "@PJL SET COPIES=", argument: "1"}])";
  // The alternative writes its own fixed value, so that it cannot pass for the first record.
  struct Case {
    LONG duplex, copies;
    std::string head;
  } cases[] = {
      {2, 4, "@PJL SET JOBATTR=\"@DUPL=ON\"\n@PJL SET COPIES=4\n"},
      {1, 5, "@PJL SET JOBATTR=\"@DUPL=OFF\"\n@PJL SET COPIES=1\n"},
  };
  Model model(WithRecords(records));
  for (const Case& c : cases) {
    Set(0x10, c.duplex);
    Set(12, c.copies);
    EXPECT_EQ(Head(model), kHeaderUel + c.head) << c.duplex;
  }
}

TEST_F(ZoltRecordTest, ConditionGroupsJoinByAndOrAndEndMarkers) {
  // (copies = 1 AND duplex = 2) OR-group-end (copies = 7): connector 0 is AND, 3 and 4 end a group.
  for (const char* end : {"3", "4"}) {
    // Connector 2, used by the second record, is OR: 8 or 9 copies write @Y. In the first record,
    // 7 copies with duplex 1 fail the first group, but the marker lets the last condition decide,
    // so @X is written. With 1 copy and duplex 1 the first group and the last condition both fail.
    const std::string records = std::string(R"([
    {id: 1, item: 0, command: "@X", argument: "=1", conditions: [
      {op: 1, id: 0x000C, value: {type: i16, value: 1}, join: 0},
      {op: 1, id: 0x0010, value: {type: i16, value: 2}, join: )") + end + R"(},
      {op: 1, id: 0x000C, value: {type: i16, value: 7}, join: 0}]},
    {id: 2, item: 0, command: "@Y", argument: "=1", conditions: [
      {op: 1, id: 0x000C, value: {type: i16, value: 8}, join: 2},
      {op: 1, id: 0x000C, value: {type: i16, value: 9}, join: 0}]}])";
    struct Case {
      LONG copies, duplex;
      // An empty head stands for the universal exit alone, which the comparison adds in front.
      std::string head;
    } cases[] = {{1, 2, "@X=1\n"}, {1, 1, ""}, {7, 1, "@X=1\n"}, {8, 1, "@Y=1\n"}, {9, 1, "@Y=1\n"}, {3, 2, ""}};
    Model model(WithRecords(records, false));
    for (const Case& c : cases) {
      Set(12, c.copies);
      Set(0x10, c.duplex);
      EXPECT_EQ(Head(model), kHeaderUel + c.head) << "end " << end << ": " << c.copies << "/" << c.duplex;
    }
  }
}

TEST_F(ZoltRecordTest, EachComparisonOperatorOnBothSidesOfItsValue) {
  // The record has no alternative: it is written exactly when its condition holds.
  struct Case {
    int op;
    // Has to match the item's own type, because a condition of another type is refused with -420.
    const char* type;
    DDMID item;
    LONG v;
    // The condition's value stands on the left of the operator: 3 is v > item, 4 is v >= item, 5
    // is v < item and 6 is v <= item. So operator 3 with value 5 holds for an item of 4 and fails
    // for 5 and 6. Operators 7, 8 and 10 to 12 are expected to act as equality here.
    LONG below, at, above;  // whether the condition holds for item values v - 1, v and v + 1
  } cases[] = {
      {1, "i16", 0x000C, 5, 0, 1, 0},  {2, "i16", 0x000C, 5, 1, 0, 1},  {3, "i16", 0x000C, 5, 1, 0, 0},
      {4, "i16", 0x000C, 5, 1, 1, 0},  {5, "i16", 0x000C, 5, 0, 0, 1},  {6, "i16", 0x000C, 5, 0, 1, 1},
      {7, "i16", 0x000C, 5, 0, 1, 0},  {8, "i16", 0x000C, 5, 0, 1, 0},  {10, "i16", 0x000C, 5, 0, 1, 0},
      {11, "i16", 0x000C, 5, 0, 1, 0}, {12, "i16", 0x000C, 5, 0, 1, 0}, {3, "i16", 0x000C, 0, 1, 0, 0},
      {3, "u32", 0x0016, 5, 1, 0, 0},  {4, "u32", 0x0016, 5, 1, 1, 0},  {5, "u16", 0x0128, 5, 0, 0, 1},
      {6, "u16", 0x0128, 5, 0, 1, 1},  {3, "u8", 0x0127, 5, 1, 0, 0},   {5, "u8", 0x0127, 5, 0, 0, 1},
  };
  for (const Case& c : cases) {
    const std::string records = "[{id: 1, item: 0, command: \"@X\", argument: \"=1\", conditions: [{op: " +
                                std::to_string(c.op) + ", id: " + std::to_string(c.item) + ", value: {type: " +
                                c.type + ", value: " + std::to_string(c.v) + "}, join: 0}]}]";
    Model model(WithRecords(records, false));
    const LONG holds[] = {c.below, c.at, c.above};
    // d runs from -1 to 1 and holds is indexed from 0, hence d + 1. The row with value 0 takes the
    // item down to -1, which also checks that 16-bit values compare as signed.
    for (LONG d = -1; d <= 1; ++d) {
      Set(c.item, c.v + d);
      EXPECT_EQ(Head(model), kHeaderUel + (holds[d + 1] != 0 ? "@X=1\n" : ""))
          << "op " << c.op << " " << c.type << " value " << c.v << ", item " << c.v + d;
    }
  }
}

TEST_F(ZoltRecordTest, SignedAndUnsignedConditionsOrderTheirValuesByType) {
  // The same bits compare as a negative number in a signed type and as a large one in an unsigned type.
  struct Case {
    const char* type;
    DDMID item;
    // Kept as text because 4294967295 does not fit into a LONG; it goes into the YAML as it
    // stands.
    const char* v;
    LONG x;
    bool holds;  // v > x
  } cases[] = {
      {"i16", 0x000C, "-1", 1, false},         {"i16", 0x000C, "1", -1, true},
      {"u32", 0x0016, "4294967295", 1, true},  {"u16", 0x0128, "65535", 1, true},
      {"u8", 0x0127, "255", 1, true},
  };
  for (const Case& c : cases) {
    Model model(WithRecords(std::string("[{id: 1, item: 0, command: \"@X\", argument: \"=1\", conditions: [{op: 3, id: ") +
                                std::to_string(c.item) + ", value: {type: " + c.type + ", value: " + c.v + "}, join: 0}]}]",
                            false));
    // In the first row the bits FFFF count as -1, and -1 > 1 fails. In the 16-bit unsigned row the
    // same bits are 65535, and the condition holds.
    Set(c.item, c.x);
    EXPECT_EQ(Head(model), kHeaderUel + (c.holds ? "@X=1\n" : "")) << c.type << " " << c.v << " > " << c.x;
  }
}

TEST_F(ZoltRecordTest, OperatorsOutsideOneToTwelveAndNineAreRefused) {
  struct Case {
    int op;
    std::string head;
  } cases[] = {{0, "code -160"}, {9, "code -160"}, {13, "code -160"}, {1, "@X=1\n"}, {12, "@X=1\n"}};
  // Makes the condition true, so that operators 1 and 12, the ends of the range, write their line
  // and a missing line cannot be mistaken for a refusal.
  Set(12, 1);
  for (const Case& c : cases) {
    Model model(WithRecords("[{id: 1, item: 0, command: \"@X\", argument: \"=1\", conditions: [{op: " +
                                std::to_string(c.op) + ", id: 12, value: {type: i16, value: 1}, join: 0}]}]",
                            false));
    const std::string head = Head(model);
    // An error code has no universal exit to cut off, so it is compared as it is.
    EXPECT_EQ(head.rfind("code", 0) == 0 ? head : head.substr(kHeaderUel.size()), c.head) << "op " << c.op;
  }
}

TEST_F(ZoltRecordTest, OnlyKeysShorterThan128CharactersCutTheirAlternatives) {
  for (const size_t length : {size_t{127}, size_t{128}}) {
    // The at sign counts towards the length, so it is one less for the letters.
    const std::string command = "@" + std::string(length - 1, 'K');
    const std::string record = "{id: N, item: 0, command: \"" + command + "\", argument: \"=1\"}";
    std::string records = "[" + record + ", " + record + "]";
    // The capital N occurs just as the placeholder for the identifier, so the first search finds
    // record 1's and, once that is replaced, the second finds record 2's.
    records[records.find('N')] = '1';
    records[records.find('N')] = '2';
    Model model(WithRecords(records, false));
    const std::string line = command + "=1\n";
    // At 127 characters the second record counts as an alternative of the first and is cut; at 128
    // both are written.
    EXPECT_EQ(Head(model), kHeaderUel + (length < 128 ? line : line + line)) << length;
  }
}

// A false condition in an AND group ends that group; with no connector closing it there is no
// later group, and the record does not apply even when a true condition follows. A closed group
// hands on to the group after it.
TEST_F(ZoltRecordTest, AFalseConditionEndsItsAndGroupClosedOrNot) {
  const std::string records = R"([
    {id: 1, item: 0, command: "@OPEN", argument: "=1", conditions: [
      {op: 1, id: 0x000C, value: {type: i16, value: 1}, join: 0},
      {op: 1, id: 0x0010, value: {type: i16, value: 2}, join: 0}]},
    {id: 2, item: 0, command: "@CLOSED", argument: "=1", conditions: [
      {op: 1, id: 0x000C, value: {type: i16, value: 1}, join: 4},
      {op: 1, id: 0x0010, value: {type: i16, value: 2}, join: 0}]}])";
  // With 3 copies and duplex 2, @OPEN stops at its false first condition although the second is
  // true, while connector 4 lets @CLOSED go on and apply. With 1 copy and duplex 1 it is the other
  // way round for @CLOSED: its first group alone is enough. Only 3 copies with duplex 1 leave both
  // out.
  struct Case {
    LONG copies, duplex;
    std::string head;
  } cases[] = {{3, 2, "@CLOSED=1\n"}, {1, 2, "@OPEN=1\n@CLOSED=1\n"}, {1, 1, "@CLOSED=1\n"}, {3, 1, ""}};
  Model model(WithRecords(records, false));
  for (const Case& c : cases) {
    Set(12, c.copies);
    Set(0x10, c.duplex);
    EXPECT_EQ(Head(model), kHeaderUel + c.head) << c.copies << "/" << c.duplex;
  }
}

TEST_F(ZoltRecordTest, ValueWritersAndTheirErrors) {
  // Records use the attribute syntax here, the default of WithRecords. The faulty ones still
  // compile and open; their codes come from writing the header. -130 stands for a record with
  // neither item nor argument, -160 for operator 9, -420 for a condition whose type is not the
  // item's, -175 for an ordering operator on a flag and -410 for an unknown item.
  struct Case {
    const char* records;
    std::string head;
  } cases[] = {
      // A flag item is ON or OFF; a text item is quoted in the attribute syntax.
      {R"([{id: 1, item: 0x0502, command: "@PJL SET JOBATTR=", argument: "@FLAG="}])", "@PJL SET JOBATTR=\"@FLAG=ON\"\n"},
      {R"([{id: 1, item: 0x000C, command: "@PJL SET JOBATTR=", argument: "@JOCO="}])", "@PJL SET JOBATTR=\"@JOCO=3\"\n"},
      {R"([{id: 1, item: 0x0703, command: "@FAX="}])", "@FAX=\"0123\"\n"},
      {R"([{id: 1, item: 0, command: "@NOTHING"}])", "code -130"},
      {R"([{id: 1, item: 0x000C, command: "@X=", conditions: [{op: 9, id: 0x000C, value: {type: i16, value: 1}, join: 0}]}])",
       "code -160"},
      {R"([{id: 1, item: 0x000C, command: "@X=", conditions: [{op: 1, id: 0x000C, value: {type: u32, value: 1}, join: 0}]}])",
       "code -420"},
      {R"([{id: 1, item: 0x0502, command: "@X=", conditions: [{op: 3, id: 0x0502, value: {type: flag, value: true}, join: 0}]}])",
       "code -175"},
      {R"([{id: 1, item: 0x9900, command: "@X="}])", "code -410"},
  };
  // Set once for the whole table: no case changes them, so each row can rely on 3 copies, the flag
  // on and the text 0123.
  Set(12, 3);
  Set(0x0502, 1);
  SetText(0x0703, u"0123");
  for (const Case& c : cases) {
    Model model(WithRecords(c.records));
    const std::string head = Head(model);
    EXPECT_EQ(head.rfind("code", 0) == 0 ? head : head.substr(kHeaderUel.size()), c.head) << c.records;
  }
}

TEST_F(ZoltRecordTest, FormRegistrationKeepsOnlyFlaggedRecords) {
  const std::string records = R"([
    {id: 1, item: 0, command: "@KEEP", argument: "=1", additional_flag: 1},
    {id: 2, item: 0, command: "@DROP", argument: "=1", additional_flag: 0}])";
  Model model(WithRecords(records, false));
  EXPECT_EQ(Head(model), kHeaderUel + "@KEEP=1\n@DROP=1\n");
  // Item 336 switches to form registration. The model is the same as above, so the difference
  // comes from the devmode alone.
  Set(336, 1);
  EXPECT_EQ(Head(model), kHeaderUel + "@KEEP=1\n");
}

TEST_F(ZoltRecordTest, OneShotIdentifierIsWrittenOnce) {
  Model model(WithRecords(R"([{id: 1, item: 329, command: "@JCID="}])", false));
  SetText(329, u"JOB-77");
  EXPECT_EQ(Head(model), kHeaderUel + "@JCID=JOB-77\n");
  // The first call uses the identifier up, so Head is not free of side effects: a test that needs
  // this line twice must set the text again.
  EXPECT_EQ(Head(model), kHeaderUel);
}

TEST_F(ZoltHeaderTest, EveryWriteIsCheckedAgainstTheCallersBuffer) {
  Set(12, 3);
  Model model(SampleSource("ormix_p_m2200"));
  // Taken first with a buffer of the advised size, to learn the exact length that the limits below
  // are measured from.
  const std::string whole = Head(model);
  ASSERT_EQ(whole.rfind(kHeaderUel, 0), 0u);
  // 5 ends inside the nine-byte universal exit, 20 inside the first record's line, and the last
  // size is one byte short of the whole header.
  for (DWORD size : {DWORD{5}, DWORD{20}, static_cast<DWORD>(whole.size() - 1)}) {
    // Sixteen marked bytes lie behind the size given to the writer; they must still be marks
    // afterwards, even though the call fails.
    std::vector<char> buffer(size + 16, '#');
    EXPECT_EQ(zolt_getZOLTCommandsHead(model.main(), model.linked(), &input_, buffer.data(), size), kZoltNoRoom) << size;
    EXPECT_EQ(std::string(buffer.begin() + size, buffer.end()), std::string(16, '#')) << size;
  }
  // A buffer of exactly the header's length is enough, so no room is needed for a terminating
  // null.
  EXPECT_EQ(Head(model, static_cast<DWORD>(whole.size())), whole);
  char small[4];
  EXPECT_EQ(zolt_getZOLTCommandsTail(model.main(), model.linked(), small, sizeof small), kZoltNoRoom);
}

}  // namespace
}  // namespace zolt_test
