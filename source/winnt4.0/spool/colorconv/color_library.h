// The job's binding of the outside colour library, loaded by bare name from the driver directory.
// All seven functions must exist and Ovr_LoadOvr32 must give a handle, else no handle is made (the
// module then stays loaded until the binding is freed).
#pragma once

#include "platform/addons/ovrcolor/ovr.h"
#include "platform/win/types.h"

struct ColorLibrary {
  HMODULE module = nullptr;
  OvrHandle handle = nullptr;
  PFN_Ovr_LoadOvr32 load = nullptr;
  PFN_Ovr_FreeOvr32 free = nullptr;
  PFN_Ovr_CreateParam_Begin32 begin = nullptr;
  PFN_Ovr_CreateParam32 create = nullptr;
  PFN_Ovr_CreateParam_End32 end = nullptr;
  PFN_Ovr_DeleteParam32 remove = nullptr;
  PFN_Ovr_ColorConvert32 convert = nullptr;
};

// True when a handle was made. name: a bare file name; dataPath: the library's data path.
bool ColorConv_LoadColorLibrary(ColorLibrary* library, LPCWSTR name, LPCWSTR dataPath);
// Deletes the parameters and frees the handle when there is one, then frees the module.
void ColorConv_FreeColorLibrary(ColorLibrary* library);
