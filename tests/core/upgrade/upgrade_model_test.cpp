// The printer-data upgrade steps that depend on the model: the upgrade test model is compiled with
// the model identifier of each case, a stored record of an older driver is converted on it and the
// items the step sets are read back.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compiler.h"
#include "printer_data_fixture.h"

namespace {

constexpr int kModelChoice = 23;  // the option item that holds the model identifier

// The base SetUp has already opened the colour model. OpenModelWithId then points ddd_ and
// defaults_ at the test model, so the inherited Item and Convert work on the model opened last.
class UpgradeModelTest : public PrinterDataTest {
 protected:
  // Installs the test model under the identifier, opens it and takes its default printer data.
  void OpenModelWithId(WORD model) {
    YAML::Node source = YAML::LoadFile(std::string(KVT_SOURCE_DIR) + "/tests/core/upgrade/models/ormix_upgrade_test.yaml");
    // A YAML node is a handle to shared data, so assigning through the loop's copy changes source
    // itself, which is what gets compiled below.
    for (YAML::Node item : source["document_option_items"]) {
      if (item["id"].as<int>() == kModelChoice) item["value"]["value"] = model;
    }
    // The identifier is written in decimal: 48 gives UPG48.DDD and 0x190 gives UPG400.DDD.
    const std::string file = "UPG" + std::to_string(model) + ".DDD";
    source["file_name"] = file;
    const dddc::CompiledModel compiled = dddc::compileModel(source, dddc::CompileOptions{});
    const std::u16string name(file.begin(), file.end());
    WriteDriverFile(name, std::string(compiled.main.bytes.begin(), compiled.main.bytes.end()));
    ddd_ = OpenModel(name);
    ASSERT_NE(ddd_, nullptr);
    std::vector<BYTE> devmode(kDevmodeLongSize);
    ASSERT_TRUE(cdm_SetDefaultDevmode(ddd_, devmode.data(), defaults_.data(), u"DummyName"));
    // Proves that the patched identifier reached the compiled model; otherwise the cases would all
    // run on the identifier in the source file.
    ASSERT_EQ(Item(defaults_, 0x1411), model);
  }
};

using Items = std::vector<std::pair<WORD, DWORD>>;

// The stored items overwrite the defaults before the conversion and the expected ones are read
// after it. An item in both lists shows whether a step touched it: 0x1105 goes from 3 to 3 on
// model 64, where the tray module step does not run.
struct Case {
  const char* step;
  WORD model;
  WORD version;
  Items stored;
  int result;  // 0 converted, 2 defaults
  Items expected;
};

// A group in the case names is the identifier with its last hex digit cleared: 0x13 falls in 0x10,
// 0x21 in 0x20, and 48, which is 0x30, in 0x30.
TEST_F(UpgradeModelTest, EachStepActsOnTheModelsItReaches) {
  const Case cases[] = {
      {"duplex flag: the model has no default duplex option", 48, 0x0100, {{0x1007, 0}}, 0, {{0x1007, 1}}},
      {"model identifier of a 0x4002 record", 48, 0x4002, {{0x1411, 7}}, 0, {{0x1411, 48}}},
      {"model 115 takes a 0x4005 record of another model", 115, 0x4005, {{0x1411, 7}}, 0, {{0x1411, 115}}},
      {"other models refuse it", 48, 0x4005, {{0x1411, 7}}, 2, {{0x1411, 48}}},
      {"language version of group 0x10, old language", 0x13, 0x3000, {{0x1405, 0}}, 0, {{0x200D, 0x1010501}}},
      {"language version of group 0x10, new language", 0x13, 0x3000, {{0x1405, 1}}, 0, {{0x200D, 0x1010702}}},
      {"no language row for group 0x30", 48, 0x3000, {{0x1405, 1}, {0x200D, 0x1010903}}, 0, {{0x200D, 0x1010903}}},
      {"finisher type of group 0x20", 0x21, 0x5002, {{0x1005, 1}}, 0, {{0x1107, 4}}},
      {"finisher type of group 0x30", 48, 0x5002, {{0x1005, 1}}, 0, {{0x1107, 1}}},
      {"finisher type of group 0x190", 0x190, 0x5002, {{0x1005, 1}}, 0, {{0x1107, 2}}},
      {"tray module of model 55", 55, 0x5005, {{0x100B, 1}}, 0, {{0x1105, 2}}},
      {"tray module from the largest module flag", 48, 0x5005, {{0x100A, 1}, {0x100B, 1}}, 0, {{0x1105, 3}}},
      {"tray module from the one-tray flag", 63, 0x5005, {{0x1009, 1}}, 0, {{0x1105, 1}}},
      {"no tray module step past model 63", 64, 0x5005, {{0x1105, 3}}, 0, {{0x1105, 3}}},
      {"memory: first choice", 48, 0x5004, {{0x1015, 0}, {0x1008, 0}}, 0, {{0x1103, 16}}},
      {"memory: third choice", 48, 0x5004, {{0x1015, 1}, {0x1008, 1}}, 0, {{0x1103, 64}}},
      {"memory: model 55 ignores flag 0x1008", 55, 0x5004, {{0x1015, 0}, {0x1008, 1}}, 0, {{0x1103, 16}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    OpenModelWithId(c.model);
    // Built after the model is opened, because the record starts from that model's defaults_.
    LegacyPrinterData stored(defaults_, c.version, 4460);
    for (const auto& [id, value] : c.stored) stored.Item(id, value);
    std::vector<BYTE> out;
    // A refused record is read back as well: with result 2 the output holds the defaults, so
    // 0x1411 reads 48 and not the stored 7.
    EXPECT_EQ(Convert(stored, &out), c.result);
    for (const auto& [id, value] : c.expected) EXPECT_EQ(Item(out, id), value) << std::hex << id;
  }
}

}  // namespace
