/*
 * Brings a stored printer-data record to the current layout, or replaces it with the defaults.
 * CommonConvertPrinterData builds the defaults, reads versions, size and model from both records
 * and picks a path by comparing them. Records below structure version 0x5000 pass through
 * Upgrade_LegacyPD into a temporary record that local_Upgrade_PD finishes; later ones go straight
 * to local_Upgrade_PD. Both steps lay stored bytes over the defaults and then correct single
 * items. If either fails, the whole record becomes the defaults.
 */
#include "core/upgrade/printer_data_upgrade.h"

#include "core/ddd/ddd_access.h"
#include "core/devmode/ddm_access.h"
#include "core/devmode/kvtdevmode.h"
#include "core/fields/cdm_handlers.h"
#include "platform/win/win32.h"

#include <cstring>
#include <vector>

namespace {

constexpr char16_t kPrinterDataUpgradeDefaultPrinterName[] = u"DummyName";
constexpr WORD kPrinterDataUpgradeDirectFromVersion = 0x5000;
constexpr WORD kModelShared115 = 115;
constexpr DWORD kUserPapers = 10;

struct PdKey {
  WORD driverVersion, structVersion, size, model;
};

bool PrinterDataUpgradeNumber(const BYTE* pd, DWORD id, DWORD* value) {
  const DdmItemInfo* item = ddm_FindItem(id);
  if (item == nullptr) return false;
  DWORD type = item->type, size = 0;
  ULONG_PTR number = 0;
  if (ddm_GetValue(id, nullptr, const_cast<BYTE*>(pd), &type, &size, &number) != DdmOk) return false;
  *value = static_cast<DWORD>(number);
  return true;
}

// A flag is passed as a 4-byte value; other types use their stored width.
bool PrinterDataUpgradeSetNumber(BYTE* pd, DWORD id, DWORD value) {
  const DdmItemInfo* item = ddm_FindItem(id);
  if (item == nullptr) return false;
  const DWORD size = item->type == DdmTypeFlag ? 4 : ddm_StoredBytes(*item);
  return ddm_SetValue(id, nullptr, pd, item->type, size, &value) == DdmOk;
}

// Cuts the text so that it fits the item with its terminator: largestBytes 32 leaves at most 15
// characters.
bool PrinterDataUpgradeSetString(BYTE* pd, DWORD id, std::u16string text) {
  const DdmItemInfo* item = ddm_FindItem(id);
  if (item == nullptr) return false;
  text.resize(std::min<size_t>(text.size(), item->largestBytes / 2 - 1));
  const WCHAR* pointer = text.c_str();
  return ddm_SetValue(id, nullptr, pd, DdmTypeWStr, static_cast<DWORD>(2 * (text.size() + 1)), &pointer) == DdmOk;
}

// Writes key only when all four items could be read.
bool PrinterDataUpgradeReadKey(const BYTE* pd, PdKey* key) {
  DWORD driver = 0, structure = 0, size = 0, model = 0;
  if (!PrinterDataUpgradeNumber(pd, 0x200B, &driver) || !PrinterDataUpgradeNumber(pd, 0x200C, &structure) || !PrinterDataUpgradeNumber(pd, 0x200A, &size) ||
      !PrinterDataUpgradeNumber(pd, 0x1411, &model))
    return false;
  *key = PdKey{static_cast<WORD>(driver), static_cast<WORD>(structure), static_cast<WORD>(size),
               static_cast<WORD>(model)};
  return true;
}

bool PrinterDataUpgradeCopyDefault(BYTE* pd, const BYTE* defaults, DWORD id) {
  DWORD value = 0;
  return PrinterDataUpgradeNumber(defaults, id, &value) && PrinterDataUpgradeSetNumber(pd, id, value);
}

WORD U16At(const BYTE* p, DWORD at) { return static_cast<WORD>(p[at] | p[at + 1] << 8); }

// One old user paper into item row n; a field the stored record does not reach keeps its default.
bool TakeOldPaper(const BYTE* stored, DWORD storedSize, BYTE* temp, DWORD n, DWORD widthAt, DWORD lengthAt,
                  DWORD nameAt) {
  constexpr DWORD kNameChars = 15;
  if (widthAt + 2 <= storedSize && !PrinterDataUpgradeSetNumber(temp, 0x1701 + n, U16At(stored, widthAt))) return false;
  if (lengthAt + 2 <= storedSize && !PrinterDataUpgradeSetNumber(temp, 0x1715 + n, U16At(stored, lengthAt))) return false;
  if (nameAt + 2 * kNameChars > storedSize) return true;
  // The 15 characters may fill the field without a terminator, so they are copied by count;
  // c_str() then ends the text at its first null.
  return PrinterDataUpgradeSetString(temp, 0x1729 + n,
                   std::u16string(reinterpret_cast<const char16_t*>(stored + nameAt), kNameChars).c_str());
}

bool Upgrade_LegacyPD(const BYTE* stored, const PdKey& key, const BYTE* defaults, BYTE* temp, WORD currentModel,
                      CdddHandle* ddd) {
  std::memcpy(temp, defaults, kPrinterDataSize);
  const WORD v = key.structVersion;
  bool ok = true;
  // Above 0x4005 the papers follow the first 1608 bytes in rows of 34: width, length, name. Row 2
  // starts at 1676, with its length at 1678 and its name at 1680 to 1709.
  if (v > 0x4005) {
    std::memcpy(temp, stored, std::min<DWORD>(1608, key.size));
    for (DWORD j = 0; j < kUserPapers; ++j) {
      const DWORD at = 1608 + 34 * j;
      ok = ok && TakeOldPaper(stored, key.size, temp, j, at, at + 2, at + 4);
    }
  } else {
    std::memcpy(temp, stored, std::min<DWORD>(key.size, kPrinterDataSize));
  }
  PdKey current{};
  // The block copy can bring in the old size, so the current one is put back.
  ok = ok && PrinterDataUpgradeReadKey(defaults, &current) && PrinterDataUpgradeSetNumber(temp, 0x200A, current.size);
  // ddma_IsDefaultOption answers 0 for an option present by default: the flag goes to models without it.
  if (v == 0x0100 && ddma_IsDefaultOption(ddd->main, ddd->linked, 0x1007) != 0) ok = ok && PrinterDataUpgradeSetNumber(temp, 0x1007, 1);
  if (v == 0x4001 || v == 0x4002 || (v == 0x4005 && currentModel == kModelShared115)) {
    ok = ok && PrinterDataUpgradeSetNumber(temp, 0x1411, currentModel);
  }
  if (v <= 0x3000) {
    DWORD language = 0;
    ok = ok && PrinterDataUpgradeNumber(temp, 0x1405, &language);
    if ((currentModel & ~0xFu) == 0x10 && language <= 1) {
      ok = ok && PrinterDataUpgradeSetNumber(temp, 0x200D, language == 0 ? 0x01010501 : 0x01010702);
    }
  }
  if (v <= 0x4004) ok = ok && PrinterDataUpgradeCopyDefault(temp, defaults, 0x200E);
  // Up to 0x4005 five papers lie in parallel arrays. Paper 1 has its width at 898, its length at
  // 908 and its name at 946.
  if (v < 0x4006) {
    for (DWORD c = 0; c < 5; ++c) {
      ok = ok && TakeOldPaper(stored, key.size, temp, c, 896 + 2 * c, 906 + 2 * c, 916 + 30 * c);
    }
  }
  return ok;
}

// Items past the end of the old record keep their defaults, because only key.size bytes are laid
// over them. The steps then run by the stored structure version. From the 0x1005 step on, old
// items are read from stored, so changes already made in out do not affect later choices.
bool local_Upgrade_PD(const BYTE* stored, const PdKey& key, const BYTE* defaults, BYTE* out, CdddHandle* ddd) {
  std::memcpy(out, defaults, kPrinterDataSize);
  PdKey current{};
  if (!PrinterDataUpgradeReadKey(defaults, &current) || key.size > current.size) return false;  // the copy must cover the record
  std::memcpy(out, stored, key.size);
  bool ok = PrinterDataUpgradeSetNumber(out, 0x200B, current.driverVersion) && PrinterDataUpgradeSetNumber(out, 0x200C, current.structVersion) &&
            PrinterDataUpgradeSetNumber(out, 0x200A, current.size);
  const WORD v = key.structVersion;
  const WORD group = static_cast<WORD>(current.model & ~0xFu);
  DWORD value = 0;
  if (v == 0x5002) ok = ok && PrinterDataUpgradeNumber(out, 0x1426, &value) && (value != 0 || PrinterDataUpgradeCopyDefault(out, defaults, 0x1426));
  // A nonzero 0x1005 becomes a 0x1107 value chosen by model group: model 0x35 is in group 0x30 and
  // gets 1. A group with no value fails the conversion.
  if (v < 0x5011 && ok && PrinterDataUpgradeNumber(stored, 0x1005, &value) && value != 0) {
    const DWORD finisher = group == 0x20 ? 4
                           : group == 0x30 || group == 0x40 || group == 0xA0 || group == 0x110 ? 1
                           : group == 0x190 ? 2 : 0;
    ok = finisher != 0 && PrinterDataUpgradeSetNumber(out, 0x1107, finisher);
  }
  if (v <= 0x5004) {
    DWORD flag15 = 0, flag8 = 0;
    ok = ok && PrinterDataUpgradeNumber(stored, 0x1015, &flag15) && PrinterDataUpgradeNumber(stored, 0x1008, &flag8);
    // Gives an option number from 1 to 3. With both flags set, model 55 gets 1 + 1 = 2 and other
    // models 1 + 2 = 3.
    const WORD choice = static_cast<WORD>((flag15 ? 1 : 0) + (flag8 && current.model != 55 ? 2 : 1));
    ULONG_PTR memory = 0;
    WORD type = 0, status = 0;
    LPWSTR name = nullptr;
    // A failed lookup counts as 0 and does not fail the conversion. The name is not needed, only
    // freed.
    if (!cdddGetSelectItemData(ddd, 0x1103, choice, &memory, &type, &name, &status)) memory = 0;
    if (name != nullptr) GlobalFree(name);
    ok = ok && PrinterDataUpgradeSetNumber(out, 0x1103, static_cast<DWORD>(memory) & 0xFF);
  }
  if (v < 0x5010 && current.model >= 48 && current.model <= 63) {
    DWORD f9 = 0, fa = 0, fb = 0;
    ok = ok && PrinterDataUpgradeNumber(stored, 0x1009, &f9) && PrinterDataUpgradeNumber(stored, 0x100A, &fa) && PrinterDataUpgradeNumber(stored, 0x100B, &fb);
    // The first nonzero item wins, in the order 0x100B, 0x100A, 0x1009; model 55 gets 2 whatever
    // they hold.
    ok = ok && PrinterDataUpgradeSetNumber(out, 0x1105, current.model == 55 ? 2 : fb ? 3 : fa ? 2 : f9 ? 1 : 0);
  }
  if (v <= 0x500F) {
    DWORD nameType = 0;
    ok = ok && PrinterDataUpgradeNumber(stored, 0x1407, &nameType) && PrinterDataUpgradeSetNumber(out, 0x142B, nameType == 5 || nameType == 6 ? 1 : 0);
    if (nameType == 1) ok = ok && PrinterDataUpgradeSetNumber(out, 0x1407, 7);
    if (nameType == 5) ok = ok && PrinterDataUpgradeCopyDefault(out, defaults, 0x1407) && PrinterDataUpgradeSetNumber(out, 0x143A, 7);
  }
  return ok;
}

}  // namespace

