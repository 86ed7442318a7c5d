// The resource reader: the built resource module against wrestool's view of it, string loading,
// the parsed dialog and picture views, and damaged PE files.
#include "platform/res/data_module.h"
#include "platform/res/dialog_template.h"
#include "platform/res/image_resource.h"
#include "platform/res/module_strings.h"
#include "platform/res/resource.h"
#include "platform/win/codepage.h"
#include "platform/win/sandbox.h"
#include "platform/win/system.h"
#include "res/pe_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace kvt::res {
namespace {

using kvt::test::BuildPe;
using kvt::test::BuiltPe;
using kvt::test::PeResource;
using kvt::test::StringBlock;

const std::string kResourceModule = std::string(KVT_BIN_DIR) + "/kvtres.vrm";

// Collects what the command prints on standard output and drops its exit status. A pipe that
// cannot be opened gives an empty string, the same as a command that prints nothing, so callers
// have to judge success by the text itself.
std::string RunCommand(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char chunk[4096];
  size_t got = 0;
  while ((got = fread(chunk, 1, sizeof(chunk), pipe)) > 0) output.append(chunk, got);
  pclose(pipe);
  return output;
}

// Writes into one folder under the sandbox root and returns the full path. Writing to a name again
// replaces the former contents. The stream is a temporary that closes at the end of its statement,
// so the bytes have left its buffer before a caller opens the path.
std::string WriteFile(const std::string& name, const std::vector<BYTE>& bytes) {
  const std::filesystem::path folder = std::filesystem::path(kvt::sandbox::Root()) / "res_test";
  std::filesystem::create_directories(folder);
  const std::string path = (folder / name).string();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A data module that is freed at the end of the test.
class OpenModule {
 public:
  // A failed load is kept as a null handle and not reported here, so the tests check get() before
  // they use the module.
  explicit OpenModule(const std::string& path) : module_(LoadDataModule(path)) {}
  ~OpenModule() {
    if (module_ != nullptr) FreeDataModule(module_);
  }
  // Copying is ruled out because two owners would free the same handle twice.
  OpenModule(const OpenModule&) = delete;
  OpenModule& operator=(const OpenModule&) = delete;
  HMODULE get() const { return module_; }

 private:
  HMODULE module_;
};

// Takes the type before the name, the reverse of FindResourceW below. A resource that is not found
// gives an empty span. Otherwise the span points at the module's own bytes and copies nothing, so
// it must not outlive the open handle.
std::span<const BYTE> ResourceBytes(HMODULE module, LPCWSTR type, LPCWSTR name) {
  HRSRC found = FindResourceW(module, name, type);
  if (found == nullptr) return {};
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  return {data, SizeofResource(module, found)};
}

// Builds the result from the returned length and not from the terminator, so a wrong length shows
// up as missing text or as stray '?' marks. A string that cannot be loaded comes back empty.
std::u16string LoadString(HMODULE module, UINT id, INT size = 512) {
  // At least one element is allocated, so the buffer exists even for a size of zero or less.
  std::vector<WCHAR> buffer(static_cast<size_t>(std::max(size, 1)), u'?');
  const INT length = LoadStringW(module, id, buffer.data(), size);
  return std::u16string(buffer.data(), static_cast<size_t>(length));
}

TEST(ResourceModule, EveryResourceThatWrestoolListsIsFoundWithTheSameBytes) {
  OpenModule module(kResourceModule);
  ASSERT_NE(module.get(), nullptr) << kResourceModule;
  const std::string listing = RunCommand("wrestool -l '" + kResourceModule + "'");
  // One extraction of every resource, named <module>_<type>_<name>[.<extension>].
  const std::filesystem::path extracted = std::filesystem::path(kvt::sandbox::Root()) / "wrestool";
  std::filesystem::create_directories(extracted);
  RunCommand("wrestool -x --raw -o '" + extracted.string() + "' '" + kResourceModule + "'");
  std::map<std::string, std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(extracted)) {
    const std::string name = entry.path().filename().string();
    // The search for the extension's dot starts at position 10, behind the dot in the module's own
    // name: "kvtres.vrm_2_373.bmp" gets the key "kvtres.vrm_2_373". A name without an extension
    // finds no further dot and is kept whole. The language is not part of the key.
    files[name.substr(0, name.find('.', std::string("kvtres.vrm").size()))] = entry.path();
  }
  int listed = 0;
  std::istringstream lines(listing);
  for (std::string text; std::getline(lines, text);) {
    // --type=6 --name=1 --language=1033 [type=string offset=0x3978 size=838]
    int type = 0;
    int name = 0;
    int language = 0;
    unsigned size = 0;
    // The size is searched for by its own label, so the type word and the offset in front of it
    // need not match a format.
    const size_t sizeAt = text.find("size=");
    // Requires numbers for type, name and language. A resource named by a string would convert
    // fewer than three fields and stop the test at that line.
    ASSERT_EQ(std::sscanf(text.c_str(), "--type=%d --name=%d --language=%d", &type, &name, &language), 3) << text;
    ASSERT_NE(sizeAt, std::string::npos) << text;
    ASSERT_EQ(std::sscanf(text.c_str() + sizeAt, "size=%u", &size), 1) << text;
    // Asks for the exact language from the listing. This call takes the type before the name,
    // unlike FindResourceW.
    HRSRC found = FindResourceExW(module.get(), MAKEINTRESOURCEW(type), MAKEINTRESOURCEW(name), static_cast<WORD>(language));
    ASSERT_NE(found, nullptr) << text;
    EXPECT_EQ(SizeofResource(module.get(), found), size) << text;
    const auto file = files.find("kvtres.vrm_" + std::to_string(type) + "_" + std::to_string(name));
    ASSERT_NE(file, files.end()) << text;
    std::ifstream in(file->second, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function named raw.
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module.get(), found)));
    // Both sides are strings of known length, so zero bytes inside the data are compared too and
    // do not end the comparison.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), SizeofResource(module.get(), found)), raw) << text;
    ++listed;
  }
  // With an empty listing the loop above checks nothing and would pass, so at least one line is
  // demanded.
  EXPECT_GT(listed, 0) << "wrestool listed nothing; is icoutils installed?";
}

