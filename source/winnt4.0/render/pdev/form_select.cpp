/*
 * Chooses the paper the application draws on and the paper that is fed, and stores both in the
 * PDEV. SetFormMetrics fixes the order: GetCurForm tries form name, explicit size, paper number
 * and default paper, GetOutForm works from that result, and the landscape turn comes last. A paper
 * record belongs to the code that looked it up until KeepPaper or CopyFormWithPaper hands it to a
 * form, which releases it through FreeFormPaper. Helpers with a done flag return true and leave it
 * unset to pass the choice to the next rule.
 */
#include "winnt4.0/render/pdev/form_select.h"

#include <algorithm>
#include <cstring>

#include "core/ddd/ddd_access.h"
#include "core/ddd/ddd_printer_info.h"
#include "core/handle/cddd_handle.h"
#include "core/paper/paper_match.h"
#include "platform/win/win32.h"
#include "winnt4.0/render/pdev/pdev.h"
#include "winnt4.0/render/pdev/pdev_items.h"

namespace kvt::render {

namespace {

constexpr DWORD kItemPaperSize = 0x0008;
constexpr DWORD kFormSelectItemOutputPaper = 0x0106;
constexpr DWORD kFormSelectItemFullBleed = 0x017F;
constexpr WORD kOutputPaperLikeInput = 267;
constexpr WORD kCustomPaper = 262;
constexpr WORD kPaperUserSize = 256;
constexpr WORD kInfoCustomSizeStep = 10;

bool FullBleed(const Pdev* pdev) { return PdevItem(pdev, kFormSelectItemFullBleed) == 1; }

// A record with a range of widths stands for no single size, so its lower size cannot serve as the
// form's size.
bool IsFixedWidth(const DddPaperData* paper) { return paper->paperLower.x == paper->paperUpper.x; }

// The caller owns the returned record and must either free it or hand it to a form.
DddPaperData* PaperById(CdddHandle* ddd, WORD id) {
  WORD number = 0, status = 0;
  return cdddGetPaperSizeInfo(ddd, kItemPaperSize, id, &number, &status);
}

// The match yields just a paper number; the record to keep comes from a second lookup.
DddPaperData* PaperByKey(CdddHandle* ddd, WORD mode, const CdddPaper& key) {
  CdddPaper found{};
  WORD status = 0;
  if (!cdddSamePaper(ddd, kItemPaperSize, mode, &key, &found, &status)) return nullptr;
  cdddSamePaperFree(&found);
  return PaperById(ddd, found.number);
}

DddPaperData* DefaultPaper(CdddHandle* ddd) {
  ULONG_PTR value = 0;
  WORD type = 0, status = 0;
  if (!cdddGetDefaultDataInfo(ddd, kItemPaperSize, &value, &type, &status)) return nullptr;
  return PaperById(ddd, static_cast<WORD>(value));
}

PaperMargins DefaultMargins(const DddPaperData* paper, bool fullBleed) {
  DddPoint first{}, second{};
  ddd_GetMarginDefault(&paper->h, &first, &second);
  return MarginsFromDefaultPoints(POINT{first.x, first.y}, POINT{second.x, second.y}, fullBleed);
}

// A null name leaves the field empty. Longer names are cut at 31 characters, which preserves the
// terminator left by the clearing.
void SetName(FormMetrics* form, LPCWSTR name) {
  std::memset(form->name, 0, sizeof(form->name));
  for (int i = 0; name != nullptr && i < kFormNameChars - 1 && name[i] != u'\0'; ++i) form->name[i] = name[i];
}

// Takes ownership of the record. It must not be the one the form already holds, because that one
// is freed first.
void KeepPaper(FormMetrics* form, DddPaperData* paper) {
  FreeFormPaper(form);
  form->dddPaper = paper;
}

// The paper's own name, smallest size and default margins; the form keeps the record.
void SetPrinterForm(DddPaperData* paper, FormMetrics* form, bool fullBleed) {
  SetName(form, paper->name.text);
  SetFormFromPaper(form, paper->paperLower.x, paper->paperLower.y, DefaultMargins(paper, fullBleed));
  KeepPaper(form, paper);
}

// A custom size with the custom paper's margins; false without that paper.
bool AdjustCustomPaper(Pdev* pdev, LONG width, LONG length, FormMetrics* form) {
  DddPaperData* custom = PaperById(pdev->ddd, kCustomPaper);
  if (custom == nullptr) return false;
  // If the query leaves the step at 0, AdjustCustomPaperMargins adds no remainder to the margins.
  WORD step = 0;
  ddd_GetPrinterInfo_orderedItem(pdev->ddd->main, kInfoCustomSizeStep, sizeof(step), 0, &step);
  const PaperMargins margins = AdjustCustomPaperMargins(width, length, DefaultMargins(custom, FullBleed(pdev)),
                                                        custom->imageableUpper.x, custom->imageableUpper.y, step);
  cdddGetPaperSizeInfoFree(custom);
  SetFormFromPaper(form, width, length, margins);
  return true;
}

// Rule of a named form: the database size, margins from the model's paper of that name.
bool FormFromName(Pdev* pdev, const DEVMODEW* dm, FormMetrics* form, bool* done) {
  // The application's form name may fill its field without a terminator.
  WCHAR name[CCHFORMNAME + 1] = {};
  for (int i = 0; i < CCHFORMNAME && dm->dmFormName[i] != u'\0'; ++i) name[i] = dm->dmFormName[i];
  DatabaseForm db{};
  const WORD found = form_GetPaperSize(pdev->printer, name, 0, &db);
  // An unknown name is no error: done stays false and GetCurForm goes on to the next rule. A
  // database that cannot be listed makes the whole selection fail.
  if (found == kFormNotFound) return true;
  if (found != kFormFound) return false;
  *done = true;
  SetName(form, name);
  CdddPaper key{0, 0, 0, name};
  DddPaperData* paper = PaperByKey(pdev->ddd, kSamePaperByName, key);
  if (paper != nullptr && IsFixedWidth(paper)) {
    SetFormFromPaper(form, db.width, db.length, DefaultMargins(paper, FullBleed(pdev)));
    KeepPaper(form, paper);
    return true;
  }
  // Without a fixed-width paper the margins come from the custom paper. A named record found above
  // is still kept with the form on success, and freed on failure.
  const bool ok = AdjustCustomPaper(pdev, db.width, db.length, form);
  if (ok && paper != nullptr) {
    KeepPaper(form, paper);
  } else if (paper != nullptr) {
    cdddGetPaperSizeInfoFree(paper);
  }
  return ok;
}

bool FormFromSize(Pdev* pdev, const DEVMODEW* dm, FormMetrics* form) {
  const LONG width = dm->dmPaperWidth, length = dm->dmPaperLength;
  // Either size flag in the devmode leads here, yet both dimensions have to be positive.
  if (width <= 0 || length <= 0) return false;
  CdddPaper key{0, static_cast<WORD>(width), static_cast<WORD>(length), nullptr};
  DddPaperData* paper = PaperByKey(pdev->ddd, kSamePaperBySize, key);
  if (paper != nullptr && IsFixedWidth(paper)) {
    // The form takes the matched paper's own name and size in place of the requested numbers.
    SetPrinterForm(paper, form, FullBleed(pdev));
    return true;
  }
  SetName(form, nullptr);
  const bool ok = AdjustCustomPaper(pdev, width, length, form);
  if (ok && paper != nullptr) {
    KeepPaper(form, paper);
  } else if (paper != nullptr) {
    cdddGetPaperSizeInfoFree(paper);
  }
  return ok;
}

bool FormFromNumber(Pdev* pdev, const DEVMODEW* dm, FormMetrics* form, bool* done) {
  const WORD number = static_cast<WORD>(dm->dmPaperSize);
  DddPaperData* paper = number != 0 ? PaperById(pdev->ddd, number) : nullptr;
  if (paper != nullptr && IsFixedWidth(paper)) {
    *done = true;
    SetPrinterForm(paper, form, FullBleed(pdev));
    return true;
  }
  if (paper != nullptr) cdddGetPaperSizeInfoFree(paper);
  DatabaseForm db{};
  // The number now serves as a position in the database, counted from 1. Zero or a failed lookup
  // leaves done false, which leads GetCurForm to the default paper.
  if (number == 0 || form_GetPaperSize(pdev->printer, nullptr, number, &db) != kFormFound) return true;
  *done = true;
  SetName(form, nullptr);
  return AdjustCustomPaper(pdev, db.width, db.length, form);
}

bool GetCurForm(Pdev* pdev, FormMetrics* form) {
  const DEVMODEW* dm = PublicDevmode(pdev);
  bool done = false;
  if ((dm->dmFields & DM_FORMNAME) != 0 && dm->dmFormName[0] != u'\0') {
    if (!FormFromName(pdev, dm, form, &done)) return false;
    if (done) return true;
  }
  // An explicit size is final: when it fails, neither the paper number nor the default paper is
  // tried.
  if ((dm->dmFields & (DM_PAPERLENGTH | DM_PAPERWIDTH)) != 0) return FormFromSize(pdev, dm, form);
  if ((dm->dmFields & DM_PAPERSIZE) != 0) {
    if (!FormFromNumber(pdev, dm, form, &done)) return false;
    if (done) return true;
  }
  return SetDefaultPrinterForm(pdev, form);
}

// A copy of the current form that holds its own record of the paper.
void CopyFormWithPaper(const FormMetrics& current, DddPaperData* paper, FormMetrics* out) {
  // The old record has to go before the assignment overwrites its pointer.
  FreeFormPaper(out);
  *out = current;
  // The assignment also copied the current form's pointer; replacing it keeps the two forms from
  // freeing one record twice.
  out->dddPaper = paper;
  out->defaultForm = 0;
}

bool GetOutForm(Pdev* pdev, const FormMetrics& current, FormMetrics* out) {
  const bool fullBleed = FullBleed(pdev);
  const WORD chosen = static_cast<WORD>(PdevItem(pdev, kFormSelectItemOutputPaper));
  // With 0 or 267 no separate output paper is looked up, and the output follows the current form's
  // name.
  if (chosen != 0 && chosen != kOutputPaperLikeInput) {
    DddPaperData* paper = PaperById(pdev->ddd, chosen);
    if (paper != nullptr && IsFixedWidth(paper)) {
      DatabaseForm db{};
      if (form_GetPaperSize(pdev->printer, paper->name.text, 0, &db) == kFormFound) {
        SetName(out, paper->name.text);
        SetFormFromPaper(out, db.width, db.length, DefaultMargins(paper, fullBleed));
        KeepPaper(out, paper);
      } else {
        SetPrinterForm(paper, out, fullBleed);
      }
      return true;
    }
    if (paper != nullptr) cdddGetPaperSizeInfoFree(paper);
  }
  CdddPaper key{0, 0, 0, const_cast<LPWSTR>(current.name)};
  DddPaperData* named = current.name[0] != u'\0' ? PaperByKey(pdev->ddd, kSamePaperByName, key) : nullptr;
  if (named != nullptr && named->portraitArgument != 0xFFFF) {
    // The current form is not turned yet, so its size compares directly with the record's limits:
    // a width of 2100 passes between 900 and 3000. A fixed-width record is accepted without this
    // range check.
    const LONG width = PSRealToDeciMM(current.paperWidth), length = PSRealToDeciMM(current.paperLength);
    const bool inRange = width >= named->paperLower.x && width <= named->paperUpper.x &&
                         length >= named->paperLower.y && length <= named->paperUpper.y;
    if (IsFixedWidth(named) || inRange) {
      CopyFormWithPaper(current, named, out);
      return true;
    }
  }
  if (named != nullptr) cdddGetPaperSizeInfoFree(named);
  // A user-defined size keeps the current form's measurements and borrows the custom paper's
  // record.
  if (PublicDevmode(pdev)->dmPaperSize == kPaperUserSize) {
    DddPaperData* custom = PaperById(pdev->ddd, kCustomPaper);
    if (custom != nullptr) {
      CopyFormWithPaper(current, custom, out);
      return true;
    }
  }
  return SetDefaultOutputForm(pdev, out);
}

}  // namespace

// A given name takes precedence over the index, and the first match ends the search. FORM_INFO_1W
// holds thousandths of a millimetre, so a width of 210000 becomes 2100. The output is written on a
// match and otherwise left alone; the listing is freed in both cases.
WORD form_GetPaperSize(HANDLE printer, LPCWSTR name, DWORD index, DatabaseForm* form) {
  if (form == nullptr || (name == nullptr && index == 0)) return kFormBadArgument;
  FORM_INFO_1W* forms = nullptr;
  DWORD bytes = 0, count = 0;
  const WORD listed = MyEnumForms(printer, &forms, &bytes, &count);
  if (listed != 1) return listed == kFormBadArgument ? kFormBadArgument : kFormsNotListed;
  WORD result = kFormNotFound;
  for (DWORD i = 0; i < count; ++i) {
    const FORM_INFO_1W& f = forms[i];
    const bool match = name != nullptr ? (f.pName != nullptr && std::u16string_view(f.pName) == name) : i + 1 == index;
    if (!match) continue;
    *form = DatabaseForm{f.Size.cx / 100, f.Size.cy / 100, f.ImageableArea.left / 100, f.ImageableArea.top / 100,
                         f.ImageableArea.right / 100, f.ImageableArea.bottom / 100};
    result = kFormFound;
    break;
  }
  GlobalFree(forms);
  return result;
}

bool SetDefaultPrinterForm(Pdev* pdev, FormMetrics* form) {
  DddPaperData* paper = DefaultPaper(pdev->ddd);
  if (paper == nullptr) return false;
  SetName(form, paper->name.text);
  SetFormFromPaper(form, paper->paperLower.x, paper->paperLower.y, DefaultMargins(paper, FullBleed(pdev)));
  // The name and sizes are copied out before the record is freed. The form ends up without a
  // record, so ComputeDeviceArea works from the form's own imageable area.
  cdddGetPaperSizeInfoFree(paper);
  FreeFormPaper(form);
  return true;
}

bool SetDefaultOutputForm(Pdev* pdev, FormMetrics* form) {
  DddPaperData* paper = DefaultPaper(pdev->ddd);
  if (paper == nullptr) return false;
  SetPrinterForm(paper, form, FullBleed(pdev));
  form->defaultForm = 1;
  return true;
}

// The output form is derived before the turn and so stays portrait. GetCurForm rebuilds the
// current form in portrait each time, so a repeated call does not turn it twice. When the output
// form fails, the current form has already been replaced.
bool SetFormMetrics(Pdev* pdev) {
  if (!GetCurForm(pdev, &pdev->currentForm)) return false;
  if (!GetOutForm(pdev, pdev->currentForm, &pdev->outputForm)) return false;
  const DEVMODEW* dm = PublicDevmode(pdev);
  if ((dm->dmFields & DM_ORIENTATION) != 0 && dm->dmOrientation == DMORIENT_LANDSCAPE) {
    AdjustPrinterFormLandscape(&pdev->currentForm);
  }
  return true;
}

// Clearing the pointer lets the function be called again on the same form without a second free.
void FreeFormPaper(FormMetrics* form) {
  if (form->dddPaper != nullptr) cdddGetPaperSizeInfoFree(form->dddPaper);
  form->dddPaper = nullptr;
}

void FreeFormMetrics(Pdev* pdev) {
  FreeFormPaper(&pdev->currentForm);
  FreeFormPaper(&pdev->outputForm);
}

}  // namespace kvt::render
