// Stored pages end to end: the storing job scripts of data/jobs played through kvtrender, spooled
// through kvtspool (which stores and replays the pages) and checked in the decoded device output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <sstream>
#include <regex>
#include <set>

#include "device_decode.h"
#include "device_objects.h"
#include "device_road_fixture.h"
#include "platform/spool/spool_hooks.h"
#include "platform/user/dialog.h"
#include "platform/user/test_driver.h"
#include "platform/win/win32.h"
#include "support/tool_run.h"

namespace kvt::print {
namespace {

uint32_t KvtLe32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// A sheet as the device gets it; timing texts carry times and are left out.
struct Sheet {
  std::vector<std::string> objects;  // "name fields" of each object of the sheet
};

class StoringRoadTest : public DeviceRoadTest {
 protected:
  // The job's device output; it must decode without an issue.
  std::vector<uint8_t> Device(const std::vector<uint8_t>& stream) {
    const DeviceOutput device = SpoolToDevice(printer_.name, job_.documentName, stream);
    EXPECT_TRUE(device.ok) << device.error;
    std::ostringstream text;
    for (const auto& issue : dump::DecodeDeviceOutput(device.bytes.data(), device.bytes.size(), &text))
      ADD_FAILURE() << issue.offset << ": " << issue.message;
    decoded_ = text.str();
    return device.bytes;
  }
  // Objects from 'E''A' to 'E''B', by their names and decoded fields.
  static std::vector<dump::DeviceObject> Objects(const std::vector<uint8_t>& bytes) {
    std::vector<dump::DeviceObject> objects;
    const std::string text(bytes.begin(), bytes.end());
    size_t at = text.find("EA");
    while (at < bytes.size()) {
      dump::DeviceObject object;
      if (!dump::ReadDeviceObject(bytes.data(), bytes.size(), at, &object)) break;
      objects.push_back(object);
      at += object.size;
      if (object.code == ('E' << 8 | 'B')) break;
    }
    return objects;
  }
  // Each sheet's objects from its page start to its page end.
  static std::vector<Sheet> Sheets(const std::vector<uint8_t>& bytes) {
    std::vector<Sheet> sheets;
    bool open = false;
    for (const auto& object : Objects(bytes)) {
      if (object.code == ('E' << 8 | 'c')) {
        sheets.emplace_back();
        open = true;
      }
      if (open && object.code != ('E' << 8 | 'P')) sheets.back().objects.push_back(object.name + " " + object.text);
      if (object.code == ('E' << 8 | 'D')) open = false;
    }
    return sheets;
  }
  // The colour-mode byte of every page start.
  static std::vector<int> ColourArguments(const std::vector<uint8_t>& bytes) {
    std::vector<int> colours;
    for (const auto& object : Objects(bytes)) {
      std::smatch m;
      if (object.code == ('E' << 8 | 'c') && std::regex_search(object.text, m, std::regex("colour=(\\d+)")))
        colours.push_back(std::stoi(m[1]));
    }
    return colours;
  }
  std::string decoded_;
};

TEST_F(StoringRoadTest, PosterTilesCoverThePageEnlargedWithCropMarksOnEverySheet) {
  const auto sheets = Sheets(Device(Stream("poster_2x2.job")));
  ASSERT_EQ(sheets.size(), 4u);
  std::vector<std::string> tiles;
  for (const Sheet& sheet : sheets) {
    // The tile's transform: the first after the page start (a page direction may come before it).
    const auto transform = std::find_if(sheet.objects.begin(), sheet.objects.end(),
                                        [](const std::string& o) { return o.find("transform") != std::string::npos; });
    ASSERT_NE(transform, sheet.objects.end());
    tiles.push_back(*transform);
    EXPECT_GE(std::count_if(sheet.objects.begin(), sheet.objects.end(),
                            [](const std::string& o) { return o.starts_with("draw path"); }),
              12)
        << "twelve crop marks";
  }
  std::sort(tiles.begin(), tiles.end());
  EXPECT_EQ(std::unique(tiles.begin(), tiles.end()), tiles.end()) << "each sheet is another part of the page";
  EXPECT_NE(tiles[0].find("transform"), std::string::npos);
}

TEST_F(StoringRoadTest, ReversePosterComesOutAsTheForwardSheetsBackwards) {
  const std::string reverseJob = JobText("poster_3x3_reverse.job");
  const auto reverse = Sheets(Device(StreamOf(reverseJob)));
  const std::string forwardJob = std::regex_replace(reverseJob, std::regex("set 0x0520 1"), "");
  auto forward = Sheets(Device(StreamOf(forwardJob)));
  ASSERT_EQ(reverse.size(), 18u);
  ASSERT_EQ(forward.size(), 18u);
  std::reverse(forward.begin(), forward.end());
  for (size_t i = 0; i < forward.size(); ++i) EXPECT_EQ(reverse[i].objects, forward[i].objects) << "sheet " << i;
}

// Reversed pages each register their glyphs: no glyph is shown from the device's memory before the
// output has put it there.
TEST_F(StoringRoadTest, ReversedPagesShowOnlyGlyphsRegisteredBeforeThem) {
  const std::string job = "set 0x0124 1\nset 0x010E 2\nset 0x0520 1\nfont \"Liberation Sans\" 100\n"
                          "page\ntext 300 300 \"abcabc\"\npage\ntext 300 300 \"cab\"\npage\ntext 300 300 \"bad\"\n";
  const std::regex address("address=(\\d+)");
  std::set<std::string> registered;
  size_t shown = 0;
  for (const auto& object : Objects(Device(StreamOf(job)))) {
    std::smatch m;
    if (!std::regex_search(object.text, m, address)) continue;
    if (object.name == "glyph download") registered.insert(m[1]);
    if (object.name == "show glyph") {
      ++shown;
      EXPECT_EQ(registered.count(m[1]), 1u) << "glyph " << m[1] << " shown before it is registered";
    }
  }
  EXPECT_EQ(shown, 12u);
}

// The red level each page of the booklet job fills with (10 for page 1, 20 for page 2 ...), per sheet
// face in the order the face draws them.
std::vector<std::vector<int>> PageFillsPerSheet(const std::vector<Sheet>& sheets) {
  std::vector<std::vector<int>> fills;
  const std::regex fill("solid colour .*colour=\\[(\\d+) 0 0\\]");
  for (const Sheet& sheet : sheets) {
    fills.emplace_back();
    for (const std::string& object : sheet.objects) {
      std::smatch m;
      if (std::regex_search(object, m, fill) && m[1] != "0") fills.back().push_back(std::stoi(m[1]) / 10);
    }
  }
  return fills;
}

// Six pages on two folded sheets: the outer sheet carries page 1 beside a blank half and page 2 on
// its back, the inner one pages 6 and 3, then 4 and 5.
TEST_F(StoringRoadTest, BookletSheetsCarryThePagesInFoldingOrder) {
  const auto sheets = Sheets(Device(Stream("booklet.job")));
  EXPECT_EQ(PageFillsPerSheet(sheets), (std::vector<std::vector<int>>{{1}, {2}, {6, 3}, {5, 4}}));
}

// Cut into booklets of one sheet, by partition (type 1) or as each fills up (type 2): pages 1-4 fold
// into the first booklet, 5 and 6 into the second.
TEST_F(StoringRoadTest, BookletsOfOneSheetEachFoldTheirOwnPages) {
  const std::string job = JobText("booklet.job");
  for (const char* type : {"set 0x01BE 1\nset 0x1426 1", "set 0x01BE 2\nset 0x0143 1"}) {
    SCOPED_TRACE(type);
    const auto sheets = Sheets(Device(StreamOf(std::regex_replace(job, std::regex("set 0x01BE 0"), type))));
    EXPECT_EQ(PageFillsPerSheet(sheets), (std::vector<std::vector<int>>{{4, 1}, {3, 2}, {5}, {6}}));
  }
}

TEST_F(StoringRoadTest, AutomaticColourTellsEachPageItsOwnColourMode) {
  // Black only: monochrome; red and black: colour with two colours (2 x 16 + 2); an image the
  // count cannot look into: colour.
  EXPECT_EQ(ColourArguments(Device(Stream("auto_colour.job"))), (std::vector<int>{1, 34, 2}));
}

TEST_F(StoringRoadTest, DriverCopiesReplayTheSetWithASectionBreakBeforeEachLaterSet) {
  const auto bytes = Device(Stream("collated_copies.job"));
  std::vector<std::string> order;
  for (const auto& object : Objects(bytes)) {
    if (object.code == ('E' << 8 | 'c')) order.push_back("page");
    if (object.code == ('F' << 8 | 'C')) order.push_back("break");
  }
  EXPECT_EQ(order, (std::vector<std::string>{"page", "page", "break", "page", "page", "break", "page", "page"}));
  EXPECT_NE(decoded_.find("@PJL SET COPIES=1"), std::string::npos) << "the device makes no copies of its own";
  const auto sheets = Sheets(bytes);
  EXPECT_EQ(sheets[0].objects, sheets[2].objects);
  EXPECT_EQ(sheets[1].objects, sheets[5].objects);
}

TEST_F(StoringRoadTest, FormRegistrationKeepsTheFirstPageInTheFormFile) {
  const auto bytes = Device(Stream("form_register.job"));
  HANDLE file = CreateFileW(u"C:\\Forms\\LETTER.zfd", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  std::vector<uint8_t> form(GetFileSize(file, nullptr));
  DWORD got = 0;
  ReadFile(file, form.data(), static_cast<DWORD>(form.size()), &got, nullptr);
  CloseHandle(file);
  ASSERT_GE(form.size(), 2u);
  EXPECT_EQ(form[0], 'E');
  EXPECT_EQ(form[1], 'c') << "the form begins with its page";
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), form.begin(), form.end()), bytes.end()) << "what the device got";
  const auto sheets = Sheets(bytes);
  ASSERT_EQ(sheets.size(), 1u) << "the first page only";
  EXPECT_EQ(std::count_if(sheets[0].objects.begin(), sheets[0].objects.end(),
                          [](const std::string& o) { return o.starts_with("show page"); }),
            0)
      << "a form is kept, not shown";
  EXPECT_NE(decoded_.find("name=\"LETTER\""), std::string::npos);
  // The job speaks the form registration's language, and its job-information comment says so.
  EXPECT_NE(decoded_.find("%QVKVT-1.8.2%"), std::string::npos);
  EXPECT_NE(decoded_.find("PDLTYPE=PDL[ORMIX]:VERSION[1.8.2]"), std::string::npos) << decoded_;
}

