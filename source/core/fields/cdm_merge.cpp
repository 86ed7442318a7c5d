/*
 * Merges an incoming devmode into the driver's and keeps paired public and private items in step.
 * cdm_ModifyDevmode works from a bounded copy: it takes the private part whole if the devmode is
 * ours, then the requested and supported public fields one at a time, then runs the paper,
 * resolution and converter steps, and applies the pre-configuration last. The converters each read
 * items from one devmode and write the derived one back. The driver devmode is changed in place
 * and not rolled back, so a failure can leave it partly merged.
 */
#include "core/fields/cdm_merge.h"

#include "core/fields/cdm_handlers.h"
#include "core/fields/cdm_item_io.h"
#include "core/paper/paper_match.h"
#include "core/preconfig/preconfig.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

constexpr DDMID kDmFields = 0x0006;
constexpr DDMID kDmColor = 0x000F;
constexpr DDMID kDmDefaultSource = 0x000D;
constexpr DDMID kDmTTOption = 0x0011;
constexpr DDMID kDmIcmMethod = 0x0016;
constexpr DDMID kInputBinLinked = 0x01C9;
constexpr DDMID kInputBin = 0x0109;
constexpr DDMID kColorMono = 0x0159;
constexpr DDMID kFontType = 0x0124;
constexpr DDMID kApplicationZoom = 0x052C;
constexpr DDMID kCdmMergePaperWidthLength = 0x0533;
constexpr DDMID kAdjustObjects = 0x0111;
constexpr DDMID kAdjustEachObject = 0x0522;

constexpr LONG kInputBinFromForm = 258;
constexpr LONG kDmBinFormSource = 15;
// Any one of these bits in the request starts the paper step in local_AdjustDevmode.
constexpr DWORD kCdmMergePaperFields = DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_FORMNAME;
constexpr DWORD kResolutionFields = DM_PRINTQUALITY | DM_YRESOLUTION;

// The public fields an incoming devmode may set, in the order they are taken.
struct MergedField {
  DWORD bit;
  DDMID id;
};
// Paper and resolution are absent because local_AdjustDevmode takes them, and so are colour and
// ICM method, which are derived from private items: an incoming dmColor is not copied from here.
constexpr MergedField kMergedFields[] = {
    {DM_ORIENTATION, 0x0007}, {DM_SCALE, 0x000B},    {DM_COPIES, 0x000C},    {DM_DEFAULTSOURCE, 0x000D},
    {DM_DUPLEX, 0x0010},      {DM_TTOPTION, 0x0011}, {DM_COLLATE, 0x0012},   {DM_ICMINTENT, 0x0017},
    {DM_MEDIATYPE, 0x0018},   {DM_DITHERTYPE, 0x0019},
};

// Public fields whose incoming value is checked; any other passes as it comes.
constexpr DDMID kCheckedPublicFields[] = {0x000C, 0x000D, 0x0010, 0x0007, 0x0011, 0x0016, 0x000F, 0x000B, 0x0012, 0x0017};

// Clears *ok on failure but never sets it, so a caller starts with true, makes several reads and
// tests the flag once. A failed read yields 0, which must not be used before that test.
LONG CdmMergeNumber(void* devmode, void* printerData, DDMID id, bool* ok) {
  LONG n = 0;
  if (!cdm_ReadNumber(id, devmode, printerData, &n)) *ok = false;
  return n;
}

bool SetFieldBits(void* devmode, DWORD add, DWORD remove) {
  LONG fields = 0;
  if (!cdm_ReadNumber(kDmFields, devmode, nullptr, &fields)) return false;
  // Removal comes after adding, so a bit named in both ends up clear. With fields 0x11, add 0x02
  // and remove 0x01 the result is 0x12.
  const DWORD updated = (static_cast<DWORD>(fields) | add) & ~remove;
  return cdm_WriteNumber(kDmFields, devmode, nullptr, static_cast<LONG>(updated)) == TRUE;
}

// Gives DMCOLOR_MONOCHROME (1) only when both values are 1; every other pair gives DMCOLOR_COLOR
// (2).
LONG CdmMergeDmColorOf(LONG colorMode, LONG item159) { return colorMode == 1 && item159 == 1 ? 1 : 2; }

