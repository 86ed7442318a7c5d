/*
 * Keeps the spooler's forms and the driver's paper data in step, in both directions.
 * AddPrinterForms walks the device's papers and registers those without a form;
 * ui_SetUserPaperSizesFromForms then reads the forms of the user-defined slots back into the
 * settings. The two meet through the slot's default name, which must be the same on both sides.
 * Spooler forms count in thousandths of a millimetre and the driver in tenths, so sizes are
 * multiplied or divided by 100 on the way.
 */
#include "sheet/printer_forms.h"

#include "core/ddd/ddd_access.h"
#include "core/ddd/ddd_read.h"
#include "core/devmode/ddm_access.h"
#include "core/devmode/ddm_items.h"
#include "core/util/user_paper.h"
#include "platform/spool/spooler.h"
#include "platform/win/win32.h"

#include <limits>
#include <vector>

namespace {

constexpr LONG kUserPaperWidth = 210000;  // thousandths of a millimetre: A4
constexpr LONG kUserPaperLength = 297000;
constexpr WORD kMissingFormWidth = 2100;  // tenths of a millimetre
constexpr WORD kMissingFormLength = 2970;
constexpr DDMID kUserPaperWidthItem = 0x1701;
constexpr DDMID kUserPaperLengthItem = 0x1715;
constexpr DWORD kUserPaperNameChars = 34;

bool FormExists(HANDLE printer, LPCWSTR name) {
  DWORD needed = 0;
  // Called without a buffer, GetFormW fails but reports the size it needs for a form it knows; a
  // size still 0 therefore means no such form.
  GetFormW(printer, const_cast<LPWSTR>(name), 1, nullptr, 0, &needed);
  return needed != 0;
}

// The form's size in tenths of a millimetre; false when it is missing or unusable.
bool ReadFormSize(HANDLE printer, LPCWSTR name, WORD* width, WORD* length) {
  DWORD needed = 0;
  GetFormW(printer, const_cast<LPWSTR>(name), 1, nullptr, 0, &needed);
  // Guards the cast below: the buffer must hold at least the fixed part of the record.
  if (needed < sizeof(FORM_INFO_1W)) return false;
  std::vector<BYTE> buffer(needed);
  if (!GetFormW(printer, const_cast<LPWSTR>(name), 1, buffer.data(), needed, &needed)) return false;
  const auto* form = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
  // The division drops the remainder: 210000 becomes 2100, while a side under 100 becomes 0 and is
  // refused below. width and length are written only when both sides fit.
  const LONG w = form->Size.cx / 100, l = form->Size.cy / 100;
  constexpr LONG kLargest = std::numeric_limits<WORD>::max();
  if (w <= 0 || l <= 0 || w > kLargest || l > kLargest) return false;
  *width = static_cast<WORD>(w);
  *length = static_cast<WORD>(l);
  return true;
}

}  // namespace

BOOL local_Regist_Form(HANDLE printer, const DddPaperData* paper, LPCWSTR formName) {
  FORM_INFO_1W form{};
  form.Flags = FORM_USER;
  form.pName = const_cast<LPWSTR>(formName);
  if (qvLib_IsUsrDefPaper(paper->h.id)) {
    form.Size = {kUserPaperWidth, kUserPaperLength};
  } else {
    form.Size = {static_cast<LONG>(paper->paperLower.x) * 100, static_cast<LONG>(paper->paperLower.y) * 100};
  }
  DddPoint a{}, b{};
  // The two points hold opposite margins: a has left in x and bottom in y, b has right in x and
  // top in y. With a form 210000 wide and b.x of 50, the right edge lies at 210000 - 5000 =
  // 205000.
  ddd_GetMarginDefault(&paper->h, &a, &b);
  form.ImageableArea.left = static_cast<LONG>(a.x) * 100;
  form.ImageableArea.top = static_cast<LONG>(b.y) * 100;
  form.ImageableArea.right = form.Size.cx - static_cast<LONG>(b.x) * 100;
  form.ImageableArea.bottom = form.Size.cy - static_cast<LONG>(a.y) * 100;
  return AddFormW(printer, 1, reinterpret_cast<LPBYTE>(&form));
}

BOOL AddPrinterForms(HANDLE printer, CdddHandle* ddd) {
  if (printer == nullptr || ddd == nullptr) return FALSE;
  BOOL all = TRUE;
  // Paper indexes start at 1, and the first one that yields no record ends the walk.
  for (WORD index = 1;; ++index) {
    DddRecordHeader* record = nullptr;
    if (ddd_GetDataByIndexX(TRUE, ddd->main, ddd->linked, DDD_CAT_PAPER, index, &record) != 0 || record == nullptr) break;
    const auto* paper = reinterpret_cast<const DddPaperData*>(record);
    WCHAR slotName[kUserPaperNameChars] = {};
    LPCWSTR name = paper->name.text;
    const WORD slot = qvLib_GetUsrDefPapIndex(paper->h.id);
    // If the default name cannot be had, the paper's own name stays in use.
    if (slot != kUsrDefPapNone && qvLib_GetUsrDefPap_DefaultName(slot, slotName, kUserPaperNameChars)) name = slotName;
    // A paper without a name or with a form already there is skipped and does not count as a
    // failure, so forms the spooler has are left unchanged.
    if (name != nullptr && *name != u'\0' && !FormExists(printer, name) && !local_Regist_Form(printer, paper, name)) {
      all = FALSE;
    }
    // Freed last, because name may still point into the record.
    ddd_Free(&record);
  }
  return all;
}

BOOL ui_SetUserPaperSizesFromForms(HANDLE printer, void* devmode, void* printerData) {
  for (WORD slot = 0; slot < kUsrDefPapCount; ++slot) {
    WCHAR name[kUserPaperNameChars] = {};
    if (!qvLib_GetUsrDefPap_DefaultName(slot, name, kUserPaperNameChars)) return FALSE;
    WORD width = kMissingFormWidth, length = kMissingFormLength;
    if (!ReadFormSize(printer, name, &width, &length)) {
      width = kMissingFormWidth;
      length = kMissingFormLength;
    }
    // Stops at the first failed store; slots handled before it keep their new sizes.
    if (ctl_SetDDMValue(devmode, printerData, kUserPaperWidthItem + slot, DdmTypeU16, width) != 0 ||
        ctl_SetDDMValue(devmode, printerData, kUserPaperLengthItem + slot, DdmTypeU16, length) != 0) {
      return FALSE;
    }
  }
  return TRUE;
}
