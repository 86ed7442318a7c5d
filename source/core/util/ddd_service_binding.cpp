/*
 * Wraps the user-mode module and string calls as plain functions and hands them over as one table
 * for the device-description reader.
 */
#include "core/util/ddd_service_binding.h"

#include "core/ddd/ddd_services.h"
#include "core/util/resource_service.h"
#include "platform/res/resource.h"
#include "platform/win/module.h"

namespace {

HMODULE LoadAsData(LPCWSTR path) {
  // The flag maps the module without running its entry point or loading its imports.
  return LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH | DONT_RESOLVE_DLL_REFERENCES);
}
int LoadString(HMODULE module, UINT id, LPWSTR buffer, int cch) { return LoadStringW(module, id, buffer, cch); }
void Unload(HMODULE module) { FreeLibrary(module); }

// Static storage keeps the table valid after the install call returns.
const DddResourceServices kResources = {qvlib_DriverDirectory, LoadAsData, LoadString, Unload};

}  // namespace

void util_InstallDddServices() { util_InstallDddServicesWith(&kResources); }
