// kvtui's observations of what a sheet draws, as a user sees it: the bitmaps of picture controls
// with their resources and places (and a paint that drew nothing), the stamp preview's text, pen and
// colour table, list lines with their heights, offsets and icons, a combo box's edit part, every
// tooltip tool, a message box's icon and buttons, static icons and tab titles.
#include <gtest/gtest.h>

#include <string>

#include "kvtui_sheet_fixture.h"

namespace kvt::test {
namespace {

// The layout preview draws the sheet, the pages on it and the collating mark, each bitmap where it
// lands; a settings value its tables do not cover draws nothing. The paper-size picture is one bitmap.
TEST_F(KvtuiSheet, PictureControlsShowTheBitmapsTheyDrawAndWhetherTheyDrewAtAll) {
  const ToolRun one = Play(kPrinter, "open 520\ndrawn 1186\ndrawn 1105\ncancel\n", "one");
  ASSERT_EQ(one.exitCode, 0) << one.err;
  EXPECT_TRUE(Has(one.out, "  drawn 1186: drew\n    bitmap 7000 64x80 at (95, 15)\n    bitmap 7002 46x62 at (104, 24)\n"))
      << one.out;
  EXPECT_TRUE(Has(one.out, "    bitmap 7706 30x30 at (2, 0)\n")) << one.out;
  EXPECT_TRUE(Has(one.out, "  drawn 1105: drew\n    bitmap 5135 36x32 at (0, 0)\n")) << one.out;

  const ToolRun two = Play(kPrinter, "devmode 0x0127 2\nopen 520\ndrawn 1186\ncancel\n", "two");
  EXPECT_TRUE(Has(two.out, "  drawn 1186: drew\n    bitmap 7001 80x64 at (87, 27)\n    bitmap 7006 62x46 at (96, 36)\n"))
      << two.out;
  const ToolRun uncovered = Play(kPrinter, "devmode 0x0127 5\nopen 520\ndrawn 1186\ncancel\n", "uncovered");
  EXPECT_TRUE(Has(uncovered.out, "  drawn 1186: nothing drawn\nline 4: cancel")) << uncovered.out;
}

// The stamp editor's preview: the paper bitmap, the stamp's text in its font and colour, the frame
// with its pen, and the colour table the preview's context takes, which holds the stamp's colour.
TEST_F(KvtuiSheet, TheStampPreviewShowsItsTextFontPenAndColourTable) {
  const ToolRun run = Play(kPrinter,
                           "open 520\ntab 3\nchild 1358\n  type 1388 \"Review copy\"\n  key 1388 tab\n  click 1373\n"
                           "  drawn 1453\n  click 1392\n  drawn 1453\n  cancel\nend\ncancel\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "    colour table 16: FF3300 FF9933 FFCC00 638965 3366CC 8D5193 000000 FF3300 ")) << run.out;
  EXPECT_TRUE(Has(run.out, "    bitmap 530 110x155 at (40, 5)\n"
                           "    text \"Review copy\" at (61, 105) font \"Arial\" -13 weight 700 colour FF9980 width 0 "
                           "escapement 450 orientation 450\n"
                           "    ellipse (53, 40) (137, 124) pen solid 1 colour FF9980\n"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "    polygon (54, 110) (123, 41) (135, 54) (66, 123) pen solid 1 colour FF9980\n")) << run.out;
}

// A stored stamp with a look of its own: the page's preview draws its text in that face, size,
// weight, slant and colour (lightened, as the stamp's light colour asks), and its editor shows them.
TEST_F(KvtuiSheet, AStoredStampWithItsOwnLookIsDrawnInIt) {
  const ToolRun run = Play(kPrinter,
                           "stamp \"Mine\" \"SECRET\" 0x2040A0 \"Times New Roman\" 40 1 1\nopen 520\ntab 3\n"
                           "select 1361 \"Mine\"\ndrawn 1451\nchild 1359\n  show\n  cancel\nend\ncancel\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "    text \"SECRET\" at (81, 90) font \"Times New Roman\" -7 weight 700 colour 90A0D0 width 0 "
                           "escapement 450 orientation 450 italic\n"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "  1372 ComboBox \"Other colour\" selection 7")) << run.out;
  EXPECT_TRUE(Has(run.out, "  1390 ComboBox \"40\"")) << run.out;
  ExpectFailure("look", kPrinter, "stamp \"Mine\" \"SECRET\" 0x2040A0 \"Arial\" 700 1 1\nopen 520\nok\n",
                "look.ui:1: a stamp's look is a colour 0xRRGGBB, a face of 1-31 characters, a size 7-600, bold and italic 0 or 1");
}

// A picture that the page's own preview builder draws is drawn by kvtui's picture command, which
// says what the builder returned, done or not.
TEST_F(KvtuiSheet, ThePictureCommandSaysWhatItsBuilderReturned) {
  const std::string module = "--module " + std::string(KVT_BIN_DIR) + "/kvtres.vrm --png " + root() + "/p.png ";
  const ToolRun done = RunTool(root(), "kvtui", module + "--picture stamp");
  EXPECT_EQ(done.exitCode, 0) << done.err;
  EXPECT_TRUE(Has(done.out, "picture stamp: built with status 0 (done)\n")) << done.out;
  const ToolRun refused = RunTool(root(), "kvtui", module + "--picture layout --set 0x127=99");
  EXPECT_EQ(refused.exitCode, 1) << refused.err;
  EXPECT_TRUE(Has(refused.out, "picture layout: built with status 1 (bad argument)\n")) << refused.out;
}

// The favourites combo box: its edit part marks a favourite the settings no longer match with "* ",
// and each line of its list has its height, its icon and its text at their offsets.
TEST_F(KvtuiSheet, ListLinesShowTheirHeightOffsetsAndIconsAndAComboBoxItsEditPart) {
  const ToolRun run = Play(kPrinter, "open 520\ndrawn 1013\nselect 1012 1\ndrawn 1013\ncancel\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string line1 = "    line 1 height 15\n      [icon 16x16] at (0, 0)\n"
                            "      text \"Last settings\" at (20, 1) font \"MS Shell Dlg\" -11 weight 400 colour 000000\n";
  const size_t before = run.out.find("  drawn 1013: drew\n    [icon 16x16] at (3, 3)\n    text \"Default\" at (23, 4)");
  const size_t after = run.out.find("  drawn 1013: drew\n    [icon 16x16] at (3, 3)\n    text \"* Default\" at (23, 4)");
  ASSERT_NE(before, std::string::npos) << run.out;
  ASSERT_NE(after, std::string::npos) << run.out;
  EXPECT_LT(before, after);
  EXPECT_NE(run.out.find(line1, before), std::string::npos) << run.out;
  // Selected, the first line is drawn in the selection's colours.
  EXPECT_TRUE(Has(run.out, "    line 0 height 15\n      [icon 16x16] at (0, 0)\n      text \"Default\" at (20, 1) font \"MS Shell Dlg\" "
                           "-11 weight 400 colour FFFFFF\n"))
      << run.out;
}

// The user's favourites are drawn with their icon in the paper page's combo box, as the edit
// dialog's list draws them; the longest name allowed (32 letters) ends with an ellipsis before the
// arrow, and the Add dialog's name combo box drops its names down as text.
TEST_F(KvtuiSheet, UserFavouritesShowTheirIconsTheirWholeFieldAndTheirNames) {
  const std::string longest(32, 'W');
  const ToolRun run = Play(kPrinter, "favourite \"Beta\" \"b\"\nfavourite \"" + longest +
                                         "\" \"long\"\nopen 520\ndrawn 1013\nchild 1355\n  drawn 1698\n  cancel\nend\ncancel\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;  // the layout check finds no line under the arrow
  EXPECT_TRUE(Has(run.out, "    line 1 height 15\n      [icon 16x16] at (0, 0)\n      text \"Beta\" at (20, 1)")) << run.out;
  EXPECT_TRUE(Has(run.out, "  drawn 1013: drew\n    [icon 16x16] at (3, 3)\n    text \"WWWWWWWWW")) << run.out;
  EXPECT_TRUE(Has(run.out, "  drawn 1698: drew\n    line 0 height 14\n      text \"" + longest +
                               "\" drawn by the system\n    line 1 height 14\n      text \"Beta\" drawn by the system\n"))
      << run.out;
}

// Every tooltip tool of the page: rectangles of the layout preview's tips with their texts, and the
// favourites combo box as a whole.
TEST_F(KvtuiSheet, TipsListEveryToolWithItsRectangle) {
  const ToolRun run = Play(kPrinter, "open 520\ntips\ncancel\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "  tip in \"Paper\" (253,11)-(285,43): \"Orientation: Portrait\"\n"
                           "  tip in \"Paper\" (253,43)-(285,75): \"Collate: On\"\n"))
      << run.out;
  EXPECT_TRUE(Has(run.out, "  tip in \"Paper\" (365,239)-(440,272): \"A4 (100%)\"\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "  tip on 1013 (whole, 140x21): \"The driver's standard settings\"\n")) << run.out;
}

// The tray tips of the printer picture on a model an overlay gives tray pictures and per-paper feed
// directions: A4 portrait in a tray that takes A4 long edge first only names the size list's first
// choice; A4 landscape names the paper and its direction.
TEST_F(KvtuiSheet, TrayTipsFollowTheFeedDirectionsOfAnOverlaidModel) {
  const std::string overlay = "model-file \"" + std::string(KVT_SOURCE_DIR) + "/data/ui/models/mono_tray_pictures.yaml\"\n";
  const std::string steps = "open 520\ntips\ntip 1187\ncancel\n";
  const ToolRun portrait = Play(kPrinter + "--model mono", overlay + steps, "portrait");
  ASSERT_EQ(portrait.exitCode, 0) << portrait.err;
  EXPECT_TRUE(Has(portrait.out, "  tip in \"Paper\" (298,159)-(348,164): \"Letter\"\n")) << portrait.out;
  EXPECT_TRUE(Has(portrait.out, "  tip 1187: \"Letter\"\n")) << portrait.out;
  const ToolRun landscape = Play(kPrinter + "--model mono", overlay + "printer-data 0x1810 2\n" + steps, "landscape");
  ASSERT_EQ(landscape.exitCode, 0) << landscape.err;
  EXPECT_TRUE(Has(landscape.out, "  tip 1187: \"A4Landscape\"\n")) << landscape.out;
}

// A message box is shown with its icon and buttons; a sheet with its tab titles; an icon control with
// the icon it shows.
TEST_F(KvtuiSheet, MessageBoxesTabTitlesAndStaticIconsAreShown) {
  const ToolRun run = Play(kPrinter, "printer-data 0x1001 0\nopen 520\nshow\nanswer ok\nselect 1012 1\n"
                                     "child 1352\n  click 1515\n  show\n  cancel\nend\ncancel\n");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Has(run.out, "  page 0 \"Paper\"\n  tabs [\"Paper\", \"Output\", \"Graphics\", \"Stamps\", \"Detail\"]\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "Duplex unit: Not installed \" (warning; OK) -> 1\n")) << run.out;
  EXPECT_TRUE(Has(run.out, "  1531 Static \"\" [icon 807]\n  1508 Static \"\" [icon 806]\n")) << run.out;
}

}  // namespace
}  // namespace kvt::test
