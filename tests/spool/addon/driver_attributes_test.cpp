// The driver attributes the hidden-mark add-on asks for, read from the sample model's devmode and
// printer data: registered with the add-on, and a conflict with the mark stops the output.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hidden_mark_printer_fixture.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"
#include "sandbox_printer.h"
#include "support/sandbox_fixture.h"
#include "winnt4.0/spool/addon/hidden_mark_output.h"
#include "winnt4.0/addon/zpk_attr_list.h"

namespace {

// Prints a small spool file through jobOutput_ForVeltrace into an output that only counts bytes
// and notes whether it was opened. The job's copy count is written into the devmode first, which
// lets one test find it again among the attributes handed to the add-on and another provoke a
// conflict. The last test calls the attribute list functions directly with null and empty
// arguments. The spool file, settings and printer buffers belong to the fixture and have to stay
// in place while a job prints.
class CountingOutput : public MarkedCopyOutput {
 public:
  bool OpenJobOutput() override { return opened = true; }
  bool OpenPrinterJob() override { return true; }
  bool Write(const BYTE* /*data*/, DWORD size) override {
    bytes += size;
    return true;
  }
  bool ClosePrinterJob() override { return true; }
  void CloseJobOutput() override {}
  bool opened = false;
  DWORD bytes = 0;
};

class DriverAttributesTest : public HiddenMarkPrinterTest {
 protected:
  void SetUp() override {
    HiddenMarkPrinterTest::SetUp();
    // The job names this file as its spool data, so it must exist and be closed before printing
    // starts.
    HANDLE file = CreateFileW(u"C:\\spool.tmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, "JOB", 3, &written, nullptr);
    CloseHandle(file);
  }

  // One marked copy of a job printed with `copies` copies.
  int Print(WORD copies, CountingOutput& out) {
    // The devmode is a plain byte buffer here, so the count is copied in at its offset rather than
    // assigned through a typed pointer.
    std::memcpy(printer_.devmode.data() + kCopiesAt, &copies, sizeof copies);
    HiddenMarkJob job;
    job.printerName = u"Office MFP";
    job.modelName = u"MF-C4500";
    job.langId = 1041;
    job.settings = ZpkSettings{static_cast<DWORD>(settings_.size()), settings_.data(), 0, nullptr};
    job.markedOutputs = 1;
    job.clientData = clientData_;
    job.spoolFile = u"C:\\spool.tmp";
    job.devmode = printer_.devmode.data();
    job.printerData = printer_.printerData.data();
    return jobOutput_ForVeltrace(job, out);
  }

  std::vector<BYTE> settings_{1, 0, 0, 0, 'X'};
  BYTE clientData_[kZpkClientDataSize] = {};
};

TEST_F(DriverAttributesTest, AttributesTheAddOnNamesAreRegisteredWithTheirValues) {
  // Held here so that what the add-on was given outlives the client's release of it.
  HMODULE addon = LoadLibraryW(u"C:\\Program Files\\Veltrace\\qvzpk.dll");
  ASSERT_NE(addon, nullptr);
  CountingOutput out;
  ASSERT_EQ(Print(2, out), 0);
  EXPECT_GT(out.bytes, 0u);
  const auto taken = kvt::ProcAs<PFN_qvzpk_test_DriverAttrs>(GetProcAddress(addon, "qvzpk_test_DriverAttrs"));
  ASSERT_NE(taken, nullptr);
  // Room for four, though two are expected, so an extra attribute would change the returned count.
  QvzpkAttribute attributes[4] = {};
  ASSERT_EQ(taken(attributes, 4), 2);
  EXPECT_EQ(attributes[0].dmaId, 0x000C);
  // The 2 is the copy count passed to Print, which shows that the value came from the devmode.
  EXPECT_EQ(attributes[0].value, 2u);
  EXPECT_EQ(attributes[0].size, sizeof(QvzpkAttribute));
  EXPECT_EQ(attributes[1].dmaId, 0x010E);
  FreeLibrary(addon);
}

TEST_F(DriverAttributesTest, AConflictWithTheMarkPrintsNothing) {
  CountingOutput out;
  // 150 copies conflict with the mark. The output was not even opened, so the check comes before
  // any printing.
  EXPECT_EQ(Print(150, out), -1);
  EXPECT_FALSE(out.opened);
}

TEST(DriverAttributeList, NullArgumentsAndEmptyHandles) {
  // An empty block is not the same as a null pointer: null gives kZpkBadArguments, while a block
  // without a handle gives kZpkEmptyHandle.
  ZpkHandleBlock empty{nullptr, 0};
  ZpkDrvAttrList* list = nullptr;
  BYTE devmode[8] = {}, printerData[8] = {};
  EXPECT_EQ(zpk_ctrl_CreateDrvAttrList(nullptr, devmode, printerData, &list), kZpkBadArguments);
  EXPECT_EQ(zpk_ctrl_CreateDrvAttrList(&empty, devmode, printerData, &list), kZpkEmptyHandle);
  EXPECT_EQ(list, nullptr);
  ZpkDrvAttrList none{nullptr, 0};
  ZpkSettings settings{};
  EXPECT_EQ(zpk_ctrl_ValidateSetting(nullptr, &empty, &none, &settings), kZpkEmptyHandle);
  // The handle is empty here too, but the empty list decides the result.
  EXPECT_EQ(zpk_ctrl_RegisterDrvAttrList(&empty, &none), kZpkBadArguments);
  EXPECT_EQ(zpk_ctrl_DeleteDrvAttrList(nullptr), kZpkBadArguments);
}

}  // namespace
