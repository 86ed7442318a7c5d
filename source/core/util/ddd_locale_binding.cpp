// The device-description reader's locale answers, bound alike in the user-mode and kernel builds.
#include "core/ddd/ddd_services.h"
#include "core/util/ddd_service_binding.h"
#include "core/util/user_locale.h"

namespace {

const DddLocaleServices kLocale = {driver_get_letter_flag, qvlib_GetPaperSizeGroupDefault, qvlib_Get8K16KDefault,
                                   qvLib_GetLANGID};

}  // namespace

void util_InstallDddServicesWith(const DddResourceServices* resources) {
  dddSetResourceServices(resources);
  dddSetLocaleServices(&kLocale);
}
