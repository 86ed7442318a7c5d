/*
 * Brings a devmode into line with the device description and hands back a text about what had to
 * change. const_CheckAndSolveDEVMODE settles the paper first, then the rules of the validated
 * items, the job type and the output bin, each step working on the devmode the previous one left.
 * The steps before the output bin collect the items they touch in one ConstChangedList; comparing
 * that list with the earlier devmode leaves only lasting differences for the message.
 */
#include "core/constraint/const_check_devmode.h"

#include "core/constraint/const_builtin.h"
#include "core/constraint/const_edge.h"
#include "core/constraint/const_message.h"
#include "core/devmode/ddm_access.h"
#include "core/fields/cdm_helpers.h"
#include "core/paper/paper_match.h"
#include "core/preconfig/preconfig.h"
#include "core/util/capability.h"
#include "core/util/device_kind.h"
#include "platform/win/win32.h"

#include <memory>
#include <vector>

namespace {

constexpr DDMID kConstCheckDevmodeOrientation = 0x0007;
constexpr DDMID kConstCheckDevmodePaperSize = 0x0008;
constexpr DDMID kCopies = 0x000C;
constexpr DDMID kConstCheckDevmodePagesPerSheet = 0x0127;
constexpr DDMID kConstCheckDevmodeJobType = 0x014E;
constexpr DDMID kUserId = 0x1409;
constexpr DDMID kConstCheckDevmodeOutputBin = 0x010A;
constexpr DDMID kFinisherKind = 0x1107;
constexpr DWORD kCapOutputBinRule = kCapabilityNumberBase + 0x28;
constexpr LONGLONG kNoFinisherRule = 15;
constexpr WORD kOrientationPortrait = 1, kOrientationLandscape = 2;

// The validated items, in order: two printer-data ranges, then the listed devmode items.
std::vector<DDMID> CheckIds() {
  // Both ranges include their last id, giving 265 and 66 ids, and 340 with the 9 listed ones. Gaps
  // do no harm, since cnstDev_CheckDDD passes over ids it cannot read.
  std::vector<DDMID> ids;
  for (DDMID id = 0x1001; id <= 0x1109; ++id) ids.push_back(id);
  for (DDMID id = 0x1401; id <= 0x1442; ++id) ids.push_back(id);
  for (DDMID id : {0x0008, 0x0010, 0x000D, 0x0007, 0x000C, 0x0106, 0x0109, 0x000E, 0x0012}) ids.push_back(id);
  return ids;
}

using ConstDataPtr = std::unique_ptr<ConstData, void (*)(ConstData*)>;

// Walks the rule lists of a record with the solutions applied (output-bin pass).
WORD ApplyRecordRules(const ConstContext& ctx, DDMID id, const void* value, bool withRequirements,
                      const ConstItemValue& test7, const ConstItemValue& test8, ConstChangedList* changed) {
  WORD category = 0;
  void* found = nullptr;
  const WORD read = ddma_GetDataX(TRUE, ctx.ddd->main, ctx.ddd->linked, id, value, &category, &found);
  // No record means no rules, which counts as success; any other read error fails the walk.
  if (read == DDD_ERR_NOT_FOUND) return 0;
  if (read != DDD_OK) return 1;
  auto* record = static_cast<DddRecordHeader*>(found);
  // The category tells which struct the record really is, and both lists must be taken through
  // that type. Records of other categories are released without a walk.
  const bool option = category == DDD_CAT_DEVICE_OPTION || category == DDD_CAT_DOCUMENT_ITEM;
  const bool select = category == DDD_CAT_DEVICE_OPTION_ITEM || category == DDD_CAT_DOCUMENT_OPTION_ITEM;
  if (!option && !select) {
    ddd_Free(&record, DDD_KIND_ANY);
    return 0;
  }
  const DddList<WORD>& list7 = option ? reinterpret_cast<DddOptionData*>(record)->constraints7
                                      : reinterpret_cast<DddOptionItemData*>(record)->constraints7;
  const DddList<WORD>& list8 = option ? reinterpret_cast<DddOptionData*>(record)->constraints8
                                      : reinterpret_cast<DddOptionItemData*>(record)->constraints8;
  // The engine needs somewhere to put its result, but nothing here reads scratch: what counts is
  // the written devmode and the changed list.
  ConstDataPtr scratch(const_AllocConstData(), const_FreeConstData);
  WORD r = scratch == nullptr ? 1 : 0;
  if (r == 0) {
    r = cnstUtil_CheckConstAcceptX(kPassOutputBin, 0, DDD_CAT_CONFLICT, ctx, test7, scratch.get(), list7, nullptr,
                                   changed);
  }
  if (r == 0 && withRequirements) {
    r = cnstUtil_CheckConstAcceptX(kPassOutputBin, 0, DDD_CAT_REQUIREMENT, ctx, test8, scratch.get(), list8, nullptr,
                                   changed);
  }
  // list7 and list8 refer into the record, so it may be released only after both walks.
  ddd_Free(&record, DDD_KIND_ANY);
  return r == 0 ? 0 : 1;
}

// The item's current value in the width of its type, held for the walk.
struct HeldValue {
  DWORD type = 0;
  DWORD raw = 0;
  LPCWSTR text = nullptr;
  // Except for strings this is the address of raw inside the object, so a HeldValue must outlive
  // each ConstItemValue built from it.
  const void* pointer() const { return type == DdmTypeWStr ? static_cast<const void*>(text) : &raw; }
};

bool ReadHeld(const ConstContext& ctx, DDMID id, HeldValue* held) {
  ConstScalar scalar{};
  if (cnstUtil_ReadCurrent(ctx, id, &scalar) != kReadOk) return false;
  held->type = scalar.type;
  held->raw = static_cast<DWORD>(scalar.number);
  held->text = scalar.text;
  return true;
}

// The listed items whose value now differs from the devmode from before the sheet.
std::vector<WORD> StillChanged(const ConstContext& ctx, const void* before, const ConstChangedList& changed) {
  // An item that was changed and later put back is dropped here: going from 1 to 2 and back to 1
  // compares equal. With no earlier devmode, or when either side cannot be read, the item is
  // listed.
  std::vector<WORD> out;
  for (WORD i = 0; i < changed.array.count; ++i) {
    const WORD id = changed.array.entries[i];
    if (before == nullptr) {
      out.push_back(id);
      continue;
    }
    DWORD typeNow = 0, sizeNow = 0, typeBefore = 0, sizeBefore = 0;
    ULONG_PTR now = 0, old = 0;
    if (ddm_GetValue(id, ctx.devmode, ctx.printerData, &typeNow, &sizeNow, &now) != DdmOk ||
        ddm_GetValue(id, const_cast<void*>(before), ctx.printerData, &typeBefore, &sizeBefore, &old) != DdmOk) {
      out.push_back(id);
      continue;
    }
    const DWORD a = static_cast<DWORD>(now), b = static_cast<DWORD>(old);
    const void* pa = typeNow == DdmTypeWStr ? reinterpret_cast<const void*>(now) : &a;
    const void* pb = typeNow == DdmTypeWStr ? reinterpret_cast<const void*>(old) : &b;
    if (cdmCompare(static_cast<WORD>(typeNow), pa, pb) != 0) out.push_back(id);
  }
  return out;
}

}  // namespace

