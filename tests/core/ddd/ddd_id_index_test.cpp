// The id index made when a file is opened finds what walking the record tables finds: every id of
// every table of every sample model and the ids no table has, the first of two equal ids, and a table
// that runs past the end of its file (left unindexed, so that it is walked as before).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ddd/ddd_id_index.h"
#include "core/ddd/ddd_index.h"
#include "ddd_test_model.h"

namespace {

using ddd_test::OpenModel;

constexpr const char* kSampleModels[] = {"ormix_mf_c4500.yaml", "ormix_p_m2200.yaml", "ormix_p_j3000.yaml"};

// What a lookup answers: its result and the entry it positions at.
struct Lookup {
  WORD result;
  DWORD position;
  bool operator==(const Lookup&) const = default;
};

Lookup ById(DddOpenFile* file, WORD category, WORD id) {
  const WORD r = DFILE_GotoDataOffsetByID(file, category, id);
  return {r, r == DDD_OK ? file->pos : 0};
}

Lookup ByIndex(DddOpenFile* file, WORD category, WORD index) {
  const WORD r = DFILE_GotoDataOffsetByIndex(file, category, index);
  return {r, r == DDD_OK ? file->pos : 0};
}

// The ids of a category table in entry order.
std::vector<WORD> TableIds(DddOpenFile* file, WORD category) {
  std::vector<WORD> ids;
  for (WORD n = 1; ByIndex(file, category, n).result == DDD_OK; ++n) {
    WORD id = 0;
    if (DFILE_Skip(file, 1) != DDD_OK || DFILE_ReadU16(file, &id) != DDD_OK) break;
    ids.push_back(id);
  }
  return ids;
}

// Every answer of a file's tables: each stored id, its neighbours and the ends of the id range by
// id; each position and the one past the last by index; the record counts.
std::vector<Lookup> Answers(DddOpenFile* file) {
  std::vector<Lookup> answers;
  for (WORD category = 0; category <= 24; ++category) {
    const std::vector<WORD> ids = TableIds(file, category);
    std::set<WORD> asked = {0, 0xFFFF};
    for (WORD id : ids) asked.insert({static_cast<WORD>(id - 1), id, static_cast<WORD>(id + 1)});
    for (WORD id : asked) answers.push_back(ById(file, category, id));
    for (WORD n = 0; n <= ids.size() + 1; ++n) answers.push_back(ByIndex(file, category, n));
    answers.push_back({ddd_GetNumOfData(file, category), 0});
  }
  return answers;
}

void ExpectSameAsTheWalk(DddOpenFile* file) {
  ASSERT_NE(file->idIndex, nullptr);
  const std::vector<Lookup> indexed = Answers(file);
  dddReleaseIdIndex(file);
  EXPECT_EQ(Answers(file), indexed);
}

TEST(DddIdIndex, FindsWhatTheWalkFindsInEverySampleModel) {
  for (const char* source : kSampleModels) {
    SCOPED_TRACE(source);
    OpenModel model(dddc::compileModelFile(std::string(KVT_SOURCE_DIR) + "/data/models/" + source, {}));
    ASSERT_EQ(model.result(), DDD_OK);
    ExpectSameAsTheWalk(model.main());
    if (model.linked()->open) ExpectSameAsTheWalk(model.linked());
  }
}

// The position of entry n (1-based) of a category table of a compiled main file.
DWORD EntryPosition(const dddc::CompiledModel& model, WORD category, WORD n) {
  OpenModel open(model);
  EXPECT_EQ(DFILE_GotoDataOffsetByIndex(open.main(), category, n), DDD_OK);
  return open.main()->pos;
}

TEST(DddIdIndex, TheFirstOfEqualIdsWins) {
  dddc::CompiledModel model = ddd_test::compile(ddd_test::minimalSource());
  const DWORD first = EntryPosition(model, DDD_CAT_DOCUMENT_OPTION_ITEM, 1);
  const DWORD second = EntryPosition(model, DDD_CAT_DOCUMENT_OPTION_ITEM, 2);
  model.main.bytes[second + 1] = model.main.bytes[first + 1];  // both entries now name select item 1
  model.main.bytes[second + 2] = model.main.bytes[first + 2];
  OpenModel open(model);
  ASSERT_EQ(open.result(), DDD_OK);
  EXPECT_EQ(ById(open.main(), DDD_CAT_DOCUMENT_OPTION_ITEM, 1), (Lookup{DDD_OK, first}));
  EXPECT_EQ(ById(open.main(), DDD_CAT_DOCUMENT_OPTION_ITEM, 2).result, DDD_ERR_NOT_FOUND);
  ExpectSameAsTheWalk(open.main());
}

TEST(DddIdIndex, ATableThatRunsPastTheEndIsWalked) {
  dddc::CompiledModel model = ddd_test::compile(ddd_test::minimalSource());
  const DWORD entries = EntryPosition(model, DDD_CAT_DOCUMENT_OPTION_ITEM, 1);
  model.main.bytes[entries - 2] = 0xFF;  // the table's count
  model.main.bytes[entries - 1] = 0xFF;
  OpenModel open(model);
  ASSERT_EQ(open.result(), DDD_OK);
  DWORD at = 0;
  WORD count = 0;
  EXPECT_FALSE(dddIndexedTable(open.main(), dddCategoryPosition(DDD_CAT_DOCUMENT_OPTION_ITEM), &at, &count));
  EXPECT_TRUE(dddIndexedTable(open.main(), dddCategoryPosition(DDD_CAT_DOCUMENT_ITEM), &at, &count));
  // The stored entries are still found; an id past them walks off the end of the file.
  EXPECT_EQ(ById(open.main(), DDD_CAT_DOCUMENT_OPTION_ITEM, 2).result, DDD_OK);
  EXPECT_EQ(ById(open.main(), DDD_CAT_DOCUMENT_OPTION_ITEM, 0x7777).result, DDD_ERR_FORMAT);
  ExpectSameAsTheWalk(open.main());
}

}  // namespace
