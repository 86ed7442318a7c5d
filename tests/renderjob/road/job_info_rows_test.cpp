// Every job, layout and page-control word that a setting drives, read back from the stream as kvtdump
// decodes it: one row per word, with the setting that moves it off its default.
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "job_fixture.h"
#include "stream_decode.h"
#include "winnt4.0/render/doc/job_info_words.h"

namespace kvt::test {
namespace {

// An item id and the value given to it; most tests pass the pair to SetItem, which picks the width
// the item stores.
struct Setting {
  DWORD id;
  DWORD value;
};

struct Row {
  const char* record;  // the command that carries the word: "FF D6", "FF D5" or "FF D4"
  const char* field;   // the word as kvtdump names it
  // Applied in list order to a fresh PDEV; an empty list checks the value the word has by default.
  std::vector<Setting> settings;
  const char* expected;
};

// The fields of the first command with the code in kvtdump's listing of the stream: name -> value
// (its first word, so "2 (0x2)" reads as "2").
std::map<std::string, std::string> DecodedFields(const std::string& listing, const std::string& code) {
  std::map<std::string, std::string> fields;
  std::istringstream lines(listing);
  std::string line;
  bool inside = false;
  while (std::getline(lines, line)) {
    // Lines indented by four spaces are fields and other lines open a new command. The first such
    // line after the wanted command ends the search, so a later command with the same code adds
    // nothing.
    if (line.rfind("    ", 0) != 0) {
      if (inside) break;
      // The two spaces on each side make the code match as a whole column, not as part of other
      // text.
      inside = line.find("  " + code + "  ") != std::string::npos;
      continue;
    }
    if (!inside) continue;
    const size_t equals = line.find(" = ");
    if (equals == std::string::npos) continue;
    // With "    duplex = 2 (0x2)" the separator is found at 10, so six characters from position 4
    // give "duplex" and the value is cut at its first space to "2".
    std::string name = line.substr(4, equals - 4);
    std::string value = line.substr(equals + 3);
    // emplace keeps the first value when a name comes twice in one command.
    fields.emplace(name, value.substr(0, value.find(' ')));
  }
  return fields;
}

class JobInfoRowsTest : public JobRoadTest {
 protected:
  // One page printed with the settings in place; the stream as kvtdump lists it.
  std::string PrintWith(const std::vector<Setting>& settings, bool hiddenMarkStatus) {
    // Each call gets a new PDEV, so no setting of an earlier row is left in its devmode. pdev_ and
    // the surface must both point to the new one: the driver entries reach it through the surface,
    // and TearDown disables what pdev_ holds.
    DrvDisablePDEV(pdev_);
    pdev_ = Enable(Devmode());
    EXPECT_NE(pdev_, nullptr);
    surface_.dhpdev = pdev_;
    SetItem(pdev(), kItemLanguageVersion, 0x1020007);
    for (const Setting& s : settings) SetItem(pdev(), s.id, s.value);
    return PrintOnePage(hiddenMarkStatus);
  }

