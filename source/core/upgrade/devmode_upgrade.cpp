/*
 * Brings a stored devmode to the current layout, or falls back to the model's defaults. The key
 * read from the stored record is compared with that of freshly built defaults, which decides
 * between a plain copy, a direct conversion, a legacy conversion and the defaults. A legacy record
 * is first translated item by item into a temporary devmode, which then takes the direct path. The
 * item steps chain their results, so one failure gives up the whole conversion. The outer entry
 * point checks the buffer and turns the outcome into its return code.
 */
#include "core/upgrade/devmode_upgrade.h"

#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "core/nondev/nondev_store.h"
#include "core/store/printer_data_access.h"
#include "core/upgrade/dm_layouts.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

#include <cstring>
#include <vector>

namespace {

constexpr DWORD kOffSpecVersion = 64;
constexpr DWORD kOffDriverVersion = 66;
constexpr DWORD kOffSize = 68;
constexpr DWORD kOffDriverExtra = 70;
constexpr DWORD kDefaultSourceItem = 0x000D;  // dmDefaultSource
constexpr DWORD kOffDefaultSource = 88;
constexpr DWORD kCollateItem = 0x0012;  // dmCollate
// ReadKey takes 68 bytes from the private part, two words and 64 bytes of model name, and this
// minimum covers them.
constexpr WORD kSmallestReadableExtra = 69;
// Structures from this version on are converted by a block copy with item fixes; lower ones go
// through the old-layout tables first.
constexpr WORD kDirectFromVersion = 0x5003;

struct DmKey {
  WORD size, specVersion, driverExtra, structVersion, driverVersion;
  WCHAR model[33];
};

WORD Word(const BYTE* p, DWORD at) { return static_cast<WORD>(p[at] | p[at + 1] << 8); }

bool ReadKey(const BYTE* dm, DmKey* key) {
  key->specVersion = Word(dm, kOffSpecVersion);
  key->size = Word(dm, kOffSize);
  key->driverExtra = Word(dm, kOffDriverExtra);
  if (key->driverExtra < kSmallestReadableExtra || key->size < kOffDriverExtra + 2) return false;
  key->structVersion = Word(dm, key->size);
  key->driverVersion = Word(dm, key->size + 2);
  std::memcpy(key->model, dm + key->size + 4, 64);
  // The stored name fills 32 characters and may lack a terminator, which the comparison needs.
  key->model[32] = u'\0';
  return true;
}

enum class Decision { kDefaults, kCopy, kDirect, kLegacy };

Decision local_VersionUpCheck_DM(const DmKey& stored, const DmKey& current) {
  if (stored.size != current.size || stored.specVersion != current.specVersion ||
      lstrcmpiW(stored.model, current.model) != 0)
    return Decision::kDefaults;
  if (stored.driverVersion > current.driverVersion) return Decision::kDefaults;
  if (stored.driverVersion == current.driverVersion) {
    // A copy takes the whole current layout: a record whose own header gives fewer bytes is not one.
    const bool whole = DWORD{stored.size} + stored.driverExtra >= kDevmodeShortSize;
    return whole && stored.structVersion == current.structVersion ? Decision::kCopy : Decision::kDefaults;
  }
  // Reached just for an older driver version: structure 0x4004 goes the legacy way, 0x5003 and
  // above directly.
  return stored.structVersion < kDirectFromVersion ? Decision::kLegacy : Decision::kDirect;
}

// The defaults of the model for a printer, the devmode in its long form.
struct Defaults {
  // The printer data starts as zeros and is filled only once a conversion is chosen, so the model
  // group must not be read earlier.
  std::vector<BYTE> devmode = std::vector<BYTE>(kDevmodeLongSize);
  std::vector<BYTE> printerData = std::vector<BYTE>(kPrinterDataSize);
  CdddHandle* ddd = nullptr;
};

// The printer's effective printer data, which the old devmodes kept some items of.
bool PrinterDataOf(HANDLE printer, const Defaults& defaults, std::vector<BYTE>* pd) {
  pd->assign(kPrinterDataSize, 0);
  return printer != nullptr && pd_GetPrinterData(printer, pd->data(), defaults.ddd);
}

bool GetNumber(DWORD id, const BYTE* dm, const BYTE* pd, DWORD* value) {
  DWORD type = 0, size = 0;
  ULONG_PTR number = 0;
  const DdmItemInfo* item = ddm_FindItem(id);
  if (item == nullptr) return false;
  type = item->type;
  if (ddm_GetValue(id, const_cast<BYTE*>(dm), const_cast<BYTE*>(pd), &type, &size, &number) != DdmOk) return false;
  *value = static_cast<DWORD>(number);
  return true;
}

bool SetNumber(DWORD id, BYTE* dm, BYTE* pd, DWORD value) {
  const DdmItemInfo* item = ddm_FindItem(id);
  if (item == nullptr) return false;
  const DWORD size = item->type == DdmTypeFlag ? 4 : ddm_StoredBytes(*item);
  return ddm_SetValue(id, dm, pd, item->type, size, &value) == DdmOk;
}

// Works for number items of the devmode alone, as the value travels in a DWORD and no printer data
// is given to the write.
bool CopyDefault(DWORD id, const Defaults& defaults, BYTE* dm) {
  DWORD value = 0;
  return GetNumber(id, defaults.devmode.data(), defaults.printerData.data(), &value) &&
         SetNumber(id, dm, nullptr, value);
}

WORD ModelGroup(const Defaults& defaults, bool* ok) {
  DWORD model = 0;
  *ok = GetNumber(0x1411, nullptr, defaults.printerData.data(), &model);
  // The low four bits are dropped, so models 0x21 and 0x2F both belong to group 0x20.
  return static_cast<WORD>(model & ~0xFu);
}

// Reads one old-layout item from the stored devmode and writes it into the target.
bool TranslateRow(const TransDmRow& row, const BYTE* stored, DWORD storedBytes, BYTE* target) {
  const DWORD bytes = transdm_RowBytes(row);
  if (row.offset + bytes > storedBytes) return false;
  const BYTE* at = stored + row.offset;
  const DdmItemInfo* item = ddm_FindItem(row.id);
  if (item == nullptr) return false;
  if (row.type == DdmTypeWStr || row.type == DdmTypeLogFont) {
    // The copy takes the larger of the two sizes, because the old field and the current item can
    // differ in length; the rest is zeros.
    std::vector<BYTE> copy(item->largestBytes > bytes ? item->largestBytes : bytes, 0);
    std::memcpy(copy.data(), at, bytes);
    if (row.type == DdmTypeWStr && item->largestBytes >= 2) {
      copy[item->largestBytes - 1] = copy[item->largestBytes - 2] = 0;  // cut to the item's room
    }
    // Text and font items are set through a pointer to the data, hence the address of this pointer
    // below.
    const BYTE* pointer = copy.data();
    const DWORD size = row.type == DdmTypeWStr ? item->largestBytes : static_cast<DWORD>(sizeof(LOGFONTW));
    return ddm_SetValue(row.id, target, nullptr, row.type, size, &pointer) == DdmOk;
  }
  DWORD value = 0;
  if (row.type == DdmTypeFlag) {
    value = at[0] != 0 ? 1 : 0;  // a whole word whose first byte decides
  } else {
    std::memcpy(&value, at, bytes);
    // A negative 16-bit value needs sign extension: 0xFFF6 must arrive as -10 and not as 65526.
    if (row.type == DdmTypeI16) value = static_cast<DWORD>(static_cast<int16_t>(value));
  }
  return SetNumber(row.id, target, nullptr, value);
}

bool local_TranslateDevmode(WORD version, const BYTE* stored, DWORD storedBytes, BYTE* target) {
  const TransDmGeneration* generation = transdm_FindGeneration(version);
  if (generation == nullptr) return false;
  // Applies the rows of every version up to the stored one, not just of its own; stopping at the
  // first higher version relies on ascending order in the table.
  for (size_t i = 0; i < generation->count && generation->versions[i].version <= version; ++i) {
    for (const TransDmRow* row = generation->versions[i].rows; row->id != 0; ++row) {
      if (!TranslateRow(*row, stored, storedBytes, target)) return false;
    }
  }
  return true;
}

// Reading old words at fixed positions of the stored devmode, each checked against its size.
struct OldDevmode {
  const BYTE* data;
  DWORD bytes;
  // Sticky: a read past the end gives 0 and clears it, and the step functions look at it once when
  // they finish, so single reads need no check.
  bool ok = true;
  DWORD U16(DWORD at) {
    if (at + 2 > bytes) return ok = false, 0;
    return Word(data, at);
  }
  DWORD U32(DWORD at) {
    if (at + 4 > bytes) return ok = false, 0;
    return static_cast<DWORD>(Word(data, at) | Word(data, at + 2) << 16);
  }
  DWORD Byte(DWORD at) {
    if (at + 1 > bytes) return ok = false, 0;
    return data[at];
  }
};

// Halves go up: 324 becomes 320 and 325 becomes 330.
DWORD RoundToTen(DWORD value) { return (value + 5) / 10 * 10; }

bool Generation1Steps(WORD v, OldDevmode& old, const Defaults& defaults, BYTE* dm, HANDLE printer) {
  bool ok = true;
  if (v == 0x0100) {
    DWORD nup = old.U16(308);
    // 0 gives 1, 1 and 2 give 2, 3 to 6 give 4, and anything above 6 gives 1.
    ok = ok && SetNumber(0x0127, dm, nullptr, nup == 0 ? 1 : nup <= 2 ? 2 : nup <= 6 ? 4 : 1);
    if (old.U16(342) == 2) ok = ok && SetNumber(0x010E, dm, nullptr, 0);
  }
  if (v == 0x2000) {
    DWORD compose = old.U16(1014);
    ok = ok && SetNumber(0x0128, dm, nullptr, compose != 0 ? compose : 514) &&
         SetNumber(0x0141, dm, nullptr, compose != 0 ? 1 : 0);
  }
  if (v <= 0x3002) {
    ok = ok && SetNumber(0x010C, dm, nullptr, RoundToTen(old.U16(324))) &&
         SetNumber(0x010D, dm, nullptr, RoundToTen(old.U16(326)));
    if (v >= 0x3000) ok = ok && SetNumber(0x0144, dm, nullptr, RoundToTen(old.U16(1364)));
    ok = ok && SetNumber(0x014B, dm, nullptr, old.U32(316) != 0 ? 1 : 0) && SetNumber(0x0123, dm, nullptr, 0);
    DWORD preset = old.U16(346);
    ok = ok && SetNumber(0x0186, dm, nullptr, preset == 3 || preset == 5 ? 0 : preset);
    DWORD pattern = old.U16(344);
    // Patterns other than 1 and 8 have no counterpart here and fail the conversion, which ends in
    // the defaults.
    ok = ok && (pattern == 1 || pattern == 8) && SetNumber(0x015C, dm, nullptr, pattern == 1 ? 150 : 200);
  }
  if (v >= 0x4000 && v <= 0x4003 && old.U16(kOffDefaultSource) == 263) {
    ok = ok && SetNumber(kDefaultSourceItem, dm, nullptr, 15);
  }
  if (v <= 0x4004) ok = ok && SetNumber(kCollateItem, dm, nullptr, old.U32(304) != 0 ? 1 : 0);
  if (v >= 0x4000 && v <= 0x4002) {
    DWORD mode = old.U16(342);
    ok = ok && SetNumber(0x010E, dm, nullptr, mode == 3 ? 0 : mode) && SetNumber(0x0509, dm, nullptr, 0);
  }
  const WORD storedDriver = static_cast<WORD>(old.U16(222));
  // Structure 0x4004 is split by driver version: from 6154 on the item stays as it stands in the
  // target, as it does for 0x4007; the others get the default.
  if ((v == 0x4004 && storedDriver < 6154) || (v != 0x4004 && v < 0x4007)) ok = ok && CopyDefault(0x052C, defaults, dm);
  if (v < 0x4000 || v == 0x4003) {
    ok = ok && CopyDefault(kDefaultSourceItem, defaults, dm);
    if (old.U16(310) == 258) ok = ok && CopyDefault(0x0109, defaults, dm);
  }
  bool groupOk = false;
  const WORD group = ModelGroup(defaults, &groupOk);
  ok = ok && groupOk;
  if (group == 0x10) ok = ok && CopyDefault(0x0516, defaults, dm);
  if (group == 0x30 && old.U16(344) == 257) ok = ok && SetNumber(0x010F, dm, nullptr, 1);
  // Printer-data items that generation 1 kept in the devmode's place.
  std::vector<BYTE> pd;
  ok = ok && PrinterDataOf(printer, defaults, &pd);
  for (auto [from, to] : {std::pair<DWORD, DWORD>{0x140F, 0x01B8}, {0x140C, 0x01B6}}) {
    DWORD value = 0;
    ok = ok && GetNumber(from, nullptr, pd.data(), &value) && SetNumber(to, dm, nullptr, value & 0xFF);
  }
  return ok && old.ok;
}

bool CommonLegacySteps(WORD v, bool generation1, OldDevmode& old, BYTE* dm, HANDLE printer) {
  bool ok = true;
  if (v <= 0x5000) ok = ok && SetNumber(0x0003, dm, nullptr, 0x5003);
  if (v < 0x5002) {
    const bool booklet = generation1 ? old.U32(1348) != 0 : (old.U32(288) & 0x200) != 0;
    ok = ok && SetNumber(0x01BE, dm, nullptr, booklet ? 2 : 0);
    if ((generation1 ? old.U16(1352) : old.Byte(1203)) > 20) ok = ok && SetNumber(0x0143, dm, nullptr, 20);
    const DWORD output = generation1 ? old.U16(312) : old.U16(304);
    // Codes 2 to 11 move up by one, 12 becomes 1 and 15 becomes 2; other codes leave the item
    // alone.
    if (output >= 2 && output <= 11) ok = ok && SetNumber(0x01BC, dm, nullptr, output + 1);
    if (output == 12) ok = ok && SetNumber(0x01BC, dm, nullptr, 1);
    if (output == 15) ok = ok && SetNumber(0x01BC, dm, nullptr, 2);
  }
  // The old fax list moves beside the non-device data of the converted devmode.
  BYTE* fax = nullptr;
  DWORD faxBytes = 0;
  // Load and free run even when an earlier step has failed; just the save depends on ok.
  nonDev_LoadFaxData_v1(printer, &fax, &faxBytes);
  // The non-device record lies right behind the short form, so dm must be a long-form buffer here.
  ok = ok && nonDev_SaveNonDevDat(printer, nullptr, nullptr, fax, faxBytes,
                                  reinterpret_cast<const NONDEVDAT*>(dm + kDevmodeShortSize), nullptr, 0);
  if (fax != nullptr) GlobalFree(fax);
  return ok && old.ok;
}

bool Upgrade_LegacyDM(const BYTE* stored, const DmKey& key, const Defaults& defaults, BYTE* temp, HANDLE printer) {
  const DWORD storedBytes = static_cast<DWORD>(key.size) + key.driverExtra;
  // Starting from the defaults gives a value to items the old layout does not have.
  std::memcpy(temp, defaults.devmode.data(), kDevmodeLongSize);
  const WORD v = key.structVersion;
  if (!local_TranslateDevmode(v, stored, storedBytes, temp)) return false;
  if (!SetNumber(0x0004, temp, nullptr, kDevmodePublicSize) || !SetNumber(0x0005, temp, nullptr, kDevmodeExtraSize))
    return false;
  OldDevmode old{stored, storedBytes};
  const bool generation1 = v <= 0x4007;
  if (generation1 && !Generation1Steps(v, old, defaults, temp, printer)) return false;
  return CommonLegacySteps(v, generation1, old, temp, printer);
}

bool local_Upgrade_DM(const BYTE* source, const DmKey& sourceKey, const Defaults& defaults, BYTE* out,
                      HANDLE printer) {
  std::memcpy(out, defaults.devmode.data(), kDevmodeShortSize);
  DmKey current;
  ReadKey(out, &current);
  // The copy must take in the whole stored devmode.
  if (sourceKey.size > current.size || sourceKey.driverExtra > current.driverExtra) return false;
  // Public and private parts are copied separately. When the stored private part is shorter, the
  // bytes behind it keep the defaults laid down above.
  std::memcpy(out, source, sourceKey.size);
  // The public copy has just overwritten these three header words with the old record's, so the
  // current ones are put back.
  std::memcpy(out + kOffDriverVersion, defaults.devmode.data() + kOffDriverVersion, 2);
  std::memcpy(out + kOffSize, &current.size, 2);
  std::memcpy(out + kOffDriverExtra, &current.driverExtra, 2);
  std::memcpy(out + current.size, source + sourceKey.size, sourceKey.driverExtra);
  bool ok = SetNumber(0x0101, out, nullptr, current.structVersion) &&
            SetNumber(0x0102, out, nullptr, current.driverVersion);
  bool groupOk = false;
  const WORD group = ModelGroup(defaults, &groupOk);
  ok = ok && groupOk;
  if (group == 0x20) ok = ok && CopyDefault(0x010F, defaults, out);
  DWORD threshold = 0;
  ok = ok && GetNumber(0x015E, out, nullptr, &threshold) && (threshold != 0 || CopyDefault(0x015E, defaults, out));
  const WORD v = sourceKey.structVersion;
  if (v <= 0x5004) {
    DWORD a = 0, b = 0, c = 0, d = 0;
    // Two on/off items become one number with a bit each: a and b both 1 give 3, b alone gives 2.
    ok = ok && GetNumber(0x051C, out, nullptr, &a) && GetNumber(0x051F, out, nullptr, &b) &&
         GetNumber(0x051A, out, nullptr, &c) && GetNumber(0x051D, out, nullptr, &d) &&
         SetNumber(0x01C6, out, nullptr, (a == 1 ? 1 : 0) + (b == 1 ? 2 : 0)) &&
         SetNumber(0x01C7, out, nullptr, (c == 1 ? 1 : 0) + (d == 1 ? 2 : 0));
  }
  // Here the printer is needed: for a structure below 0x5005 a null handle ends the conversion,
  // while later ones do not use it.
  if (v < 0x5005) {
    std::vector<BYTE> pd;
    if (!PrinterDataOf(printer, defaults, &pd)) return false;
    const std::pair<DWORD, DWORD> copies[] = {
        {0x1613, 0x01C8}, {0x1614, 0x01C9}, {0x1611, 0x0534}, {0x1610, 0x0535}, {0x1612, 0x0536}};
    for (auto [from, to] : copies) {
      DWORD value = 0;
      ok = ok && GetNumber(from, nullptr, pd.data(), &value) && SetNumber(to, out, nullptr, value);
    }
  }
  return ok;
}

}  // namespace

