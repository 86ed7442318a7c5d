// The words of the job records that decide page storing: the colour mode with its few-colour words,
// poster, booklet, form registration, store-all with its reasons (driver-made collated copies,
// reverse page order, a hidden-mark copy) and the job header deferred to the document end.
#pragma once

#include "platform/win/types.h"

namespace kvt::render {

struct Pdev;

// The JobInfo words; -1 for a value the job cannot use. Runs before the layout record is filled.
INT FillStoringSettings(Pdev* pdev);
// Store-all and its reasons, and the deferred job header; again once escapes brought the hidden-mark
// status.
void FillStoreAllSettings(Pdev* pdev);
// The LayoutInfo words of posters and booklets, after the rest of the layout record.
void FillStoringLayout(Pdev* pdev);

}  // namespace kvt::render
