/*
 * Exercises the spooler through its Win32 calls: printer and driver records, access rights,
 * printer data, forms and print jobs. Each test starts in a sandbox with one freshly installed
 * printer and an empty job list, opens a handle with the rights it needs, and drives jobs in the
 * order start, write, end or abort. The hooks in kvt::spool inject faults and read back what a job
 * stored, so a test can compare the API's answers with the recorded bytes. Several tests ask for a
 * size with an empty buffer first and then repeat the call with a buffer of that size.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/spool/spool_hooks.h"
#include "platform/spool/spooler.h"
#include "platform/win/system.h"
#include "support/child_process.h"
#include "support/sandbox_fixture.h"

namespace {

using kvt::spool::PrinterSetup;

class SpoolerTest : public kvt::test::SandboxTest {
 protected:
  // The base SetUp runs first because the printer is installed into the sandbox it prepares;
  // TearDown undoes the steps in reverse. Job records are cleared at both ends so that job counts
  // such as the 1 and 2 expected below don't depend on which test ran before.
  void SetUp() override {
    SandboxTest::SetUp();
    kvt::spool::ResetJobs();
    PrinterSetup setup;
    setup.name = u"Office MFP";
    setup.dataFile = u"colour.DDD";
    ASSERT_TRUE(kvt::spool::InstallPrinter(setup));
  }
  void TearDown() override {
    kvt::spool::ResetJobs();
    SandboxTest::TearDown();
  }

  // Returns nullptr when the open is refused and makes no further API call, so the caller can
  // still read the reason from GetLastError. The name is a local string because the API takes a
  // non-const pointer.
  HANDLE Open(DWORD access) {
    std::u16string name = u"Office MFP";
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    HANDLE printer = nullptr;
    return OpenPrinterW(name.data(), &printer, &defaults) ? printer : nullptr;
  }
};

TEST_F(SpoolerTest, GetPrinterAsksTheSizeFirst) {
  HANDLE printer = Open(PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  DWORD needed = 0;
  // The null buffer must fail, yet still fill `needed`; the second call relies on that number
  // being enough.
  EXPECT_FALSE(GetPrinterW(printer, 2, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(GetPrinterW(printer, 2, buffer.data(), needed, &needed));
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
  EXPECT_EQ(std::u16string(info->pPrinterName), u"Office MFP");
  EXPECT_EQ(std::u16string(info->pPortName), u"LPT1:");

  ASSERT_FALSE(GetPrinterDriverW(printer, nullptr, 3, nullptr, 0, &needed));
  // Refilling the buffer overwrites the printer record and may move the storage, so `info` must
  // not be used from here on.
  buffer.assign(needed, 0);
  ASSERT_TRUE(GetPrinterDriverW(printer, nullptr, 3, buffer.data(), needed, &needed));
  auto* driver = reinterpret_cast<DRIVER_INFO_3W*>(buffer.data());
  // The printer was installed with the bare name colour.DDD; the driver record has to give it as a
  // full path in the driver directory.
  EXPECT_EQ(std::u16string(driver->pDataFile), u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\colour.DDD");
  EXPECT_TRUE(ClosePrinter(printer));
}

TEST_F(SpoolerTest, RightsDecideOpeningAndWritingPrinterData) {
  EXPECT_EQ(Open(PRINTER_ALL_ACCESS) != nullptr, true);
  // Narrows what the printer grants from now on: full access is refused, while a handle for plain
  // use can still be opened.
  ASSERT_TRUE(kvt::spool::SetPrinterAccess(u"Office MFP", PRINTER_ACCESS_USE));
  EXPECT_EQ(Open(PRINTER_ALL_ACCESS), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  HANDLE user = Open(PRINTER_ACCESS_USE);
  ASSERT_NE(user, nullptr);
  std::u16string value = u"PrinterData";
  BYTE data[4] = {1, 2, 3, 4};
  // The printer data calls return the error code itself rather than a BOOL, with 0 for success, so
  // the result is compared directly. The right is judged by the handle's access, not by whether
  // the open succeeded.
  EXPECT_EQ(SetPrinterDataW(user, value.data(), 3, data, 4), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ClosePrinter(user);
}

TEST_F(SpoolerTest, PrinterDataRoundTripsWithTheSizeContract) {
  HANDLE printer = Open(PRINTER_ALL_ACCESS);
  ASSERT_NE(printer, nullptr);
  std::u16string value = u"PrinterData1";
  std::vector<BYTE> data(768, 0x5A);
  ASSERT_EQ(SetPrinterDataW(printer, value.data(), 3, data.data(), 768), 0u);
  DWORD type = 0;
  DWORD needed = 0;
  BYTE small[10];
  // Ten bytes can't hold the value of 768, so the call reports ERROR_MORE_DATA and the full size
  // in `needed`, from which a caller can size its next buffer.
  EXPECT_EQ(GetPrinterDataW(printer, value.data(), &type, small, sizeof small, &needed),
            static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(needed, 768u);
  std::vector<BYTE> back(768);
  ASSERT_EQ(GetPrinterDataW(printer, value.data(), &type, back.data(), 768, &needed), 0u);
  EXPECT_EQ(back, data);
  std::u16string missing = u"Nothing";
  EXPECT_EQ(GetPrinterDataW(printer, missing.data(), &type, back.data(), 768, &needed),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  ClosePrinter(printer);
}

TEST_F(SpoolerTest, FormsEnumerateInPaperOrderThenUserForms) {
  HANDLE printer = Open(PRINTER_ALL_ACCESS);
  ASSERT_NE(printer, nullptr);
  std::u16string userName = u"Banner 100x300";
  // Form sizes are in thousandths of a millimetre, so 100000 by 300000 is the 100 x 300 of the
  // name. The imageable area covers the whole sheet.
  FORM_INFO_1W form{FORM_USER, userName.data(), {100000, 300000}, {0, 0, 100000, 300000}};
  ASSERT_TRUE(AddFormW(printer, 1, reinterpret_cast<LPBYTE>(&form)));
  // Adding the same name again is refused, so the form must appear once in the list below.
  EXPECT_FALSE(AddFormW(printer, 1, reinterpret_cast<LPBYTE>(&form)));

  DWORD needed = 0;
  DWORD count = 0;
  EXPECT_FALSE(EnumFormsW(printer, 1, nullptr, 0, &needed, &count));
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumFormsW(printer, 1, buffer.data(), needed, &needed, &count));
  auto* forms = reinterpret_cast<FORM_INFO_1W*>(buffer.data());
  // There are 47 built-in forms, and the user form follows them at index 47. A built-in form sits
  // at its paper number less one, which puts A4, number 9, at index 8.
  ASSERT_EQ(count, 48u);
  EXPECT_EQ(std::u16string(forms[8].pName), u"A4");  // DMPAPER_A4 is 9
  EXPECT_EQ(forms[8].Size.cx, 210000);
  EXPECT_EQ(std::u16string(forms[47].pName), userName);
  EXPECT_EQ(forms[47].Flags, static_cast<DWORD>(FORM_USER));

  // The lower-case spelling must still find A4. Since GetFormW succeeds with it, the failed delete
  // that follows shows a built-in form being protected rather than a name not found.
  std::u16string a4 = u"a4";
  EXPECT_TRUE(GetFormW(printer, a4.data(), 1, buffer.data(), static_cast<DWORD>(buffer.size()), &needed));
  EXPECT_FALSE(DeleteFormW(printer, a4.data()));
  EXPECT_TRUE(DeleteFormW(printer, userName.data()));
  ClosePrinter(printer);
}

TEST_F(SpoolerTest, RawJobsLandInFilesWithTheirWriteSizes) {
  HANDLE printer = Open(PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  // The fault falls inside the second write: the first stores 4 bytes, the second gets one more in
  // before byte 5 is reached and then fails. The job therefore holds "abcd" and a single "a".
  kvt::spool::FailJobWriteAtByte(u"Office MFP", 5, false);
  std::u16string doc = u"Report";
  DOC_INFO_1W info{doc.data(), nullptr, nullptr};
  DWORD id = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(id, 0u);
  BYTE bytes[4] = {'a', 'b', 'c', 'd'};
  DWORD written = 0;
  EXPECT_TRUE(WritePrinter(printer, bytes, 4, &written));
  EXPECT_FALSE(WritePrinter(printer, bytes, 4, &written));
  EXPECT_TRUE(EndDocPrinter(printer));
  auto jobs = kvt::spool::Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].document, u"Report");
  // The record keeps the sizes asked for, so the failed write counts as 4 although one byte of it
  // was stored.
  EXPECT_EQ(jobs[0].writeSizes, (std::vector<DWORD>{4, 4}));
  EXPECT_EQ(kvt::spool::JobBytes(id), (std::vector<uint8_t>{'a', 'b', 'c', 'd', 'a'}));

  std::vector<BYTE> job(512);
  DWORD needed = 0;
  ASSERT_TRUE(GetJobW(printer, id, 1, job.data(), 512, &needed));
  EXPECT_FALSE(std::u16string(reinterpret_cast<JOB_INFO_1W*>(job.data())->pUserName).empty());
  ClosePrinter(printer);
}

// Processes printing at the same time get jobs of their own: no two share a number or a file.
TEST_F(SpoolerTest, JobsOfSeveralProcessesNeverShareAFile) {
  constexpr int kProcesses = 4;
  std::vector<std::unique_ptr<kvt::test::ChildProcess>> printers;
  for (int p = 0; p < kProcesses; ++p) {
    // The body runs in the child, and its result reaches the parent through Wait. A result of 0
    // stands for any failed step, which works because a valid job number is not 0.
    printers.push_back(std::make_unique<kvt::test::ChildProcess>([this, p] {
      HANDLE printer = Open(PRINTER_ACCESS_USE);
      std::u16string doc = u"Job";
      DOC_INFO_1W info{doc.data(), nullptr, nullptr};
      const DWORD id = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
      std::string text = "process " + std::to_string(p);
      DWORD written = 0;
      const bool printed = id != 0 && WritePrinter(printer, text.data(), static_cast<DWORD>(text.size()), &written) &&
                           EndDocPrinter(printer);
      return printed ? static_cast<int>(id) : 0;
    }));
  }
  // Every child object exists before the first Go, so that the children's printing can overlap.
  for (auto& printer : printers) printer->Go();
  std::set<int> ids;
  for (int p = 0; p < kProcesses; ++p) {
    const int id = printers[p]->Wait();
    ASSERT_GT(id, 0);
    EXPECT_TRUE(ids.insert(id).second) << "job " << id << " twice";
    // The file is found by job number, and its text must name the process that got that number.
    // Numbers may be handed out in any order, so the test checks that they differ, not how they
    // are sorted.
    std::ifstream job(root() + "/spool/jobs/job-" + std::to_string(id) + ".prn", std::ios::binary);
    std::stringstream bytes;
    bytes << job.rdbuf();
    EXPECT_EQ(bytes.str(), "process " + std::to_string(p));
  }
}

TEST_F(SpoolerTest, JobStartsAndEndsFailWhenTheirFaultIsDueAndStatusIsKept) {
  HANDLE printer = Open(PRINTER_ACCESS_USE);
  ASSERT_NE(printer, nullptr);
  std::u16string doc = u"Fax";
  DOC_INFO_1W info{doc.data(), nullptr, nullptr};
  // The faults count calls: the second start and the first end fail. The run below is start
  // (works), end (fails), write (refused), start (fails), start (works), end (works).
  kvt::spool::FailJobStart(u"Office MFP", 2);
  kvt::spool::FailJobEnd(u"Office MFP", 1);
  const DWORD first = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(first, 0u);
  BYTE byte = 'a';
  DWORD written = 0;
  EXPECT_FALSE(EndDocPrinter(printer)) << "the first end fails";
  EXPECT_FALSE(WritePrinter(printer, &byte, 1, &written)) << "a lost job takes no more bytes";
  EXPECT_EQ(StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info)), 0u) << "the second start fails";
  const DWORD third = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(third, 0u);
  JOB_INFO_1W status{};
  status.Status = JOB_STATUS_ERROR;
  EXPECT_TRUE(SetJobW(printer, third, 1, reinterpret_cast<LPBYTE>(&status), 0));
  EXPECT_TRUE(EndDocPrinter(printer));
  // The job lost at its end stays listed as not ended with status 0. The third start's job is
  // ended and keeps the error status set on it, so ending a job must not clear its status.
  for (const auto& job : kvt::spool::Jobs()) {
    EXPECT_EQ(job.ended, job.id == third);
    EXPECT_EQ(job.status, job.id == third ? JOB_STATUS_ERROR : 0u);
  }
  // Three starts leave two records, because the failed one must not add a job.
  EXPECT_EQ(kvt::spool::Jobs().size(), 2u);
  ClosePrinter(printer);
}

// Small writes are gathered before they reach the host file; the job's bytes are whole and in order
// while it runs and after it ends.
TEST_F(SpoolerTest, ManySmallWritesReadBackWholeWhileTheJobRunsAndAfter) {
  HANDLE printer = Open(PRINTER_ACCESS_USE);
  std::u16string doc = u"Long";
  DOC_INFO_1W info{doc.data(), nullptr, nullptr};
  const DWORD id = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
  ASSERT_NE(id, 0u);
  std::vector<uint8_t> sent;
  for (DWORD size : {1000u, 70000u, 2048u, 2048u}) {
    for (int round = 0; round < 20; ++round) {
      // The fill value depends on the bytes sent so far: the first two writes of 1000 bytes are
      // filled with 232 (1000 mod 256) and 64 (8000 mod 256). Swapping or losing one of them would
      // show in the comparison.
      std::vector<BYTE> bytes(size, static_cast<BYTE>(sent.size() * 7 + size));
      DWORD written = 0;
      ASSERT_TRUE(WritePrinter(printer, bytes.data(), size, &written));
      ASSERT_EQ(written, size);
      sent.insert(sent.end(), bytes.begin(), bytes.end());
    }
    // Read while the job is still open, so bytes that have been gathered but not yet written to
    // the host file must be included.
    ASSERT_EQ(kvt::spool::JobBytes(id), sent) << "after the writes of " << size << " bytes";
  }
  EXPECT_TRUE(EndDocPrinter(printer));
  EXPECT_EQ(kvt::spool::JobBytes(id), sent);
  ClosePrinter(printer);
}

// Jobs that follow one another and jobs open at the same time each get exactly their own bytes, also
// when an earlier job ended or was aborted with bytes still gathered.
TEST_F(SpoolerTest, JobsThatFollowOrOverlapKeepOnlyTheirOwnBytes) {
  HANDLE first = Open(PRINTER_ACCESS_USE);
  HANDLE second = Open(PRINTER_ACCESS_USE);
  std::u16string doc = u"Part";
  DOC_INFO_1W info{doc.data(), nullptr, nullptr};
  // Succeeds when the call does and the count it reports covers the whole text, so a short write
  // fails the assertion. The cast is needed because WritePrinter takes a non-const pointer.
  auto write = [](HANDLE printer, const std::string& text) {
    DWORD written = 0;
    return WritePrinter(printer, const_cast<char*>(text.data()), static_cast<DWORD>(text.size()), &written) &&
           written == text.size();
  };
  const auto bytes = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
  const DWORD a = StartDocPrinterW(first, 1, reinterpret_cast<LPBYTE>(&info));
  const DWORD b = StartDocPrinterW(second, 1, reinterpret_cast<LPBYTE>(&info));
  ASSERT_TRUE(a != 0 && b != 0);
  // The writes alternate between two open jobs, so gathered bytes have to be kept per job and not
  // in one shared buffer.
  ASSERT_TRUE(write(first, "first job") && write(second, "second") && write(first, " goes on"));
  EXPECT_TRUE(EndDocPrinter(first));
  EXPECT_TRUE(AbortPrinter(second));
  // The same handles start new jobs right after an end and an abort; anything left over from
  // "first job goes on" or "second" would turn up in these.
  const DWORD c = StartDocPrinterW(first, 1, reinterpret_cast<LPBYTE>(&info));
  const DWORD d = StartDocPrinterW(second, 1, reinterpret_cast<LPBYTE>(&info));
  ASSERT_TRUE(c != 0 && d != 0);
  ASSERT_TRUE(write(first, "third") && write(second, "4"));
  EXPECT_TRUE(EndDocPrinter(second));
  EXPECT_TRUE(EndDocPrinter(first));
  EXPECT_EQ(kvt::spool::JobBytes(a), bytes("first job goes on"));
  // An aborted job still reads back the bytes it had taken.
  EXPECT_EQ(kvt::spool::JobBytes(b), bytes("second"));
  EXPECT_EQ(kvt::spool::JobBytes(c), bytes("third"));
  EXPECT_EQ(kvt::spool::JobBytes(d), bytes("4"));
  ClosePrinter(first);
  ClosePrinter(second);
}

}  // namespace