TEST(ResourceModule, HoldsTheTextsAndBinaryResourcesTheDriverAsksFor) {
  OpenModule module(kResourceModule);
  ASSERT_NE(module.get(), nullptr);
  // String resources are stored in blocks of 16: identifier 265 is slot 9 of block 17, since 265 /
  // 16 is 16 with 9 left over and blocks count from 1. Identifiers 16 and 17 below are the first
  // two slots of block 2.
  EXPECT_EQ(LoadString(module.get(), 265), u"Printer Settings");
  EXPECT_EQ(LoadString(module.get(), 5146), u"1033");
  EXPECT_EQ(LoadString(module.get(), 17), u"1033");
  EXPECT_EQ(LoadString(module.get(), 16), u"User Paper ");
  EXPECT_EQ(LoadString(module.get(), 700), u"%1s must lie between %2s and %3s.");
  // The glyph set's own size field matches the resource size.
  const std::span<const BYTE> glyphs = ResourceBytes(module.get(), MAKEINTRESOURCEW(260), MAKEINTRESOURCEW(6));
  // Stops the test before the copy below can read from an empty or very short span.
  ASSERT_GE(glyphs.size(), 16u);
  DWORD declared = 0;
  std::memcpy(&declared, glyphs.data(), 4);
  EXPECT_EQ(declared, glyphs.size());
}

// The module of a Japanese user interface: its language number and the texts that differ by
// language are Japanese, every resource carries language 1041, and the rest is the English module's.
TEST(ResourceModule, TheJapaneseModuleSaysItsLanguageAndKeepsTheSharedResources) {
  OpenModule japanese(std::string(KVT_BIN_DIR) + "/ja/kvtres.vrm");
  OpenModule english(kResourceModule);
  ASSERT_NE(japanese.get(), nullptr);
  ASSERT_NE(english.get(), nullptr);
  EXPECT_EQ(LoadString(japanese.get(), 5146), u"1041");
  EXPECT_EQ(LoadString(japanese.get(), 17), u"1041");
  EXPECT_EQ(LoadString(japanese.get(), 16), u"ユーザー定義");
  EXPECT_EQ(LoadString(japanese.get(), 6), u"警告");
  EXPECT_EQ(LoadString(japanese.get(), 265), LoadString(english.get(), 265));
  // 0x411 is 1041 in decimal, the same number the two language strings above spell out.
  constexpr WORD kJapanese = 0x411;
  EXPECT_NE(FindResourceExW(japanese.get(), RT_DIALOG, MAKEINTRESOURCEW(4100), kJapanese), nullptr);
  // Only the sizes are compared. Two missing resources would be equal as well, at size 0, which
  // the lookup above rules out for the Japanese module.
  EXPECT_EQ(ResourceBytes(japanese.get(), RT_DIALOG, MAKEINTRESOURCEW(4100)).size(),
            ResourceBytes(english.get(), RT_DIALOG, MAKEINTRESOURCEW(4100)).size());
}

// The size counts characters including the terminator, while the result leaves the terminator out:
// size 5 gives the 4 characters "Prin", and the 16 characters of the whole text need size 17.
TEST(LoadStringW, CutsToTheBufferAndHandsOutThePointerForSizeZero) {
  OpenModule module(kResourceModule);
  ASSERT_NE(module.get(), nullptr);
  struct Case {
    INT size;
    INT length;
    std::u16string text;
  } cases[] = {{1, 0, u""}, {2, 1, u"P"}, {5, 4, u"Prin"}, {16, 15, u"Printer Setting"}, {17, 16, u"Printer Settings"},
               {100, 16, u"Printer Settings"}};
  for (const Case& c : cases) {
    // One element more than the call is told about serves as a guard. For size 5 the call may fill
    // elements 0 to 4, and element 5 must still hold '?' afterwards.
    std::vector<WCHAR> buffer(static_cast<size_t>(c.size) + 1, u'?');
    EXPECT_EQ(LoadStringW(module.get(), 265, buffer.data(), c.size), c.length) << c.size;
    EXPECT_EQ(std::u16string(buffer.data()), c.text) << c.size;
    EXPECT_EQ(buffer[static_cast<size_t>(c.size)], u'?') << "wrote past the buffer of " << c.size;
  }
  // With size 0 the buffer argument is taken as the address of a pointer, which receives the
  // position of the text inside the module. Stored strings carry a length and no promised
  // terminator, so the text is built from the 16 characters returned. The pointer is good only
  // while the module is open.
  const WCHAR* inPlace = nullptr;
  EXPECT_EQ(LoadStringW(module.get(), 265, reinterpret_cast<LPWSTR>(&inPlace), 0), 16);
  ASSERT_NE(inPlace, nullptr);
  EXPECT_EQ(std::u16string(inPlace, 16), u"Printer Settings");
}

