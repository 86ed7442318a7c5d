// The model's default send-sheet form is copied into the output in blocks; the first write the
// output refuses ends the copy, and the rest of the file is never read.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/win32.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/spool/fax/send_sheet.h"
#include "winnt4.0/spool/out/drvio.h"

namespace kvt::test {
namespace {

class DefaultFormCopyTest : public SandboxTest {};

TEST_F(DefaultFormCopyTest, ARefusedWriteStopsTheCopyAfterTheFirstBlock) {
  std::vector<BYTE> form(40000, 0x5A);
  HANDLE file = drvio_file_open(u"C:\\faxform.zfd", 1);
  DWORD done = 0;
  ASSERT_TRUE(drvio_file_write(file, form.data(), static_cast<DWORD>(form.size()), &done));
  drvio_file_seekSet(file, 0);
  // A job whose output is not open: every write is refused.
  SplJobContext context;
  EXPECT_EQ(cfax_getDefaultFaxForm(&context, file), -1);
  EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 16384u) << "one block read, the rest left unread";
  drvio_file_close(file);
}

}  // namespace
}  // namespace kvt::test
