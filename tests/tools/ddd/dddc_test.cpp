// The model compiler: same source, same bytes; source -> files -> dump -> the same files again; and
// the source rules it enforces.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>

#include "bitmap_builder.h"
#include "compiler.h"
#include "core/ddd/ddd_open.h"
#include "dump_model.h"

namespace {

// KVT_SOURCE_DIR and KVT_BIN_DIR are macros the build has to supply: sources are read under the
// first, and the compiled models to compare with are read from the second.
std::string modelSource(const char* name) { return std::string(KVT_SOURCE_DIR) + "/data/models/" + name; }

// A file that can't be opened gives an empty vector, not an error, so a missing file shows up in
// the caller as a byte mismatch. Binary mode keeps the platform from translating line ends.
std::vector<uint8_t> hostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Opens compiled bytes in memory and dumps them as the canonical JSON.
std::string dump(const dddc::CompiledModel& model) {
  // Both start zeroed because linked is handed to the dump and to the close below even when the
  // model has no linked bytes and it was never opened.
  DddOpenFile main{}, linked{};
  main.fileNumber = DDD_FILE_MAIN;
  EXPECT_EQ(DFILE_OpenImage(&main, model.main.bytes.data(), static_cast<DWORD>(model.main.bytes.size()), nullptr), DDD_OK);
  // Set again after the open, so the version check gets this number whatever the open leaves in
  // the field.
  main.fileNumber = DDD_FILE_MAIN;
  EXPECT_EQ(ddd_VersionCheck(&main), DDD_OK);
  // The main file must be open by now, since the linked image is opened with it as the last
  // argument.
  if (!model.linked.bytes.empty()) {
    EXPECT_EQ(DFILE_OpenImage(&linked, model.linked.bytes.data(), static_cast<DWORD>(model.linked.bytes.size()), &main), DDD_OK);
    linked.fileNumber = DDD_FILE_LINKED;
    EXPECT_EQ(ddd_VersionCheck(&linked), DDD_OK);
  }
  Json json;
  std::string what;
  EXPECT_EQ(ddddump::dumpModel(&main, &linked, model.main.name, &json, &what), DDD_OK) << what;
  // The EXPECT checks above don't return on failure, so both closes are reached even then. The
  // linked file, opened against the main one, goes first.
  DFILE_CloseFileX(&linked);
  DFILE_CloseFileX(&main);
  return json.print();
}

TEST(Dddc, TheSameSourceGivesTheSameBytesAsTheBuiltModels) {
  dddc::CompiledModel first = dddc::compileModelFile(modelSource("ormix_mf_c4500.yaml"), {});
  dddc::CompiledModel second = dddc::compileModelFile(modelSource("ormix_mf_c4500.yaml"), {});
  // Two compiles in one process catch output that varies from run to run; the comparison with the
  // built files below also ties it to a separate run of the compiler.
  EXPECT_EQ(first.main.bytes, second.main.bytes);
  EXPECT_EQ(first.linked.bytes, second.linked.bytes);
  // The dddc program of the build wrote the same files.
  EXPECT_EQ(hostFile(std::string(KVT_BIN_DIR) + "/MFC4500.DDD"), first.main.bytes);
  EXPECT_EQ(hostFile(std::string(KVT_BIN_DIR) + "/MFC4500L.DDD"), first.linked.bytes);
}

// Each case compiles a source, dumps it, and compiles the dump as a new source. Both files must
// match byte for byte, so anything the dump loses or alters that affects the output fails here.
TEST(Dddc, SourceToFilesToJsonToTheSameFiles) {
  struct Case {
    const char* source;
    uint32_t formatVersion;
  } cases[] = {{"ormix_mf_c4500.yaml", 0}, {"ormix_p_m2200.yaml", 0}, {"ormix_mf_c4500.yaml", 0x0100},
               {"ormix_mf_c4500.yaml", 0x0500}};
  for (const Case& c : cases) {
    dddc::CompileOptions options;
    options.formatVersion = c.formatVersion;
    dddc::CompiledModel model = dddc::compileModelFile(modelSource(c.source), options);
    std::string json = dump(model);
    // The JSON is read by the YAML loader. The options are the defaults, not the case's, so a
    // model built with format version 0x0100 only comes back the same if the dump itself carries
    // what that version changed.
    dddc::CompiledModel again = dddc::compileModel(YAML::Load(json), {});
    EXPECT_EQ(again.main.bytes, model.main.bytes) << c.source << " " << c.formatVersion;
    EXPECT_EQ(again.linked.bytes, model.linked.bytes) << c.source << " " << c.formatVersion;
    EXPECT_EQ(dump(again), json);
  }
}

TEST(Dddc, TheDumpToolPrintsEveryCategory) {
  std::string json, what;
  // An ASSERT, as the checks below need parsed output from a dump that worked.
  ASSERT_EQ(ddddump::dumpModelFile(std::string(KVT_BIN_DIR) + "/MFC4500.DDD", &json, &what), DDD_OK) << what;
  YAML::Node dumped = YAML::Load(json);
  for (const char* category : {"device_options", "document_items", "input_trays", "output_trays", "conflicts",
                               "requirements", "picture_parts", "papers", "fonts", "images", "device_option_items",
                               "document_option_items", "zolt_commands", "kvt_arguments", "sizes", "icons",
                               "paper_types", "grouped_values", "favorites", "adc_queries", "tray_indexes"}) {
    // A category absent from the dump also has size 0, so a missing one fails just like an empty
    // one.
    EXPECT_GT(dumped[category].size(), 0u) << category;
  }
  EXPECT_EQ(dumped["fonts"][0]["file"].as<std::string>(), "linked");
  // A file that doesn't exist is reported with the format error code.
  EXPECT_EQ(ddddump::dumpModelFile(std::string(KVT_BIN_DIR) + "/NOSUCH.DDD", &json, &what), DDD_ERR_FORMAT);
}

struct RuleCase {
  const char* change;  // YAML merged over the minimal model
  const char* message;
};

// The smallest source the cases start from, with its references intact: tray 7 lists paper 9, that
// paper names size 1, and the document item selects option 1. It is parsed anew on each call
// because YAML::Node copies share their data, so one case's change would otherwise leak into the
// next.
YAML::Node minimal() {
  return YAML::Load(R"(
file_name: T.DDD
version_text: "T:1.0.0"
format_version: 0x1600
model_name: T
sizes: [{id: 1, lower: [1, 1], upper: [2, 2]}]
papers: [{id: 9, name: A4, paper_size: 1, imageable_size: 1, margins: 1}]
input_trays: [{id: 7, name: Auto, size: 1, papers: [9]}]
document_items: [{id: 8, name: Paper, default_index: 1, select_items: [1]}]
document_option_items: [{id: 1, name: A4, value: {type: i16, value: 9}}]
conflicts: [{id: 1, rule: {op: 1, id: 16, value: {type: i16, value: 2}}}]
zolt_commands: [{id: 1, command: "%", argument: x}]
)");
}

TEST(Dddc, SourceRulesAreEnforced) {
  // Several values sit just past a limit: 87 fax destinations against 86, a 64-character model
  // name against 63, and a part 3 wide at x = 2 in a picture 4 wide, where only 2 columns remain.
  // Cases that change the paper's id also empty input_trays, since the tray still lists paper 9
  // and could raise a different error.
  const RuleCase cases[] = {
      {"sizes: [{id: 1, lower: [1, 1], upper: [2, 2]}, {id: 1, lower: [1, 1], upper: [2, 2]}]", "used twice"},
      {"document_option_items: [{id: 1, name: A4}, {id: 3, name: B5}]", "1-based position"},
      {"document_items: [{id: 8, name: Paper, default_index: 1, select_items: [1], conflicts: [2]}]",
       "not a 1-based index of conflicts"},
      {"document_items: [{id: 8, name: Paper, default_index: 1, select_items: [3]}]", "no document_option_items"},
      {"document_items: [{id: 8, name: Paper, default_index: 2, select_items: [1]}]", "default_index"},
      {"document_items: [{id: 0x0709, select_method: 4, default_index: 1, select_items: [1]}]",
       "a typed item (select method 4) needs a name"},
      {"document_items: [{id: 0x141B, name: \"\", select_method: 6, default_index: 1, select_items: [1]}]",
       "a typed item (select method 6) needs a name"},
      {"papers: [{id: 9, name: A4, paper_size: 5, imageable_size: 1, margins: 1}]", "no sizes record with id 5"},
      {"papers: [{id: 0, name: A4, paper_size: 1, imageable_size: 1, margins: 1}]\ninput_trays: []", "not a paper number"},
      {"input_trays: [{id: 0, name: Auto, size: 1}]", "not a bin value"},
      {"input_trays: [{id: 20, name: Auto, size: 1}]", "not a bin value"},
      {"papers: [{id: 200, name: A4, paper_size: 1, imageable_size: 1, margins: 1}]\ninput_trays: []", "not a paper number"},
      {"input_trays: [{id: 7, name: Auto, size: 1, papers: [8]}]", "no papers record with id 8"},
      {"zolt_commands: [{id: 1, command: \"@PJL\", argument: x}]", "\"%\" record"},
      {"printer_info: {compression_library: ..\\evil.dll}", "not a plain file name"},
      {"printer_info: {max_fax_destinations: 87}", "87 destinations, where a fax address block holds at most 86"},
      {"linked_file_name: ../L.DDD", "not a plain file name"},
      {"format_version: 0x0480", "below 0x80"},
      {"document_option_items: [{id: 1, name: A4, value: {type: group, value: 1}}]", "grouped_values index"},
      {"document_option_items: [{id: 1, name: \"\\u20ac\", value: {type: i16, value: 9}}]", "code page 1252"},
      {"conflicts: [{id: 1, rule: {op: 1, id: 0x0140, value: {type: u8, value: 1}}, conditions: [], solutions: []}]",
       "item 0x0140, which holds 2 bytes"},
      {"requirements: [{id: 1, rule: {op: 1, id: 0x1001, value: {type: flag, value: true}}, conditions: [],\n"
       "  solutions: [{op: 1, id: 0x0010, value: {type: u32, value: 1}}]}]",
       "item 0x0010, which holds 2 bytes"},
      {"conflicts: [{id: 1, rule: {op: 1, id: 0x0010, value: {type: i16, value: 2}},\n"
       "  conditions: [{op: 1, id: 0x1001, value: {type: u8, value: 0}, join: 3}], solutions: []}]",
       "item 0x1001, which holds a flag"},
      {"version_text: \"VER:1.0.1\"\nmodel_name: \"0123456789012345678901234567890123456789012345678901234567890123\"",
       "at most 63"},
      {"images: [{id: 1, image_kind: 1, value_1: 0, value_2: 0, bitmap: {width: 4, height: 4, fill: [0, 0, 0],\n"
       "  border: [0, 0, 0], parts: [{at: [2, 2, 3, 1], fill: [9, 9, 9]}]}}]",
       "parts[0].at: 3 is out of range"},
  };
  for (const RuleCase& c : cases) {
    YAML::Node source = minimal();
    // Replaces whole top-level keys without merging inside them, so a change to document_items
    // must spell out the complete record.
    for (const auto& entry : YAML::Load(c.change)) source[entry.first.as<std::string>()] = entry.second;
    try {
      dddc::compileModel(source, {});
      // Records the failure and goes on, so one rule that isn't enforced doesn't hide the rest.
      ADD_FAILURE() << "compiled: " << c.change;
    } catch (const dddc::CompileError& e) {
      // Only a part of the text has to match, which leaves the compiler free to add context around
      // it.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // Shows that the unchanged source compiles, so the errors above come from the changes.
  EXPECT_NO_THROW(dddc::compileModel(minimal(), {}));
}

}  // namespace

namespace {

TEST(Dddc, AValueOfSizeZeroStoresNothing) {
  // Each string leaves its brace open; the text appended below adds the size and closes both the
  // value and its record.
  for (const char* value : {"{type: u32, value: 1", "{type: flag, value: true", "{type: i16, value: -2",
                            "{type: text, value: abc", "{type: u8, bytes: 0102"}) {
    YAML::Node source = minimal();
    source["document_option_items"] = YAML::Load(std::string("[{id: 1, name: A4, value: ") + value +
                                                 ", size: 0}}, {id: 2, name: B5, value: {type: i16, value: 9}}]");
    source["document_items"][0]["select_items"] = YAML::Load("[1, 2]");
    dddc::CompiledModel model = dddc::compileModel(source, {});
    // The dump reads the next record after it as written, and the value comes back as none.
    YAML::Node dumped = YAML::Load(dump(model));
    // This tests that the key is absent; an explicit null would count as present.
    EXPECT_FALSE(dumped["document_option_items"][0]["value"]["value"]) << value;
    EXPECT_EQ(dumped["document_option_items"][1]["value"]["value"].as<int>(), 9) << value;
  }
}

}  // namespace

namespace {

// A picture's parts are drawn over its face from the top left, in order, each framed when it names a
// border colour.
TEST(Dddc, PicturePartsAreDrawnOverTheFaceFromTheTopLeft) {
  // The numbers in at are x, y, width and height. The first part covers columns 0 to 2 of all
  // three rows, leaving column 3 to the face, and the second is the single pixel in its middle.
  const std::vector<uint8_t> file = dddc::buildBitmapFile(
      YAML::Load("{width: 4, height: 3, fill: [9, 9, 9], border: [1, 1, 1], parts: [{at: [0, 0, 3, 3], fill: [50, 50, 50],"
                 " border: [70, 70, 70]}, {at: [1, 1, 1, 1], fill: [200, 0, 0]}]}"),
      "picture");
  // 24-bit rows of 12 bytes, bottom up, after the 54 bytes of the headers.
  const auto pixel = [&](size_t x, size_t y) {
    // For (1, 1) this is 54 + 12 + 3 = 69, and the bytes there are blue, green, red, hence the
    // reversed reads. Four pixels of 3 bytes fill 12 exactly, so rows need no padding.
    const size_t at = 54 + (2 - y) * 12 + x * 3;
    return std::array<int, 3>{file.at(at + 2), file.at(at + 1), file.at(at)};
  };
  using Rgb = std::array<int, 3>;
  EXPECT_EQ(pixel(1, 1), (Rgb{200, 0, 0})) << "the later part on top";
  EXPECT_EQ(pixel(0, 0), (Rgb{70, 70, 70})) << "the first part's frame";
  EXPECT_EQ(pixel(2, 2), (Rgb{70, 70, 70}));
  EXPECT_EQ(pixel(3, 1), (Rgb{1, 1, 1})) << "the face's border where no part lies";
}

// An icon's magenta pixels are transparent: black in its colour rows and set in its mask, which
// follows the colour rows bottom up; every other pixel is opaque.
TEST(Dddc, AnIconsMagentaIsTransparent) {
  // Fill and border are both magenta, so everything outside the part is transparent; the part
  // covers only columns 1 and 2 of the top row.
  const std::vector<uint8_t> dib = dddc::buildIconDib(
      YAML::Load("{width: 4, height: 2, fill: [255, 0, 255], border: [255, 0, 255], parts: [{at: [1, 0, 2, 1], fill: [9, 8, 7]}]}"),
      "icon");
  // Colour rows of 12 bytes after the 40-byte header, then mask rows of 4 bytes, both bottom up.
  ASSERT_EQ(dib.size(), 40u + 2 * 12 + 2 * 4);
  const auto colour = [&](size_t x, size_t y) {
    const size_t at = 40 + (1 - y) * 12 + x * 3;
    return std::array<int, 3>{dib.at(at + 2), dib.at(at + 1), dib.at(at)};
  };
  using Rgb = std::array<int, 3>;
  EXPECT_EQ(colour(1, 0), (Rgb{9, 8, 7}));
  EXPECT_EQ(colour(0, 0), (Rgb{0, 0, 0}));
  // The mask starts at 40 + 24 = 64 with the bottom row, so the top row is 4 bytes further on. The
  // leftmost pixel is the highest bit: 1001 for the four pixels, then unused zeros, gives 0x90.
  EXPECT_EQ(dib.at(40 + 24 + 4), 0x90) << "top row: the first and last pixel show the screen";
  EXPECT_EQ(dib.at(40 + 24), 0xF0) << "bottom row: all four do";
}

}  // namespace
