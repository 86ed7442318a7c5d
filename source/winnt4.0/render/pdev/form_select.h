// Settling the PDEV's forms: the current form the application draws on (from the devmode's form name,
// explicit size or paper number, through the spooler's forms database and the model's papers) and the
// output form that is fed, then the landscape turn of the current form.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/render/pdev/form_metrics.h"

struct CdddHandle;

namespace kvt::render {

struct Pdev;

// A form of the spooler's database in tenths of a millimetre.
struct DatabaseForm {
  LONG width, length;
  LONG left, top, right, bottom;  // imageable rectangle
};

// Form results.
constexpr WORD kFormFound = 1;
constexpr WORD kFormNotFound = 2;
constexpr WORD kFormsNotListed = 3;
constexpr WORD kFormBadArgument = 10;

// By exact name, or without a name by position (from 1) in the database.
WORD form_GetPaperSize(HANDLE printer, LPCWSTR name, DWORD index, DatabaseForm* form);

// Current form, output form and the landscape turn; false when no form can be settled.
bool SetFormMetrics(Pdev* pdev);
// The model's default paper as the form (full bleed: no margins); false without one.
bool SetDefaultPrinterForm(Pdev* pdev, FormMetrics* form);
// The output paper fed when nothing else matched: the model's default paper, whose record the form keeps
// for its paper command, marked as the default form; false without one.
bool SetDefaultOutputForm(Pdev* pdev, FormMetrics* form);
// Frees the model paper records the PDEV's forms hold.
void FreeFormMetrics(Pdev* pdev);
void FreeFormPaper(FormMetrics* form);

}  // namespace kvt::render
