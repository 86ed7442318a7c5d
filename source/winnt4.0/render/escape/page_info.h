// The page information the printer interface asks for before it draws stamps, headers and footers:
// whether to draw them now and where the page and the sheet lie, in device pixels.
#pragma once

#include <cstddef>

#include "platform/engine/engine.h"
#include "platform/win/types.h"

namespace kvt::render {

struct Pdev;

#pragma pack(push, 1)
struct PageInfoRecord {
  DWORD sheetStamp;    // draw the sheet's stamp now
  DWORD pageStamp;     // draw the logical page's stamp now
  DWORD headerFooter;  // draw header and footer now
  FLOATL pageLeft, pageTop, pageRight, pageBottom;
  FLOATL sheetLeft, sheetTop, sheetRight, sheetBottom;  // the output form's imageable area
};
#pragma pack(pop)
static_assert(sizeof(PageInfoRecord) == 44);
static_assert(offsetof(PageInfoRecord, pageLeft) == 12);
static_assert(offsetof(PageInfoRecord, sheetLeft) == 28);

// At a page end (atDocumentEnd false) or at the document end; all zero until the job's first
// physical page is open.
PageInfoRecord MakePageInfoRecord(const Pdev* pdev, bool atDocumentEnd);

}  // namespace kvt::render
