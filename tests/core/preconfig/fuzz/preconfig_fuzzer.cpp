// Pre-configuration files from arbitrary bytes: opened for the colour model (its own section, the
// default section), every value and flag of a range of items asked, the values applied to a default
// devmode and printer data, and the version comment read.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/preconfig/preconfig.h"
#include "driver_sandbox.h"
#include "platform/win/module.h"
#include "platform/win/win32.h"

namespace {

kvt::test::DriverSandbox* g_sandbox = nullptr;
// The model's defaults, made once; the file's values are applied to a copy of them.
std::vector<BYTE> g_defaults(kDevmodeLongSize), g_printerData(kPrinterDataSize);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_sandbox = new kvt::test::DriverSandbox;
  return g_sandbox->Start() && cdm_SetDefaultDevmode(g_sandbox->ddd, g_defaults.data(), g_printerData.data(),
                                                     kvt::test::kSandboxPrinter)
             ? 0
             : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  g_sandbox->WriteDriverFile(kvt::test::kColorPreConfig, std::string(reinterpret_cast<const char*>(data), size));
  const std::u16string path = kvt::DriverDirectory() + u"\\" + kvt::test::kColorPreConfig;
  for (const char16_t* model : {u"Ormix MF-C4500", u"Other model"}) {
    PreConfigData* config = PreConfig_OpenFileEx(model, path.c_str());
    if (config == nullptr) continue;
    for (DDMID id : {0x0010, 0x000D, 0x000F, 0x0011, 0x0103, 0x0140, 0x0150, 0x0701, 0x1001, 0x2001, 0x200D}) {
      WORD flags = 0;
      LONG value = 0;
      PreConfig_GetPropertyFlg(id, config, &flags);
      PreConfig_IsEnforcedProperty(id, config);
      PreConfig_GetDefaultData(id, config, &value);
    }
    for (int mode : {kPrCfgWriteDefaultsAndEnforced, kPrCfgWriteEnforced}) {
      std::vector<BYTE> devmode = g_defaults, printerData = g_printerData;
      PreConfig_SetAllDataToDDM(config, mode, devmode.data(), printerData.data());
    }
    PreConfig_CloseFileEx(config);
    LPWSTR comment = PreConfig_GetPrCfgVersionComment(model, path.c_str());
    if (comment != nullptr) GlobalFree(comment);
  }
  return 0;
}
