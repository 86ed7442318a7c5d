// The generator's descriptions: broken ones are refused with the table or dialog named, and the
// dialog layout keeps controls apart and inside the dialog.
#include "dialog_layout.h"
#include "layout_description.h"
#include "layout_sketch.h"
#include "picture_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace resgen {
namespace {

// The process ID in the name keeps test programs running at once from overwriting each other's
// files. A name used again in one process replaces the earlier text, which the loops over cases
// rely on. The stream is a temporary, so the file is written and closed before its path is
// returned.
std::string WriteDescription(const std::string& name, const std::string& text) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("resgen_" + std::to_string(::getpid()) + "_" + name + ".yaml");
  std::ofstream(path) << text;
  return path.string();
}

// Builds the text of a description with one table; the arguments go in as YAML as they are. The
// text opens with "tables:" and a line break, eight characters, so substr(8) of a second result
// can be appended to a first to give two tables under one heading.
std::string TableText(const std::string& digits, const std::string& range, const std::string& ids, const std::string& place,
                      const std::string& name = "T") {
  return "tables:\n  - name: " + name + "\n    digits: " + digits + "\n    range: " + range + "\n    ids: " + ids + "\n    sketch: paper\n    place: " + place + "\n";
}

TEST(LayoutDescription, BrokenTablesAreRefused) {
  const std::string place = "{at: [[95, 15]], size: [[64, 80]]}";
  // Most cases vary one sound table: digit a of base 2 gives rows 0 and 1, which take pictures
  // 7000 and 7001. A span to row 2 then runs past the rows, a range ending at 7000 leaves out row
  // 1's picture, and the pattern [0, 2] gives row 1 the picture 7002, past the end of the range.
  struct Case {
    const char* what;
    std::string text;
  } const cases[] = {
      {"span past the rows", TableText("[[a, 2]]", "[7000, 7001]", "[{from: 0, to: 2, first: 7000}]", place)},
      {"ID outside the range", TableText("[[a, 2]]", "[7000, 7000]", "[{from: 0, to: 1, first: 7000}]", place)},
      {"range outside the layout pictures", TableText("[[a, 2]]", "[6990, 7001]", "[{from: 0, to: 1, first: 7000}]", place)},
      {"row in two spans", TableText("[[a, 2]]", "[7000, 7003]", "[{from: 0, to: 1, first: 7000}, {from: 1, to: 1, first: 7002}]", place)},
      {"picture off the page area", TableText("[[a, 2]]", "[7000, 7001]", "[{from: 0, to: 1, first: 7000}]", "{at: [[150, 15]], size: [[64, 80]]}")},
      {"place by an unknown digit", TableText("[[a, 2]]", "[7000, 7001]", "[{from: 0, to: 1, first: 7000}]", "{digit: b, at: [[95, 15]], size: [[64, 80]]}")},
      {"place without a position per value", TableText("[[a, 2]]", "[7000, 7001]", "[{from: 0, to: 1, first: 7000}]", "{digit: a, at: [[95, 15]], size: [[64, 80]]}")},
      {"digit of base 0", TableText("[[a, 0]]", "[7000, 7001]", "[]", place)},
      {"empty pattern", TableText("[[a, 2]]", "[7000, 7001]", "[{from: 0, to: 1, first: 7000, pattern: []}]", place)},
      {"pattern with a cycle", TableText("[[a, 2]]", "[7000, 7001]", "[{from: 0, to: 1, first: 7000, pattern: [0], cycle: 1}]", place)},
      {"pattern past the range", TableText("[[a, 2]]", "[7000, 7001]", "[{from: 0, to: 1, first: 7000, pattern: [0, 2]}]", place)},
  };
  // Loading alone has to refuse these tables; no pictures are collected or drawn.
  for (const Case& c : cases) EXPECT_THROW(LoadLayoutDescription(WriteDescription("layout", c.text)), DescriptionError) << c.what;
}

