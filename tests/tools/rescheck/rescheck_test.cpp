// The consistency check: a fixture module missing one ID of each kind, and the insert comparison.
#include "platform/res/data_module.h"
#include "resource_check.h"

#include <gtest/gtest.h>

namespace kvt::rescheck {
namespace {

const std::string kFixture = std::string(KVT_BIN_DIR) + "/rescheck_fixture.vrm";

// Each expectation list pairs IDs the fixture holds with one it lacks, so the nine findings show
// what is reported and the count shows that present IDs stay silent.
TEST(ResourceCheck, ReportsOneMissingIdOfEachKindAndNothingElse) {
  HMODULE module = res::LoadDataModule(kFixture);
  ASSERT_NE(module, nullptr) << kFixture;
  Expectations expected;
  // The four lists of a window are its controls, labels, help and dim-out IDs, in the order of the
  // first four findings wanted. Window 11 has no template: that gives one finding, and its control
  // 1 is not reported on top.
  expected.windows = {{10, {101, 103}, {102, 104}, {101, 105}, {102, 106}}, {11, {1}, {}, {}, {}}};
  // String 1 is listed twice: its use as "sd" agrees with the fixture's text, while the one as
  // "ss" gives the mismatch at insert 2.
  expected.strings = {{1, "sd", false}, {2, "sd", true}, {3, "", false}, {9, "", false}, {1, "ss", false}};
  expected.icons = {1, 2};
  expected.bitmaps = {1, 3};
  const std::vector<Finding> findings = CheckModule(module, expected);
  // The findings are described after the module is gone, so a Finding must not point into the
  // module's memory.
  res::FreeDataModule(module);

  struct Want {
    Problem problem;
    int32_t window;
    int64_t id;
  } const wanted[] = {{Problem::MissingControl, 10, 103}, {Problem::MissingLabel, 10, 104}, {Problem::MissingHelp, 10, 105},
                      {Problem::MissingDimOut, 10, 106},  {Problem::MissingTemplate, 11, 11}, {Problem::MissingString, 0, 9},
                      {Problem::InsertMismatch, 0, 1},    {Problem::MissingIcon, 0, 2},     {Problem::MissingBitmap, 0, 3}};
  // The loop indexes wanted by the findings' positions, so a different count has to end the test
  // here. The order counts too: string 9 comes before the mismatch of string 1, as in the
  // expectations.
  ASSERT_EQ(findings.size(), std::size(wanted));
  for (size_t i = 0; i < findings.size(); ++i) {
    EXPECT_EQ(findings[i].problem, wanted[i].problem) << Describe(findings[i]);
    EXPECT_EQ(findings[i].window, wanted[i].window) << Describe(findings[i]);
    EXPECT_EQ(findings[i].id, wanted[i].id) << Describe(findings[i]);
  }
  EXPECT_EQ(Describe(findings[0]), "missing control 103 in template 10");
  EXPECT_EQ(Describe(findings[6]), "inserts of string 1: insert %2 is d, the callers pass s");
}

TEST(ResourceCheck, ComparesInsertsWithWhatTheCallersPass) {
  struct Case {
    const char16_t* text;
    // The ID is 0 because the text is given directly. The letters are the kinds of the inserts in
    // turn, and the flag says that the text takes them in sequence (%s, %d) instead of by number
    // (%1s, %2d).
    StringUse use;
    bool matches;
  } const cases[] = {
      {u"%1s must lie between %2s and %3s.", {0, "sss", false}, true},
      {u"%2s before %1s, %1s again", {0, "ss", false}, true},
      {u"%1s must lie between %2s and %3s.", {0, "ss", false}, false},   // %3 not passed
      {u"%1s only", {0, "ss", false}, false},                            // %2 passed, never shown
      {u"%1d pages", {0, "s", false}, false},                            // wrong kind
      {u"%s in %d", {0, "sd", false}, false},                            // sequential form in a positional text
      {u"(%u x %u mm)", {0, "dd", true}, true},
      {u"Drive %c is full", {0, "c", true}, true},
      {u"%s: %s\n", {0, "s", true}, false},
      {u"100% sure, %% kept", {0, "", false}, true},
      {u"%02d:%02d", {0, "dd", true}, true},
  };
  for (const Case& c : cases) {
    const std::string difference = CompareInserts(c.text, c.use);
    EXPECT_EQ(difference.empty(), c.matches) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) << ": " << difference;
  }
}

// A file that cannot be read must throw: empty expectations would give the checks below nothing to
// look for.
TEST(ResourceCheck, MalformedExpectationsAreRefused) {
  EXPECT_THROW(LoadExpectations(std::string(KVT_SOURCE_DIR) + "/tests/tools/rescheck/no_such_file.yaml"), std::runtime_error);
}

}  // namespace
}  // namespace kvt::rescheck

namespace kvt::rescheck {
namespace {

// The built modules of every language against a file of expectations: each finding fails the test.
void CheckBuiltModules(const std::string& expectations) {
  const Expectations expected = LoadExpectations(std::string(KVT_SOURCE_DIR) + "/tests/tools/rescheck/" + expectations);
  for (const char* path : {"/kvtres.vrm", "/ja/kvtres.vrm"}) {
    SCOPED_TRACE(path);
    HMODULE module = res::LoadDataModule(std::string(KVT_BIN_DIR) + path);
    // This leaves the function at once, so the languages after a module that does not load are not
    // checked. The failures added below are not fatal, so the module is still freed.
    ASSERT_NE(module, nullptr);
    for (const Finding& finding : CheckModule(module, expected)) ADD_FAILURE() << Describe(finding);
    res::FreeDataModule(module);
  }
}

// The built modules against the row tables' control and label IDs, window by window.
TEST(ResourceCheck, TheModuleHoldsEveryControlAndLabelTheWindowsName) {
  // The lower bound keeps the check from passing on a file that was read as nearly empty.
  EXPECT_GE(LoadExpectations(std::string(KVT_SOURCE_DIR) + "/tests/tools/rescheck/kvtres_windows.yaml").windows.size(), 50u);
  CheckBuiltModules("kvtres_windows.yaml");
}

// The built modules against the strings the pages load (with their callers' inserts), icons and bitmaps.
TEST(ResourceCheck, TheModuleHoldsEveryStringIconAndBitmapThePagesUse) {
  EXPECT_FALSE(LoadExpectations(std::string(KVT_SOURCE_DIR) + "/tests/tools/rescheck/kvtres_texts_and_pictures.yaml").strings.empty());
  CheckBuiltModules("kvtres_texts_and_pictures.yaml");
}

}  // namespace
}  // namespace kvt::rescheck
