/*
 * Builds, looks up and frees the block of colour parameters a job converts with. The settings are
 * first turned into a mask of requested conversions; each step then fills storage inside the
 * block, points a reference at it and clears its bit. Several references may share one storage
 * set, so they are borrowed pointers that end with the block. A failure that stops the build
 * disposes the half-made block, and the caller's slot stays as it was.
 */
#include "winnt4.0/spool/colorconv/color_param.h"

#include <new>

#include "platform/win/win32.h"
#include "winnt4.0/spool/library/outside_library.h"

namespace {

constexpr char16_t kColorFolder[] = u"\\spool\\drivers\\color\\";

// The reference is set only when creation returns 0. A failure is not reported and the callers
// clear the request bit either way, so the reference alone tells whether the set exists.
void MakeLcc(ColorParamBlock& b, int index, const LccValues& v, LccParam** ref) {
  if (cil_Create_LCC_Param_sBGR(&b.lcc[index], v.lightness, v.chroma, v.contrast) == 0) *ref = &b.lcc[index];
}

void MakeGray(ColorParamBlock& b, int index, const LccValues& v, LccGrayParam** ref) {
  if (cil_Create_LCC_Param_sGray(&b.grayLcc[index], v.lightness, v.contrast) == 0) *ref = &b.grayLcc[index];
}

// Reads a profile into `set`; false when it cannot be used.
bool MakeProfile(CstParam* set, const std::u16string& name) {
  CstProfileRequest request = {};
  return ColorConv_ProfilePath(name, &request) && cil_Create_CST_Param_Prof(set, &request) == 0;
}

int FillParameterList(ColorParamBlock& b, const ColorSettings& s, HINSTANCE module, const ColorLibrarySource* source) {
  // The tests below read this copy because made() clears bits in b.requested as the work goes on.
  const WORD asked = b.requested;
  auto made = [&](WORD bit) { b.requested = static_cast<WORD>(b.requested & ~bit); };
  if (asked & kConvAllLcc) {
    MakeLcc(b, 0, s.all, &b.textLcc);
    b.graphicsLcc = b.imageLcc = b.textLcc;
    made(kConvAllLcc);
  }
  if (asked & kConvTextLcc) MakeLcc(b, 0, s.text, &b.textLcc), made(kConvTextLcc);
  if (asked & kConvGraphicsLcc) MakeLcc(b, 1, s.graphics, &b.graphicsLcc), made(kConvGraphicsLcc);
  if (asked & kConvImageLcc) MakeLcc(b, 2, s.image, &b.imageLcc), made(kConvImageLcc);
  if (asked & kConvAllGrayLcc) {
    MakeGray(b, 0, s.all, &b.textGrayLcc);
    b.graphicsGrayLcc = b.textGrayLcc;
    made(kConvAllGrayLcc);
  }
  if (asked & kConvTextGrayLcc) MakeGray(b, 0, s.text, &b.textGrayLcc), made(kConvTextGrayLcc);
  if (asked & kConvGraphicsGrayLcc) MakeGray(b, 1, s.graphics, &b.graphicsGrayLcc), made(kConvGraphicsGrayLcc);
  // When the lookup or the creation fails, the bit stays set and the build goes on without this
  // conversion.
  if (asked & kConvWhitePointGamma) {
    LONG whitePoint = 0, gamma = 0;
    if (cil_WpGmOfIndexes(s.whitePointIndex, s.gammaIndex, &whitePoint, &gamma) &&
        cil_Create_CST_Param_WpGm(&b.cst1, whitePoint, gamma) == 0) {
      b.whitePointGamma = &b.cst1;
      made(kConvWhitePointGamma);
    }
  }
  bool profile1Failed = false;
  if (asked & kConvIccProfile1) {
    if (MakeProfile(&b.cst1, s.profile1)) {
      b.iccProfile1 = &b.cst1;
      made(kConvIccProfile1);
    } else {
      profile1Failed = true;
      // A non-zero answer ends the build. On zero the job goes on, but profile1Failed also skips
      // the second profile, so neither reference is set here.
      if (_ColorConv_ICCErrorMessageBox(module, s.profile1, kColorParamProfile1Failed) != 0) return kColorParamProfile1Failed;
    }
  }
  if ((asked & kConvIccProfile2) && !profile1Failed) {
    // With sameProfile 1 and the first profile made, both references point at cst1 and cst2 stays
    // unusable. If the first was not requested, its name is read into cst2 instead.
    if (s.sameProfile == 1 && b.iccProfile1 != nullptr) {
      b.iccProfile2 = b.iccProfile1;
      made(kConvIccProfile2);
    } else {
      const std::u16string& name = s.sameProfile == 1 ? s.profile1 : s.profile2;
      if (MakeProfile(&b.cst2, name)) {
        b.iccProfile2 = &b.cst2;
        made(kConvIccProfile2);
      } else if (_ColorConv_ICCErrorMessageBox(module, name, kColorParamProfile2Failed) != 0) {
        return kColorParamProfile2Failed;
      }
    }
  }
  // A library that cannot be loaded is no error: its bit stays set and the result is still
  // kColorParamOk.
  if ((asked & kConvColorLibrary) && source != nullptr &&
      ColorConv_LoadColorLibrary(&b.library, source->name, source->dataPath)) {
    made(kConvColorLibrary);
  }
  return kColorParamOk;
}

}  // namespace