// The incoming resolution: under check 2 only one of the device's choices; under 0x10 any positive
// print quality, taken for both directions.
bool local_CheckAndModifyResolution(CdddHandle* handle, void* driver, void* incoming, void* printerData,
                                    WORD operation) {
  if (operation == kCdmOpCheck) {
    LONG both = 0;
    if (!cdm_ReadNumber(kDdmPrintQualityYResolution, incoming, printerData, &both)) return false;
    // A resolution the device does not list is no failure: the driver keeps its own, and the field
    // bits below are set all the same.
    if (cdddSearchItemData(handle, kDdmPrintQualityYResolution, &both) &&
        !cdm_WriteNumber(kDdmPrintQualityYResolution, driver, printerData, both)) {
      return false;
    }
  } else if (operation == kCdmOpCheckCaps) {
    LONG quality = 0;
    if (!cdm_ReadNumber(kDdmPrintQuality, incoming, printerData, &quality)) return false;
    // DEVMODE uses negative print qualities for device-independent grades such as DMRES_HIGH (-4);
    // those and 0 leave the driver's resolution as it was.
    if (quality > 0 && (!cdm_WriteNumber(kDdmPrintQuality, driver, printerData, quality) ||
                        !cdm_WriteNumber(kDdmYResolution, driver, printerData, quality))) {
      return false;
    }
  } else {
    return false;
  }
  return SetFieldBits(driver, kResolutionFields, 0);
}

// The paper step sees every paper bit of the request: the size bits are not among the supported
// fields, yet they carry the size a form-name or custom-paper request is matched by.
bool local_AdjustDevmode(CdddHandle* handle, KVTDEVMODE* driver, KVTDEVMODE* incoming, void* printerData,
                         HANDLE printer, DWORD requested, WORD operation) {
  if ((requested & kCdmMergePaperFields) != 0 &&
      !cdmCheckAndModifyPaper(handle, driver, incoming, printerData, printer, incoming->dmPublic.dmFields)) {
    return false;
  }
  if ((requested & kResolutionFields) != 0 &&
      !local_CheckAndModifyResolution(handle, driver, incoming, printerData, operation)) {
    return false;
  }
  // Runs after the public fields are merged, since the font type and input bin are derived from
  // the dmTTOption and dmDefaultSource just taken. Colour and ICM method go the other way, from
  // private item to public field. The first converter that fails stops the rest.
  return cdmConvertTTOptionAndFontType(driver, printerData, kDmTTOption) &&
         cdmColorCapabilityTodmColor(driver, printerData) && cdmApplicationZoomToDmScale(driver, printerData) &&
         cdmDefaultSourceToInputBin(driver, printerData) && cdmIcmModeToIcmMethod(driver, printerData);
}

}  // namespace

BOOL cdm_CopyIncomingDevmode(const void* incoming, KVTDEVMODE_LONG* out) {
  if (incoming == nullptr || out == nullptr) return FALSE;
  const auto* in = static_cast<const BYTE*>(incoming);
  WORD size = 0, extra = 0;
  std::memcpy(&size, in + offsetof(DEVMODEW, dmSize), sizeof size);
  // dmFields ends at byte 76, so a smaller dmSize is refused; public fields beyond a larger dmSize
  // stay zero from the memset.
  if (size < offsetof(DEVMODEW, dmFields) + sizeof(DWORD)) return FALSE;
  std::memcpy(&extra, in + offsetof(DEVMODEW, dmDriverExtra), sizeof extra);
  std::memset(out, 0, sizeof *out);
  std::memcpy(out, in, std::min<DWORD>(size, kDevmodePublicSize));
  // The private part follows a short public part directly; a devmode whose dmSize counts more than
  // the public part (1540: the whole short form) keeps it at byte 220, inside what dmSize covers.
  const DWORD privateOffset = std::min<DWORD>(size, kDevmodePublicSize);
  // With dmSize 156 and dmDriverExtra 1320, bytes 0-155 are copied in place and the private part
  // moves from byte 156 to byte 220.
  std::memcpy(reinterpret_cast<BYTE*>(out) + kDevmodePublicSize, in + privateOffset,
              std::min<DWORD>(extra, kDevmodeExtraSize));
  return TRUE;
}

BOOL cdmPublicDataCheck(CdddHandle* handle, DDMID id, void* devmode, void* printerData, WORD operation) {
  if (std::find(std::begin(kCheckedPublicFields), std::end(kCheckedPublicFields), id) == std::end(kCheckedPublicFields)) {
    return TRUE;
  }
  return cdmCheckData(handle, id, devmode, printerData, operation);
}

BOOL wNTc_IsDevmodeOurs(const void* devmode) {
  auto copy = std::make_unique<KVTDEVMODE_LONG>();
  if (!cdm_CopyIncomingDevmode(devmode, copy.get())) return FALSE;
  const DEVMODEW& pub = copy->dm.dmPublic;
  // The copy keeps the sender's dmSize, so the whole short form still shows its own size here
  // although at most 220 public bytes were copied.
  const bool sizeOk = pub.dmSize == kDevmodePublicSize || pub.dmSize == kDevmodeShortSize || pub.dmSize == 212;
  return pub.dmSpecVersion == 0x0401 && sizeOk && pub.dmDriverExtra == kDevmodeExtraSize &&
                 copy->dm.wDriverVersion == kDmDriverVersion
             ? TRUE
             : FALSE;
}