TEST(LoadStringW, MissingStringsGiveZeroAndAnEmptyBuffer) {
  OpenModule module(kResourceModule);
  ASSERT_NE(module.get(), nullptr);
  const UINT missing[] = {13,      // empty slot of a block that exists
                          60000,   // block that does not exist
                          32767};  // the driver module's string, not the resource module's
  for (UINT id : missing) {
    // Starts with text in it, so the zero found afterwards must have been written by the call.
    WCHAR buffer[8] = {u'x', u'x'};
    EXPECT_EQ(LoadStringW(module.get(), id, buffer, 8), 0) << id;
    EXPECT_EQ(buffer[0], u'\0') << id;
  }
  WCHAR buffer[8] = {u'x'};
  // A null module is answered like a missing string: length 0 and an emptied buffer.
  EXPECT_EQ(LoadStringW(nullptr, 265, buffer, 8), 0);
  EXPECT_EQ(buffer[0], u'\0');
}

TEST(LoadStringA, ConvertsToTheAnsiCodePageAndCuts) {
  OpenModule module(kResourceModule);
  ASSERT_NE(module.get(), nullptr);
  char buffer[8] = {};
  // The size is in bytes and includes the terminator, so 8 bytes leave room for the 7 of
  // "Printer".
  EXPECT_EQ(LoadStringA(module.get(), 265, buffer, sizeof(buffer)), 7);
  EXPECT_STREQ(buffer, "Printer");
  // The buffer still holds "Printer" from the call before, so the empty result shows that a
  // missing string clears it.
  EXPECT_EQ(LoadStringA(module.get(), 13, buffer, sizeof(buffer)), 0);
  EXPECT_STREQ(buffer, "");
}

TEST(LoadStringA, NeverSplitsADoubleByteCharacter) {
  // A made-up handle value with no file behind it; the table bound to it below supplies the
  // strings.
  HMODULE driver = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x932));
  const ModuleString strings[] = {{1, u"AあB"}};
  BindModuleStrings(driver, strings);
  ASSERT_TRUE(kvt::test::SetAnsiCodePage(932));
  char buffer[8];
  struct Case {
    INT size;
    INT length;
    const char* text;
  } cases[] = {{2, 1, "A"}, {3, 1, "A"}, {4, 3, "A\x82\xa0"}, {8, 4, "A\x82\xa0" "B"}};
  for (const Case& c : cases) {
    std::memset(buffer, '?', sizeof(buffer));
    EXPECT_EQ(LoadStringA(driver, 1, buffer, c.size), c.length) << c.size;
    EXPECT_STREQ(buffer, c.text) << c.size;
  }
  // The code page and the bound table would outlast this test, so both are put back for those that
  // follow.
  kvt::test::SetAnsiCodePage(1252);
  UnbindModuleStrings(driver);
}

// A classic (not extended) template, laid out by hand: two controls, one named by an atom.
TEST(DialogTemplate, ClassicTemplatesParseToo) {
  std::vector<BYTE> t;
  // These helpers append little-endian values: u32 writes its low word first, text ends with a
  // zero word, and align pads to a multiple of 4 counted from the start of the template.
  auto u16 = [&](WORD v) { t.push_back(static_cast<BYTE>(v)); t.push_back(static_cast<BYTE>(v >> 8)); };
  auto u32 = [&](DWORD v) { u16(static_cast<WORD>(v)); u16(static_cast<WORD>(v >> 16)); };
  auto text = [&](const std::u16string& s) { for (char16_t c : s) u16(c); u16(0); };
  auto align = [&] { while (t.size() % 4 != 0) t.push_back(0); };
  u32(0x80C80040);  // popup, caption, modal frame, set font
  u32(0);
  u16(2);
  u16(0); u16(0); u16(100); u16(50);
  u16(0);            // no menu
  u16(0);            // default class
  text(u"Classic");
  // Point size and typeface are present only because the style has the set-font bit 0x40; without
  // that bit the controls would follow the title directly.
  u16(9);
  text(u"Tahoma");
  // Each control starts on a 4-byte boundary. The header, title and font end at byte 54, so two
  // zero bytes move the first control to 56.
  align();
  u32(0x50010000); u32(0); u16(5); u16(6); u16(40); u16(12); u16(7);
  u16(0xFFFF); u16(0x0080);  // Button
  text(u"Go");
  // The first control has no creation data, only its zero count. It ends at byte 86, and the
  // padding after it puts the second control at 88.
  u16(0);
  align();
  u32(0x50000000); u32(0); u16(5); u16(20); u16(16); u16(16); u16(8);
  text(u"MyClass");
  u16(0xFFFF); u16(3);       // text given by ordinal: an icon
  // The count 2 covers the bytes that follow it and not the count word itself, as the expected
  // creation data of two bytes shows.
  u16(2); t.push_back(0xAB); t.push_back(0xCD);
  DialogTemplate dialog;
  ASSERT_TRUE(ParseDialogTemplate(t.data(), t.size(), dialog));
  EXPECT_FALSE(dialog.extended);
  EXPECT_EQ(dialog.title, u"Classic");
  EXPECT_EQ(dialog.pointSize, 9);
  EXPECT_EQ(dialog.typeface, u"Tahoma");
  ASSERT_EQ(dialog.controls.size(), 2u);
  EXPECT_EQ(dialog.controls[0].className, u"Button");
  EXPECT_EQ(dialog.controls[0].id, 7u);
  EXPECT_EQ(dialog.controls[0].text.text, u"Go");
  EXPECT_EQ(dialog.controls[1].className, u"MyClass");
  EXPECT_TRUE(dialog.controls[1].text.present);
  EXPECT_EQ(dialog.controls[1].text.ordinal, 3);
  EXPECT_EQ(dialog.controls[1].creationData, (std::vector<BYTE>{0xAB, 0xCD}));
  // Drops the last creation byte while the count still says 2, so the template now announces one
  // byte more than it has.
  t.pop_back();
  EXPECT_FALSE(ParseDialogTemplate(t.data(), t.size(), dialog)) << "creation data cut short";
}