TEST(LayoutDescription, APictureSharedAtTwoSizesOrAnUnknownSketchIsRefused) {
  // Table T uses picture 7000 at 64 by 80 and table U uses it at 80 by 64, so one bitmap could not
  // serve both.
  const std::string twoTables =
      TableText("[[a, 1]]", "[7000, 7000]", "[{from: 0, to: 0, first: 7000}]", "{at: [[95, 15]], size: [[64, 80]]}") +
      TableText("[[a, 1]]", "[7000, 7000]", "[{from: 0, to: 0, first: 7000}]", "{at: [[87, 27]], size: [[80, 64]]}", "U").substr(8);
  // The exception is caught by hand because its text matters: it must name the second table, where
  // the conflict shows, and the picture.
  try {
    CollectLayoutPictures(LoadLayoutDescription(WriteDescription("sizes", twoTables)));
    ADD_FAILURE() << "a picture at two sizes was accepted";
  } catch (const DescriptionError& e) {
    EXPECT_EQ(std::string(e.what()), "table U: picture 7000 is used at two sizes");
  }
  std::string sketch = TableText("[[a, 1]]", "[7000, 7000]", "[{from: 0, to: 0, first: 7000}]", "{at: [[95, 15]], size: [[64, 80]]}");
  // 13 is the length of "sketch: paper", so the whole entry is replaced and the rest of the table
  // stays sound.
  sketch.replace(sketch.find("sketch: paper"), 13, "sketch: cloud");
  EXPECT_THROW(CollectLayoutPictures(LoadLayoutDescription(WriteDescription("sketch", sketch))), DescriptionError);
  // The same picture at the same size in two places is one picture.
  const std::string shared =
      TableText("[[a, 1]]", "[7000, 7000]", "[{from: 0, to: 0, first: 7000}]", "{at: [[95, 15]], size: [[64, 80]]}") +
      TableText("[[a, 1]]", "[7000, 7000]", "[{from: 0, to: 0, first: 7000}]", "{at: [[96, 16]], size: [[64, 80]]}", "U").substr(8);
  EXPECT_EQ(CollectLayoutPictures(LoadLayoutDescription(WriteDescription("shared", shared))).size(), 1u);
}

TEST(LayoutDescription, RowsTakeSpansStridesCyclesAndPatterns) {
  // Bases 2 and 3 make six rows. The first span steps by 2 from row 1, so rows 1, 3 and 5 take
  // 7000, 7001 and 7002. The second steps by 2 from row 0 and starts over after two pictures, so
  // rows 0, 2 and 4 take 7003, 7004 and 7003. The spans interleave without sharing a row.
  const std::string text = TableText("[[a, 2], [b, 3]]", "[7000, 7005]",
                                       "[{from: 1, to: 5, first: 7000, stride: 2}, {from: 0, to: 4, first: 7003, stride: 2, cycle: 2}]",
                                       "{digit: a, at: [[95, 15], [87, 27]], size: [[64, 80], [80, 64]]}");
  const std::vector<LayoutTable> tables = LoadLayoutDescription(WriteDescription("spans", text));
  ASSERT_EQ(tables.size(), 1u);
  const std::vector<uint32_t> ids = {7003, 7000, 7004, 7001, 7003, 7002};
  for (size_t row = 0; row < ids.size(); ++row) EXPECT_EQ(tables[0].rows[row].bitmapId, ids[row]) << row;
  EXPECT_EQ(tables[0].rows[4].place.x, 87);  // digit a of row 4 is 1
  // The last digit runs fastest: row 5 is 1 * 3 + 2, so a is 1 and b is 2.
  EXPECT_EQ(IndexDigits(tables[0], 5), (std::vector<uint32_t>{1, 2}));

  // A pattern gives the rows of a span their offsets in turn, over and over.
  const std::string patterned = TableText("[[a, 6]]", "[7000, 7002]", "[{from: 1, to: 5, first: 7000, pattern: [2, 0]}]",
                                          "{at: [[95, 15]], size: [[64, 80]]}");
  const std::vector<LayoutTable> pattern = LoadLayoutDescription(WriteDescription("pattern", patterned));
  // Row 0 lies in no span and keeps the ID 0, which is no error. The pattern starts at the span's
  // first row: row 1 takes 7000 + 2, row 2 takes 7000 + 0, and so on.
  const std::vector<uint32_t> patternIds = {0, 7002, 7000, 7002, 7000, 7002};
  for (size_t row = 0; row < patternIds.size(); ++row) EXPECT_EQ(pattern[0].rows[row].bitmapId, patternIds[row]) << row;
}

