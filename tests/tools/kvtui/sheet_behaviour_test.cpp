// The sheets played as a user plays them, each in the state where a behaviour shows: what the user
// does, what the sheet keeps and what it tells.
#include <gtest/gtest.h>

#include <string>

#include "kvtui_sheet.h"

namespace kvt::test {
namespace {

// Enter in the favourites list of the edit dialog is its OK button: the dialog closes and every
// favourite stays, in this sheet and in the next. A delete asks first and takes only the favourite
// selected; a base favourite cannot be deleted.
TEST_F(KvtuiSheet, EnterInEditFavouritesKeepsEveryFavouriteAndADeleteTakesOne) {
  const ToolRun run = Play(kPrinter,
                           "favourite \"Trip\" \"For the road\" 0x0127=2\n"
                           "favourite \"Desk\" \"At the desk\" 0x000C=2\n"
                           "open 520\n"
                           "child 1356\n  select 1707 \"Trip\"\n  key 1707 enter\n  ok\nend\n");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Has(run.err, "play.ui:7: refused: cannot drive control 1092 of dialog 930 (Button): its window has closed"))
      << run.err;

  const std::string kept = "1013 ComboBox \"Desk\" selection 0 [\"Desk\", \"Trip\", \"Default\", \"Last settings\", "
                           "\"Eco printing\", \"Stapled handout\"]";
  const ToolRun enter = Play(kPrinter, "open 520\nchild 1356\n  key 1707 enter\nend\nshow\nok\n");
  ASSERT_EQ(enter.exitCode, 0) << enter.err;
  EXPECT_TRUE(Has(enter.out, kept)) << enter.out;

  const ToolRun later = Play(kPrinter,
                             "open 520\nshow\nchild 1356\n  select 1707 \"Default\"\n  show\n  select 1707 \"Trip\"\n"
                             "  answer cancel\n  click 1708\n  answer ok\n  click 1708\n  ok\nend\nshow\nok\n");
  ASSERT_EQ(later.exitCode, 0) << later.err;
  EXPECT_TRUE(Has(later.out, kept)) << later.out;
  EXPECT_TRUE(Has(later.out, "1708 Button \"De&lete\" disabled")) << later.out;
  EXPECT_TRUE(Has(later.out, "\"Favourites: do you want to delete the selected entry?\" -> 2\n")) << later.out;
  EXPECT_TRUE(Has(later.out, "1013 ComboBox \"Desk\" selection 0 [\"Desk\", \"Default\", \"Last settings\", "
                             "\"Eco printing\", \"Stapled handout\"]"))
      << later.out;
}

// Printer-data item 0x1439 (a byte) keeps the fax send page off the application's document sheet,
// which then opens on Paper; the printing defaults always have it.
TEST_F(KvtuiSheet, TheFaxSendPageFollowsItsPrinterDataByte) {
  struct Case {
    const char* mode;
    int hidden;
    const char* firstPage;
  } cases[] = {{"app", 1, "open 4701\n"}, {"app", 0, "open 4000\n"}, {"defaults", 1, "open 4000\n"}};
  for (const Case& c : cases) {
    const ToolRun run = Play(kPrinter + "--variant fax --mode " + c.mode,
                             "printer-data 0x1439 " + std::to_string(c.hidden) + "\n" + c.firstPage + "show\ncancel\n");
    EXPECT_EQ(run.exitCode, 0) << c.mode << " " << c.hidden << ": " << run.err;
  }
}

}  // namespace
}  // namespace kvt::test
