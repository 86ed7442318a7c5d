// ddddump refuses a damaged device-description file with a line that names the damage and a non-zero
// exit, instead of printing defaults; a sound model still dumps.
#include <gtest/gtest.h>

#include <regex>

#include "compiler.h"
#include "core/ddd/ddd_format.h"
#include "core/ddd/ddd_open.h"
#include "core/ddd/ddd_printer_info.h"
#include "core/ddd/ddd_services.h"
#include "platform/win/path_map.h"
#include "damage.h"
#include "model_files.h"
#include "support/sandbox_fixture.h"
#include "support/tool_run.h"

namespace {

using kvt::test::ToolRun;

// Runs ddddump on damaged and sound model files and checks its exit code, standard output and
// error text. write() compiles the sample model in memory, lets a function damage it and writes
// the files into a folder of their own; dump() then runs the tool on the main file that write()
// names. The damages come from the list that dddc keeps and from byte edits made here with put16
// and item13. The last two tests take the other side: wide values that are still sound, and the
// built sample, must dump.
class DddDumpDamage : public kvt::test::SandboxTest {
 protected:
  ToolRun dump(const std::string& path) { return kvt::test::RunTool(root(), "ddddump", "'" + path + "'"); }

  // The sample model, damaged, written into a folder of its own; answers the main file's path.
  std::string write(const std::string& name, void (*damage)(dddc::CompiledModel&)) {
    // Each call compiles afresh, so the damage of one case never reaches the next.
    dddc::CompiledModel model =
        dddc::compileModelFile(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_mf_c4500.yaml", {});
    damage(model);
    const std::string folder = root() + "/" + name;
    WriteHostFile(folder + "/.keep", "");
    dddc::writeModelFiles(model, folder);
    return folder + "/" + model.main.name;
  }
};

constexpr WORD kProductTextItem = 38;

// Stores the low 16 bits of v, low byte first, and drops the rest. at() throws when the place lies
// outside the file, so a wrong offset fails the test.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b.at(at) = static_cast<uint8_t>(v);
  b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}

// Offset of printer-information item 13 (the first single text) of a compiled main file.
size_t item13(const std::vector<uint8_t>& b) {
  size_t at = DDD_PRINTER_INFO_OFFSET + 4 + 2 + 4;  // items 0-2
  // Shift binds tighter than |, so this reads the count low byte first. With three elements the
  // item takes 2 + 2 * 3 = 8 bytes; items 4-12 then take 26, which puts item 13 at 10 + 8 + 26 =
  // 44 bytes past DDD_PRINTER_INFO_OFFSET.
  at += 2 + 2 * (b.at(at) | b.at(at + 1) << 8);      // item 3: stored count of u16
  return at + 2 + 1 + 4 + 1 + 4 + 4 + 2 + 4 + 4;     // items 4-12
}

TEST_F(DddDumpDamage, EveryDamageIsRefusedByName) {
  // What the message names for each damage dddc makes.
  const std::pair<const char*, const char*> expected[] = {
      {"truncated-header", "inside its 224-byte header"},
      {"truncated-printer-info", "printer information item"},
      {"truncated-category-table", "the category table at offset"},
      {"truncated-index", "the papers index at offset"},
      {"truncated-record", "its read stopped at offset"},
      {"bad-version-text", "the version text \"VERSION 1.0.1\""},
      {"version-no-build", "the version text \"VER:2.5\""},
      {"version-build-wraps", "the version text \"VER:1.0.65537\""},
      {"missing-linked", "its linked file MFC4500L.DDD: cannot be read"},
      {"truncated-linked", "its linked file MFC4500L.DDD: damaged: the file ends at byte 100"},
      {"category-distance-past-end", "printer information item 0 puts the category table at offset"},
      {"index-offset-past-end", "the papers index at offset 4294967280 lies past the end"},
      {"index-count-too-large", "the papers index at offset"},
      {"record-offset-past-end", "papers record 1"},
      {"printer-info-count-too-large", "printer information item 3 (item_3): element "},
      {"string-length-past-end", "papers record 1 (id"},
      {"list-count-too-large", "device_options record 1 (id"},
  };
  // A damage added to dddc without a row above stops the test here, before a model is written.
  ASSERT_EQ(std::size(expected), dddc::damages().size()) << "every damage has its expected message";
  for (const dddc::Damage& d : dddc::damages()) {
    const std::string path = write(d.name, d.apply);
    const ToolRun r = dump(path);
    const char* fragment = "";
    for (const auto& [name, text] : expected) {
      if (std::string(name) == d.name) fragment = text;
    }
    EXPECT_EQ(r.exitCode, 1) << d.name;
    EXPECT_EQ(r.out, "") << d.name;
    // rfind with position 0 tries only the start of the text, so this is a prefix test.
    EXPECT_EQ(r.err.rfind("ddddump: " + path + ": ", 0), 0u) << d.name << ": " << r.err;
    EXPECT_NE(r.err.find(fragment), std::string::npos) << d.name << ": " << r.err;
    // The first line break must be the last character, which allows one ended line and nothing
    // after it.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << d.name << ": one line";
  }
}

TEST_F(DddDumpDamage, OffsetsAndCountsPastTheEndAndOddFilesAreRefused) {
  struct Case {
    const char* name;
    void (*damage)(dddc::CompiledModel&);
    const char* fragment;
  };
  // All ones in item 0 give 4294967295 + 228 = 4294967523, more than 32 bits hold. The message
  // must show the full sum: cut to 32 bits it would be 227, an offset inside the file.
  const Case cases[] = {
      {"distance-all-ones",
       [](dddc::CompiledModel& m) { put16(m.main.bytes, DDD_PRINTER_INFO_OFFSET, 0xFFFF), put16(m.main.bytes, DDD_PRINTER_INFO_OFFSET + 2, 0xFFFF); },
       "category table at offset 4294967523"},
      // The longest text runs past the end of the model (item 13 itself, or a later item it runs over).
      {"text-length-65535", [](dddc::CompiledModel& m) { put16(m.main.bytes, item13(m.main.bytes), 0xFFFF); },
       "passes the end of the file"},
      {"header-only", [](dddc::CompiledModel& m) { m.main.bytes.resize(DDD_HEADER_SIZE); },
       "printer information item 0"},
  };
  for (const Case& c : cases) {
    const ToolRun r = dump(write(c.name, c.damage));
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << c.name << ": " << r.err;
  }
  WriteHostFile(root() + "/EMPTY.DDD", "");
  // 300 bytes are more than the 224-byte header, so this file is refused for its content and not
  // for its length.
  WriteHostFile(root() + "/model.txt", std::string(300, 'x'));
  // This copy of the linked file stands without its main file, so the message can only tell what
  // the main header names; the one in the build folder lies beside MFC4500.DDD.
  WriteHostFile(root() + "/MFC4500L.DDD", ReadHostFile(std::string(KVT_BIN_DIR) + "/MFC4500L.DDD"));
  const std::pair<std::string, const char*> files[] = {
      {root() + "/EMPTY.DDD", "EMPTY.DDD: empty file"},
      {root() + "/NOSUCH.DDD", "NOSUCH.DDD: cannot be read (No such file or directory)"},
      {root() + "/model.txt", "model.txt: not a device-description file"},
      {std::string(KVT_BIN_DIR) + "/MFC4500L.DDD",
       "MFC4500L.DDD: a linked device-description file, the second file of a model: dump its main file MFC4500.DDD"},
      {root() + "/MFC4500L.DDD", "dump its main file, whose header names MFC4500L.DDD"},
  };
  for (const auto& [path, fragment] : files) {
    const ToolRun r = dump(path);
    EXPECT_EQ(r.exitCode, 1) << path;
    EXPECT_NE(r.err.find(fragment), std::string::npos) << r.err;
  }
}

// Texts whose u16 length is 32768 or more and version numbers that wrap in their 16 bits are sound:
// dddc compiles them, ddddump dumps them whole, and the driver opens the model and reads them.
TEST_F(DddDumpDamage, LongTextsAndWrappingVersionNumbersCompileDumpAndOpen) {
  const std::string source = ReadHostFile(std::string(KVT_SOURCE_DIR) + "/data/models/ormix_mf_c4500.yaml");
  // 40000 fits an unsigned 16-bit length, but read as signed it would be 40000 - 65536 = -25536.
  const std::string product(40000, 'p');
  struct Case {
    const char* version;
    // The first number goes in the top byte, the second in the next and the third in the low 16
    // bits. 65537 wraps to 1, so VER:65537.0.0 packs to 0x01000000, and 65538 wraps to 2, so
    // V:1.65538.3 packs to 0x01020003.
    DWORD packed;
    const char16_t* folder;
  };
  for (const Case c : {Case{"VER:65537.0.0", 0x01000000, u"c:\\models\\wide1"},
                       Case{"V:1.65538.3", 0x01020003, u"c:\\models\\wide2"}}) {
    SCOPED_TRACE(c.version);
    std::string model = std::regex_replace(source, std::regex("version_text: VER:2.5.1052"),
                                           std::string("version_text: ") + c.version);
    model = std::regex_replace(model, std::regex("product_text: [^\\n]*"), "product_text: " + product);
    // regex_replace gives the text back unchanged when nothing matches, so this makes sure the
    // long text really went in.
    ASSERT_NE(model.find(product), std::string::npos);
    const std::string folder = kvt::HostPath(c.folder);
    WriteHostFile(folder + "/model.yaml", model);
    const ToolRun compiled = kvt::test::RunTool(folder, "dddc", "-o '" + folder + "' model.yaml");
    ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
    const ToolRun dumped = dump(folder + "/MFC4500.DDD");
    EXPECT_EQ(dumped.exitCode, 0) << dumped.err;
    EXPECT_NE(dumped.out.find(std::string("\"version_text\": \"") + c.version + "\""), std::string::npos);
    EXPECT_NE(dumped.out.find("\"" + product + "\""), std::string::npos) << "the product text whole";
    DddOpenFile main{}, linked{};
    ASSERT_EQ(ddd_OpenFile((std::u16string(c.folder) + u"\\MFC4500.DDD").c_str(), 0, &main, &linked), DDD_OK)
        << ddd_LastOpenProblem();
    EXPECT_EQ(main.packedVersion, c.packed);
    // The text is the caller's to release with dddFreeBlock; the null check comes first because a
    // string cannot be built from a null pointer.
    LPWSTR text = ddd_GetPrinterInfo_orderedString_Indirect(&main, kProductTextItem, 0);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text), std::u16string(product.begin(), product.end()));
    dddFreeBlock(text);
    ddd_CloseFile(&main, &linked);
  }
}

// Shows that the refusals above come from the damage: the undamaged model passes the same call
// with exit 0 and no error text.
TEST_F(DddDumpDamage, ASoundModelDumps) {
  const ToolRun r = dump(std::string(KVT_BIN_DIR) + "/MFC4500.DDD");
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("\"model_name\": "), std::string::npos);
}

}  // namespace