  // One page on the PDEV as it stands; the job's stream as kvtdump lists it.
  std::string PrintOnePage(bool hiddenMarkStatus) {
    // The recorded output grows from job to job within a test, so the listing starts at the size
    // noted here and shows this job alone.
    const size_t before = Output().size();
    std::u16string name = u"rows";
    EXPECT_TRUE(DrvStartDoc(surface(), name.data(), 1));
    // The status goes out after the document starts and before its first page, while the header's
    // words can still take it into account.
    if (hiddenMarkStatus) {
      const DWORD status[2] = {1, 0};
      EXPECT_EQ(Escape(kEscapeZpkStatus, status, sizeof(status)), 1u);
    }
    EXPECT_TRUE(DrvStartPage(surface()));
    EXPECT_TRUE(Draw());
    EXPECT_TRUE(DrvSendPage(surface()));
    EXPECT_TRUE(DrvEndDoc(surface(), 0));
    std::ostringstream listing;
    dump::DumpStream(listing, Output().data() + before, Output().size() - before, {});
    return listing.str();
  }
};

TEST_F(JobInfoRowsTest, EveryWordTakesItsSetting) {
  // Some rows need a second item before the word moves: posDocName gets its 3 with the header and
  // footer item on. Others are derived: 16 pages a side give 4 columns, 32 give 8 rows, and duplex
  // item 3 gives duplex 2 in FF D6 but binding 1 in FF D5.
  const Row rows[] = {
      {"FF D6", "colorJudge", {{0x0509, 1}}, "1"},
      {"FF D6", "duplex", {{0x0010, 3}}, "2"},
      {"FF D6", "nup", {{0x0127, 4}}, "4"},
      {"FF D6", "trayPerPage", {{0x0127, 2}}, "0"},
      {"FF D6", "skipBlankPages", {{0x0536, 1}}, "1"},
      {"FF D6", "thinLineMode", {{0x050D, 1}}, "1"},
      {"FF D6", "subpathMode", {{0x050E, 1}}, "1"},
      {"FF D6", "bannerMode", {{0x014C, 2}}, "2"},
      {"FF D6", "headerFooter", {{0x0512, 1}}, "1"},
      {"FF D6", "posDocName", {{0x0512, 1}, {0x0161, 3}}, "3"},
      {"FF D6", "posUserName", {{0x0512, 1}}, "-1"},
      {"FF D6", "imageRotationPerPage", {}, "1"},
      {"FF D6", "item146", {{0x0146, 5}}, "5"},
      {"FF D6", "item158", {{0x0158, 6}}, "6"},
      {"FF D6", "fullBleed", {{0x017F, 1}}, "1"},
      {"FF D6", "applicationMargin", {{0x0183, 1}}, "1"},
      {"FF D6", "copies", {{0x000C, 3}}, "3"},
      {"FF D6", "bannerTray", {{0x014D, 2}}, "2"},
      {"FF D6", "orientationNotice", {{0x141D, 1}}, "1"},
      {"FF D6", "jobInfoComment", {}, "1"},
      {"FF D6", "collate", {{0x0012, 1}}, "1"},
      {"FF D6", "tonerSave", {{0x0528, 1}}, "1"},
      {"FF D6", "storedJobType", {{0x014E, 2}}, "2"},
      {"FF D6", "slipSheets", {{0x0521, 1}}, "1"},
      {"FF D6", "slipSheets", {{0x0521, 1}, {0x01B9, 1}}, "2"},
      {"FF D5", "rotate180Rule", {{0x01B5, 2}}, "2"},
      {"FF D5", "duplexBinding", {{0x0010, 2}}, "2"},
      {"FF D5", "duplexBinding", {{0x0010, 3}}, "1"},
      // Every binding-margin side: left, right, bottom and top from their eight choices.
      {"FF D5", "bindingSide", {{0x010B, 1}}, "1"},
      {"FF D5", "bindingSide", {{0x010B, 2}}, "2"},
      {"FF D5", "bindingSide", {{0x010B, 3}}, "1"},
      {"FF D5", "bindingSide", {{0x010B, 4}}, "4"},
      {"FF D5", "bindingSide", {{0x010B, 5}}, "3"},
      {"FF D5", "bindingSide", {{0x010B, 6}}, "3"},
      {"FF D5", "bindingSide", {{0x010B, 7}}, "2"},
      {"FF D5", "bindingSide", {{0x010B, 8}}, "4"},
      {"FF D5", "bindingMarginBack", {{0x010B, 1}, {0x010D, 50}}, "50"},
      {"FF D5", "zoomPercent", {{0x0501, 1}, {0x0107, 150}}, "150"},
      {"FF D5", "shrink", {{0x0503, 1}}, "1"},
      {"FF D5", "nupOrder", {{0x0127, 4}, {0x0108, 2}}, "2"},
      {"FF D5", "nupColumns", {{0x0127, 16}}, "4"},
      {"FF D5", "nupRows", {{0x0127, 32}}, "8"},
      {"FF D5", "nupOrientation", {{0x0127, 2}, {0x0126, 2}}, "1"},
      {"FF D5", "posterColumns", {}, "1"},
      {"FF D5", "posterRows", {}, "1"},
      {"FF D5", "printOrigin", {{0x017E, 3}}, "3"},
      {"FF D5", "positionAdjustY", {{0x01CB, 1}, {0x01CD, 12}}, "12"},
      {"FF D4", "paperDirection", {{0x0007, 1}}, "1"},
      {"FF D4", "paperDirection", {{0x0007, 2}}, "3"},
  };
  for (const Row& row : rows) {
    const std::string listing = PrintWith(row.settings, false);
    const auto fields = DecodedFields(listing, row.record);
    const auto found = fields.find(row.field);
    // A word missing from the listing stops the test here, since the iterator could not be read; a
    // wrong value is reported and the remaining rows still run.
    ASSERT_NE(found, fields.end()) << row.record << " " << row.field;
    EXPECT_EQ(found->second, row.expected) << row.record << " " << row.field;
  }
}

TEST_F(JobInfoRowsTest, PageControlSaysWhenTheFormsPaperHasNoPaperCommand) {
  struct Case { const char* what; bool customSize; const char* noCommand; };
  for (const Case c : {Case{"A4, a paper of the model", false, "0"}, Case{"a custom size", true, "1"}}) {
    SCOPED_TRACE(c.what);
    std::vector<BYTE> dm = Devmode();
    if (c.customSize) {
      auto* pub = reinterpret_cast<DEVMODEW*>(dm.data());
      // The size fields count once their flags are set, and the paper and form names are cleared
      // so that they cannot decide the paper instead. The sizes are in tenths of a millimetre: 150
      // by 200 mm.
      pub->dmFields = (pub->dmFields & ~(DM_PAPERSIZE | DM_FORMNAME)) | DM_PAPERLENGTH | DM_PAPERWIDTH;
      pub->dmPaperWidth = 1500;
      pub->dmPaperLength = 2000;
    }
    DrvDisablePDEV(pdev_);
    pdev_ = Enable(dm);
    ASSERT_NE(pdev_, nullptr);
    surface_.dhpdev = pdev_;
    // at() throws when the field is absent, so a lost word fails the test instead of reading as an
    // empty value.
    EXPECT_EQ(DecodedFields(PrintOnePage(false), "FF D4").at("noPaperCommand"), c.noCommand);
  }
}

TEST_F(JobInfoRowsTest, HiddenMarkCopyNeedsTheStatusAndDefersTheHeader) {
  struct Case { bool status; const char* copy; };
  for (const Case c : {Case{true, "1"}, Case{false, "0"}}) {
    // The setting is on in both cases and the status alone differs: without it the copy is
    // dropped, and the header is not deferred to the document end either.
    const auto fields = DecodedFields(PrintWith({{0x053B, 1}}, c.status), "FF D6");
    EXPECT_EQ(fields.at("hiddenMarkCopy"), c.copy) << c.status;
    EXPECT_EQ(fields.at("headerAtDocEnd"), c.copy) << c.status;
  }
}

TEST_F(JobInfoRowsTest, LayoutsTheDeviceCannotMakeFailTheJobSetUp) {
  const std::vector<Setting> cases[] = {{{0x0127, 3}}, {{0x0108, 7}}};
  for (const std::vector<Setting>& settings : cases) {
    DrvDisablePDEV(pdev_);
    pdev_ = Enable(Devmode());
    ASSERT_NE(pdev_, nullptr);
    surface_.dhpdev = pdev_;
    // The bytes are written straight into the devmode, 379 for pages per side and 300 for their
    // order, so the values reach the job set-up without passing through the item layer's setter.
    for (const Setting& s : settings) pdev()->devmode[s.id == 0x0127 ? 379 : 300] = static_cast<BYTE>(s.value);
    std::u16string name = u"bad";
    // The chain stops at the first entry that refuses; which of the three it is does not matter to
    // the test.
    const bool started = DrvStartDoc(surface(), name.data(), 1) && DrvStartPage(surface()) && Draw();
    EXPECT_FALSE(started) << std::hex << settings[0].id;
    // The page and document are still closed, with their results ignored, before the next case or
    // TearDown disables the PDEV.
    DrvSendPage(surface());
    DrvEndDoc(surface(), 0);
  }
}

TEST_F(JobInfoRowsTest, FewColourPrintingFollowsTheDeviceSelectionWithTheAutomaticColourMode) {
  struct Case { DWORD colorMode; DWORD selection; bool builds; DWORD fewColor; WORD value; DWORD mode; };
  // The selection splits into a value in its low byte and a mode in the next: 0x0103 gives value 3
  // and mode 1, 0x0005 gives 5 and 0. Mode 2, from 0x0203, makes the call fail with the words at
  // zero, while colour mode 2 succeeds and leaves few-colour printing off.
  const Case cases[] = {
      {0, 0x0103, true, 1, 3, 1},
      {0, 0x0005, true, 1, 5, 0},
      {0, 0x0203, false, 0, 0, 0},
      {2, 0x0103, true, 0, 0, 0},
  };
  SetItem(pdev(), 0x050F, 1);
  SetItem(pdev(), 0x1421, 1);
  for (const Case& c : cases) {
    SetItem(pdev(), 0x1406, c.selection);
    // A zeroed record for each case keeps one case's words out of the next; the function is called
    // directly, with no document started.
    stream::JobInfo job{};
    job.colorMode = c.colorMode;
    EXPECT_EQ(render::FillColorWords(pdev(), job), c.builds) << std::hex << c.selection;
    EXPECT_EQ(job.fewColor, c.fewColor) << std::hex << c.selection;
    EXPECT_EQ(job.fewColorValue, c.value) << std::hex << c.selection;
    EXPECT_EQ(job.fewColorMode, c.mode) << std::hex << c.selection;
  }
}

}  // namespace
}  // namespace kvt::test