TEST(PictureSet, RepeatedOrBrokenIdsAndSizelessBitmapsAreRefused) {
  // An entry of ids is a single ID or a pair giving the first and last of a range, so [250, 253]
  // already holds 252. Icons and bitmaps have separate sets of drawings: "pattern" is accepted for
  // a bitmap further down but refused here for an icon.
  struct Case {
    const char* what;
    const char* text;
  } const cases[] = {
      {"an icon twice", "icons:\n  - {ids: [252, [250, 253]], draw: warning}\n"},
      {"a reversed range", "icons:\n  - {ids: [[253, 252]], draw: warning}\n"},
      {"ID 0", "bitmaps:\n  - {ids: [0], draw: pattern, size: [8, 8]}\n"},
      {"a bitmap without a size", "bitmaps:\n  - {ids: [373], draw: colour-sample}\n"},
      {"an unknown drawing", "icons:\n  - {ids: [252], draw: teapot}\n"},
      {"a bitmap drawing for an icon", "icons:\n  - {ids: [252], draw: pattern}\n"},
  };
  for (const Case& c : cases) EXPECT_ANY_THROW(LoadPictureSet(WriteDescription("pictures", c.text))) << c.what;
  // An icon and a bitmap may share an ID: they are resources of different types. The facts go to
  // the drawing; a drawing without the facts it needs is refused when it is drawn.
  const std::vector<PictureGroup> groups = LoadPictureSet(WriteDescription(
      "shared", "icons:\n  - {ids: [895], draw: duplex, paper: portrait}\nbitmaps:\n  - {ids: [895], draw: pattern, size: [8, 8]}\n"));
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_TRUE(groups[0].icon);
  // Keys of an entry other than those the loader uses itself are kept as facts; ids and draw are
  // not among them.
  EXPECT_EQ(groups[0].facts, (PictureFacts{{"paper", "portrait"}}));
  EXPECT_FALSE(groups[1].icon);
  kvt::cli::OutputFiles files;
  // The same group that loaded without complaint is refused here, since the paper alone is not
  // enough for the duplex drawing.
  EXPECT_THROW(WritePictures({groups[0]}, (std::filesystem::temp_directory_path() / ("resgen_" + std::to_string(::getpid()))).string(), files),
               DescriptionError);
}

// Wraps layout lines in a description of dialog 900. Every line is indented by six spaces, deeper
// than the "layout" key, because the YAML block text would otherwise end early.
std::string Dialog(bool page, const std::string& layout) {
  std::string indented;
  for (size_t at = 0; at < layout.size();) {
    // On the last line end is npos; substr then stops at the end of the text, and the next
    // statement but one ends the loop. A line break at the very end adds no empty line.
    const size_t end = layout.find('\n', at);
    indented += "      " + layout.substr(at, end - at) + "\n";
    at = end == std::string::npos ? layout.size() : end + 1;
  }
  return std::string("dialogs:\n  - id: 900\n    title: Test\n    page: ") + (page ? "true" : "false") + "\n    layout: |\n" + indented;
}

TEST(DialogDescription, BrokenDialogsAreRefused) {
  struct Case {
    const char* what;
    bool page;
    // In a layout a line break starts a new row, "|" separates the controls of a row, and "@"
    // gives a size as width x height. A control is its kind, its ID and its text.
    std::string layout;
  } const cases[] = {
      {"unknown kind", false, "slab 10 Text"},
      {"no ID", false, "label Name:"},
      {"bad size", false, "edit 10 @0x14"},
      {"marker without a place", false, "marker 10 @20x12"},
      {"unclosed group", false, "group -1 Box {\nlabel 10 Text"},
      {"stray close", false, "}"},
      {"texts wider than the dialog", false, "check 10 A very long check box text that cannot fit | check 11 And another long check box text"},
      {"page taller than a page", true, "list 10 @100x80\nlist 11 @100x80\nlist 12 @100x80"},
      {"an ID twice", false, "label 10 Name: | edit 10"},
      {"a size too narrow for the text", false, "button 10 @20x14 &Browse..."},
      {"a label alone wider than the dialog", false,
       "label 10 A label alone on its row whose text is far longer than the dialog is wide, whatever the font"},
  };
  // Loading and laying out stand in one statement because a fault may show at either step: a wrong
  // word can be seen in the text, while a row that is too wide shows when its controls are placed.
  // A case passes whichever step throws.
  for (const Case& c : cases) {
    EXPECT_THROW(
        {
          const std::vector<DialogDescription> dialogs = LoadDialogDescriptions({WriteDescription("dialog", Dialog(c.page, c.layout))});
          for (const DialogDescription& d : dialogs) LayOutDialog(d);
        },
        DescriptionError)
        << c.what;
  }
}