// kDmFailed leaves out untouched; every other result fills kDevmodeShortSize bytes of it.
int UpgradeDefaultDevmode(const BYTE* stored, BYTE* out, LPCWSTR printerName, CdddHandle* ddd) {
  if (stored == nullptr || out == nullptr || ddd == nullptr) return kDmFailed;
  Defaults defaults;
  defaults.ddd = ddd;
  if (cdm_SetDefaultDevmode(ddd, defaults.devmode.data(), nullptr, printerName) != TRUE) return kDmFailed;
  DmKey storedKey, current;
  ReadKey(defaults.devmode.data(), &current);
  const bool readable = ReadKey(stored, &storedKey);
  const Decision decision = readable ? local_VersionUpCheck_DM(storedKey, current) : Decision::kDefaults;
  if (decision == Decision::kCopy) {
    std::memcpy(out, stored, kDevmodeShortSize);
    return kDmCopied;
  }
  if (decision != Decision::kDefaults) {
    // Only a conversion reads the model's printer-data defaults: a copy or the defaults need none.
    if (cdm_SetDefaultDevmode(ddd, nullptr, defaults.printerData.data(), printerName) != TRUE) return kDmFailed;
    HANDLE printer = nullptr;
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    // A missing handle is not fatal by itself: the direct path can do without it for structures
    // from 0x5005 on.
    OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, &access);
    bool ok;
    if (decision == Decision::kDirect) {
      ok = local_Upgrade_DM(stored, storedKey, defaults, out, printer);
    } else {
      std::vector<BYTE> temp(kDevmodeLongSize);
      DmKey tempKey = current;
      // The translated record is presented as structure 0x5003, the oldest the direct path takes,
      // so the item fixes for later structures run on it too.
      tempKey.structVersion = kDirectFromVersion;
      ok = printer != nullptr && Upgrade_LegacyDM(stored, storedKey, defaults, temp.data(), printer) &&
           local_Upgrade_DM(temp.data(), tempKey, defaults, out, printer);
    }
    if (printer != nullptr) ClosePrinter(printer);
    if (ok) return kDmConverted;
  }
  // Also reached after a failed conversion, whose partial result in out is overwritten here.
  std::memcpy(out, defaults.devmode.data(), kDevmodeShortSize);
  return kDmDefaults;
}

