/*
 * Brings the driver data core up in stages and takes it down in reverse. Each stage leaves a flag
 * or handle behind, so the destructor undoes just the stages reached, also after Start has failed
 * halfway.
 */
#include "driver_core.h"

#include "core/devmode/ddm_access.h"
#include "core/util/driver_module_strings.h"
#include "core/util/resource_service.h"
#include "platform/win/module.h"

namespace kvt::ui {

bool DriverCore::Start(HANDLE printer, std::string* error) {
  self_ = GetModuleHandleW(nullptr);
  driver_bindModuleStrings(self_);
  const std::u16string path = kvt::DriverDirectory() + u"\\kvtui.dll";
  resourceStarted_ = resource_startToUse(self_, path.c_str()) == TRUE;
  // The && keeps ddm_AccessInit from running when the resource module did not start.
  accessStarted_ = resourceStarted_ && ddm_AccessInit(self_) == TRUE;
  if (!accessStarted_) {
    *error = "the driver data core does not start (kvtdma)";
    return false;
  }
  ddd_ = cddd_Open(printer);
  if (ddd_ == nullptr) {
    *error = "the printer's device description does not open";
    return false;
  }
  return true;
}

DriverCore::~DriverCore() {
  if (ddd_ != nullptr) cddd_Close(ddd_);
  if (accessStarted_) ddm_AccessEnd();
  if (resourceStarted_) resource_finishToUse();
  if (self_ != nullptr) driver_unbindModuleStrings(self_);
}

}  // namespace kvt::ui
