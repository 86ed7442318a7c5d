/*
 * Keeps the two module names as a table in code and ties them to a module instance by string ID,
 * or releases them again.
 */
#include "core/util/driver_module_strings.h"

#include "platform/res/module_strings.h"

namespace {

constexpr kvt::res::ModuleString kDriverModuleStrings[] = {
    {kDmaLibraryNameString, u"kvtdma.dll"},
    {kResourceModuleNameString, u"kvtres.vrm"},
};

}  // namespace

void driver_bindModuleStrings(HINSTANCE driverInstance) {
  kvt::res::BindModuleStrings(driverInstance, kDriverModuleStrings);
}

void driver_unbindModuleStrings(HINSTANCE driverInstance) { kvt::res::UnbindModuleStrings(driverInstance); }
