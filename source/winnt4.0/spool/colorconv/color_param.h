// The job's colour parameter block: made at start job from the colour settings, freed at end job,
// disable and abort.
#pragma once

#include "core/color/lcc.h"
#include "platform/win/types.h"
#include "winnt4.0/spool/colorconv/color_library.h"
#include "winnt4.0/spool/colorconv/color_settings.h"
#include "winnt4.0/spool/pixel/color/cst_param.h"
#include "winnt4.0/spool/pixel/color/gray_adjust.h"

struct ColorParamBlock {
  WORD requested = 0;  // ColorConvRequest bits still without parameters
  WORD textSteps = 0;  // steps chosen for the object being converted
  WORD graphicsSteps = 0;
  // References into the storage below; NULL when absent, shared by the "all" settings.
  CstParam* whitePointGamma = nullptr;
  CstParam* iccProfile1 = nullptr;
  CstParam* iccProfile2 = nullptr;
  LccParam* textLcc = nullptr;
  LccParam* graphicsLcc = nullptr;
  LccParam* imageLcc = nullptr;
  LccGrayParam* textGrayLcc = nullptr;
  LccGrayParam* graphicsGrayLcc = nullptr;
  ColorLibrary library;
  // Storage: one transform set for white point and gamma or profile 1, one for profile 2.
  CstParam cst1 = {};
  CstParam cst2 = {};
  LccParam lcc[3] = {};
  LccGrayParam grayLcc[2] = {};
};

// Where the colour library comes from: its bare file name in the driver directory and its data path.
struct ColorLibrarySource {
  LPCWSTR name;
  LPCWSTR dataPath;
};

enum ColorParamResult : int {
  kColorParamOk = 0,
  kColorParamBadArguments = -1,
  kColorParamNoMemory = -2,
  kColorParamProfile1Failed = -3,
  kColorParamProfile2Failed = -4,
};

// Makes the block into *slot. A profile that cannot be used shows the ICC warning: OK goes on without
// it, Cancel fails with its code (and the block is disposed).
int ColorConv_CreateParam(ColorParamBlock** slot, const ColorSettings& settings, HINSTANCE resourceModule,
                          const ColorLibrarySource* librarySource);
void ColorConv_DisposeParam(ColorParamBlock** slot);

// Kinds of ColorConv_GetParamAddr.
enum ColorParamKind : int {
  kParamImageLcc = 1,
  kParamWhitePointGamma = 2,
  kParamIccProfile2 = 3,
  kParamLibraryHandle = 4,
  kParamOvrLoad = 5,
  kParamOvrFree = 6,
  kParamOvrBegin = 7,
  kParamOvrCreate = 8,
  kParamOvrEnd = 9,
  kParamOvrDelete = 10,
  kParamOvrConvert = 11,
};
// The entry of that kind; NULL for other kinds or absent entries.
const void* ColorConv_GetParamAddr(const ColorParamBlock* block, int kind);

// The profile `name` inside the system's colour folder as an ANSI path; false for a name that is not
// a plain file name, or a path too long for the request.
bool ColorConv_ProfilePath(const std::u16string& name, CstProfileRequest* request);

// The ICC warning for a profile that cannot be used: 0 when the user goes on, else `code`.
int _ColorConv_ICCErrorMessageBox(HINSTANCE resourceModule, const std::u16string& profileName, int code);
