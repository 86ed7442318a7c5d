// ICC profiles from arbitrary bytes: the header check of the data core, the spooler's profile parser,
// the conversion parameters built from the profile, and a conversion through them.
#include <cstddef>
#include <cstdint>

#include "core/color/icc_header.h"
#include "winnt4.0/spool/pixel/color/cst_param.h"
#include "winnt4.0/spool/pixel/color/icc_profile.h"

// kvtspool carries its own copy of the data core, which this target links too.
extern "C" const char* __asan_default_options() { return "detect_odr_violation=0"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  cil_Check_ICC_Head(data, size);
  IccProfileInfo info;
  ParseIccProfile(data, size, &info);
  CstParam param{};
  if (cil_Create_CST_Param_ProfData(&param, data, size) == 0) {
    BYTE pixels[3 * 64];
    for (size_t i = 0; i < sizeof pixels; ++i) pixels[i] = static_cast<BYTE>(i * 37);
    BYTE out[sizeof pixels];
    cil_CST_Conv_sBGR(&param, pixels, out, 64);
    cil_Dispose_CST_Param(&param);
  }
  return 0;
}