// A description file that is no YAML, or holds a value of the wrong kind, is refused naming the file.
TEST(DialogDescription, AFileThatIsNoDescriptionIsNamedWithTheReason) {
  // The first text has a list that is never closed; the second is sound YAML whose id is not a
  // number. Both must arrive as DescriptionError, as another exception type would pass the handler
  // below and fail the test.
  for (const std::string& text : {std::string("dialogs: [\n"), std::string("dialogs:\n  - id: many\n    title: T\n    layout: x\n")}) {
    const std::string path = WriteDescription("broken", text);
    try {
      LoadDialogDescriptions({path});
      ADD_FAILURE() << text;
    } catch (const DescriptionError& e) {
      // The caller may load several files at once, so the message has to start with the path of
      // the broken one.
      EXPECT_TRUE(std::string(e.what()).starts_with(path + ": ")) << e.what();
    }
  }
}

TEST(DialogDescription, ColumnWidthsAreOnePerColumnAndFitTheDialog) {
  // The one "column" line splits the layout into two columns, so two widths are needed.
  const std::string layout = "    layout: |\n      label 1 A\n      column\n      label 2 B\n";
  const std::string head = "dialogs:\n  - id: 900\n    title: Test\n    page: true\n";
  // One width for two columns is refused on loading, without any layout.
  EXPECT_THROW(LoadDialogDescriptions({WriteDescription("cols1", head + "    columns: [100]\n" + layout)}), DescriptionError);
  // Two widths of 200 match the number of columns but are too wide for the page together.
  EXPECT_THROW(LayOutDialog(LoadDialogDescriptions({WriteDescription("cols2", head + "    columns: [200, 200]\n" + layout)}).at(0)), DescriptionError);
  const PlacedDialog placed = LayOutDialog(LoadDialogDescriptions({WriteDescription("cols3", head + "    columns: [100, 132]\n" + layout)}).at(0));
  // The second column starts after the left margin of 7, the first column's 100 and a gap of 6, at
  // 113. The "column" line makes no control, so label B has index 1.
  EXPECT_EQ(placed.controls.at(1).x, 7 + 100 + 6);
}

// The fields after the labels of one column start at one x, the widest label's; a label of a given
// width keeps its own; a field after a label takes the rest of its row; a label alone takes the whole
// row, for the longer texts the driver may give it.
TEST(DialogDescription, LabelsOfAColumnLineUpTheirFields) {
  // The controls are numbered along the rows: 0 and 1 are the short label and its edit, 2 and 3
  // the long label and its combo box, 4 and 5 the pair with given sizes, and 6 the label alone.
  const PlacedDialog placed = LayOutDialog(LoadDialogDescriptions({WriteDescription(
      "aligned", Dialog(false, "label 1 A: | edit 2\nlabel 3 A much longer label: | combo 4\nlabel 5 @20x8 B: | edit 6 @30x14\nlabel 7 Alone"))}).at(0));
  ASSERT_EQ(placed.controls.size(), 7u);
  EXPECT_EQ(placed.controls[1].x, placed.controls[3].x);
  // The short label is widened to the long one's width, which is what brings the two fields to the
  // same x.
  EXPECT_EQ(placed.controls[0].width, placed.controls[2].width);
  EXPECT_EQ(placed.controls[4].width, 20);
  // The edit and the combo box after the aligned labels take their rows, and end at one edge.
  EXPECT_EQ(placed.controls[1].x + placed.controls[1].width, placed.controls[3].x + placed.controls[3].width);
  // The exact width depends on how the label text is measured, so the test asks for no more than a
  // field clearly stretched over the row.
  EXPECT_GT(placed.controls[1].width, 50);
  // The whole row is the dialog's width less a margin of 7 on both sides.
  EXPECT_EQ(placed.controls[6].width, placed.width - 2 * 7);
}

