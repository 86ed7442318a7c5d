// Discovery, the found-device list and filters, against the scripted kvtpmc (no network at all).
#include <gtest/gtest.h>

#include <string>

#include "devmgmt/device_config.h"
#include "devmgmt/psw.h"
#include "devmgmt/tessaly_option.h"
#include "pmc_double.h"

namespace {

using kvt::devmgmt::ModelTable;

class DiscoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The script is one object shared by all tests, so counts, traces and answers of an earlier
    // test would otherwise still be there.
    pmc_double::Reset();
    ASSERT_EQ(PSWInit(&context_), 0);
  }
  void TearDown() override { PSWUnInit(context_); }

  // Runs a discovery with the given answers and returns the devices in reading order.
  std::vector<std::string> FindAll(std::vector<std::pair<std::string, std::string>> answers) {
    pmc_double::Current().answers = std::move(answers);
    // Starts at -1 so that a call that leaves it untouched cannot match the size of the list.
    int32_t count = -1;
    EXPECT_EQ(PSWFindDeviceSNMP(context_, "127.0.0.9", 1, 500, 4, &count), 0);
    std::vector<std::string> listed;
    // text starts as "x", so the empty string expected below must have been written by the call.
    char address[32], model[64], text[16] = "x", oid[64];
    while (PSWGetDeviceNext(context_, address, model, text, oid) == 1) {
      EXPECT_STREQ(text, "");
      listed.push_back(std::string(address) + " " + oid + " " + model);
    }
    EXPECT_EQ(count, static_cast<int32_t>(listed.size()));
    return listed;
  }

  PSWContext* context_ = nullptr;
};

const std::string kBase = "1.3.6.1.4.1.32473.1.1";   // base prefix of the first model
const std::string kOther = "1.3.6.1.4.1.32473.2.11";  // base prefix of another model

TEST(ModelTableTest, HasEightModelsWithTheirPrefixRows) {
  const auto& table = ModelTable();
  ASSERT_EQ(table.size(), 24u);
  std::vector<size_t> rows_per_model;
  for (const auto& row : table) {
    // A base row opens a new group and the rows after it count towards that group. The table
    // therefore has to begin with a base row, as back() needs a group to exist.
    if (row.base) rows_per_model.push_back(0);
    ++rows_per_model.back();
    EXPECT_EQ(row.prefix.rfind("1.3.6.1.4.1.32473.", 0), 0u) << row.prefix;
  }
  // Four models with 4 rows and four with 2 give the 24 rows checked above.
  EXPECT_EQ(rows_per_model, (std::vector<size_t>{4, 4, 4, 4, 2, 2, 2, 2}));
}

// Protocol 2 is asked for, yet the finder is set up with protocol 1 and port 161. The 700 and the
// 3 arrive unchanged as the first two numbers.
TEST_F(DiscoveryTest, NullAddressBroadcastsOverUdpWhateverTheProtocol) {
  int32_t count = -1;
  ASSERT_EQ(PSWFindDeviceSNMP(context_, nullptr, 2, 700, 3, &count), 0);
  auto& script = pmc_double::Current();
  EXPECT_EQ(script.init_address, "255.255.255.255");
  EXPECT_EQ(script.init_protocol, 1);
  EXPECT_EQ(script.init_port, 161);
  EXPECT_EQ(script.init_numbers[0], 700u);
  EXPECT_EQ(script.init_numbers[1], 3u);
  EXPECT_EQ(script.init_numbers[2], 0u);
  // No answers are scripted, so the search succeeds and replaces the -1 with 0.
  EXPECT_EQ(count, 0);
}

