/*
 * Checks how pre-configuration files are parsed and how their values reach a devmode and the
 * printer data. Each test first writes a small file, then either opens it directly by model name
 * and path or opens the whole model, whose handle then carries the parsed data as preConfig. From
 * there cdm_SetDefaultDevmode applies the values, and the tests read the items back. The order
 * matters: the file has to be on disk before the model is opened.
 */
#include "core/preconfig/preconfig.h"

#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_handlers.h"
#include "core/fields/cdm_merge.h"
#include "driver_fixture.h"
#include "platform/win/module.h"
#include "platform/win/test_hooks.h"
#include "platform/win/win32.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kvt::test::kColorModel;
using kvt::test::kColorPreConfig;

// The tests close only what they got from PreConfig_OpenFileEx themselves; the preConfig of a
// model handle is left to that handle.
class PreConfigTest : public kvt::test::DriverTest {
 protected:
  // Writes the colour model's pre-configuration file and opens the model.
  CdddHandle* OpenWith(const std::string& text) {
    WriteDriverFile(kColorPreConfig, text);
    return OpenModel(kColorModel);
  }
  // Reads one item from the fixture's devmode and printer data. A failed read is reported through
  // EXPECT and returns 0, because a function with a return value cannot use ASSERT.
  LONG Item(DDMID id) {
    DWORD type = 0, size = 0;
    ULONG_PTR value = 0;
    EXPECT_EQ(ddm_GetValue(id, dm(), pd(), &type, &size, &value), DdmOk) << std::hex << id;
    return static_cast<LONG>(value);
  }
  std::u16string path() const { return kvt::DriverDirectory() + u"\\" + kColorPreConfig; }
};

TEST_F(PreConfigTest, ModelSectionIsFoundWithUnderscoresElseDefault) {
  WriteDriverFile(kColorPreConfig,
                  "[default]\nduplex.default=2\n[ORMIX_MF_C4500]\nduplex.default=1\n[Ormix_P_M2200]\n"
                  "COMMENT=v1.0 for the printer\n");
  // Matching ignores case and takes the space and the hyphen as underscores, so "Ormix MF-C4500"
  // finds [ORMIX_MF_C4500] and its 1 rather than the 2 under [default].
  PreConfigData* data = PreConfig_OpenFileEx(u"Ormix MF-C4500", path().c_str());
  ASSERT_NE(data, nullptr);
  LONG value = 0;
  EXPECT_EQ(PreConfig_GetDefaultData(0x0010, data, &value), TRUE);
  EXPECT_EQ(value, 2) << "file value 1 is stored as 2";
  PreConfig_CloseFileEx(data);
  // No section fits this name, so [default] answers: its duplex 2 is stored as 3, one higher just
  // as 1 became 2.
  data = PreConfig_OpenFileEx(u"Other/model", path().c_str());
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(PreConfig_GetDefaultData(0x0010, data, &value), TRUE);
  EXPECT_EQ(value, 3);
  PreConfig_CloseFileEx(data);
  // A slash counts as an underscore too. The returned comment belongs to the caller, who frees it
  // with GlobalFree.
  LPWSTR comment = PreConfig_GetPrCfgVersionComment(u"Ormix P/M2200", path().c_str());
  ASSERT_NE(comment, nullptr);
  EXPECT_EQ(std::u16string(comment), u"v1.0 for the printer");
  GlobalFree(comment);
  EXPECT_EQ(PreConfig_OpenFileEx(u"Ormix MF-C4500", u"c:\\missing.cfg"), nullptr);
}

// Every value name, in any case, stands for its number (the job type takes 0 to 4 as they are).
TEST_F(PreConfigTest, EachValueNameGivesItsNumber) {
  struct Case {
    const char* name;
    LONG value;
  } cases[] = {
      {"on", 1},           {"off", 0},          {"true", 1},         {"false", 0},        {"auto_color", 0},
      {"gray", 1},         {"color", 2},        {"hide", 0},         {"dimout", 1},       {"show", 2},
      {"normal_print", 0}, {"secure_print", 1}, {"sample_print", 2}, {"box_print", 3},    {"delay_print", 4},
      {"Delay_Print", 4},  {"3", 3},
  };
  for (const Case& c : cases) {
    WriteDriverFile(kColorPreConfig, std::string("[Ormix_MF_C4500]\nJobType.default=") + c.name + "\n");
    PreConfigData* data = PreConfig_OpenFileEx(u"Ormix MF-C4500", path().c_str());
    ASSERT_NE(data, nullptr) << c.name;
    // Starts at -1 so that an output left untouched cannot pass for the expected 0 of names such
    // as "off" or "hide".
    LONG value = -1;
    EXPECT_EQ(PreConfig_GetDefaultData(0x014E, data, &value), TRUE) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
    PreConfig_CloseFileEx(data);
  }
}

