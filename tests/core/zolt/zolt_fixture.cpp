/*
 * Implements the helpers the header tests share. A Model compiles a YAML source in memory and
 * opens the resulting images. ZoltTest prepares a sandbox with the driver modules, links its
 * devmode and printer data buffers to input_, writes items through ddm_SetValue and turns the
 * writer's results into strings. SetUp has to succeed before Set or Head can be used.
 */
#include "zolt_fixture.h"

#include "core/devmode/ddm_access.h"
#include "core/util/driver_module_strings.h"
#include "core/util/resource_service.h"
#include "platform/win/test_hooks.h"

#include <gtest/gtest.h>

namespace zolt_test {

// Parses the file anew on each call. Copies of a YAML::Node share one tree, so this lets a test
// change its source without touching another's.
YAML::Node SampleSource(const std::string& name) {
  return YAML::LoadFile(std::string(KVT_SOURCE_DIR) + "/data/models/" + name + ".yaml");
}

Model::Model(const YAML::Node& source) {
  const dddc::CompiledModel compiled = dddc::compileModel(source, dddc::CompileOptions{});
  main_.fileNumber = DDD_FILE_MAIN;
  WORD r = DFILE_OpenImage(&main_, compiled.main.bytes.data(), static_cast<DWORD>(compiled.main.bytes.size()), nullptr);
  // Set again, so that the version check finds the main file's number whatever the open left in
  // the field.
  main_.fileNumber = DDD_FILE_MAIN;
  if (r == DDD_OK) r = ddd_VersionCheck(&main_);
  // The linked image is opened against main_, so the main one must be open and checked first.
  // hasLinked_ turns true only on success; otherwise linked() gives null and the destructor leaves
  // linked_ alone.
  if (r == DDD_OK && !compiled.linked.bytes.empty()) {
    r = DFILE_OpenImage(&linked_, compiled.linked.bytes.data(), static_cast<DWORD>(compiled.linked.bytes.size()),
                        &main_);
    linked_.fileNumber = DDD_FILE_LINKED;
    hasLinked_ = r == DDD_OK;
  }
  // A constructor cannot use ASSERT, which returns from the function, so a bad image is recorded
  // as a failure and the test runs on.
  EXPECT_EQ(r, DDD_OK);
}

// Closes in reverse order, as the linked file was opened with the main one.
Model::~Model() {
  if (hasLinked_) DFILE_CloseFileX(&linked_);
  DFILE_CloseFileX(&main_);
}

void ZoltTest::SetUp() {
  SandboxTest::SetUp();
  ASSERT_TRUE(kvt::test::InstallModule("kvtdma"));
  ASSERT_TRUE(kvt::test::InstallModule("kvtdmtestdrv"));
  ASSERT_TRUE(kvt::test::InstallModule("kvtjobown"));
  // The resource module gives the cover sheet's texts.
  ASSERT_TRUE(kvt::test::InstallFile(std::string(KVT_BIN_DIR) + "/kvtres.vrm", kvt::DriverDirectory() + u"\\kvtres.vrm"));
  driver_ = LoadLibraryW(u"kvtdmtestdrv.dll");
  ASSERT_NE(driver_, nullptr);
  driver_bindModuleStrings(driver_);
  ASSERT_EQ(resource_startToUse(driver_, nullptr), TRUE);
  ASSERT_EQ(ddm_AccessInit(driver_), TRUE);
  jobOwner_ = LoadLibraryW(u"kvtjobown.dll");
  ASSERT_NE(jobOwner_, nullptr);
  kvt::test::SetUserName(u"alice");
  kvt::test::SetComputerName(u"HOST1");
  // Raw pointers into the vectors: tests may refill them but must not resize them.
  input_.devmode = reinterpret_cast<KVTDEVMODE_LONG*>(devmode_.data());
  input_.printerData = reinterpret_cast<PrinterData*>(printerData_.data());
  input_.hardCodeSwitch = 1;
}

void ZoltTest::TearDown() {
  // Done first, while the library that holds the setting is still loaded.
  JobOwnerRefuses(nullptr);
  if (jobOwner_ != nullptr) FreeLibrary(jobOwner_);
  ddm_AccessEnd();
  resource_finishToUse();
  driver_unbindModuleStrings(driver_);
  if (driver_ != nullptr) FreeLibrary(driver_);
  SandboxTest::TearDown();
}

void ZoltTest::Set(DDMID id, LONG value) {
  const DdmItemInfo* item = ddm_FindItem(id);
  ASSERT_NE(item, nullptr) << std::hex << id;
  // The shown type, where the item has one, decides the size. On a little-endian machine the first
  // bytes of value are its low ones, so 3 for a 16-bit item is passed as 03 00.
  const DWORD type = item->shown != DdmTypeSame ? item->shown : item->type;
  const DWORD size = type == DdmTypeI16 || type == DdmTypeU16 ? 2 : type == DdmTypeByte ? 1 : 4;
  ASSERT_EQ(ddm_SetValue(id, devmode_.data(), printerData_.data(), type, size, &value), DdmOk) << std::hex << id;
}

void ZoltTest::SetText(DDMID id, const std::u16string& text) {
  // The call gets the address of this pointer, and its size is in bytes with the terminating null:
  // "0042" counts 10.
  LPCWSTR value = text.c_str();
  ASSERT_EQ(ddm_SetValue(id, devmode_.data(), printerData_.data(), DdmTypeWStr,
                         static_cast<DWORD>((text.size() + 1) * 2), &value),
            DdmOk)
      << std::hex << id;
}

std::string ZoltTest::Head(Model& model, DWORD bufferSize) {
  const INT size = zolt_bufferSizeHead(model.main(), model.linked());
  // Checked before the cast below, which would turn a negative code into a huge size.
  if (size < 0) return "code " + std::to_string(size);
  std::vector<char> buffer(bufferSize != 0 ? bufferSize : static_cast<DWORD>(size));
  const INT r = zolt_getZOLTCommandsHead(model.main(), model.linked(), &input_, buffer.data(),
                                         static_cast<DWORD>(buffer.size()));
  if (r < 0) return "code " + std::to_string(r);
  return std::string(buffer.data(), static_cast<size_t>(r));
}

std::string ZoltTest::Tail(Model& model) {
  std::vector<char> buffer(static_cast<size_t>(zolt_bufferSizeTail(model.main(), model.linked())));
  const INT r = zolt_getZOLTCommandsTail(model.main(), model.linked(), buffer.data(), static_cast<DWORD>(buffer.size()));
  return r < 0 ? "code " + std::to_string(r) : std::string(buffer.data(), static_cast<size_t>(r));
}

void ZoltTest::JobOwnerRefuses(const char* function) {
  // Lets TearDown call this even when SetUp stopped before loading the library.
  if (jobOwner_ == nullptr) return;
  auto set = kvt::ProcAs<void (*)(const char*)>(GetProcAddress(jobOwner_, "kvtjobown_SetRefusing"));
  if (set != nullptr) set(function);
}

}  // namespace zolt_test