bool ColorConv_ProfilePath(const std::u16string& name, CstProfileRequest* request) {
  if (request == nullptr || !spool::IsBareFileName(name)) return false;
  WCHAR system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  // GetSystemDirectoryW returns 0 on failure and the needed size when the buffer is too small, so
  // neither result leaves a usable path.
  if (length == 0 || length >= MAX_PATH) return false;
  const std::u16string path = std::u16string(system) + kColorFolder + name;
  // The length -1 converts the terminator too; a path too long for profilePath gives 0 and so
  // fails.
  const int bytes = WideCharToMultiByte(CP_ACP, 0, path.c_str(), -1, request->profilePath,
                                        static_cast<int>(sizeof request->profilePath), nullptr, nullptr);
  return bytes > 0;
}

int ColorConv_CreateParam(ColorParamBlock** slot, const ColorSettings& settings, HINSTANCE resourceModule,
                          const ColorLibrarySource* librarySource) {
  if (slot == nullptr) return kColorParamBadArguments;
  auto* block = new (std::nothrow) ColorParamBlock;
  if (block == nullptr) return kColorParamNoMemory;
  // Both sets are marked unusable before anything can fail, because ColorConv_DisposeParam passes
  // both on whether or not they were filled.
  block->cst1.kind = block->cst2.kind = kCstUnusable;
  block->requested = _ColorConv_CheckConditionCreateParam(settings);
  const int result = FillParameterList(*block, settings, resourceModule, librarySource);
  if (result != kColorParamOk) {
    ColorConv_DisposeParam(&block);
    return result;
  }
  *slot = block;
  return kColorParamOk;
}

// Clearing the slot makes a second call do nothing.
void ColorConv_DisposeParam(ColorParamBlock** slot) {
  if (slot == nullptr || *slot == nullptr) return;
  ColorParamBlock* b = *slot;
  // Each storage set once, however many references share it.
  cil_Dispose_CST_Param(&b->cst1);
  cil_Dispose_CST_Param(&b->cst2);
  ColorConv_FreeColorLibrary(&b->library);
  delete b;
  *slot = nullptr;
}

const void* ColorConv_GetParamAddr(const ColorParamBlock* b, int kind) {
  if (b == nullptr) return nullptr;
  const ColorLibrary& l = b->library;
  // A failed load can leave function pointers set without a handle, so they are handed out only
  // while a handle exists.
  const bool bound = l.handle != nullptr;
  switch (kind) {
    case kParamImageLcc: return b->imageLcc;
    case kParamWhitePointGamma: return b->whitePointGamma;
    case kParamIccProfile2: return b->iccProfile2;
    case kParamLibraryHandle: return l.handle;
    case kParamOvrLoad: return bound ? reinterpret_cast<const void*>(l.load) : nullptr;
    case kParamOvrFree: return bound ? reinterpret_cast<const void*>(l.free) : nullptr;
    case kParamOvrBegin: return bound ? reinterpret_cast<const void*>(l.begin) : nullptr;
    case kParamOvrCreate: return bound ? reinterpret_cast<const void*>(l.create) : nullptr;
    case kParamOvrEnd: return bound ? reinterpret_cast<const void*>(l.end) : nullptr;
    case kParamOvrDelete: return bound ? reinterpret_cast<const void*>(l.remove) : nullptr;
    case kParamOvrConvert: return bound ? reinterpret_cast<const void*>(l.convert) : nullptr;
    default: return nullptr;
  }
}
