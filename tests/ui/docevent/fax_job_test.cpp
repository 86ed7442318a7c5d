// A fax job of the fax variant through a printer DC: the recipients the printer keeps go to an
// address file, which the document start reads back and sends to kvtrender with one job header
// per destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/zolt/fax_records.h"
#include "docevent_dc_fixture.h"
#include "platform/gdi/gdi_printer.h"
#include "platform/win/file.h"

namespace kvt::test {
namespace {

constexpr int kSetFaxAddressInfo = 0x5024, kSetJclHeader = 0x5025;

std::vector<BYTE> Recipients(const std::vector<std::u16string>& numbers) {
  std::vector<BYTE> block(FaxAddressInfoSize(static_cast<DWORD>(numbers.size())), 0);
  auto* header = reinterpret_cast<FaxAddressHeaderInfo*>(block.data());
  std::char_traits<char16_t>::copy(header->tag, kFaxAddressTag, 8);
  header->count = static_cast<WORD>(numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) {
    auto* data = reinterpret_cast<FaxAddressData*>(block.data() + kFaxAddressHeaderSize + i * kFaxAddressDataSize);
    std::char_traits<char16_t>::copy(data->number, numbers[i].c_str(), numbers[i].size());
    std::char_traits<char16_t>::copy(data->name, u"Office", 6);
  }
  return block;
}

DWORD U32(const std::vector<BYTE>& bytes, size_t at) {
  DWORD value = 0;
  if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 4);
  return value;
}

class FaxJob : public DocumentEventDcTest {
 protected:
  static print::SandboxPrinterOptions FaxVariant() {
    print::SandboxPrinterOptions options;
    options.configModule = u"kvtfaxui.dll";
    return options;
  }
};

TEST_F(FaxJob, TheKeptRecipientsGoToKvtrenderWithAHeaderEach) {
  DcJob job;
  job.settings = {Item(0x0535, 1), Item(0x017C, 2)};
  job.faxRecipients = Recipients({u"0311112222", u"0333334444"});
  std::string error;
  ASSERT_TRUE(Print(FaxVariant(), job, &error)) << error;
  EXPECT_EQ(InputOf(DOCUMENTEVENT_STARTDOCPOST, kSetFaxAddressInfo), job.faxRecipients);
  const std::vector<BYTE> headers = InputOf(DOCUMENTEVENT_STARTDOCPOST, kSetJclHeader);
  EXPECT_EQ(U32(headers, 0), 2u) << "one header per destination";
}

// The address file is named by the application's devmode: a file that is not one of the driver's
// own temporary files is neither read, sent nor deleted; the kept recipients stand in for it.
TEST_F(FaxJob, AnAddressFileOutsideTheDriversTemporaryFilesIsLeftAlone) {
  CreateDirectoryW(u"C:\\data", nullptr);
  const std::u16string path = u"C:\\data\\keep.txt";
  const std::vector<BYTE> foreign = Recipients({u"0999999999"});
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, foreign.data(), static_cast<DWORD>(foreign.size()), &written, nullptr);
  CloseHandle(file);
  DcJob job;
  job.settings = {Item(0x017C, 1), TextItem(0x0177, path)};
  job.faxRecipients = Recipients({u"0311112222"});
  std::string error;
  ASSERT_TRUE(Print(FaxVariant(), job, &error)) << error;
  EXPECT_EQ(InputOf(DOCUMENTEVENT_STARTDOCPOST, kSetFaxAddressInfo), job.faxRecipients);
  EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "the named file is not deleted";
}

TEST_F(FaxJob, WithoutRecipientsTheJobDoesNotStart) {
  DcJob job;
  job.settings = {Item(0x017C, 1)};
  std::string error;
  EXPECT_FALSE(Print(FaxVariant(), job, &error));
  EXPECT_TRUE(CodesOf(DOCUMENTEVENT_STARTDOCPOST).empty());
}

// The printer variant prints a fax device's job as a printer's: no fax step, no addresses.
TEST_F(FaxJob, ThePrinterVariantSendsNoAddresses) {
  DcJob job;
  job.faxRecipients = Recipients({u"0311112222"});
  std::string error;
  ASSERT_TRUE(Print({}, job, &error)) << error;
  const std::vector<int> post = CodesOf(DOCUMENTEVENT_STARTDOCPOST);
  EXPECT_EQ(std::count(post.begin(), post.end(), kSetFaxAddressInfo), 0);
}

}  // namespace
}  // namespace kvt::test