TEST_F(DiscoveryTest, RefusesBadAddressesAndProtocols) {
  // An address that does not fit its protocol gives -2, and so does a host name; an unknown
  // protocol gives -5 even with a good address.
  struct Case {
    const char* address;
    int32_t protocol;
    int32_t result;
  } cases[] = {
      {"10.0.0.300", 1, -2},
      {"0000000A:00000000000B", 1, -2},  // IPX address with UDP/IP
      {"10.0.0.1", 2, -2},
      {"printer.example", 1, -2},
      {"10.0.0.1", 7, -5},
  };
  for (const Case& c : cases) {
    int32_t count = 0;
    EXPECT_EQ(PSWFindDeviceSNMP(context_, c.address, c.protocol, 0, 0, &count), c.result) << c.address;
  }
  // The refusal comes before any finder is created, so nothing has to be released.
  EXPECT_EQ(pmc_double::Current().finders_created, 0);
  EXPECT_EQ(PSWFindDeviceSNMP(nullptr, "10.0.0.1", 1, 0, 0, nullptr), -2);
}

TEST_F(DiscoveryTest, IpxAddressGoesToTheIpxSocket) {
  int32_t count = 0;
  ASSERT_EQ(PSWFindDeviceSNMP(context_, "0000000A:00000000000B", 2, 0, 0, &count), 0);
  EXPECT_EQ(pmc_double::Current().init_protocol, 2);
  // 36879 is 0x900F; the port follows the protocol, as UDP searches use 161.
  EXPECT_EQ(pmc_double::Current().init_port, 36879);
}

TEST_F(DiscoveryTest, ListsSupportedAnswersNewestFirst) {
  // The third answer reads 1.3.6.1.4.1.32473.1.15: as text it starts with kBase, but its last
  // number is 15 and not 1, so a plain text comparison would wrongly list it.
  auto listed = FindAll({
      {"127.0.0.20", kBase + ".1.7"},
      {"127.0.0.21", "1.3.6.1.4.1.99999.1"},  // another maker
      {"127.0.0.22", kBase + "5"},             // base prefix followed by a digit: not ours
      {"127.0.0.23", kOther},
  });
  // The first two models have four rows each, so row 1 still belongs to the first model and row 8
  // opens the third.
  std::string model_a = ModelTable()[1].model_name;
  std::string model_c = ModelTable()[8].model_name;
  EXPECT_EQ(listed, (std::vector<std::string>{"127.0.0.23 " + kOther + " " + model_c,
                                              "127.0.0.20 " + kBase + ".1.7 " + model_a}));
  // Reading again needs a reset of the position.
  char address[32], model[64], text[8], oid[64];
  // FindAll has read to the end of the list, so there is no next device until the position is
  // reset.
  EXPECT_EQ(PSWGetDeviceNext(context_, address, model, text, oid), 0);
  PSWFindResetPosition(context_);
  ASSERT_EQ(PSWGetDeviceNext(context_, address, model, text, oid), 1);
  EXPECT_STREQ(address, "127.0.0.23");
}

// Filters add up and last from one search to the next: kOther alone keeps one answer, and adding
// kBase keeps both. Clearing drops the two, so the filter added afterwards works alone and matches
// neither answer.
TEST_F(DiscoveryTest, FiltersKeepOnlyAnswersUnderTheirPrefixes) {
  std::vector<std::pair<std::string, std::string>> answers = {{"127.0.0.20", kBase + ".2"},
                                                              {"127.0.0.21", kOther + ".1"}};
  ASSERT_EQ(PSWFindAddFilter(context_, kOther.c_str()), 0);
  EXPECT_EQ(FindAll(answers).size(), 1u);
  ASSERT_EQ(PSWFindAddFilter(context_, kBase.c_str()), 0);
  EXPECT_EQ(FindAll(answers).size(), 2u);
  PSWFindClearFilter(context_);
  ASSERT_EQ(PSWFindAddFilter(context_, "1.3.6.1.4.1.32473.3"), 0);
  EXPECT_EQ(FindAll(answers).size(), 0u);
  EXPECT_EQ(PSWFindAddFilter(context_, nullptr), -2);
}