TEST(FindResource, NamesTypesAndLanguages) {
  // An entry gives type, name, language and data, where a string in place of a number names the
  // type or resource by text. The two PNG entries differ in length, 3 bytes for 0x409 and 2 for
  // 0x411, so the size alone tells which language was found. A lookup without a language is
  // expected to pick the one of 3 bytes.
  BuiltPe pe = BuildPe({
      {{0, u"PNG"}, {0, u"LOGO"}, 0x409, {1, 2, 3}},
      {{0, u"PNG"}, {0, u"LOGO"}, 0x411, {4, 5}},
      {{10, {}}, {5, {}}, 0, {9}},
  });
  OpenModule module(WriteFile("names.vrm", pe.bytes));
  ASSERT_NE(module.get(), nullptr);
  // String names compare case-insensitively; "#5" names identifier 5.
  EXPECT_EQ(ResourceBytes(module.get(), u"png", u"Logo").size(), 3u);
  EXPECT_EQ(ResourceBytes(module.get(), MAKEINTRESOURCEW(10), u"#5").size(), 1u);
  HRSRC japanese = FindResourceExW(module.get(), u"PNG", u"LOGO", 0x411);
  ASSERT_NE(japanese, nullptr);
  EXPECT_EQ(SizeofResource(module.get(), japanese), 2u);
  // Language 0x0811 has no resource, nor its primary language 0x11, nor neutral.
  EXPECT_EQ(FindResourceExW(module.get(), u"PNG", u"LOGO", 0x0811), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_LANG_NOT_FOUND));
  // Neutral resource 10/5 serves any language.
  EXPECT_NE(FindResourceExW(module.get(), MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(5), 0x409), nullptr);

  // A lookup goes from type to name to language, and the error tells at which step it stopped.
  // Here the type "GIF" does not exist; in the next call the type exists but the name does not.
  EXPECT_EQ(FindResourceW(module.get(), u"LOGO", u"GIF"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  EXPECT_EQ(FindResourceW(module.get(), u"ICON", u"PNG"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST(FindResource, HandlesOfAnotherModuleAreRefused) {
  // Both files have the same contents, so a refusal below can only come from which module the
  // handle belongs to, not from a difference in the resources.
  OpenModule first(WriteFile("a.vrm", BuildPe({{{10, {}}, {1, {}}, 0, {1}}}).bytes));
  OpenModule second(WriteFile("b.vrm", BuildPe({{{10, {}}, {1, {}}, 0, {1}}}).bytes));
  ASSERT_NE(first.get(), nullptr);
  ASSERT_NE(second.get(), nullptr);
  HRSRC ofFirst = FindResourceW(first.get(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(10));
  ASSERT_NE(ofFirst, nullptr);
  EXPECT_EQ(LoadResource(second.get(), ofFirst), nullptr);
  EXPECT_EQ(SizeofResource(second.get(), ofFirst), 0u);
  EXPECT_EQ(LoadResource(first.get(), nullptr), nullptr);
}

TEST(DataModule, LoadFreeAndIdentify) {
  const std::string path = WriteFile("one.vrm", BuildPe({{{10, {}}, {1, {}}, 0, {1}}}).bytes);
  HMODULE module = LoadDataModule(path);
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(IsDataModule(module));
  EXPECT_TRUE(FreeDataModule(module));
  EXPECT_FALSE(IsDataModule(module));
  // A handle that has been freed is no longer recognised, so freeing it a second time reports
  // failure.
  EXPECT_FALSE(FreeDataModule(module));
  EXPECT_EQ(LoadDataModule(path + ".missing"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

// Handles of one file share one reading of it while one of them is open; once none is, the file is
// read again, so that a file rewritten meanwhile is seen as it is now.
TEST(DataModule, HandlesOfOneFileShareItsResourcesWhileOneIsOpen) {
  const std::string path = WriteFile("shared.vrm", BuildPe({{{10, {}}, {1, {}}, 0, {1, 2, 3}}}).bytes);
  HMODULE first = LoadDataModule(path);
  HMODULE second = LoadDataModule(path);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The handles differ although the data behind them is shared, so each has to be freed on its
  // own.
  EXPECT_NE(first, second);
  const auto data = [](HMODULE module) { return ResourceBytes(module, MAKEINTRESOURCEW(10), MAKEINTRESOURCEW(1)); };
  // Equal addresses, not just equal contents, prove that the file was not read twice.
  EXPECT_EQ(data(first).data(), data(second).data());
  EXPECT_TRUE(FreeDataModule(first));
  // The first handle is already freed here; the second must keep the shared bytes alive.
  EXPECT_EQ(std::vector<BYTE>(data(second).begin(), data(second).end()), (std::vector<BYTE>{1, 2, 3}));
  EXPECT_TRUE(FreeDataModule(second));
  // With path and size unchanged, only the contents tell a fresh reading from a stale one. Both
  // handles must be freed before this point, or the earlier reading would still be shared.
  WriteFile("shared.vrm", BuildPe({{{10, {}}, {1, {}}, 0, {4, 5, 6}}}).bytes);  // the same size, in place
  OpenModule again(path);
  ASSERT_NE(again.get(), nullptr);
  EXPECT_EQ(std::vector<BYTE>(data(again.get()).begin(), data(again.get()).end()), (std::vector<BYTE>{4, 5, 6}));
}

TEST(ModuleStrings, ABoundTableAnswersLikeTheModulesOwnResources) {
  HMODULE driver = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x5150));
  const ModuleString strings[] = {{32766, u"kvtdma.dll"}, {32767, u"kvtres.vrm"}, {3, u"three"}};
  BindModuleStrings(driver, strings);
  EXPECT_EQ(LoadString(driver, 32766), u"kvtdma.dll");
  EXPECT_EQ(LoadString(driver, 32767), u"kvtres.vrm");
  EXPECT_EQ(LoadString(driver, 3), u"three");
  // Identifier 2 is not in the table and gives an empty string, even though its neighbour 3 is.
  EXPECT_EQ(LoadString(driver, 2), u"");
  // Binding strings to a handle does not turn it into a data module, so FreeDataModule refuses it.
  // UnbindModuleStrings is the call that ends the binding, after which the same identifier gives
  // nothing.
  EXPECT_FALSE(IsDataModule(driver));
  EXPECT_FALSE(FreeDataModule(driver));
  EXPECT_TRUE(UnbindModuleStrings(driver));
  EXPECT_EQ(LoadString(driver, 32767), u"");
}

TEST(DialogTemplate, TheReferenceDialogParsesWithItsControls) {
  OpenModule module(kResourceModule);
  ASSERT_NE(module.get(), nullptr);
  const std::span<const BYTE> bytes = ResourceBytes(module.get(), RT_DIALOG, MAKEINTRESOURCEW(100));
  DialogTemplate dialog;
  ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), dialog));
  EXPECT_TRUE(dialog.extended);
  EXPECT_EQ(dialog.title, u"Printer Settings");
  EXPECT_TRUE(dialog.hasFont);
  EXPECT_EQ(dialog.pointSize, 8);
  EXPECT_EQ(dialog.typeface, u"MS Shell Dlg");
  EXPECT_EQ(dialog.cx, 186);
  EXPECT_EQ(dialog.cy, 92);
  // The controls are expected in template order. The rectangles are left, top, right and bottom in
  // dialog units, so the combo box from 27 to 87 includes the height of its opened list.
  struct Expected {
    DWORD id;
    std::u16string className;
    std::u16string text;
    RECT rect;
  } expected[] = {{1001, u"Static", u"&Name:", {7, 9, 47, 17}},       {1002, u"Edit", u"", {50, 7, 179, 21}},
                  {1003, u"Static", u"&Paper:", {7, 29, 47, 37}},     {1004, u"ComboBox", u"", {50, 27, 179, 87}},
                  {1005, u"Button", u"&Collate", {50, 47, 130, 57}},  {1, u"Button", u"OK", {75, 71, 125, 85}},
                  {2, u"Button", u"Cancel", {129, 71, 179, 85}}};
  ASSERT_EQ(dialog.controls.size(), std::size(expected));
  for (size_t i = 0; i < dialog.controls.size(); ++i) {
    const DialogControl& control = dialog.controls[i];
    EXPECT_EQ(control.id, expected[i].id) << i;
    EXPECT_EQ(control.className, expected[i].className) << i;
    EXPECT_EQ(control.text.text, expected[i].text) << i;
    const RECT rect = control.Rect();
    // Comparing raw memory works because a RECT is four members of one type, with no padding
    // between them.
    EXPECT_EQ(std::memcmp(&rect, &expected[i].rect, sizeof(RECT)), 0) << i;
  }
  EXPECT_EQ(dialog.controls[4].style & 0xF, 3u);  // the auto check box
  // Every cut of the template is refused, never read past.
  for (size_t length = 0; length < bytes.size(); ++length) {
    // Each cut is copied into a vector of its own, so a read past its end leaves the allocation
    // and a memory checker can notice it. A shorter length over the full bytes would hide such a
    // read.
    std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(ParseDialogTemplate(cut.data(), cut.size(), dialog)) << length;
  }
}

TEST(ImageResources, IconGroupIconAndBitmap) {
  OpenModule module(kResourceModule);
  ASSERT_NE(module.get(), nullptr);
  const std::span<const BYTE> group = ResourceBytes(module.get(), RT_GROUP_ICON, MAKEINTRESOURCEW(1));
  std::vector<GroupIconEntry> entries;
  ASSERT_TRUE(ParseGroupIcon(group.data(), group.size(), entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].width, 16);
  EXPECT_EQ(entries[0].bitCount, 4);
  // The group holds no pixels, only the identifier of each image, which is a separate icon
  // resource. Its length must agree with the one the group records.
  const std::span<const BYTE> icon = ResourceBytes(module.get(), RT_ICON, MAKEINTRESOURCEW(entries[0].id));
  EXPECT_EQ(icon.size(), entries[0].bytesInResource);
  DibView dib;
  // The true flag marks an icon, whose stored height counts the colour rows and the mask rows
  // together; the view reports 16, the picture alone. A row of 16 pixels at 4 bits is 8 bytes. A
  // mask row is 2 bytes of bits padded to 4, and 16 such rows make 64.
  ASSERT_TRUE(ParseDib(icon.data(), icon.size(), true, dib));
  EXPECT_EQ(dib.width, 16);
  EXPECT_EQ(dib.height, 16);
  EXPECT_EQ(dib.colorCount, 16u);
  EXPECT_EQ(dib.stride, 8u);
  EXPECT_NE(dib.andMask, nullptr);
  EXPECT_EQ(dib.andMaskSize, 64u);

  const std::span<const BYTE> bitmap = ResourceBytes(module.get(), RT_BITMAP, MAKEINTRESOURCEW(1));
  // The view still holds the icon's values, so the fields checked here must be written anew. A row
  // of 8 pixels at 24 bits is 24 bytes, already a multiple of 4, and 8 rows give 192. At 24 bits
  // the colour is in the pixel itself, so there is no table.
  ASSERT_TRUE(ParseDib(bitmap.data(), bitmap.size(), false, dib));
  EXPECT_EQ(dib.width, 8);
  EXPECT_EQ(dib.bitCount, 24);
  EXPECT_EQ(dib.stride, 24u);
  EXPECT_EQ(dib.bitsSize, 192u);
  EXPECT_EQ(dib.colorTable, nullptr);
}

TEST(ImageResources, DamagedPicturesAreRefused) {
  // Builds a 40-byte bitmap header from the fields the cases vary and leaves the rest zero. That
  // includes the picture size at offset 20, which is why the run-length cases start without one.
  auto header = [](LONG width, LONG height, WORD bits, DWORD compression, DWORD colors) {
    std::vector<BYTE> out(40, 0);
    const DWORD size = 40;
    const WORD planes = 1;
    std::memcpy(&out[0], &size, 4);
    std::memcpy(&out[4], &width, 4);
    std::memcpy(&out[8], &height, 4);
    std::memcpy(&out[12], &planes, 2);
    std::memcpy(&out[14], &bits, 2);
    std::memcpy(&out[16], &compression, 4);
    std::memcpy(&out[32], &colors, 4);
    out.resize(out.size() + 4096, 0);  // room for any bits the header asks for
    return out;
  };
  // The cases aim at single limits. A 4-bit picture can use 16 colours, so 17 is too many. A table
  // of 0x40000000 entries of 4 bytes comes to exactly 2^32, which is 0 in 32-bit arithmetic, so a
  // size computed that way would seem to fit. An icon height of 7 cannot be split into equal
  // picture and mask halves.
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
    bool icon;
  } cases[] = {
      {"odd bit count", header(8, 8, 3, BI_RGB, 0), false},
      {"zero width", header(0, 8, 8, BI_RGB, 0), false},
      {"huge height", header(8, 0x7FFFFFFF, 1, BI_RGB, 0), false},
      {"palette above the bit count", header(8, 8, 4, BI_RGB, 17), false},
      {"unknown compression", header(8, 8, 8, 9, 0), false},
      {"bits beyond the data", header(1000, 1000, 32, BI_RGB, 0), false},
      {"icon of odd height", header(8, 7, 8, BI_RGB, 0), true},
      {"bit fields on an 8-bit picture", header(8, 8, 8, BI_BITFIELDS, 0), false},
      {"run-length bits of a 4-bit count on 8 bits", header(8, 8, 8, BI_RLE4, 0), false},
      {"run-length bits without a size", header(8, 8, 8, BI_RLE8, 0), false},
      {"colour table past the data", header(8, 8, 32, BI_RGB, 0x40000000), false},
      {"short header", std::vector<BYTE>(12, 0), false},
  };
  for (const Case& c : cases) {
    DibView dib;
    EXPECT_FALSE(ParseDib(c.bytes.data(), c.bytes.size(), c.icon, dib)) << c.what;
  }
  std::vector<BYTE> rle = header(8, 8, 8, BI_RLE8, 0);
  // The buffer has 40 + 4096 = 4136 bytes. Zero colours at 8 bits means a full table of 256
  // entries, so the pixels start at 40 + 1024 = 1064 and only 3072 bytes are left for them.
  // Claiming 4136 therefore runs past the end.
  const DWORD pastTheData = static_cast<DWORD>(rle.size());
  std::memcpy(&rle[20], &pastTheData, 4);
  DibView dib;
  EXPECT_FALSE(ParseDib(rle.data(), rle.size(), false, dib)) << "run-length bits past the data";
  // The header takes 6 bytes and an entry 14, so three entries would need 48 bytes where only 8
  // are given.
  const BYTE group[] = {0, 0, 1, 0, 3, 0, 16, 16};  // three entries announced, none present
  std::vector<GroupIconEntry> entries;
  EXPECT_FALSE(ParseGroupIcon(group, sizeof(group), entries));
  const BYTE empty[] = {0, 0, 1, 0, 0, 0};
  EXPECT_FALSE(ParseGroupIcon(empty, sizeof(empty), entries)) << "a group without images";
}

// Every cut of the module's real pictures (an 8-bit bitmap with a full colour table, an icon
// group and its images) is refused, and reading never leaves the cut bytes (ASan).
TEST(ImageResources, EveryCutOfARealPictureIsRefused) {
  OpenModule module(kResourceModule);
  ASSERT_NE(module.get(), nullptr);
  const std::span<const BYTE> bitmap = ResourceBytes(module.get(), RT_BITMAP, MAKEINTRESOURCEW(373));
  const std::span<const BYTE> group = ResourceBytes(module.get(), RT_GROUP_ICON, MAKEINTRESOURCEW(252));
  std::vector<GroupIconEntry> entries;
  ASSERT_TRUE(ParseGroupIcon(group.data(), group.size(), entries));
  ASSERT_EQ(entries.size(), 2u);
  // The second image of the group is the one cut below, found through the identifier in its entry.
  const std::span<const BYTE> icon = ResourceBytes(module.get(), RT_ICON, MAKEINTRESOURCEW(entries[1].id));
  struct Picture {
    std::span<const BYTE> bytes;
    bool icon;
  } const pictures[] = {{bitmap, false}, {icon, true}};
  for (const Picture& picture : pictures) {
    DibView dib;
    // The whole picture has to parse first, since a parser that refused everything would also pass
    // the loop of cuts.
    ASSERT_TRUE(ParseDib(picture.bytes.data(), picture.bytes.size(), picture.icon, dib));
    for (size_t length = 0; length < picture.bytes.size(); ++length) {
      const std::vector<BYTE> cut(picture.bytes.begin(), picture.bytes.begin() + static_cast<std::ptrdiff_t>(length));
      EXPECT_FALSE(ParseDib(cut.data(), cut.size(), picture.icon, dib)) << length;
    }
  }
  for (size_t length = 0; length < group.size(); ++length) {
    const std::vector<BYTE> cut(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(length));
    EXPECT_FALSE(ParseGroupIcon(cut.data(), cut.size(), entries)) << length;
  }
}

// The colour-adjustment sample: 8 bits, a 40-byte header, a full table and its pixels inside.
TEST(ImageResources, TheColourSampleBitmapHasAFullColourTable) {
  OpenModule module(kResourceModule);
  ASSERT_NE(module.get(), nullptr);
  const std::span<const BYTE> bitmap = ResourceBytes(module.get(), RT_BITMAP, MAKEINTRESOURCEW(373));
  DibView dib;
  ASSERT_TRUE(ParseDib(bitmap.data(), bitmap.size(), false, dib));
  DWORD headerSize = 0;
  // A bitmap resource starts with the size of its own header. At 40 bytes the colour table follows
  // directly, and 256 entries of 4 bytes put the pixels at 1064.
  std::memcpy(&headerSize, bitmap.data(), 4);
  EXPECT_EQ(headerSize, 40u);
  EXPECT_EQ(dib.bitCount, 8);
  EXPECT_EQ(dib.colorCount, 256u);
  EXPECT_LE(dib.bits + dib.bitsSize, bitmap.data() + bitmap.size());
}

// ---- Damaged PE files -------------------------------------------------------------------------

BuiltPe SamplePe() {
  // Type 6 is a string table and its block 1 covers identifiers 0 to 15, so "zero" is string 0 and
  // "one" is string 1. The second resource is named by text, which gives the directory tree both
  // kinds of entry to damage.
  return BuildPe({{{6, {}}, {1, {}}, 0, StringBlock({u"zero", u"one"})}, {{0, u"DATA"}, {0, u"NAME"}, 0, {1, 2, 3, 4}}});
}

TEST(DamagedPe, EachDamageIsRefusedCleanly) {
  // In a directory entry the top bit 0x80000000 marks an offset to a subdirectory or a name
  // string, and the other 31 bits count from the start of the resource tree. The bare value
  // 0x80000000 thus points back at the root, and 0x10 without the bit is a leaf. Offsets such as
  // 0xFFFFFFFE test sums that wrap: adding 4 in 32 bits gives 2, which looks like a place inside
  // the file.
  struct Case {
    const char* what;
    void (*damage)(BuiltPe&);
  } cases[] = {
      {"empty file", [](BuiltPe& pe) { pe.bytes.clear(); }},
      {"DOS header only", [](BuiltPe& pe) { pe.bytes.resize(0x3C); }},
      {"no DOS magic", [](BuiltPe& pe) { pe.bytes[0] = 'X'; }},
      {"PE header beyond the file", [](BuiltPe& pe) { pe.Put32(0x3C, 0x7FFFFFF0); }},
      {"PE header offset that wraps", [](BuiltPe& pe) { pe.Put32(0x3C, 0xFFFFFFFE); }},
      {"no PE signature", [](BuiltPe& pe) { pe.bytes[pe.peHeader] = 'Q'; }},
      {"file header cut", [](BuiltPe& pe) { pe.bytes.resize(pe.peHeader + 10); }},
      {"optional header beyond the file", [](BuiltPe& pe) { pe.Put16(pe.peHeader + 20, 0xFFFF); }},
      {"unknown optional header", [](BuiltPe& pe) { pe.Put16(pe.optionalHeader, 0x107); }},
      {"directory count beyond the header", [](BuiltPe& pe) { pe.Put32(pe.optionalHeader + 92, 1000); }},
      {"section table outside the file", [](BuiltPe& pe) { pe.Put16(pe.peHeader + 6, 90); pe.bytes.resize(0x200); }},
      {"section data outside the file", [](BuiltPe& pe) { pe.Put32(pe.sectionTable + 16, 0x100000); }},
      {"section data offset that wraps", [](BuiltPe& pe) { pe.Put32(pe.sectionTable + 20, 0xFFFFFF00); }},
      {"resource directory outside every section", [](BuiltPe& pe) { pe.Put32(pe.optionalHeader + 96 + 16, 0x90000); }},
      {"entry count beyond the section",
       [](BuiltPe& pe) { pe.Put16(pe.resourceSection + 14, 0xFFFF); }},
      {"subdirectory outside the section",
       [](BuiltPe& pe) { pe.Put32(pe.firstTypeEntry + 4, 0x80000000u | 0x7FFFFF00u); }},
      {"directory loop back to the root", [](BuiltPe& pe) { pe.Put32(pe.firstTypeEntry + 4, 0x80000000u); }},
      {"leaf where a directory belongs", [](BuiltPe& pe) { pe.Put32(pe.firstTypeEntry + 4, 0x10); }},
      {"name string outside the section",
       [](BuiltPe& pe) { pe.Put32(pe.firstTypeEntry, 0x80000000u | 0x7FFFFFF0u); }},
      {"identifier above 16 bits", [](BuiltPe& pe) { pe.Put32(pe.firstTypeEntry, 0x00120006); }},
      {"resource data outside the file", [](BuiltPe& pe) { pe.Put32(pe.firstDataEntry, 0x0FFFFFF0); }},
      {"resource data longer than its section", [](BuiltPe& pe) { pe.Put32(pe.firstDataEntry + 4, 0x7FFFFFFF); }},
  };
  for (const Case& c : cases) {
    // A new sample for every case, so that damages do not add up.
    BuiltPe pe = SamplePe();
    c.damage(pe);
    // Clears the error first, as the code left by the case before would otherwise satisfy the
    // check below.
    SetLastError(0);
    HMODULE module = LoadDataModule(WriteFile("damaged.vrm", pe.bytes));
    EXPECT_EQ(module, nullptr) << c.what;
    // An unexpected success must still be closed. The next case writes to the same path and would
    // share this reading while the handle stayed open.
    if (module != nullptr) FreeDataModule(module);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT)) << c.what;
  }
}