// Stored must be readable for all 4460 bytes, since a record of equal versions is copied whole.
int CommonConvertPrinterData(const BYTE* stored, BYTE* out, CdddHandle* ddd) {
  if (stored == nullptr || out == nullptr || ddd == nullptr) return -1;
  // Only the printer data's defaults are needed: no default devmode is built beside them.
  std::vector<BYTE> defaults(kPrinterDataSize);
  if (cdm_SetDefaultDevmode(ddd, nullptr, defaults.data(), kPrinterDataUpgradeDefaultPrinterName) != TRUE) return -1;
  PdKey current{}, key{};
  if (!PrinterDataUpgradeReadKey(defaults.data(), &current) || !PrinterDataUpgradeReadKey(stored, &key)) {
    std::memcpy(out, defaults.data(), kPrinterDataSize);
    return 2;
  }
  // For these versions the stored model is not compared: taking over the current one makes the
  // model test below pass.
  if (key.structVersion < 0x4003 || (key.structVersion == 0x4005 && current.model == kModelShared115)) {
    key.model = current.model;
  }
  bool converted = false;
  // Another model or a newer driver leads to the defaults, as does an equal driver version with a
  // different structure version.
  if (key.model == current.model && key.driverVersion <= current.driverVersion) {
    if (key.driverVersion == current.driverVersion) {
      if (key.structVersion == current.structVersion) {
        std::memcpy(out, stored, kPrinterDataSize);
        return 1;
      }
    } else if (key.structVersion < kPrinterDataUpgradeDirectFromVersion) {
      std::vector<BYTE> temp(kPrinterDataSize);
      // The temporary record already has the current size, so its key differs from the current one
      // only in the structure version, which makes local_Upgrade_PD run its steps for 0x5000.
      PdKey tempKey = current;
      tempKey.structVersion = kPrinterDataUpgradeDirectFromVersion;
      converted = Upgrade_LegacyPD(stored, key, defaults.data(), temp.data(), current.model, ddd) &&
                  local_Upgrade_PD(temp.data(), tempKey, defaults.data(), out, ddd);
    } else {
      converted = local_Upgrade_PD(stored, key, defaults.data(), out, ddd);
    }
  }
  if (converted) return 0;
  std::memcpy(out, defaults.data(), kPrinterDataSize);
  return 2;
}