TEST_F(DiscoveryTest, AnswersTooLongForTheListAreDropped) {
  // kBase has 21 characters, ".1" makes 23, three groups of 11 make 56 and the last 8 make 64.
  // With the terminating zero that is 65 bytes, one more than the oid buffer used for reading
  // holds.
  std::string long_oid = kBase + ".1.1234567890.1234567890.1234567890.1234567";  // 64 characters
  ASSERT_EQ(long_oid.size(), 64u);
  // The second answer fits and is still listed, so a dropped answer does not end the search.
  auto listed = FindAll({{"127.0.0.20", long_oid}, {"127.0.0.21", kBase + ".1"}});
  EXPECT_EQ(listed.size(), 1u);
}

TEST_F(DiscoveryTest, NewSearchReleasesThePreviousOneAndUsesTheCommunity) {
  ASSERT_EQ(PSWCommandString(context_, "CmdSetCommunityFind", "finders"), 0);
  FindAll({{"127.0.0.20", kBase}});
  EXPECT_EQ(FindAll({}).size(), 0u);
  auto& script = pmc_double::Current();
  EXPECT_EQ(script.finders_created, 2);
  // The second search released the first finder; its own finder is still held by the context at
  // this point.
  EXPECT_EQ(script.finders_released, 1);
  // One entry for each finder: the community is kept in the context and set again on every new
  // search.
  EXPECT_EQ(script.communities, (std::vector<std::string>{"finders", "finders"}));
}

TEST_F(DiscoveryTest, KvtpmcFailuresAreTracedAndReturned) {
  auto& script = pmc_double::Current();
  script.finder_init_result = NPmcResult::eProtocolUnavailable;
  int32_t count = 0;
  EXPECT_EQ(PSWFindDeviceSNMP(context_, "127.0.0.9", 1, 0, 0, &count), NPmcResult::eProtocolUnavailable);
  // Init has to succeed again, or the second search would stop there and not reach the broadcast.
  script.finder_init_result = NPmcResult::eSuccess;
  script.broadcast_result = NPmcResult::eSocketError;
  EXPECT_EQ(PSWFindDeviceSNMP(context_, "127.0.0.9", 1, 0, 0, &count), NPmcResult::eSocketError);
  // One trace for each failure, naming the call that failed; the failed init did not go on to
  // broadcast.
  EXPECT_EQ(script.traces,
            (std::vector<std::string>{"m_pFindDeviceSnmp->init()", "m_pFindDeviceSnmp->send_broad_cast()"}));
  char address[32], model[64], text[8], oid[64];
  // The failed searches leave no devices to read.
  EXPECT_EQ(PSWGetDeviceNext(context_, address, model, text, oid), 0);
}

TEST_F(DiscoveryTest, CommandsAndDeviceChoiceWithoutADevice) {
  int32_t value = 0;
  // -8 is the answer while no device has been chosen. PSWIsSupportedOID differs: it reports a
  // plain 0 and keeps negative results for a null context.
  EXPECT_EQ(PSWGetOptionValueInteger(context_, "MemorySizeInKByte", 0, &value), -8);
  EXPECT_EQ(PSWRefreshOptions(context_), -8);
  EXPECT_EQ(PSWIsSupportedOID(context_, ""), 0);
  EXPECT_EQ(PSWIsSupportedOID(nullptr, ""), -2);
  // Command names are matched with their case, so the lower-case spelling is unknown and gives -5.
  EXPECT_EQ(PSWCommandString(context_, "cmdsetcommunityfind", "x"), -5);
  EXPECT_EQ(PSWCommandString(context_, "CmdSetCommunityFind", nullptr), -2);
  // An unknown integer command gives -5 with the value 1 but -2 with the value 0.
  EXPECT_EQ(PSWCommandInteger(context_, "Anything", 1), -5);
  EXPECT_EQ(PSWCommandInteger(context_, "Anything", 0), -2);
  EXPECT_EQ(PSWInit(nullptr), -2);
}