// Walks the choices of the paper item from 1 upwards and compares the name of the paper each one
// refers to with the spooler's name for the form. The first match has its own value written over
// the form id. The first choice that cannot be read ends the loop and its code becomes the result,
// which is how a search without a match finishes.
WORD cnstDev_ChangeFormIdToPaperId(void* uiContext, const ConstContext& ctx) {
  if (uiContext == nullptr || ctx.ddd == nullptr) return 1;
  LONGLONG form = 0;
  if (!cnstUtil_ReadNumber(ctx, nullptr, kConstCheckDevmodePaperSize, &form) || form <= 0) return 1;
  LPWSTR formName = GetFormNameByID(static_cast<const UiData*>(uiContext)->printer, static_cast<DWORD>(form));
  if (formName == nullptr) return 2;
  WORD result = DDD_ERR_NOT_FOUND;
  for (WORD n = 1; result == DDD_ERR_NOT_FOUND; ++n) {
    WORD category = 0;
    DddRecordHeader* choice = nullptr;
    const WORD r = ddma_GetItemDataX(TRUE, ctx.ddd->main, ctx.ddd->linked, kConstCheckDevmodePaperSize, n, &category, &choice);
    if (r != DDD_OK) {
      result = r;
      break;
    }
    auto* item = reinterpret_cast<DddOptionItemData*>(choice);
    DddRecordHeader* paper = nullptr;
    if (ddma_GetRefDataX(TRUE, ctx.ddd->main, ctx.ddd->linked, item, &category, &paper) == DDD_OK) {
      LPCWSTR paperName = ddd_GetNameFromData(paper);
      ConstScalar value{};
      // One character more than the form name is compared to take in the terminator, so form "A4"
      // does not match a paper named "A4 Extra".
      if (paperName != nullptr && std::char_traits<char16_t>::compare(paperName, formName,
                                                                      std::char_traits<char16_t>::length(formName) + 1) == 0 &&
          cnstUtil_ScalarFromDdd(item->value, 0, &value)) {
        result = cnstUtil_SetDevmodeValue(ctx, kConstCheckDevmodePaperSize, ConstScalar{DdmTypeI16, value.number, nullptr}) == kConstOk
                     ? 0
                     : 1;
      }
      ddd_Free(&paper, DDD_KIND_ANY);
    }
    ddd_Free(&choice, DDD_KIND_ANY);
  }
  GlobalFree(formName);
  return result;
}