TEST_F(PreConfigTest, DefaultsGoThroughTheValueMapsIntoNewDevmodes) {
  // Each line tries another path: duplex and staple are stored one higher than written (1 becomes
  // 2, 9 becomes 10), purple is no known name, and the last two values test the length limit.
  CdddHandle* handle = OpenWith(
      "[Ormix_MF_C4500]\nduplex.default=1\nstaple.default=9\nColorMode.default=purple\n"
      "JobType.default=0000000000000000000000000000004\npunch.default=00000000000000000000000000000042\n");
  ASSERT_NE(handle, nullptr);
  ASSERT_NE(handle->preConfig, nullptr);
  ASSERT_EQ(cdm_SetDefaultDevmode(handle, dm(), pd(), u"P"), TRUE);
  EXPECT_EQ(Item(0x0010), 2);
  EXPECT_EQ(Item(0x0140), 10);
  EXPECT_EQ(Item(0x010E), 0) << "a value that is neither a name nor a number counts as 0";
  EXPECT_EQ(Item(0x014E), 4) << "31 characters are taken whole";
  // The digits 42 stand at the very end, behind the cut, so only zeros are left to convert.
  EXPECT_EQ(Item(0x0155), 0) << "a longer value is cut to 30 characters";
  EXPECT_EQ(PreConfig_IsEnforcedProperty(0x0010, handle->preConfig), FALSE);
}

TEST_F(PreConfigTest, EnforcedValuesSurviveAMergeAndDisplayLinesGiveFlags) {
  // The default 0 and the enforced 1 compete for the same item; the enforced one wins and is
  // stored as 2. The display lines use a name (dimout), a valid number (0 for hide) and a number
  // out of range.
  CdddHandle* handle = OpenWith("[Ormix_MF_C4500]\nduplex.default=0\nduplex.enforced=1\nduplex.display=dimout\n"
                                "staple.display=0\npunch.display=7\n");
  ASSERT_NE(handle, nullptr);
  WORD flags = 0;
  ASSERT_EQ(PreConfig_GetPropertyFlg(0x0010, handle->preConfig, &flags), TRUE);
  EXPECT_EQ(flags, kPrCfgEnforced | kPrCfgDimout);
  ASSERT_EQ(PreConfig_GetPropertyFlg(0x0140, handle->preConfig, &flags), TRUE);
  EXPECT_EQ(flags, kPrCfgHide);
  EXPECT_EQ(PreConfig_GetPropertyFlg(0x0155, handle->preConfig, &flags), FALSE) << "display 7 is ignored";

  ASSERT_EQ(cdm_SetDefaultDevmode(handle, dm(), pd(), u"P"), TRUE);
  EXPECT_EQ(Item(0x0010), 2);
  DEVMODEW in{};
  in.dmSpecVersion = 0x0401;
  in.dmSize = sizeof in;
  // The merge takes over only members named in dmFields, so without DM_DUPLEX the value 1 below
  // would not challenge the enforced 2.
  in.dmFields = DM_DUPLEX;
  in.dmDuplex = 1;
  ASSERT_EQ(cdm_ModifyDevmode(handle, reinterpret_cast<KVTDEVMODE*>(dm()), &in, pd(), nullptr, kCdmOpCheck), TRUE);
  EXPECT_EQ(Item(0x0010), 2) << "the enforced value is written back after the merge";
}

TEST_F(PreConfigTest, MacrosSwitchTheirBundleOnlyWhenOn) {
  CdddHandle* handle = OpenWith("[Ormix_MF_C4500]\nUSE_SPECIAL1=on\nMONOCOLOR_PRINT=off\n");
  ASSERT_NE(handle, nullptr);
  WORD flags = 0;
  ASSERT_EQ(PreConfig_GetPropertyFlg(0x1421, handle->preConfig, &flags), TRUE);
  EXPECT_EQ(flags, 0x12);
  EXPECT_EQ(PreConfig_IsEnforcedProperty(0x1421, handle->preConfig), TRUE);
  // MONOCOLOR_PRINT=off leaves the colour item without any flags, the same answer as for an item
  // the file does not mention.
  EXPECT_EQ(PreConfig_GetPropertyFlg(0x010E, handle->preConfig, &flags), FALSE);
  ASSERT_EQ(cdm_SetDefaultDevmode(handle, dm(), pd(), u"P"), TRUE);
  EXPECT_EQ(Item(0x1421), 1);

  PreConfig_SetAllDataToDDM(handle->preConfig, kPrCfgWriteEnforced, dm(), pd());
  // Null data is refused with FALSE.
  EXPECT_EQ(PreConfig_SetAllDataToDDM(nullptr, kPrCfgWriteEnforced, dm(), pd()), FALSE);
}

TEST_F(PreConfigTest, SingleFileModelIsConfiguredByItsMainFilesName) {
  // This model's file is named after its main file, not after the model; the section inside still
  // carries the model name with underscores.
  WriteDriverFile(u"PM2200.cfg", "[Ormix_P_M2200]\nduplex.default=1\n");
  CdddHandle* handle = OpenModel(kvt::test::kMonoModel);
  ASSERT_NE(handle, nullptr);
  LPWSTR name = PreConfig_GetPreConfigFileName(handle);
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(std::u16string(name).ends_with(u"PM2200.cfg"));
  GlobalFree(name);
  ASSERT_NE(handle->preConfig, nullptr);
  ASSERT_EQ(cdm_SetDefaultDevmode(handle, dm(), pd(), u"P"), TRUE);
  EXPECT_EQ(Item(0x0010), 2);
}

}  // namespace
