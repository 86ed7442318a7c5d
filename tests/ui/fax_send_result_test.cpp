// OK of the fax send sheet: the recipient file and the long devmode naming it, or a clean failure.
#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/tempreg/driver_temp_path.h"
#include "driver_fixture.h"
#include "fax/fax_send_result.h"
#include "framework/ui_fax_address.h"
#include "platform/win/path_map.h"
#include "platform/win/test_hooks.h"
#include "support/temp_files.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

namespace kvt::test {
namespace {

// The fixture wires a sheet table to its own devmode, printer data and recipient list, and Store
// passes it on with a hand-built header, as pressing OK would. The success test follows the path
// item in the output to the file it names. The failure test fills the output with a marker byte
// first, so that any write to its start shows.
constexpr WORD kFaxAddressPath = 0x0177;

class FaxSendResultTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    fax_.recipients.resize(2);
    table_.uiData = &ui_;
    // The table holds pointers to the fixture's members, so a test can change fax_ between calls
    // without wiring the table again.
    table_.current = {reinterpret_cast<KVTDEVMODE*>(dm()), reinterpret_cast<PrinterData*>(pd()), &fax_, 0, nullptr};
  }
  LONG Store(DEVMODEW* output) {
    DOCUMENTPROPERTYHEADER header{};
    header.cbSize = 28;
    header.pdmOut = output;
    header.fMode = DM_COPY;
    return ui_StoreFaxSendResult(&table_, &header);
  }
  // Store sets no output length in the header, so the size allocated here is all that tells a
  // short output from a long one.
  BYTE* Block(SIZE_T bytes) {
    auto* block = static_cast<BYTE*>(GlobalAlloc(GMEM_FIXED, bytes));
    std::memset(block, 0xA5, bytes);
    return block;
  }
  UiData ui_{};
  UiFaxAdrInfo fax_{};
  UiLParamTbl table_{};
};

TEST_F(FaxSendResultTest, RecipientFileAndLongDevmode) {
  BYTE* output = Block(kDevmodeLongSize);
  ASSERT_EQ(Store(reinterpret_cast<DEVMODEW*>(output)), 1);
  DWORD type = DdmTypeWStr, size = 0;
  ULONG_PTR value = 0;
  // The value comes back as an address, so the text is copied into a string before the output is
  // freed.
  ASSERT_EQ(ddm_GetValue(kFaxAddressPath, output, pd(), &type, &size, &value), DdmOk);
  const std::u16string path = reinterpret_cast<LPCWSTR>(value);
  EXPECT_TRUE(drvtmp_IsDriverTempPath(path.c_str()));
  EXPECT_EQ(ReadHostFile(kvt::HostPath(path)).size(), 1442u + 2 * 742);
  struct stat st {};  // the recipients' box passwords are the user's alone
  ASSERT_EQ(stat(kvt::HostPath(path).c_str(), &st), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The sheet's current devmode is dm(), so equality over the whole length shows that the path was
  // stored there as well as in the output.
  EXPECT_EQ(std::memcmp(output, dm(), kDevmodeLongSize), 0);
  GlobalFree(output);
}

// A failure leaves the caller's devmode as it was: never a devmode naming an empty file.
TEST_F(FaxSendResultTest, FailuresLeaveTheOutputAlone) {
  struct Case {
    const char* what;
    SIZE_T block;
    size_t recipients;
    bool tempFolder;
  } cases[] = {
      {"output shorter than the long devmode", kDevmodeShortSize, 2, true},
      {"list longer than the store keeps", kDevmodeLongSize, kFaxMaxDestinations + 1, true},
      {"no file can be made", kDevmodeLongSize, 2, false},
  };
  for (const Case& c : cases) {
    fax_.recipients.assign(c.recipients, FaxAddressData{});
    // Nothing in the loop takes this back, so the case that sets it has to stay last.
    if (!c.tempFolder) NoTempFileCanBeMade(kDrvTmpFaxAddressFallback);
    BYTE* output = Block(c.block);
    EXPECT_EQ(Store(reinterpret_cast<DEVMODEW*>(output)), -1) << c.what;
    // 0xA5 is Block's fill; a devmode copied over it would replace this first byte.
    EXPECT_EQ(output[0], 0xA5) << c.what;
    GlobalFree(output);
  }
  EXPECT_EQ(Store(nullptr), -1);
}

}  // namespace
}  // namespace kvt::test