TEST_F(DiscoveryTest, ChosenDeviceIsCheckedByItsSysObjectId) {
  auto& script = pmc_double::Current();
  ASSERT_EQ(PSWCommandString(context_, "CmdSetCommunityGetOption", "readers"), 0);
  // The double returns this text for whatever scalar is read, so here it serves as the device's
  // sysObjectID.
  script.scalar_text = kOther + ".3";
  ASSERT_EQ(PSWInitDevice(context_, "127.0.0.9", 1, 300, 1), 0);
  // This community is set apart from the one for searches, and the reader gets it when the device
  // is chosen.
  EXPECT_EQ(script.communities, (std::vector<std::string>{"readers"}));
  EXPECT_EQ(script.init_port, 161);
  // An empty or null prefix asks just whether the device itself is supported.
  EXPECT_EQ(PSWIsSupportedOID(context_, ""), 1);
  EXPECT_EQ(PSWIsSupportedOID(context_, nullptr), 1);
  EXPECT_EQ(PSWIsSupportedOID(context_, kOther.c_str()), 1);
  EXPECT_EQ(PSWIsSupportedOID(context_, kBase.c_str()), 0);

  script.scalar_text = kBase + "0";  // a base prefix followed by a digit
  EXPECT_EQ(PSWInitDevice(context_, "127.0.0.9", 1, 300, 1), -2);
  // kBase answered 0 a moment ago and answers 1 now, so the id just read has replaced the earlier
  // one although PSWInitDevice returned -2.
  EXPECT_EQ(PSWIsSupportedOID(context_, kBase.c_str()), 1);  // the device stays chosen
  EXPECT_EQ(PSWInitDevice(context_, "127.0.0.9", 2, 300, 1), -2);
}

TEST_F(DiscoveryTest, OptionClassesCopyTheirDevice) {
  pmc_double::Current().scalar_text = kOther + ".1";
  auto* device = new CPSWTessalyOption;
  device->SetCommunityStr("readers");
  ASSERT_EQ(device->Init(1, "127.0.0.9", 100, 0, 0), 0);
  // Protocol 3 is refused, and the checks below show that the id read by the first Init is kept.
  EXPECT_EQ(device->Init(3, "127.0.0.9", 100, 0, 0), -2);

  CPSWTessalyOption copy(*device);
  CPSWTessalyOption assigned;
  assigned = copy;
  // The source object is ended before either copy is read, so a copy that still pointed into its
  // data would fail here.
  device->destroy();
  for (const CPSWTessalyOption* option : {&copy, &assigned}) {
    EXPECT_TRUE(option->is_supported_OID(kOther.c_str()));
    EXPECT_STREQ(option->sys_object_id(), (kOther + ".1").c_str());
    int32_t trays = -1;
    EXPECT_EQ(option->get_option("NumberOfInputTray", &trays, 0), 0);
    EXPECT_EQ(trays, 0);
    const char* text = nullptr;
    // The cast picks the text overload, since a bare nullptr would fit more than one pointer type.
    EXPECT_EQ(option->get_option("SysName", static_cast<const char**>(nullptr), 0), -2);
    EXPECT_EQ(option->get_option(nullptr, &text, 0), -2);
  }
  // The copy still reads the device with the community it was given.
  pmc_double::Current().communities.clear();
  // The scripted device answers scalars but no tables: the system name is read, then the refresh stops.
  EXPECT_EQ(copy.refresh_options(), NPmcResult::eNoSuchName);
  // Two entries because the refresh sets the community on one reader for the name and on another
  // for the table.
  EXPECT_EQ(pmc_double::Current().communities, (std::vector<std::string>{"readers", "readers"}));
  const char* name = nullptr;
  ASSERT_EQ(copy.get_option("SysName", &name, 0), 0);
  // The name equals the object id because the double has a single text for all scalars.
  EXPECT_STREQ(name, (kOther + ".1").c_str());
}

}  // namespace