// A paper mapped from a form still has to pass the lookup below. Only a reset is recorded in
// changed, which may be null; a successful mapping is not recorded here.
WORD cnstDev_CheckPaperSize(BOOL formId, void* uiContext, const ConstContext& ctx, ConstChangedList* changed) {
  bool reset = formId && cnstDev_ChangeFormIdToPaperId(uiContext, ctx) != 0;
  if (!reset) {
    HeldValue paper;
    if (!ReadHeld(ctx, kConstCheckDevmodePaperSize, &paper)) return 1;
    WORD category = 0;
    void* found = nullptr;
    const WORD r = ddma_GetDataX(TRUE, ctx.ddd->main, ctx.ddd->linked, kConstCheckDevmodePaperSize, paper.pointer(), &category, &found);
    if (r == DDD_OK) {
      ddd_Free(&found, DDD_KIND_ANY);
      // Only a choice of the paper item is a model paper; the item's own record is not.
      reset = category != DDD_CAT_DOCUMENT_OPTION_ITEM;
    } else {
      reset = true;
    }
  }
  if (!reset) return 0;
  ULONG_PTR value = 0;
  WORD type = 0, status = 0;
  if (!cdddGetDefaultDataInfo(ctx.ddd, kConstCheckDevmodePaperSize, &value, &type, &status)) return 1;
  const LONGLONG paper = static_cast<SHORT>(value);
  cdddGetDefaultDataFree(value, type);
  if (cnstUtil_SetDevmodeValue(ctx, kConstCheckDevmodePaperSize, ConstScalar{DdmTypeI16, paper, nullptr}) != kConstOk) return 1;
  return changed != nullptr && cnstUtil_Add(*changed, kConstCheckDevmodePaperSize) != kConstOk ? 1 : 0;
}

// Reads each item only when its turn comes, so it sees what solutions for earlier items wrote. One
// failing walk ends the check, and earlier writes stay in the devmode.
WORD cnstDev_CheckDDD(void* /*uiContext*/, const ConstContext& ctx, ConstChangedList* changed) {
  for (DDMID id : CheckIds()) {
    HeldValue held;
    if (!ReadHeld(ctx, id, &held)) continue;
    const ConstItemValue test{id, static_cast<WORD>(held.type), held.pointer()};
    // Each item's rules are walked under the turned orientation; the stored one is put back after it.
    LONGLONG orientation = 0;
    if (!cnstUtil_ReadNumber(ctx, nullptr, kConstCheckDevmodeOrientation, &orientation)) return 1;
    // Anything but landscape turns to landscape, so 1 becomes 2 and 2 becomes 1. held was read
    // before the turn, so for the orientation item itself the test carries the stored value.
    const LONGLONG turned = orientation == kOrientationLandscape ? kOrientationPortrait : kOrientationLandscape;
    if (cnstUtil_SetDevmodeValue(ctx, kConstCheckDevmodeOrientation, ConstScalar{DdmTypeI16, turned, nullptr}) != kConstOk) return 1;
    // Copies is looked up without its value, because a count such as 7 is not a choice with a
    // record of its own.
    const void* recordValue = id == kCopies ? nullptr : held.pointer();
    const ConstItemValue stored{id, static_cast<WORD>(held.type), nullptr};
    const WORD r = ApplyRecordRules(ctx, id, recordValue, true, test, stored, changed);
    // The orientation goes back before r is looked at, so a failed walk does not leave the devmode
    // turned.
    if (cnstUtil_SetDevmodeValue(ctx, kConstCheckDevmodeOrientation, ConstScalar{DdmTypeI16, orientation, nullptr}) != kConstOk) return 1;
    if (r != 0) return 1;
  }
  // Read again after the walks, since a solution may have changed the pages per sheet that the
  // edge positions depend on.
  LONGLONG orientation = 0, pages = 0;
  if (!cnstUtil_ReadNumber(ctx, nullptr, kConstCheckDevmodeOrientation, &orientation) ||
      !cnstUtil_ReadNumber(ctx, nullptr, kConstCheckDevmodePagesPerSheet, &pages)) {
    return 1;
  }
  return cnstDev_UpdateEdgePositions(ctx, static_cast<WORD>(orientation), static_cast<WORD>(pages), FALSE, changed);
}

