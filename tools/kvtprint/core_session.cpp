/*
 * Starts three services in order on the set-up library, each only if the one before it started,
 * and stops in reverse those that did.
 */
#include "core_session.h"

#include "core/devmode/ddm_access.h"
#include "core/util/driver_module_strings.h"
#include "core/util/resource_service.h"
#include "platform/win/module.h"

namespace kvt::print {

namespace {

constexpr char16_t kSetupModule[] = u"kvtprintsetup.dll";

}  // namespace

// GetModuleHandleW finds only a library already loaded and takes no reference to it, so the
// library must stay loaded throughout the session.
CoreSession::CoreSession() : module_(GetModuleHandleW(kSetupModule)) {
  if (module_ == nullptr) return;
  driver_bindModuleStrings(module_);
  resourceStarted_ = resource_startToUse(module_, nullptr) == TRUE;
  accessStarted_ = resourceStarted_ && ddm_AccessInit(module_) == TRUE;
}

CoreSession::~CoreSession() {
  if (accessStarted_) ddm_AccessEnd();
  if (resourceStarted_) resource_finishToUse();
  if (module_ != nullptr) driver_unbindModuleStrings(module_);
}

}  // namespace kvt::print
