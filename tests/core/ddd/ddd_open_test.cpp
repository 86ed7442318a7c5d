// Opening main and linked files by path, the sample models, and damaged files that must fail cleanly.
#include <gtest/gtest.h>

#include <string>

#include "core/ddd/ddd_index.h"
#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_read.h"
#include "damage.h"
#include "ddd_test_model.h"
#include "platform/win/path_map.h"
#include "support/sandbox_fixture.h"

namespace {

// Reads every printer-information item and every record of every category; the first failure.
WORD readEverything(DddOpenFile* main, DddOpenFile* linked, int* records = nullptr) {
  if (ddd_GotoPrinterInfoDef(main, 39) == nullptr) return DDD_ERR_FORMAT;
  int count = 0;
  for (WORD category = 3; category <= 23; ++category) {
    WORD n = ddd_GetNumOfData(main, category);
    if (n == 0) {
      // A count of 0 is also the answer to a table that cannot be read: the lookup tells which.
      DddRecordHeader* r = nullptr;
      WORD result = ddd_GetDataByIndexX(TRUE, main, linked, category, 1, &r);
      if (result != DDD_ERR_NOT_FOUND) return result == DDD_OK ? DDD_ERR_FORMAT : result;
    }
    for (WORD i = 1; i <= n; ++i) {
      DddRecordHeader* r = nullptr;
      WORD result = ddd_GetDataByIndexX(TRUE, main, linked, category, i, &r);
      if (result != DDD_OK) return result;
      ++count;
      ddd_Free(&r);
    }
  }
  if (records != nullptr) *records = count;
  return DDD_OK;
}

class DddOpen : public kvt::test::SandboxTest {
 protected:
  // Writes the model's files into a folder and answers the main file's Windows path.
  std::u16string install(const dddc::CompiledModel& model, const std::u16string& folder = u"c:\\models\\") {
    auto write = [&](const dddc::CompiledFile& f) {
      if (f.name.empty() || f.bytes.empty()) return;
      std::u16string name(f.name.begin(), f.name.end());
      WriteHostFile(kvt::HostPath(folder + name), std::string(f.bytes.begin(), f.bytes.end()));
    };
    write(model.main);
    write(model.linked);
    return folder + std::u16string(model.main.name.begin(), model.main.name.end());
  }

  dddc::CompiledModel sample(const char* source) {
    return dddc::compileModelFile(std::string(KVT_SOURCE_DIR) + "/data/models/" + source, {});
  }
};

TEST_F(DddOpen, SampleModelsOpenAndEveryRecordReads) {
  struct Sample {
    const char* source;
    int records;
    bool linked;
  };
  for (Sample s : {Sample{"ormix_mf_c4500.yaml", 0, true}, Sample{"ormix_p_m2200.yaml", 0, false}}) {
    YAML::Node yaml = YAML::LoadFile(std::string(KVT_SOURCE_DIR) + "/data/models/" + s.source);
    for (auto entry : yaml) {
      if (entry.second.IsSequence() && entry.first.as<std::string>() != "more_libraries") {
        s.records += static_cast<int>(entry.second.size());
      }
    }
    DddOpenFile main, linked;
    ASSERT_EQ(ddd_OpenFile(install(sample(s.source)).c_str(), 0, &main, &linked), DDD_OK) << s.source;
    EXPECT_EQ(linked.open != 0, s.linked);
    int records = 0;
    EXPECT_EQ(readEverything(&main, &linked, &records), DDD_OK) << s.source;
    EXPECT_EQ(records, s.records) << s.source;
    // Without a linked file the close answers 1 although the main file was closed.
    EXPECT_EQ(ddd_CloseFile(&main, &linked), s.linked ? DDD_OK : DDD_ERR_FORMAT);
    EXPECT_EQ(main.open, 0);
  }
}

TEST_F(DddOpen, ThePathMustEndInDdd) {
  dddc::CompiledModel model = ddd_test::compile(ddd_test::minimalSource());
  model.main.name = "lower.ddd";
  install(model);
  DddOpenFile main, linked;
  ASSERT_EQ(ddd_OpenFile(u"c:\\models\\lower.ddd", 0, &main, &linked), DDD_OK);
  ddd_CloseFile(&main, &linked);
  for (const char16_t* path : {u"c:\\models\\lower.txt", u"c:\\models\\lower", u"c:\\models.ddd\\lower"}) {
    EXPECT_EQ(ddd_OpenFile(path, 0, &main, &linked), DDD_ERR_FORMAT);
    EXPECT_EQ(main.open, 0);
  }
}

TEST_F(DddOpen, ALinkedNameWithAFolderIsRefused) {
  dddc::CompiledModel model = ddd_test::compile(ddd_test::minimalSource());
  const char evil[] = "..\\TESTL.DDD";
  std::copy(evil, evil + sizeof evil, model.main.bytes.begin() + DDD_LINKED_NAME_OFFSET);
  DddOpenFile main, linked;
  EXPECT_EQ(ddd_OpenFile(install(model).c_str(), 0, &main, &linked), DDD_ERR_FORMAT);
  EXPECT_EQ(main.open, 0);
  EXPECT_EQ(linked.open, 0);
}

// Every kind of damage is refused when the pair is opened, nothing stays open, and the open says what
// is wrong (the words are checked where a user reads them: ddddump, kvtprint, the printer interface).
TEST_F(DddOpen, DamagedFilesAreRefusedWhenOpenedWithWhatIsWrong) {
  for (const dddc::Damage& damage : dddc::damages()) {
    SCOPED_TRACE(damage.name);
    dddc::CompiledModel model = sample("ormix_mf_c4500.yaml");
    dddc::applyDamage(damage.name, model);
    DddOpenFile main, linked;
    const std::string folder = std::string("c:\\damaged\\") + damage.name + "\\";
    EXPECT_EQ(ddd_OpenFile(install(model, std::u16string(folder.begin(), folder.end())).c_str(), 0, &main, &linked),
              DDD_ERR_FORMAT);
    EXPECT_EQ(main.open, 0);
    EXPECT_EQ(linked.open, 0);
    EXPECT_STRNE(ddd_LastOpenProblem(), "");
  }
  DddOpenFile main, linked;
  ASSERT_EQ(ddd_OpenFile(install(sample("ormix_mf_c4500.yaml")).c_str(), 0, &main, &linked), DDD_OK);
  EXPECT_STREQ(ddd_LastOpenProblem(), "");
  ddd_CloseFile(&main, &linked);
}

}  // namespace