// A label between the buttons of one group loses the group start that labels have by default.
TEST(DialogDescription, RadioGroupsStartAfterOtherControlsUnlessJoined) {
  // A radio button starts a group unless another stands right before it, so 1 and 6 start one and
  // 2 does not. "radio*" starts a new group all the same, as 3 does after 2, and "radio+" joins
  // the group before it across other controls, as 8 joins 6.
  const std::vector<DialogDescription> dialogs = LoadDialogDescriptions({WriteDescription(
      "radios", Dialog(false, "radio 1 A | radio 2 B\nradio* 3 C | radio 4 D\nedit 5\nradio 6 E\nlabel 7 G: | edit 9\nradio+ 8 F\nlabel 10 H"))});
  const PlacedDialog placed = LayOutDialog(dialogs.at(0));
  std::vector<bool> starts, inside;
  for (const PlacedControl& p : placed.controls) {
    starts.push_back(p.firstOfGroup);
    inside.push_back(p.insideRadioGroup);
  }
  // The flags follow the order in the layout, where edit 9 comes before radio 8: the IDs are 1, 2,
  // 3, 4, 5, 6, 7, 9, 8, 10.
  EXPECT_EQ(starts, (std::vector<bool>{true, false, true, false, false, true, false, false, false, false}));
  // Label 7 and edit 9 are inside because radio 8 carries on the group of radio 6. Edit 5 is not,
  // since radio 6 after it starts afresh, and neither is label 10, which follows the last button.
  EXPECT_EQ(inside, (std::vector<bool>{false, false, false, false, false, false, true, true, false, false}));
  const std::string script = DialogScript({placed});
  EXPECT_NE(script.find("LTEXT \"G:\", 7, " ), std::string::npos) << script;
  // LTEXT has WS_GROUP by default, which would cut the group between radios 6 and 8 and stop the
  // arrow keys there. Matching on into the line of edit 9 ties the style to label 7.
  EXPECT_NE(script.find(", SS_LEFT | NOT WS_GROUP\n    EDITTEXT 9,"), std::string::npos) << script;
  const size_t after = script.find("LTEXT \"H\", 10, ");
  // The position is used to cut out the label's line, so the test cannot go on without it.
  ASSERT_NE(after, std::string::npos) << script;
  // Label 10 lies outside the groups and must keep its default group start, which ends the group
  // of radio 8. The search is kept to its own line because label 7 does hold the style.
  EXPECT_EQ(script.substr(after, script.find('\n', after) - after).find("NOT WS_GROUP"), std::string::npos) << script;
}

TEST(DialogDescription, RowsPlaceControlsApartAndNarrowOnlyTextlessOnes) {
  // "footer" sets off the rows after it and makes no control, so the four controls are the label,
  // combo box and two buttons; ">" moves its row to the right edge.
  const std::vector<DialogDescription> dialogs =
      LoadDialogDescriptions({WriteDescription("rows", Dialog(true, "label 1 Paper &size: | combo 2 | button 3 &Browse...\nfooter\n> button 4 OK"))});
  const PlacedDialog placed = LayOutDialog(dialogs.at(0));
  // A page has the fixed page size, however little its layout holds.
  EXPECT_EQ(placed.width, kPageWidth);
  EXPECT_EQ(placed.height, kPageHeight);
  ASSERT_EQ(placed.controls.size(), 4u);
  const PlacedControl& label = placed.controls[0];
  const PlacedControl& combo = placed.controls[1];
  const PlacedControl& browse = placed.controls[2];
  // Strict comparisons ask for a gap between neighbours. The combo box has no text to cut off, so
  // it is the one that gives way to keep the button inside the right margin of 7.
  EXPECT_LT(label.x + label.width, combo.x);
  EXPECT_LT(combo.x + combo.width, browse.x);
  EXPECT_LE(browse.x + browse.width, kPageWidth - 7);
  EXPECT_EQ(combo.templateHeight, 80);  // the drop-down list
  EXPECT_EQ(placed.controls[3].x + placed.controls[3].width, kPageWidth - 7);  // aligned right
  const std::string script = DialogScript({placed});
  EXPECT_NE(script.find("900 DIALOGEX 0, 0, " + std::to_string(kPageWidth) + ", " + std::to_string(kPageHeight)), std::string::npos)
      << script;
  // The "&" of the access key must reach the script unchanged, for the dialog manager to read it.
  EXPECT_NE(script.find("LTEXT \"Paper &size:\", 1,"), std::string::npos) << script;
}

}  // namespace
}  // namespace resgen
