// The job's paper records in tenths of a millimetre, from the PDEV's forms: the input paper (the
// current form, in its portrait sizes) and the output paper (the output form), and the device-language
// version the job is written for.
#pragma once

#include "platform/win/types.h"
#include "winnt4.0/render/kvt_records.h"

namespace kvt::render {

struct Pdev;

constexpr DWORD kLanguageVersionMin = 0x1010501;
constexpr DWORD kLanguageVersionTop = 0x1020007;

// The effective language version (item 0x200D; 1.8.2 for a form registration) within the range the
// driver writes.
DWORD GetPdlVersion(const Pdev* pdev);

// Offsets centre the imageable area; with full bleed the imageable area is the paper. With an
// application margin (set in the layout record) that fits the paper, its margins replace the
// computed ones.
stream::KvtPaperRecord GetInputPaper(const Pdev* pdev, bool fullBleed, bool applicationMargin);
// The paper identifier is the output paper item; the two-sided word says whether the model can print
// both faces of this paper at this size.
stream::KvtPaperRecord GetOutputPaper(const Pdev* pdev, bool fullBleed);

// Whether the current form's paper has a paper command of the model: the sheet can be fed as that paper.
bool InputHasPaperCommand(const Pdev* pdev);

}  // namespace kvt::render
