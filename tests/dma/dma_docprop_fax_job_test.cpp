// A document-property file an outside program writes with DMA_ExtractDocProp, read back by a fax job:
// the send sheet of the fax variant's document start loads its non-device settings and destinations,
// and the job printed with the devmode the sheet returned carries them to the device.
#include "dma_api_fixture.h"

#include "core/nondev/nondev_blocks.h"
#include "core/tempreg/driver_temp_path.h"
#include "support/tool_run.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kvt::test {
namespace {

class DmaDocPropFaxJobTest : public DmaApiTest {
 protected:
  static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

  // The model's default long devmode, as kvtdm writes it, loaded into the caller's devmode.
  void LoadDefaultDevmode() {
    const ToolRun made = RunTool(root(), "kvtdm", "new " + root() + "/default.dm");
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const std::string bytes = ReadHostFile(root() + "/default.dm");
    ASSERT_EQ(bytes.size(), devmode.size());
    std::memcpy(devmode.data(), bytes.data(), bytes.size());
  }

  // A destination in slot index of the caller's fax block.
  void PutDestination(WORD index, const std::u16string& number, const std::u16string& name) {
    FaxAddressData record{};
    std::memcpy(record.number, number.c_str(), number.size() * 2);
    std::memcpy(record.name, name.c_str(), name.size() * 2);
    std::memcpy(fax.data() + sizeof(FaxAddressHeaderInfo) + index * sizeof record, &record, sizeof record);
  }
};

// The outside program's fax block has room for three destinations and holds one: the file it writes
// still loads in the send sheet, so the job goes to that destination from that sender.
TEST_F(DmaDocPropFaxJobTest, AFaxJobPrintsWithTheSettingsOfAnExtractedFile) {
  LoadDefaultDevmode();
  WCHAR path[MAX_PATH] = {};
  ASSERT_TRUE(drvtmp_CreateFile(path));
  SetItemText(0x0176, path);
  SetItem(0x01B7, 8, 1, 1);
  SetItemText(0x071C, u"Outside Sender");
  SetItem(0x0178, 3, 2, 1);  // with a cover sheet, which shows the sender

  std::memcpy(fax.data(), kFaxBlockTag, sizeof kFaxBlockTag);
  PutDestination(0, u"0311112222", u"Ann Lee");
  ASSERT_EQ(DMA_SetFaxAddressNum(&info, 1, 0), DMA_OK);

  std::vector<BYTE> nonDev(sizeof(NonDevHeader) + kNonDevDatSize);
  NonDevHeader header{};
  std::memcpy(header.szTag, kNonDevTag, sizeof header.szTag);
  header.dwVersion = kNonDevBlockVersion;
  header.dwBytes = kNonDevDatSize;
  std::memcpy(nonDev.data(), &header, sizeof header);
  std::memcpy(nonDev.data() + sizeof header, devmode.data() + kDevmodeShortSize, kNonDevDatSize);
  ZpkInfoHeader addOn{};
  std::memcpy(addOn.szTag, kZpkInfoTag, sizeof addOn.szTag);
  ASSERT_EQ(DMA_ExtractDocProp(&info, nonDev.data(), static_cast<uint32_t>(nonDev.size()), &addOn, sizeof addOn,
                               fax.data(), static_cast<uint32_t>(fax.size())),
            DMA_OK);

  // The application hands the short devmode, which names the file, to its printer DC.
  std::ofstream(root() + "/app.dm", std::ios::binary)
      .write(reinterpret_cast<const char*>(devmode.data()), kDevmodeShortSize);
  std::ofstream(root() + "/send.ui") << "open 4000\nshow\nok\n";
  const ToolRun sheet = RunTool(root(), "kvtui",
                                "--printer 'Ormix MF C4500' --variant fax --mode send --devmode " + root() +
                                    "/app.dm --save-devmode " + root() + "/sent.dm --dump-settings --script " + root() +
                                    "/send.ui --out " + root());
  ASSERT_EQ(sheet.exitCode, 0) << sheet.err << sheet.out;
  EXPECT_TRUE(Has(sheet.out, "4002 ListBox \"\" selection -1 [\"0311112222     Ann Lee")) << sheet.out;
  EXPECT_TRUE(Has(sheet.out, "fax destinations\n  \"0311112222\" \"Ann Lee\"")) << sheet.out;
  EXPECT_TRUE(Has(sheet.out, "0x071C Sender name (SndSenderName) = \"Outside Sender\"")) << sheet.out;

  std::ofstream(root() + "/fax.job") << "document \"Outside\"\nvariant fax\nfax \"0622223333\" \"Bo Mori\" \"\" 0\npage\n  text 300 300 \"Fax page\"\n";
  const ToolRun job = RunTool(root(), "kvtprint",
                              "--devmode " + root() + "/app.dm --device " + root() + "/out.prn " + root() + "/fax.job " +
                                  root() + "/out.kvt");
  ASSERT_EQ(job.exitCode, 0) << job.err << job.out;
  const ToolRun dump = RunTool(root(), "kvtdump", root() + "/out.prn");
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  EXPECT_TRUE(Has(dump.out, "@FANU=0622223333")) << dump.out;
  EXPECT_TRUE(Has(dump.out, "Outside Sender")) << dump.out;
}

}  // namespace
}  // namespace kvt::test