BOOL cdm_IsDevmode(CdddHandle* handle, const void* devmode, void* printerData) {
  auto copy = std::make_unique<KVTDEVMODE_LONG>();
  if (handle == nullptr || !cdm_CopyIncomingDevmode(devmode, copy.get())) return FALSE;
  for (DDMID id : {DDMID{0x0002}, DDMID{0x0004}, DDMID{0x0005}, DDMID{0x0102}, DDMID{0x0103}}) {
    if (!cdmCheckData(handle, id, copy.get(), printerData, kCdmOpCheck)) return FALSE;
  }
  return TRUE;
}

BOOL cdm_ModifyDevmode(CdddHandle* handle, KVTDEVMODE* driverDevmode, const void* incoming, void* printerData,
                       HANDLE printer, WORD operation) {
  // Tested before the other arguments, so having nothing to merge succeeds even without a handle
  // or printer data.
  if (incoming == nullptr) return TRUE;
  if (driverDevmode == nullptr || printerData == nullptr || handle == nullptr) return FALSE;
  // Everything is read from a copy in our layout, so a short or foreign devmode is never read past.
  auto copy = std::make_unique<KVTDEVMODE_LONG>();
  if (!cdm_CopyIncomingDevmode(incoming, copy.get())) return FALSE;
  KVTDEVMODE* in = &copy->dm;
  const bool ours = cdm_IsDevmode(handle, in, printerData) == TRUE;
  if (ours) std::memcpy(cdm_GetPrivateDataAddr(driverDevmode), cdm_GetPrivateDataAddr(in), kDevmodeExtraSize);

  const DWORD inFields = in->dmPublic.dmFields;
  LONG driverFields = 0;
  DWORD supported = 0;
  if (!cdm_ReadNumber(kDmFields, driverDevmode, printerData, &driverFields)) return FALSE;
  if (!cdmGetFields(handle, &supported, kCdmOpCheck)) return FALSE;
  if (ours) {
    LONG zoom = 0;
    if (!cdm_ReadNumber(kApplicationZoom, in, printerData, &zoom)) return FALSE;
    // Only our own devmode carries this item, so a foreign one keeps its DM_SCALE request.
    if (zoom == 0) supported &= ~static_cast<DWORD>(DM_SCALE);
  }
  // A field must be both sent and supported: with orientation and copies sent (0x0101) and only
  // orientation supported (0x0001), copies is dropped.
  const DWORD requested = inFields & supported;

  for (const MergedField& field : kMergedFields) {
    if ((requested & field.bit) == 0) continue;
    // A value that fails its check is skipped: the driver keeps its own value, gains no field bit,
    // and the merge goes on. A failed read or write below ends it.
    if (!cdmPublicDataCheck(handle, field.id, in, printerData, operation)) continue;
    LONG value = 0;
    if (!cdm_ReadNumber(field.id, in, printerData, &value)) return FALSE;
    if (!cdm_WriteNumber(field.id, driverDevmode, printerData, value)) return FALSE;
    driverFields = static_cast<LONG>(static_cast<DWORD>(driverFields) | field.bit);
  }
  // Must come before local_AdjustDevmode, whose steps read dmFields from the record and change
  // single bits; storing this local copy afterwards would undo them.
  if (!cdm_WriteNumber(kDmFields, driverDevmode, printerData, driverFields)) return FALSE;

  // The result is held back instead of returned at once, so the enforced pre-configuration values
  // are applied even when this step fails, and after it so that they override what was merged.
  const BOOL adjusted =
      local_AdjustDevmode(handle, driverDevmode, in, printerData, printer, requested, operation) ? TRUE : FALSE;
  PreConfig_SetAllDataToDDM(handle->preConfig, kPrCfgWriteEnforced, driverDevmode, printerData);
  return adjusted;
}

BOOL cdmInputBinToDefaultSource(void* devmode, void* printerData) {
  bool ok = true;
  const LONG linked = CdmMergeNumber(devmode, printerData, kInputBinLinked, &ok);
  const LONG bin = CdmMergeNumber(devmode, printerData, kInputBin, &ok);
  if (!ok) return FALSE;
  // Without the link, or with the bin at 258, there is nothing to carry over, which counts as
  // success. With the link on, bin 3 makes dmDefaultSource 3.
  if (linked == 0 || bin == kInputBinFromForm) return TRUE;
  return cdm_WriteNumber(kDmDefaultSource, devmode, printerData, bin);
}

BOOL cdmDefaultSourceToInputBin(void* devmode, void* printerData) {
  bool ok = true;
  const LONG linked = CdmMergeNumber(devmode, printerData, kInputBinLinked, &ok);
  const LONG source = CdmMergeNumber(devmode, printerData, kDmDefaultSource, &ok);
  if (!ok) return FALSE;
  // 15 is DMBIN_FORMSOURCE: the form chooses the tray, so the input bin item stays as it is.
  if (linked == 0 || source == kDmBinFormSource) return TRUE;
  return cdm_WriteNumber(kInputBin, devmode, printerData, source);
}

