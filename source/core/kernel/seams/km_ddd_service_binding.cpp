// The device-description reader's services in kvtrender: resource modules are engine modules from
// the driver directory, their strings read with km_LoadString; the locale answers are the kernel's.
#include "core/ddd/ddd_services.h"
#include "core/kernel/services/km_resource.h"
#include "core/util/ddd_service_binding.h"
#include "core/util/resource_service.h"
#include "platform/engine/engine_module.h"

namespace {

HMODULE Load(LPCWSTR path) { return static_cast<HMODULE>(EngLoadModule(const_cast<LPWSTR>(path))); }
int LoadString(HMODULE module, UINT id, LPWSTR buffer, int cch) { return km_LoadString(module, id, buffer, cch); }
void Unload(HMODULE module) { EngFreeModule(module); }

const DddResourceServices kResources = {qvlib_DriverDirectory, Load, LoadString, Unload};

}  // namespace

void util_InstallDddServices() { util_InstallDddServicesWith(&kResources); }