// Having nothing to apply counts as success: without the capability, or with finisher kind 15, the
// result is TRUE and the bin stays as it is. FALSE is kept for null arguments and failed steps.
BOOL const_UpdateOutputBin(CdddHandle* ddd, void* devmode, void* printerData) {
  if (ddd == nullptr || devmode == nullptr || printerData == nullptr) return FALSE;
  if (!qvLib_CheckCapability_Indirect(ddd->main, kCapOutputBinRule)) return TRUE;
  const ConstContext ctx{ddd, devmode, printerData};
  LONGLONG finisher = 0;
  if (!cnstUtil_ReadNumber(ctx, nullptr, kFinisherKind, &finisher)) return FALSE;
  if (finisher == kNoFinisherRule) return TRUE;
  WORD bin = 0;
  if (!const_HardUpdateOutputBin(ddd, devmode, printerData, &bin)) return FALSE;
  const ConstItemValue test{kConstCheckDevmodeOutputBin, DdmTypeU16, &bin};
  // The computed bin selects the record, and only its conflict rules are walked. No changed list
  // is passed, so what their solutions write is not recorded.
  return ApplyRecordRules(ctx, kConstCheckDevmodeOutputBin, &bin, false, test, test, nullptr) == 0;
}

WORD const_CheckAndSolveDEVMODE(BOOL formId, HINSTANCE module, void* uiContext, CdddHandle* ddd, void* devmode,
                                const void* devmodeBefore, void* printerData, INT messageId,
                                const PaperSizeUnit* unit, LPWSTR* text) {
  if (text == nullptr || ddd == nullptr || devmode == nullptr || printerData == nullptr) return kConstFailure;
  *text = nullptr;
  const ConstContext ctx{ddd, devmode, printerData};
  ConstChangedList changed{};
  cnstUtil_Init(changed);
  struct Release {
    ConstChangedList& list;
    ~Release() { cnstUtil_Free(list); }
  } release{changed};

  // The paper must be settled before the rules are walked, because size conditions read it. The
  // output bin waits until later so that it is computed from the repaired settings.
  if (cnstDev_CheckPaperSize(formId, uiContext, ctx, &changed) != 0 || cnstDev_CheckDDD(uiContext, ctx, &changed) != 0) {
    return kConstFailure;
  }
  ConstScalar user{};
  LONGLONG jobType = 0;
  if (cnstUtil_ReadCurrent(ctx, kUserId, &user) != kReadOk || !cnstUtil_ReadNumber(ctx, nullptr, kConstCheckDevmodeJobType, &jobType)) {
    return kConstFailure;
  }
  // Secure and sample print need a user to hold the job for.
  if ((user.text == nullptr || user.text[0] == u'\0') && (jobType == 1 || jobType == 2)) {
    // Null and empty text both count as no user. Job types 1 and 2 then become 0, while other job
    // types stay as they are.
    if (cnstUtil_SetDevmodeValue(ctx, kConstCheckDevmodeJobType, ConstScalar{DdmTypeByte, 0, nullptr}) != kConstOk ||
        cnstUtil_Add(changed, kConstCheckDevmodeJobType) != kConstOk) {
      return kConstFailure;
    }
  }
  if (!const_UpdateOutputBin(ddd, devmode, printerData)) return 0;

  std::vector<WORD> listed = StillChanged(ctx, devmodeBefore, changed);
  WORD result = kConstNothingWritten;
  if (!listed.empty()) {
    listed.push_back(0);
    if (!cnsMkMsg_ConfirmUpdatedDEVMODE(module, ctx, listed.data(), messageId, text, unit)) {
      result = kConstFailure;
    } else if ((*text)[0] != u'\0') {
      result = kConstWritten;
    } else {
      // An empty text means there is nothing to tell, so the caller gets null and
      // kConstNothingWritten. A text that is returned belongs to the caller, who releases it with
      // GlobalFree.
      GlobalFree(*text);
      *text = nullptr;
    }
  }
  // Enforced values go in last so that no repair overwrites them, and after the message is built,
  // so it does not cover them. They are written even when building the message failed, but not on
  // the earlier returns.
  if (ddd->preConfig != nullptr) PreConfig_SetAllDataToDDM(ddd->preConfig, kPrCfgWriteEnforced, devmode, printerData);
  return result;
}
