// A fax job of the fax variant through a printer DC: the document start opens the fax send sheet
// (with the recipients the printer keeps), whose OK writes the address file that is read back and
// sent to kvtrender with one job header per destination.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "core/zolt/fax_records.h"
#include "docevent_dc_fixture.h"
#include "platform/gdi/gdi_printer.h"
#include "platform/user/dialog.h"
#include "platform/user/msgbox.h"
#include "platform/user/test_driver.h"
#include "platform/win/file.h"

namespace kvt::test {
namespace {

constexpr int kSetFaxAddressInfo = 0x5024;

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

class FaxJob : public DocumentEventDcTest {
 protected:
  static print::SandboxPrinterOptions FaxVariant() {
    print::SandboxPrinterOptions options;
    options.configModule = u"kvtfaxui.dll";
    return options;
  }
};

// The user types each number with the name "Office" on the send page, adds it, and presses OK.
void TypeOnTheSendSheet(std::vector<std::u16string> numbers) {
  QueueDialogScript([numbers](HWND sheet) {
    HWND page = FindDialog(4000);
    ASSERT_NE(page, nullptr);
    for (const std::u16string& number : numbers) {
      Type(GetDlgItem(page, 4018), number);
      Type(GetDlgItem(page, 4019), u"Office");
      Click(GetDlgItem(page, 4003));
    }
    Ok(sheet);
  });
}

// The numbers and names of a destination block, in order.
std::vector<std::u16string> Destinations(const std::vector<BYTE>& block) {
  std::vector<std::u16string> texts;
  if (block.size() < kFaxAddressHeaderSize) return texts;
  for (size_t at = kFaxAddressHeaderSize; at + kFaxAddressDataSize <= block.size(); at += kFaxAddressDataSize) {
    FaxAddressData data{};
    std::memcpy(&data, block.data() + at, sizeof data);
    texts.push_back(std::u16string(data.number) + u"/" + data.name);
  }
  return texts;
}

TEST_F(FaxJob, TheSheetsRecipientsGoToKvtrenderWithAHeaderEach) {
  TypeOnTheSendSheet({u"0311112222", u"0333334444"});
  DcJob job;
  job.settings = {Item(0x0535, 1)};
  std::string error;
  ASSERT_TRUE(Print(FaxVariant(), job, &error)) << error;
  EXPECT_EQ(Destinations(InputOf(DOCUMENTEVENT_STARTDOCPOST, kSetFaxAddressInfo)),
            (std::vector<std::u16string>{u"0311112222/Office", u"0333334444/Office"}));
  const std::vector<BYTE> headers = InputOf(DOCUMENTEVENT_STARTDOCPOST, kSetJclHeader);
  EXPECT_EQ(U32(headers, 0), 2u) << "one header per destination";
}

// The address file is named by the application's devmode: a file that is not one of the driver's
// own temporary files is neither read, sent nor deleted; the send sheet's recipients stand in for it.
TEST_F(FaxJob, AnAddressFileOutsideTheDriversTemporaryFilesIsLeftAlone) {
  CreateDirectoryW(u"C:\\data", nullptr);
  const std::u16string path = u"C:\\data\\keep.txt";
  const std::vector<BYTE> foreign = Recipients({u"0999999999"});
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, foreign.data(), static_cast<DWORD>(foreign.size()), &written, nullptr);
  CloseHandle(file);
  TypeOnTheSendSheet({u"0311112222"});
  DcJob job;
  job.settings = {Item(0x017C, 1), TextItem(0x0177, path)};
  std::string error;
  ASSERT_TRUE(Print(FaxVariant(), job, &error)) << error;
  EXPECT_EQ(Destinations(InputOf(DOCUMENTEVENT_STARTDOCPOST, kSetFaxAddressInfo)),
            std::vector<std::u16string>{u"0311112222/Office"});
  EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES) << "the named file is not deleted";
}

// The user's OK on an empty list is refused (5015) and the sheet stays; leaving it cancels the job.
TEST_F(FaxJob, WithoutRecipientsTheJobDoesNotStart) {
  ScriptMessageBoxAnswers({IDOK});
  QueueDialogScript([](HWND sheet) { Ok(sheet); });
  DcJob job;
  job.settings = {Item(0x017C, 1)};
  std::string error;
  EXPECT_FALSE(Print(FaxVariant(), job, &error));
  EXPECT_TRUE(CodesOf(DOCUMENTEVENT_STARTDOCPOST).empty());
  EXPECT_EQ(ShownMessageBoxes().size(), 1u);
}

// The recipient a user types on the send page reaches kvtrender in the destination block.
TEST_F(FaxJob, ARecipientTypedOnTheSendSheetIsSent) {
  QueueDialogScript([](HWND sheet) {
    HWND page = FindDialog(4000);
    ASSERT_NE(page, nullptr);
    Type(GetDlgItem(page, 4018), u"0355556666");
    Type(GetDlgItem(page, 4019), u"Dee Ono");
    Click(GetDlgItem(page, 4003));
    Ok(sheet);
  });
  DcJob job;
  job.settings = {Item(0x0535, 1)};
  std::string error;
  ASSERT_TRUE(Print(FaxVariant(), job, &error)) << error;
  const std::vector<BYTE> block = InputOf(DOCUMENTEVENT_STARTDOCPOST, kSetFaxAddressInfo);
  ASSERT_EQ(block.size(), FaxAddressInfoSize(1));
  const auto* sent = reinterpret_cast<const FaxAddressData*>(block.data() + kFaxAddressHeaderSize);
  EXPECT_EQ(std::u16string(sent->number), u"0355556666");
  EXPECT_EQ(std::u16string(sent->name), u"Dee Ono");
  // kvtrender writes the destination into the job's stream.
  const std::string stream(stream_.begin(), stream_.end());
  EXPECT_NE(stream.find("0355556666"), std::string::npos);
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