// Every cut and a run of random byte changes either load or are refused; what loads reads safely.
TEST(DamagedPe, CutsAndRandomChangesNeverReadOutsideTheFile) {
  const BuiltPe good = SamplePe();
  {
    OpenModule module(WriteFile("good.vrm", good.bytes));
    ASSERT_NE(module.get(), nullptr);
    EXPECT_EQ(LoadString(module.get(), 1), u"one");
    EXPECT_EQ(ResourceBytes(module.get(), u"DATA", u"NAME").size(), 4u);
  }
  // A refusal is an accepted outcome here. If the file loads, all 16 slots of the string block and
  // the named resource are looked up and the results dropped, because changed bytes may give any
  // text. The module closes at the end of each call, so the next file under the same name is read
  // afresh.
  auto exercise = [](const std::vector<BYTE>& bytes) {
    OpenModule module(WriteFile("changed.vrm", bytes));
    if (module.get() == nullptr) return;
    for (UINT id = 0; id < 16; ++id) LoadString(module.get(), id);
    ResourceBytes(module.get(), u"DATA", u"NAME");
  };
  // A step of 7 keeps the number of files down and, being odd, makes the cuts fall at every
  // position within 2-, 4- and 8-byte fields.
  for (size_t length = 0; length < good.bytes.size(); length += 7) {
    exercise(std::vector<BYTE>(good.bytes.begin(), good.bytes.begin() + static_cast<std::ptrdiff_t>(length)));
  }
  // The fixed seed gives the same changes on every run, so a failing round can be repeated.
  std::mt19937 random(1234);
  for (int round = 0; round < 300; ++round) {
    std::vector<BYTE> bytes = good.bytes;
    for (int change = 0; change < 4; ++change) {
      // Aim at the headers and the resource tree, where a change matters.
      const size_t at = random() % 2 ? random() % 0x200 : good.resourceSection + random() % 0x100;
      // The new value may equal the old one and a position may come up twice, so a round alters at
      // most four bytes.
      bytes[at] = static_cast<BYTE>(random());
    }
    exercise(bytes);
  }
}

TEST(DamagedPe, AStringBlockShorterThanItsStringsReadsNoFurther) {
  std::vector<BYTE> block = StringBlock({u"abc"});
  // The four bytes left are the length word 3 and the letter "a". The file still loads, since its
  // structure is sound, and the lookup gives an empty string instead of the one character that is
  // there.
  block.resize(4);  // length 3 announced, one character present
  OpenModule module(WriteFile("short.vrm", BuildPe({{{6, {}}, {1, {}}, 0, block}}).bytes));
  ASSERT_NE(module.get(), nullptr);
  EXPECT_EQ(LoadString(module.get(), 0), u"");
}

}  // namespace
}  // namespace kvt::res