BOOL cdmColorCapabilityTodmColor(void* devmode, void* printerData) {
  bool ok = true;
  const LONG mode = CdmMergeNumber(devmode, printerData, kDdmColorMode, &ok);
  const LONG mono = CdmMergeNumber(devmode, printerData, kColorMono, &ok);
  if (!ok || !cdm_WriteNumber(kDmColor, devmode, printerData, CdmMergeDmColorOf(mode, mono))) return FALSE;
  return SetFieldBits(devmode, DM_COLOR, 0) ? TRUE : FALSE;
}

BOOL cdmConvertTTOptionAndFontType(void* devmode, void* printerData, DDMID direction) {
  bool ok = true;
  const LONG option = CdmMergeNumber(devmode, printerData, kDmTTOption, &ok);
  const LONG fontType = CdmMergeNumber(devmode, printerData, kFontType, &ok);
  if (!ok) return FALSE;
  if (direction == kDmTTOption) {
    // A font type of 0 survives unless the option is 1, and any other becomes 2. The way back
    // knows only 1 and 3, so option 2 with font type 1 gives 2, which returns as option 3.
    const LONG updated = option == 1 ? 1 : fontType != 0 ? 2 : 0;
    return cdm_WriteNumber(kFontType, devmode, printerData, updated);
  }
  if (direction == kFontType) return cdm_WriteNumber(kDmTTOption, devmode, printerData, fontType == 1 ? 1 : 3);
  return FALSE;
}

BOOL cdmIcmModeToIcmMethod(void* devmode, void* printerData) {
  bool ok = true;
  const LONG mode = CdmMergeNumber(devmode, printerData, kDdmIcmMode, &ok);
  // Mode 3 becomes DMICMMETHOD_SYSTEM (2), any other mode DMICMMETHOD_NONE (1).
  if (!ok || !cdm_WriteNumber(kDmIcmMethod, devmode, printerData, mode == 3 ? 2 : 1)) return FALSE;
  return SetFieldBits(devmode, DM_ICMMETHOD, 0) ? TRUE : FALSE;
}

BOOL cdmApplicationZoomToDmScale(void* devmode, void* printerData) {
  bool ok = true;
  const LONG zoom = CdmMergeNumber(devmode, printerData, kApplicationZoom, &ok);
  if (!ok) return FALSE;
  // Only the DM_SCALE bit changes, set for zoom 1 and cleared for any other value; dmScale keeps
  // its number.
  return SetFieldBits(devmode, zoom == 1 ? DM_SCALE : 0, zoom == 1 ? 0 : DM_SCALE) ? TRUE : FALSE;
}

BOOL cdmEnableDmPaperWidthLength(void* devmode) {
  bool ok = true;
  const LONG enabled = CdmMergeNumber(devmode, nullptr, kCdmMergePaperWidthLength, &ok);
  if (!ok) return FALSE;
  const DWORD bits = DM_PAPERLENGTH | DM_PAPERWIDTH;
  // Both size bits move together, so dmFields never names just one of them after this call.
  return SetFieldBits(devmode, enabled == 1 ? bits : 0, enabled == 1 ? 0 : bits) ? TRUE : FALSE;
}

BOOL cdmAdjustObjectSet(void* devmode, void* printerData) {
  struct Group {
    DDMID items[3];
    LONG value;
  };
  constexpr Group kGroupsEach[] = {{{0x0113, 0x0117, 0x011B}, 1}, {{0x0114, 0x0118, 0x011C}, 2},
                                   {{0x0115, 0x0119, 0x011D}, 4}};
  constexpr Group kGroupAll{{0x0112, 0x0116, 0x011A}, 7};
  bool ok = true;
  // True at the first nonzero item of the group; a failed read counts as 0 but clears ok, which
  // stops the write at the end.
  auto counts = [&](const Group& g) {
    for (DDMID id : g.items) {
      if (CdmMergeNumber(devmode, printerData, id, &ok) != 0) return true;
    }
    return false;
  };
  LONG set = 0;
  if (CdmMergeNumber(devmode, printerData, kAdjustEachObject, &ok) == 1) {
    for (const Group& g : kGroupsEach) {
      // Each group adds its own bit: 0x0117 and 0x011D nonzero give 1 | 4 = 5. Without the
      // per-object setting, one nonzero item of kGroupAll gives all three bits, 7.
      if (counts(g)) set |= g.value;
    }
  } else if (counts(kGroupAll)) {
    set = kGroupAll.value;
  }
  if (!ok) return FALSE;
  return cdm_WriteNumber(kAdjustObjects, devmode, printerData, set);
}