// Returns 1 for converted, 2 for copied, 3 for defaults, -1 for a buffer too small and -2 for
// other failures. The size is written on success and for -1.
int CommonConvertDevmode(LPCWSTR printerName, CdddHandle* ddd, const BYTE* stored, BYTE* out, DWORD* size,
                         DWORD mode) {
  if (size == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -2;
  }
  if (ddd == nullptr) return -2;
  if (mode != CDM_CONVERT && mode != CDM_DRIVER_DEFAULT) return -2;
  // Checked before the two buffer pointers, so a caller may pass a size of 0 and null buffers to
  // learn the size needed.
  if (*size < kDevmodeShortSize) {
    *size = kDevmodeShortSize;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return -1;
  }
  if (out == nullptr) return -2;
  int result;
  if (mode == CDM_CONVERT) {
    if (stored == nullptr) return -2;
    switch (UpgradeDefaultDevmode(stored, out, printerName, ddd)) {
      case kDmConverted:
        result = 1;
        break;
      case kDmCopied:
        result = 2;
        break;
      case kDmDefaults:
        result = 3;
        break;
      default:
        return -2;
    }
  } else {
    // The defaults are made in the long form and cut to the short one, so the caller's buffer need
    // not hold the non-device part.
    std::vector<BYTE> devmode(kDevmodeLongSize);
    if (cdm_SetDefaultDevmode(ddd, devmode.data(), nullptr, printerName) != TRUE) return -2;
    std::memcpy(out, devmode.data(), kDevmodeShortSize);
    result = 3;
  }
  *size = kDevmodeShortSize;
  return result;
}