// On a model whose headers hold the booklet's sheet count, a booklet job's prepared header gets the
// count over its placeholder once the pages are counted; a placeholder so near the header's end that
// the count would run past it fails the job rather than sending the booklet without its count.
TEST_F(StoringRoadTest, ABookletHeaderGetsItsSheetCountOrTheJobFails) {
  const std::string folder = root() + "/big header model";
  std::filesystem::create_directories(folder);
  std::ifstream in(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_mf_c4500.yaml");
  const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string model = std::regex_replace(source, std::regex("capabilities_0: 0x0807000C"),
                                               "capabilities_0: 0x0C07000C");
  ASSERT_NE(model, source);
  std::ofstream(folder + "/model.yaml") << model;
  const test::ToolRun compiled = test::RunTool(folder, "dddc", "-o '" + folder + "' model.yaml");
  ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
  const std::string job = std::regex_replace(JobText("booklet.job"), std::regex("set 0x01BE 0"),
                                             "set 0x01BE 1\nset 0x1426 2\nset 0x0530 1\nset 0x0535 1");
  std::string error;
  ASSERT_TRUE(ParseJobScript(job, &job_, &error)) << error;
  job_.modelFolder = folder;
  engine::Reset();
  const PlayResult played = PlayJob(job_);
  ASSERT_TRUE(played.ok) << played.error;
  Device(played.stream);
  EXPECT_NE(decoded_.find("@BKTP=4\""), std::string::npos) << "the count for six pages";
  const std::vector<uint8_t> cut = Changed(played.stream, "FF D7", 0, [](const dump::KvtParsedCommand& c) {
    std::vector<uint8_t> p = Payload(c);
    const uint32_t entrySize = KvtLe32(p.data() + 4), length = KvtLe32(p.data() + 16);
    const uint32_t nearTheEnd = length - 3;
    std::memcpy(p.data() + 16 + entrySize, &nearTheEnd, 4);
    return CommandBytes(c, p);
  });
  const DeviceOutput device = SpoolToDevice(job_.printerName, job_.documentName, cut);
  EXPECT_FALSE(device.ok);
  EXPECT_EQ(std::string(device.bytes.begin(), device.bytes.end()).find("@BKTP"), std::string::npos);
}

// A fax whose cover sheet lies on the form that form_register.job stored sends that form again first:
// the stored file holds the form's page objects alone, and the re-sent job frames them as the
// registration job did, so the device gets a sound job that registers the same page.
TEST_F(StoringRoadTest, ARegisteredFormIsSentAgainAsASoundJob) {
  Device(Stream("form_register.job"));
  std::vector<uint8_t> form;
  {
    std::ifstream in(root() + "/drive_c/Forms/LETTER.zfd", std::ios::binary);
    form.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_FALSE(form.empty());
  std::string error;
  ASSERT_TRUE(ParseJobScript("document \"Cover on LETTER\"\nset 0x0178 1\nset 0x0179 1\n"
                             "set 0x0725 \"C:\\\\Forms\"\nset 0x0152 \"LETTER\"\n"
                             "set 0x0726 \"C:\\\\Forms\\\\LETTER.zfd\"\npage\n  text 300 300 \"Fax page\"\n",
                             &job_, &error))
      << error;
  job_.configModule = u"kvtfaxui.dll";
  // The fax variant's send sheet asks for the recipient at the document's start.
  test::QueueDialogScript([](HWND sheet) {
    HWND page = test::FindDialog(4000);
    ASSERT_NE(page, nullptr);
    test::Type(GetDlgItem(page, 4018), u"0311112222");
    test::Type(GetDlgItem(page, 4019), u"Office");
    test::Click(GetDlgItem(page, 4003));
    test::Ok(sheet);
  });
  spool::ResetJobs();
  engine::Reset();
  const PlayResult played = PlayJob(job_);
  ASSERT_TRUE(played.ok) << played.error;
  const std::vector<spool::JobRecord> jobs = spool::Jobs();
  ASSERT_EQ(jobs.size(), 1u) << "the form's own raw job";
  EXPECT_EQ(jobs[0].document, u"LETTER.zfd");
  const std::vector<uint8_t> sent = spool::JobBytes(jobs[0].id);
  std::ostringstream text;
  for (const auto& issue : dump::DecodeDeviceOutput(sent.data(), sent.size(), &text))
    ADD_FAILURE() << issue.offset << ": " << issue.message << "\n" << text.str();
  EXPECT_NE(text.str().find("form registration  name=\"LETTER\""), std::string::npos) << text.str();
  EXPECT_NE(std::search(sent.begin(), sent.end(), form.begin(), form.end()), sent.end()) << "the form's page";
  EXPECT_TRUE(SpoolToDevice(printer_.name, job_.documentName, played.stream).ok);
}

// kvtprint as a user runs the two form jobs in one sandbox: form_resend.job's fax variant sends the
// form that form_register.job stored again, as a job of its own in the -form file: a sound form
// registration of the 1.8.2 language that carries the stored form's bytes; the fax itself lays its
// send sheet on the form.
TEST_F(StoringRoadTest, TheStoredFormIsSentAgainBeforeTheFaxThatUsesIt) {
  const std::string jobs = std::string(KVT_SOURCE_DIR) + "/data/jobs/";
  const test::ToolRun registered =
      test::RunTool(root(), "kvtprint", "'" + jobs + "form_register.job' register.kvt --device register.prn");
  ASSERT_EQ(registered.exitCode, 0) << registered.err;
  const test::ToolRun resent = test::RunTool(root(), "kvtprint", "'" + jobs + "form_resend.job' fax.kvt --device fax.prn");
  ASSERT_EQ(resent.exitCode, 0) << resent.err;
  EXPECT_NE(resent.out.find("fax-form.prn: "), std::string::npos) << resent.out;
  const std::string form = ReadHostFile(root() + "/drive_c/Forms/LETTER.zfd");
  ASSERT_FALSE(form.empty());
  const std::string sent = ReadHostFile(root() + "/fax-form.prn");
  std::ostringstream text;
  for (const auto& issue : dump::DecodeDeviceOutput(reinterpret_cast<const uint8_t*>(sent.data()), sent.size(), &text))
    ADD_FAILURE() << issue.offset << ": " << issue.message << "\n" << text.str();
  EXPECT_NE(sent.find(form), std::string::npos) << "the stored form's bytes";
  for (const char* line : {"form registration  name=\"LETTER\"", "%QVKVT-1.8.2%", "PDLTYPE=PDL[ORMIX]:VERSION[1.8.2]",
                           "JOBTYPE=FORMREGISTRATION"}) {
    EXPECT_NE(text.str().find(line), std::string::npos) << line << "\n" << text.str();
  }
  const std::string fax = ReadHostFile(root() + "/fax.prn");
  std::ostringstream faxText;
  for (const auto& issue : dump::DecodeDeviceOutput(reinterpret_cast<const uint8_t*>(fax.data()), fax.size(), &faxText))
    ADD_FAILURE() << issue.offset << ": " << issue.message;
  EXPECT_NE(faxText.str().find("form overlay  name=\"LETTER\""), std::string::npos) << faxText.str();
  EXPECT_NE(faxText.str().find("@FANU=0311112222"), std::string::npos);
}

// Each sheet's tray and whether it is an insert (an uncharged blank page).
std::vector<std::string> TraysAndInserts(const std::vector<Sheet>& sheets) {
  std::vector<std::string> out;
  for (const Sheet& sheet : sheets) {
    std::smatch tray;
    std::regex_search(sheet.objects.front(), tray, std::regex("tray=\\d+"));
    const bool insert = std::any_of(sheet.objects.begin(), sheet.objects.end(),
                                    [](const std::string& o) { return o.starts_with("uncharged show page"); });
    out.push_back(tray.str() + (insert ? " insert" : ""));
  }
  return out;
}

// The sample jobs with insert sheets on the colour model: the report's inserts come from tray 2 right
// before the sheets they were set for; the booklet's insert goes out as its page comes, ahead of the
// booklet's one folded sheet (both faces), which holds all four pages.
TEST_F(StoringRoadTest, TheSampleJobsPrintTheirInsertSheets) {
  EXPECT_EQ(TraysAndInserts(Sheets(Device(Stream("insert_sheets.job")))),
            (std::vector<std::string>{"tray=1", "tray=1", "tray=2 insert", "tray=1", "tray=2 insert", "tray=1"}));
  const auto sheets = Sheets(Device(Stream("booklet_inserts.job")));
  EXPECT_EQ(TraysAndInserts(sheets), (std::vector<std::string>{"tray=2 insert", "tray=0", "tray=0"}))
      << "the insert, then the booklet's two faces";
  // The faces hold the four pages in folding order: 4 and 1 on the front, 3 and 2 on the back.
  std::vector<std::string> texts;
  for (const Sheet& sheet : sheets) {
    for (const std::string& object : sheet.objects) {
      std::smatch text;
      if (std::regex_search(object, text, std::regex("text=\"(Booklet page \\d)\""))) texts.push_back(text[1]);
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Booklet page 4", "Booklet page 1", "Booklet page 3", "Booklet page 2"}));
}

// In reverse page order an insert is stored with its page, which a booklet's or poster's pages cannot
// be: the driver fails the page's first call (a drawing call, or the page end of a page drawn blank)
// and says why through the error the application reads; kvtprint names the page and the cause and
// writes neither the stream nor the device output.
TEST_F(StoringRoadTest, AReversedBookletOrPosterWithInsertSheetsStopsAtItsFirstPage) {
  const std::string inserts = "set 0x0196 1\nset 0x0199 2\nset 0x072A 2\nset 0x0520 1\n";
  const std::string cause =
      ": the driver cannot store the pages of a booklet or poster, as reverse page order with insert sheets needs "
      "(error 50: not supported)\n";
  const struct {
    const char* name;
    std::string job;
    std::string failed;
  } cases[] = {
      {"booklet", std::regex_replace(JobText("booklet_inserts.job"), std::regex("set 0x0196 1"), "set 0x0520 1\nset 0x0196 1"),
       "a drawing call failed"},
      {"poster", std::regex_replace(JobText("poster_3x3_reverse.job"), std::regex("\npage\n"), "\n" + inserts + "page\n",
                                    std::regex_constants::format_first_only),
       "a drawing call failed"},
      {"blank booklet page", std::regex_replace(JobText("booklet_inserts.job"), std::regex("page\n  text 600 600 \"Booklet page 1\"\n"),
                                                inserts + "page\n"),
       "EndPage failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.job.find("set 0x0520 1"), std::string::npos) << c.job;
    WriteHostFile(root() + "/reversed.job", c.job);
    const test::ToolRun run = test::RunTool(root(), "kvtprint", "reversed.job out.kvt --device out.prn");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "kvtprint: reversed.job: the job failed: page 1: " + c.failed + cause);
    EXPECT_FALSE(std::filesystem::exists(root() + "/out.kvt"));
    EXPECT_FALSE(std::filesystem::exists(root() + "/out.prn"));
  }
}

// The road tests' sheets model feeds insert sheets from a tray of their own: the device gets the
// insert as a blank, uncharged sheet from tray 2 before the second page's sheet, in both orders.
TEST_F(StoringRoadTest, InsertSheetReachesTheDeviceFromItsTrayBeforeItsSheet) {
  std::ifstream in(std::string(KVT_SOURCE_DIR) + "/tests/renderjob/jobs/insert_sheets.job", std::ios::binary);
  std::stringstream script;
  script << in.rdbuf();
  for (const bool reverse : {false, true}) {
    std::string error;
    const std::string text = reverse ? std::regex_replace(script.str(), std::regex("set 0x0196 1"),
                                                          "set 0x0196 1\nset 0x0520 1")
                                     : script.str();
    ASSERT_TRUE(ParseJobScript(text, &job_, &error)) << error;
    job_.modelFolder = KVT_SHEETS_MODEL_DIR;
    engine::Reset();
    const PlayResult played = PlayJob(job_);
    ASSERT_TRUE(played.ok) << played.error;
    // Each sheet's tray and whether it is the uncharged insert; replayed pages carry the fixed colour mode.
    std::vector<std::string> sheets;
    for (const Sheet& sheet : Sheets(Device(played.stream))) {
      std::smatch tray;
      ASSERT_TRUE(std::regex_search(sheet.objects.front(), tray, std::regex("tray=\\d+")));
      const bool insert = std::any_of(sheet.objects.begin(), sheet.objects.end(),
                                      [](const std::string& o) { return o.starts_with("uncharged show page"); });
      sheets.push_back(tray.str() + (insert ? " insert" : ""));
    }
    // Printed in reverse, the insert follows its sheet so that it lies before it in the stack.
    const std::vector<std::string> expected =
        reverse ? std::vector<std::string>{"tray=1", "tray=1", "tray=2 insert", "tray=1"}
                : std::vector<std::string>{"tray=1", "tray=2 insert", "tray=1", "tray=1"};
    EXPECT_EQ(sheets, expected) << (reverse ? "reverse order" : "forward order");
  }
}

}  // namespace
}  // namespace kvt::print
