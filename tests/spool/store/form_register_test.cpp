// Form registration through kvtspool on a sample-model printer: the form folder is made, the bytes
// between FF DE and FF DD land in "<folder>\<name>.zfd" as well as on the printer, and a name or
// folder that cannot take the file asks the user (OK prints without the form, Cancel stops the job).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/spool/spl_host.h"
#include "platform/user/msgbox.h"
#include "platform/win/win32.h"
#include "spool/job/kvt_stream_builder.h"
#include "spool/job/spl_model_printer.h"

namespace kvt::test {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr size_t kFormNameAt = 752;             // devmode item 0x152, 9 characters
constexpr size_t kFormNameChars = 9;
constexpr size_t kFormFolderAt = 1540 + 2072;   // item 0x725 in the devmode's NONDEVDAT
constexpr size_t kFormFolderChars = 128;

void PutText(Bytes& devmode, size_t at, size_t chars, const std::u16string& text) {
  std::memset(devmode.data() + at, 0, chars * 2);
  for (size_t i = 0; i < text.size() && i + 1 < chars; ++i) {
    devmode[at + 2 * i] = static_cast<uint8_t>(text[i]);
    devmode[at + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
}

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

class FormRegisterTest : public SplModelPrinterTest {
 protected:
  // A job whose form part is "FC" between FF DE and FF DD, with "EF" before and after it.
  spool::SplJobOutcome Register(const std::u16string& folder, const std::u16string& name) {
    Bytes devmode = printer_.devmode;
    PutText(devmode, kFormFolderAt, kFormFolderChars, folder);
    PutText(devmode, kFormNameAt, kFormNameChars, name);
    KvtStream stream;
    stream.OpenJob().Command(0xFF, 0xFC, devmode).Command(0xFF, 0xDB, printer_.printerData).Command(0xFF, 0xDC);
    stream.Command('E', 'F').Command(0xFF, 0xDE).Command('F', 'C').Command(0xFF, 0xDD).Command('E', 'F').CloseJob();
    spool::SplHost host;
    EXPECT_TRUE(host.Loaded());
    return host.Print(printer_.name, stream.bytes(), 0);
  }
  static std::string FileText(const std::u16string& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<none>";
    char buffer[64] = {};
    DWORD got = 0;
    ReadFile(file, buffer, sizeof(buffer), &got, nullptr);
    CloseHandle(file);
    return std::string(buffer, got);
  }
};

TEST_F(FormRegisterTest, TheFormPartGoesToTheMissingFoldersAndThePrinter) {
  const auto outcome = Register(u"C:\\Forms\\Sub", u"FORM1");
  ASSERT_TRUE(outcome.allWritesOk);
  EXPECT_EQ(std::string(outcome.output.begin(), outcome.output.end()), "EFFCEF");
  EXPECT_EQ(FileText(u"C:\\Forms\\Sub\\FORM1.zfd"), "FC") << "only the bytes inside the bracket";
  EXPECT_TRUE(ShownMessageBoxes().empty());
  // A trailing separator makes the folder once, and an existing folder is fine.
  const auto again = Register(u"C:\\Forms\\", u"FORM2");
  ASSERT_TRUE(again.allWritesOk);
  EXPECT_EQ(FileText(u"C:\\Forms\\FORM2.zfd"), "FC");
}

// Names that would put the file somewhere else, and folders that cannot take it.
TEST_F(FormRegisterTest, ANameOrFolderThatCannotTakeTheFormAsksTheUser) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Forms", nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Forms\\TAKEN.zfd", nullptr));  // the form file cannot be made
  HANDLE blocker = CreateFileW(u"C:\\Blocked", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(blocker, INVALID_HANDLE_VALUE);
  CloseHandle(blocker);
  struct Case {
    std::u16string folder;
    std::u16string name;
  };
  const Case cases[] = {
      {u"C:\\Forms", u"..\\evil"}, {u"C:\\Forms", u"a/b"},    {u"C:\\Forms", u"a\\b"}, {u"C:\\Forms", u"c:x"},
      {u"C:\\Forms", u"a\u00A5b"},  {u"C:\\Forms", u".."},     {u"C:\\Forms", u""},     {u"", u"FORM"},
      {u"C:\\Blocked\\Sub", u"FORM"}, {u"C:\\Forms", u"TAKEN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.folder) + " / " + Narrow(c.name));
    for (int answer : {IDOK, IDCANCEL}) {
      ResetMessageBoxes();
      ScriptMessageBoxAnswers({answer});
      const auto outcome = Register(c.folder, c.name);
      ASSERT_EQ(ShownMessageBoxes().size(), 1u);
      EXPECT_EQ(ShownMessageBoxes()[0].flags & MB_ICONWARNING, static_cast<UINT>(MB_ICONWARNING));
      if (answer == IDOK) {
        EXPECT_TRUE(outcome.allWritesOk);
        EXPECT_EQ(std::string(outcome.output.begin(), outcome.output.end()), "EFFCEF") << "printed without the form";
      } else {
        EXPECT_FALSE(outcome.allWritesOk);
      }
    }
  }
  EXPECT_EQ(GetFileAttributesW(u"C:\\evil.zfd"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(u"C:\\Forms\\a"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FormRegisterTest, AFormFolderThatIsALinkIsNotWrittenThrough) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Elsewhere", nullptr));
  const std::string drive = root() + "/drive_c";
  ASSERT_EQ(symlink((drive + "/Elsewhere").c_str(), (drive + "/Forms").c_str()), 0);
  for (const std::u16string& folder : {std::u16string(u"C:\\Forms"), std::u16string(u"C:\\Forms\\Sub")}) {
    SCOPED_TRACE(Narrow(folder));
    ResetMessageBoxes();
    ScriptMessageBoxAnswers({IDOK});
    const auto outcome = Register(folder, u"FORM");
    EXPECT_TRUE(outcome.allWritesOk);
    EXPECT_EQ(ShownMessageBoxes().size(), 1u);
  }
  EXPECT_EQ(GetFileAttributesW(u"C:\\Elsewhere\\FORM.zfd"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(u"C:\\Elsewhere\\Sub"), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
}  // namespace kvt::test
