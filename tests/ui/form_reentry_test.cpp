// Re-sending a stored form: small form files of each kind on devices of both header syntaxes, the
// raw job's writes, and broken files that abort it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_handlers.h"
#include "docevent/form_reentry.h"
#include "driver_fixture.h"
#include "platform/spool/spool_hooks.h"
#include "platform/win/file.h"

namespace kvt::test {
namespace {

const std::string kExit = "\x1b%-12345X";
const std::string kBody(1300, 'B');
const std::string kPlainTail = kExit + "@PJL EOJ\n";
const std::string kCommentTail =
    kExit + "@PJL COMMENT QVJOBINFO BEGIN\n@PJL COMMENT QVJOBINFO END\n@PJL EOJ\n";

class FormReEntryTest : public DriverTest {
 protected:
  // A printer of the model with its default settings.
  void Use(const std::u16string& model) {
    name_ = u"Form " + model;
    printer_ = AddPrinter(name_, model);
    ddd_ = OpenModel(model);
    ASSERT_NE(ddd_, nullptr);
    ASSERT_TRUE(cdm_SetDefaultDevmode(ddd_, dm(), pd(), name_.c_str()));
    spool::ResetJobs();
  }
  static void Write(const std::u16string& path, const std::string& bytes) {
    CreateDirectoryW(u"C:\\forms", nullptr);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
  int Send(const std::string& file) {
    Write(kPath, file);
    return FormReEntry_NT(ddd_, dm(), pd(), kPath, name_.c_str(), u"LPT1:");
  }

  static constexpr const char16_t* kPath = u"C:\\forms\\invoice.zfd";
  std::u16string name_;
  HANDLE printer_ = nullptr;
  CdddHandle* ddd_ = nullptr;
};

// The colour model writes "@PJL SET JOBATTR=" headers (syntax 3), the monochrome one bare commands.
TEST_F(FormReEntryTest, BodyGoesOutIn512ByteWritesWithTheRightTail) {
  struct Case {
    const char16_t* model;
    const char* what;
    std::string languageLine;
    std::string tail;
    bool ownTail;
  } cases[] = {
      {u"MFC4500.DDD", "kind 2 on syntax 3: tail replaced", "@PJL ENTER LANGUAGE=KVT\n", kPlainTail, false},
      {u"MFC4500.DDD", "kind 3 on syntax 3: own tail", "@PJL ENTER LANGUAGE=KVT\n", kCommentTail, true},
      {u"PM2200.DDD", "kind 1 on syntax 1: own tail", "@PL> KVT\n", kPlainTail, true},
      {u"PM2200.DDD", "kind 3 on syntax 1: tail replaced", "@PL> KVT\n", kCommentTail, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Use(c.model);
    const std::string head = "@PJL JOB NAME=\"old\"\n" + c.languageLine;
    ASSERT_EQ(Send(head + kBody + c.tail), kFormReEntrySent);
    const auto jobs = spool::Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(jobs[0].ended);
    EXPECT_EQ(jobs[0].document, u"invoice.zfd");
    const std::vector<BYTE> bytes = spool::JobBytes(jobs[0].id);
    const std::string sent(bytes.begin(), bytes.end());
    const std::vector<DWORD>& writes = jobs[0].writeSizes;
    ASSERT_GE(writes.size(), 4u);
    const std::string header = sent.substr(0, writes[0]);
    EXPECT_EQ(header.find("old"), std::string::npos) << "a fresh header replaces the file's";
    EXPECT_EQ(sent.substr(writes[0], kBody.size()), kBody);
    if (c.ownTail) {
      const size_t rest = kBody.size() + c.tail.size();
      EXPECT_EQ(writes[1], 512u);
      EXPECT_EQ(writes[2], 512u);
      EXPECT_EQ(writes[3], rest - 1024);
      EXPECT_EQ(sent.substr(writes[0] + kBody.size()), c.tail);
    } else {
      EXPECT_EQ((std::vector<DWORD>(writes.begin() + 1, writes.begin() + 4)), (std::vector<DWORD>{512, 512, 276}));
      const std::string tail = sent.substr(writes[0] + kBody.size());
      EXPECT_EQ(tail.rfind(kExit, 0), 0u) << "the fresh tail begins with the universal exit";
      EXPECT_EQ(tail.find("@PJL COMMENT QVJOBINFO END") != std::string::npos,
                std::u16string(c.model) == u"MFC4500.DDD");
    }
  }
}

// kvtspool keeps a registered form as its page objects alone: the re-sent job puts the frame of the
// registration job around them (version lines, job start and the form's name from the file name;
// the form's end and the job end) and a fresh tail, on either header syntax.
TEST_F(FormReEntryTest, APageOnlyFormIsFramedAsTheRegistrationJobWas) {
  const std::string page = "Ec" + std::string(700, 'P');
  for (const char16_t* model : {u"MFC4500.DDD", u"PM2200.DDD"}) {
    SCOPED_TRACE(std::string(model, model + 6));
    Use(model);
    ASSERT_EQ(Send(page), kFormReEntrySent);
    const auto jobs = spool::Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    const std::vector<BYTE> bytes = spool::JobBytes(jobs[0].id);
    const std::string sent(bytes.begin(), bytes.end());
    const size_t versions = sent.find("%QVKVT-");
    ASSERT_NE(versions, std::string::npos);
    const size_t opening = sent.find("%\nEA", versions + 1);
    ASSERT_NE(opening, std::string::npos);
    EXPECT_EQ(sent[opening + 4] & 0xF0, 0x90) << "the job start's flags";
    EXPECT_EQ(sent.substr(opening + 5, 11), std::string("EE\0\7invoice", 11));
    const size_t body = sent.find(page);
    ASSERT_EQ(body, opening + 16);
    const std::string after = sent.substr(body + page.size());
    EXPECT_EQ(after.rfind("EFEB" + kExit, 0), 0u);
    EXPECT_EQ(after.find("@PJL COMMENT QVJOBINFO END") != std::string::npos, std::u16string(model) == u"MFC4500.DDD");
  }
}

TEST_F(FormReEntryTest, BrokenFilesAbortTheJob) {
  Use(u"MFC4500.DDD");
  const std::string language = "@PL> KVT\n";
  struct Case {
    const char* what;
    std::string file;
  } cases[] = {
      {"no language line", "@PJL JOB\n" + kBody + kPlainTail},
      {"a line over 1024 bytes", std::string(1025, 'L') + "\n" + language + kBody + kPlainTail},
      {"universal exit over 1024 bytes before the end", language + kExit + std::string(1100, 'B')},
      {"universal exit before the body", "@PJL JOB\n" + kExit + "\n" + language + "B"},
      {"a NUL in the tail window", language + kBody + kExit + std::string(1, '\0') + "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spool::ResetJobs();
    EXPECT_EQ(Send(c.file), kFormReEntryFailed);
    const auto jobs = spool::Jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(jobs[0].aborted);
  }
  // A 1024-byte line ending in CR LF is still a line.
  spool::ResetJobs();
  EXPECT_EQ(Send(std::string(1024, 'L') + "\r\n" + language + kBody + kPlainTail), kFormReEntrySent);
}

// The header is read in blocks: lines that run past a block's end, a 1024-byte line across one, and
// a header of many short lines find the language line as when the file is read line by line.
TEST_F(FormReEntryTest, ALongHeaderIsReadToItsLanguageLineWhereverItsLinesFall) {
  Use(u"PM2200.DDD");
  const std::string language = "@PL> KVT\n";
  const size_t block = 64 * 1024;
  struct Case {
    const char* what;
    std::string head;
    bool sent;
  } cases[] = {
      {"many empty lines", std::string(3 * block + 7, '\n'), true},
      {"a 1024-byte line across a block's end", std::string(block - 500, '\n') + std::string(1024, 'L') + "\r\n", true},
      {"a line that ends a block", std::string(block - 10, '\n') + std::string(9, 'L') + "\n", true},
      {"an over-long line after a block", std::string(block + 3, '\n') + std::string(1025, 'L') + "\n", false},
      {"line feeds alone", std::string(block * 2, '\n'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    spool::ResetJobs();
    const std::string file = c.head + (std::string(c.what) == "line feeds alone" ? "" : language + kBody + kPlainTail);
    ASSERT_EQ(Send(file), c.sent ? kFormReEntrySent : kFormReEntryFailed);
    if (!c.sent) continue;
    const std::vector<BYTE> bytes = spool::JobBytes(spool::Jobs().at(0).id);
    const std::string sent(bytes.begin(), bytes.end());
    EXPECT_EQ(sent.substr(spool::Jobs().at(0).writeSizes.at(0), kBody.size()), kBody) << "the body follows the language line";
  }
}

TEST_F(FormReEntryTest, AMissingFileMakesNoJob) {
  Use(u"MFC4500.DDD");
  EXPECT_EQ(FormReEntry_NT(ddd_, dm(), pd(), u"C:\\forms\\none.zfd", name_.c_str(), u"LPT1:"), kFormReEntryNoFile);
  EXPECT_TRUE(spool::Jobs().empty());
}

TEST_F(FormReEntryTest, AFailedWriteAbortsTheJob) {
  Use(u"MFC4500.DDD");
  spool::FailJobWriteAtByte(name_, 600, true);
  EXPECT_EQ(Send("@PL> KVT\n" + kBody + kPlainTail), kFormReEntryFailed);
  const auto jobs = spool::Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_TRUE(jobs[0].aborted);
}

// The stored form is the file the job names (the one the user chose in the form dialog), wherever it
// lies and whatever the form folder and form name say; a file that is no form file is not sent.
TEST_F(FormReEntryTest, TheStoredFormIsTheFileTheJobNames) {
  Use(u"MFC4500.DDD");
  auto setText = [&](DWORD id, const std::u16string& text) {
    LPCWSTR value = text.c_str();
    ASSERT_EQ(ddm_SetValue(id, dm(), pd(), DdmTypeWStr, static_cast<DWORD>((text.size() + 1) * 2), &value), DdmOk);
  };
  CreateDirectoryW(u"C:\\Letters", nullptr);
  Write(u"C:\\Letters\\Head office.zfd", "@PL> KVT\n" + kBody + kPlainTail);
  Write(u"C:\\Letters\\notes.txt", "no form here");
  setText(0x0725, u"C:\\forms");
  setText(0x0152, u"invoice");
  struct Case {
    const char16_t* path;
    int result;
    size_t jobs;
  };
  for (const Case c : {Case{u"C:\\Letters\\Head office.zfd", 1, 1}, Case{u"C:\\Letters\\notes.txt", -1, 1},
                       Case{u"C:\\Letters\\missing.zfd", -1, 0}}) {
    SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
    spool::ResetJobs();
    DocEventData data{};
    setText(0x0726, c.path);
    std::memcpy(data.devmode, dm(), sizeof data.devmode);
    std::memcpy(data.printerData, pd(), sizeof data.printerData);
    EXPECT_EQ(_RegistFormData(printer_, &data, ddd_), c.result);
    const auto jobs = spool::Jobs();
    ASSERT_EQ(jobs.size(), c.jobs);
    if (c.jobs == 0) continue;
    EXPECT_EQ(jobs[0].document, c.result == 1 ? u"Head office.zfd" : u"notes.txt");
    EXPECT_EQ(jobs[0].aborted, c.result != 1) << "a file that is no form is not sent";
  }
}

}  // namespace
}  // namespace kvt::test
