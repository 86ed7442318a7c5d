// Test helpers for the device-description reader.
#include "ddd_test_model.h"

namespace ddd_test {

// Parses the text anew on each call, so a test can edit its node without affecting another. Tests
// rely on the exact ids, order and numbers here, for example size 4 as the fourth size and paper
// 262 as the second paper, because some of them patch compiled bytes at offsets worked out from
// those positions.
YAML::Node minimalSource() {
  return YAML::Load(R"(
file_name: TEST.DDD
linked_file_name: TESTL.DDD
version_text: "T:1.2.3"
format_version: 0x1600
model_name: Test model
printer_info:
  capabilities_0: 0
  resource_modules: [strings.vrm, more.vrm]
  more_libraries: [adc.dll, a.cfg, b.cfg, "", recip, "", "", seven.dll]
sizes:
  - {id: 1, lower: [2100, 2970], upper: [2100, 2970]}
  - {id: 2, lower: [2000, 2870], upper: [2000, 2870]}
  - {id: 3, lower: [50, 50], upper: [60, 60]}
  - {id: 4, lower: [1000, 1400], upper: [3000, 4300]}
papers:
  - {id: 9, name: A4, paper_size: 1, imageable_size: 2, margins: 3, duplex: 1, duplex_size: 4, additional_flag: 7}
  - {id: 262, name: Custom, paper_size: 4, imageable_size: 4, margins: 3, duplex_size: 0}
input_trays:
  - {id: 7, name: Auto, size: 4, papers: [9, 262], feeds: [1, 2]}
document_items:
  - {id: 0x0008, name: Paper size, select_method: 2, default_index: 2, select_items: [1, 2]}
document_option_items:
  - {id: 1, name: A4, ref_category: 10, ref_id: 9, size: 1, conflicts: [1], value: {type: i16, value: 9}, icon: 1}
  - {id: 2, name: Custom, ref_category: 10, ref_id: 262, value: {type: i16, value: 262}}
conflicts:
  - {id: 1, rule: {op: 1, id: 0x0010, value: {type: i16, value: 2}}, action: 2, message: No duplex}
zolt_commands:
  - {id: 1, command: "%", argument: here}
icons:
  - {id: 1, data: "0102030405"}
)");
}

dddc::CompiledModel compile(const YAML::Node& source, uint32_t formatVersion) {
  dddc::CompileOptions options;
  options.formatVersion = formatVersion;
  return dddc::compileModel(source, options);
}

// Opens and version-checks the main file first, then the linked file if the model has bytes for
// one. Each step runs only while the result is still DDD_OK, so result() keeps the first failure.
// Without a linked file, linked_ stays zeroed and the result is the main file's. The linked file
// is opened against main_, which must therefore be open already.
OpenModel::OpenModel(const dddc::CompiledModel& model) {
  main_.fileNumber = DDD_FILE_MAIN;
  result_ = DFILE_OpenImage(&main_, model.main.bytes.data(), static_cast<DWORD>(model.main.bytes.size()), nullptr);
  main_.fileNumber = DDD_FILE_MAIN;
  if (result_ == DDD_OK) result_ = ddd_VersionCheck(&main_);
  if (result_ == DDD_OK && !model.linked.bytes.empty()) {
    result_ = DFILE_OpenImage(&linked_, model.linked.bytes.data(), static_cast<DWORD>(model.linked.bytes.size()), &main_);
    linked_.fileNumber = DDD_FILE_LINKED;
    if (result_ == DDD_OK) result_ = ddd_VersionCheck(&linked_);
  }
}

// Closes in reverse order of opening. Both calls run even if an open failed or there was no linked
// file.
OpenModel::~OpenModel() {
  DFILE_CloseFileX(&linked_);
  DFILE_CloseFileX(&main_);
}

std::string sampleModelPath(const char* fileName) { return std::string(KVT_BIN_DIR) + "/" + fileName; }

}  // namespace ddd_test
